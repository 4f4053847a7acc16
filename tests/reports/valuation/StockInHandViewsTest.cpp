// The stock in hand views over a small fixture of bill lines in batches,
// cancelled, later and left-out lines, a group tree with a loop, and two
// item masters: batch-wise stock, the item balance tables (stored, dated,
// per account and per consignee), the two views and their printed forms.
#include "../ReportsTestEnv.h"
#include "Keyboard.h"

#include "accounts/consigneeparams.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/valuation/StockInHandViews.h"
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/valuation/OpeningStockValuation.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"
#include "reports/valuation/frmopstk.h"
#include "session/launchers.h"
#include "controls/zuTextBox.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace valrep;

namespace {

// Reads the fixture's date texts. A text in another format gives an invalid QDateTime rather than
// an error, so new rows must keep to this one.
QDateTime at(const char* s)
{
    return QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Joins rows into lines for failure messages, as a std::string that the test framework prints
// readably.
std::string text(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// SetUp builds one set of masters, groups and bill lines, and the tests read it along two paths:
// through the query functions, where the rows are compared as text, and through the forms, where
// grid, total label, keys and prints are checked. Since the tests share these figures, a changed
// line or balance moves the expected values of several tests at once.
class StockInHandViewsTest : public rtest::ReportsTest {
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
        // Comes after the settings, whose values it reads for the page.
        common::loadPageSettings();
        namespace s = first::schema;
        // MediMast is described by two column lists; the second call adds its columns to the table
        // the first one made.
        common::createOrAlterTable(s::columns_MediMast_1(), QStringLiteral("MediMast"));
        common::createOrAlterTable(s::columns_MediMast_2(), QStringLiteral("MediMast"));
        common::createOrAlterTable(s::columns_igroup_1(), QStringLiteral("igroup"));
        common::createOrAlterTable(s::columns_accounts_1(), QStringLiteral("accounts"));
        common::createOrAlterTable(s::columns_CLIENT_1(), QStringLiteral("CLIENT"));
        first::buildStandaloneTables();
        db::Connection& c = *gDbConnection;
        // G1 > G11 > G111 > GX > G1 (a loop); G12 is a main group under G1.
        const char* groups[][3] = {{"G1", "N", "GX"},   {"G11", "N", "G1"}, {"G111", "N", "G11"},
                                   {"GX", "N", "G111"}, {"G12", "Y", "G1"}, {"G2", "Y", ""}};
        // The three entries are code, main-group flag and parent; the code serves as the name too.
        for (const auto& g : groups)
            c.execute("insert into igroup (code, name, ismain, sgrp) values (?,?,?,?)", {g[0], g[0], g[1], g[2]});
        struct Item {
            const char *code, *name, *grp;
            double balance, rate, prate;
        };
        // M2 has a stored balance of 0 and so shows up only when zero balances are asked for. M3
        // is negative and must not be taken for empty.
        const Item store[] = {{"M1", "PARACETAMOL", "G1", 12.6, 10, 8},
                              {"M2", "ASPIRIN", "G11", 0, 5, 4},
                              {"M3", "BANDAGE", "G111", -3, 2, 1},
                              {"M4", "GAUZE", "G2", 5, 3, 2},
                              {"M5", "COTTON", "G12", 4, 1, 1}};
        for (const Item& i : store)
            c.execute("insert into MediMast (code, name, grp, balance, rate, prate) values (?,?,?,?,?,?)",
                      {i.code, i.name, i.grp, i.balance, i.rate, i.prate});
        // The billing base's master holds P1 twice.
        const Item billing[] = {{"P1", "PARA", "G1", 12.6, 12, 8},
                                {"P1", "PARA", "G1", 12.6, 12, 8},
                                {"P2", "GAUZE", "G2", 0, 3, 2},
                                {"P3", "SYRINGE", "G11", -2, 4, 3}};
        for (const Item& i : billing)
            c.execute("insert into item (CODE, name, grp, balance, rate, Prate) values (?,?,?,?,?,?)",
                      {i.code, i.name, i.grp, i.balance, i.rate, i.prate});
        // Ties the bill SA1 to the sale account SALES1. SA2 gets no such row, so a listing by sale
        // account must leave its line out.
        c.execute("insert into bill (billno, tc, saleac) values ('SA1', 'SA', 'SALES1')");
        c.execute("insert into CLIENT (code, name, balance) values ('DIFIOBAL', 'Opening Balance in Items', 0)");
        c.execute("insert into CLIENT (code, name, balance) values ('DIFFOPBA', 'Difference in opning balance A/C', 0)");
        first::addLaterColumns(c);
        // The update goes by code, so both rows of P1 receive the opening quantity 10. P2 gets
        // none and serves as the item without opening stock.
        c.execute("update item set opbal = 10 where code = 'P1'");
        c.execute("update item set opbal = 4 where code = 'P3'");
        // The last voucher: the date of the headings and titles without a picked date.
        c.execute(QStringLiteral("insert into accounts (acode, vdate, amt, drcr, tc, active) values ('CASH', %1, 10, 'D', 'JV', 'Y')")
                      .arg(common::sqlDateTime(at("2026-05-02 00:00:00"))));
        struct Line {
            const char *billno, *tc, *ri, *when, *icode;
            double qty, qty3;
            // The rate depends on the bill number: 7 for PU7, 9 for PU8, 15 for SA7 and 0 for the
            // others. Being a function, it takes no place in the initialiser lists below.
            double rate() const
            {
                return QByteArray(billno) == "PU7" ? 7 : QByteArray(billno) == "PU8" ? 9 : QByteArray(billno) == "SA7" ? 15 : 0;
            }
            // A null batch is stored as NULL, while an empty text stays an empty text. An empty
            // cancel is stored as NULL.
            const char *batch, *cancel, *acode;
            int leftOut;
        };
        // PU9 at 23:58 and PU5 at 23:59:30 stand on either side of the day's end, which these
        // views put at 23:59: on 30 April the first counts and the second does not.
        const Line lines[] = {
            {"PU1", "PU", "R", "2026-04-01 10:00:00", "M1", 10, 1, "B1", "", "SUP1", 0},
            {"PU2", "PU", "R", "2026-04-02 10:00:00", "M1", 5, 0, "B2", "", "SUP1", 0},
            {"SA1", "SA", "I", "2026-04-03 10:00:00", "M1", 5, 0, "B2", "", "CUST1", 0},
            {"PU3", "PU", "R", "2026-04-04 10:00:00", "M1", 4, 0, nullptr, "", "SUP1", 0},
            {"PU4", "PU", "R", "2026-04-05 10:00:00", "M1", 100, 0, "B1", "Y", "SUP1", 0},
            {"PU9", "PU", "R", "2026-04-30 23:58:00", "M1", 2, 0, "B1", "", "SUP1", 0},
            {"PU5", "PU", "R", "2026-04-30 23:59:30", "M1", 50, 0, "B3", "", "SUP1", 0},
            {"PU6", "PU", "R", "2026-04-06 10:00:00", "M1", 7, 0, "B1", "", "SUP1", 1},
            {"SA2", "SA", "I", "2026-04-07 10:00:00", "M3", 3, 0, "B1", "", "CUST1", 0},
            {"CS1", "CS", "X", "2026-04-08 10:00:00", "M1", 6, 0, "B1", "", "CUST2", 0},
            // Billing-base lines of P1 for the last purchase and sale rates.
            {"PU7", "PU", "R", "2026-04-01 10:00:00", "P1", 1, 0, "", "", "SUP1", 0},
            {"PU8", "PU", "R", "2026-04-02 10:00:00", "P1", 1, 0, "", "", "SUP1", 0},
            {"SA7", "SA", "I", "2026-04-03 10:00:00", "P1", 1, 0, "", "", "CUST1", 0},
        };
        // The column is called date, a word that SQL engines may treat as a keyword, so its name
        // is quoted for the engine in use.
        const QString dateCol = common::quoteName(QStringLiteral("date"));
        // The date is written into the statement and the other eleven values are bound, in the
        // order of the column list without the date.
        for (const Line& l : lines)
            c.execute(QStringLiteral("insert into billtr (billno, tc, RI, %1, icode, qty, qty3, codefld1, cancel, acode, "
                                     "notIncludeinStockHand, rate) values (?,?,?,%2,?,?,?,?,?,?,?,?)")
                          .arg(dateCol, common::sqlDateTime(at(l.when))),
                      {l.billno, l.tc, l.ri, l.icode, l.qty, l.qty3,
                       l.batch ? QVariant(QString::fromLatin1(l.batch)) : QVariant(),
                       *l.cancel ? QVariant(QString::fromLatin1(l.cancel)) : QVariant(), l.acode, l.leftOut, l.rate()});
    }

    // Checks a print and compares it with its golden file. With VQ_UPDATE_GOLDEN set to 1 the file
    // is rewritten instead, after the print check and without a comparison.
    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/valuation/golden")).filePath(name);
        const QString shown = rtest::visible(bytes);
        EXPECT_EQ(rtest::printFaults(name, bytes), QStringList()) << "print check of " << name.toStdString();
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(shown.toUtf8());
            return;
        }
        QFile f(path);
        // A missing file ends this helper, but the calling test goes on with its next line.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), shown.toStdString()) << name.toStdString();
    }

