// Transaction summary and detail, the expiry report and the stock valuation
// over a small fixture of receipts at different rates, issues, expiring
// batches and bill lines, checked against hand-computed figures and the
// printed text on both engines.
#include "../ReportsTestEnv.h"
#include "Keyboard.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/PrintReport.h"
#include "reports/stock/StockMovement.h"
#include "reports/valuation/ExpiryReport.h"
#include "reports/valuation/StockValuation.h"
#include "reports/valuation/TransReports.h"
#include "reports/valuation/frmTransForms.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"
#include "reports/valuation/frmexpire.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "startup/schema_build.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QDir>
#include <QRegularExpression>
#include <optional>
#include <QFileInfo>

using namespace valrep;

namespace {

// A list as lines, so a failure shows the texts.
std::string text(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// A statement with its bound values written in, for EXPLAIN and for running
// it apart.
QString withValues(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    QString out;
    int next = 0;
    for (const QChar ch : sql) {
        if (ch != QLatin1Char('?') || next >= binds.size()) {
            out += ch;
            continue;
        }
        const QVariant v = c.toBindValue(binds.at(next++));
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            out += v.toString();
        else
            out += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return out;
}

QDateTime at(const char* s)
{
    return QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class ValuationReportsTest : public rtest::ReportsTest {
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
            {s::columns_CLIENT_1(), "CLIENT"},           {s::columns_VqStore_1(), "VqStore"},
            {s::columns_cstheadfoot_1(), "cstheadfoot"}, {s::columns_tagmemo_1(), "tagmemo"},
        };
        for (const auto& t : tables)
            common::createOrAlterTable(t.first, QString::fromLatin1(t.second));
        first::buildStandaloneTables();
        db::Connection& c = *gDbConnection;
        c.execute("insert into VqStore (code, name) values ('CS', 'Central Store')");
        c.execute("insert into igroup (code, name) values ('G1', 'DRUGS')");
        c.execute("insert into igroup (code, name) values ('G2', 'SURGICAL')");
        c.execute("insert into CLIENT (code, name) values ('SUP1', 'ALPHA PHARMA')");
        c.execute("insert into CLIENT (code, name) values ('SUP2', 'BETA MEDICALS')");
        c.execute("insert into MediMast (code, name, igrp, rate) values ('A001', 'PARACETAMOL', 'G1', 12)");
        c.execute("insert into MediMast (code, name, igrp, rate) values ('A002', 'ASPIRIN', 'G1', 9)");
        c.execute("insert into MediMast (code, name, igrp, rate) values ('B001', 'GAUZE', 'G2', 3)");
        struct Head {
            const char *billno, *tc, *when, *user, *acode, *store;
            double ramt, staxamt;
            const char* pbillno;
        };
        const Head heads[] = {
            {"PU0001", "PU", "2026-04-02 10:00:00", "U1", "SUP1", "CS", 1260, 50, "INV-7"},
            {"PU0002", "PU", "2026-04-30 23:30:00", "U2", "SUP2", "CS", 241, 20, "INV-9"},
            {"DI0001", "DI", "2026-04-10 10:00:00", "U1", "D1", "CS", 0, 0, ""},
            {"DI0002", "DI", "2026-04-30 23:59:30", "U1", "D1", "CS", 0, 0, ""},
            {"DI0003", "DI", "2026-05-01 00:00:00", "U1", "D1", "CS", 0, 0, ""},
            {"PR0001", "pr", "2026-04-12 10:00:00", "U2", "SUP1", "CS", 0, 0, ""},
            {"IO0001", "IO", "2026-04-13 10:00:00", "U2", "", "CS", 0, 0, ""},
            {"PU0003", "PU", "2026-04-05 10:00:00", "U1", "SUP1", "WS", 80, 0, "INV-1"},
        };
        for (const Head& h : heads)
            c.execute(QStringLiteral("insert into StoreBill (billno, tc, storedate, username, acode, gcode, ramt, "
                                     "staxamt, pbillno) values (?,?,%1,?,?,?,?,?,?)")
                          .arg(common::sqlDateTime(at(h.when))),
                      {h.billno, h.tc, h.user, h.acode, h.store, h.ramt, h.staxamt, h.pbillno});
        struct Line {
            const char *billno, *tc, *ri, *when, *icode;
            double qty, rate, amt, taxp, mrp;
            const char *batch, *expdt, *acode, *store;
            int sno;
        };
        const Line lines[] = {
            {"PU0001", "PU", "R", "2026-04-02 10:00:00", "A001", 100, 10, 1000, 5, 15, "B1", "2026-06-15", "SUP1", "CS", 1},
            {"PU0001", "PU", "R", "2026-04-02 10:00:00", "A001", 10, 10, 100, 5, 0, "B2", "2026-08-01", "SUP1", "CS", 2},
            {"PU0001", "PU", "R", "2026-04-02 10:00:00", "B001", 50, 2, 100, 10, 0, "G1", "2026-12-31", "SUP1", "CS", 3},
            {"PU0002", "PU", "R", "2026-04-30 23:30:00", "A001", 20, 11, 220, 5, 16, "B1", "2026-05-20", "SUP2", "CS", 1},
            {"DI0001", "DI", "I", "2026-04-10 10:00:00", "A001", 30, 0, 0, 0, 0, "B1", "", "D1", "CS", 1},
            {"DI0002", "DI", "I", "2026-04-30 23:59:30", "B001", 5, 0, 0, 0, 0, "G1", "", "D1", "CS", 1},
            {"PU0003", "PU", "R", "2026-04-05 10:00:00", "A002", 10, 7, 70, 0, 8, "C1", "2027-03-10", "SUP1", "WS", 1},
        };
        for (const Line& l : lines) {
            const QVariant exp = *l.expdt ? QVariant(at((std::string(l.expdt) + " 00:00:00").c_str())) : QVariant();
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, "
                                     "mrp, codefld1, Expdt, acode, gcode, sno) values (?,?,?,%1,?,?,?,?,?,?,?,?,?,?,?)")
                          .arg(common::sqlDateTime(at(l.when))),
                      {l.billno, l.tc, l.ri, l.icode, l.qty, l.rate, l.amt, l.taxp, l.mrp, l.batch, exp, l.acode,
                       l.store, l.sno});
        }
        // The billing base: items (one held twice) and bill lines.
        const char* items[][6] = {{"P1", "PARA", "G1", "8", "12", "9"},
                                  {"P1", "PARA", "G1", "8", "12", "9"},
                                  {"P2", "GAUZE", "G2", "2", "3", "0"},
                                  {"P3", "NOPRICE", "G2", "0", "0", "0"}};
        for (const auto& i : items)
            c.execute("insert into item (CODE, name, grp, Prate, rate, orate) values (?,?,?,?,?,?)",
                      {i[0], i[1], i[2], QString::fromLatin1(i[3]).toDouble(), QString::fromLatin1(i[4]).toDouble(),
                       QString::fromLatin1(i[5]).toDouble()});
        struct Bl {
            const char *tc, *ri, *when, *icode;
            double qty, rate, amt;
            const char* cancel;
        };
        const Bl bills[] = {
            {"PU", "R", "2026-04-01 10:00:00", "P1", 10, 10, 100, ""},
            {"PU", "R", "2026-04-10 10:00:00", "P1", 0, 13, 0, ""},
            {"PU", "R", "2026-04-20 10:00:00", "P1", 10, 12, 110, ""},
            {"SA", "I", "2026-04-25 10:00:00", "P1", 5, 15, 75, ""},
            {"PU", "R", "2026-04-28 10:00:00", "P1", 5, 50, 250, "Y"},
            {"SA", "I", "2026-04-30 23:59:30", "P1", 2, 20, 40, ""},
            {"PU", "R", "2026-05-01 00:00:00", "P1", 100, 99, 9900, ""},
            {"PU", "R", "2026-04-05 10:00:00", "P2", 20, 2.5, 50, ""},
            {"SA", "I", "2026-04-06 10:00:00", "P2", 20, 4, 80, ""},
            {"PU", "R", "2026-04-07 10:00:00", "P3", 4, 0, 0, ""},
            {"SA", "I", "2026-04-08 10:00:00", "Z9", 1, 5, 5, ""},
        };
        const QString dateCol = common::quoteName(QStringLiteral("date"));
        for (const Bl& b : bills)
            c.execute(QStringLiteral("insert into billtr (tc, RI, %1, icode, qty, rate, amt, cancel) values (?,?,%2,?,?,?,?,?)")
                          .arg(dateCol, common::sqlDateTime(at(b.when))),
                      {b.tc, b.ri, b.icode, b.qty, b.rate, b.amt,
                       *b.cancel ? QVariant(QString::fromLatin1(b.cancel)) : QVariant()});
    }

    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/valuation/golden")).filePath(name);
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

