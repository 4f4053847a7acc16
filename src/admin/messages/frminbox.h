#pragma once
// "VQ Message Inbox": the messages the logged-in user received and sent, the
// text of the chosen one, marking a received one read (a click, or Space),
// reply (a double click, or Enter) and a new message. A child window of the
// main window; F5 reads both lists again, Esc closes it.
#include "platform/ui/FormRuntime.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui { class FlexGrid; }

class frminbox : public QWidget {
    Q_OBJECT
public:
    explicit frminbox(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    ui::FlexGrid* fg1 = nullptr;      // received
    ui::FlexGrid* fgsend = nullptr;   // sent
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtmsg = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void loadLists();
    void fg1_Click();
    void fg1_DblClick();
    void Command1_Click();

    // The name of a list row: its name cell up to the first "(".
    static QString nameOf(const ui::FlexGrid* grid, int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadList(ui::FlexGrid* grid, bool received);
    void showMessage(ui::FlexGrid* grid, bool received);
    bool formKeyDown(QKeyEvent* event);
    // Marks the current received row read; false when it has no message.
    bool markCurrentRead();
    void reply();

    ui::FormRuntime m_runtime;
};
