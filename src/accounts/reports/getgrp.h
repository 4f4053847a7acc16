#pragma once
// getgrp: the one-line prompt of the trial balances ("Show Trial for
// Group"). As the group prompt (Label1 "Group Name") a text that is no
// group code is chosen from the group list first.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cmnform {

class getgrp : public ui::VqForm {
    Q_OBJECT
public:
    explicit getgrp(QWidget* parent = nullptr);

    bool quit = false;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* canc = nullptr;

    // Shows the prompt modally; true with the trimmed answer, false when cancelled.
    bool ask(const QString& label, const QString& caption, const QString& text, QString& answer);

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void validateText();
    void okClick();
    void cancClick();
};

} // namespace cmnform