    static TransSummaryParams april()
    {
        TransSummaryParams p;
        p.store = QStringLiteral("CS");
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 30);
        return p;
    }

    static QStringList summary(const QVector<TransSummaryRow>& rows)
    {
        QStringList out;
        for (const TransSummaryRow& r : rows)
            out << r.tc.trimmed().toUpper() + QLatin1Char(' ') + r.name + QLatin1Char('=') + r.count;
        out.sort();
        return out;
    }

    static QStringList detail(const TransDetail& d)
    {
        QStringList out;
        for (const DetailRow& r : d.rows)
            out << QStringList{r.cells[dSno], r.cells[dBillNo].trimmed(), r.cells[dDate], r.cells[dClient],
                               r.cells[dNetAmt], r.cells[dItemCode].trimmed(), r.cells[dItemName], r.cells[dQty],
                               r.cells[dRate], r.cells[dAmount], r.cells[dStatus], r.cells[dTaxAmt]}
                       .join(QLatin1Char('|'));
        return out;
    }

    static ExpiryParams year(bool groupWise)
    {
        ExpiryParams p;
        p.from = QDate(2026, 1, 1);
        p.to = QDate(2026, 12, 31);
        p.groupWise = groupWise;
        p.today = QDate(2026, 4, 15);
        return p;
    }

    static QStringList expiry(const ExpiryReport& r)
    {
        QStringList out;
        for (const ExpRow& row : r.rows) {
            const auto& x = row.cells;
            out << QStringList{x[eVendorCode].trimmed(), x[eVendorName], x[eGroup].trimmed(), x[eGroupName],
                               x[eItemCode].trimmed(), x[eBatch].trimmed(), x[eExpiry], x[eRate], x[eQty],
                               x[eAmount], x[eRateStatus], x[eStatus], x[eDiffVendor], x[eVendorBillNo].trimmed(),
                               x[eOurSno].trimmed(), QString::number(row.colour)}
                       .join(QLatin1Char('|'));
        }
        return out;
    }

    static ValuationParams valuation(const char* basis, bool showZero = false)
    {
        ValuationParams p;
        p.asOf = QDate(2026, 4, 30);
        p.basis = QString::fromLatin1(basis);
        p.showZero = showZero;
        return p;
    }

    static QStringList figures(const Valuation& v)
    {
        QStringList out;
        for (const ValRow& r : v.rows)
            out << QStringList{r.cells[vGroup].trimmed(), r.cells[vCode].trimmed(), r.cells[vQty], r.cells[vRate],
                               r.cells[vValue], r.cells[vRst]}
                       .join(QLatin1Char('|'));
        out << QStringLiteral("total ") + v.totalQtyText + QLatin1Char(' ') + v.totalValueText;
        return out;
    }
};

TEST_F(ValuationReportsTest, SummaryCountsTheStoresDocumentsByCode)
{
    // Whole last day counts; the other store's and May's documents do not;
    // a lower-case code gets its name, an unknown code shows itself.
    EXPECT_EQ(summary(runTransSummary(april())),
              (QStringList{"DI Issue to Department=2", "IO IO=1", "PR Purchase Return=1", "PU Goods Receipt Notes=2"}));
    TransSummaryParams p = april();
    p.allUsers = false;
    p.users = QStringList{QStringLiteral("U2")};
    EXPECT_EQ(summary(runTransSummary(p)),
              (QStringList{"IO IO=1", "PR Purchase Return=1", "PU Goods Receipt Notes=1"}));
    // A list chosen earlier is not applied with all users.
    p.allUsers = true;
    EXPECT_EQ(runTransSummary(p).size(), 4);
}

TEST_F(ValuationReportsTest, SummaryRefusesBlankStoreAndEmptyUserList)
{
    TransSummaryParams p = april();
    p.store.clear();
    EXPECT_EQ(checkTransSummary(p), QStringLiteral("Please enter Sotre Name"));
    EXPECT_TRUE(runTransSummary(p).isEmpty());
    p = april();
    p.allUsers = false;
    EXPECT_EQ(checkTransSummary(p), QStringLiteral("Please Select atleast one User"));
    EXPECT_EQ(transactionName(QStringLiteral(" rr ")), QStringLiteral("Return from Indoor Patient"));
    EXPECT_EQ(transactionName(QStringLiteral("SA ")), QStringLiteral("SA "));
}

TEST_F(ValuationReportsTest, DetailListsEachLineOnceWithBillAndGrandTotals)
{
    TransDetailParams p;
    p.tc = QStringLiteral("PU");
    p.tName = transactionName(p.tc);
    p.store = QStringLiteral("CS");
    p.from = QDate(2026, 4, 1);
    p.to = QDate(2026, 4, 30);
    const TransDetail d = runTransDetail(p);
    // Tax of a receipt line: the document's tax times the line's percentage.
    EXPECT_EQ(text(detail(d)), text(QStringList{
                             "1|PU0001|02/04/2026|ALPHA PHARMA|1260|A001|PARACETAMOL|100.00|10.00|1,000.00||2.50",
                             "1|PU0001|02/04/2026|ALPHA PHARMA|1260|A001|PARACETAMOL|10.00|10.00|100.00||2.50",
                             "1|PU0001|02/04/2026|ALPHA PHARMA|1260|B001|GAUZE|50.00|2.00|100.00||5.00",
                             "|Total||||||160.00||1,200.00|Y|10.00",
                             "2|PU0002|30/04/2026|BETA MEDICALS|241|A001|PARACETAMOL|20.00|11.00|220.00||1.00",
                             "|Total||||||20.00||220.00|Y|1.00",
                             "|Grand Total||||||180.00||1,420.00|Y|",
                         }));
    ASSERT_TRUE(printTransDetail(reports::TextPreview, d, DetailPrintWidths{}));
    expectGoldenHere(QStringLiteral("transaction_detail_pu.txt"), readFile(QStringLiteral("report.txt")));

    // Without a store every store's documents of the code are listed; a code
    // other than PU has no tax; chosen users with none chosen list nothing.
    p.store.clear();
    EXPECT_EQ(runTransDetail(p).rows.size(), 9);   // PU0003 of the ward store
    p.tc = QStringLiteral("DI");
    p.store = QStringLiteral("CS");
    const TransDetail di = runTransDetail(p);
    ASSERT_EQ(di.rows.size(), 5);
    EXPECT_EQ(di.rows[4].cells[dQty], QStringLiteral("35.00"));
    EXPECT_TRUE(di.rows[0].cells[dTaxAmt].isEmpty());
    p.allUsers = false;
    EXPECT_EQ(detail(runTransDetail(p)), QStringList{"|Grand Total||||||0.00||0.00|Y|"});
    dialogs->script().clearRecords();
    EXPECT_FALSE(printTransDetail(reports::TextPreview, runTransDetail(p), DetailPrintWidths{}));
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("Not date found")});
}

