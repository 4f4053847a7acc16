// Stock movement and stock in hand over a small ledger of one store: receipts,
// issues, returns, transfers, cancelled lines and documents, opening stock,
// lines on the edges of the period and another store's lines, checked
// against hand-computed figures and the printed text on both engines.
#include "../ReportsTestEnv.h"
#include "Keyboard.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/stock/StockInHand.h"
#include "reports/stock/StockMovement.h"
#include "reports/stock/StockMovementPrint.h"
#include "reports/stock/frmSumm.h"
#include "reports/stock/frmstockinhand.h"
#include "reports/PrintReport.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"

#include "common/dialect.h"
#include "common/text.h"
#include "common/tablebuilder.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

using namespace stockrep;

namespace {

struct Line {
    const char* billno;
    const char* tc;
    const char* ri;
    const char* when;   // yyyy-MM-dd HH:mm:ss
    const char* icode;
    double qty;
    double qty2;
    double rate;
    double amt;
    double taxp;
    double discp;
    const char* batch;
    const char* expdt;  // "" none
    const char* cancel; // "" none
    const char* store;
    const char* acode;
    int sno;
};

// Period under test: 01/Apr/2026 to 30/Apr/2026, store CS.
const Line kLines[] = {
    // Opening stock and March movements of A001 (opening 100 + 50 - 30 = 120).
    {"OB0000001", "OI", "R", "2026-03-01 10:00:00", "A001", 100, 10, 9, 900, 5, 0, "B1", "2027-06-30", "", "CS", "", 1},
    {"PU0000001", "PU", "R", "2026-03-15 09:00:00", "A001", 50, 0, 10, 500, 5, 0, "B1", "2027-06-30", "", "CS", "SUP1", 1},
    {"DI0000001", "DI", "I", "2026-03-20 11:00:00", "A001", 30, 0, 0, 0, 0, 0, "B1", "", "", "CS", "D1", 1},
    // April: a receipt exactly at the start, a later one with tax and discount.
    {"PU0000002", "PU", "R", "2026-04-01 00:00:00", "A001", 40, 0, 12, 480, 5, 0, "B2", "2028-01-31", "", "CS", "SUP1", 1},
    {"PU0000003", "PU", "R", "2026-04-10 12:00:00", "A001", 10, 0, 10, 100, 10, 5, "B2", "2028-01-31", "", "CS", "SUP2", 1},
    // A cancelled receipt line: no quantity, and its rate never counts.
    {"PU0000004", "PU", "R", "2026-04-20 12:00:00", "A001", 0, 0, 50, 0, 0, 0, "B2", "", "Y", "CS", "SUP2", 1},
    // Transfer out to another store, a department return, an issue in the
    // last half minute of the period and one just after it.
    {"SI0000001", "SI", "I", "2026-04-15 10:00:00", "A001", 20, 0, 0, 0, 0, 0, "B1", "", "", "CS", "WS", 1},
    {"DR0000001", "DR", "R", "2026-04-16 10:00:00", "A001", 5, 0, 0, 0, 0, 0, "B1", "", "", "CS", "D1", 1},
    {"DI0000002", "DI", "I", "2026-04-30 23:59:30", "A001", 7, 0, 0, 0, 0, 0, "B2", "", "", "CS", "D1", 1},
    {"DI0000003", "DI", "I", "2026-05-01 00:00:00", "A001", 3, 0, 0, 0, 0, 0, "B2", "", "", "CS", "D1", 1},
    // The other store's receipt of the transfer.
    {"RS0000001", "RS", "R", "2026-04-15 11:00:00", "A001", 20, 0, 0, 0, 0, 0, "B1", "", "", "WS", "CS", 1},
    // A002: opening 200; receipt from a store, patient issue and return, an order line (X).
    {"PU0000001", "PU", "R", "2026-03-15 09:00:00", "A002", 200, 0, 4, 800, 0, 0, "", "", "", "CS", "SUP1", 2},
    {"RS0000002", "RS", "R", "2026-04-05 10:00:00", "A002", 30, 0, 4, 120, 0, 0, "", "", "", "CS", "WS", 1},
    {"IP0000001", "IP", "I", "2026-04-12 10:00:00", "A002", 50, 0, 0, 0, 0, 0, "", "", "", "CS", "P1", 1},
    {"RR0000001", "RR", "R", "2026-04-13 10:00:00", "A002", 10, 0, 0, 0, 0, 0, "", "", "", "CS", "P1", 1},
    {"PE0000001", "PE", "X", "2026-04-14 10:00:00", "A002", 999, 0, 0, 0, 0, 0, "", "", "", "CS", "SUP1", 1},
    // B001: two receipts at the same moment (the higher number is the later),
    // a purchase return, and a receipt of a cancelled document.
    {"PU0000005", "PU", "R", "2026-04-02 10:00:00", "B001", 100, 0, 2.5, 250, 12, 0, "", "", "", "CS", "SUP1", 1},
    {"PU0000006", "PU", "R", "2026-04-02 10:00:00", "B001", 20, 0, 3, 60, 12, 0, "", "", "", "CS", "SUP2", 1},
    {"PR0000001", "PR", "I", "2026-04-25 10:00:00", "B001", 10, 0, 0, 0, 0, 0, "", "", "", "CS", "SUP1", 1},
    {"PU0000008", "PU", "R", "2026-04-28 10:00:00", "B001", 0, 0, 77, 0, 0, 0, "", "", "", "CS", "SUP1", 1},
    // An item with no master row.
    {"DI0000004", "DI", "I", "2026-04-03 10:00:00", "Z999", 5, 0, 0, 0, 0, 0, "", "", "", "CS", "D2", 1},
    // C001 moved in April only in the other store.
    {"OB0000002", "OI", "R", "2026-03-01 10:00:00", "C001", 8, 0, 1, 8, 0, 0, "C1", "", "", "CS", "", 1},
    {"SI0000009", "SI", "I", "2026-04-08 10:00:00", "C001", 2, 0, 0, 0, 0, 0, "C1", "", "", "WS", "CS", 1},
};

class StockReportsTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        setSetting(QStringLiteral("synolpp"), QStringLiteral("60"));
        setSetting(QStringLiteral("sytop"), QStringLiteral("1"));
        setSetting(QStringLiteral("syleft"), QStringLiteral("0"));
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL STORES"));
        setSetting(QStringLiteral("syhead2"), QStringLiteral(" "));
        setSetting(QStringLiteral("syhead3"), QStringLiteral(" "));
        setSetting(QStringLiteral("syhead4"), QStringLiteral(" "));
        common::loadPageSettings();
        namespace s = first::schema;
        const std::pair<QStringList, const char*> tables[] = {
            {s::columns_StoreBillTr_1(), "StoreBillTr"}, {s::columns_StoreBillTr_2(), "StoreBillTr"},
            {s::columns_StoreBill_1(), "StoreBill"},     {s::columns_MediMast_1(), "MediMast"},
            {s::columns_MediMast_2(), "MediMast"},       {s::columns_igroup_1(), "igroup"},
            {s::columns_VqStore_1(), "VqStore"},         {s::columns_department_1(), "department"},
            {s::columns_cstheadfoot_1(), "cstheadfoot"}, {s::columns_tagmemo_1(), "tagmemo"},
        };
        for (const auto& t : tables)
            common::createOrAlterTable(t.first, QString::fromLatin1(t.second));
        first::createStockIndexes();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('WS', 'Ward Store')"));
        c.execute(QStringLiteral("insert into igroup (code, name) values ('G1', 'DRUGS')"));
        c.execute(QStringLiteral("insert into igroup (code, name) values ('G2', 'SURGICAL')"));
        const char* items[][8] = {{"A001", "PARACETAMOL", "G1", "10", "15", "20", "5", "1"},
                                  {"A002", "ASPIRIN", "G1", "4", "6", "8", "0", "0"},
                                  {"B001", "GAUZE", "G2", "2.5", "3", "0", "12", "0"},
                                  {"C001", "COTTON", "G2", "1", "2", "3", "0", "1"}};
        for (const auto& i : items)
            c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp, IsBatch) "
                                     "values (?,?,?,?,?,?,?,?)"),
                      {i[0], i[1], i[2], QString::fromLatin1(i[3]).toDouble(), QString::fromLatin1(i[4]).toDouble(),
                       QString::fromLatin1(i[5]).toDouble(), QString::fromLatin1(i[6]).toDouble(),
                       QString::fromLatin1(i[7]).toDouble()});
        for (const Line& l : kLines) {
            const QVariant exp = *l.expdt ? QVariant(QDateTime::fromString(QString::fromLatin1(l.expdt) + " 00:00:00",
                                                                           "yyyy-MM-dd HH:mm:ss"))
                                          : QVariant();
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, qty2, rate, amt, "
                                     "taxp, discp, codefld1, Expdt, cancel, gcode, acode, sno) values "
                                     "(?,?,?,%1,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                          .arg(common::sqlDateTime(QDateTime::fromString(QString::fromLatin1(l.when), "yyyy-MM-dd HH:mm:ss"))),
                      {l.billno, l.tc, l.ri, l.icode, l.qty, l.qty2, l.rate, l.amt, l.taxp, l.discp, l.batch, exp,
                       *l.cancel ? QVariant(QString::fromLatin1(l.cancel)) : QVariant(), l.store, l.acode, l.sno});
        }
        // PU0000008's document is cancelled.
        c.execute(QStringLiteral("insert into StoreBill (billno, gcode, billcancel) values ('PU0000008', 'CS', 1)"));
    }

    static SummParams april(SummMode mode = SummMode::ItemWise)
    {
        SummParams p;
        p.store = QStringLiteral("CS");
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 30);
        p.mode = mode;
        return p;
    }

    // The rows of the report as "key: op rec iss cl" lines, colour-marked totals included.
    static QStringList figures(const SummReport& r, int keyCol = colCode)
    {
        QStringList out;
        for (const SummRow& row : r.rows) {
            QString key = row.cells[keyCol];
            if (row.cells[colBatch] == QLatin1String("Sub Total") || (keyCol == colBatch && !row.cells[colBatch].isEmpty()))
                key = row.cells[colCode] + QLatin1Char('/') + row.cells[colBatch];
            if (row.cells[colName] == QLatin1String("GRAND TOTAL"))
                key = QStringLiteral("GRAND TOTAL");
            else if (row.cells[colCode] == QLatin1String("Total"))
                key = row.cells[colGroup] + QStringLiteral(" Total");
            out << QStringLiteral("%1: %2 %3 %4 %5")
                       .arg(key, row.cells[colOpening], row.cells[colReceived], row.cells[colIssued], row.cells[colClosing]);
        }
        return out;
    }

    const SummRow* findRow(const SummReport& r, const QString& code)
    {
        for (const SummRow& row : r.rows)
            if (row.cells[colCode] == code && row.cells[colRowKind] == QLatin1String("D"))
                return &row;
        return nullptr;
    }

    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/stock/golden")).filePath(name);
        const QString text = rtest::visible(bytes);
        EXPECT_EQ(rtest::printFaults(name, bytes), QStringList()) << "print check of " << name.toStdString();
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
    }
};

