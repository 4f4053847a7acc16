#pragma once
// The about box: facts of the running installation. Any key closes it.
#include <QDialog>

class QLabel;
class QPushButton;

class frmabout : public QDialog {
    Q_OBJECT
public:
    explicit frmabout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* Label7 = nullptr;   // "DATABASE TYPE"
    QLabel* Label8 = nullptr;
    QLabel* Label1 = nullptr;   // "DSN NAME"
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;   // "EXE PATH"
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;   // "DATABASE PATH"
    QLabel* Label6 = nullptr;
    QLabel* lblCredit1 = nullptr;
    QLabel* lblCredit2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