TEST_F(ValuationReportsTest, ExpiryBySupplierAndByGroupWithTotals)
{
    const ExpiryReport v = runExpiry(year(false));
    // B1 came from two suppliers (orange); B2 and G1 carry no MRP and take the
    // master rate ("*"); B1 expires within three months of the server date.
    EXPECT_EQ(text(expiry(v)), text(QStringList{
                             "SUP1|ALPHA PHARMA|G1|DRUGS|A001|B2|Aug/2026|12.00|10|120.00|*|||INV-7|PU0001|-1",
                             "SUP1|ALPHA PHARMA|G2|SURGICAL|B001|G1|Dec/2026|3.00|45|135.00|*|||INV-7|PU0001|-1",
                             "SUP1|ALPHA PHARMA|||Total||||55|255.00||Y||||65535",
                             "SUP2|BETA MEDICALS|G1|DRUGS|A001|B1|May/2026|16.00|90|1,440.00|R1||Y|INV-9|PU0002|33023",
                             "SUP2|BETA MEDICALS|||Total||||90|1,440.00||Y||||65535",
                             "|||||||||||||||-1",
                             "|GRAND TOTAL|||||||145|1,695.00||Y||||65280",
                         }));
    ASSERT_TRUE(printExpiry(reports::TextPreview, v, ExpiryPrintWidths{}));
    expectGoldenHere(QStringLiteral("expiry_vendorwise.txt"), readFile(QStringLiteral("report.txt")));

    const ExpiryReport g = runExpiry(year(true));
    EXPECT_EQ(text(expiry(g)), text(QStringList{
                             "SUP2|BETA MEDICALS|G1|DRUGS|A001|B1|May/2026|16.00|90|1,440.00|R1||Y|INV-9|PU0002|33023",
                             "SUP1|ALPHA PHARMA|G1|DRUGS|A001|B2|Aug/2026|12.00|10|120.00|*|||INV-7|PU0001|-1",
                             "||G1|DRUGS|Total||||100|1,560.00||Y||||65535",
                             "SUP1|ALPHA PHARMA|G2|SURGICAL|B001|G1|Dec/2026|3.00|45|135.00|*|||INV-7|PU0001|-1",
                             "||G2|SURGICAL|Total||||45|135.00||Y||||65535",
                             "|||||||||||||||-1",
                             "|||GRAND TOTAL|||||145|1,695.00||Y||||65280",
                         }));
    ASSERT_TRUE(printExpiry(reports::TextPreview, g, ExpiryPrintWidths{}));
    expectGoldenHere(QStringLiteral("expiry_groupwise.txt"), readFile(QStringLiteral("report.txt")));
}

// Opening stock is stock: its expired batch is listed with its own expiry and
// rate, under no supplier, as the expired items report lists it.
TEST_F(ValuationReportsTest, ExpiryListsExpiredOpeningStockBatches)
{
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, "
                                          "taxp, mrp, codefld1, Expdt, acode, gcode, sno) values ('A002', 'OI', 'R', "
                                          "%1, 'A002', 40, 5, 200, 0, 6, 'OS1', %2, '', 'CS', 1)")
                               .arg(common::sqlDateTime(at("2026-03-01 00:00:00")),
                                    common::sqlDateTime(at("2026-02-10 00:00:00"))));
    const ExpiryReport g = runExpiry(year(true));
    const QStringList rows = expiry(g);
    EXPECT_EQ(rows.filter(QStringLiteral("|G1|DRUGS|A002|OS1|Feb/2026|6.00|40|240.00|R1|")).size(), 1)
        << rows.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(printExpiry(reports::TextPreview, g, ExpiryPrintWidths{}));
    EXPECT_EQ(rtest::printFaults(QStringLiteral("report.txt"), readFile(QStringLiteral("report.txt"))), QStringList());
}

// A line that spells the item, batch and marks in lower case belongs to the
// same batch: the issue lowers B2's balance and makes no row of its own.
TEST_F(ValuationReportsTest, ExpiryTakesCodesAndMarksWithoutRegardToCase)
{
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, "
                                          "taxp, mrp, codefld1, acode, gcode, cancel, sno) values ('di0001', 'di', 'i', "
                                          "%1, 'a001', 4, 0, 0, 0, 0, 'b2', 'D1', 'cs', 'n', 1)")
                               .arg(common::sqlDateTime(at("2026-03-05 00:00:00"))));
    const QStringList rows = expiry(runExpiry(year(false)));
    // Which of the two spellings names the batch is the engine's choice.
    EXPECT_EQ(rows.filter(QStringLiteral("|A001|B2|"), Qt::CaseInsensitive).size(), 1)
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("|A001|B2|Aug/2026|12.00|6|72.00|*|"), Qt::CaseInsensitive).size(), 1)
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("|GRAND TOTAL|")).value(0), QStringLiteral("|GRAND TOTAL|||||||141|1,647.00||Y||||65280"));
}

// Batches are named by the item master whatever case the lines spell the
// item in, and by the group master whatever case the item master spells
// the group in; an item without a master has no name, group or master rate
// and comes before every group. Within a group the items go without regard
// to case, and each item's batches in order.
TEST_F(ValuationReportsTest, ExpiryNamesAndOrdersBatchesByTheMasters)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into igroup (code, name) values ('G3', 'DRESSINGS')"));
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, rate) values ('A003', 'SPLINT', 'G2', 4)"));
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, rate) values ('C001', 'BANDAGE', 'g3', 2)"));
    const char* lines[][4] = {{"C001", "C2", "0", "3"}, {"ZZ9", "Z1", "0", "7"}, {"a003", "S2", "5", "10"},
                              {"C001", "C1", "0", "1"}, {"A003", "S1", "6", "2"}};
    for (const auto& l : lines)
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, mrp, "
                                 "codefld1, Expdt, acode, gcode, sno) values ('OS0001', 'OI', 'R', %1, ?, ?, 1, 1, 0, ?, "
                                 "?, %2, '', 'CS', 1)")
                      .arg(common::sqlDateTime(at("2026-03-01 00:00:00")), common::sqlDateTime(at("2026-10-10 00:00:00"))),
                  {QString::fromLatin1(l[0]), QString::fromLatin1(l[3]), QString::fromLatin1(l[2]), QString::fromLatin1(l[1])});
    // The window's batches first read the masters of their items alone.
    for (const ExpiryPass pass : {ExpiryPass::WindowFirst, ExpiryPass::EveryBatch}) {
        SCOPED_TRACE(int(pass));
        const ExpiryPassAs as(pass);
        QStringList got;
        for (const ExpRow& row : runExpiry(year(true)).rows) {
            const auto& x = row.cells;
            if (x[eStatus].trimmed().isEmpty() && !x[eItemCode].trimmed().isEmpty())
                got << QStringList{x[eGroup].trimmed(), x[eGroupName], x[eItemCode].trimmed(), x[eItemName],
                                   x[eBatch].trimmed(), x[eMasterRate], x[eRate], x[eAmount]}
                           .join(QLatin1Char('|'));
        }
        EXPECT_EQ(text(got), text(QStringList{"||ZZ9||Z1|0|0.00|0.00",
                                              "G1|DRUGS|A001|PARACETAMOL|B1|12|16.00|1,440.00",
                                              "G1|DRUGS|A001|PARACETAMOL|B2|12|12.00|120.00",
                                              "G2|SURGICAL|A003|SPLINT|S1|4|6.00|12.00",
                                              "G2|SURGICAL|a003|SPLINT|S2|4|5.00|50.00",
                                              "G2|SURGICAL|B001|GAUZE|G1|3|3.00|135.00",
                                              "g3|DRESSINGS|C001|BANDAGE|C1|2|2.00|2.00",
                                              "g3|DRESSINGS|C001|BANDAGE|C2|2|2.00|6.00"}));
    }
}