TEST_F(StockReportsTest, ItemWiseMovementMatchesHandFigures)
{
    const SummReport r = runStockMovement(april());
    // A001: opening 120; in 40 (at 00:00 of the first day) + 10 + 5 (department
    // return); out 20 (transfer) + 7 (23:59:30 on the last day); the line of
    // 1 May and the other store's line stay out. A002: the order line (X)
    // counts nothing. Z999 has no master row: blank group, first in order.
    const QStringList expected = {
        "Z999: 0.00 0.00 5.00 -5.00",
        " Total: 0.00 0.00 5.00 -5.00",
        "A001: 120.00 55.00 27.00 148.00",
        "A002: 200.00 40.00 50.00 190.00",
        "G1 Total: 320.00 95.00 77.00 338.00",
        "B001: 0.00 120.00 10.00 110.00",
        "C001: 8.00 0.00 0.00 8.00",
        "G2 Total: 8.00 120.00 10.00 118.00",
        "GRAND TOTAL: 328.00 215.00 92.00 451.00",
    };
    EXPECT_EQ(figures(r), expected) << figures(r).join('\n').toStdString();

    // Rates: the last purchase rate is the latest receipt's (by time, then
    // number) after tax and discount, never a cancelled line or document.
    const SummRow* a1 = findRow(r, QStringLiteral("A001"));
    const SummRow* a2 = findRow(r, QStringLiteral("A002"));
    const SummRow* b1 = findRow(r, QStringLiteral("B001"));
    ASSERT_TRUE(a1 && a2 && b1);
    EXPECT_EQ(a1->cells[colLastPRate], QStringLiteral("10.45"));   // 10 x 1.10 x 0.95
    EXPECT_EQ(a2->cells[colLastPRate], QStringLiteral("4.00"));
    EXPECT_EQ(b1->cells[colLastPRate], QStringLiteral("3.36"));    // PU0000006 over PU0000005; not 77
    // Average: (9x100x1.05 + 500x1.05 + 480x1.05 + 100x1.10) / 200.
    EXPECT_EQ(a1->cells[colAvgPRate], QStringLiteral("10.42"));
    EXPECT_EQ(a1->cells[colOpening2], QStringLiteral("10.00"));
}

