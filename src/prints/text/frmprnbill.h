#pragma once
// The print format chooser: up to three buttons, one per format of a
// "~"-separated list (title~count~code~caption~code~caption~code~caption).
#include <QDialog>

class QPushButton;

namespace textprint {

class frmprnbill : public QDialog {
public:
    explicit frmprnbill(QWidget* parent = nullptr);

    QString billformat;     // the chosen code; empty until a button is pressed
    QString formatstring;   // set by the caller before the window shows

    // Sets the buttons from formatstring (the window does it when it shows).
    void loadFormats();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* m_buttons[3];
    bool m_loaded = false;
};

}  // namespace textprint
