/*
 * Builds the dialog in which the user picks one of five database kinds and fills in its fields,
 * and turns the result into one line of text of the form "connection||KIND||". A stored line goes
 * in through loadLine, which fills the fields, and comes out through buildLine, which save passes
 * to the connection file writer. Both methods must agree on attribute names and kind words,
 * because loadLine calls buildLine to test whether the fields reproduce what was read. The checked
 * radio button is the shared state: chooseKind shows the matching group, and buildLine picks its
 * format by it. Text in the advanced box, once confirmed, takes the place of the line built from
 * the fields.
 */
#include "startup/frmConnectionStrSettings.h"

#include <QShowEvent>

#include "platform/ui/Named.h"
#include "startup/ConnectionFile.h"

#include "common/text.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order matters: chooseKind selects entries 0, 1 and 3 by position, so a new driver belongs at
// the end unless those numbers change too.
const QStringList kDrivers{
    QStringLiteral("{Microsoft Access Driver (*.mdb)}"),
    QStringLiteral("{SQL Server}"),
    QStringLiteral("{Microsoft ODBC for Oracle}"),
    QStringLiteral("{Oracle in OraHome92}"),
};

using ui::named;

} // namespace

// Creates the groups of all five kinds at once and leaves only visibility to change later. This
// lets buildLine, loadLine and chooseKind use any field without asking whether its group exists.
frmConnectionStrSettings::frmConnectionStrSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConnectionStrSettings"));
    setWindowTitle(QStringLiteral("Connection to VQ Settings"));
    auto* root = new QVBoxLayout(this);

    auto* kinds = new QGroupBox(QStringLiteral("Choose Type of Database"), this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    optaccess = named(new QRadioButton(QStringLiteral("Access"), kinds), "optaccess");
    optSQL = named(new QRadioButton(QStringLiteral("Sql Server"), kinds), "optSQL");
    optOracle = named(new QRadioButton(QStringLiteral("Oracle"), kinds), "optOracle");
    optSQLite = named(new QRadioButton(QStringLiteral("SQLite"), kinds), "optSQLite");
    optPgSQL = named(new QRadioButton(QStringLiteral("PostgreSQL"), kinds), "optPgSQL");
    for (QRadioButton* o : {optaccess, optSQL, optOracle, optSQLite, optPgSQL}) {
        kindsLayout->addWidget(o);
        // The clicked signal comes from the user's click and not from setChecked, so code that
        // checks a button itself must also call chooseKind, as the end of this constructor and
        // loadLine do.
        connect(o, &QRadioButton::clicked, this, [this, o] { chooseKind(o); });
    }
    root->addWidget(kinds);

    auto* driverRow = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Driver Name"), this), "Label1");
    Combo1 = named(new QComboBox(this), "Combo1");
    // Editable, so that a driver outside the list can be typed, and so that loadLine can show
    // whatever driver name a stored line holds.
    Combo1->setEditable(true);
    Combo1->addItems(kDrivers);
    driverRow->addWidget(Label1);
    driverRow->addWidget(Combo1, 1);
    root->addLayout(driverRow);

    frmAccess = named(new QGroupBox(QStringLiteral("Choose Database Location"), this), "frmAccess");
    {
        auto* l = new QHBoxLayout(frmAccess);
        txtAccessPath = named(new QLineEdit(frmAccess), "txtAccessPath");
        cmdAccessPath = named(new QPushButton(QStringLiteral("&Choose Database"), frmAccess), "cmdAccessPath");
        l->addWidget(txtAccessPath, 1);
        l->addWidget(cmdAccessPath);
        connect(cmdAccessPath, &QPushButton::clicked, this, &frmConnectionStrSettings::chooseAccessFile);
    }
    root->addWidget(frmAccess);

    frmSQL = named(new QGroupBox(QStringLiteral("Sql Server Settings"), this), "frmSQL");
    {
        auto* l = new QFormLayout(frmSQL);
        txtSQLServerName = named(new QLineEdit(frmSQL), "txtSQLServerName");
        txtSQLDatabaseName = named(new QLineEdit(frmSQL), "txtSQLDatabaseName");
        l->addRow(QStringLiteral("Server Name"), txtSQLServerName);
        l->addRow(QStringLiteral("DataBase Name"), txtSQLDatabaseName);
        auto* net = new QHBoxLayout;
        optNetBios = named(new QRadioButton(QStringLiteral("Net BIOS"), frmSQL), "optNetBios");
        optTCP = named(new QRadioButton(QStringLiteral("TCP/IP Connection"), frmSQL), "optTCP");
        // These two buttons have frmSQL as parent, so they exclude each other without touching the
        // choice of database kind, whose buttons live in another group box.
        optTCP->setChecked(true);
        net->addWidget(optNetBios);
        net->addWidget(optTCP);
        l->addRow(net);
    }
    root->addWidget(frmSQL);

    frmOracle = named(new QGroupBox(QStringLiteral("Oracle Settings"), this), "frmOracle");
    {
        auto* l = new QFormLayout(frmOracle);
        txtServiceName = named(new QLineEdit(frmOracle), "txtServiceName");
        tOracleUser = named(new QLineEdit(frmOracle), "tOracleUser");
        // Locked until changeOracleUser gets a Yes. The lock only stops typing: loadLine can still
        // fill the box, and buildLine reads its text either way.
        tOracleUser->setEnabled(false);
        Command2 = named(new QPushButton(QStringLiteral("Chan&ge"), frmOracle), "Command2");
        auto* userRow = new QHBoxLayout;
        userRow->addWidget(tOracleUser, 1);
        userRow->addWidget(Command2);
        l->addRow(QStringLiteral("Service Name"), txtServiceName);
        l->addRow(QStringLiteral("User Name"), userRow);
        connect(Command2, &QPushButton::clicked, this, &frmConnectionStrSettings::changeOracleUser);
    }
    root->addWidget(frmOracle);

    frmSQLite = named(new QGroupBox(QStringLiteral("SQLite Database File"), this), "frmSQLite");
    {
        auto* l = new QHBoxLayout(frmSQLite);
        txtSQLitePath = named(new QLineEdit(frmSQLite), "txtSQLitePath");
        txtSQLitePath->setText(sys::besideProgram(QStringLiteral("vqstore.db")));
        cmdSQLitePath = named(new QPushButton(QStringLiteral("C&hoose File"), frmSQLite), "cmdSQLitePath");
        l->addWidget(txtSQLitePath, 1);
        l->addWidget(cmdSQLitePath);
        connect(cmdSQLitePath, &QPushButton::clicked, this, &frmConnectionStrSettings::chooseSQLiteFile);
    }
    root->addWidget(frmSQLite);

    frmPgSQL = named(new QGroupBox(QStringLiteral("PostgreSQL Settings"), this), "frmPgSQL");
    {
        auto* l = new QFormLayout(frmPgSQL);
        txtPgServer = named(new QLineEdit(frmPgSQL), "txtPgServer");
        // The same port is the fallback in loadLine for a stored line that names none; keep the
        // two equal.
        txtPgPort = named(new QLineEdit(QStringLiteral("5432"), frmPgSQL), "txtPgPort");
        txtPgDatabase = named(new QLineEdit(frmPgSQL), "txtPgDatabase");
        l->addRow(QStringLiteral("Server Name"), txtPgServer);
        l->addRow(QStringLiteral("Port"), txtPgPort);
        l->addRow(QStringLiteral("DataBase Name"), txtPgDatabase);
    }
    root->addWidget(frmPgSQL);

    frameadvanced = named(new QGroupBox(QStringLiteral("Advanced Settings"), this), "frameadvanced");
    {
        auto* l = new QVBoxLayout(frameadvanced);
        l->addWidget(new QLabel(QStringLiteral("Coonecttion String Settings"), frameadvanced));
        txtconnstr = named(new QLineEdit(frameadvanced), "txtconnstr");
        l->addWidget(txtconnstr);
        auto* note = new QLabel(QStringLiteral("Use this option only if you are well versed with database settings "
                                               "and database connection strings"),
                                frameadvanced);
        note->setWordWrap(true);
        l->addWidget(note);
        cmdHide = named(new QPushButton(QStringLiteral("Hi&de"), frameadvanced), "cmdHide");
        l->addWidget(cmdHide, 0, Qt::AlignRight);
        // Hiding the group keeps its text, and save looks at the text, not at the visibility. To
        // go back to the ordinary fields the user has to empty the box.
        connect(cmdHide, &QPushButton::clicked, frameadvanced, &QWidget::hide);
    }
    frameadvanced->hide();
    root->addWidget(frameadvanced);

    lblProblem = named(new QLabel(this), "lblProblem");
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    lblProblem->hide();
    root->addWidget(lblProblem);

    auto* buttons = new QHBoxLayout;
    CMDADVANCED = named(new QPushButton(QStringLiteral("&Advanced"), this), "CMDADVANCED");
    Command1 = named(new QPushButton(QStringLiteral("&Save"), this), "Command1");
    Command1->setDefault(true);
    buttons->addWidget(CMDADVANCED);
    buttons->addStretch();
    buttons->addWidget(Command1);
    root->addLayout(buttons);
    connect(CMDADVANCED, &QPushButton::clicked, this, [this] { frameadvanced->setVisible(frameadvanced->isHidden()); });
    connect(Command1, &QPushButton::clicked, this, &frmConnectionStrSettings::save);

    // A new installation gets the embedded database beside the program, so
    // that Save alone is enough.
    optSQLite->setChecked(true);
    // Has to come after all groups, Label1 and Combo1 are created, since chooseKind sets the
    // visibility of each of them.
    chooseKind(optSQLite);
}

