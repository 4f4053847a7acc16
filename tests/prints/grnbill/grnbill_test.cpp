// The laid-out goods receipt document and the A5 bill: their text dumps
// against golden files, their PDF, the positions the layout fixes, and the
// mends (a missing default layout, private work tables).
#include "../../common/db_fixture.h"
#include "PrintCheck.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "platform/db/Recordset.h"
#include "platform/reportdoc/ReportViewer.h"
#include "prints/grnbill/A5BillPrint.h"
#include "prints/grnbill/GrnDocPrint.h"
#include "prints/grnbill/printforms.h"
#include "reports/DocPrintOpeners.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Compares a dump with the stored golden file. With VQ_UPDATE_GOLDEN set to 1 it rewrites the file
// and returns without comparing, so such a run proves nothing about the text and the new file has
// to be read by eye.
void expectGolden(const QString& name, const QString& text)
{
    const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden")).filePath(name);
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    // An ASSERT in a helper leaves only the helper: the calling test is marked failed but goes on
    // with its other checks.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
}

// Text of a PDF as pdftotext lays it out, read from its standard output. Without the tool the
// answer is empty, and the callers then skip their checks of the text, so those run only where
// pdftotext is installed.
QString pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Database with just the tables the two prints read, plus a supplier, a tax and an item group. The
// documents themselves come from grnDocument() and cashBill(), which a test calls as needed; they
// use different layout codes and tables, so one test can call both.
class GrnBillPrintTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Names here are in capitals because the schema's names are converted to capitals before
        // the lookup. A name written in small letters would never match and its table would not be
        // made.
        static const QStringList wanted = {"STOREPAGESET", "BILLPOS", "VQSTORE_SBILLDOC", "VQSTORE_SBILLDOCTR",
                                           "MEDIMAST", "CLIENT", "IGROUP", "STAX", "BILLHDMA", "BILLHDUSE",
                                           "ACCOUNTS", "COUNTER"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (QStringList{"BILL", "BILLTR", "BILLHD", "ITEM", "PAGESET"}.contains(t.name.toUpper()))
                common::createOrAlterTable(t.columns, t.name);
        // What the document and bill forms keep beside the columns the schema lists.
        common::createOrAlterTable({"gtot,gtot float null", "billcomm,billcomm varchar(4000) null",
                                    "UserName,UserName varchar(50) null", "billdesc,billdesc varchar(255) null"},
                                   QStringLiteral("VQStore_SBillDoc"));
        common::createOrAlterTable({"showinvoice,showinvoice integer null", "INVOICEAS,INVOICEAS varchar(50) null",
                                    "vline,vline integer null", "shadeeff,shadeeff integer null",
                                    "HeadHT,HeadHT float null", "cryhead,cryhead varchar(4000) null",
                                    "reptype,reptype varchar(2) null", "PSNO,PSNO integer null", "picode,picode integer null",
                                    "note1,note1 varchar(50) null", "note2,note2 varchar(50) null",
                                    "ShowCurrNameInAmt,ShowCurrNameInAmt integer null"},
                                   QStringLiteral("pageset"));
        // The same name stands on the document as UserName; the foot text "Checked by [XUSER]" is
        // expected to print as "Checked by keeper".
        gUserName = QStringLiteral("keeper");
        conn().execute("insert into client (code, name) values ('V1', 'Acme Pharma')");
        conn().execute("insert into stax (code, name, type) values ('VT', 'VAT 5%', 'L')");
        conn().execute("insert into igroup (code, name) values ('G1', 'Tablets')");
    }

    // Stores goods receipt G0001 of type PU with the given number of lines, and its layout. The
    // layout and its columns are kept under code DO, not PU, so a test that changes the layout has
    // to update the DO rows.
    void grnDocument(int lines)
    {
        conn().execute(
            "insert into storepageset (code, vline, shadeeff, reptype, psno, picode, batchno, expirydt, showqtytot, "
            "narr, invoiceAs, HeadHT, CRYHEAD, FootHT, CRYFOOT, CRYREPFOOT, repFootHT, tmargin, lmargin, "
            "bottommargin, hidepageno, manlen) values ('DO', 1, 1, 'S', 1, 1, 1, 1, 1, 1, 'GRN No.', 0.5, "
            "'CITY HOSPITAL STORES', 0.3, 'Goods received in good order', 'Checked by [XUSER]', 0.3, 0.2, 0.2, "
            "0.2, 0, 0)");
        // The position is the index in this list, 0 to 7, and gives the order of the columns from
        // the left. Tests move or drop columns by changing these rows.
        const char* cols[] = {"SNO", "ICODE", "DESCRIPTION", "BATCH", "EXPIRY DATE", "QTY", "RATE", "AMOUNT"};
        for (int i = 0; i < 8; ++i)
            conn().execute("insert into billpos (tc, code, pos) values ('DO', ?, ?)", {QString::fromLatin1(cols[i]), i});
        // The amounts add up: 1050 goods + 52.50 tax + 10 excise + 25 packing - 5 cartage =
        // 1132.50. Cess and miscellaneous charges are 0 so that a test can see they are left out,
        // and the negative cartage shows that a charge below zero is printed. The goods total is
        // fixed and doesn't follow the number of lines.
        conn().execute(
            "insert into VQStore_SBillDoc (billno, tc, Storedate, bdate, gentrydt, acode, pbillno, gateno, taxhead, "
            "staxp, form, staxamt, exduty, educess, packgood, cartage, mischarge, gtot, ramt, billdesc, UserName) "
            "values ('G0001', 'PU', ?, ?, ?, 'V1', 'INV-77', 'GE5', 'VT', 0, 'C', 52.5, 10, 0, 25, -5, 0, 1050, "
            "1132.5, 'Monthly supply', 'keeper')",
            {conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime())),
             conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime())),
             conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime()))});
        for (int i = 1; i <= lines; ++i) {
            const QString code = QStringLiteral("I%1").arg(i, 4, 10, QLatin1Char('0'));
            conn().execute("insert into MediMast (code, name) values (?, ?)", {code, QStringLiteral("ITEM NUMBER %1").arg(i)});
            conn().execute("insert into VQStore_SbillDoctr (billno, tc, sno, icode, igrp, codefld1, expdt, qty, rate, "
                           "amt, orderno) values ('G0001', 'PU', ?, ?, 'G1', ?, ?, ?, 10, ?, ?)",
                           {i, code, QStringLiteral("B%1").arg(i), conn().toBindValue(QDateTime(QDate(2026, 6, 30), QTime())),
                            i, i * 10, i % 2 ? QStringLiteral("PO1") : QStringLiteral("PO2")});
        }
    }

    static void setSetting(const QString& code, const QString& value)
    {
        // find() gives the stored record itself, so an existing setting is changed in place; only
        // an unknown code is added.
        if (common::syprop* rec = gSettings.find(code))
            rec->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }

    // Stores cash bill CS0001 of type SA with two items and four bill heads. The page layout and
    // columns are under code CR, while the bill, its lines and the use of the heads are under SA;
    // a change to the wrong code has no effect on the print.
    void cashBill()
    {
        setSetting(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        setSetting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs"));
        conn().execute("insert into pageset (code, showinvoice, INVOICEAS, vline, shadeeff, HeadHT, cryhead, reptype, "
                       "PSNO, note1, note2) values ('CR', 1, 'Bill No', 0, 1, 0.4, 'CITY HOSPITAL PHARMACY', 'S', 1, "
                       "'Original', 'Duplicate')");
        const char* cols[] = {"SNO", "DESCRIPTION", "QTY", "RATE", "AMOUNT"};
        for (int i = 0; i < 5; ++i)
            conn().execute("insert into billpos (tc, code, pos) values ('CR', ?, ?)", {QString::fromLatin1(cols[i]), i});
        conn().execute("insert into item (code, name, grp) values ('P1', 'PARACETAMOL 500', 'G1')");
        conn().execute("insert into item (code, name, grp) values ('P2', 'SALINE 500ML', 'G1')");
        // The goods total 1000 is the sum of the two lines, 200 + 800. The net 1122.60 follows
        // from the heads below: 1000 + 100 - 40 + 63 - 0.40.
        conn().execute("insert into bill (billno, tc, date, acode, name, gtot, ramt, taxhead) values ('CS0001', 'SA', ?, "
                       "'', 'Walk-in patient', 1000, 1122.6, 'VT')",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 3), QTime(10, 30)))});
        conn().execute("insert into billtr (billno, tc, sno, icode, igrp, qty, rate, amt) values "
                       "('CS0001', 'SA', 1, 'P1', 'G1', 40, 5, 200)");
        conn().execute("insert into billtr (billno, tc, sno, icode, igrp, qty, rate, amt) values "
                       "('CS0001', 'SA', 2, 'P2', 'G1', 20, 40, 800)");
        // Code, name, side and position of each head. Side D marks a deduction whose amount is
        // stored positive, as the discount of 40; the round-off has no side and carries its own
        // minus sign.
        const char* heads[][4] = {{"H1", "Service charge", "", "1"}, {"H2", "Trade discount", "D", "2"},
                                  {"STAX", "Sales tax", "", "3"}, {"RO", "Round off", "", "4"}};
        // Runs parallel to heads: entry i is the amount of head i, so both lists must keep the
        // same order and length.
        const double amounts[] = {100, 40, 63, -0.4};
        for (int i = 0; i < 4; ++i) {
            conn().execute("insert into billhdma (code, name) values (?, ?)",
                           {QString::fromLatin1(heads[i][0]), QString::fromLatin1(heads[i][1])});
            conn().execute("insert into billhduse (bcode, pos, tc) values (?, ?, 'SA')",
                           {QString::fromLatin1(heads[i][0]), QString::fromLatin1(heads[i][3]).toInt()});
            conn().execute("insert into billhd (billno, tc, hcode, amtval, amtp, drcr) values ('CS0001', 'SA', ?, ?, 0, ?)",
                           {QString::fromLatin1(heads[i][0]), amounts[i], QString::fromLatin1(heads[i][2])});
        }
    }
};

