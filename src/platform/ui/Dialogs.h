#pragma once
// The one dialog service. Feature code never calls QMessageBox, exec() or a
// file dialog itself: it goes through dialogs(), which tests replace with a
// scripted backend that answers and records every text shown.
#include <QColor>
#include <QList>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1;   // 1..3, counted as the buttons are listed
};

struct FileDialogRequest {
    QString title;
    QString filter;          // "MDB FILES (*.MDB)|*.MDB" or Qt's "Files (*.x)"
    QString initialDir;
    QString fileName;
};

// Implemented twice: the interactive backend (real Qt dialogs) and the
// scripted backend of the tests.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual MsgResult message(const MessageRequest& req) = 0;
    // Returns nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Shows a form modally; returns QDialog::DialogCode.
    virtual int modal(QDialog* form) = 0;
    virtual std::optional<QString> openFile(const FileDialogRequest& req) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& req) = 0;
    virtual std::optional<QColor> color(const QColor& initial) = 0;
    virtual std::optional<QFont> font(const QFont& initial) = 0;
    virtual bool print(QPrinter* printer) = 0;
};

// How many modal windows the interactive dialogs have shown so far: a form
// tells by it whether a window came up while one of its handlers ran.
int modalWindowsShown();

class DialogService {
public:
    // A message box; a blank title becomes defaultTitle(), the default button (1..3) is clamped to the buttons listed.
    MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                     const QString& title = {}, int defaultButton = 1);
    // An input box: empty text when cancelled.
    QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
    // An input box that tells a cancel (nullopt) from an empty answer.
    std::optional<QString> inputBoxEx(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
    // Shows a form modally; returns its QDialog::DialogCode (Rejected for a null form).
    int showModal(QDialog* form);
    // Asks for a file to open; nullopt when cancelled.
    std::optional<QString> openFile(const FileDialogRequest& req);
    // Asks for a file to save to; nullopt when cancelled.
    std::optional<QString> saveFile(const FileDialogRequest& req);
    // Asks for a colour; nullopt when cancelled.
    std::optional<QColor> chooseColor(const QColor& initial = {});
    // Asks for a font; nullopt when cancelled.
    std::optional<QFont> chooseFont(const QFont& initial = {});
    // Shows the print dialog for printer; true when the user chose to print.
    bool printDialog(QPrinter* printer);

    // Replaces the backend; returns the previous one.
    std::unique_ptr<DialogBackend> setBackend(std::unique_ptr<DialogBackend> backend);
    DialogBackend& backend();

private:
    std::unique_ptr<DialogBackend> m_backend;
};

// The process-wide service; its default backend shows real dialogs.
DialogService& dialogs();

// The buttons of a message box in the order they are listed (1-based default button counts these).
QList<MsgResult> buttonResults(MsgButtons buttons);
// The answer of the default button (1..3, clamped to the buttons listed).
MsgResult defaultAnswer(MsgButtons buttons, int defaultButton);
// Title used when a caller leaves it blank: the application name, else "VQ Store".
QString defaultTitle();
// Turns "DESC|*.EXT|DESC2|*.A;*.B" into Qt's "DESC (*.EXT);;DESC2 (*.A *.B)"; a filter without '|' is returned as it is.
QString toQtFileFilter(const QString& filter);
// Width a window needs for a title bar that shows title whole beside the
// window manager's icon and buttons (the bar's font is bolder than the body's).
int titleBarRoom(const QString& title);
// Widens a message box or input box so its title is never cut short.
void keepTitleWhole(QDialog& box);
// The interactive backend (real Qt dialogs); dialogs() starts with one.
std::unique_ptr<DialogBackend> makeInteractiveBackend();

} // namespace ui