// Suppliers are named from the party master whatever case a line spells
// their code in; a code the master lacks gets no name. A batch's supplier bill
// number is its receipt's header's, whatever case the line spells the
// document in; a receipt without a header gives none.
TEST_F(ValuationReportsTest, ExpiryNamesSuppliersWithoutRegardToCase)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into StoreBill (billno, tc, storedate, acode, gcode, pbillno) values "
                             "('PU0091', 'PU', %1, 'SUP2', 'CS', 'INV-91')")
                  .arg(common::sqlDateTime(at("2026-03-05 00:00:00"))));
    const char* receipts[][3] = {{"pu0091", "B91", "sup2"}, {"pu0092", "B92", "NOSUCH"}};
    for (const auto& r : receipts)
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, rate, amt, taxp, mrp, "
                                 "codefld1, Expdt, acode, gcode, sno) values (?, 'PU', 'R', %1, 'A001', 5, 10, 50, 0, "
                                 "12, ?, %2, ?, 'CS', 1)")
                      .arg(common::sqlDateTime(at("2026-03-05 00:00:00")), common::sqlDateTime(at("2026-09-30 00:00:00"))),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    QStringList got;
    for (const ExpRow& row : runExpiry(year(false)).rows)
        if (row.cells[eBatch].trimmed().startsWith(QLatin1String("B9")))
            got << row.cells[eBatch].trimmed() + QLatin1Char('|') + row.cells[eVendorCode].trimmed() + QLatin1Char('|')
                       + row.cells[eVendorName] + QLatin1Char('|') + row.cells[eVendorBillNo];
    EXPECT_EQ(got, (QStringList{"B92|NOSUCH||", "B91|sup2|BETA MEDICALS|INV-91"})) << got.join(QLatin1Char(0x0a)).toStdString();
}

TEST_F(ValuationReportsTest, ExpiryWindowAndMinimumRate)
{
    ExpiryParams p = year(false);
    p.minRate = 10.0;   // the receipt rate is tested, not the master's
    ExpiryReport r = runExpiry(p);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0].cells[eBatch].trimmed(), QStringLiteral("B1"));
    p = year(true);
    p.from = QDate(2026, 12, 31);   // an expiry on the last day is listed
    p.to = QDate(2026, 12, 31);
    r = runExpiry(p);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0].cells[eItemCode].trimmed(), QStringLiteral("B001"));
    p.from = p.to = QDate(2027, 1, 1);
    EXPECT_TRUE(runExpiry(p).rows.isEmpty());
    dialogs->script().clearRecords();
    EXPECT_FALSE(printExpiry(reports::TextPreview, ExpiryReport{}, ExpiryPrintWidths{}));
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("Report Failed ! make sure that data Grid is Not blank ")});
}

TEST_F(ValuationReportsTest, ValuationAtEachBasis)
{
    // P1: 10 + 0 + 10 - 5 - 2 = 13 (the cancelled receipt and May's count
    // nothing); Z9 has no master row; P3 has no price anywhere.
    struct Case {
        const char* basis;
        const char* p1;
        const char* z9;
        const char* total;
    };
    const Case cases[] = {
        {"Last Purchase", "G1|P1|13|11.00|143.00|", "|Z9|-1|0.00|0.00|*", "total 16 143.00"},
        {"Last Sale", "G1|P1|13|20.00|260.00|", "|Z9|-1|5.00|-5.00|", "total 16 255.00"},
        {"Sale Price In Master", "G1|P1|13|12.00|156.00|", "|Z9|-1|0.00|0.00|*", "total 16 156.00"},
        {"Purchase Price In Master", "G1|P1|13|8.00|104.00|", "|Z9|-1|0.00|0.00|*", "total 16 104.00"},
        {"Ask Rate", "G1|P1|13|9.00|117.00|", "|Z9|-1|0.00|0.00|*", "total 16 117.00"},
        // 210 over 20: a line of no quantity adds nothing to the divisor.
        {"Average Rate", "G1|P1|13|10.50|136.50|", "|Z9|-1|0.00|0.00|*", "total 16 136.50"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.basis);
        const Valuation v = runValuation(valuation(k.basis));
        EXPECT_EQ(figures(v), (QStringList{QString::fromLatin1(k.z9), QString::fromLatin1(k.p1),
                                           QStringLiteral("G2|P3|4|0.00|0.00|*"), QString::fromLatin1(k.total)}));
    }
    // Zero balances on request; a group; an unknown basis lists nothing.
    EXPECT_EQ(runValuation(valuation("Purchase Price In Master", true)).rows.size(), 4);
    ValuationParams g = valuation("Sale Price In Master");
    g.grp = QStringLiteral("G1");
    EXPECT_EQ(figures(runValuation(g)), (QStringList{"G1|P1|13|12.00|156.00|", "total 13 156.00"}));
    EXPECT_TRUE(runValuation(valuation("Mean Rate")).rows.isEmpty());
}

// The average rate is with the tax paid, as stock in hand values it, and an
// item bought at no rate falls back to the master's rate with its tax; the
// master-price basis stays the master's own price.
TEST_F(ValuationReportsTest, AverageRateCarriesTheTaxAsStockInHandDoes)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into item (CODE, name, grp, Prate, rate, orate, TAXP) values "
                             "('T1', 'TABLET', 'G3', 10, 12, 0, 5), ('T2', 'SYRUP', 'G3', 8, 9, 0, 12.5)"));
    const QString dateCol = common::quoteName(QStringLiteral("date"));
    c.execute(QStringLiteral("insert into billtr (tc, RI, %1, icode, qty, rate, amt, taxp) values "
                             "('PU', 'R', %2, 'T1', 10, 10, 100, 5), ('SR', 'S', %2, 'T2', 2, 9, 18, 12.5)")
                  .arg(dateCol, common::sqlDateTime(QDateTime(QDate(2026, 4, 15), QTime(10, 0)))));
    const auto g3 = [](const Valuation& v) { return figures(v).filter(QStringLiteral("G3|")); };
    for (const bool plainSql : {false, true}) {
        SCOPED_TRACE(plainSql ? "plain SQL" : "engine's own");
        std::optional<stockrep::PlainSqlSums> plain;
        if (plainSql)
            plain.emplace();
        // By name: SYRUP first. T2: 8 x 1.125 = 9.00, marked; T1: 100 x 1.05 / 10 = 10.50.
        EXPECT_EQ(g3(runValuation(valuation("Average Rate"))),
                  (QStringList{"G3|T2|2|9.00|18.00|*", "G3|T1|10|10.50|105.00|"}));
        EXPECT_EQ(g3(runValuation(valuation("Purchase Price In Master"))),
                  (QStringList{"G3|T2|2|8.00|16.00|", "G3|T1|10|10.00|100.00|"}));
    }
}

// Each engine's faster valuation (plain text first on PostgreSQL, the last
// line found by one function on SQLite) gives the same rows as the plain SQL
// at every basis, over codes and marks in other cases and two purchases of
// an item at its last moment (the higher rate counts).
TEST_F(ValuationReportsTest, ValuationAgreesWithPlainSqlOverCodesAndMarksInOtherCases)
{
    const char* const extra[] = {
        "('pu', 'r', '2026-04-22 10:00:00', 'p2', 6, 3, 18, null)",
        "('Pu', 'R', '2026-04-22 10:00:00', 'P2', 4, 3.5, 14, 'n')",
        "('sa', 'i', '2026-04-23 10:00:00', 'p2', 1, 6, 6, null)",
        "('PU', 'R', '2026-04-24 10:00:00', 'p2', 9, 40, 360, 'y')",
    };
    const QString dateCol = common::quoteName(QStringLiteral("date"));
    for (const char* row : extra)
        gDbConnection->execute(QStringLiteral("insert into billtr (tc, RI, %1, icode, qty, rate, amt, cancel) values %2")
                                   .arg(dateCol, QLatin1String(row)));
    for (const QString& basis : rateBases()) {
        SCOPED_TRACE(basis.toStdString());
        const QByteArray b = basis.toLatin1();
        const QStringList fast = figures(runValuation(valuation(b.constData())));
        QStringList plain;
        {
            const stockrep::PlainSqlSums plainSql;
            plain = figures(runValuation(valuation(b.constData())));
        }
        // Which spelling of a code names its row is the engine's choice.
        EXPECT_EQ(fast.join(QLatin1Char('\n')).toUpper(), plain.join(QLatin1Char('\n')).toUpper());
        // P2's lines in either spelling make one row: 20 - 20 + 6 + 4 - 1.
        EXPECT_EQ(fast.filter(QRegularExpression(QStringLiteral("^G2\\|P2\\|9\\|"), QRegularExpression::CaseInsensitiveOption)).size(), 1)
            << fast.join('\n').toStdString();
    }
    // The last purchase of P2 is its two lines of 22 April: the higher rate.
    const QStringList last = figures(runValuation(valuation("Last Purchase")));
    EXPECT_EQ(last.filter(QRegularExpression(QStringLiteral("^G2\\|P2\\|"), QRegularExpression::CaseInsensitiveOption))
                  .join(QLatin1Char(';'))
                  .toUpper(),
              QStringLiteral("G2|P2|9|3.50|31.50|"));
}

