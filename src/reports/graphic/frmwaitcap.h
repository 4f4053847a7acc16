#pragma once
// The wait caption shown while report pages are laid out: a turning
// spinner; Esc takes it down without stopping the work.
#include <QWidget>

class QLabel;
class QTimer;

namespace graphic {

class frmwaitcap : public QWidget {
    Q_OBJECT
public:
    explicit frmwaitcap(QWidget* parent = nullptr);
    QString spinner() const;
    // One turn: "/" "-" "\" "_" and back to "/"; any other text stays.
    void turn();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setFrameStyle();
    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;
};

}  // namespace graphic
