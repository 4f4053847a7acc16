#pragma once
// Small builders shared by the session screens: named widgets (tests and the
// form runtime find controls by objectName), larger captions and the login
// screens' common failure box.
#include <QString>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vb {
class Error;
}
namespace db {
class Connection;
}

namespace session {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text);
QLineEdit* namedLineEdit(QWidget* parent, const char* name);
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
// The widget's font made bold and extraPoints larger.
void enlargeFont(QWidget* w, int extraPoints);
// Moves window to the middle of its screen's free area (a window shown
// before the main window has no parent in view to be centred over).
void centreOnScreen(QWidget* window);
// A row of buttons pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// The widgets of a screen that asks for a password twice: an introduction,
// a user row (userWidget), the password and its confirmation (masked), OK
// and Cancel, laid out on form. Cancel rejects the form.
struct PasswordPairWidgets {
    QLineEdit* password = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
PasswordPairWidgets buildPasswordPairForm(QDialog* form, const QString& intro, QWidget* userWidget,
                                          const QString& passwordCaption);
// The login screens' box for a database failure while checking a user; the
// error text is scrubbed of secrets first.
// A database that cannot be written is named as such (with its file), not
// taken for a wrong user name or password.
void showLoginFailure(const vb::Error& e);

// The message for a failure caused by a database that cannot be written (a
// read-only file or folder, a read-only server session); empty for any other
// failure.
QString readOnlyDatabaseMessage(const vb::Error& e);

// Raises the engine's error when conn cannot be written (a write that
// touches no row of userrole, rolled back): nothing is written.
void checkDatabaseWritable(db::Connection& conn);

} // namespace session
