// A new store enters its opening stock through the opening balance window,
// then receives and issues: the stock position, the item ledger and the
// summary ledger agree with each other and with the figures worked out by
// hand on both engines.
#include "LedgerFixture.h"
#include "Keyboard.h"

#include "platform/ui/FlexGrid.h"
#include "reports/ledger/ItemLedger.h"
#include "reports/ledger/StockPosition.h"
#include "reports/ledger/SummaryLedger.h"
#include "reports/ledger/frmOpeningBalance.h"
#include "reports/ledger/frmiledger.h"
#include "reports/ledger/frmstockpos.h"
#include "reports/ledger/frmsummaryledger.h"
#include "platform/db/Recordset.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

using namespace ledgertest;
using namespace ledgerrep;

namespace {

class StoreLedgersTest : public LedgerTest {
protected:
    // The opening stock typed into the window in mode "I" and saved.
    void enterOpeningStock()
    {
        QPointer<frmOpeningBalance> f = new frmOpeningBalance;
        f->ftype = QStringLiteral("I");
        f->show();
        ui::FlexGrid* g = f->fg1;
        // The first row goes through the cell editor as a user types it.
        g->setRowCol(1, 2);
        f->EditGrid('B');
        ASSERT_TRUE(f->Text1->isVisible());
        f->Text1->setText(QStringLiteral("B1"));
        f->gridfocus();
        EXPECT_EQ(g->textMatrix(1, 2), "B1");
        EXPECT_EQ(g->col(), 3);   // on to the expiry
        const char* rows[][7] = {{"A001", "B1", "31/Dec/2026", "20", "5", "10", "100"},
                                 {"A001", "B2", "30/Jun/2026", "20", "5", "10", "50"},
                                 {"B001", "", "", "4", "0", "2", "40"},
                                 {"C001", "", "", "3", "0", "1", "5"},
                                 {"", "", "", "", "", "", ""}};
        g->setRows(6);
        for (int r = 0; r < 5; ++r) {
            g->setTextMatrix(r + 1, 0, QString::fromLatin1(rows[r][0]));
            for (int c = 1; c < 7; ++c)
                g->setTextMatrix(r + 1, c + 1, QString::fromLatin1(rows[r][c]));
        }
        vqtest::Keyboard::pressButton(f->CMDOK);
        EXPECT_EQ(messages().last(), "Saved successfully");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << "mode I closes after the save";
        dialogs->script().clearRecords();
    }

    static PosParams april(const char* valuation = "Purchase Rate", bool unmoved = false)
    {
        PosParams p;
        p.store = QStringLiteral("NS");
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 30);
        p.valuation = QString::fromLatin1(valuation);
        p.showUnmoved = unmoved;
        return p;
    }

    static QStringList lines(const PosResult& r)
    {
        QStringList out;
        for (const PosRow& row : r.rows)
            out << row.cells.mid(0, 7).toList().join(QLatin1Char('|'));
        return out;
    }
};