TEST_F(StockReportsTest, BatchAndGroupModesAndTheDepartmentFilter)
{
    const SummReport b = runStockMovement(april(SummMode::BatchWise));
    const QStringList batchRows = figures(b, colBatch);
    EXPECT_TRUE(batchRows.contains(QStringLiteral("A001/B1: 120.00 5.00 20.00 105.00"))) << batchRows.join('\n').toStdString();
    EXPECT_TRUE(batchRows.contains(QStringLiteral("A001/B2: 0.00 50.00 7.00 43.00")));
    EXPECT_TRUE(batchRows.contains(QStringLiteral("A001/Sub Total: 120.00 55.00 27.00 148.00")));
    // B2's expiry is shown; batch rates come from the lines or, starred, the master.
    for (const SummRow& row : b.rows)
        if (row.cells[colCode] == QLatin1String("A001") && row.cells[colBatch] == QLatin1String("B2"))
            EXPECT_EQ(row.cells[colExpiry], QStringLiteral("31/Jan/2028"));

    const SummReport g = runStockMovement(april(SummMode::GroupWise));
    EXPECT_EQ(figures(g, colGroup), (QStringList{": 0.00 0.00 5.00 -5.00", "G1: 320.00 95.00 77.00 338.00",
                                                 "G2: 8.00 120.00 10.00 118.00",
                                                 "GRAND TOTAL: 328.00 215.00 92.00 451.00"}));
    EXPECT_EQ(g.rows[1].cells[colName], QStringLiteral("DRUGS"));

    // Department D1: only its DI/DR lines count, opening and closing included.
    SummParams d = april();
    d.forDepartment = true;
    d.department = QStringLiteral("D1");
    const SummReport dr = runStockMovement(d);
    EXPECT_EQ(figures(dr), (QStringList{"A001: -30.00 5.00 7.00 -32.00", "G1 Total: -30.00 5.00 7.00 -32.00",
                                        "GRAND TOTAL: -30.00 5.00 7.00 -32.00"}));
}

TEST_F(StockReportsTest, AffectedOnlyAndItemChoiceHonourTheStore)
{
    SummParams p = april(SummMode::BatchWise);
    p.affectedOnly = true;
    const SummReport b = runStockMovement(p);
    // C001 moved in April only in the other store: it is not listed here.
    EXPECT_EQ(findRow(b, QStringLiteral("C001")), nullptr);
    EXPECT_NE(findRow(b, QStringLiteral("A001")), nullptr);

    SummParams i = april();
    i.affectedOnly = true;
    EXPECT_EQ(findRow(runStockMovement(i), QStringLiteral("C001")), nullptr);

    // Chosen items, with a group: only those of the group.
    SummParams s = april();
    s.selectedItems = true;
    s.items = {QStringLiteral("A002"), QStringLiteral("B001")};
    s.group = QStringLiteral("G1");
    EXPECT_EQ(figures(runStockMovement(s)), (QStringList{"A002: 200.00 40.00 50.00 190.00",
                                                         "G1 Total: 200.00 40.00 50.00 190.00",
                                                         "GRAND TOTAL: 200.00 40.00 50.00 190.00"}));
}

// Each engine's fast statement gives the report the plain SQL gives, cell
// for cell, in every mode and filter (the fixture's lines cover cancelled
// lines and documents, receipts at one moment, lines at the period's edges).
TEST_F(StockReportsTest, FastAndPlainStatementsGiveTheSameReport)
{
    db::Connection& c = *gDbConnection;
    // Marks and the store in other cases, a line without a batch or a date.
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, qty2, rate, amt, taxp, "
                             "cancel, gcode, sno) values ('pu0000009', 'pu', 'r', %1, 'A002', 6, 1, 5, 30, 5, 'n', "
                             "'cs ', 1)")
                  .arg(common::sqlDateTime(QDateTime(QDate(2026, 4, 18), QTime(9, 0)))));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, cancel, gcode, sno) "
                             "values ('OB0000009', 'oi', 'R', %1, 'A002', 4, 0, 'y', 'CS', 1)")
                  .arg(common::sqlDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)))));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, qty, gcode, sno) "
                             "values ('DI0000009', 'DI', 'I', 'A002', 4, 'CS', 1)"));
    // An item and batch code in another case: the same item and batch.
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, qty2, rate, amt, taxp, "
                             "codefld1, gcode, sno) values ('PU0000010', 'PU', 'R', %1, 'a001', 3, 0, 11, 33, 5, 'b2', "
                             "'CS', 1)")
                  .arg(common::sqlDateTime(QDateTime(QDate(2026, 4, 25), QTime(9, 0)))));
    struct Case {
        SummMode mode;
        bool affected;
        bool qty2;
        Valuation valuation;
    };
    const Case cases[] = {
        {SummMode::ItemWise, false, false, Valuation::LastPurchaseRateTax},
        {SummMode::ItemWise, true, false, Valuation::AvgPurchaseRateTax},
        {SummMode::ItemWise, true, true, Valuation::None},
        {SummMode::BatchWise, false, false, Valuation::LastPurchaseRateTax},
        {SummMode::BatchWise, true, false, Valuation::AvgPurchaseRateTax},
        {SummMode::GroupWise, false, false, Valuation::LastPurchaseRateTax},
    };
    for (const Case& k : cases) {
        SummParams p = april(k.mode);
        p.affectedOnly = k.affected;
        p.displayQty2 = k.qty2;
        p.valuation = k.valuation;
        const SummReport fast = runStockMovement(p);
        SummReport plain;
        {
            const PlainSqlSums plainSql;
            plain = runStockMovement(p);
        }
        ASSERT_EQ(fast.rows.size(), plain.rows.size()) << int(k.mode) << k.affected;
        // A code written in two cases is one item; which spelling a row
        // shows is not part of the comparison.
        const auto line = [](const SummRow& row) {
            QStringList cells(row.cells.begin(), row.cells.end());
            cells[colCode] = cells[colCode].toUpper();
            cells[colBatch] = cells[colBatch].toUpper();
            return cells.join(QLatin1Char('|')).toStdString();
        };
        for (int i = 0; i < fast.rows.size(); ++i)
            EXPECT_EQ(line(fast.rows[i]), line(plain.rows[i])) << int(k.mode) << k.affected << " row " << i;
    }
}