    // Writes each batch row as its cells with bars between them and marks a hidden row, so one
    // list comparison covers both the figures and the visibility.
    static QStringList batchRows(const BatchStock& b)
    {
        QStringList out;
        for (const BatchStockRow& r : b.rows)
            out << r.cells.join(QLatin1Char('|')) + (r.hidden ? QStringLiteral(" hidden") : QString());
        return out;
    }

    // Code, group and balance in one text. The number is written in its short form, so 12.6 stays
    // 12.6 and 23 has no decimals.
    static QStringList balances(const QVector<ItemBalance>& rows)
    {
        QStringList out;
        for (const ItemBalance& r : rows)
            out << QStringLiteral("%1 %2 %3").arg(r.code, r.grp).arg(r.balance);
        return out;
    }

    // The rows from the given one to the end, blank rows and columns of zero width included.
    static QStringList gridRows(const ui::FlexGrid* g, int from)
    {
        QStringList out;
        for (int r = from; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->cols(); ++c)
                cells << g->textMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(StockInHandViewsTest, BatchStockCountsLinesUpToTheDayAndHidesEmptyBatches)
{
    // A caption in syiscodefl1 switches on the first batch field and becomes its heading. The
    // third quantity is on although its setting is a lower-case y after a space, and its caption
    // goes into the brackets of the heading.
    setSetting(QStringLiteral("syiscodefl1"), QStringLiteral("Batch No"));
    setSetting(QStringLiteral("syimbalfl3"), QStringLiteral(" y"));
    setSetting(QStringLiteral("syimblfl3ca"), QStringLiteral("Strips"));
    setSetting(QStringLiteral("syimdecimal"), QStringLiteral("2"));
    // Cancelled, later and left-out lines count nothing; a batch-less line
    // counts under the blank batch; a consignee line (X) counts nothing.
    const BatchStock b = batchStock(QStringLiteral("M1"), QDate(2026, 4, 30));
    EXPECT_EQ(b.headings, (QStringList{"Batch No", "Quantity", "Quantity(Strips)"}));
    // B1 is 10 from PU1 and 2 from PU9, which makes 12; the cancelled 100, the left-out 7 and the
    // consignee 6 are not in it. B2 is 5 - 5 = 0. B3 has just the line after 23:59, yet it keeps a
    // row, at 0 and hidden. The blank batch holds the 4 of PU3.
    EXPECT_EQ(batchRows(b), (QStringList{"|4.00|0.00", "B1|12.00|1.00", "B2|0.00|0.00 hidden", "B3|0.00|0.00 hidden"}))
        << text(batchRows(b));
    // Leaving out a document's own lines.
    EXPECT_EQ(batchRows(batchStock(QStringLiteral("M1"), QDate(2026, 4, 30), QStringLiteral("PU9"),
                                   QStringLiteral("PU")))[1],
              QStringLiteral("B1|10.00|1.00"));
    // A negative balance stays visible.
    EXPECT_EQ(batchRows(batchStock(QStringLiteral("M3"), QDate(2026, 4, 30))), QStringList{"B1|-3.00|0.00"});
}

TEST_F(StockInHandViewsTest, BatchStockWithoutBatchFieldsIsOneRowOrNone)
{
    // One day later than in the test above, so the 50 of PU5 now counts. No batch field is set, so
    // all batches fall together into one row.
    const BatchStock b = batchStock(QStringLiteral("M1"), QDate(2026, 5, 1));
    EXPECT_EQ(b.headings, QStringList{"Quantity"});
    // 10 + 5 - 5 + 4 + 2 + 50; no decimals without the setting.
    EXPECT_EQ(batchRows(b), QStringList{"66"});
    // M4 has no bill lines. Its balance of 5 in the master does not matter here: batch stock is
    // counted from the lines alone.
    EXPECT_TRUE(batchStock(QStringLiteral("M4"), QDate(2026, 5, 1)).rows.isEmpty());
    // A higher field without the lower one enables nothing.
    setSetting(QStringLiteral("syiscodefl2"), QStringLiteral("Expiry"));
    EXPECT_EQ(batchStock(QStringLiteral("M1"), QDate(2026, 5, 1)).batchFields, 0);
}

TEST_F(StockInHandViewsTest, BatchStockFormHidesRowsOfZeroBalance)
{
    setSetting(QStringLiteral("syiscodefl1"), QStringLiteral("Batch No"));
    sihanddeatail f;
    // start() works from these fields, so they are set before it is called.
    f.icodeval = QStringLiteral("M1");
    f.todate = QDate(2026, 4, 30);
    f.itemname = QStringLiteral("PARACETAMOL");
    f.formCAPTION = QStringLiteral("Detail stock in hand of PARACETAMOL");
    f.start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Detail stock in hand of PARACETAMOL"));
    // The heading and four batches: blank, B1, B2 and B3. The two empty ones are still in the grid
    // and are hidden by a row height of 0.
    ASSERT_EQ(f.fg2->rows(), 5);
    EXPECT_EQ(f.fg2->textMatrix(2, 0), QStringLiteral("B1"));
    // Written without decimals, as this test does not set syimdecimal.
    EXPECT_EQ(f.fg2->textMatrix(2, 1), QStringLiteral("12"));
    EXPECT_GT(f.fg2->rowHeight(2), 0);
    EXPECT_EQ(f.fg2->rowHeight(3), 0);
    EXPECT_EQ(f.fg2->rowHeight(4), 0);

    // F5 shows and hides the widths; Esc closes it and its opener still has it.
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::focusOn(f.fg2);
    EXPECT_FALSE(f.Frame2->isVisible());
    vqtest::Keyboard::press(Qt::Key_F5);
    EXPECT_TRUE(f.Frame2->isVisible());
    vqtest::Keyboard::press(Qt::Key_F5);
    EXPECT_FALSE(f.Frame2->isVisible());
    // Shows whether Esc destroys the form. Deferred deletes are delivered by hand first, and the
    // ASSERT stops the test before a deleted form would be asked for its visibility.
    QPointer<sihanddeatail> kept(&f);
    vqtest::Keyboard::esc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(StockInHandViewsTest, GroupWalkFollowsSubGroupsAndStopsOnALoop)
{
    // The walk goes from a group to the groups that name it as parent: G1, G11, G111, GX. GX leads
    // back to G1, which is already listed, so it ends there. G12 also lies under G1 but is a main
    // group, so it is not entered.
    EXPECT_EQ(groupWithSubgroups(QStringLiteral("G1")), (QStringList{"G1", "G11", "G111", "GX"}));
    // Entering the same loop at another point gives the same four groups, starting with the one
    // asked for.
    EXPECT_EQ(groupWithSubgroups(QStringLiteral("G11")), (QStringList{"G11", "G111", "GX", "G1"}));
    EXPECT_TRUE(groupWithSubgroups(QStringLiteral("NOPE")).isEmpty());
    // The main-group flag keeps a group out when it is reached from its parent, but not when it is
    // the starting group.
    EXPECT_EQ(groupWithSubgroups(QStringLiteral("G2")), QStringList{"G2"});
}

TEST_F(StockInHandViewsTest, ItemBalancesStoredDatedAndPerAccount)
{
    ItemBalanceParams p;
    // Without a date the balance stored in the master is listed. M2 is missing because its balance
    // is 0.
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, p)), (QStringList{"M1 G1 12.6", "M3 G111 -3", "M4 G2 5", "M5 G12 4"}));
    p.showZero = true;
    EXPECT_EQ(itemBalances(ItemMaster::Store, p).size(), 5);
    p.showZero = false;
    // The group list restricts the items: M5 in G12 and M4 in G2 drop out, and M2 in G11 is
    // dropped for its zero balance. By descending balance, 12.6 comes before -3.
    p.groups = groupWithSubgroups(QStringLiteral("G1"));
    p.order = QStringLiteral("BALANCE");
    p.orderDir = QStringLiteral("DESC");
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, p)), (QStringList{"M1 G1 12.6", "M3 G111 -3"}));
    // As on a date: the bill lines up to 23:59 of it (cancelled lines out).
    ItemBalanceParams d;
    d.asOn = QDate(2026, 4, 30);
    // For M1 this is 10 + 5 - 5 + 4 + 2 + 7 = 23. The 7 of PU6 counts here, although batch stock
    // leaves that line out; the cancelled 100, the late 50 and the consignee 6 do not. M4 and M5
    // have no lines and so are not listed, whatever their stored balance.
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, d)), (QStringList{"M1 G1 23", "M3 G111 -3"}));
    d.asOn = QDate(2026, 4, 2);
    // On 2 April there are just the purchases of 10 and 5.
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, d)), (QStringList{"M1 G1 15"}));
    // One account's lines; a consignee's stock with the sign reversed; a
    // sale account's bills.
    ItemBalanceParams a;
    // A date far ahead of the fixture's lines, so that none is cut off and the account alone
    // decides.
    a.asOn = QDate(2099, 1, 1);
    a.account = QStringLiteral("CUST1");
    QVector<ItemBalance> acc = itemBalances(ItemMaster::Store, a);
    // The two issues to CUST1: 5 of M1 on SA1 and 3 of M3 on SA2.
    EXPECT_EQ(balances(acc), (QStringList{"M1 G1 -5", "M3 G111 -3"}));
    EXPECT_TRUE(acc[0].balance23Null);
    a.account = QStringLiteral("CUST2");
    a.consignee = true;
    // The X line that the other balances ignore is what a consignee holds, so it comes out as a
    // positive 6.
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, a)), QStringList{"M1 G1 6"});
    a.account = QStringLiteral("SALES1");
    a.consignee = false;
    a.saleAccount = true;
    // A sale account is matched through the bill's saleac and not through the line's acode. SA1 is
    // the one bill with SALES1, which leaves its 5 of M1.
    EXPECT_EQ(balances(itemBalances(ItemMaster::Store, a)), QStringList{"M1 G1 -5"});
}

