#pragma once
// The goods receipt window: one entry control, the browse and entry button
// frames, and the approval status. It routes buttons and keys to the
// control and shows which state it is in.
#include "platform/ui/VqForm.h"

class QLabel;
class QPushButton;
class QWidget;

namespace storedocs { class DocFrame; }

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
    void onSavePrint();

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    // What the entry shows with its narration; the entry as it opened.
    QString shownEntry() const;
    QString m_entryOpened;
    bool m_loaded = false;
    // The buttons, Esc and F6, one save per command, the leave question.
    storedocs::DocFrame* m_frame = nullptr;
    ucGRN* ucGRN1;
    QWidget* browseFrame;
    QWidget* entryFrame;
    QLabel* lblStatus;
    QPushButton* cmdCancelation;
    QPushButton* CMDADD;
    QPushButton* CMDEdit;
};

} // namespace grn
