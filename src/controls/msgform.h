#pragma once
// msgform: the small "Working...." window that long work shows without
// blocking. The caller creates it, show()s it, writes into Label1 (and
// Label2 or the caption), calls refresh() after each change, and closes it.
#include <QDialog>
#include <QString>

class QLabel;

namespace common {

class msgform : public QDialog {
    Q_OBJECT
public:
    explicit msgform(QWidget* parent = nullptr);

    QString tName;        // table being imported
    QString ftrcaption;   // footer text; blank keeps the footer hidden

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblftrcap;

    // Runs the load step now (the first show runs it otherwise).
    void load();
    // Paints the window now, while the caller's work holds the thread.
    void refresh();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_loaded = false;
};

// Registers "msgform" with the form registry (called at start-up), so lower
// code that opens it by name gets this window.
void registerMsgForm();

} // namespace common