// Shows the group of the given kind and hides the other four. It does not check the button, so the
// caller must make sure that option is the checked one, or the visible fields and the kind
// buildLine writes would differ.
void frmConnectionStrSettings::chooseKind(QRadioButton* option)
{
    frmAccess->setVisible(option == optaccess);
    frmSQL->setVisible(option == optSQL);
    frmOracle->setVisible(option == optOracle);
    frmSQLite->setVisible(option == optSQLite);
    frmPgSQL->setVisible(option == optPgSQL);
    // The driver only matters for the kinds reached through ODBC; the others
    // show no driver at all rather than one that is not used.
    const bool odbc = option == optaccess || option == optSQL || option == optOracle;
    Label1->setVisible(odbc);
    Combo1->setVisible(odbc);
    // Choosing an ODBC kind puts its preset driver in the box and replaces a name typed there
    // before. For SQLite and PostgreSQL the box keeps its text, which buildLine then leaves out of
    // the line.
    if (option == optaccess)
        Combo1->setCurrentIndex(0);
    else if (option == optSQL)
        Combo1->setCurrentIndex(1);
    else if (option == optOracle)
        Combo1->setCurrentIndex(3);
}

void frmConnectionStrSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // At the first start no other window of the program exists: the window
    // manager is asked to put this one in front and give it the keys.
    raise();
    activateWindow();
    // Puts the cursor in the first field of the chosen kind. The groups of the other kinds are
    // hidden, so at most one of these boxes passes isVisibleTo, which asks about visibility
    // relative to the dialog.
    for (QLineEdit* box : {txtAccessPath, txtSQLServerName, txtServiceName, txtSQLitePath, txtPgServer})
        if (box && box->isVisibleTo(this) && box->isEnabled()) {
            box->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
}

