#include "platform/ui/Dialogs.h"

#include "platform/ui/AltLetters.h"
#include "platform/ui/DialogGuard.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QSet>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <vector>

namespace ui {

QList<MsgResult> buttonResults(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::OK};
}

MsgResult defaultAnswer(MsgButtons buttons, int defaultButton)
{
    const auto list = buttonResults(buttons);
    const int i = std::clamp(defaultButton, 1, int(list.size())) - 1;
    return list.at(i);
}

QString defaultTitle()
{
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.trimmed().isEmpty() ? QStringLiteral("VQ Store") : name;
}

QString toQtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        if (desc.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        // A description that already names its patterns in brackets keeps them.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            out << desc;
        else
            out << (desc.isEmpty() ? patterns : desc) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

int titleBarRoom(const QString& title)
{
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    // Icon, minimise, maximise and close buttons, and the bar's margins.
    constexpr int kDecorations = 160;
    return QFontMetrics(f).horizontalAdvance(title) + kDecorations;
}

void keepTitleWhole(QDialog& box)
{
    const int room = titleBarRoom(box.windowTitle());
    // An input box makes its layout when first asked for its size.
    (void)box.minimumSizeHint();
    // A message box sizes itself from its layout, so the room goes in as a spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      std::max(1, grid->columnCount()));
        return;
    }
    // Other boxes lay themselves out when shown: a strut holds their width.
    if (auto* lay = qobject_cast<QBoxLayout*>(box.layout())) {
        lay->addStrut(room);
        return;
    }
    box.setMinimumWidth(std::max(box.minimumWidth(), room));
}

namespace {

// Nobody can click a dialog on the offscreen or minimal platforms: rather than
// hang a run, give the default answer and say so on the log.
bool headless()
{
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton toStandard(MsgResult r)
{
    switch (r) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Abort: return QMessageBox::Abort;
    case MsgResult::Retry: return QMessageBox::Retry;
    case MsgResult::Ignore: return QMessageBox::Ignore;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString startPath(const FileDialogRequest& req)
{
    if (req.fileName.isEmpty())
        return req.initialDir;
    if (req.initialDir.isEmpty())
        return req.fileName;
    return QDir(req.initialDir).filePath(req.fileName);
}

// A modal window's caller often moves the focus on as soon as it closes. The
// window manager hands the activation back to the window below a moment
// later, and a window inside the main window then puts the focus back on the
// field that opened the modal one, undoing the move. Making the earlier
// window active again at once, before the caller goes on, leaves that late
// activation nothing to do.
int g_modalWindowsShown = 0;

class ActivationBack {
public:
    ActivationBack() : m_prev(QApplication::activeWindow()) { ++g_modalWindowsShown; }
    ~ActivationBack()
    {
        if (m_prev && m_prev->isVisible() && QApplication::activeWindow() != m_prev) {
            m_prev->activateWindow();
            QApplication::setActiveWindow(m_prev);
        }
    }
    ActivationBack(const ActivationBack&) = delete;
    ActivationBack& operator=(const ActivationBack&) = delete;

private:
    QPointer<QWidget> m_prev;
};

class InteractiveDialogs final : public DialogBackend {
public:
    MsgResult message(const MessageRequest& req) override
    {
        const auto results = buttonResults(req.buttons);
        const MsgResult def = defaultAnswer(req.buttons, req.defaultButton);
        if (headless()) {
            qWarning("vq dialogs: no display, message answered by default: %s", qPrintable(req.text));
            return def;
        }
        QMessageBox box(toIcon(req.icon), req.title, req.text, QMessageBox::NoButton, dialogParent());
        QHash<QAbstractButton*, MsgResult> map;
        for (MsgResult r : results)
            map.insert(box.addButton(toStandard(r)), r);
        box.setDefaultButton(toStandard(def));
        keepTitleWhole(box);
        // Its buttons answer to Alt letters, as every window's do.
        giveAltLetters(&box);
        {
            const ActivationBack back;
            box.exec();
        }
        if (QAbstractButton* clicked = box.clickedButton(); clicked && map.contains(clicked))
            return map.value(clicked);
        // Closed without a button: the escape answer.
        if (results.contains(MsgResult::Cancel))
            return MsgResult::Cancel;
        if (results.contains(MsgResult::No))
            return MsgResult::No;
        return results.last();
    }

    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        if (headless()) {
            qWarning("vq dialogs: no display, input box answered by default: %s", qPrintable(prompt));
            return defaultText;
        }
        QInputDialog dlg(dialogParent());
        dlg.setWindowTitle(title);
        dlg.setLabelText(prompt);
        dlg.setTextValue(defaultText);
        keepTitleWhole(dlg);
        int r = QDialog::Rejected;
        {
            const ActivationBack back;
            r = dlg.exec();
        }
        if (r != QDialog::Accepted)
            return std::nullopt;
        return dlg.textValue();
    }

    int modal(QDialog* form) override
    {
        if (headless()) {
            qWarning("vq dialogs: no display, modal form %s not shown", qPrintable(form->objectName()));
            return QDialog::Rejected;
        }
        const ActivationBack back;
        return form->exec();
    }

    std::optional<QString> openFile(const FileDialogRequest& req) override
    {
        if (headless())
            return std::nullopt;
        const QString f = QFileDialog::getOpenFileName(dialogParent(), req.title, startPath(req), toQtFileFilter(req.filter));
        return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
    }

    std::optional<QString> saveFile(const FileDialogRequest& req) override
    {
        if (headless())
            return std::nullopt;
        const QString f = QFileDialog::getSaveFileName(dialogParent(), req.title, startPath(req), toQtFileFilter(req.filter));
        return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
    }

    std::optional<QColor> color(const QColor& initial) override
    {
        if (headless())
            return std::nullopt;
        const QColor c = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::white), dialogParent());
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }

