#pragma once
// The dialog backend of the tests: answers come from queues filled by the
// test, every request is recorded, and nothing ever blocks or opens a window.
// When no answer is queued the default is given (the default button of a
// message box, the default text of an input box, Rejected for a form,
// cancel for file, colour and font dialogs, not printed for a print dialog)
// and the record says so.
#include "platform/ui/Dialogs.h"

#include <QList>
#include <deque>
#include <vector>

namespace ui {

enum class DialogKind { Message, Input, Modal, OpenFile, SaveFile, Color, Font, Print };

// One request made through the dialog service.
struct DialogRecord {
    DialogKind kind = DialogKind::Message;
    QString text;              // message text, input prompt, form objectName or class name, file dialog title
    QString title;             // window title (message and input boxes)
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1;
    QString detail;            // input default text, file filter
    QString answer;            // the answer given, as text ("Yes", typed text, file name, "cancel", ...)
    bool defaulted = false;    // true when no scripted answer was queued
};

class ScriptedDialogs final : public DialogBackend {
public:
    // Queues the answer of the next message box.
    void answerMsg(MsgResult answer);
    // Queues the text typed into the next input box.
    void answerInput(const QString& text);
    // Queues a cancel of the next input box.
    void cancelInput();
    // Queues the answer of the next input box made from its prompt (nullopt: cancel).
    void answerInputBy(std::function<std::optional<QString>(const QString& prompt)> answer);
    // Queues the file chosen in the next open or save dialog.
    void answerFile(const QString& path);
    // Queues a cancel of the next open or save dialog.
    void cancelFile();
    // Queues the colour of the next colour dialog (nullopt: cancel).
    void answerColor(std::optional<QColor> color);
    // Queues the font of the next font dialog (nullopt: cancel).
    void answerFont(std::optional<QFont> font);
    // Queues whether the next print dialog is accepted.
    void answerPrint(bool accepted);
    // Queues a handler for the next modal form; it returns the dialog code.
    void onModal(std::function<int(QDialog*)> handler);
    // Queues a handler for the next modal form whose objectName or class name is name (any case); tried first.
    void onModal(const QString& name, std::function<int(QDialog*)> handler);
    // Drops the handlers queued for the modal form name and not used yet; how many.
    int dropModal(const QString& name);

    // Every request so far, in order.
    const std::vector<DialogRecord>& records() const { return m_records; }
    // Texts of the message boxes shown so far, in order.
    QStringList messages() const;
    // The last message box request; an empty record when there was none.
    DialogRecord lastMessage() const;
    // Answers and handlers queued but not used yet.
    int pendingAnswers() const;
    // Forgets the records (the queues stay).
    void clearRecords() { m_records.clear(); }

    MsgResult message(const MessageRequest& req) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    int modal(QDialog* form) override;
    std::optional<QString> openFile(const FileDialogRequest& req) override;
    std::optional<QString> saveFile(const FileDialogRequest& req) override;
    std::optional<QColor> color(const QColor& initial) override;
    std::optional<QFont> font(const QFont& initial) override;
    bool print(QPrinter* printer) override;

private:
    std::optional<QString> file(DialogKind kind, const FileDialogRequest& req);

    std::deque<MsgResult> m_msg;
    std::deque<std::function<std::optional<QString>(const QString&)>> m_input;
    std::deque<std::optional<QString>> m_file;
    std::deque<std::optional<QColor>> m_color;
    std::deque<std::optional<QFont>> m_font;
    std::deque<bool> m_print;
    std::deque<std::function<int(QDialog*)>> m_modal;
    std::deque<std::pair<QString, std::function<int(QDialog*)>>> m_namedModal;
    std::vector<DialogRecord> m_records;
};

// Installs a fresh scripted backend into dialogs() for its lifetime and puts
// the previous backend back when it ends.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogsScope(const ScriptedDialogsScope&) = delete;
    ScriptedDialogsScope& operator=(const ScriptedDialogsScope&) = delete;

    // The installed scripted backend.
    ScriptedDialogs& script() { return *m_scripted; }
    ScriptedDialogs* operator->() { return m_scripted; }

private:
    ScriptedDialogs* m_scripted;
    std::unique_ptr<DialogBackend> m_previous;
};

// Text of a message box answer ("OK", "Yes", ...).
QString msgResultName(MsgResult r);

} // namespace ui