// Without a chosen file the path already in the box stays as it is.
void frmConnectionStrSettings::chooseAccessFile()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Search VQ File");
    req.filter = QStringLiteral("MDB FILES (*.MDB)|*.MDB");
    if (auto file = ui::dialogs().openFile(req))
        txtAccessPath->setText(*file);
}

void frmConnectionStrSettings::chooseSQLiteFile()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Search VQ File");
    req.filter = QStringLiteral("SQLite files (*.db *.sqlite)|*.db;*.sqlite");
    req.initialDir = sys::programFolder();
    if (auto file = ui::dialogs().openFile(req))
        txtSQLitePath->setText(*file);
}

// Unlocks the user name only on Yes. Any other answer locks the box, even if an earlier Yes had
// opened it, but leaves its text, which buildLine goes on writing.
void frmConnectionStrSettings::changeOracleUser()
{
    ui::dialogs().msgBox(QStringLiteral("By default we use the Schema of VQ in the Oracle. If you want to use separate "
                                        "schema then only change this. Please consultant your system administrator first"),
                         ui::MsgButtons::OK);
    const ui::MsgResult r = ui::dialogs().msgBox(QStringLiteral("Do you still want to change it"), ui::MsgButtons::YesNo,
                                                 ui::MsgIcon::Question, {}, 2);
    tOracleUser->setEnabled(r == ui::MsgResult::Yes);
}