TEST_F(StockReportsTest, BadInputGivesAMessageAndQuotesAreData)
{
    struct Case {
        const char* what;
        std::function<void(SummParams&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"to before from", [](SummParams& p) { p.to = QDate(2026, 3, 31); }, "To Date cannot be before From Date"},
        {"no store", [](SummParams& p) { p.store = QStringLiteral("  "); }, "Please select the Store"},
        {"department blank", [](SummParams& p) { p.forDepartment = true; }, "Please Fill department in advance option"},
        {"no item chosen", [](SummParams& p) { p.selectedItems = true; }, "Plesse select atleast one item"},
    };
    for (const Case& c : cases) {
        SummParams p = april();
        c.change(p);
        EXPECT_EQ(checkParams(p), QString::fromLatin1(c.message)) << c.what;
    }
    SummParams g = april(SummMode::GroupWise);
    g.affectedOnly = true;
    QString notice;
    EXPECT_TRUE(checkParams(g, &notice).isEmpty());
    EXPECT_FALSE(g.affectedOnly);
    EXPECT_EQ(notice, QStringLiteral("Group wise report cannot be generated for effected option."));

    // Quotes in every typed code are bound: no rows, nothing dropped.
    SummParams q = april();
    q.store = QStringLiteral("CS'; drop table StoreBillTr; --");
    q.group = QStringLiteral("G1' or '1'='1");
    q.selectedItems = true;
    q.items = {QStringLiteral("A001' or 'x'='x")};
    const SummReport r = runStockMovement(q);
    ASSERT_EQ(r.rows.size(), 1);   // the grand total alone
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("StoreBillTr")));

    // An empty selection reaching the statement gives no rows, not an error.
    SummParams e = april();
    e.selectedItems = true;
    EXPECT_EQ(runStockMovement(e).rows.size(), 1);
}

// Every flag and cancel mark counts in the report as the posting's stock sign says.
TEST_F(StockReportsTest, ReportSignsAgreeWithThePostingSign)
{
    db::Connection& c = *gDbConnection;
    const QVariant flags[] = {"R", "S", "I", "X", "O", "Z", "r", "i", QVariant()};
    const QVariant cancels[] = {QVariant(), "Y", "N", "y"};
    int n = 0;
    for (const QVariant& ri : flags)
        for (const QVariant& cancel : cancels)
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, cancel, gcode, sno) "
                                     "values (?, 'DI', ?, %1, 'A001', ?, ?, 'SG', 1)")
                          .arg(common::sqlDateTime(QDateTime(QDate(2026, 4, 10), QTime(8, 0)))),
                      {QStringLiteral("SG%1").arg(++n), ri, double(1 << (n % 12)), cancel});
    const double expected = c.scalar(QStringLiteral("select sum(qty * %1) from StoreBillTr where gcode = 'SG'")
                                         .arg(vqCOMMON::getStockSignSql()))
                                .toDouble();
    const double received = c.scalar(QStringLiteral("select sum(qty * %1) from StoreBillTr where gcode = 'SG'")
                                         .arg(vqCOMMON::getStockSignSql(QStringLiteral("R"))))
                                .toDouble();
    SummParams p = april();
    p.store = QStringLiteral("SG");
    const SummReport r = runStockMovement(p);
    const SummRow* a1 = findRow(r, QStringLiteral("A001"));
    ASSERT_TRUE(a1);
    EXPECT_EQ(common::toDouble(a1->cells[colClosing]), expected);
    EXPECT_EQ(common::toDouble(a1->cells[colReceived]), received);
    EXPECT_EQ(common::toDouble(a1->cells[colReceived]) - common::toDouble(a1->cells[colIssued]), expected);
}

TEST_F(StockReportsTest, PrintedItemWiseReportWithValuationAndHeaderLines)
{
    gDbConnection->execute(QStringLiteral("insert into cstheadfoot (code, head1, foot1) values "
                                          "('SM', 'Checked {''x''|r_ucase}', 'Store keeper')"));
    SummParams p = april();
    p.valuation = Valuation::LastPurchaseRateTax;
    SummReport r = runStockMovement(p);
    SummPrintOptions o;
    o.storeName = QStringLiteral("Central Store");
    o.widths.name = 12;
    o.widths.opening = o.widths.received = o.widths.issued = o.widths.closing = 8;
    o.widths.closingValue = 10;
    o.widths.effectiveRate = 7;
    o.widths.code = 5;
    printStockMovement(reports::TextPreview, r, o);
    const QByteArray out = readFile(QStringLiteral("report.txt"));
    expectGoldenHere(QStringLiteral("movement_itemwise.txt"), out);
    // The header kept by F7 prints as typed.
    EXPECT_TRUE(out.contains("Checked {'x'|r_ucase}"));
    EXPECT_TRUE(out.contains("Store keeper"));
}

