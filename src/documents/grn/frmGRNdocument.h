#pragma once
// The goods receipt window: one entry control, the browse and entry button
// frames, and the approval status. It routes buttons and keys to the
// control and shows which state it is in.
#include "platform/ui/VqForm.h"

class QLabel;
class QPushButton;
class QWidget;

namespace grn {

class ucGRN;

class frmGRNdocument : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
public:
    explicit frmGRNdocument(QWidget* parent = nullptr);

    QString tc = QStringLiteral("PU");

    void Form_Load();
    void markapproveaunapprove() { StatusDisplay(); }
    void Enableddisabled(bool en);
    void noteditable();
    void StatusDisplay();

    ucGRN* control() const { return ucGRN1; }
    bool inEntryState() const;

    // Button handlers, callable by tests as the buttons are.
    void onAdd();
    void onEdit();
    void onOK();
    void onCancel();

protected:
    void showEvent(QShowEvent* e) override;
    // Esc and the close box ask before an entry goes unsaved.
    void closeEvent(QCloseEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    bool m_loaded = false;
    ucGRN* ucGRN1;
    QWidget* browseFrame;
    QWidget* entryFrame;
    QLabel* lblStatus;
    QPushButton* cmdCancelation;
    QPushButton* CMDADD;
    QPushButton* CMDEdit;
};

} // namespace grn
