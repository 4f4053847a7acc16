#pragma once
// The main window: a multiple-document frame with the store's menus. Its
// load puts the login store in the caption and switches menu entries off by
// user, role and store; closing it asks each open window first and records
// the logout.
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

    // Closes every open window of the program through its own close, the
    // windows opened from another first. False, with the windows not closed
    // yet as they were and the one that refused brought to the front, when
    // one stays open (an unsaved entry the clerk keeps).
    bool closeOpenWindows();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void hideCashSaleWithoutSale();

    QMdiArea* m_mdi = nullptr;
    bool m_ledToFirstStore = false;
};

namespace session {

// Ends the program once every open window agreed to close (see
// MDIForm1::closeOpenWindows); the main window's own unload does not run, so
// no logout time is written. Tests replace the handler; the default leaves
// the event loop.
void exitProgram();
void setExitHandler(std::function<void()> handler);

} // namespace session