// A database made before the bill-line index gets it at start-up; the
// index changes no figure of the last-rate valuations.
TEST_F(ValuationReportsTest, BillLineIndexIsMadeAtStartUpAndChangesNoFigure)
{
    const QStringList purchase = figures(runValuation(valuation("Last Purchase")));
    const QStringList sale = figures(runValuation(valuation("Last Sale")));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(*gDbConnection));
    gDbConnection->execute(QStringLiteral("drop index billtr_ICode_Date"));
    EXPECT_FALSE(first::stockIndexesPresent(*gDbConnection));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(*gDbConnection));
    EXPECT_EQ(figures(runValuation(valuation("Last Purchase"))), purchase);
    EXPECT_EQ(figures(runValuation(valuation("Last Sale"))), sale);
}

// SQLite sums the expiry report's lines in one function; the plain SQL every
// engine runs gives the same rows, over marks in either case, a cancelled
// receipt, a line without a batch, opening stock, and batches (one with a
// code, one without) received on three documents, whose
// supplier bill is the highest of the three headers'.
TEST_F(ValuationReportsTest, ExpirySumsAgreeWithPlainSql)
{
    const char* const extra[] = {
        "('di0001', 'di', 'i', 'a001', 4, 0, 'b2', null, 'D1', 'n')",
        "('PU0009', 'pu', 'r', 'A002', 7, 9, null, '2026-07-01 00:00:00', 'SUP2', null)",
        "('PU0010', 'PU', 'R', 'A002', 5, 4, 'C1', '2026-09-01 00:00:00', 'SUP1', 'Y')",
        "('A001', 'OI', 'R', 'A001', 8, 6, 'OS1', '2026-02-10 00:00:00', '', null)",
        "('PU0031', 'PU', 'R', 'A003', 5, 7, 'T3', '2026-10-01 00:00:00', 'SUP1', null)",
        "('PU0032', 'PU', 'R', 'A003', 5, 7, 'T3', '2026-10-01 00:00:00', 'SUP2', null)",
        "('pu0033', 'pu', 'r', 'A003', 5, 7, 'T3', '2026-10-01 00:00:00', 'SUP1', null)",
        "('PU0034', 'PU', 'R', 'A003', 2, 7, null, '2026-11-01 00:00:00', 'SUP1', null)",
        "('PU0035', 'PU', 'R', 'A003', 2, 7, null, '2026-11-01 00:00:00', 'SUP1', null)",
        "('PU0036', 'PU', 'R', 'A003', 2, 7, null, '2026-11-01 00:00:00', 'SUP1', null)",
    };
    for (const char* row : extra)
        vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, qty, mrp, codefld1, Expdt, "
                                              "acode, cancel) values %1")
                                   .arg(QLatin1String(row)));
    const char* const headers[][2] = {{"PU0031", "INV-31"}, {"PU0032", "INV-39"}, {"PU0033", "INV-35"},
                                      {"PU0034", "INV-40"}, {"PU0035", "INV-48"}, {"PU0036", "INV-44"}};
    for (const auto& h : headers)
        gDbConnection->execute(QStringLiteral("insert into StoreBill (billno, tc, acode, gcode, pbillno) values "
                                              "(?, 'PU', 'SUP1', 'CS', ?)"),
                               {QString::fromLatin1(h[0]), QString::fromLatin1(h[1])});
    for (const bool groupWise : {false, true}) {
        ExpiryParams p = year(groupWise);
        p.from = QDate(2000, 1, 1);
        const QStringList fast = expiry(runExpiry(p));
        QStringList plain;
        {
            const stockrep::PlainSqlSums plainSql;
            plain = expiry(runExpiry(p));
        }
        EXPECT_EQ(text(fast), text(plain)) << groupWise;
        EXPECT_EQ(fast.filter(QStringLiteral("|A002|")).size(), 2) << text(fast);
        const auto bill = [&fast](const char* batch) {
            return fast.filter(QStringLiteral("|A003|%1|").arg(QLatin1String(batch)), Qt::CaseInsensitive).value(0)
                .section(QLatin1Char('|'), 13, 13);
        };
        EXPECT_EQ(bill("T3"), "INV-39") << text(fast);
        EXPECT_EQ(bill(""), "INV-48") << text(fast);
    }
}

// The expiry report reads the item and batch index alone, in its order, on
// both engines; a database made before the index gets it at start-up, and
// the index changes no figure.
TEST_F(ValuationReportsTest, ExpiryReadsTheItemBatchIndex)
{
    db::Connection& c = *gDbConnection;
    const QStringList before = expiry(runExpiry(year(false)));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    c.execute(QStringLiteral("drop index StoreBillTr_ItemBatch_Cover"));
    EXPECT_FALSE(first::stockIndexesPresent(c));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    const bool pg = c.engine() == db::Engine::Postgres;
    if (pg)
        c.execute(QStringLiteral("vacuum analyze StoreBillTr"));

    QString read;
    c.setStatementObserver([&read, &c](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String(" as BalanceQty"), Qt::CaseInsensitive)
            && sql.contains(QLatin1String("from StoreBillTr"), Qt::CaseInsensitive))
            read = withValues(c, sql, binds);
    });
    EXPECT_EQ(expiry(runExpiry(year(false))), before);
    c.setStatementObserver({});
    ASSERT_FALSE(read.isEmpty());
    if (pg) {
        // The planner's settings of the report are the connection's again.
        EXPECT_EQ(c.scalar(QStringLiteral("select current_setting('enable_seqscan') || current_setting('enable_hashagg') "
                                          "|| current_setting('enable_nestloop') || current_setting('enable_mergejoin')"))
                      .toString(),
                  QStringLiteral("onononon"));
    }

    // A table this small is read whole unless told otherwise; what matters
    // is that the index can serve the read by itself.
    const QString plan = vqtest::queryPlan(c, read, {QStringLiteral("enable_seqscan"), QStringLiteral("enable_hashagg")});
    if (pg) {
        EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan using storebilltr_itembatch_cover on storebilltr")))
            << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains(QLatin1String("SCAN StoreBillTr USING COVERING INDEX StoreBillTr_ItemBatch_Cover")))
            << plan.toStdString();
    }
}