TEST_F(StockInHandViewsTest, AnItemHeldTwiceInTheMasterIsListedOnce)
{
    ItemBalanceParams p;
    // P1 stands in the master twice and must give one row with 12.6, not two rows and not 25.2. P2
    // is left out for its zero balance.
    const QVector<ItemBalance> rows = itemBalances(ItemMaster::Billing, p);
    EXPECT_EQ(balances(rows), (QStringList{"P1 G1 12.6", "P3 G11 -2"}));
    // The values are balance times master rate, 100.8 at the purchase rate of 8 and 151.2 at the
    // sale rate of 12.
    EXPECT_DOUBLE_EQ(rows[0].purcstval, 12.6 * 8);
    EXPECT_DOUBLE_EQ(rows[0].salestval, 12.6 * 12);
}

TEST_F(StockInHandViewsTest, SortClicksAlternateDirectionAndKeepTheKeyForOtherColumns)
{
    struct Case {
        const char* key;
        const char *order, *dir;
    };
    // The clicks build on each other, so their order matters. A new key starts at ASC, even when
    // the direction is already ASC, as on the first CODE click. The same key again flips the
    // direction. A column without a key flips it too but keeps the key in force.
    const Case cases[] = {{"", "", "DESC"}, {"NAME", "NAME", "ASC"}, {"NAME", "NAME", "DESC"}, {"", "NAME", "ASC"},
                          {"CODE", "CODE", "ASC"}, {"CODE", "CODE", "DESC"}};
    SortState s;
    // With no key yet a keyless column flips an empty direction.
    s.orderDir = QStringLiteral("ASC");
    // One state runs through all the cases; resetting it in the loop would change the expected
    // directions.
    for (const Case& c : cases) {
        s.click(QString::fromLatin1(c.key));
        EXPECT_EQ(s.order, QString::fromLatin1(c.order)) << c.key;
        EXPECT_EQ(s.orderDir, QString::fromLatin1(c.dir)) << c.key;
    }
}