TEST_F(StoreLedgersTest, OpeningStockThenMovementsAgreeAcrossReports)
{
    enterOpeningStock();
    EXPECT_EQ(number("select count(*) from StoreBillTr where tc = 'OI' and gcode = 'NS' and RI = 'R' and (billno is null or billno = '')"
                     " and username = 'keeper'"),
              4);
    EXPECT_EQ(number("select sum(qty) from StoreBillTr where tc = 'OI' and icode = 'A001' and codefld1 = 'B2'"), 50);
    postApril();

    // Stock position at the purchase rate: A001 150 + 30 - 50 = 130, B001 50 - 15 = 35; C001 did not move.
    const PosResult pos = runStockPosition(april());
    EXPECT_EQ(lines(pos), QStringList({"|DRUGS|||||",
                                       "A001|PARACETAMOL|1,500.00|300.00|1,800.00|500.00|1,300.00",
                                       "|SURGICAL|||||",
                                       "B001|GAUZE|100.00|0.00|100.00|30.00|70.00",
                                       "Total||1,600.00|300.00|1,900.00|530.00|1,370.00"}));
    EXPECT_DOUBLE_EQ(pos.rows[1].closeQty, 130);
    EXPECT_DOUBLE_EQ(pos.rows[3].closeQty, 35);
    EXPECT_EQ(pos.lblo, "1,600.00");
    EXPECT_EQ(pos.lblr, "300");
    EXPECT_EQ(pos.lbli, "530");
    EXPECT_EQ(pos.lblc, "1370");
    // Shown without movement, C001 keeps its opening 5 at 1.00.
    const PosResult all = runStockPosition(april("Purchase Rate", true));
    EXPECT_EQ(lines(all)[4], "C001|COTTON|5.00|0.00|5.00|0.00|5.00");

    // The item ledger of A001: opening 150, three lines, closing 130.
    LedgerParams lp;
    lp.item = QStringLiteral("A001");
    lp.store = QStringLiteral("NS");
    lp.from = QDate(2026, 4, 1);
    lp.to = QDate(2026, 4, 30);
    const LedgerResult led = loadItemLedger(lp);
    EXPECT_EQ(led.obal, "150.00");
    ASSERT_EQ(led.cells.size(), 3);
    auto row = [&](int i) { return QStringList(led.cells[i].mid(0, 10).toList()).join(QLatin1Char('|')); };
    EXPECT_EQ(row(0), "05/Apr/2026|30.00||180.00|Medi Supplies|A001|INV-77|PU||PU0000001");
    EXPECT_EQ(row(1), "10/Apr/2026||45.00|135.00|Casualty|A001|DI0000001|DI||DI0000001");
    EXPECT_EQ(row(2), "30/Apr/2026||5.00|130.00|Other Store|A001|SI0000001|SI||SI0000001");
    EXPECT_EQ(led.cbal, "130.00");
    EXPECT_EQ(led.colours[0], QColor(255, 224, 192));
    EXPECT_EQ(led.cells[0][16], "NS");
    EXPECT_EQ(led.cells[0][17], "11.00");

    // The summary ledger of the two items: same opening, movements and closing.
    const auto sl = buildSummaryLedger("NS", {"B001", "A001"}, QDateTime(QDate(2026, 4, 1), QTime(0, 0)),
                                       QDateTime(QDate(2026, 4, 30), QTime(23, 59)));
    QStringList got;
    for (const SummaryLedgerRow& r : sl)
        got << QStringLiteral("%1 %2 %3 r%4 i%5 b%6 %7")
                   .arg(r.sno)
                   .arg(r.code, r.descr, r.receive.toString(), r.issue.toString())
                   .arg(r.rbal)
                   .arg(r.bdate.isNull() ? QString() : r.bdate.toDateTime().date().toString("dd/MM"));
    EXPECT_EQ(got, QStringList({"1 A001 Opening Balance r i b150 05/04", "2 A001 PU0000001 r30 i b180 05/04",
                                "3 A001 DI0000001 r i45 b135 10/04", "4 A001 SI0000001 r i5 b130 30/04",
                                "5 A001 Closing Balance r i b130 ", "6 B001 Opening Balance r i b50 20/04",
                                "7 B001 DI0000002 r i15 b35 20/04", "8 B001 Closing Balance r i b35 "}));
    EXPECT_EQ(sl[0].itemdesc, "A001(PARACETAMOL) Unit   NOS");
}

// A line whose item, group, store and marks are spelt in other letters
// counts in its item's one row.
TEST_F(StoreLedgersTest, StockPositionFoldsSpellingsOfAnItem)
{
    enterOpeningStock();
    postApril();
    const QString group = gDbConnection->scalar(QStringLiteral("select igrp from MediMast where code = 'A001'")).toString();
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt) "
                                          "values ('X1', 'di', 'i', 'a001', ?, 'ns', '2026-04-20 10:00:00', 10, 0)"),
                           {group.toLower()});
    const PosResult pos = runStockPosition(april());
    EXPECT_EQ(lines(pos).join(QLatin1Char(';')).toUpper(),
              QStringLiteral("|DRUGS|||||;A001|PARACETAMOL|1,500.00|300.00|1,800.00|600.00|1,200.00;|SURGICAL|||||;"
                             "B001|GAUZE|100.00|0.00|100.00|30.00|70.00;TOTAL||1,600.00|300.00|1,900.00|630.00|1,270.00"));
    EXPECT_DOUBLE_EQ(pos.rows[1].closeQty, 120);
}

