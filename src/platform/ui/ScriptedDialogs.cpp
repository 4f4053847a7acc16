/*
 * Answers dialog requests from queues, one for each sort of answer, and keeps a record of each
 * request. A request takes the front entry of its queue, or the default when the queue is empty,
 * then stores what it answered. Forms are matched by name before the general handler queue is
 * used. The scope class at the end swaps this backend into the dialog service and later puts the
 * earlier one back.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <QDialog>

namespace ui {

QString msgResultName(MsgResult r)
{
    switch (r) {
    case MsgResult::OK: return QStringLiteral("OK");
    case MsgResult::Cancel: return QStringLiteral("Cancel");
    case MsgResult::Abort: return QStringLiteral("Abort");
    case MsgResult::Retry: return QStringLiteral("Retry");
    case MsgResult::Ignore: return QStringLiteral("Ignore");
    case MsgResult::Yes: return QStringLiteral("Yes");
    case MsgResult::No: return QStringLiteral("No");
    }
    // Reached only for a value outside the cases above; the name is then empty.
    return {};
}

void ScriptedDialogs::answerMsg(MsgResult answer) { m_msg.push_back(answer); }
void ScriptedDialogs::answerInput(const QString& text)
{
    // Input answers are all stored as functions of the prompt, so a fixed text, a cancel and a
    // computed answer share one queue and keep their order.
    m_input.emplace_back([text](const QString&) { return std::optional<QString>(text); });
}
void ScriptedDialogs::cancelInput()
{
    m_input.emplace_back([](const QString&) { return std::optional<QString>(); });
}
void ScriptedDialogs::answerInputBy(std::function<std::optional<QString>(const QString&)> answer)
{
    m_input.push_back(std::move(answer));
}
void ScriptedDialogs::answerFile(const QString& path) { m_file.emplace_back(path); }
void ScriptedDialogs::cancelFile() { m_file.emplace_back(std::nullopt); }
void ScriptedDialogs::answerColor(std::optional<QColor> color) { m_color.push_back(std::move(color)); }
void ScriptedDialogs::answerFont(std::optional<QFont> font) { m_font.push_back(std::move(font)); }
void ScriptedDialogs::answerPrint(bool accepted) { m_print.push_back(accepted); }
void ScriptedDialogs::onModal(std::function<int(QDialog*)> handler) { m_modal.push_back(std::move(handler)); }

void ScriptedDialogs::onModal(const QString& name, std::function<int(QDialog*)> handler)
{
    m_namedModal.emplace_back(name, std::move(handler));
}

int ScriptedDialogs::dropModal(const QString& name)
{
    const auto before = m_namedModal.size();
    // Compares with the name the handler was queued under, not with a form: one queued by class
    // name is not dropped by the form's objectName. With three queued and two matching, one is
    // left and the answer is 2.
    std::erase_if(m_namedModal, [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    return int(before - m_namedModal.size());
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const auto& r : m_records)
        if (r.kind == DialogKind::Message)
            out << r.text;
    return out;
}

DialogRecord ScriptedDialogs::lastMessage() const
{
    // Searched from the end, so later requests of other kinds are passed over.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->kind == DialogKind::Message)
            return *it;
    return {};
}

int ScriptedDialogs::pendingAnswers() const
{
    // Handlers count as well as answers, so anything but zero at the end of a test means that
    // fewer dialogs were asked for than were scripted.
    return int(m_msg.size() + m_input.size() + m_file.size() + m_color.size() + m_font.size() + m_print.size()
               + m_modal.size() + m_namedModal.size());
}

MsgResult ScriptedDialogs::message(const MessageRequest& req)
{
    DialogRecord rec;
    rec.kind = DialogKind::Message;
    rec.text = req.text;
    rec.title = req.title;
    rec.icon = req.icon;
    rec.buttons = req.buttons;
    rec.defaultButton = req.defaultButton;
    MsgResult answer;
    if (m_msg.empty()) {
        answer = defaultAnswer(req.buttons, req.defaultButton);
        rec.defaulted = true;
    } else {
        // The queued answer is given as it stands, without a look at whether the box offers that
        // button.
        answer = m_msg.front();
        m_msg.pop_front();
    }
    rec.answer = msgResultName(answer);
    m_records.push_back(rec);
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    DialogRecord rec;
    rec.kind = DialogKind::Input;
    rec.text = prompt;
    rec.title = title;
    rec.detail = defaultText;
    std::optional<QString> answer;
    if (m_input.empty()) {
        answer = defaultText;
        rec.defaulted = true;
    } else {
        // Taken off the queue before it is called, so a function that opens another input box gets
        // the next answer and not itself again. Such an inner request is also recorded first,
        // because this record is added only after the call.
        const auto next = std::move(m_input.front());
        m_input.pop_front();
        answer = next(prompt);
    }
    rec.answer = answer ? *answer : QStringLiteral("cancel");
    m_records.push_back(rec);
    return answer;
}

namespace {

// A form answers to its objectName, its full class name or its class name without the namespace.
bool matchesForm(const QDialog* form, const QString& name)
{
    if (form->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const QString cls = QString::fromLatin1(form->metaObject()->className());
    if (cls.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // For "ui::VqForm" the last "::" is at 2, so the text from 4 on, "VqForm", is compared. A
    // class without a namespace gives -1 and was fully compared above.
    const qsizetype sep = cls.lastIndexOf(QLatin1String("::"));
    return sep >= 0 && cls.mid(sep + 2).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

int ScriptedDialogs::modal(QDialog* form)
{
    DialogRecord rec;
    rec.kind = DialogKind::Modal;
    rec.text = form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
    rec.title = form->windowTitle();
    std::function<int(QDialog*)> handler;
    for (auto it = m_namedModal.begin(); it != m_namedModal.end(); ++it) {
        // The oldest matching entry wins and is used up. It is moved out and erased before it
        // runs, since a handler may queue further ones and so upset the iterator.
        if (matchesForm(form, it->first)) {
            handler = std::move(it->second);
            m_namedModal.erase(it);
            break;
        }
    }
    // Also reached when the matching named entry held an empty function; that entry is gone and
    // the general queue is tried.
    if (!handler && !m_modal.empty()) {
        handler = std::move(m_modal.front());
        m_modal.pop_front();
    }
    // Recorded before the handler runs, so dialogs it opens come after it.
    const size_t index = m_records.size();
    // The record is reached by index from here on, because dialogs opened by the handler add
    // records and may move the vector's storage, which would break a reference.
    m_records.push_back(rec);
    int result = QDialog::Rejected;
    if (handler) {
        result = handler(form);
    } else {
        m_records[index].defaulted = true;
    }
    // Set after the handler, so form->result() agrees with the returned code even if the handler
    // called accept() or reject().
    form->setResult(result);
    m_records[index].answer = QString::number(result);
    return result;
}

// Open and save dialogs draw on the same queue, so answers must be queued in the order the dialogs
// will come, whatever their kind.
std::optional<QString> ScriptedDialogs::file(DialogKind kind, const FileDialogRequest& req)
{
    DialogRecord rec;
    rec.kind = kind;
    rec.text = req.title;
    rec.detail = req.filter;
    std::optional<QString> answer;
    if (m_file.empty()) {
        rec.defaulted = true;
    } else {
        answer = m_file.front();
        m_file.pop_front();
    }
    rec.answer = answer ? *answer : QStringLiteral("cancel");
    m_records.push_back(rec);
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& req)
{
    return file(DialogKind::OpenFile, req);
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogRequest& req)
{
    return file(DialogKind::SaveFile, req);
}

std::optional<QColor> ScriptedDialogs::color(const QColor& initial)
{
    DialogRecord rec;
    rec.kind = DialogKind::Color;
    // name() gives the colour as "#rrggbb", so the alpha part does not show in the record; the
    // answer returned keeps it.
    rec.detail = initial.name();
    std::optional<QColor> answer;
    if (m_color.empty()) {
        rec.defaulted = true;
    } else {
        answer = m_color.front();
        m_color.pop_front();
    }
    rec.answer = answer ? answer->name() : QStringLiteral("cancel");
    m_records.push_back(rec);
    return answer;
}

std::optional<QFont> ScriptedDialogs::font(const QFont& initial)
{
    DialogRecord rec;
    rec.kind = DialogKind::Font;
    rec.detail = initial.toString();
    std::optional<QFont> answer;
    if (m_font.empty()) {
        rec.defaulted = true;
    } else {
        answer = m_font.front();
        m_font.pop_front();
    }
    // The record holds the font's text form, while the caller gets the QFont itself.
    rec.answer = answer ? answer->toString() : QStringLiteral("cancel");
    m_records.push_back(rec);
    return answer;
}

// The printer is neither read nor set up; only the yes or no is scripted.
bool ScriptedDialogs::print(QPrinter*)
{
    DialogRecord rec;
    rec.kind = DialogKind::Print;
    bool answer = false;
    if (m_print.empty()) {
        rec.defaulted = true;
    } else {
        answer = m_print.front();
        m_print.pop_front();
    }
    rec.answer = answer ? QStringLiteral("print") : QStringLiteral("cancel");
    m_records.push_back(rec);
    return answer;
}

ScriptedDialogsScope::ScriptedDialogsScope()
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move empties the unique_ptr; the dialog service owns
    // the backend from then on.
    m_scripted = scripted.get();
    m_previous = dialogs().setBackend(std::move(scripted));
}

ScriptedDialogsScope::~ScriptedDialogsScope()
{
    // Each scope puts back the backend it found, so nested scopes must end in the reverse order of
    // their start.
    dialogs().setBackend(std::move(m_previous));
}

} // namespace ui