TEST_F(StockInHandViewsTest, StoreViewListsSortsPicksADateAndPrints)
{
    auto* f = new sihandSTORE;
    f->start();
    ui::FlexGrid* g = f->MSHFlexGrid1;
    EXPECT_EQ(g->cols(), 7);
    // The column is hidden by a width of 0, yet gridRows still reads it.
    EXPECT_EQ(g->colWidth(3), 0);
    // Row 1 is blank and the items start at row 2, which is why the checks further down look at
    // row 2.
    EXPECT_EQ(gridRows(g, 1), (QStringList{"||||||", "M1|PARACETAMOL|12.600|0.000|0.000|G1|",
                                            "M3|BANDAGE|-3.000|0.000|0.000|G111|", "M4|GAUZE|5.000|0.000|0.000|G2|",
                                            "M5|COTTON|4.000|0.000|0.000|G12|", "||||||"}))
        << text(gridRows(g, 1));
    // 12.6 - 3 + 5 + 4 = 18.6, so a negative balance lowers the total.
    EXPECT_EQ(f->btotal->text(), QStringLiteral("18.60"));
    // Sort by name, then the other way.
    g->setRowCol(1, 1);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::focusOn(g);
    vqtest::Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, 0), QStringLiteral("M3"));
    g->setRowCol(1, 1);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::focusOn(g);
    vqtest::Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, 0), QStringLiteral("M1"));
    // Esc in the date dialog leaves the listing; a picked date lists the
    // balances of the lines up to it.
    dialogs->script().onModal(QStringLiteral("drange"), [](QDialog*) { return int(QDialog::Rejected); });
    vqtest::Keyboard::pressButton(f->range);
    EXPECT_TRUE(f->tDate->isHidden());
    dialogs->script().onModal(QStringLiteral("drange"), [](QDialog* d) {
        // The cast relies on the dialog named drange being a RangeDialog.
        static_cast<valrep::RangeDialog*>(d)->DTPicker1->setDate(QDate(2026, 4, 30));
        return int(QDialog::Accepted);
    });
    vqtest::Keyboard::pressButton(f->range);
    EXPECT_EQ(f->tDate->text(), QStringLiteral("30/Apr/2026"));
    EXPECT_EQ(f->Label2->text(), QStringLiteral(" Stock In Hand As On 30/Apr/2026"));
    // Now counted from the lines up to that day: 23 for M1 and -3 for M3.
    EXPECT_EQ(f->btotal->text(), QStringLiteral("20.00"));
    // The print follows the name order the other way round.
    ASSERT_TRUE(f->sihandreport(reports::TextPreview));
    expectGoldenHere(QStringLiteral("stock_in_hand_store.txt"), readFile(QStringLiteral("report.txt")));
    // Nothing listed: the message and no report.
    f->Check1->setChecked(false);
    // An account without lines gives an empty listing. revisegrid() is needed, as setting the
    // field alone does not reload the grid.
    f->acode = QStringLiteral("NOBODY");
    f->revisegrid();
    EXPECT_EQ(f->btotal->text(), QStringLiteral("0.00"));
    // Clears the messages recorded so far, so the check below sees those of the print alone.
    dialogs->script().clearRecords();
    EXPECT_FALSE(f->sihandreport(reports::TextPreview));
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral(" Sorry!!!!  No Data Found ")});
    delete f;
}