// On SQLite the stock position reads the store's lines from one index that
// carries every column it sums, in its grouping order, without the table; a
// database made before the index gets it at start-up, and no figure moves.
TEST_F(StoreLedgersTest, StockPositionReadsTheStoreIndexAloneOnSqlite)
{
    db::Connection& c = *gDbConnection;
    if (c.engine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL reads the store's lines in parallel";
    enterOpeningStock();
    postApril();
    const QStringList before = lines(runStockPosition(april()));
    c.execute(QStringLiteral("drop index StoreBillTr_StorePosition"));
    EXPECT_FALSE(first::stockIndexesPresent(c));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    QString read;
    c.setStatementObserver([&read](const QString& sql, const QVariantList& binds) {
        if (!sql.contains(QLatin1String("group by"), Qt::CaseInsensitive))
            return;
        read = sql;
        for (const QVariant& v : binds)
            read.replace(read.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
    });
    EXPECT_EQ(lines(runStockPosition(april())), before);
    c.setStatementObserver({});
    ASSERT_FALSE(read.isEmpty());
    const QString plan = vqtest::queryPlan(c, read);
    EXPECT_TRUE(plan.contains(QLatin1String("USING COVERING INDEX StoreBillTr_StorePosition"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("FOR GROUP BY"))) << plan.toStdString();
}

TEST_F(StoreLedgersTest, WindowsShowTheSameFigures)
{
    enterOpeningStock();
    postApril();
    QPointer<frmstockpos> pos = new frmstockpos;
    EXPECT_EQ(pos->txtStoreCode->text(), "NS");
    pos->dateFrom->setDate(QDate(2026, 4, 1));
    pos->date2->setDate(QDate(2026, 4, 30));
    pos->cmbValuation->setCurrentText("Purchase Rate");
    vqtest::Keyboard::pressButton(pos->Command4);
    ui::FlexGrid* g = pos->fg1;
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(g->textMatrix(2, 6), "1,300.00");
    EXPECT_EQ(g->cellBackColorAt(1, 0), QColor(255, 255, 0));
    EXPECT_EQ(g->cellBackColorAt(5, 3), QColor(0, 255, 0));
    EXPECT_EQ(g->textMatrix(5, 0), "Total");
    // The totals under the grid stand each under the column it sums.
    ASSERT_TRUE(pos->isVisible());
    QTableView* view = g->view();
    const std::pair<QLabel*, int> under[] = {
        {pos->lblo, pPrevious}, {pos->lblr, pPurchase}, {pos->lbli, pIssued}, {pos->lblc, pCurrent}};
    for (const auto& [label, col] : under) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->mapToGlobal(QPoint(0, 0)).x(),
                  view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(col), 0)).x());
        EXPECT_EQ(label->width(), view->columnWidth(col));
    }
    EXPECT_EQ(pos->lblo->text(), g->textMatrix(5, pPrevious));
    // Drill-down from the item row opens the item ledger of the store and range.
    g->setRow(2);
    pos->ShowStockPos();
    frmiledger* led = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmiledger*>(w))
            led = l;
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->request().item, "A001");
    EXPECT_EQ(led->request().store, "NS");
    EXPECT_EQ(led->obal->text(), "150.00");
    EXPECT_EQ(led->cbal->text(), "130.00");
    EXPECT_EQ(led->MSHFlexGrid1->textMatrix(3, 3), "130.00");
    // Its print: the opening row and the three lines.
    led->showiled(-1);
    db::Recordset& rs = led->printTable();
    ASSERT_EQ(rs.recordCount(), 4);
    rs.moveLast();
    EXPECT_DOUBLE_EQ(common::toDouble(rs.value(QStringLiteral("balance"))), 130);
    // F5 shows and hides the print widths of the ledger, and of the summary below.
    const auto toggles = [](QWidget* window, QWidget* panel) {
        vqtest::Keyboard::activate(window);
        const bool before = panel->isVisible();
        vqtest::Keyboard::press(Qt::Key_F5);
        const bool shown = panel->isVisible();
        vqtest::Keyboard::press(Qt::Key_F5);
        return !before && shown && !panel->isVisible();
    };
    EXPECT_TRUE(toggles(led, led->Frame2));
    led->close();
    // Group head and total rows do not drill down.
    g->setRow(5);
    pos->ShowStockPos();
    g->setRow(1);
    pos->ShowStockPos();
    int ledgers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        ledgers += qobject_cast<frmiledger*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(ledgers, 0);
    // The print table holds the item rows only.
    pos->reportt(-1);
    EXPECT_EQ(pos->printTable().recordCount(), 2);
    pos->close();

    QPointer<frmsummaryledger> sum = new frmsummaryledger;
    sum->takeRequest({{QStringLiteral("A001"), QStringLiteral("B001")},
                      {QStringLiteral("PARACETAMOL"), QStringLiteral("GAUZE")},
                      false,
                      QDateTime(QDate(2026, 4, 1), QTime(0, 0)),
                      QDateTime(QDate(2026, 4, 30), QTime(23, 59)),
                      QStringLiteral("NS")});
    sum->show();
    EXPECT_EQ(sum->fg1->textMatrix(2, 1), "GAUZE");
    EXPECT_TRUE(toggles(sum, sum->Frame2));
    sum->reportt(-1);
    db::Recordset& srs = sum->printTable();
    ASSERT_EQ(srs.recordCount(), 8);
    srs.setAbsolutePosition(5);
    EXPECT_EQ(common::toText(srs.value(QStringLiteral("descr"))), "Closing Balance");
    EXPECT_DOUBLE_EQ(common::toDouble(srs.value(QStringLiteral("rbal"))), 130);
    // No work table is left in the database.
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("TMPled")));
    sum->close();
}

