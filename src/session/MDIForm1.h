#pragma once
// The main window: a multiple-document frame with the store's menus. Its
// load puts the login store in the caption and switches menu entries off by
// user, role and store; closing it records the logout.
#include <QMainWindow>
#include <functional>

class QMdiArea;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);

    // Caption, the user's menu rights, then the store's cash-sale switch.
    void Form_Load();

    QMdiArea* mdiArea() const { return m_mdi; }

    // The design caption.
    static QString designCaption();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void hideCashSaleWithoutSale();

    QMdiArea* m_mdi = nullptr;
    bool m_ledToFirstStore = false;
};

namespace session {

// Ends the program at once: no window's unload runs (so no logout time is
// written). Tests replace the handler; the default leaves the event loop.
void exitProgram();
void setExitHandler(std::function<void()> handler);

} // namespace session