// The batches' supplier bill numbers come from one join of the lines to
// their headers in the grouped pass, not from a statement per batch received
// on several documents; and the window and the lowest rate are the
// statement's, so only the batches shown leave the server.
TEST_F(ValuationReportsTest, ExpiryStatementJoinsTheHeadersOnceAndKeepsToItsWindow)
{
    db::Connection& c = *gDbConnection;
    first::createStockIndexes();
    QString read;
    c.setStatementObserver([&read, &c](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String(" as BalanceQty"), Qt::CaseInsensitive)
            && sql.contains(QLatin1String("from StoreBillTr"), Qt::CaseInsensitive))
            read = withValues(c, sql, binds);
    });
    ExpiryParams p = year(true);
    p.from = p.to = QDate(2026, 12, 31);
    const ExpiryReport r = runExpiry(p);
    c.setStatementObserver({});
    ASSERT_FALSE(read.isEmpty());
    ASSERT_EQ(r.rows.size(), 4);   // G1, its group's total, the empty row, the grand total
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from (") + read + QStringLiteral(") b")).toInt(), 1) << read.toStdString();
    // B1 came on two documents; its number is the later supplier bill's.
    p = year(false);
    EXPECT_EQ(expiry(runExpiry(p)).filter(QStringLiteral("|A001|B1|")).value(0).section(QLatin1Char('|'), 13, 13),
              QStringLiteral("INV-9"));
    const QString plan = vqtest::queryPlan(c, read);
    EXPECT_FALSE(plan.contains(QLatin1String("SubPlan")) || plan.contains(QLatin1String("CORRELATED")))
        << plan.toStdString();
}

// Batches around short windows: one received in two stores (its expiry the
// earlier store's, its balance both stores'), one taken out to nothing in
// the store that received it and one taken out of another store, one
// without a number, one whose later receipt was cancelled, one received
// with no expiry, and codes spelt in lower case.
class ExpiryWindowsTest : public ValuationReportsTest {
protected:
    void SetUp() override
    {
        ValuationReportsTest::SetUp();
        first::createStockIndexes();
        db::Connection& c = *gDbConnection;
        struct Line {
            const char *billno, *tc, *ri, *icode, *batch;
            double qty, mrp;
            const char *expdt, *acode, *store, *cancel;
        };
        const Line lines[] = {
            {"PU0004", "PU", "R", "A002", "C1", 5, 9, "2026-11-20", "SUP2", "CS", "N"},
            {"di0004", "di", "i", "a002", "c1", 2, 0, nullptr, "D1", "ws", "N"},
            {"PU0005", "PU", "R", "A001", "B3", 10, 14, "2026-07-10", "SUP1", "CS", "N"},
            {"DI0005", "DI", "I", "A001", "B3", 10, 0, nullptr, "D1", "CS", "N"},
            {"PU0006", "PU", "R", "B001", "G2", 6, 4, "2026-07-20", "SUP1", "CS", "N"},
            {"DI0006", "DI", "I", "B001", "G2", 6, 0, nullptr, "D1", "WS", "N"},
            {"PU0007", "PU", "R", "B001", nullptr, 4, 5, "2026-07-05", "SUP2", "CS", "N"},
            {"DI0007", "DI", "I", "B001", nullptr, 1, 0, nullptr, "D1", "CS", "N"},
            {"PU0008", "PU", "R", "A001", "B4", 5, 13, "2026-07-01", "SUP1", "CS", "Y"},
            {"PU0009", "PU", "R", "A001", "B4", 5, 13, "2026-09-01", "SUP1", "CS", "N"},
            {"PU0010", "PU", "R", "A002", "N1", 3, 6, nullptr, "SUP1", "CS", "N"},
        };
        for (const Line& l : lines) {
            const QVariant exp = l.expdt ? QVariant(at((std::string(l.expdt) + " 00:00:00").c_str())) : QVariant();
            const QVariant batch = l.batch ? QVariant(QString::fromLatin1(l.batch)) : QVariant();
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, mrp, "
                                                       "codefld1, Expdt, acode, gcode, cancel, sno) values "
                                                       "(?,?,?,%1,?,?,?,?,?,?,?,?,1)")
                                            .arg(common::sqlDateTime(at("2026-05-02 10:00:00"))),
                                        {l.billno, l.tc, l.ri, l.icode, l.qty, l.mrp, batch, exp, l.acode, l.store,
                                         l.cancel});
        }
        const char* const heads[][2] = {{"PU0004", "INV-4"}, {"PU0005", "INV-5"}, {"PU0009", "INV-9B"}};
        for (const auto& h : heads)
            c.execute(QStringLiteral("insert into StoreBill (billno, tc, acode, gcode, pbillno) values (?, 'PU', 'SUP1', "
                                     "'CS', ?)"),
                      {QString::fromLatin1(h[0]), QString::fromLatin1(h[1])});
    }

    // The batch rows and totals of a window, by supplier.
    static QStringList rows(const QDate& from, const QDate& to)
    {
        ExpiryParams p = year(false);
        p.from = from;
        p.to = to;
        QStringList out;
        for (const ExpRow& row : runExpiry(p).rows) {
            const auto& x = row.cells;
            out << QStringList{x[eVendorCode].trimmed().toUpper(), x[eItemCode].trimmed().toUpper(),
                               x[eBatch].trimmed().toUpper(), x[eExpiry], x[eRate], x[eQty], x[eAmount], x[eStatus],
                               x[eDiffVendor], x[eVendorBillNo].trimmed(), x[eOurSno].trimmed().toUpper()}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(ExpiryWindowsTest, ShortAndLongWindowsListTheBatchesOfTheirWindow)
{
    struct Case {
        const char* what;
        QDate from, to;
        QStringList rows;
    };
    const QString gap = QStringLiteral("||||||||||");
    const Case cases[] = {
        {"no batch", QDate(2028, 1, 1), QDate(2028, 12, 31), {}},
        {"every batch", QDate(2000, 1, 1), QDate(2030, 12, 31),
         {"SUP1|A001|B2|Aug/2026|12.00|10|120.00|||INV-7|PU0001", "SUP1|A001|B4|Jul/2026|13.00|5|65.00|||INV-9B|PU0009",
          "SUP1|B001|G1|Dec/2026|3.00|45|135.00|||INV-7|PU0001", "SUP1|TOTAL||||60|320.00|Y|||",
          "SUP2|A001|B1|May/2026|16.00|90|1,440.00||Y|INV-9|PU0002", "SUP2|A002|C1|Nov/2026|9.00|13|117.00||Y|INV-4|PU0004",
          "SUP2|B001||Jul/2026|5.00|3|15.00||||PU0007", "SUP2|TOTAL||||106|1,572.00|Y|||", gap,
          "|||||166|1,892.00|Y|||"}},
        {"May: B1's earlier receipt", QDate(2026, 5, 1), QDate(2026, 5, 31),
         {"SUP2|A001|B1|May/2026|16.00|90|1,440.00||Y|INV-9|PU0002", "SUP2|TOTAL||||90|1,440.00|Y|||", gap,
          "|||||90|1,440.00|Y|||"}},
        {"June: B1's later receipt only", QDate(2026, 6, 1), QDate(2026, 6, 30), {}},
        // B3 and G2 hold nothing; B4's cancelled receipt gives its expiry.
        {"July", QDate(2026, 7, 1), QDate(2026, 7, 31),
         {"SUP1|A001|B4|Jul/2026|13.00|5|65.00|||INV-9B|PU0009", "SUP1|TOTAL||||5|65.00|Y|||",
          "SUP2|B001||Jul/2026|5.00|3|15.00||||PU0007", "SUP2|TOTAL||||3|15.00|Y|||", gap, "|||||8|80.00|Y|||"}},
        {"November: two stores", QDate(2026, 11, 1), QDate(2026, 11, 30),
         {"SUP2|A002|C1|Nov/2026|9.00|13|117.00||Y|INV-4|PU0004", "SUP2|TOTAL||||13|117.00|Y|||", gap,
          "|||||13|117.00|Y|||"}},
        {"March 2027: the other store's later receipt", QDate(2027, 3, 1), QDate(2027, 3, 31), {}},
        {"the zero date", QDate(1899, 12, 1), QDate(1900, 1, 31),
         {"SUP1|A002|N1|Dec/1899|6.00|3|18.00||||PU0010", "SUP1|TOTAL||||3|18.00|Y|||", gap, "|||||3|18.00|Y|||"}},
    };
    // The window's batches first, every line summed, and the report's own
    // choice by the window give the same rows.
    for (const ExpiryPass pass : {ExpiryPass::ByWindow, ExpiryPass::WindowFirst, ExpiryPass::EveryBatch}) {
        const ExpiryPassAs as(pass);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + " pass " + std::to_string(int(pass)));
            EXPECT_EQ(text(rows(k.from, k.to)), text(k.rows));
        }
    }
}