TEST_F(StockReportsTest, PrintedBatchWiseReport)
{
    SummReport r = runStockMovement(april(SummMode::BatchWise));
    SummPrintOptions o;
    o.storeName = QStringLiteral("Central Store");
    o.widths.batch = 6;
    o.widths.expiry = 11;
    o.widths.opening = o.widths.received = o.widths.issued = o.widths.closing = 8;
    printStockMovement(reports::TextPreview, r, o);
    expectGoldenHere(QStringLiteral("movement_batchwise.txt"), readFile(QStringLiteral("report.txt")));
}

TEST_F(StockReportsTest, FormRunsMarksAndDrillsDown)
{
    QStringList opened;
    ui::formRegistry().add(QStringLiteral("frmiledger"), [&](QWidget*) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmiledger"));
        opened << QStringLiteral("ledger");
        return w;
    });
    gStoreGroup = QStringLiteral("CS");
    auto* f = new frmSumm;
    f->dateFrom->setDate(QDate(2026, 4, 1));
    f->date2->setDate(QDate(2026, 3, 1));
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(dialogs->script().messages().value(0), QStringLiteral("To Date cannot be before From Date"));
    EXPECT_FALSE(f->fg1->isVisibleTo(f));

    f->date2->setDate(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(f->CMDOK);
    ui::FlexGrid* g = f->fg1;
    EXPECT_TRUE(g->isVisibleTo(f));
    int a1 = -1;
    for (int row = 1; row < g->rows(); ++row)
        if (g->textMatrix(row, colCode) == QLatin1String("A001"))
            a1 = row;
    ASSERT_GT(a1, 0);
    EXPECT_EQ(g->textMatrix(a1, colClosing), QStringLiteral("148.00"));
    EXPECT_EQ(g->textMatrix(g->rows() - 1, colName), QStringLiteral("GRAND TOTAL"));

    // F11 marks; the grand total cannot be marked.
    vqtest::Keyboard::focusOn(g->view());
    g->setRowCol(a1, colName);
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_TRUE(f->RowSelected());
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_FALSE(f->RowSelected());
    g->setRowCol(g->rows() - 1, colName);
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_FALSE(f->RowSelected());

    // Enter on a row opens the item ledger of its item; on the grand total nothing.
    g->setRowCol(a1, colName);
    vqtest::Keyboard::enter();
    ASSERT_EQ(opened.size(), 1);
    vqtest::Keyboard::focusOn(g->view());
    g->setRowCol(g->rows() - 1, colName);
    vqtest::Keyboard::enter();
    EXPECT_EQ(opened.size(), 1);
    ui::formRegistry().remove(QStringLiteral("frmiledger"));

    // The window's print is the same report.
    dialogs->script().clearRecords();
    f->reportt(reports::TextPreview);
    EXPECT_TRUE(readFile(QStringLiteral("report.txt")).contains("PARACETAMOL"));
    delete f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmiledger"))
            delete w;
}

// With the report shown and every panel open (advance, widths, letter), the
// window still fits a screen 1366 pixels wide.
TEST_F(StockReportsTest, MovementWindowFitsA1366PixelScreen)
{
    gStoreGroup = QStringLiteral("CS");
    auto* f = new frmSumm;
    f->dateFrom->setDate(QDate(2026, 4, 1));
    f->date2->setDate(QDate(2026, 4, 30));
    f->show();
    QApplication::setActiveWindow(f);
    f->CMDOK->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(f->fg1->isVisibleTo(f));
    f->fg1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    f->cmdAdvance->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    for (QWidget* w : {static_cast<QWidget*>(f->Frame1), static_cast<QWidget*>(f->Frame2),
                       static_cast<QWidget*>(f->Frame4), static_cast<QWidget*>(f->PrintFrame1)})
        w->show();
    QCoreApplication::processEvents();
    EXPECT_LE(f->minimumSizeHint().width(), 1366);
    EXPECT_LE(f->minimumSize().width(), 1366);
    EXPECT_LE(f->sizeHint().width(), 1366);
    delete f;
}

// A ledger line may spell the item's code in another case than the master:
// its name, group and purchase rate still come from the master, and lines of
// both spellings make one row.
TEST_F(StockReportsTest, StockInHandMeetsTheMasterWithoutRegardToCase)
{
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, "
                                          "taxp, gcode, cancel, sno) values ('DR0001', 'DR', 'R', '2026-04-02 10:00:00', "
                                          "'a002', 3, 0, 0, 0, 'WS', 'N', 1)"));
    // The same item in the master's spelling, its marks in small letters: one row.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, "
                                          "taxp, gcode, cancel, sno) values ('DR0002', 'dr', 'r', '2026-04-03 10:00:00', "
                                          "'A002', 2, 0, 0, 0, 'ws', 'n', 1)"));
    // A store whose code has more letters than its spellings are tried for.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, "
                                          "taxp, gcode, cancel, sno) values ('DR0003', 'DR', 'R', '2026-04-02 10:00:00', "
                                          "'a002', 3, 0, 0, 0, 'Wardstore', 'N', 1), ('DR0004', 'DR', 'R', "
                                          "'2026-04-02 10:00:00', 'A002', 2, 0, 0, 0, 'WARDSTORE', 'N', 1)"));
    // The master's group in small letters still finds its group's name.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("update MediMast set igrp = 'g1' where code = 'A002'"));
    for (const char* store : {"WS", "wS", "wardSTORE"}) {
        SCOPED_TRACE(store);
        HandParams p;
        p.store = QString::fromLatin1(store);
        p.asOn = QDate(2026, 4, 30);
        QStringList got;
        for (const HandRow& row : runStockInHand(p).rows) {
            const auto& x = row.cells;
            if (x[2].compare(QLatin1String("A002"), Qt::CaseInsensitive) == 0)
                got << QStringList({x[0], x[1], x[2].toUpper(), x[3], x[hClBal], x[hERate], x[hValuation], x[hRateMark]})
                           .join(QLatin1Char('|'));
        }
        EXPECT_EQ(got, QStringList{QStringLiteral("g1|DRUGS|A002|ASPIRIN|5|4.00|20.00|*")});
    }
}

