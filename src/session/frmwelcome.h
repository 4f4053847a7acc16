#pragma once
// The welcome screen inside the main window: version, user and the store of
// the login; a login without a store group makes the store line flash.
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

class frmwelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmwelcome(QWidget* parent = nullptr);

    // One tick of Timer1: the store line turns red, then blue, and so on.
    void Timer1_Timer();
    // Shows the session's store (or that none is chosen, flashing).
    void showStore();
    // Opens a new message inbox (frminbox), modeless.
    void cmdmessage_Click();

    QLabel* Label1 = nullptr;   // the title
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblCurrentStore = nullptr;
    QLabel* lblCredit1 = nullptr;
    QLabel* lblCredit2 = nullptr;
    QPushButton* cmdmessage = nullptr;
    QTimer* Timer1 = nullptr;

    bool flashState() const { return m_flash; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_flash = false;
    bool m_shownOnce = false;
};