TEST_F(StockInHandViewsTest, StoreViewOfAGroupListsItsSubGroups)
{
    auto* f = new sihandSTORE;
    // The group is set before start(), which loads the first listing.
    f->isgrp = true;
    f->grp = QStringLiteral("G1");
    f->start();
    EXPECT_EQ(f->grplist(), (QStringList{"G1", "G11", "G111", "GX"}));
    // From row 2 on there are M1, M3 and the closing blank row. M2 belongs to the group as well,
    // but its balance is 0.
    EXPECT_EQ(gridRows(f->MSHFlexGrid1, 2).size(), 3);
    EXPECT_EQ(f->btotal->text(), QStringLiteral("9.60"));
    EXPECT_TRUE(f->Label2->text().endsWith(QStringLiteral(" For Item Group G1")));
    // A group that is not there lists every item.
    auto* h = new sihandSTORE;
    h->isgrp = true;
    // An unknown group gives an empty group list, and an empty list restricts nothing, so the
    // total is that of all items.
    h->grp = QStringLiteral("NOPE");
    h->start();
    EXPECT_EQ(h->btotal->text(), QStringLiteral("18.60"));
    delete f;
    delete h;
}

TEST_F(StockInHandViewsTest, BillingViewShowsWholeNumbersAndPrints)
{
    auto* f = new sihand;
    f->start();
    // No date was picked, so the title takes the date of the last voucher, the cash entry of 2 May
    // 2026.
    EXPECT_EQ(f->Label2->text(), QStringLiteral(" Stock In Hand As On 02/May/2026"));
    ui::FlexGrid* g = f->MSHFlexGrid1;
    EXPECT_EQ(g->cols(), 6);
    // This grid has two blank rows above the items and none below, so its first item is in row 3,
    // not in row 2 as in the store view.
    EXPECT_EQ(gridRows(g, 1), (QStringList{"|||||", "|||||", "P1|PARA|13|0.000|0.000|G1", "P3|SYRINGE|-2|0.000|0.000|G11"}))
        << text(gridRows(g, 1));
    // 12.6 shows as 13 and counts as 13.
    EXPECT_EQ(f->btotal->text(), QStringLiteral("11.00"));
    ASSERT_TRUE(f->sihandreport(reports::TextPreview));
    expectGoldenHere(QStringLiteral("stock_in_hand_billing.txt"), readFile(QStringLiteral("report.txt")));
    delete f;
}