// Over windows of every length from one day to the whole span, ending and
// starting on every month, by group and by supplier, with a lowest rate or
// none, the two ways give the same rows, in the engine's own sums and in
// plain SQL.
TEST_F(ExpiryWindowsTest, TheWindowsBatchesFirstGiveWhatEveryLineGives)
{
    // A batch received on three documents (its supplier bill the highest of
    // their headers') and one on two without a number.
    const char* const extra[][4] = {{"PU0011", "PU", "T9", "INV-11"}, {"pu0012", "pu", "t9", "INV-19"},
                                     {"PU0013", "PU", "T9", "INV-15"}, {"PU0014", "PU", nullptr, "INV-14"},
                                     {"PU0015", "PU", nullptr, "INV-12"}};
    for (const auto& e : extra) {
        vqtest::fixture(*gDbConnection)
            ->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, qty, mrp, codefld1, Expdt, acode, "
                                     "gcode, sno) values (?, ?, 'R', 'A003', 2, 7, ?, %1, 'SUP1', 'CS', 1)")
                          .arg(common::sqlDateTime(at("2026-10-05 00:00:00"))),
                      {QString::fromLatin1(e[0]), QString::fromLatin1(e[1]),
                       e[2] ? QVariant(QString::fromLatin1(e[2])) : QVariant()});
        gDbConnection->execute(QStringLiteral("insert into StoreBill (billno, tc, acode, gcode, pbillno) values "
                                              "(?, 'PU', 'SUP1', 'CS', ?)"),
                               {QString::fromLatin1(e[0]).toUpper(), QString::fromLatin1(e[3])});
    }
    const QStringList october = rows(QDate(2026, 10, 1), QDate(2026, 10, 31));
    EXPECT_EQ(october.filter(QStringLiteral("|A003|T9|")).value(0).section(QLatin1Char('|'), 9, 9), QStringLiteral("INV-19"))
        << text(october);
    EXPECT_EQ(october.filter(QStringLiteral("|A003||")).value(0).section(QLatin1Char('|'), 9, 9), QStringLiteral("INV-14"))
        << text(october);
    const QDate days[] = {QDate(2026, 1, 1),  QDate(2026, 2, 10), QDate(2026, 5, 20),  QDate(2026, 5, 21),
                          QDate(2026, 6, 15), QDate(2026, 7, 1),  QDate(2026, 7, 10),  QDate(2026, 9, 1),
                          QDate(2026, 10, 5), QDate(2026, 11, 20), QDate(2026, 12, 31), QDate(2027, 3, 10),
                          QDate(2027, 6, 1)};
    int listed = 0;
    for (const QDate& from : days)
        for (const QDate& to : days) {
            if (to < from)
                continue;
            for (const bool groupWise : {false, true})
                for (const char* minRate : {"", "10"}) {
                    std::optional<stockrep::PlainSqlSums> plainSql;
                    if (groupWise && *minRate)
                        plainSql.emplace();
                    ExpiryParams p = year(groupWise);
                    p.from = from;
                    p.to = to;
                    if (*minRate)
                        p.minRate = QString::fromLatin1(minRate).toDouble();
                    QStringList first, every;
                    {
                        const ExpiryPassAs as(ExpiryPass::WindowFirst);
                        first = expiry(runExpiry(p));
                    }
                    {
                        const ExpiryPassAs as(ExpiryPass::EveryBatch);
                        every = expiry(runExpiry(p));
                    }
                    // Which spelling of a code names its row is the engine's choice.
                    EXPECT_EQ(first.join(QLatin1Char('\n')).toUpper().toStdString(),
                              every.join(QLatin1Char('\n')).toUpper().toStdString())
                        << from.toString(Qt::ISODate).toStdString() << " to " << to.toString(Qt::ISODate).toStdString()
                        << " group " << groupWise << " rate " << minRate << " plain SQL " << plainSql.has_value();
                    listed += int(every.size());
                }
        }
    EXPECT_GT(listed, 0);
}

// A short window's batches are found by the expiry index and their lines
// by the item and batch index: no pass over every line. A database made
// before the expiry index gets it at start-up.
TEST_F(ExpiryWindowsTest, AShortWindowSeeksItsBatches)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("drop index StoreBillTr_Expiry"));
    EXPECT_FALSE(first::stockIndexesPresent(c));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    const bool pg = c.engine() == db::Engine::Postgres;
    if (pg)
        c.execute(QStringLiteral("vacuum analyze StoreBillTr"));
    QString read;
    c.setStatementObserver([&read, &c](const QString& sql, const QVariantList& binds) {
        if (sql.contains(QLatin1String(" as BalanceQty"), Qt::CaseInsensitive))
            read = withValues(c, sql, binds);
    });
    // The report's own choice: a window of years reads every line once.
    rows(QDate(2000, 1, 1), QDate(2030, 12, 31));
    EXPECT_FALSE(read.contains(QLatin1String("select distinct"))) << read.toStdString();
    const QStringList got = rows(QDate(2026, 7, 1), QDate(2026, 7, 31));
    c.setStatementObserver({});
    ASSERT_EQ(got.size(), 6) << text(got);
    ASSERT_TRUE(read.contains(QLatin1String("select distinct"))) << read.toStdString();
    const QString plan = vqtest::queryPlan(c, read);
    if (pg) {
        EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan using storebilltr_expiry on storebilltr")))
            << plan.toStdString();
        EXPECT_TRUE(plan.contains(QLatin1String("Index Only Scan using storebilltr_itembatch_cover on storebilltr")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan on storebilltr"))) << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains(QLatin1String("USING COVERING INDEX StoreBillTr_Expiry (expdt>? AND expdt<?)"), Qt::CaseInsensitive))
            << plan.toStdString();
        EXPECT_TRUE(plan.contains(QLatin1String("SEARCH StoreBillTr USING COVERING INDEX StoreBillTr_ItemBatch_Cover")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("SCAN StoreBillTr"))) << plan.toStdString();
    }
}

TEST_F(ValuationReportsTest, ValuationPrintGroupsByItemGroup)
{
    const Valuation v = runValuation(valuation("Last Purchase"));
    ASSERT_TRUE(printValuation(reports::TextPreview, v, ValuationPrintWidths{}));
    expectGoldenHere(QStringLiteral("valuation_last_purchase.txt"), readFile(QStringLiteral("report.txt")));
    dialogs->script().clearRecords();
    EXPECT_FALSE(printValuation(reports::TextPreview, Valuation{}, ValuationPrintWidths{}));
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral(" Sorry!!!!  No Data Found ")});
}

TEST_F(ValuationReportsTest, AskRateIsWrittenOnlyForAUserWithTheRight)
{
    Valuation v = runValuation(valuation("Ask Rate"));
    ASSERT_EQ(v.rows[1].cells[vCode].trimmed(), QStringLiteral("P1"));
    auto orate = [] {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select max(orate) from item where code = 'P1'"));
        return rs.value(0).toDouble();
    };
    const QString saved = gUserRole;
    gUserRole = QStringLiteral("CLERK");
    dialogs->script().clearRecords();
    EXPECT_FALSE(commitAskRate(v, 1, 9.5));
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("You need Manager password to access this option")});
    EXPECT_EQ(orate(), 9.0);
    EXPECT_EQ(v.rows[1].cells[vValue], QStringLiteral("117.00"));
    gUserRole = QStringLiteral("MANAGER");
    EXPECT_TRUE(commitAskRate(v, 1, 9.555));
    EXPECT_DOUBLE_EQ(orate(), 9.555);
    EXPECT_EQ(v.rows[1].cells[vRate], QStringLiteral("9.56"));
    // Valued at the rate as stored, rounded once: 13 x 9.555 = 124.215, not 13 x 9.56.
    EXPECT_EQ(v.rows[1].cells[vValue], QStringLiteral("124.22"));
    EXPECT_EQ(v.totalValueText, QStringLiteral("124.22"));
    gUserRole = saved;
}

