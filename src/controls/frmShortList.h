#pragma once
// Asks for a field, a comparison and a value; the caller acts on the answer.
#include "platform/ui/VqForm.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace controls {

class frmShortList : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmShortList(QWidget* parent = nullptr);

    QStringList rsdata;   // the field names offered
    bool quit = true;     // false only after Ok

    QString fieldText() const;
    QString operatorText() const;
    QString valueText() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Fills the lists.
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    QComboBox* txtfld;
    QComboBox* txoperator;
    QLineEdit* txval;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label1;
};

// Asks for one text to search for; Esc or the close box give an empty text.
class frmsrchstr : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmsrchstr(QWidget* parent = nullptr);
    // The answer: the text as typed, empty when the window was left without Ok.
    QString text() const;
    void reject() override;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    QLineEdit* Text1;
    QPushButton* Command1;
};

} // namespace controls
