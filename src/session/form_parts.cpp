/*
 * Builds the controls and layouts that dialogs share, and turns database failures into messages
 * for the user. The builders return widgets owned by their Qt parent, so callers keep the pointers
 * without deleting them. On a failure, showLoginFailure first asks readOnlyDatabaseMessage whether
 * the database cannot be written, and uses the general login text only when an empty string comes
 * back.
 */
#include "session/form_parts.h"

#include "common/globals.h"
#include "common/secrets.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace session {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* namedLineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Adds to the size the font has now: 9 points with extraPoints 4 gives 13, and a second call would
// enlarge it again.
void enlargeFont(QWidget* w, int extraPoints)
{
    QFont f = w->font();
    f.setPointSize(f.pointSize() + extraPoints);
    f.setBold(true);
    w->setFont(f);
}

void centreOnScreen(QWidget* window)
{
    // Uses the size the window has at this moment, so lay it out first. On a free area of 1920 x
    // 1040 at 0,0 the centre is 959,519; a 400 x 200 window has its own centre at 199,99 and moves
    // to 760,420.
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// The row has no parent until the caller adds it to a layout, which then owns it.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

// OK is left unconnected: the caller must connect it to its own check and save. The caller also
// creates userWidget beforehand, so that it can be placed in row 1 here.
PasswordPairWidgets buildPasswordPairForm(QDialog* form, const QString& intro, QWidget* userWidget,
                                          const QString& passwordCaption)
{
    PasswordPairWidgets w;
    QLabel* introLabel = namedLabel(form, "Label1", intro);
    introLabel->setWordWrap(true);
    w.password = namedLineEdit(form, "txtPassword");
    w.password->setEchoMode(QLineEdit::Password);
    w.confirm = namedLineEdit(form, "txtConfirm");
    w.confirm->setEchoMode(QLineEdit::Password);
    w.ok = namedButton(form, "cmdOK", QStringLiteral("&OK"));
    w.cancel = namedButton(form, "cmdCancel", QStringLiteral("&Cancel"));

    auto* grid = new QGridLayout(form);
    grid->addWidget(introLabel, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User Name"), form), 1, 0);
    grid->addWidget(userWidget, 1, 1);
    grid->addWidget(new QLabel(passwordCaption, form), 2, 0);
    grid->addWidget(w.password, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password"), form), 3, 0);
    grid->addWidget(w.confirm, 3, 1);
    grid->addLayout(buttonRow({w.ok, w.cancel}), 4, 0, 1, 2);
    // Widens only a narrow form: a hinted width of 300 becomes 380, while 450 stays. The height is
    // the hinted one.
    form->resize(form->sizeHint().expandedTo(QSize(380, 0)));
    QObject::connect(w.cancel, &QPushButton::clicked, form, &QDialog::reject);
    return w;
}

QString readOnlyDatabaseMessage(const vb::Error& e)
{
    const QString text = e.description();
    bool readOnly = text.contains(QLatin1String("readonly"), Qt::CaseInsensitive)
                    || text.contains(QLatin1String("read-only"), Qt::CaseInsensitive)
                    || text.contains(QLatin1String("read only"), Qt::CaseInsensitive);
    QString where;
    if (gDbConnection) {
        const db::ConnectParams& p = gDbConnection->params();
        where = p.database;
        if (p.engine == db::Engine::Sqlite && !where.isEmpty()) {
            // SQLite also needs the folder writable for its journal.
            const QFileInfo file(where);
            where = QDir::toNativeSeparators(file.absoluteFilePath());
            // This can decide the case even when the error text says nothing of read-only. A
            // missing file also counts as not writable, so exists() keeps it from being reported
            // as a read-only one.
            if (file.exists()
                && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()))
                readOnly = true;
        } else if (!p.host.isEmpty()) {
            where = p.database + QStringLiteral(" on ") + p.host;
        }
    }
    if (!readOnly)
        return {};
    return QStringLiteral("The database cannot be written: %1\n"
                          "It is read-only for this user. Ask the administrator to allow writing to it "
                          "(and to its folder), then start VQ Store again.")
        .arg(where.isEmpty() ? QStringLiteral("(unknown)") : where);
}

// The delete names userrole, so a database without that table raises an error here too.
void checkDatabaseWritable(db::Connection& conn)
{
    // A write that touches no row still needs the right to write: a
    // read-only file or session refuses it with the engine's own error.
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("delete from userrole where 1 = 0"));
    tx.rollback();
}

void showLoginFailure(const vb::Error& e)
{
    const QString readOnly = readOnlyDatabaseMessage(e);
    if (!readOnly.isEmpty()) {
        ui::dialogs().msgBox(readOnly, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    ui::dialogs().msgBox(
        QStringLiteral("Sorry No connection,Either User Name or PAssword is incorrect, Please try again ")
        + common::scrubSecrets(e.description()));
}

} // namespace session