// Stands in for the ledgers a row opens: records what it was handed, and its
// to-date label, as it is shown.
class LedgerProbe : public QWidget,
                    public session::TakesRequest<first::ItemLedgerRequest>,
                    public cmnform::TakesConsigneeLedger {
public:
    // The request of the item ledger. It sets m_typed, which makes showEvent record the account as
    // well.
    void takeRequest(const first::ItemLedgerRequest& r) override
    {
        m_request = r;
        m_typed = true;
    }
    // The consignee ledger's request is reduced to the item and the to-date. m_typed stays false,
    // so no account is recorded for it.
    void takeRequest(const cmnform::ConsigneeLedgerParams& r) override
    {
        m_request.item = r.item;
        m_request.to = r.to;
    }
    static inline QStringList accounts;
    // The label is given the object name by which it is later looked up. The probe also enters
    // itself in the shared list, through which the test finds it again to delete it.
    explicit LedgerProbe(const QString& form) : m_form(form)
    {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("tdatl"));
        opened.push_back(this);
    }
    static inline std::vector<LedgerProbe*> opened;
    // Shared by all probes and alive for the whole run, so a test must clear these lists before it
    // relies on them.
    static inline QStringList seen;

protected:
    // Records at the moment of showing. The request and the label therefore have to be filled
    // before the ledger is shown; anything set later is missing from the entry.
    void showEvent(QShowEvent* e) override
    {
        // Both ledgers take typed requests; one that took none shows blanks.
        const QString code = m_request.item;
        // An invalid date becomes an empty text, which is how a view without a picked date is
        // expected to appear.
        const QString to = m_request.to.isValid() ? m_request.to.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        seen << QStringList{m_form, code, to, findChild<QLabel*>(QStringLiteral("tdatl"))->text()}.join(QLatin1Char('|'));
        if (m_typed)
            accounts << m_request.account;
        QWidget::showEvent(e);
    }

private:
    QString m_form;
    first::ItemLedgerRequest m_request;
    bool m_typed = false;
};