// Joins the fields of the checked kind into "attributes||KIND||". For PostgreSQL with server db1,
// port 5432 and database shop the result is "server=db1;port=5432;Database=shop;||PGSQL||".
// Changing the order, case or punctuation here makes lines stored earlier fail the comparison in
// loadLine, which then shows them in the advanced box.
QString frmConnectionStrSettings::buildLine() const
{
    const QString driver = Combo1->currentText().trimmed();
    QString conn;
    QString kind;
    if (optaccess->isChecked()) {
        kind = QStringLiteral("ACCESS");
        conn = QStringLiteral("Driver=") + driver + QStringLiteral(";DBQ=") + txtAccessPath->text().trimmed()
               + QLatin1Char(';');
    } else if (optOracle->isChecked()) {
        kind = QStringLiteral("ORACLE");
        // The driver name decides how the service is written: "{Oracle in OraHome92}" contains
        // OraHome at position 11 and gives "DBQ=", while "{Microsoft ODBC for Oracle}" gives
        // "server=". loadLine accepts both.
        const bool oraHome = driver.indexOf(QLatin1String("OraHome"), 0, Qt::CaseInsensitive) > 0;
        conn = QStringLiteral("Driver=") + driver + QLatin1Char(';')
               + (oraHome ? QStringLiteral("DBQ=") : QStringLiteral("server=")) + txtServiceName->text().trimmed()
               + QLatin1Char(';');
    } else if (optSQLite->isChecked()) {
        kind = QStringLiteral("SQLITE");
        conn = QStringLiteral("DBQ=") + txtSQLitePath->text().trimmed() + QLatin1Char(';');
    } else if (optPgSQL->isChecked()) {
        kind = QStringLiteral("PGSQL");
        conn = QStringLiteral("server=") + txtPgServer->text().trimmed() + QStringLiteral(";port=")
               + txtPgPort->text().trimmed() + QStringLiteral(";Database=") + txtPgDatabase->text().trimmed()
               + QLatin1Char(';');
    } else {
        // Reached for SQL Server, the one kind not tested above. TCP/IP adds no Network attribute,
        // and loadLine takes a missing one to mean TCP/IP.
        kind = QStringLiteral("SQL");
        conn = QStringLiteral("Driver=") + driver + QStringLiteral(";server=") + txtSQLServerName->text().trimmed()
               + QLatin1Char(';') + (optNetBios->isChecked() ? QStringLiteral("Network=DBNMPNTW;") : QString())
               + QStringLiteral("Database=") + txtSQLDatabaseName->text().trimmed() + QLatin1Char(';');
    }
    QString line = conn + QStringLiteral("||") + kind + QStringLiteral("||");
    // Oracle alone has a third part, the user name, and only when it is not blank; loadLine reads
    // it back as token 3.
    if (optOracle->isChecked() && !tOracleUser->text().trimmed().isEmpty())
        line += tOracleUser->text() + QStringLiteral("||");
    return line;
}