TEST_F(StockReportsTest, StockInHandFiguresTotalsAndPrint)
{
    HandParams p;
    p.store = QStringLiteral("CS");
    p.asOn = QDate(2026, 4, 30);
    HandReport r = runStockInHand(p);
    QStringList got;
    for (const HandRow& row : r.rows)
        got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(row.cells[0], row.cells[1], row.cells[2], row.cells[hClBal],
                                                         row.cells[hERate], row.cells[hValuation], row.cells[hRateMark]);
    // Z999 has no purchase: master rate 0 and the mark. The 23:59:30 issue
    // counts; the one of 1 May does not.
    // B001: (250 + 60) x 1.12 / 120 = 2.89333..., shown to its fourth
    // decimal, 2.8933, and valued at the rate shown: 110 x 2.8933 = 318.26
    // (not 110 x 2.89 = 317.90 beside a rate of 2.89).
    EXPECT_EQ(got, (QStringList{"||Z999|-5|0.00|0.00|*", "|Total||-5||0.00|",
                                "G1|DRUGS|A001|148|10.42|1,542.16|", "G1|DRUGS|A002|190|4.00|760.00|",
                                "G1|Total||338||2,302.16|", "G2|SURGICAL|B001|110|2.8933|318.26|",
                                "G2|SURGICAL|C001|8|1.00|8.00|", "G2|Total||118||326.26|",
                                "|GRAND TOTAL||451||2,628.42|"}))
        << got.join('\n').toStdString();

    HandPrintWidths w;
    ASSERT_TRUE(printStockInHand(reports::TextPreview, r, w, QStringLiteral("Central Store")));
    expectGoldenHere(QStringLiteral("stock_in_hand.txt"), readFile(QStringLiteral("report.txt")));

    // Code-wise order: grand total only; zero balances shown on request.
    p.order = HandOrder::Code;
    p.asOn = QDate(2026, 2, 28);
    EXPECT_TRUE(runStockInHand(p).rows.isEmpty());
    p.asOn = QDate(2026, 5, 1);
    p.showZero = false;
    const HandReport c = runStockInHand(p);
    EXPECT_EQ(c.rows.last().cells[0], QStringLiteral("GRAND TOTAL"));
    EXPECT_EQ(c.rows.last().cells[hClBal], QStringLiteral("448"));

    // The form: no store is a message, not an empty grid.
    auto* f = new frmstockinhand;
    f->txtStore->clear();
    dialogs->script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("Please select the Store")});
    f->txtStore->setText(QStringLiteral("CS"));
    f->reportDate->setDate(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(f->fg1->textMatrix(f->fg1->rows() - 1, 1), QStringLiteral("GRAND TOTAL"));
    delete f;
}

} // namespace

// One batch carries one rate in every store: bought into CS at 10 with 5%
// tax, 4 issued to WS at 10.50. WS bought nothing of its own, so it values
// the batch at the rate it came in at, and a counter sale's return of the
// batch at its sale rate changes no rate; an item that only came back unrated
// from a department takes the master's rate with the item's tax, marked.
TEST_F(StockReportsTest, StockInHandValuesOneBatchAlikeInEveryStore)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp, IsBatch) values "
                             "('T001', 'TABLET', 'G1', 10, 12, 14, 5, 1), ('T002', 'SYRUP', 'G1', 8, 9, 10, 12.5, 0)"));
    struct L {
        const char *billno, *tc, *ri, *icode;
        double qty, rate, amt, taxp;
        const char *store, *acode;
    };
    const L lines[] = {
        {"PU0000101", "PU", "R", "T001", 10, 10, 100, 5, "CS", "SUP1"},
        {"SI0000101", "SI", "I", "T001", 4, 10.5, 42, 5, "CS", "WS"},
        {"RS0000101", "RS", "R", "T001", 4, 10.5, 42, 5, "WS", "CS"},
        {"SR0000101", "SR", "R", "T001", 2, 14, 28, 5, "WS", "CASH"},
        {"DR0000101", "DR", "R", "T002", 3, 0, 0, 12.5, "WS", "D1"},
    };
    for (const L& l : lines)
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, "
                                 "codefld1, gcode, acode, sno) values (?,?,?,%1,?,?,?,?,?,'TB1',?,?,1)")
                      .arg(common::sqlDateTime(QDateTime(QDate(2026, 4, 20), QTime(10, 0)))),
                  {l.billno, l.tc, l.ri, l.icode, l.qty, l.rate, l.amt, l.taxp, l.store, l.acode});
    // CS: 100 x 1.05 / 10 = 10.50 on 6 left, 63.00. WS: 42 / 4 = 10.50 on 4
    // and the 2 returned, 63.00; T002: 8 x 1.125 = 9.00 on 3, 27.00, marked.
    const std::pair<const char*, QStringList> cases[] = {
        {"CS", {"T001|6|10.50|63.00|"}},
        {"WS", {"T001|6|10.50|63.00|", "T002|3|9.00|27.00|*"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.first);
        HandParams p;
        p.store = QString::fromLatin1(k.first);
        p.asOn = QDate(2026, 4, 30);
        p.order = HandOrder::Code;
        QStringList got;
        for (const HandRow& row : runStockInHand(p).rows)
            if (row.cells[0].startsWith(QLatin1Char('T')))
                got << QStringList({row.cells[0], row.cells[hClBal], row.cells[hERate], row.cells[hValuation],
                                    row.cells[hRateMark]})
                           .join(QLatin1Char('|'));
        EXPECT_EQ(got, k.second);
    }
}