// A row of each stock view opens its ledger with the to-date in the ledger's
// to-date label: the picked date, or blank when none was picked.
TEST_F(StockInHandViewsTest, LedgerOpenedFromARowShowsTheToDate)
{
    const QStringList forms{QStringLiteral("iledger"), QStringLiteral("showconledger")};
    std::vector<std::optional<ui::FormFactory>> saved;
    for (const QString& form : forms) {
        // The registry outlives this test, so the factory in force, if there is one, is kept and
        // put back at the end.
        saved.push_back(ui::formRegistry().find(form));
        // The form name is captured by value, because the factory is called long after this loop
        // has ended.
        ui::formRegistry().add(form, [form](QWidget*) -> QWidget* { return new LedgerProbe(form); });
    }
    auto pick = [this](const QDate& d) {
        dialogs->script().onModal(QStringLiteral("drange"), [d](QDialog* dlg) {
            static_cast<valrep::RangeDialog*>(dlg)->DTPicker1->setDate(d);
            return int(QDialog::Accepted);
        });
    };
    LedgerProbe::seen.clear();
    QStringList expected;
    // Opens the ledger of a row and notes what it should have been handed.
    auto open = [&expected](auto* view, int row, const QString& form, const QString& tDate, const QString& label) {
        view->MSHFlexGrid1->setRowCol(row, 0);
        expected << QStringList{form, view->MSHFlexGrid1->textMatrix(row, 0).trimmed(), tDate, label}.join('|');
        vqtest::Keyboard::activate(view);
        vqtest::Keyboard::focusOn(view->MSHFlexGrid1);
        vqtest::Keyboard::enter();
    };

    auto* store = new sihandSTORE;
    store->start();
    // Row 2 is the first item row of the store view. No date has been picked yet, so the request
    // and the label are both blank.
    open(store, 2, "iledger", "", "");
    pick(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(store->range);
    open(store, 2, "iledger", "30/04/2026", "30/Apr/2026");
    // The view's account goes to the ledger as it is, a value it binds.
    LedgerProbe::accounts.clear();
    // The grid is not reloaded here, so row 2 still has an item to open. The quote in the account
    // must arrive unchanged.
    store->acode = QStringLiteral("SUP'1");
    open(store, 2, "iledger", "30/04/2026", "30/Apr/2026");
    EXPECT_EQ(LedgerProbe::accounts, QStringList{QStringLiteral("SUP'1")});
    store->acode.clear();
    // With this flag the same row opens the consignee ledger instead of the item ledger.
    store->consigne = true;
    open(store, 2, "showconledger", "30/04/2026", "30/Apr/2026");

    auto* billing = new sihand;
    billing->start();
    pick(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(billing->range);
    // Row 3, as the billing view has one more blank row above its items.
    open(billing, 3, "iledger", "30/04/2026", "30/Apr/2026");

    auto* opening = new frmopstk;
    opening->scode = QStringLiteral("Ask Rate");
    opening->start();
    // Unlike the store view, opening stock hands over today's date when none was picked, while the
    // label stays blank.
    open(opening, 2, "iledger", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), "");
    pick(QDate(2026, 5, 1));
    vqtest::Keyboard::pressButton(opening->range);
    open(opening, 2, "iledger", "01/05/2026", "01/May/2026");

    EXPECT_EQ(LedgerProbe::seen, expected) << text(LedgerProbe::seen);
    // Guards against a hollow match: a wrong row number would compare a blank code with a blank
    // code and pass.
    for (const QString& e : expected)
        EXPECT_FALSE(e.split('|')[1].isEmpty()) << e.toStdString();

    // The probes were made without a parent, so the test deletes them here. The list is cleared
    // right after, so no dangling pointers stay in it.
    for (LedgerProbe* w : LedgerProbe::opened)
        delete w;
    LedgerProbe::opened.clear();
    delete store;
    delete billing;
    delete opening;
    // Puts the former factories back. A name that had none is removed, so no later test gets a
    // probe for a ledger.
    for (int i = 0; i < forms.size(); ++i) {
        if (saved[i])
            ui::formRegistry().add(forms[i], *saved[i]);
        else
            ui::formRegistry().remove(forms[i]);
    }
}

TEST_F(StockInHandViewsTest, OpeningStockAtEachBasis)
{
    struct Case {
        const char* basis;
        QStringList rows;
        const char* total;
    };
    // The quantities are the opening ones, 10 of P1 and 4 of P3, and a value is quantity times
    // rate. The master's sale rates give 10 x 12 + 4 x 4 = 136. The last purchase of P1 is PU8 at
    // 9, not the earlier PU7 at 7. P3 has no bill lines, so its last rates are 0.
    const Case cases[] = {
        {"Sale Price In Master", {"P1|PARA|10.00|12.00|120.00", "P3|SYRINGE|4.00|4.00|16.00"}, "136.00"},
        {"Purchase Price In Master", {"P1|PARA|10.00|8.00|80.00", "P3|SYRINGE|4.00|3.00|12.00"}, "92.00"},
        {"Last Purchase", {"P1|PARA|10.00|9.00|90.00", "P3|SYRINGE|4.00|0.00|0.00"}, "90.00"},
        {"Last Sale", {"P1|PARA|10.00|15.00|150.00", "P3|SYRINGE|4.00|0.00|0.00"}, "150.00"},
        {"Average Rate", {"P1|PARA|10.00|0.00|0.00", "P3|SYRINGE|4.00|0.00|0.00"}, "0.00"},
        {"ask rate", {"P1|PARA|10.00|0.00|0.00", "P3|SYRINGE|4.00|0.00|0.00"}, "0.00"},
    };
    for (const Case& c : cases) {
        OpStockParams p;
        p.basis = QString::fromLatin1(c.basis);
        const OpStock s = openingStock(p);
        QStringList rows;
        // The cells are copied into a string list so that they can be joined and compared as text.
        for (const OpStockRow& r : s.rows)
            rows << QStringList(r.cells.begin(), r.cells.end()).join(QLatin1Char('|'));
        EXPECT_EQ(rows, c.rows) << c.basis << "\n" << text(rows);
        EXPECT_EQ(s.totalText, QString::fromLatin1(c.total)) << c.basis;
    }
    OpStockParams p;
    p.basis = QStringLiteral("Sale Price In Master");
    p.showZero = true;
    p.threeDecimals = true;
    const OpStock all = openingStock(p);
    // showZero adds P2, which has no opening quantity. It comes first, so the rows are in name
    // order: GAUZE before PARA and SYRINGE.
    ASSERT_EQ(all.rows.size(), 3);
    EXPECT_EQ(all.rows[0].cells[oQty], QStringLiteral("0.000"));
}

TEST_F(StockInHandViewsTest, OpeningRateIsStoredWithItsVoucherOnlyTogetherAndOnlyWithTheRight)
{
    db::Connection& c = *gDbConnection;
    // P1 has two master rows, so the highest of their rates is read.
    auto opsrate = [&] { return c.scalar(QStringLiteral("select max(opsrate) from item where code = 'P1'")).toDouble(); };
    // Sorted by side in descending order, which puts the debit line before the credit line.
    auto voucherLines = [&] {
        QStringList out;
        db::Recordset rs = c.openRecordset(QStringLiteral("select acode, drcr, amt, tc from accounts where vcode = 'P1' "
                                                          "order by drcr desc"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.value(0).toString().trimmed(), rs.value(1).toString(), QString::number(rs.value(2).toDouble()),
                            rs.value(3).toString());
        return out;
    };
    // The role is a global, so it is put back at the end for the tests that follow.
    const QString saved = gUserRole;
    gUserRole = QStringLiteral("CLERK");
    dialogs->script().clearRecords();
    // Refused by role before anything is written: the rate stays 0 and there is no voucher.
    EXPECT_FALSE(commitOpeningRate(QStringLiteral("P1"), 12.5, 125));
    EXPECT_EQ(dialogs->script().messages(), QStringList{"You need Manager password to access this option"});
    EXPECT_EQ(opsrate(), 0.0);
    EXPECT_TRUE(voucherLines().isEmpty());
    gUserRole = QStringLiteral("MANAGER");
    ASSERT_TRUE(commitOpeningRate(QStringLiteral("P1"), 12.5, 125));
    EXPECT_EQ(opsrate(), 12.5);
    // The value of 125 is posted as two lines, a debit to DIFIOBAL and a credit to DIFFOPBA, so
    // the voucher balances.
    EXPECT_EQ(voucherLines(), (QStringList{"DIFIOBAL D 125 IB", "DIFFOPBA C 125 IB"})) << text(voucherLines());
    // A second edit replaces the voucher; a negative value swaps the sides.
    ASSERT_TRUE(commitOpeningRate(QStringLiteral("P1"), -1, -10));
    // Two lines and not four, so the first voucher is gone. The amount is stored as a positive 10,
    // and the minus sign shows in the swapped sides.
    EXPECT_EQ(voucherLines(), (QStringList{"DIFFOPBA D 10 IB", "DIFIOBAL C 10 IB"})) << text(voucherLines());
    // Replacing a voucher also takes its old effect off the account: 0 + 125 - 125 - 10 = -10.
    // Without that step the balance would be 115.
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("select balance from CLIENT where code = 'DIFIOBAL'")).toDouble(), -10);
    // A refused voucher leaves the rate as it was.
    c.execute(QStringLiteral("delete from CLIENT where code = 'DIFFOPBA'"));
    // The voucher needs the account deleted above, so it cannot be saved. Rate and voucher stand
    // or fall together, hence the rate remains at -1.
    EXPECT_FALSE(commitOpeningRate(QStringLiteral("P1"), 20, 200));
    EXPECT_EQ(opsrate(), -1.0);
    dialogs->script().clearRecords();
    EXPECT_FALSE(commitOpeningRate(QStringLiteral(" "), 20, 200));
    EXPECT_EQ(dialogs->script().messages(), QStringList{"Sorry the voucher code is blank. Cannot save voucher"});
    gUserRole = saved;
}

