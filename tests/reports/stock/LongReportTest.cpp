// A report that runs longer than the server is given to answer shows
// progress with Cancel instead of giving up with the stall message: Cancel
// stops the statement on the server; waiting brings the report.
#include "../ReportsTestEnv.h"
#include "Keyboard.h"

#include "accounts/ledgerview.h"
#include "accounts/reports/grpledger.h"
#include "accounts/reports/tbalance.h"
#include "common/asidelink.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "reports/LongReport.h"
#include "reports/ledger/frmiledger.h"
#include "reports/ledger/frmstockpos.h"
#include "reports/registers/ISSUEREG.h"
#include "reports/registers/salreg.h"
#include "reports/salereg/frmSaleRegister.h"
#include "reports/stock/frmSumm.h"
#include "reports/stock/frmstockinhand.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/frmexpire.h"
#include "startup/first.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class LongReportTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The link under test answers within a second or is taken for dead.
        gDbConnection->setAnswerLimit(1);
        reports::setLongReportDelay(0);
    }
    void TearDown() override
    {
        reports::setLongReportDelay(-1);
        ReportsTest::TearDown();
    }
    // A statement that runs for about `seconds` on the engine under test.
    static QString slowStatement(int seconds)
    {
        if (vqtest::onPostgres())
            return QStringLiteral("select pg_sleep(%1)").arg(seconds);
        return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                              "select count(*) from n")
            .arg(qint64(seconds) * 4000000);
    }
    // The progress window answered by waiting until it closes itself.
    void waitForProgress()
    {
        dialogs->script().onModal(QStringLiteral("frmLongReport"), [](QDialog* d) {
            QDeadlineTimer until(120000);
            while (d->result() != QDialog::Accepted && !until.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return d->result();
        });
    }
};

// Cancel stops a statement that would run for ten minutes; the work ends as
// cancelled, and the main link still answers.
TEST_F(LongReportTest, CancelStopsTheStatementOnTheServer)
{
    bool cancelled = false;
    dialogs->script().onModal(QStringLiteral("frmLongReport"), [&cancelled](QDialog* d) {
        QCoreApplication::processEvents();
        auto* cancel = d->findChild<QPushButton*>();
        EXPECT_NE(cancel, nullptr);
        if (cancel) {
            cancel->click();
            cancelled = true;
        }
        return d->result();
    });
    const reports::LongResult r = reports::runLongReport(
        *gDbConnection, QStringLiteral("Stock in hand"),
        [](db::Connection& link) { link.scalar(slowStatement(600)); }, 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(r.outcome, reports::LongOutcome::Cancelled) << r.message.toStdString();
    EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select 1")).toInt(), 1);
}

// A statement longer than the answer limit is not taken for a dead server:
// the progress shows until it ends, and its result is there.
TEST_F(LongReportTest, WorkLongerThanTheAnswerLimitEndsWithItsResult)
{
    waitForProgress();
    qint64 got = -1;
    const reports::LongResult r = reports::runLongReport(
        *gDbConnection, QStringLiteral("Stock in hand"),
        [&got](db::Connection& link) {
            link.scalar(slowStatement(2));
            got = link.scalar(QStringLiteral("select 42")).toLongLong();
        },
        0);
    EXPECT_EQ(r.outcome, reports::LongOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(got, 42);
    ASSERT_FALSE(dialogs->script().records().empty());
    EXPECT_EQ(dialogs->script().records().front().text, QStringLiteral("frmLongReport"));
}

// The stock in hand window runs its report this way: Show by keys brings
// the progress, then the rows.
TEST_F(LongReportTest, StockInHandShowsProgressThenItsRows)
{
    namespace s = first::schema;
    const std::pair<QStringList, const char*> tables[] = {
        {s::columns_StoreBillTr_1(), "StoreBillTr"}, {s::columns_StoreBillTr_2(), "StoreBillTr"},
        {s::columns_StoreBill_1(), "StoreBill"},     {s::columns_MediMast_1(), "MediMast"},
        {s::columns_MediMast_2(), "MediMast"},       {s::columns_igroup_1(), "igroup"},
        {s::columns_VqStore_1(), "VqStore"},
    };
    for (const auto& t : tables)
        common::createOrAlterTable(t.first, QString::fromLatin1(t.second));
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    c.execute(QStringLiteral("insert into igroup (code, name) values ('G1', 'DRUGS')"));
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, IsBatch) values ('A001', 'PARACETAMOL', "
                             "'G1', 10, 0)"));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, gcode, sno) "
                             "values ('PU1', 'PU', 'R', ?, 'A001', 12, 10, 120, 'CS', 1)"),
              {c.toBindValue(QDateTime(QDate(2026, 4, 1), QTime(10, 0)))});

    waitForProgress();
    frmstockinhand f;
    vqtest::Keyboard::activate(&f);
    f.reportDate->setDate(QDate(2026, 4, 30));
    f.txtStore->setFocus();
    f.txtStore->clear();
    vqtest::Keyboard::type(QStringLiteral("CS"));
    vqtest::Keyboard::press(Qt::Key_S, Qt::AltModifier);
    ASSERT_FALSE(dialogs->script().records().empty());
    EXPECT_EQ(dialogs->script().records().back().text, QStringLiteral("frmLongReport"));
    EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
    EXPECT_EQ(f.fg1->textMatrix(f.fg1->rows() - 1, 1), QStringLiteral("GRAND TOTAL"));
}