    std::optional<QFont> font(const QFont& initial) override
    {
        if (headless())
            return std::nullopt;
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, dialogParent());
        return ok ? std::optional<QFont>(f) : std::nullopt;
    }

    bool print(QPrinter* printer) override
    {
        if (headless())
            return false;
        QPrintDialog dlg(printer, dialogParent());
        return dlg.exec() == QDialog::Accepted;
    }
};

} // namespace

int modalWindowsShown()
{
    return g_modalWindowsShown;
}

std::unique_ptr<DialogBackend> makeInteractiveBackend()
{
    return std::make_unique<InteractiveDialogs>();
}

namespace {
DialogShowGuard& showGuard()
{
    static DialogShowGuard guard;
    return guard;
}

void dialogGuard(const QString& what)
{
    if (showGuard())
        showGuard()(what);
}
} // namespace

void setDialogShowGuard(DialogShowGuard guard)
{
    showGuard() = std::move(guard);
}

namespace {
int& movingDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

NoMessageWhileMoving::NoMessageWhileMoving()
{
    ++movingDepth();
}

NoMessageWhileMoving::~NoMessageWhileMoving()
{
    --movingDepth();
}

bool gridMovingOn()
{
    return movingDepth() > 0;
}

MsgResult DialogService::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                                int defaultButton)
{
    MessageRequest req;
    req.text = text;
    req.title = title.trimmed().isEmpty() ? defaultTitle() : title;
    req.icon = icon;
    req.buttons = buttons;
    req.defaultButton = std::clamp(defaultButton, 1, int(buttonResults(buttons).size()));
    dialogGuard(QStringLiteral("message: ") + text);
    return backend().message(req);
}

QString DialogService::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return inputBoxEx(prompt, title, defaultText).value_or(QString());
}

std::optional<QString> DialogService::inputBoxEx(const QString& prompt, const QString& title, const QString& defaultText)
{
    dialogGuard(QStringLiteral("input: ") + prompt);
    return backend().input(prompt, title.trimmed().isEmpty() ? defaultTitle() : title, defaultText);
}

namespace {

// A window opened on a key (a list, a search) takes only the keys pressed
// once it has the focus. Keys still waiting in the program's queue when it
// takes the focus were typed ahead for the field the clerk was leaving, and
// an Enter among them would choose a row unseen: they are delivered at that
// moment and dropped. (The window system itself sends a key pressed before
// the focus moved to the window that had it, which the modal window blocks.)
// The held-down key that opened the window (its auto-repeat, flagged or
// not) and a release whose press the window never had are dropped too.
// No time margin: a key pressed once the window has the focus is taken at
// once.
class TypedAheadKeys final : public QObject {
public:
    static TypedAheadKeys& instance()
    {
        static auto* keys = new TypedAheadKeys;
        return *keys;
    }