// Full goods receipt, long enough to run on to a second page: golden file, print faults, repeated
// layout, chosen texts and the PDF.
TEST_F(GrnBillPrintTest, GoodsReceiptWithChargesTaxesAndASecondPage)
{
    grnDocument(55);
    grnbill::GrnDocPrint print(QStringLiteral("G0001"), QStringLiteral("PU"));
    const reportdoc::ReportDocument doc = print.build();
    const std::vector<reportdoc::Page> pages = doc.layout();
    // Stops here when the page count is off, as the golden comparison would then differ nearly
    // everywhere.
    ASSERT_EQ(pages.size(), 2u);
    const QString dump = reportdoc::ReportDocument::dump(pages);
    expectGolden(QStringLiteral("grn_document.txt"), dump);
    EXPECT_EQ(vqtest::printFaultsInPages(pages), QStringList());
    // Page values and sums start afresh on every layout of the document.
    EXPECT_EQ(doc.dump(), dump);
    // Heading, charges, words and the foot, as the layout places them.
    EXPECT_TRUE(dump.contains(QStringLiteral("'PO Nos.' b")));
    // The order numbers of all lines, each named once although 55 lines carry them.
    EXPECT_TRUE(dump.contains(QStringLiteral("'PO1,PO2' b")));
    // Joined from the tax's name in STAX, found through tax head VT, and the form C on the
    // document.
    EXPECT_TRUE(dump.contains(QStringLiteral("'VAT 5% Against form C'")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'Cartage' b")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'-5.00' b>")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'Checked by keeper'")));
    EXPECT_TRUE(dump.contains(QStringLiteral("Page 2 of 2")));
    // Both charges are 0 on the document, and a zero charge gets no caption.
    EXPECT_FALSE(dump.contains(QStringLiteral("'Cess'")));
    EXPECT_FALSE(dump.contains(QStringLiteral("'Misc. Charges'")));

    const QString pdf = home.file(QStringLiteral("grn.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    const QString text = pdfText(pdf);
    if (!text.isEmpty()) {
        // pdftotext ends every page with a form feed, so their count is the number of pages.
        EXPECT_EQ(text.count(QChar('\f')), 2);
        // The supplier is stored as "Acme Pharma"; the print shows the name in capitals.
        EXPECT_TRUE(text.contains(QStringLiteral("ACME PHARMA")));
        EXPECT_TRUE(text.contains(QStringLiteral("1,132.50")));
        // The last line has to be there: rows lost at the page break or at the end would not
        // change the page count.
        EXPECT_TRUE(text.contains(QStringLiteral("ITEM NUMBER 55")));
    }
}

// Lefts of the texts of a row of the page header, in the order placed.
QList<int> lefts(const QString& dump, int top, const QString& section = QStringLiteral("PH"))
{
    // A text in the dump reads "PH T left,top widthxheight 'text' style". Split at blanks, the
    // third part is the position; blanks inside the text only add parts after it. The order of the
    // dump is kept, so comparing the list also checks the order of the columns.
    QList<int> out;
    for (const QString& line : dump.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3 || parts[0] != section || parts[1] != QLatin1String("T"))
            continue;
        const QStringList xy = parts[2].split(QLatin1Char(','));
        if (xy.size() == 2 && xy[1].toInt() == top)
            out << xy[0].toInt();
    }
    return out;
}

// Lefts of the page header's vertical lines, those with width 0. The blank in " 0x" matters: a
// horizontal rule such as "PH L 20,906 10680x0" contains "0x" inside its width but not after a
// blank.
QList<int> verticalLines(const QString& dump)
{
    QList<int> out;
    for (const QString& line : dump.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("PH L ")) && line.contains(QLatin1String(" 0x")))
            out << line.section(QLatin1Char(' '), 2, 2).section(QLatin1Char(','), 0, 0).toInt();
    return out;
}

// Checks where each column starts, with and without vertical lines, after some columns are dropped
// and others change places.
TEST_F(GrnBillPrintTest, GoodsReceiptColumnWidthsAndCaptions)
{
    grnDocument(1);
    conn().execute("delete from MediMast");
    // The only item left sets the width of the item column: 6 characters at 140 are 840, and 600
    // more as no unit prints, which makes the 1440 expected below. The document's own line still
    // has code I0001, which no longer has a master row.
    conn().execute("insert into MediMast (code, name) values ('ABC123', 'SALINE')");
    // Margins and heading height go to 0 so that the positions below come from the column widths
    // alone.
    conn().execute("update storepageset set psno = 0, batchno = 0, expirydt = 0, shadeeff = 0, lmargin = 0, "
                   "HeadHT = 0, tmargin = 0 where code = 'DO'");
    conn().execute("delete from billpos where code in ('SNO', 'BATCH', 'EXPIRY DATE')");
    conn().execute("update billpos set pos = 10 where code = 'QTY'");
    // The code gets blanks and small letters on purpose: the column must still be recognised. With
    // position 9 it now stands before the quantity at 10.
    conn().execute("update billpos set pos = 9, code = ' rate ' where code = 'RATE'");
    conn().execute("update billpos set pos = 11 where code = 'AMOUNT'");
    // Heading rows from 50, four rows and the order numbers: the captions
    // stand 20 below the row after them.
    const int captionTop = 50 + 5 * 290 + 20;
    struct Case {
        int vline;
        // Each caption starts where the one before ends plus a gap of 40, or 80 with vertical
        // lines: 60 + 1440 + 40 = 1540 and 60 + 1440 + 80 = 1580. A column line runs 40 left of
        // its caption, 1580 - 40 = 1540. The last three lines are the end of the amount column,
        // 9570 + 1200 + 40 = 10810, and the borders at 20 and 10840.
        QList<int> captions, lines;
    };
    // Vertical lines as the page lists them: the divider of the heading rows,
    // then the column lines and borders that run down the page.
    const Case cases[] = {{0, {60, 1540, 7730, 8570, 9410}, {6050}},
                          {1, {60, 1580, 7810, 8690, 9570}, {6050, 1540, 7770, 8650, 9530, 10810, 20, 10840}}};
    for (const Case& c : cases) {
        // Only the line setting changes between the cases, and a new print object is made after
        // it, so each build reads the changed layout.
        conn().execute("update storepageset set vline = ? where code = 'DO'", {c.vline});
        grnbill::GrnDocPrint print(QStringLiteral("G0001"), QStringLiteral("PU"));
        const QString dump = print.build().dump();
        EXPECT_EQ(lefts(dump, captionTop), c.captions) << c.vline;
        EXPECT_EQ(verticalLines(dump), c.lines) << c.vline;
        EXPECT_TRUE(dump.contains(QStringLiteral("PH T %1,%2 6150x260 'Description'").arg(c.captions[1]).arg(captionTop)))
            << c.vline;
        EXPECT_TRUE(dump.contains(QStringLiteral("PH T 60,%1 1440x260 'Item'").arg(captionTop))) << c.vline;
        EXPECT_TRUE(dump.contains(QStringLiteral("'Qty' >")));
    }
}

// A line without expiry prints blank, line amounts read like the totals,
// the page number and the captions are whole, and the item column takes
// the widest item code whatever order the engine returns the codes in.
TEST_F(GrnBillPrintTest, GoodsReceiptMendsBlankExpiryAmountsPageNumberAndCaptions)
{
    grnDocument(2);
    // The second line tests the blank expiry and the grouping of thousands; the first keeps its
    // date and its amount of 10.00 for comparison.
    conn().execute("update VQStore_SbillDoctr set expdt = null, amt = 1234.5 where sno = 2");
    conn().execute("insert into MediMast (code, name) values ('LONGCD12', 'SPARE')");
    conn().execute("insert into MediMast (code, name) values ('A1', 'SHORT')");
    grnbill::GrnDocPrint print(QStringLiteral("G0001"), QStringLiteral("PU"));
    const reportdoc::ReportDocument doc = print.build();
    const std::vector<reportdoc::Page> pages = doc.layout();
    const QString dump = reportdoc::ReportDocument::dump(pages);
    EXPECT_EQ(vqtest::printFaultsInPages(pages), QStringList()) << dump.toStdString();
    // An empty date taken as day zero would be 30 December 1899 and print as "Dec/1899"; neither
    // part may appear.
    EXPECT_FALSE(dump.contains(QLatin1String("1899"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QLatin1String("Dec/"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QLatin1String("'Jun/2026' s8"))) << dump.toStdString();
    // Line amounts with two decimals and grouping, as the totals.
    EXPECT_TRUE(dump.contains(QLatin1String("1200x260 '10.00' >"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QLatin1String("1200x260 '1,234.50' >"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QLatin1String("2000x240 'Page 1 of 1' >"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QLatin1String("2000x260 'Gate Entry Date' b"))) << dump.toStdString();
    // The widest code has 8 characters: 1120, and 600 more as no unit prints.
    EXPECT_TRUE(dump.contains(QLatin1String("1720x260 'Item'"))) << dump.toStdString();
    // "Expiry date" fits its 850 twips in a smaller size rather than being cut.
    EXPECT_TRUE(dump.contains(QLatin1String("850x260 'Expiry date' s6"))) << dump.toStdString();
}

// The same column checks for the A5 bill, with the fields of the first detail line as well as the
// headings.
TEST_F(GrnBillPrintTest, A5BillColumnWidthsHeadingsAndDetailFields)
{
    cashBill();
    conn().execute("delete from item");
    // As on the goods receipt, the bill's own items go and a single six-character code stays to
    // settle the width of the code column.
    conn().execute("insert into item (code, name, grp) values ('PAR500', 'PARACETAMOL 500', 'G1')");
    conn().execute("update pageset set picode = 1 where code = 'CR'");
    // The column rows are written anew because cashBill() has none for the item code; its "icode "
    // has small letters and a trailing blank and must still be recognised.
    conn().execute("delete from billpos where tc = 'CR'");
    const char* cols[] = {"SNO", "icode ", "DESCRIPTION", "QTY", "RATE", "AMOUNT"};
    for (int i = 0; i < 6; ++i)
        conn().execute("insert into billpos (tc, code, pos) values ('CR', ?, ?)", {QString::fromLatin1(cols[i]), i});
    // The heading height of 0.4 inch is 576 twips at 1440 to the inch, so the rule above the
    // captions lies at 906 and the captions 20 lower, at 926.
    const int headingTop = 50 + 576 + 280;
    struct Case {
        int vline;
        QList<int> headings, fields, lines;
        int ruleRight;
    };
    // The gap between columns is 40 without vertical lines and 80 with them: the description, 4470
    // wide, ends in 909 + 4470 + 40 = 5419 or 989 + 4470 + 80 = 5539 for the next column. Fields
    // stand 10 right of their headings. With lines the rule stops at the right border, 7381;
    // without them it runs to 10700.
    const Case cases[] = {{0, {60, 348, 909, 5419, 5769, 6305}, {70, 358, 919, 5429, 5779, 6315}, {6050}, 10700},
                          {1, {60, 388, 989, 5539, 5929, 6505}, {70, 398, 999, 5549, 5939, 6515},
                           {6050, 348, 949, 5499, 5889, 6465, 20, 7381}, 7381}};
    for (const Case& c : cases) {
        conn().execute("update pageset set vline = ? where code = 'CR'", {c.vline});
        grnbill::A5BillPrint print(QStringLiteral("CS0001"), QStringLiteral("SA"));
        const QString dump = print.build().dump();
        EXPECT_EQ(lefts(dump, headingTop + 20), c.headings) << c.vline;
        // Takes the top of the first detail text out of the dump: what follows the first "D T ",
        // then the part between the comma and the next blank. lefts() then picks the fields of
        // that one row.
        const int firstLine = dump.section(QStringLiteral("\nD T "), 1, 1).section(QLatin1Char(','), 1, 1).section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_EQ(lefts(dump, firstLine, QStringLiteral("D")), c.fields) << c.vline;
        EXPECT_EQ(verticalLines(dump), c.lines) << c.vline;
        EXPECT_TRUE(dump.contains(QStringLiteral("PH T %1,%2 4470x260 'Description' b").arg(c.headings[2]).arg(headingTop + 20)))
            << dump.toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("PH L 20,%1 %2x0").arg(headingTop).arg(c.ruleRight - 20))) << c.vline;
    }
}

// Three ways of lacking data: no document, a document whose type has no layout row yet, and a type
// for which there are no defaults either.
TEST_F(GrnBillPrintTest, MissingDocumentGivesAnEmptyReportAndMissingLayoutIsMadeFromDefaults)
{
    grnbill::GrnDocPrint none(QStringLiteral("NOPE"), QStringLiteral("PU"));
    // Nothing but the header of an empty page: no captions and no totals.
    EXPECT_EQ(none.build().dump(), QStringLiteral("== page 1\n"));

    // Nothing has stored a layout for PR here; build() has to write the default row itself, which
    // the count below confirms.
    conn().execute("insert into VQStore_SBillDoc (billno, tc, acode, ramt) values ('R1', 'PR', 'V1', 0)");
    grnbill::GrnDocPrint ret(QStringLiteral("R1"), QStringLiteral("PR"));
    const QString dump = ret.build().dump();
    EXPECT_EQ(conn().scalar("select count(*) from storepageset where code = 'PR'").toInt(), 1);
    EXPECT_TRUE(dump.contains(QStringLiteral("'Serial No.' b")));
    // An amount of 0 is still put into words.
    EXPECT_TRUE(dump.contains(QStringLiteral("Zero")));

    grnbill::GrnDocPrint other(QStringLiteral("R1"), QStringLiteral("XX"));
    // The result is of no interest, only the message it leaves. All three print objects are still
    // alive when the table names are checked below, so the work tables must be gone by the end of
    // build().
    other.build();
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().last().contains(QStringLiteral("no print layout")));
    // The print's work tables went with it.
    for (const QString& t : conn().tableNames())
        EXPECT_FALSE(t.startsWith(QStringLiteral("xtgrnlines"), Qt::CaseInsensitive));
}

// A report foot 0.05 high, against 0.3 in the usual layout, is too low for its text: the text is
// left out and the user is told once what to set.
TEST_F(GrnBillPrintTest, ShortReportFootHeightAsksForAHeight)
{
    grnDocument(1);
    conn().execute("update storepageset set repFootHT = 0.05 where code = 'DO'");
    grnbill::GrnDocPrint print(QStringLiteral("G0001"), QStringLiteral("PU"));
    EXPECT_FALSE(print.build().dump().contains(QStringLiteral("Checked by")));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_EQ(script().messages().first(), QStringLiteral("Please set the report Footer height to print report footer"));
}

// Full cash bill on A5: golden file, the signs and subtotals of the bill heads, the PDF and the
// captions of the copies.
TEST_F(GrnBillPrintTest, A5CashBillWithBillHeadsAndAmountInWords)
{
    cashBill();
    grnbill::A5BillPrint print(QStringLiteral("CS0001"), QStringLiteral("SA"));
    const reportdoc::ReportDocument doc = print.build();
    // The width of A5, 148 mm, in twips: 148 / 25.4 * 1440 = 8390.6, rounded up.
    EXPECT_EQ(doc.pageWidth, 8391);
    const QString dump = doc.dump();
    expectGolden(QStringLiteral("a5_cash_bill.txt"), dump);
    EXPECT_EQ(vqtest::printFaultsInPages(doc.layout()), QStringList());
    // The sign in the caption follows the head's side: blank gives (+) and D gives (-), though
    // both amounts are stored positive.
    EXPECT_TRUE(dump.contains(QStringLiteral("'Service charge (+)'")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'Trade discount (-)'")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'Total value before adding Tax' b>")));
    // The subtotal before tax takes in the two heads placed ahead of it: 1000 + 100 - 40 = 1060.
    EXPECT_TRUE(dump.contains(QStringLiteral("'1,060.00' b>")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'VAT'")));
    // This head has no side; the minus comes from its amount of -0.40.
    EXPECT_TRUE(dump.contains(QStringLiteral("'Round off (-) '")));
    EXPECT_TRUE(dump.contains(QStringLiteral("'Net Total' b>")));
    EXPECT_TRUE(dump.contains(QStringLiteral(" only' b")));

    const QString pdf = home.file(QStringLiteral("a5.pdf"));
    ASSERT_TRUE(doc.writePdf(pdf));
    const QString text = pdfText(pdf);
    if (!text.isEmpty()) {
        EXPECT_EQ(text.count(QChar('\f')), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Walk-in patient")));
        EXPECT_TRUE(text.contains(QStringLiteral("1,122.60")));
    }
    // Asked for with the bill's type SA, the captions come from note1 and note2 of the layout
    // stored under CR.
    EXPECT_EQ(grnbill::A5BillPrint::copyNotes(QStringLiteral("SA")),
              (QStringList{QStringLiteral("Original"), QStringLiteral("Duplicate")}));
}

TEST_F(GrnBillPrintTest, A5BillWithoutColumnRowsSaysSo)
{
    cashBill();
    // The layout row itself stays; only its columns are missing, and that alone must bring the
    // message.
    conn().execute("delete from billpos where tc = 'CR'");
    grnbill::A5BillPrint print(QStringLiteral("CS0001"), QStringLiteral("SA"));
    print.build();
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_EQ(script().messages().last(), QStringLiteral("Bills position are not set properly"));
}

// Opens the goods receipt through its registered name, then drives both preview windows directly.
TEST_F(GrnBillPrintTest, OpenerShowsThePreviewAndTheA5FormWritesItsReportFile)
{
    grnDocument(2);
    // Must come before openDocPrint(), which finds the print by the name registered here.
    grnbill::registerGrnBillPrints();
    reports::DocPrintRequest r;
    r.docNo = QStringLiteral("G0001");
    r.tc = QStringLiteral("PU");
    EXPECT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnCrystal"), r));
    auto* form = new grnbill::frmCrystalGRNDOC;
    // Number and type are set before load(), which builds the report from them.
    form->billno = r.docNo;
    form->tc = r.tc;
    form->load();
    ASSERT_NE(form->viewer(), nullptr);
    EXPECT_EQ(form->viewer()->zoom(), 75);
    form->close();

    cashBill();
    auto* a5 = new grnbill::frmcrytsalA5;
    a5->billno = QStringLiteral("CS0001");
    a5->tc = QStringLiteral("SA");
    a5->load();
    // Loading the window is enough to write the report file; no command is given.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("report.rpt"))));
    a5->close();
}

TEST_F(GrnBillPrintTest, A5WindowCommands)
{
    cashBill();
    // The opener registered below notes each request as number/type/mode/copy instead of printing,
    // so the test can compare what the window asks for and in which order.
    QStringList calls;
    reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"), [&calls](const reports::DocPrintRequest& r) {
        calls << QStringLiteral("%1/%2/%3/%4").arg(r.docNo, r.tc, r.preview ? "preview" : "print", r.copyCaption);
    });
    const auto open = [](const QString& copy) {
        auto* form = new grnbill::frmcrytsalA5;
        form->billno = QStringLiteral("CS0001");
        form->tc = QStringLiteral("SA");
        form->COPYSTR = copy;
        form->load();
        return form;
    };
    grnbill::frmcrytsalA5* form = open(QString());
    // With no caption handed over, the window starts on the layout's first copy note.
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("Original"));
    // The first entry of the second list is the HTML export, which go() writes to Bill.html and
    // reports with its path.
    form->Combo2->setCurrentIndex(0);
    form->go();
    const QString html = home.file(QStringLiteral("Bill.html"));
    ASSERT_TRUE(QFile::exists(html));
    EXPECT_EQ(script().messages().last(), QStringLiteral("saved to ") + html);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("PARACETAMOL 500")));
    // One print request for each copy note, in the order of the notes, whichever copy is selected.
    form->printAll();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("CS0001/SA/print/Original"), QStringLiteral("CS0001/SA/print/Duplicate")}));

    // The requests of the first window must go, or the comparison at the end would find three.
    calls.clear();
    // A caption handed over by the caller takes the place of the layout's notes and is passed on
    // with the preview request.
    form = open(QStringLiteral("Office copy"));
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("Office copy"));
    form->refresh();
    EXPECT_EQ(calls, QStringList{QStringLiteral("CS0001/SA/preview/Office copy")});
}

}  // namespace
