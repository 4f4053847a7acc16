/*
 * Runs the SQL typed into the runcmd dialog and shows what comes of it. Command1_Click picks the
 * statement, checks it against the lock and sends it down one of two paths: rows opened for update
 * go to frmcmdupdt, everything else goes through console::runStatement and, if rows come back, to
 * frmDatagrid. Errors end in stopped or failed, which both return the cursor to the statement.
 * allowAllCommands is the state shared by these steps: unlock sets it, and it widens what Run
 * accepts. The other buttons build their own statements, and registerConsoleForms makes the
 * console's windows known to the rest of the program.
 */
#include "admin/console/runcmd.h"

#include "admin/console/consolerun.h"
#include "admin/console/frmDatagrid.h"
#include "admin/console/frmQryAnalyse.h"
#include "admin/errorreport/frmDetailError.h"
#include "admin/settingsxml/frmImportSettings.h"
#include "admin/settingsxml/settingsxml.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/readonlyquery.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "session/admin_lock.h"

#include <QApplication>
#include <QFormLayout>
#include <exception>
#include <new>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Names a widget and hands it back with its own type, so that creating, naming and assigning fit
// in one expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The grid only points at rows, so the caller must keep the recordset alive until the modal window
// has ended. tmprs is set before prepare because loadOnce binds what it finds there.
void showRows(db::Recordset& rows, QWidget* parent)
{
    frmDatagrid grid(parent);
    grid.tmprs = &rows;
    grid.prepare();
    ui::dialogs().showModal(&grid);
}

