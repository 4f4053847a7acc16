/*
 * Fills the test database with a small set of bills before a test runs, and checks printed output
 * against golden files. Set-up writes the page settings, then the tables, then the master rows,
 * and last the sales and receipts that use those codes. Documents are written as plain structs and
 * go through one insert helper each for a bill, a line and a bill head, all on gDbConnection. The
 * golden files depend on the figures here, so a changed amount or date can alter what the reports
 * print.
 */
#pragma once
// Known store bills of April 2026 in the login store S1, with one after the
// period (and, when asked, one of the other store S2 and a cancelled one): cash and credit
// sales and returns for the sale register, goods receipts with bill heads
// and two tax categories for the register book.
#include "../ReportsTestEnv.h"

#include "common/tablebuilder.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/settings.h"
#include "platform/db/Connection.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QDir>
#include <QFileInfo>

namespace saleregtest {

// The members are protected rather than private because each TEST_F body is a class derived from
// its fixture and calls run() and the others directly.
class SaleRegTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base's must be called by hand, before
        // anything below uses the connection or the dialogs.
        ReportsTest::SetUp();
        setSetting(QStringLiteral("synolpp"), QStringLiteral("60"));
        setSetting(QStringLiteral("sytop"), QStringLiteral("1"));
        setSetting(QStringLiteral("syleft"), QStringLiteral("0"));
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL STORES"));
        for (const char* h : {"syhead2", "syhead3", "syhead4"})
            setSetting(QString::fromLatin1(h), QStringLiteral(" "));
        // Loaded only after the settings above are written; a new page setting belongs above this
        // call.
        common::loadPageSettings();
        namespace s = first::schema;
        // StoreBill and StoreBillTr have their columns spread over several lists, so the same
        // table is named more than once. The rows below need columns from these lists, so the loop
        // runs before the first insert.
        const std::pair<QStringList, const char*> tables[] = {
            {s::columns_StoreBill_1(), "StoreBill"},     {s::columns_StoreBill_2(), "StoreBill"},
            {s::columns_StoreBill_3(), "StoreBill"},     {s::columns_StoreBill_cancelKeep(), "StoreBill"},
            {s::columns_StoreBillTr_1(), "StoreBillTr"}, {s::columns_StoreBillTr_2(), "StoreBillTr"},
            {s::columns_StoreBillHd_1(), "StoreBillHd"}, {s::columns_CLIENT_1(), "CLIENT"},
            {s::columns_billhdma_1(), "billhdma"},       {s::columns_billhduse_1(), "billhduse"},
            {s::columns_STAX_1(), "STAX"},               {s::columns_VqStore_1(), "VqStore"},
            {s::columns_cstheadfoot_1(), "cstheadfoot"}, {s::columns_tagmemo_1(), "tagmemo"},
            {s::columns_SregGrid_1(), "SregGrid"},
        };
        for (const auto& t : tables)
            common::createOrAlterTable(t.first, QString::fromLatin1(t.second));
        gStoreGroup = QStringLiteral("S1");
        run("insert into VqStore (code, name) values ('S1', 'Main Store')");
        run("insert into VqStore (code, name) values ('S2', 'Other Store')");
        run("insert into CLIENT (code, name) values ('CASH', 'Cash Account')");
        run("insert into CLIENT (code, name) values ('AC1', 'Apollo Corp')");
        run("insert into CLIENT (code, name) values ('SUP1', 'Alpha Pharma')");
        run("insert into billhdma (code, name, type, formula) values ('FRT', 'Freight', 'N', '')");
        run("insert into billhdma (code, name, type, formula) values ('PKG', 'Packing', 'N', '')");
        run("insert into billhdma (code, name, type, formula) values ('NOTE', 'Note', 'C', '')");
        run("insert into billhdma (code, name, type, formula) values ('STAXPU', 'Sales Tax', 'N', '{XAMT}-{FRT}')");
        // Put in out of order on purpose of pos: Packing is inserted first but has pos 2, Freight
        // has pos 1. Columns taken in insertion order would differ from columns taken by pos.
        // STAXPU has no row here, though it is in billhdma.
        run("insert into billhduse (bcode, pos, TC) values ('PKG', 2, 'PU')");
        run("insert into billhduse (bcode, pos, TC) values ('FRT', 1, 'PU')");
        run("insert into billhduse (bcode, pos, TC) values ('NOTE', 3, 'PU')");
        run("insert into STAX (code, name) values ('VAT5', 'Vat at 5')");
        run("insert into STAX (code, name) values ('VAT0', 'Exempt')");
        sales();
        receipts();
        // Drops whatever the dialogs recorded during set-up, so a test that counts messages starts
        // from none.
        dialogs->script().clearRecords();
    }

    void run(const char* sql, const QVariantList& binds = {}) { vqtest::fixture(*gDbConnection)->execute(QString::fromLatin1(sql), binds); }

    // Filled by position. The six amounts stand side by side as doubles, so two of them swapped
    // still compile and only show up as wrong report figures.
    struct Bill {
        const char *billno, *tc, *when, *store, *acode, *party, *patno, *type;
        double gross, disc, gtot, amt, ramt, stax;
        int cancelled;
    };
    struct Line {
        const char *billno, *tc, *ri;
        double taxp, rate, qty;
        // A QVariant so that a line can carry no discount value at all, as CS0003's does; a double
        // could only say 0.
        QVariant discp;
        double amt;
        const char* user;
    };

    // The date goes into the SQL as text through %1 and is not bound, so the 18 columns take 17
    // binds. A "when" that does not match the format exactly gives an invalid QDateTime. Every
    // bill gets SALES as saleac, receipts too, and taxhead and pbillno start as null strings.
    void bill(const Bill& b)
    {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(b.when), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        gDbConnection->execute(
            QStringLiteral("insert into StoreBill (billno, tc, StoreDate, gcode, acode, partyname, patno, BILLTYPE, "
                           "BillGrossAmt, BillDiscount, gtot, amt, ramt, staxamt, billcancel, saleac, taxhead, "
                           "pbillno) values (?,?,%1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                .arg(common::sqlDateTime(at)),
            {b.billno, b.tc, b.store, b.acode, b.party, b.patno, b.type, b.gross, b.disc, b.gtot, b.amt, b.ramt, b.stax,
             b.cancelled, QStringLiteral("SALES"), QString(), QString()});
    }
    void line(const Line& l)
    {
        vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, taxp, rate, qty, discp, amt, "
                                              "username) values (?,?,?,?,?,?,?,?,?)"),
                               {l.billno, l.tc, l.ri, l.taxp, l.rate, l.qty, l.discp, l.amt, l.user});
    }
    // The figure is passed twice, as text and as a number, and nothing here checks that they
    // agree: "7" goes with 7, while a text head such as "urgent" goes with 0.
    void head(const char* billno, const char* tc, const char* code, const char* type, const char* value, double amtval)
    {
        gDbConnection->execute(
            QStringLiteral("insert into StoreBillHd (billno, tc, hcode, Type, %1, amtval) values (?,?,?,?,?,?)")
                .arg(common::quoteName(QStringLiteral("value"))),
            {billno, tc, code, type, value, amtval});
    }

    void sales()
    {
        // The amounts follow from the lines. CS0001 is 100 + 180 = 280 net, tax 5% of 100 plus 12%
        // of 180 = 26.6, and 306.6 is rounded to 307. CS0003 falls in the last minute of 2 April
        // and CS0005 on the very midnight that starts 3 April, so an end of period that is off by
        // a minute either way changes the totals. CR0002 returns CS0002 in full, so the type R
        // bills net to 0.
        const Bill bills[] = {
            {"CS0001", "SA", "2026-04-01 10:00:00", "S1", "CASH", "RAM", "P1", "C", 300, 20, 280, 280, 307, 26.6, 0},
            {"CS0002", "SA", "2026-04-01 18:00:00", "S1", "AC1", "", "", "R", 50, 0, 50, 50, 53, 2.5, 0},
            {"CS0003", "SA", "2026-04-02 23:59:30", "S1", "", "WALKIN", "", "C", 30, 0, 30, 30, 30, 0, 0},
            {"CR0001", "SR", "2026-04-02 09:00:00", "S1", "CASH", "RAM", "P1", "C", 20, 0, 20, 20, 21, 1, 0},
            {"CR0002", "SR", "2026-04-02 11:00:00", "S1", "AC1", "", "", "R", 50, 0, 50, 50, 53, 2.5, 0},
            {"CS0005", "SA", "2026-04-03 00:00:00", "S1", "CASH", "RAM", "", "C", 10, 0, 10, 10, 11, 0.5, 0},
        };
        for (const Bill& b : bills)
            bill(b);
        // amt is rate times qty less discp per cent: 50 x 4 = 200, less 10% = 180. Sales lines
        // have RI "I" and returns "R".
        const Line lines[] = {
            {"CS0001", "SA", "I", 5, 10, 10, 0, 100, "U1"},   {"CS0001", "SA", "I", 12, 50, 4, 10, 180, "U1"},
            {"CS0002", "SA", "I", 5, 10, 5, 0, 50, "U2"},     {"CS0003", "SA", "I", 0, 30, 1, QVariant(), 30, "U1"},
            {"CR0001", "SR", "R", 5, 10, 2, 0, 20, "U1"},     {"CR0002", "SR", "R", 5, 10, 5, 0, 50, "U2"},
            {"CS0005", "SA", "I", 5, 10, 1, 0, 10, "U1"},
        };
        for (const Line& l : lines)
            line(l);
        // A head on a sale, although billhduse lists heads for PU only; its 7 is not part of the
        // bill's 307.
        head("CS0001", "SA", "FRT", "N", "7", 7);
    }

    void receipts()
    {
        // PU0005 is dated before PU0002, so order by number and order by date differ. SUP2 has no
        // CLIENT row. The bill amounts are not the sums of the lines: PU0001 has 1000 against
        // lines of 100 + 50, which shows whether a figure was taken from the bill or from its
        // lines.
        const Bill docs[] = {
            {"PU0001", "PU", "2026-04-01 10:00:00", "S1", "SUP1", "", "", "", 0, 0, 1000, 1000, 1100, 50, 0},
            {"PU0005", "PU", "2026-04-02 10:00:00", "S1", "SUP1", "", "", "", 0, 0, 200, 200, 200, 0, 0},
            {"PU0002", "PU", "2026-04-02 23:59:30", "S1", "SUP2", "", "", "", 0, 0, 500, 500, 525, 25, 0},
        };
        for (const Bill& b : docs)
            bill(b);
        // Must follow the inserts, since bill() leaves taxhead and pbillno null and does not write
        // challanno. By category the net is 1000 + 500 = 1500 for VAT5 and 200 for VAT0.
        run("update StoreBill set taxhead = 'VAT5', pbillno = 'INV-1', challanno = 'CH-9' where billno = 'PU0001'");
        run("update StoreBill set taxhead = 'VAT0', pbillno = 'INV-3' where billno = 'PU0005'");
        run("update StoreBill set taxhead = 'VAT5', pbillno = 'INV-2' where billno = 'PU0002'");
        const Line lines[] = {
            {"PU0001", "PU", "R", 5, 10, 10, 0, 100, "U1"}, {"PU0001", "PU", "R", 5, 10, 5, 0, 50, "U1"},
            {"PU0005", "PU", "R", 0, 10, 2, 0, 20, "U1"},   {"PU0002", "PU", "R", 5, 10, 8, 0, 80, "U1"},
            {"PU0002", "PU", "I", 5, 10, 3, 0, 30, "U1"},
        };
        for (const Line& l : lines)
            line(l);
        head("PU0001", "PU", "FRT", "N", "30", 30);
        head("PU0001", "PU", "NOTE", "C", "urgent", 0);
        // This code has no row in billhdma or billhduse, unlike the other heads of the receipts.
        head("PU0001", "PU", "EXDUTYUT", "N", "5", 5);
        head("PU0002", "PU", "PKG", "N", "12", 12);
        head("PU0002", "PU", "FRT", "N", "20", 20);
    }

    // A bill of the other store S2 and a cancelled bill of S1, for the sales
    // and for the receipts; the cancellation set the net amounts and the
    // lines to 0 and left the rest.
    void elsewhereAndCancelled()
    {
        // SetUp does not call this; a test that wants these bills calls it itself. CS0004 still
        // has gtot 10 and tax 0.5 beside an amt of 0, so a total that overlooks billcancel is out
        // by those sums, and the large S2 amounts stand out if the store is overlooked.
        const Bill bills[] = {
            {"CS0004", "SA", "2026-04-02 12:00:00", "S1", "CASH", "RAM", "", "C", 10, 0, 10, 0, 0, 0.5, 1},
            {"XS0001", "SA", "2026-04-01 12:00:00", "S2", "CASH", "RAM", "", "C", 990, 0, 990, 990, 999, 9, 0},
            {"PU0003", "PU", "2026-04-02 12:00:00", "S1", "SUP1", "", "", "", 0, 0, 40, 0, 0, 2, 1},
            {"PU0004", "PU", "2026-04-01 12:00:00", "S2", "SUP1", "", "", "", 0, 0, 700, 700, 735, 35, 0},
        };
        for (const Bill& b : bills)
            bill(b);
        run("update StoreBill set taxhead = 'VAT5' where billno in ('PU0003', 'PU0004')");
        const Line lines[] = {
            {"CS0004", "SA", "I", 5, 10, 0, 0, 0, "U1"},
            {"XS0001", "SA", "I", 5, 10, 99, 0, 990, "U1"},
            {"PU0003", "PU", "R", 5, 10, 0, 0, 0, "U1"},
            {"PU0004", "PU", "R", 5, 10, 6, 0, 60, "U1"},
        };
        for (const Line& l : lines)
            line(l);
        head("PU0004", "PU", "FRT", "N", "99", 99);
    }

    // The print check runs first, even when golden files are being rewritten. With
    // VQ_UPDATE_GOLDEN set to 1 the file in the source tree is overwritten and nothing is
    // compared; any other value compares. What is stored and compared is the text from
    // rtest::visible, not the raw bytes. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/salereg/golden")).filePath(name);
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

} // namespace saleregtest