// A rate is shown to its fourth place, a half going up (11.68125 shows
// 11.6813), and the row is valued at the rate shown: 120 x 11.6813 =
// 1,401.756, so 1,401.76; a half paisa of a value goes up too (3 x 1.575 =
// 4.725, so 4.73). The totals are the sums of the values shown.
TEST_F(StockReportsTest, StockInHandShowsARateAsItIsWorkedAndTotalsTheShownValues)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, rate, mrp, taxp, IsBatch) values "
                             "('H001', 'DRIP SET', 'G1', 1, 1, 1, 0, 0), ('H002', 'SWAB', 'G1', 1, 1, 1, 0, 0), "
                             "('H003', 'TAPE', 'G2', 1, 1, 1, 0, 0)"));
    struct L {
        const char *billno, *icode;
        double qty, rate, amt;
    };
    const L lines[] = {
        {"PU0000201", "H001", 120, 11.68125, 1401.75},
        {"PU0000202", "H002", 3, 1.575, 4.725},
        {"PU0000203", "H003", 1, 0.125, 0.125},
    };
    for (const L& l : lines)
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, "
                                                   "gcode, acode, sno) values (?,'PU','R',%1,?,?,?,?,0,'HS','SUP1',1)")
                                        .arg(common::sqlDateTime(QDateTime(QDate(2026, 4, 20), QTime(10, 0)))),
                                    {l.billno, l.icode, l.qty, l.rate, l.amt});
    HandParams p;
    p.store = QStringLiteral("HS");
    p.asOn = QDate(2026, 4, 30);
    const HandReport r = runStockInHand(p);
    QStringList got;
    for (const HandRow& row : r.rows)
        got << QStringList({row.cells[0], row.cells[1], row.cells[2], row.cells[hClBal], row.cells[hERate],
                            row.cells[hValuation]})
                   .join(QLatin1Char('|'));
    EXPECT_EQ(got, (QStringList{"G1|DRUGS|H001|120|11.6813|1,401.76", "G1|DRUGS|H002|3|1.575|4.73",
                                "G1|Total||123||1,406.49", "G2|SURGICAL|H003|1|0.125|0.13", "G2|Total||1||0.13",
                                "|GRAND TOTAL||124||1,406.62"}))
        << got.join('\n').toStdString();

    // Printed as shown.
    HandPrintWidths w;
    ASSERT_TRUE(printStockInHand(reports::TextPreview, r, w, QStringLiteral("Hand Store")));
    const QString printed = rtest::visible(readFile(QStringLiteral("report.txt")));
    for (const char* figure : {"11.6813", "1,401.76", "1.5750", "4.73", "1,406.49", "1,406.62"})
        EXPECT_TRUE(printed.contains(QLatin1String(figure))) << figure << "\n" << printed.toStdString();
}