TEST_F(ValuationReportsTest, SummaryFormShowsCountsAndOpensTheDetailOfARow)
{
    frmtransSummary f;
    f.txtstore->setText(QStringLiteral("CS"));
    f.zuFdate->setDate(QDate(2026, 4, 1));
    f.zuTdate->setDate(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(f.CmdShow);
    ASSERT_EQ(f.fg1->rows(), 6);   // heading, four codes, the empty row
    EXPECT_FALSE(f.CmdShow->isEnabled());
    int pu = 0;
    for (int r = 1; r < f.fg1->rows(); ++r)
        if (f.fg1->textMatrix(r, 2).trimmed() == QLatin1String("PU"))
            pu = r;
    ASSERT_GT(pu, 0);
    EXPECT_EQ(f.fg1->textMatrix(pu, 0), QStringLiteral("Goods Receipt Notes"));
    EXPECT_EQ(f.fg1->textMatrix(pu, 1), QStringLiteral("2"));
    f.fg1->setRow(pu);
    f.ShowTransDetrail();
    frmTransactionDetails* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<frmTransactionDetails*>(w))
            d = x;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Goods Receipt Notes(PU)"));
    EXPECT_EQ(d->fg1->textMatrix(d->fg1->rows() - 2, dAmount), QStringLiteral("1,420.00"));
    delete d;
    // A blank store: the message, then the result state until Clear.
    vqtest::Keyboard::pressButton(f.cmdClear);
    f.txtstore->clear();
    dialogs->script().clearRecords();
    vqtest::Keyboard::pressButton(f.CmdShow);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("Please enter Sotre Name")});
    EXPECT_TRUE(f.cmdClear->isEnabled());
}

TEST_F(ValuationReportsTest, ExpiryFormShowsTheGridAndNeedsResetForANewList)
{
    frmexpire f;
    EXPECT_TRUE(f.optVendorwise->isChecked());
    f.fDate->setDate(QDate(2026, 1, 1));
    f.tDate->setDate(QDate(2026, 12, 31));
    f.optgroupwise->setChecked(true);
    vqtest::Keyboard::pressButton(f.cmdShow);
    EXPECT_FALSE(f.cmdShow->isEnabled());
    ASSERT_EQ(f.fg1->rows(), 8);
    EXPECT_EQ(f.fg1->textMatrix(7, eGroupName), QStringLiteral("GRAND TOTAL"));
    vqtest::Keyboard::pressButton(f.cmdReset);
    EXPECT_TRUE(f.cmdShow->isEnabled());
    EXPECT_TRUE(f.optVendorwise->isChecked());
    f.fDate->setDate(QDate(2030, 1, 1));
    f.tDate->setDate(QDate(2030, 1, 2));
    dialogs->script().clearRecords();
    vqtest::Keyboard::pressButton(f.cmdShow);
    EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("No Data Found")});
    EXPECT_TRUE(f.cmdShow->isEnabled());
}

// The Minimum Rate is a figure box of two decimals, nothing below zero: a
// text that is no such figure is refused on Tab and on Show, the box keeping
// it, no list shown; a figure typed lists by it and heads the print with it.
TEST_F(ValuationReportsTest, ExpiryMinimumRateTakesOnlyAFigure)
{
    using vqtest::Keyboard;
    frmexpire f;
    Keyboard::activate(&f);
    f.fDate->setDate(QDate(2026, 1, 1));
    f.tDate->setDate(QDate(2026, 12, 31));
    for (const char* typed : {"1e1", "0,500", ",500", "-5", "12,50", "2.555"}) {
        SCOPED_TRACE(typed);
        Keyboard::focusOn(f.minRateValue);
        Keyboard::retype(QString::fromLatin1(typed));
        dialogs->script().clearRecords();
        Keyboard::tab();
        EXPECT_EQ(dialogs->script().messages().size(), 1);
        EXPECT_EQ(Keyboard::focused(), f.minRateValue);
        EXPECT_EQ(f.minRateValue->text(), QString::fromLatin1(typed));
        dialogs->script().clearRecords();
        Keyboard::press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(dialogs->script().messages().size(), 1);
        EXPECT_EQ(Keyboard::focused(), f.minRateValue);
        EXPECT_TRUE(f.cmdShow->isEnabled());
        EXPECT_FALSE(f.gridFrame->isVisible());
        EXPECT_TRUE(f.report().rows.isEmpty());
    }
    Keyboard::retype(QStringLiteral("10"));
    Keyboard::tab();
    dialogs->script().clearRecords();
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(dialogs->script().messages(), QStringList{});
    ASSERT_FALSE(f.cmdShow->isEnabled());
    // Only the batch received at 16.00 holds a receipt rate of 10 or more.
    ASSERT_FALSE(f.report().rows.isEmpty());
    for (const ExpRow& row : f.report().rows)
        if (!row.cells[eBatch].trimmed().isEmpty())
            EXPECT_EQ(row.cells[eBatch].trimmed(), QStringLiteral("B1"));
    auto* out = f.PrintFrame1->findChild<QComboBox*>(QStringLiteral("cboOutput"));
    out->setFocus();
    for (int i = 0; i < 6; ++i)
        Keyboard::press(Qt::Key_Up);
    for (int i = 0; i < 3 && out->currentText() != QLatin1String("Text preview"); ++i)
        Keyboard::press(Qt::Key_Down);
    ASSERT_EQ(out->currentText(), "Text preview");
    f.PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->setFocus();
    Keyboard::press(Qt::Key_Space);
    const QString printed = QString::fromLatin1(readFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Items with MRP Greater than 10.00 are included"))) << printed.toStdString();
}

TEST_F(ValuationReportsTest, ValuationFormOpensFromItsParametersAndEscInTheRangeKeepsTheDate)
{
    sinformval params;
    EXPECT_EQ(params.Label1->text(), QStringLiteral(" Stock Valuation"));
    ASSERT_EQ(params.Combo1->count(), 6);
    EXPECT_EQ(params.Combo1->currentText(), QStringLiteral("Last Purchase"));
    params.sdate->setDate(QDate(2026, 4, 30));
    params.Combo1->setCurrentIndex(5);
    auto shownValuation = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<sinvalue*>(w); s && s->isVisible())
                return s;
        return static_cast<sinvalue*>(nullptr);
    };
    vqtest::Keyboard::pressButton(params.Command1);
    sinvalue* v = shownValuation();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tdate->text(), QStringLiteral("30/Apr/2026"));
    EXPECT_EQ(v->tvalue->text(), QStringLiteral("136.50"));
    dialogs->script().onModal(QStringLiteral("drange"), [](QDialog*) { return int(QDialog::Rejected); });
    vqtest::Keyboard::pressButton(v->Command1);
    EXPECT_EQ(v->tdate->text(), QStringLiteral("30/Apr/2026"));
    dialogs->script().onModal(QStringLiteral("drange"), [](QDialog* d) {
        static_cast<valrep::RangeDialog*>(d)->DTPicker1->setDate(QDate(2026, 4, 6));
        return int(QDialog::Accepted);
    });
    vqtest::Keyboard::pressButton(v->Command1);
    EXPECT_EQ(v->tdate->text(), QStringLiteral("06/Apr/2026"));
    // P1 10 @ 10, P2 bought and sold out the next day, P3 4 @ no price.
    EXPECT_EQ(v->tvalue->text(), QStringLiteral("100.00"));
    delete v;
    params.nform = 2;
    vqtest::Keyboard::pressButton(params.Command1);
    EXPECT_EQ(shownValuation(), nullptr);
}

} // namespace