// The rows fill makes, shown in the grid; what stopped it is told instead.
template <class Fill>
void showRowsOf(QWidget* parent, Fill fill)
{
    // The recordset lives inside the try, beyond the modal window that shows it. When fill throws,
    // showRows is never reached, so half-made rows are not displayed.
    try {
        db::Recordset rows;
        fill(rows);
        showRows(rows, parent);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QString::fromLocal8Bit(e.what()), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

// The console steps aside while a run's outcome is shown and comes back
// after it. Its window is put away, not the dialog: hiding the dialog would
// end the modal run it was opened in, and close it.
class StepAside {
public:
    // Hides the window only if it is on screen and has a native handle, and notes that in m_hidden
    // so that the destructor undoes just what was done here. The focus is remembered only when it
    // lies inside the console.
    explicit StepAside(QWidget* console)
        : m_console(console)
    {
        if (m_console->isVisible() && m_console->windowHandle()) {
            if (QWidget* f = QApplication::focusWidget(); f && m_console->isAncestorOf(f))
                m_focus = f;
            m_console->windowHandle()->hide();
            m_hidden = true;
        }
    }
    // Runs on every way out of the scope, a return or an exception alike. In Command1_Click the
    // scope is the try block, so the console is back on screen before a handler shows its error
    // box.
    ~StepAside()
    {
        if (!m_hidden || !m_console || !m_console->windowHandle())
            return;
        m_console->windowHandle()->show();
        m_console->raise();
        m_console->activateWindow();
        QApplication::setActiveWindow(m_console);
        // The cursor back where it stood before Run.
        if (m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    // A copy would show the window a second time from its own destructor.
    StepAside(const StepAside&) = delete;
    StepAside& operator=(const StepAside&) = delete;

private:
    // Both pointers turn null if their widget is destroyed while the outcome is shown, which is
    // why the destructor tests them before use.
    QPointer<QWidget> m_console;
    QPointer<QWidget> m_focus;
    bool m_hidden = false;
};

} // namespace

runcmd::runcmd(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("runcmd"));
    setWindowTitle(QStringLiteral("Run Command"));
    auto* title = new QLabel(QStringLiteral(" Run Command"), this);
    Text1 = named(new QPlainTextEdit(this), "Text1");
    // Tab moves on to the next control and puts no tab character into the statement.
    Text1->setTabChangesFocus(true);
    Frame4 = named(new QGroupBox(QStringLiteral("Command to Run"), this), "Frame4");
    txtcommand = named(new QLineEdit(Frame4), "txtcommand");
    (new QHBoxLayout(Frame4))->addWidget(txtcommand);
    // F11 shows and hides this one-line box.
    Frame4->setVisible(false);
    typsel = named(new QRadioButton(QStringLiteral("&Select"), this), "typsel");
    typupd = named(new QRadioButton(QStringLiteral("Insert/Update/&Delete"), this), "typupd");
    typselupdt = named(new QRadioButton(QStringLiteral("Select with &Update"), this), "typselupdt");
    typsel->setChecked(true);
    // Stays off until unlock succeeds, so the locked console offers two modes, with Select chosen
    // at the start.
    typselupdt->setEnabled(false);
    Command1 = named(new QPushButton(QStringLiteral("&Run"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&Exit"), this), "Command2");

    auto* dup = new QGroupBox(QStringLiteral("Check for Duplicates"), this);
    ttabname = named(new QLineEdit(dup), "ttabname");
    tfldname = named(new QLineEdit(dup), "tfldname");
    Command3 = named(new QPushButton(QStringLiteral("S&how"), dup), "Command3");
    auto* dupBox = new QFormLayout(dup);
    dupBox->addRow(QStringLiteral("Table Name"), ttabname);
    dupBox->addRow(QStringLiteral("Field Name"), tfldname);
    dupBox->addRow(QString(), Command3);

    auto* miss = new QGroupBox(QStringLiteral("Check for Missing Masters"), this);
    tmasttab = named(new QLineEdit(miss), "tmasttab");
    tmastfield = named(new QLineEdit(miss), "tmastfield");
    tchldtab = named(new QLineEdit(miss), "tchldtab");
    tchldfld = named(new QLineEdit(miss), "tchldfld");
    Command4 = named(new QPushButton(QStringLiteral("Sh&ow"), miss), "Command4");
    auto* missBox = new QFormLayout(miss);
    missBox->addRow(QStringLiteral("Master Table Name"), tmasttab);
    missBox->addRow(QStringLiteral("MAster Field Name"), tmastfield);
    missBox->addRow(QStringLiteral("Child Table Name"), tchldtab);
    missBox->addRow(QStringLiteral("Field Name"), tchldfld);
    missBox->addRow(QString(), Command4);

    cmdlongQuery = named(new QPushButton(QStringLiteral("Show Long Queries "), this), "cmdlongQuery");
    cmdExportSettings = named(new QPushButton(QStringLiteral("Export Settings"), this), "cmdExportSettings");
    Command5 = named(new QPushButton(QStringLiteral("Check Tables"), this), "Command5");

    auto* box = new QVBoxLayout(this);
    box->addWidget(title);
    box->addWidget(Text1, 1);
    box->addWidget(Frame4);
    auto* options = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(typsel), static_cast<QWidget*>(typupd), static_cast<QWidget*>(typselupdt)})
        options->addWidget(w);
    options->addStretch();
    options->addWidget(Command1);
    options->addWidget(Command2);
    box->addLayout(options);
    auto* checks = new QHBoxLayout;
    checks->addWidget(dup);
    checks->addWidget(miss);
    box->addLayout(checks);
    auto* tools = new QHBoxLayout;
    tools->addWidget(cmdlongQuery);
    tools->addWidget(cmdExportSettings);
    tools->addWidget(Command5);
    tools->addStretch();
    box->addLayout(tools);
    resize(900, 640);

    connect(Command1, &QPushButton::clicked, this, &runcmd::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &runcmd::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &runcmd::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &runcmd::Command5_Click);
    connect(cmdlongQuery, &QPushButton::clicked, this, &runcmd::cmdlongQuery_Click);
    connect(cmdExportSettings, &QPushButton::clicked, this, &runcmd::cmdExportSettings_Click);
    // A mode clicked: the cursor goes on to the statement as after its key.
    for (QRadioButton* mode : {typsel, typupd, typselupdt})
        connect(mode, &QRadioButton::clicked, this, [this] { setFocusTo(statementBox()); });
}

// Tells where the cursor belongs after a mode change or an error: txtcommand if it is visible and
// holds more than blanks, otherwise Text1.
QWidget* runcmd::statementBox() const
{
    return txtcommand->text().trimmed().isEmpty() || !txtcommand->isVisible() ? static_cast<QWidget*>(Text1)
                                                                              : txtcommand;
}

bool runcmd::formKeyDown(QKeyEvent* event)
{
    // A mode's Alt letter chooses it and leaves the cursor where the
    // statement is typed, so what runs is what is seen typed.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        // Built from the pressed key to be compared with the shortcut Qt derives from the caption:
        // "&Select" answers to Alt+S, "Insert/Update/&Delete" to Alt+D.
        const QKeySequence typed(Qt::AltModifier | event->key());
        for (QRadioButton* mode : {typsel, typupd, typselupdt}) {
            // The enabled test keeps Alt+U from choosing "Select with &Update" while the console
            // is locked.
            if (mode->isEnabled() && mode->isVisible() && mode->shortcut() == typed) {
                // setChecked does not emit clicked, so the handler that moves the cursor after a
                // mouse click does not run; the next line does its work.
                mode->setChecked(true);
                setFocusTo(statementBox());
                return true;
            }
        }
        // Other Alt letters are not used here, which leaves Alt+R and the like to the buttons that
        // carry them.
        return false;
    }
    // The function keys count only when pressed alone. The keypad modifier is let through, as it
    // tells where a key sits and not that another is held.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
        unlock();
        return true;
    case Qt::Key_F11:
        Frame4->setVisible(!Frame4->isVisible());
        // The cursor moves only when the box appears; hiding it leaves the typed command in place
        // for the next F11.
        if (Frame4->isVisible())
            setFocusTo(txtcommand);
        return true;
    case Qt::Key_F12:
        // The import window opens only after the administrator lock has been passed, and F12
        // counts as used either way.
        if (session::passAdminLock(true, this)) {
            frmImportSettings import(this);
            ui::dialogs().showModal(&import);
        }
        return true;
    case Qt::Key_Escape:
        return true;   // Escape does nothing here; Exit closes
    default:
        return false;
    }
}

// The administrator's challenge: the answer needs the installation's
// secret, which nothing on the screen gives away. An empty answer and
// Cancel are wrong answers.
void runcmd::unlock()
{
    const QString number = session::newChallengeNumber();
    // The number shown here is the one the answer is checked against, so it is drawn once and kept
    // for both steps.
    const QString typed = ui::dialogs().inputBox(QStringLiteral("Please tell this no. to your administrator ") + number,
                                                 QStringLiteral("Validating Authority"));
    // A wrong answer changes nothing: a locked console stays locked, and one unlocked earlier
    // stays unlocked.
    if (!session::answersChallenge(typed, number)) {
        ui::dialogs().msgBox(QStringLiteral("Password not correct "));
        return;
    }
    // Two things open together: Run stops insisting on SELECT, and the update mode can be chosen.
    // Command1_Click tests both the flag and the button before it opens rows for editing.
    allowAllCommands = true;
    typselupdt->setEnabled(true);
}

// A statement the console refuses, or stops at its limit, is told in one box
// of the program's own words: no number, no details to read, nothing to
// close, and the keys typed next mend the statement.
void runcmd::stopped(const QString& description)
{
    ui::dialogs().msgBox(QStringLiteral("Error in Command ") + description, ui::MsgButtons::OK, ui::MsgIcon::Critical);
    common::writeErrorLog(nullptr, 1, QStringLiteral("Error in Run Command ->") + Text1->toPlainText(), false);
    setFocusTo(statementBox());
}

// For errors that come from running the statement, as opposed to those stopped handles: the number
// is added to the message and the error details open afterwards. The focus is set last, since the
// windows before it take it away.
void runcmd::failed(const QString& description, long number)
{
    ui::dialogs().msgBox(QStringLiteral("Error in Command ") + description + QString::number(number), ui::MsgButtons::OK,
                         ui::MsgIcon::Critical);
    common::writeErrorLog(nullptr, 1, QStringLiteral("Error in Run Command ->") + Text1->toPlainText(), false);
    errorreport::showErrorDetails(description, QString(), this);
    // The statement is mended where it was typed: the cursor goes back there.
    setFocusTo(statementBox());
}

void runcmd::Command1_Click()
{
    // Text1 is the usual source, but a txtcommand that holds more than blanks takes its place.
    QString sql = Text1->toPlainText();
    if (!txtcommand->text().trimmed().isEmpty())
        sql = txtcommand->text();
    // Nothing typed means nothing to run, so neither a message nor a log entry is made.
    if (sql.trimmed().isEmpty())
        return;
    // Locked, the first word (up to the first blank) must be SELECT.
    if (!allowAllCommands
        && common::getToken(1, sql, QStringLiteral(" ")).trimmed().toUpper() != QLatin1String("SELECT")) {
        // "delete from t" has the first word DELETE and ends here, before any connection is asked
        // for; "select * from t" passes, as the word is compared in capitals.
        ui::dialogs().msgBox(QStringLiteral("Only Viewing commands are allowed"));
        setFocusTo(statementBox());
        return;
    }
    db::Connection& conn = common::connectionOr(nullptr);
    try {
        if (typselupdt->isChecked() && allowAllCommands) {
            // The rows and the edits made to them go through the console's
            // own connection, as its statements do.
            std::unique_ptr<db::Connection> own;
            // Declared after its connection and before the window, because locals are destroyed in
            // reverse: the window goes first, then the recordset it points at, then the connection
            // the recordset works on.
            db::Recordset rs;
            own = console::openForUpdate(sql, conn, rs, statementSeconds);
            frmcmdupdt edit(this);
            edit.rs1 = &rs;
            edit.prepare();
            // Created only once the rows are open and the window is ready, so a statement that
            // fails to open never makes the console disappear.
            const StepAside aside(this);
            ui::dialogs().showModal(&edit);
            return;
        }
        db::Recordset rows;
        // Receives a notice from runStatement; if it is not empty, it is shown before the rows.
        QString cut;
        // "&Select" reads, unlocked too: a statement that writes runs under
        // "Insert/Update/&Delete", which says it ran.
        console::runStatement(sql, !allowAllCommands || typsel->isChecked(), conn, rows, &cut, statementSeconds);
        const StepAside aside(this);
        // In this mode success is reported by a message alone, and any rows the statement returned
        // are not shown.
        if (typupd->isChecked()) {
            ui::dialogs().msgBox(QStringLiteral("Successfully Run "), ui::MsgButtons::OK, ui::MsgIcon::Information);
            return;
        }
        if (!cut.isEmpty())
            ui::dialogs().msgBox(cut, ui::MsgButtons::OK, ui::MsgIcon::Information);
        // A statement without a result set leaves rows closed, and then no grid opens.
        if (rows.isOpen())
            showRows(rows, this);
    } catch (const common::TypedSqlRefusal& e) {
        // Handlers are tried from the top, so this one stands before vb::Error to keep a refusal
        // out of failed and its error details.
        stopped(e.description());
    } catch (const vb::Error& e) {
        // Running out of time arrives as an ordinary vb::Error and is known only by its text. The
        // comparison works as long as the text is built from the same statementSeconds that was
        // passed to the run.
        if (e.description() == common::statementTimeUpText(statementSeconds))
            stopped(e.description());
        else
            failed(e.description(), e.number());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so it has to be caught before the general
        // handler to get its own message.
        failed(QStringLiteral("The result is too large for this desk's memory"), 7);
    } catch (const std::exception& e) {
        failed(QString::fromLocal8Bit(e.what()), 5);
    }
}

// Lists duplicated values of one field of one table. The grid is opened inside the try, so the
// recordset lasts as long as the window, and errors while showing it are reported as well.
void runcmd::Command3_Click()
{
    try {
        db::Recordset rows;
        console::duplicateValues(ttabname->text(), tfldname->text(), common::connectionOr(nullptr), rows);
        showRows(rows, this);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Sorry some error ") + e.description());
        errorreport::showErrorDetails(e.description(), QString(), this);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QStringLiteral("Sorry some error ") + QString::fromLocal8Bit(e.what()));
    }
}

