#include "admin/company/Frmadmin.h"

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/frmcreatedsninfo.h"
#include "admin/company/frmdsnlogin.h"
#include "common/globals.h"
#include "common/passwords.h"
#include "common/refusal.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"
#include "startup/ConnectionFile.h"

#include <QHBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ui::named;
const QString kBadFile = QStringLiteral("FILE CONTAIN AN INVALID FILE FORMAT ");

// The name a company database gives itself: systun's SYHEAD1; nullopt when
// the database has no systun.
std::optional<QString> headingOf(db::Connection& c)
{
    if (!c.tableExists(QStringLiteral("SYSTUN")))
        return std::nullopt;
    return common::toText(c.scalar(QStringLiteral("SELECT VALUE FROM SYSTUN WHERE CODE='SYHEAD1'"))).trimmed();
}

} // namespace

Frmadmin::Frmadmin(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("Frmadmin"));
    setWindowTitle(QStringLiteral("Company Register"));
    auto* top = new QVBoxLayout(this);
    lable = named(new QLabel(this), "lable");
    top->addWidget(lable);
    FG1 = named(new ui::FlexGrid(this), "FG1");
    top->addWidget(FG1, 1);
    Label1 = named(new QLabel(this), "Label1");
    top->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    Command5 = named(new QPushButton(QStringLiteral("&Run"), this), "Command5");
    Command1 = named(new QPushButton(QStringLiteral("&Import"), this), "Command1");
    cmdDSN = named(new QPushButton(QStringLiteral("&Dsn Import"), this), "cmdDSN");
    Command2 = named(new QPushButton(QStringLiteral("&Create"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("De&lete"), this), "Command3");
    Command4 = named(new QPushButton(QStringLiteral("E&xit"), this), "Command4");
    for (QPushButton* b : {Command5, Command1, cmdDSN, Command2, Command3, Command4}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    resize(900, 460);

    connect(Command5, &QPushButton::clicked, this, &Frmadmin::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &Frmadmin::Command1_Click);
    connect(cmdDSN, &QPushButton::clicked, this, &Frmadmin::cmdDSN_Click);
    connect(Command2, &QPushButton::clicked, this, &Frmadmin::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frmadmin::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frmadmin::Command4_Click);
    connect(FG1, &ui::FlexGrid::DblClick, this, &Frmadmin::Command5_Click);
    connect(FG1, &ui::FlexGrid::RowColChange, this, &Frmadmin::showPath);

    try {
        m_register = std::make_unique<company::Register>();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
    mshflexgridLoad();
}

Frmadmin::~Frmadmin() = default;

void Frmadmin::showEvent(QShowEvent* event)
{
    lable->setVisible(true);
    if (progcaption.trimmed().isEmpty())
        progcaption = QStringLiteral("Welcome to VQ Store");
    lable->setText(progcaption);
    ui::VqForm::showEvent(event);
    setFocusTo(FG1);
}

void Frmadmin::mshflexgridLoad()
{
    FG1->setCols(6);
    FG1->setFixedRows(1);
    FG1->setFixedCols(0);
    if (m_register) {
        try {
            db::Recordset rs = m_register->list();
            FG1->setRows(1);
            FG1->setDataSource(rs);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(common::failureText(e));
        }
    }
    FG1->setCols(6);
    const int widths[] = {-1, 3000, 4000, 1000, 1000, 0};
    for (int c = 0; c < 6; ++c)
        FG1->setColWidth(c, widths[c]);
    if (FG1->rows() > 1)
        FG1->setRowCol(1, 0);
    showPath();
}

void Frmadmin::showPath()
{
    const int r = FG1->row();
    Label1->setText(r >= 1 && r < FG1->rows() ? FG1->textMatrix(r, 2) : QString());
}

void Frmadmin::Command5_Click()
{
    const int r = FG1->row();
    if (r >= 1 && r < FG1->rows()) {
        chosen = {FG1->textMatrix(r, 0).trimmed(), FG1->textMatrix(r, 1), FG1->textMatrix(r, 2),
                  FG1->textMatrix(r, 3),          FG1->textMatrix(r, 4), FG1->textMatrix(r, 5).trimmed()};
        PathName = chosen.path;
        pathdsnname = chosen.dsn;
    }
    accept();
}

void Frmadmin::done(int result)
{
    if (PathName.trimmed().isEmpty() && pathdsnname.trimmed().isEmpty())
        XITME = true;
    ui::VqForm::done(result);
}

void Frmadmin::Command4_Click()
{
    XITME = true;
    reject();
}

void Frmadmin::Command1_Click()
{
    if (!m_register)
        return;
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Search Company");
    req.filter = QStringLiteral("Database files (*.db *.sqlite)|*.db;*.sqlite");
    req.initialDir = sys::besideProgram(QString());
    const QString file = ui::dialogs().openFile(req).value_or(QString()).trimmed();
    if (file.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("NO, FILE WAS SELECTED"));
        return;
    }
    try {
        db::Connection c;
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = file;
        c.open(p);
        // A file that is no database fails here, not later.
        c.scalar(QStringLiteral("select count(1) from sqlite_master"));
        const QString word = ui::dialogs().inputBox(QStringLiteral("Give A name that You can remember to the company"),
                                                    QStringLiteral("My Word"));
        if (word.trimmed().isEmpty())
            ui::dialogs().msgBox(QStringLiteral("You have entered Nothing"));
        QString name;
        if (const auto heading = headingOf(c)) {
            name = *heading;
        } else {
            if (ui::dialogs().msgBox(QStringLiteral("NO NAME WITH THE COMPANY EXISTS, WANT TO CREATE A NEW COMPANY"),
                                     ui::MsgButtons::YesNo, ui::MsgIcon::Question)
                != ui::MsgResult::Yes)
                return;
            name = ui::dialogs().inputBox(QStringLiteral("ENTER COMPANY NAME"));
        }
        c.close();
        if (m_register->hasPath(file))
            ui::dialogs().msgBox(QStringLiteral("THE MDB IS ALREADY IN THE DATABASE"));
        else
            m_register->add({QString(), name, file, word, QString(), QStringLiteral("SQLITE")});
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(kBadFile + e.description());
    }
    mshflexgridLoad();
}

void Frmadmin::cmdDSN_Click()
{
    if (!m_register)
        return;
    frmcreatedsninfo dlg(this);
    ui::dialogs().showModal(&dlg);
    if (!dlg.quit)
        return;
    const QString dsn = dlg.txtdsnname->text().trimmed();
    const QString typedName = dlg.txtcompanename->text().trimmed();
    QString kind = dlg.kind().isEmpty() ? gDbType : dlg.kind();
    try {
        // The data source's own login comes from its definition on this workstation.
        db::ConnectParams p;
        p.engine = db::Engine::Odbc;
        p.odbcConnectionString = QStringLiteral("DSN=") + dsn + QLatin1Char(';');
        db::Connection c;
        c.open(p);
        // A data source the program meets for the first time gets its login
        // table. The login is asked before anything is written, so Cancel
        // leaves the data source as it was.
        const bool hadLogin = c.tableExists(QStringLiteral("vqinfo"));
        if (!hadLogin) {
            frmdsnlogin login(kind, this);
            ui::dialogs().showModal(&login);
            if (!login.ok)
                return;
            db::Transaction t(c);
            c.execute(QStringLiteral("CREATE TABLE vqinfo(dbtype varchar(12) NOT null,luser varchar(50) NOT null,"
                                     "lpass varchar(20) NOT null )"));
            c.execute(QStringLiteral("insert into VQINFO (dbtype,luser,lpass) values (?,?,?)"),
                      {login.Combo1->currentText(), login.txtUser->text().trimmed(),
                       common::compactPasswordHash(login.txtPass->text())});
            t.commit();
        }
        const QString stored = common::toText(c.scalar(QStringLiteral("select dbtype from VQINFO"))).trimmed();
        if (!stored.isEmpty())
            kind = stored;
        // Only a data source that had its login already names its company.
        const QString name = hadLogin ? headingOf(c).value_or(QString()) : QString();
        c.close();
        QString entry = dsn;
        entry.replace(QLatin1Char('\''), QLatin1Char('`'));
        if (m_register->hasDsn(entry))
            ui::dialogs().msgBox(QStringLiteral("THE Database IS ALREADY IN THE DATABASE"));
        else
            m_register->add({QString(), name, QString(), typedName, entry, kind});
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(kBadFile + e.description());
    }
    mshflexgridLoad();
}

void Frmadmin::Command2_Click()
{
    if (!m_register)
        return;
    FRMCOMPANYINFO info(this);
    info.adminformconn = m_register.get();
    ui::dialogs().showModal(&info);
    mshflexgridLoad();
}

void Frmadmin::Command3_Click()
{
    if (!m_register)
        return;
    const QString code = ui::dialogs().inputBox(QStringLiteral("ENTER THE COMPANY CODE YOU WANT TO DELETE"),
                                                QStringLiteral("DELETE COMPANY RECORD"));
    if (ui::dialogs().msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THIS COMPANY WITH CODE ") + code,
                             ui::MsgButtons::YesNo, ui::MsgIcon::Question, QStringLiteral("DELETE COMPANY RECORD"))
        == ui::MsgResult::Yes) {
        try {
            m_register->remove(code);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(common::failureText(e));
        }
    }
    mshflexgridLoad();
}

bool Frmadmin::formKeyDown(QKeyEvent* event)
{
    if (ui::isEnterKey(event)) {
        if (ui::clickFocusedButton(this))
            return true;
        if (FG1->isAncestorOf(focusWidget())) {
            Command5_Click();
            return true;
        }
    }
    if (event->key() == Qt::Key_Escape) {
        Command4_Click();
        return true;
    }
    return false;
}

namespace company {

void openCompanyRegister()
{
    Frmadmin reg;
    ui::dialogs().showModal(&reg);
    if (reg.XITME)
        return;
    try {
        runCompany(reg.chosen);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    const QString name = reg.chosen.name.trimmed().isEmpty() ? reg.chosen.path : reg.chosen.name.trimmed();
    ui::dialogs().msgBox(QStringLiteral("VQ Store opens the company %1 at its next start.").arg(name),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
}

} // namespace company