// Each report window runs its report as a long report: its Show brings the
// progress, and Cancel there stops the statement on the server and tells
// the clerk, leaving no half report. A statement of ten minutes stands in
// front of each report's own.
TEST_F(LongReportTest, EveryReportWindowCanBeCancelled)
{
    // The windows read their masters and settings as they open: a database
    // the program made, with the store of the desk.
    first::bootstrapDatabase();
    gDbConnection->execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    gStoreGroup = QStringLiteral("CS");
    reports::setLongReportPrelude([](db::Connection& link) { link.scalar(slowStatement(600)); });
    struct Case {
        const char* report;
        // Makes the window and puts the focus where Space runs its report
        // (or runs it as the window opens); the window is returned.
        std::function<QWidget*()> open;
    };
    const auto pressShow = [](QWidget* f, QPushButton* show) {
        vqtest::Keyboard::activate(f);
        show->setFocus();
        vqtest::Keyboard::press(Qt::Key_Space);
        return f;
    };
    const Case cases[] = {
        {"stock movement",
         [&] {
             auto* f = new frmSumm;
             f->txtStoreCode->setText(QStringLiteral("CS"));
             f->dateFrom->setDate(QDate(2026, 4, 1));
             f->date2->setDate(QDate(2026, 4, 30));
             return pressShow(f, f->CMDOK);
         }},
        {"stock position",
         [&] {
             auto* f = new frmstockpos;
             f->dateFrom->setDate(QDate(2026, 4, 1));
             f->date2->setDate(QDate(2026, 4, 30));
             return pressShow(f, f->Command4);
         }},
        {"expiry",
         [&] {
             auto* f = new frmexpire;
             f->fDate->setDate(QDate(2026, 1, 1));
             f->tDate->setDate(QDate(2026, 12, 31));
             return pressShow(f, f->cmdShow);
         }},
        {"valuation",
         [&] {
             auto* f = new sinformval;
             f->sdate->setDate(QDate(2026, 4, 30));
             return pressShow(f, f->Command1);
         }},
        {"store register",
         [&] {
             auto* f = new salreg;
             f->setKind(QStringLiteral("PU"));
             f->fdate->setDate(QDate(2026, 4, 1));
             f->tdate->setDate(QDate(2026, 4, 30));
             return pressShow(f, f->Command1);
         }},
        {"issue register",
         [&] {
             auto* f = new ISSUEREG;
             f->setKind(QStringLiteral("DI"));
             f->fdate->setDate(QDate(2026, 4, 1));
             f->tdate->setDate(QDate(2026, 4, 30));
             return pressShow(f, f->Command1);
         }},
        {"sale register",
         [&] {
             auto* f = new frmSaleRegister;
             return pressShow(f, f->cmdshow);
         }},
        {"item ledger",
         [&] {
             auto* f = new frmiledger;
             first::ItemLedgerRequest r;
             r.item = QStringLiteral("A001");
             r.store = QStringLiteral("CS");
             f->takeRequest(r);
             vqtest::Keyboard::activate(f);
             return f;
         }},
        // The books' reports run as they open.
        {"trial balance",
         [&] {
             auto* f = new cmnform::tbalance;
             vqtest::Keyboard::activate(f);
             return f;
         }},
        {"group trial balance",
         [&] {
             auto* f = new cmnform::grpledger;
             vqtest::Keyboard::activate(f);
             return f;
         }},
        {"account ledger",
         [&] {
             // The first week shows at once; the rest of the month is read
             // as soon as the window is up.
             auto* f = new cmnform::Ledger;
             f->ACCNO = QStringLiteral("CASH");
             f->fDate = QStringLiteral("01/Apr/2026");
             f->tDate = QStringLiteral("30/Apr/2026");
             vqtest::Keyboard::activate(f);
             QCoreApplication::processEvents();
             return f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        dialogs->script().clearRecords();
        bool cancelled = false;
        dialogs->script().onModal(QStringLiteral("frmLongReport"), [&cancelled](QDialog* d) {
            QCoreApplication::processEvents();
            if (auto* cancel = d->findChild<QPushButton*>()) {
                cancel->click();
                cancelled = true;
            }
            return d->result();
        });
        QPointer<QWidget> w = c.open();
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(dialogs->script().messages().contains(QStringLiteral("The report was cancelled")))
            << dialogs->script().messages().join('|').toStdString();
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select 1")).toInt(), 1);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->inherits("sinvalue"))
                delete top;
        delete w;
    }
    reports::setLongReportPrelude({});
}


// One report after another runs on the link kept aside, opened once; a
// cancelled report's link is not kept. A report while the kept link is busy
// gets a link of its own and is not held up.
TEST_F(LongReportTest, ReportsRunOnTheLinkKeptAside)
{
    const auto run = [](const std::function<void(db::Connection&)>& work) {
        return reports::runLongReport(*gDbConnection, QStringLiteral("Stock in hand"), work, 60000).outcome;
    };
    // The link's own temporary table, which no other link sees.
    const auto probeMade = [](db::Connection& link) {
        return link.scalar(vqtest::onPostgres()
                               ? QStringLiteral("select count(*) from pg_class where relname = 'kept_probe' and "
                                                "relpersistence = 't' and pg_table_is_visible(oid)")
                               : QStringLiteral("select count(*) from sqlite_temp_master where name = 'kept_probe'"))
                   .toInt()
               > 0;
    };
    const auto probeThere = [](db::Connection& link) {
        return link.scalar(QStringLiteral("select count(*) from kept_probe")).toInt() == 1;
    };
    ASSERT_EQ(run([](db::Connection& link) {
                  link.execute(QStringLiteral("create temporary table kept_probe (x integer)"));
                  link.execute(QStringLiteral("insert into kept_probe values (1)"));
              }),
              reports::LongOutcome::Done);
    bool kept = false;
    EXPECT_EQ(run([&](db::Connection& link) { kept = probeThere(link); }), reports::LongOutcome::Done);
    EXPECT_TRUE(kept);

    // The kept link busy: the next report is done on a link of its own meanwhile.
    std::atomic<bool> release{false}, started{false}, ended{false};
    std::thread busy = common::runAside(gDbConnection->params(), [&](std::unique_ptr<db::Connection>& link) {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kept = link && probeThere(*link);
        ended = true;
        return true;
    });
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool own = true;
    EXPECT_EQ(run([&](db::Connection& link) {
                  own = !probeMade(link);
              }),
              reports::LongOutcome::Done);
    EXPECT_TRUE(own);
    release = true;
    if (busy.joinable())
        busy.join();
    while (!ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(kept);

    // A cancelled report: the next one gets a fresh link.
    dialogs->script().onModal(QStringLiteral("frmLongReport"), [](QDialog* d) {
        QCoreApplication::processEvents();
        if (auto* cancel = d->findChild<QPushButton*>())
            cancel->click();
        return d->result();
    });
    EXPECT_EQ(reports::runLongReport(*gDbConnection, QStringLiteral("Stock in hand"),
                                     [](db::Connection& link) { link.scalar(slowStatement(600)); }, 0)
                  .outcome,
              reports::LongOutcome::Cancelled);
    bool fresh = false;
    EXPECT_EQ(run([&](db::Connection& link) {
                  fresh = !probeMade(link);
              }),
              reports::LongOutcome::Done);
    EXPECT_TRUE(fresh);
}

} // namespace