// Fills the fields from a stored line and selects its kind. An unknown or missing kind leaves the
// fields and the selection untouched, and the line can then appear only in the advanced box.
void frmConnectionStrSettings::loadLine(const QString& text)
{
    const QString sep = QStringLiteral("||");
    QString line = text;
    // Line ends left over from a file must go first; otherwise the comparison with buildLine at
    // the end could never succeed.
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const QString conn = common::getTokenBy(1, line, sep);
    const QString kind = common::getTokenBy(2, line, sep).trimmed().toUpper();
    // Attribute names without regard to case; a later one wins.
    QHash<QString, QString> a;
    for (const QString& part : conn.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain further ones. Parts with no
        // sign, or with nothing before it, are skipped.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            a.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    QRadioButton* option = nullptr;
    if (kind == QLatin1String("SQLITE")) {
        option = optSQLite;
        // The second name is an alternative spelling that is read but never written. A line using
        // it fills the field, yet differs from what buildLine returns and so is also shown in the
        // advanced box.
        txtSQLitePath->setText(a.value(QStringLiteral("dbq"), a.value(QStringLiteral("database"))));
    } else if (kind == QLatin1String("PGSQL")) {
        option = optPgSQL;
        txtPgServer->setText(a.value(QStringLiteral("server"), a.value(QStringLiteral("host"))));
        txtPgPort->setText(a.value(QStringLiteral("port"), QStringLiteral("5432")));
        txtPgDatabase->setText(a.value(QStringLiteral("database"), a.value(QStringLiteral("dbname"))));
    } else if (kind == QLatin1String("ACCESS")) {
        option = optaccess;
        txtAccessPath->setText(a.value(QStringLiteral("dbq")));
    } else if (kind == QLatin1String("SQL")) {
        option = optSQL;
        txtSQLServerName->setText(a.value(QStringLiteral("server")));
        txtSQLDatabaseName->setText(a.value(QStringLiteral("database")));
        (a.value(QStringLiteral("network")).compare(QLatin1String("DBNMPNTW"), Qt::CaseInsensitive) == 0 ? optNetBios
                                                                                                         : optTCP)
            ->setChecked(true);
    } else if (kind == QLatin1String("ORACLE")) {
        option = optOracle;
        txtServiceName->setText(a.value(QStringLiteral("dbq"), a.value(QStringLiteral("server"))));
        tOracleUser->setText(common::getTokenBy(3, line, sep));
    }
    if (option) {
        option->setChecked(true);
        chooseKind(option);
        // Must follow chooseKind, which would otherwise overwrite the stored driver with the
        // preset one. A line without a driver keeps the preset.
        if (a.contains(QStringLiteral("driver")))
            Combo1->setEditText(a.value(QStringLiteral("driver")));
    }
    // Shows the raw line when the fields cannot reproduce it exactly, so nothing in it is lost
    // unseen. For example "server=db1;Database=shop;||PGSQL||" fills the port with 5432, the
    // rebuilt line gains ";port=5432", and the two differ. Text with an inner line feed or more
    // than 200 characters is not shown.
    if ((!option || buildLine() != line) && !line.contains(QLatin1Char('\n')) && line.size() <= 200) {
        txtconnstr->setText(line);
        frameadvanced->show();
    }
}

// An empty text hides the label again, so the same call both reports and clears a problem.
void frmConnectionStrSettings::showProblem(const QString& text)
{
    lblProblem->setText(text);
    lblProblem->setVisible(!text.isEmpty());
}

// Writes the line and closes the dialog only once that has worked; every other way out returns
// with the dialog still open and the entries kept.
void frmConnectionStrSettings::save()
{
    QString line = buildLine();
    // Advanced text wins over the fields, but only after a Yes. Without it nothing is written, not
    // even the line from the fields, until the box is emptied. This also applies to text that
    // loadLine put there.
    if (!txtconnstr->text().trimmed().isEmpty()) {
        const ui::MsgResult r = ui::dialogs().msgBox(
            QStringLiteral("Are you sure you want to keep advanced setting as your database connection string"),
            ui::MsgButtons::YesNo, ui::MsgIcon::Question, {}, 2);
        if (r != ui::MsgResult::Yes) {
            ui::dialogs().msgBox(QStringLiteral("Please remove advanced settings to proceed"), ui::MsgButtons::OK);
            return;
        }
        line = txtconnstr->text();
    }
    try {
        first::writeConnectionFile(sys::findBesideProgram(FILNM), line);
    } catch (const vb::Error& e) {
        // The start must not go on without the file: say why and stay open.
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // Reached only when the write raised no vb::Error, so an accepted result tells the caller that
    // the line was handed over without a reported failure.
    accept();
}