// On SQLite stock in hand and stock movement read the store's lines from the
// store index alone, in its order of group and item. A database whose index
// has the older, narrower columns gets the full one at start-up, and no figure
// moves: not for an item whose lines carry two groups (it moved to another
// group, its latest receipt in the second), nor for a group spelt in two cases.
TEST_F(StockReportsTest, StockReportsReadTheStoreIndexAloneOnSqlite)
{
    db::Connection& c = *gDbConnection;
    if (c.engine() != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL reads the store's lines in parallel";
    c.execute(QStringLiteral("drop index StoreBillTr_StorePosition"));
    c.execute(QStringLiteral("create index StoreBillTr_StorePosition on StoreBillTr (gcode, igrp, icode, storedate, "
                             "cancel, ri, qty, amt)"));
    EXPECT_FALSE(first::stockIndexesPresent(c));

    const auto movement = [](SummMode mode, bool affected, Valuation v) {
        SummParams p = april(mode);
        p.affectedOnly = affected;
        p.valuation = v;
        QStringList out;
        for (const SummRow& row : runStockMovement(p).rows) {
            QStringList cells(row.cells.begin(), row.cells.end());
            cells[colCode] = cells[colCode].toUpper();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    const auto hand = [](HandOrder order) {
        HandParams p;
        p.store = QStringLiteral("CS");
        p.asOn = QDate(2026, 4, 30);
        p.order = order;
        QStringList out;
        for (const HandRow& row : runStockInHand(p).rows)
            out << QStringList(row.cells.begin(), row.cells.end()).join(QLatin1Char('|'));
        return out;
    };
    const auto all = [&] {
        return QStringList{movement(SummMode::ItemWise, false, Valuation::LastPurchaseRateTax).join('\n'),
                           movement(SummMode::ItemWise, true, Valuation::AvgPurchaseRateTax).join('\n'),
                           movement(SummMode::BatchWise, false, Valuation::LastPurchaseRateTax).join('\n'),
                           movement(SummMode::GroupWise, false, Valuation::LastPurchaseRateTax).join('\n'),
                           hand(HandOrder::GroupCode).join('\n'), hand(HandOrder::Code).join('\n')};
    };
    const QStringList before = all();

    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    vqtest::fixture(c)->execute(QStringLiteral("update StoreBillTr set igrp = (select m.igrp from MediMast m where m.code = StoreBillTr.icode)"));
    vqtest::fixture(c)->execute(QStringLiteral("update StoreBillTr set igrp = 'G2' where icode = 'A001' and storedate >= '2026-04-01'"));
    vqtest::fixture(c)->execute(QStringLiteral("update StoreBillTr set igrp = 'g2 ' where billno = 'PU0000005'"));
    QStringList reads;
    c.setStatementObserver([&reads](const QString& sql, const QVariantList& binds) {
        if (!sql.contains(QLatin1String("group by StoreBillTr.igrp"), Qt::CaseInsensitive))
            return;
        QString read = sql;
        for (const QVariant& v : binds)
            read.replace(read.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        reads << read;
    });
    const QStringList after = all();
    c.setStatementObserver({});
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString()) << i;
    ASSERT_EQ(reads.size(), 6);
    for (const QString& read : reads) {
        const QString plan = vqtest::queryPlan(c, read);
        EXPECT_TRUE(plan.contains(QLatin1String("USING COVERING INDEX StoreBillTr_StorePosition"))) << plan.toStdString();
        // Beside it only the last rate's lookup of an item in two groups.
        for (const QString& step : plan.split(QLatin1Char('\n')))
            if (step.contains(QLatin1String(" StoreBillTr ")) && !step.contains(QLatin1String("StoreBillTr_StorePosition")))
                EXPECT_TRUE(step.contains(QLatin1String("USING INDEX StoreBillTr_Receipts "))) << plan.toStdString();
    }
}

// Stock in hand read from the kept balances (less the store's lines after
// the day) gives the figures the lines give, on every day, order and store
// spelling, with codes in other spellings and a line dated ahead.
TEST_F(StockReportsTest, StockInHandFromTheBalancesGivesTheLinesFigures)
{
    db::Connection& c = *gDbConnection;
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, "
                                               "gcode, cancel, sno) values ('DR0001', 'dr', 'r', '2026-04-03 10:00:00', "
                                               "'a002', 2, 0, 0, 0, 'cs', 'n', 1), ('SI0009', 'SI', 'I', "
                                               "'2027-01-05 10:00:00', 'A001', 1.5, 10, 15, 0, 'CS', null, 1)"));
    const auto hand = [](const char* store, const QDate& asOn, HandOrder order, bool showZero) {
        HandParams p;
        p.store = QString::fromLatin1(store);
        p.asOn = asOn;
        p.order = order;
        p.showZero = showZero;
        QStringList out;
        for (const HandRow& row : runStockInHand(p).rows) {
            // The spelling an item's codes show in is no figure.
            QStringList cells(row.cells.begin(), row.cells.end());
            cells[handKeys(order).iCode] = cells[handKeys(order).iCode].toUpper();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    };
    const QDate days[] = {QDate(2026, 2, 28), QDate(2026, 4, 2), QDate(2026, 4, 30), QDate(2026, 5, 1),
                          QDate(2030, 1, 1)};
    const auto all = [&] {
        QStringList out;
        for (const char* store : {"CS", "ws"})
            for (const QDate& d : days)
                for (HandOrder o : {HandOrder::GroupCode, HandOrder::Name})
                    for (bool zero : {true, false})
                        out << hand(store, d, o, zero);
        return out;
    };
    const QStringList fromLines = all();
    HandParams p;
    p.store = QStringLiteral("CS");
    p.asOn = QDate(2026, 4, 30);
    QVariantList binds;
    ASSERT_FALSE(stockInHandSql(p, binds, &c).contains(QLatin1String(posting::kStockBalanceTable)));
    posting::createStockBalanceTable(c);
    posting::repairStockBalances(c);
    binds.clear();
    // Not before a check has found them right.
    ASSERT_FALSE(stockInHandSql(p, binds, &c).contains(QLatin1String(posting::kStockBalanceTable)));
    ASSERT_TRUE(posting::checkAndRecordBalances(c));
    binds.clear();
    ASSERT_TRUE(stockInHandSql(p, binds, &c).contains(QLatin1String(posting::kStockBalanceTable)));
    const QStringList fromBalances = all();
    for (qsizetype i = 0; i < fromLines.size(); ++i)
        EXPECT_EQ(fromBalances[i].toStdString(), fromLines[i].toStdString()) << i;

    // A script moves a line past some of the days, its figures unchanged:
    // the balances read as on those days leave it out as the lines do.
    vqtest::fixture(c)->execute(QStringLiteral("update StoreBillTr set storedate = '2026-06-01 10:00:00' where billno = 'DR0001'"));
    const QStringList movedFromBalances = all();
    // A site's table inheriting the balances goes with them.
    vqtest::fixture(c)->execute(vqtest::onPostgres() ? QStringLiteral("drop table StockBalance cascade")
                                                     : QStringLiteral("drop table StockBalance"));
    c.forgetColumns();
    const QStringList movedFromLines = all();
    EXPECT_NE(movedFromLines, fromLines);
    for (qsizetype i = 0; i < movedFromLines.size(); ++i)
        EXPECT_EQ(movedFromBalances[i].toStdString(), movedFromLines[i].toStdString()) << i;
}

// Rows a store may hold beside its lines (put in by hand, or by another
// program) never list an item twice: a group held twice, in one spelling
// or two, lines carrying another group than their master's, an item in
// several batches and stores. Every item row, total and the grand total
// stay the store's own, read from the lines and from the kept balances.
TEST_F(StockReportsTest, StockInHandListsEachItemOnceWhateverTheStoreHolds)
{
    db::Connection& c = *gDbConnection;
    const auto hand = [](HandOrder order) {
        HandParams p;
        p.store = QStringLiteral("CS");
        p.asOn = QDate(2026, 4, 30);
        p.order = order;
        const HandKeys k = handKeys(order);
        QStringList out;
        for (const HandRow& row : runStockInHand(p).rows) {
            const auto& x = row.cells;
            out << QStringList{x[k.grpCode], x[k.iCode], x[hClBal], x[hERate], x[hValuation], x[hStatus]}.join('|');
        }
        return out;
    };
    const auto both = [&] {
        return (hand(HandOrder::GroupCode) + QStringList{"--"} + hand(HandOrder::Name)).join('\n').toStdString();
    };
    const std::string base = both();
    ASSERT_EQ(std::count(base.begin(), base.end(), '\n'), 9 + 1 + 6 - 1) << base;
    struct Case {
        const char* what;
        const char* put;
        const char* undo;
    };
    const Case cases[] = {
        {"a group held twice", "insert into igroup (code, name, typegrp) values ('G1', 'DRUGS', 'twin')",
         "delete from igroup where typegrp = 'twin'"},
        {"a group held in another spelling and name",
         "insert into igroup (code, name, typegrp) values ('g2', 'DRESSINGS', 'spelt')",
         "delete from igroup where typegrp = 'spelt'"},
        {"lines carrying other groups than their master's",
         "update StoreBillTr set igrp = case when sno = 1 then 'G2' else 'g1' end where icode = 'A001' or icode = 'A002'",
         "update StoreBillTr set igrp = null"},
    };
    const auto run = [&](const char* read) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(read) + ": " + k.what);
            vqtest::fixture(c)->execute(QString::fromLatin1(k.put));
            EXPECT_EQ(both(), base);
            vqtest::fixture(c)->execute(QString::fromLatin1(k.undo));
        }
        vqtest::fixture(c)->execute(QString::fromLatin1(cases[0].put));
        vqtest::fixture(c)->execute(QString::fromLatin1(cases[1].put));
        SCOPED_TRACE(std::string(read) + ": all at once");
        EXPECT_EQ(both(), base);
        vqtest::fixture(c)->execute(QString::fromLatin1(cases[0].undo));
        vqtest::fixture(c)->execute(QString::fromLatin1(cases[1].undo));
    };
    run("the lines");
    posting::createStockBalanceTable(c);
    posting::repairStockBalances(c);
    ASSERT_TRUE(posting::checkAndRecordBalances(c));
    HandParams p;
    p.store = QStringLiteral("CS");
    p.asOn = QDate(2026, 4, 30);
    QVariantList binds;
    ASSERT_TRUE(stockInHandSql(p, binds, &c).contains(QLatin1String(posting::kStockBalanceTable)));
    run("the kept balances");
}