    void open(QDialog* form)
    {
        // Installed again to be the first filter: the forms' own filters,
        // installed later, take a key before filters installed earlier.
        if (qApp)
            qApp->installEventFilter(this);
        m_open.push_back(Gate{form, false, {}, 0, 0});
        // A form that already has the focus counts as taking it now.
        if (form->isActiveWindow())
            focused(m_open.back());
    }
    void close(QDialog* form)
    {
        for (auto it = m_open.begin(); it != m_open.end(); ++it)
            if (it->form == form) {
                m_open.erase(it);
                break;
            }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        const bool isKey = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
        if (m_draining && isKey) {
            // A dropped key starts no shortcut either.
            if (t == QEvent::ShortcutOverride)
                event->accept();
            return true;
        }
        if (t == QEvent::WindowActivate && !m_open.empty()) {
            for (Gate& g : m_open)
                if (g.form == obj && !g.focused) {
                    focused(g);
                    break;
                }
            return false;
        }
        if (!isKey)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool drop = dropped(obj, key);
        if (drop && t == QEvent::ShortcutOverride)
            key->accept();
        return drop;
    }

private:
    struct Gate {
        QPointer<QDialog> form;
        bool focused;
        QSet<int> pressed;
        int heldKey = 0;   // a key held down since before the window had the focus
        quint64 heldStamp = 0;
    };

    void focused(Gate& gate)
    {
        gate.focused = true;
        if (m_draining)
            return;
        m_draining = true;
        QCoreApplication::sendPostedEvents();
        m_draining = false;
    }

    bool dropped(QObject* obj, QKeyEvent* key)
    {
        if (m_open.empty() || !obj->isWidgetType())
            return false;
        const QEvent::Type t = key->type();
        QWidget* win = static_cast<QWidget*>(obj)->window();
        Gate* gate = nullptr;
        for (Gate& g : m_open)
            if (g.form && g.form == win)
                gate = &g;
        if (!gate)
            return false;
        if (t == QEvent::KeyRelease) {
            if (key->isAutoRepeat())
                return !gate->pressed.contains(key->key());
            if (gate->pressed.remove(key->key()))
                return false;
            // The release of a key pressed before: when the window system
            // flags no auto-repeat, a repeat of that key held down comes as
            // this release and a press with the same timestamp.
            gate->heldKey = key->key();
            gate->heldStamp = key->timestamp();
            return true;
        }
        if (key->isAutoRepeat())
            return !gate->pressed.contains(key->key());
        if (key->timestamp() != 0 && key->key() == gate->heldKey && key->timestamp() == gate->heldStamp)
            return true;
        if (t == QEvent::KeyPress)
            gate->pressed.insert(key->key());
        return false;
    }

    bool m_draining = false;
    std::vector<Gate> m_open;
};

class TypedAheadGate {
public:
    explicit TypedAheadGate(QDialog* form) : m_form(form) { TypedAheadKeys::instance().open(form); }
    ~TypedAheadGate() { TypedAheadKeys::instance().close(m_form); }
    TypedAheadGate(const TypedAheadGate&) = delete;
    TypedAheadGate& operator=(const TypedAheadGate&) = delete;

private:
    QDialog* m_form;
};

} // namespace

int DialogService::showModal(QDialog* form)
{
    if (!form)
        return int(QDialog::Rejected);
    dialogGuard(QStringLiteral("window: ") + form->objectName());
    const TypedAheadGate gate(form);
    return backend().modal(form);
}

std::optional<QString> DialogService::openFile(const FileDialogRequest& req)
{
    dialogGuard(QStringLiteral("open file: ") + req.title);
    return backend().openFile(req);
}

std::optional<QString> DialogService::saveFile(const FileDialogRequest& req)
{
    dialogGuard(QStringLiteral("save file: ") + req.title);
    return backend().saveFile(req);
}

std::optional<QColor> DialogService::chooseColor(const QColor& initial)
{
    dialogGuard(QStringLiteral("colour"));
    return backend().color(initial);
}

std::optional<QFont> DialogService::chooseFont(const QFont& initial)
{
    dialogGuard(QStringLiteral("font"));
    return backend().font(initial);
}

bool DialogService::printDialog(QPrinter* printer)
{
    if (printer)
        dialogGuard(QStringLiteral("print"));
    return printer && backend().print(printer);
}

std::unique_ptr<DialogBackend> DialogService::setBackend(std::unique_ptr<DialogBackend> backend)
{
    std::swap(m_backend, backend);
    return backend;
}

DialogBackend& DialogService::backend()
{
    if (!m_backend)
        m_backend = makeInteractiveBackend();
    return *m_backend;
}

DialogService& dialogs()
{
    static DialogService service;
    return service;
}

} // namespace ui