// Runs nothing: it replaces the contents of Text1 with a statement that finds child rows without a
// master, to be read, changed and started with Run. If the statement cannot be made, Text1 keeps
// its text.
void runcmd::Command4_Click()
{
    try {
        Text1->setPlainText(console::missingMasterStatement(tmasttab->text(), tmastfield->text(), tchldtab->text(),
                                                            tchldfld->text()));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

// The tables of the database with their numbers of rows.
void runcmd::Command5_Click()
{
    showRowsOf(this, [](db::Recordset& rows) {
        db::Connection& conn = common::connectionOr(nullptr);
        rows.appendField(QStringLiteral("tablename"), db::FieldType::VarChar);
        // The count is held as a Double, which is exact for whole numbers up to 2 to the power 53.
        rows.appendField(QStringLiteral("rowcount"), db::FieldType::Double);
        rows.openInMemory();
        QStringList tables = conn.tableNames();
        tables.sort(Qt::CaseInsensitive);
        for (const QString& t : tables) {
            // The name is joined to the SQL text below without quotes, so tables whose names are
            // not plain identifiers are left out of the list.
            if (!common::isIdentifier(t))
                continue;
            rows.addNew();
            rows.setValue(0, t);
            // One count query per table, so the wait grows with the database. If one of them
            // throws, showRowsOf tells the error and no list appears.
            rows.setValue(1, conn.scalar(QStringLiteral("select count(*) from ") + t).toDouble());
            rows.update();
        }
        if (rows.recordCount() > 0)
            rows.moveFirst();
    });
}

void runcmd::cmdlongQuery_Click()
{
    db::Connection& conn = common::connectionOr(nullptr);
    // Checked first so that a database without the log table gives a plain message and not an SQL
    // error.
    if (!conn.tableExists(QStringLiteral("COMM_LONG_Query"))) {
        ui::dialogs().msgBox(QStringLiteral("No slow statements have been recorded on this database"));
        return;
    }
    // A long log is offered as its newest 5000 rows on the server kinds
    // (the engines here among them), so that the grid does not load it whole.
    bool limited = false;
    // Access and Oracle skip the count and the question and are always read in full.
    if (!common::isAccess(gDbType) && !common::isOracle(gDbType)) {
        const double count = conn.scalar(QStringLiteral("select count(1) from COMM_LONG_Query")).toDouble();
        // Exactly 10000 rows are loaded without asking; from 10001 on the question comes, and any
        // answer but Yes loads them all.
        if (count > 10000)
            limited = ui::dialogs().msgBox(QStringLiteral("This Table contains many rows ") + QString::number(count, 'f', 0)
                                               + QStringLiteral(". Do you want to show first 5000 rows instead"),
                                           ui::MsgButtons::YesNo, ui::MsgIcon::Question)
                      == ui::MsgResult::Yes;
    }
    // Databases differ in where a row limit stands, so the dialect is asked for a piece after
    // Select and one at the end. Unlimited, both are empty. The descending order by lastmod is
    // what makes the limited rows the newest.
    const common::Dialect& kind = common::dialect();
    const QString sql = QStringLiteral("Select  ") + (limited ? kind.topRows(5000) : QString())
                        + QStringLiteral(" sessionid,lastmod,qry,timetaken_sec from COMM_LONG_Query order by lastmod desc ")
                        + (limited ? kind.limitRows(5000) : QString());
    // Capturing by reference holds because showRowsOf calls the function before it returns, while
    // conn and sql still exist.
    showRowsOf(this, [&conn, &sql](db::Recordset& rows) {
        common::openRecordset(rows, sql, db::CursorType::Static, db::LockType::ReadOnly, &conn);
    });
}

void runcmd::cmdExportSettings_Click()
{
    settingsxml::exportTablesToXml(false, QString(), nullptr);
}

namespace console {

// Enters each form under a name with a function that creates it, so this has to run before one of
// them is asked for by name. A form is made only when its function is called, and belongs to the
// parent passed in.
void registerConsoleForms()
{
    ui::formRegistry().add(QStringLiteral("runcmd"), [](QWidget* parent) -> QWidget* { return new runcmd(parent); });
    ui::formRegistry().add(QStringLiteral("frmImportSettings"),
                           [](QWidget* parent) -> QWidget* { return new frmImportSettings(parent); });
    ui::formRegistry().add(QStringLiteral("frmDetailError"),
                           [](QWidget* parent) -> QWidget* { return new frmDetailError(parent); });
    ui::formRegistry().add(QStringLiteral("frmQryAnalyse"),
                           [](QWidget* parent) -> QWidget* { return new frmQryAnalyse(parent); });
    // Hands over the function itself, so the code in common can open the viewer through it without
    // knowing the form's class.
    common::setQueryAnalysisViewer(showQueryAnalysisForm);
    errorreport::registerErrorReport();
}

} // namespace console