TEST_F(StoreLedgersTest, ValuationsKeepTheirSign)
{
    // Opening: a receipt of amount 100 and an issue of amount 40; in April a
    // return with a negative amount, an order line (sign 0) and an issue.
    line("PU0000001", "PU", "R", "2026-03-01 10:00:00", "B001", 50, 2, "", "NS", "SUP1", "", 0, 100);
    line("DI0000001", "DI", "I", "2026-03-05 10:00:00", "B001", 20, 2, "", "NS", "D1", "", 0, 40);
    line("PU0000002", "PU", "R", "2026-04-03 10:00:00", "B001", 10, 3, "", "NS", "SUP1", "", 0, 36);
    line("PE0000001", "PE", "X", "2026-04-04 10:00:00", "B001", 99, 3, "", "NS", "SUP1", "", 0, 297);
    line("DI0000002", "DI", "I", "2026-04-06 10:00:00", "B001", 5, 2, "", "NS", "D1", "", 0, 10);
    line("PU0000003", "PU", "R", "2026-04-07 10:00:00", "B001", 10, 0, "", "OT", "SUP1", "", 0, 500);
    struct Case {
        const char* valuation;
        const char* row;
    };
    const Case cases[] = {
        // 30 x 2, 10 x 2, 5 x 2
        {"Purchase Rate", "B001|GAUZE|60.00|20.00|80.00|10.00|70.00"},
        {"Sale Rate + Tax Percentage", "B001|GAUZE|90.00|30.00|120.00|15.00|105.00"},
        // Amounts with their sign: 100 - 40 opening; the order line is no issue.
        {"Amount", "B001|GAUZE|60.00|36.00|96.00|10.00|86.00"},
        // The store's own receipts: (100 + 36) / 60 before... per period, per store.
        {"Average Rate", "B001|GAUZE|60.00|36.00|96.00|18.00|78.00"},
        {"None", "B001|GAUZE|0.00|0.00|0.00|0.00|0.00"},
        {"Something else", "B001|GAUZE|0.00|0.00|0.00|0.00|0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuation);
        const PosResult r = runStockPosition(april(c.valuation));
        ASSERT_EQ(r.rows.size(), 3);
        EXPECT_EQ(r.rows[1].cells.mid(0, 7).toList().join(QLatin1Char('|')), QString::fromLatin1(c.row));
    }
    // The other store's receipt at rate 0 would value at the master rate; it does not count.
    EXPECT_DOUBLE_EQ(getpurrate(QDateTime(QDate(2026, 4, 30), QTime(23, 59)), "B001", QDateTime(QDate(2026, 4, 1), QTime(0, 0)),
                                "NS"),
                     3.6);
}

// Store opening stock (OI) counts in the average rate, as in the stock
// movement: at its own rate, or at the item's purchase rate when it has none.
TEST_F(StoreLedgersTest, AverageRateCountsStoreOpeningStock)
{
    line("B001", "OI", "R", "2026-03-01 00:00:00", "B001", 40, 1.5, "", "NS");
    line("B001", "OI", "R", "2026-03-01 00:00:00", "B001", 10, 0, "", "NS");
    line("PU0000002", "PU", "R", "2026-03-10 10:00:00", "B001", 10, 3, "", "NS", "SUP1");
    const double prate = common::toDouble(gDbConnection->scalar(QStringLiteral("select prate from MediMast where code = 'B001'")));
    // (40 x 1.5 + 10 x the purchase rate + 10 x 3) / 60
    EXPECT_NEAR(getpurrate(QDateTime(QDate(2026, 3, 31), QTime(23, 59)), "B001", QDateTime(), "NS"),
                (60 + 10 * prate + 30) / 60.0, 1e-9);
}

// The same lines with their marks and store spelt in small letters give the
// same rate: the marks and the store compare without regard to case.
TEST_F(StoreLedgersTest, AverageRateTakesMarksAndStoreWithoutRegardToCase)
{
    line("B001", "oi", "R", "2026-03-01 00:00:00", "B001", 40, 1.5, "", "ns");
    line("B001", "Oi", "R", "2026-03-01 00:00:00", "B001", 10, 0, "", "nS");
    line("PU0000002", "pu", "R", "2026-03-10 10:00:00", "B001", 10, 3, "", "ns", "SUP1");
    const double prate = common::toDouble(gDbConnection->scalar(QStringLiteral("select prate from MediMast where code = 'B001'")));
    EXPECT_NEAR(getpurrate(QDateTime(QDate(2026, 3, 31), QTime(23, 59)), "B001", QDateTime(), "NS"),
                (60 + 10 * prate + 30) / 60.0, 1e-9);
}

// At the average rate the period's and the opening's receipt sums come in
// one read; on SQLite it reads the receipts' own index alone, which a
// database made before that index gets at start-up, and no figure moves.
TEST_F(StoreLedgersTest, AverageRateReadsTheReceiptsOnce)
{
    db::Connection& c = *gDbConnection;
    enterOpeningStock();
    postApril();
    line("B001", "OI", "R", "2026-03-01 00:00:00", "B001", 10, 0, "", "NS");
    const QStringList before = lines(runStockPosition(april("Average Rate")));
    if (c.engine() == db::Engine::Sqlite) {
        c.execute(QStringLiteral("drop index StoreBillTr_AverageRate"));
        EXPECT_FALSE(first::stockIndexesPresent(c));
        first::createStockIndexes();
        EXPECT_TRUE(first::stockIndexesPresent(c));
    }
    QStringList reads;
    c.setStatementObserver([&reads](const QString& sql, const QVariantList& binds) {
        if (!sql.contains(QLatin1String("'OI'"), Qt::CaseInsensitive) || !sql.contains(QLatin1String("group by")))
            return;
        QString read = sql;
        for (const QVariant& v : binds)
            read.replace(read.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        reads << read;
    });
    EXPECT_EQ(lines(runStockPosition(april("Average Rate"))), before);
    c.setStatementObserver({});
    ASSERT_EQ(reads.size(), 1);
    if (c.engine() != db::Engine::Sqlite)
        return;
    const QString plan = vqtest::queryPlan(c, reads[0]);
    EXPECT_TRUE(plan.contains(QLatin1String("USING COVERING INDEX StoreBillTr_AverageRate"))) << plan.toStdString();
}

// An item whose group changed shows under both groups, each row at the
// item's average rates over all its receipts in the store, also when one
// group is asked for: (10 x 2 + 10 x 3) / 20 before April, 4 in April.
TEST_F(StoreLedgersTest, AverageRateSpansTheItemsGroups)
{
    line("PU0000001", "PU", "R", "2026-03-01 10:00:00", "B001", 10, 2, "", "NS", "SUP1");
    line("DI0000001", "DI", "I", "2026-04-07 10:00:00", "B001", 4, 0, "", "NS", "D1");
    run("update MediMast set igrp = 'G1' where code = 'B001'");
    line("PU0000002", "PU", "R", "2026-03-02 10:00:00", "B001", 10, 3, "", "NS", "SUP1");
    line("PU0000003", "PU", "R", "2026-04-03 10:00:00", "B001", 10, 4, "", "NS", "SUP1");
    line("DI0000002", "DI", "I", "2026-04-06 10:00:00", "B001", 5, 0, "", "NS", "D1");
    EXPECT_EQ(lines(runStockPosition(april("Average Rate"))),
              QStringList({"|DRUGS|||||", "B001|GAUZE|25.00|40.00|65.00|20.00|45.00", "|SURGICAL|||||",
                           "B001|GAUZE|25.00|0.00|25.00|16.00|9.00", "Total||50.00|40.00|90.00|36.00|54.00"}));
    PosParams one = april("Average Rate");
    one.group = QStringLiteral("G1");
    EXPECT_EQ(lines(runStockPosition(one)),
              QStringList({"|DRUGS|||||", "B001|GAUZE|25.00|40.00|65.00|20.00|45.00", "Total||25.00|40.00|65.00|20.00|45.00"}));
}

// The opening balance follows the same lines as the stock: cancelled lines
// count nothing, the second quantity when asked for, the TC filter of the
// stock view; a period without lines still shows its opening.
TEST_F(StoreLedgersTest, ItemLedgerOpeningWithFiltersAndEmptyPeriods)
{
    postApril();
    line("PU0000004", "PU", "R", "2026-03-25 10:00:00", "A001", 100, 10, "B1", "NS", "SUP1");
    line("PU0000005", "PU", "R", "2026-03-28 10:00:00", "A001", 1000, 10, "B1", "NS", "SUP1");
    run("update StoreBillTr set cancel = 'Y' where billno = 'PU0000005'");
    run("update StoreBillTr set qty2 = qty * 2 where icode = 'A001'");

    struct Case {
        const char* what;
        QDate from, to;
        bool qty2, stockView;
        const char* account;
        const char* obal;
        int lines;
        const char* cbal;
        const char* codes = "";
    };
    const QDate apr1(2026, 4, 1), apr6(2026, 4, 6), apr30(2026, 4, 30), may2(2026, 5, 2), may31(2026, 5, 31);
    const Case cases[] = {
        // 100 + 30 before the 6th; then 45 and 5 out (the X line is no movement).
        {"plain", apr6, apr30, false, false, "", "130.00", 2, "80.00"},
        {"second quantity", apr6, apr30, true, false, "", "260.00", 2, "160.00"},
        // Nothing moves in May after the 1st: 130 - 45 - 5 - 7.
        {"empty period", may2, may31, false, false, "", "73.00", 0, ""},
        {"empty period, second quantity", may2, may31, true, false, "", "146.00", 0, ""},
        // The account as a value, bound: the stock view filters the opening
        // too; a quote or a condition in it is only an account nothing has.
        {"account", apr1, apr30, false, true, "D1", "0.00", 1, "-45.00"},
        {"account, no lines", apr6, apr30, false, true, "SUP1", "130.00", 0, ""},
        {"account, lines only", apr1, apr30, false, false, "SUP1", "100.00", 1, "130.00"},
        {"account with a quote", apr1, apr30, false, true, "D1'", "0.00", 0, ""},
        {"account with a condition", apr1, apr30, false, true, "x' or '1'='1", "0.00", 0, ""},
        {"account with a condition, no lines", apr6, apr30, false, true, "x' or acode <> '", "0.00", 0, ""},
        // The F3 filter's codes as values, bound: the same figures, and a
        // quote in a code is only a code nothing has.
        {"codes", apr1, apr30, false, true, "", "100.00", 2, "85.00", "PU,DI"},
        {"codes, no lines", apr6, apr30, false, true, "", "130.00", 0, "", "PU"},
        {"code with a quote", apr1, apr30, false, true, "", "0.00", 0, "", "P'U"},
        {"codes, lines only", apr1, apr30, false, false, "", "100.00", 1, "130.00", "PU"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LedgerParams lp;
        lp.item = QStringLiteral("A001");
        lp.store = QStringLiteral("NS");
        lp.from = k.from;
        lp.to = k.to;
        lp.qty2 = k.qty2;
        lp.stockView = k.stockView;
        lp.account = QString::fromLatin1(k.account);
        lp.tcCodes = QString::fromLatin1(k.codes).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const LedgerResult led = loadItemLedger(lp);
        EXPECT_EQ(led.obal, k.obal);
        EXPECT_EQ(led.cells.size(), k.lines);
        EXPECT_EQ(led.cbal, k.cbal);
        for (const LedgerLine& l : led.lines)
            EXPECT_TRUE(l.date >= k.from && l.date <= k.to) << l.date.toString(Qt::ISODate).toStdString();
    }
}

} // namespace

// The stock position read from the kept balances (less the store's lines
// from the start on) gives the figures the lines give, for every valuation,
// period, group and item range, with spellings of a code and lines after
// the period, and lines without a group.
TEST_F(StoreLedgersTest, StockPositionFromTheBalancesGivesTheLinesFigures)
{
    db::Connection& c = *gDbConnection;
    enterOpeningStock();
    postApril();
    const QString group = c.scalar(QStringLiteral("select igrp from MediMast where code = 'A001'")).toString();
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt) "
                                               "values ('X1', 'di', 'i', 'a001', ?, 'ns', '2026-04-20 10:00:00', 10, 0), "
                                               "('X2', 'DI', 'I', 'B001', ?, 'NS', '2026-06-02 10:00:00', 1, 2), "
                                               "('X3', 'DI', 'I', 'C001', null, 'NS', '2026-04-25 10:00:00', 1, 1), "
                                               "('X4', 'DI', 'I', 'C001', null, 'NS', '2026-06-03 10:00:00', 1, 1)"),
                                {group.toLower(), c.scalar(QStringLiteral("select igrp from MediMast where code = 'B001'"))});
    struct Period {
        QDate from, to;
    };
    const Period periods[] = {{QDate(2026, 4, 1), QDate(2026, 4, 30)}, {QDate(2026, 3, 1), QDate(2026, 4, 15)},
                              {QDate(2026, 5, 1), QDate(2026, 5, 31)}, {QDate(2026, 4, 20), QDate(2026, 4, 10)},
                              {QDate(2020, 1, 1), QDate(2030, 1, 1)}};
    const auto all = [&] {
        QStringList out;
        for (const Period& per : periods)
            for (const char* v : {"Purchase Rate", "Amount", "Average Rate"})
                for (bool unmoved : {false, true})
                    for (int filter = 0; filter < 3; ++filter) {
                        PosParams p = april(v, unmoved);
                        p.from = per.from;
                        p.to = per.to;
                        if (filter == 1)
                            p.group = group;
                        if (filter == 2) {
                            p.fromItem = QStringLiteral("a001");
                            p.toItem = QStringLiteral("B001");
                        }
                        const PosResult r = runStockPosition(p);
                        out << (lines(r) + QStringList{r.lblo, r.lblr, r.lbli, r.lblc}).join(QLatin1Char(';')).toUpper();
                    }
        return out;
    };
    const QStringList fromLines = all();
    posting::createStockBalanceTable(c);
    posting::repairStockBalances(c);
    ASSERT_TRUE(posting::checkAndRecordBalances(c));
    QStringList reads;
    c.setStatementObserver([&reads](const QString& sql, const QVariantList&) { reads << sql; });
    const QStringList fromBalances = all();
    c.setStatementObserver({});
    EXPECT_TRUE(reads.filter(QLatin1String(posting::kStockBalanceTable)).size() > 0);
    for (qsizetype i = 0; i < fromLines.size(); ++i)
        EXPECT_EQ(fromBalances[i].toStdString(), fromLines[i].toStdString()) << i;
}