TEST_F(StockInHandViewsTest, OpeningStockFormTakesATypedRateAndPrints)
{
    const QString saved = gUserRole;
    // Storing an opening rate needs the manager role, as the test above shows.
    gUserRole = QStringLiteral("MANAGER");
    auto* f = new frmopstk;
    // On this basis the rates start at 0, so whatever stands in the rate column later was typed.
    f->scode = QStringLiteral("Ask Rate");
    f->start();
    ui::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->rows(), 5);
    EXPECT_EQ(g->textMatrix(2, oCode), QStringLiteral("P1"));
    vqtest::Keyboard::activate(f);
    g->setFocus();
    // A typed key replaces the cell; Enter on a filled rate shows it selected,
    // so the figure typed replaces it (a rate of 12.5, not 12.512.50).
    g->setRowCol(2, oRate);
    vqtest::Keyboard::typeEnter(QStringLiteral("7"));
    EXPECT_EQ(g->textMatrix(2, oRate), QStringLiteral("7.00"));
    g->setRowCol(2, oRate);
    vqtest::Keyboard::enter();
    // An ASSERT, because without an open editor the figure typed next would go through the path of
    // a fresh entry, which was already tested above.
    ASSERT_TRUE(g->activeEditor());
    vqtest::Keyboard::typeEnter(QStringLiteral("12.5"));
    EXPECT_FALSE(g->activeEditor());
    EXPECT_EQ(g->textMatrix(2, oRate), QStringLiteral("12.50"));
    // The opening quantity of 10 times 12.5. The total below is the same, as P3 still has a rate
    // of 0.
    EXPECT_EQ(g->textMatrix(2, oValue), QStringLiteral("125.00"));
    EXPECT_EQ(f->tvalue->text(), QStringLiteral("125.00"));
    // The code and name take no typing.
    g->setRowCol(2, oName);
    vqtest::Keyboard::type(QStringLiteral("x"));
    EXPECT_FALSE(g->activeEditor());
    ASSERT_TRUE(f->printOpeningStock(true));
    expectGoldenHere(QStringLiteral("opening_stock.txt"), readFile(QStringLiteral("report.txt")));
    // Sorting by the opening quantity, then the other way.
    g->setRowCol(1, oQty);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::focusOn(g);
    vqtest::Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, oCode), QStringLiteral("P3"));
    g->setRowCol(1, oQty);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::focusOn(g);
    vqtest::Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, oCode), QStringLiteral("P1"));
    delete f;
    gUserRole = saved;
}

} // namespace
