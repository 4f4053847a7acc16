// Department, job-work, store and patient issue prints from their layouts,
// printed to a file and read back with their printer codes.
#include "ReportsTestEnv.h"
#include "print_tables.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "prints/text/issueprint.h"
#include "prints/text/register_textprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "reports/DocPrintOpeners.h"
#include "startup/counters_layouts.h"
#include "startup/schema_standalone.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Seeds a small database for a print test, drives the real print code through scripted dialogs and
// checks the bytes or the calls that come out. A test first makes a layout row, then a storebill
// header and its storebilltr lines under one number and transaction code, and then prints; the
// print finds its data by those keys. Text prints pass through printBytes, which queues the dialog
// answers before it starts the print, since the dialog is modal. Long documents are compared whole
// with golden files, the rest by fragments. The Windows print test swaps in recording openers and
// compares the requests they get.
class IssuePrintTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below already use gDbConnection. Tables
        // have to exist before the inserts at the end.
        rtest::ReportsTest::SetUp();
        textprinttest::buildPrintTables();
        // The sets hold upper-case names and the schema's names are raised to upper case before
        // the lookup, so the spelling there does not matter. A name that matches no schema entry
        // is passed over without an error here and shows up later as a failing insert. When
        // several steps name one table, they are applied in schema order.
        static const QSet<QString> more = {"DEPARTMENT", "VQSTORE"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (more.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        static const QSet<QString> patient = {"PATIENT", "BILLS", "BILLTR"};
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (patient.contains(t.name.toUpper()))
                common::createOrAlterTable(t.columns, t.name);
        textprint::registerTextPrints();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("insert into department (code, name) values ('D1', 'Pathology Lab')"));
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('S2', 'Ward Store East')"));
        // The number is padded to three digits, so the master holds IT001 to IT004, named "Master
        // item 1" to "Master item 4". Tests use codes outside this range, such as ZZ9, for lines
        // that have no master row.
        for (int i = 1; i <= 4; ++i)
            c.execute(QStringLiteral("insert into MediMast (code, name, fld1) values (?, ?, ?)"),
                      {QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Master item %1").arg(i),
                       QStringLiteral("X%1").arg(i)});
    }

    // A layout from the defaults, set for the text print.
    void layout(const QString& code, const QString& caption, int items = 35)
    {
        // The default row must exist before the update, which would otherwise change nothing and
        // raise no error. Setting isWinPrint to 0 keeps the print on the text path; a layout left
        // at 1 goes to a laid-out print and writes no file. Items is the number of item lines on a
        // page.
        first::createDefaultLayout(code, caption);
        gDbConnection->execute(QStringLiteral("update storepageset set isWinPrint = 0, Items = ?, PLENGTH = 40, "
                                              "tmargin = 0, lmargin = 0 where code = ?"),
                               {items, code});
    }

    // Call this before the print: it just queues what to do when the "fileName" dialog opens. The
    // file name is captured by value because the steps run later, inside the print's modal loop.
    // Command2 is clicked before Text1 is filled, and Command3 ends the dialog, whose result goes
    // back to the print.
    void saveTo(const QString& file)
    {
        dialogs->script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
    }

    // Adds a storebill row with a fixed date of 12 March 2026 and the user ANITA. The names in
    // extraCols and the values in extra must agree in number and order, as one placeholder is
    // added for each value: "gcode, CREATIONUSER, taxhead" with three values makes five fixed
    // placeholders plus three. With both left out the statement has its fixed columns alone.
    void header(const QString& no, const QString& tc, const QString& acode, double ramt,
                const QString& extraCols = {}, const QVariantList& extra = {})
    {
        QVariantList args{no, tc, acode, QDate(2026, 3, 12), ramt};
        args += extra;
        gDbConnection->execute(QStringLiteral("insert into storebill (billno, tc, acode, StoreDate, ramt, amt, staxamt, "
                                              "UserName, billdesc%1) values (?, ?, ?, ?, ?, 0, 0, 'ANITA', "
                                              "'Monthly issue'%2)")
                                   .arg(extraCols.isEmpty() ? QString() : QStringLiteral(", ") + extraCols,
                                        QString(QStringLiteral(", ?")).repeated(int(extra.size()))),
                               args);
    }

    void line(const QString& no, const QString& tc, int sno, const QVariant& code, const QString& descr, double qty,
              const QVariant& rate, const QVariant& amt)
    {
        vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, descr, igrp, qty, rate, "
                                              "amt, discp, unit, codefld1, expdt) values (?, ?, ?, ?, ?, 'TAB', ?, ?, ?, "
                                              "0, 'NOS', ?, ?)"),
                               {no, tc, sno, code, descr, qty, rate, amt, QStringLiteral("B%1").arg(sno),
                                QDate(2027, 3, 15)});
    }

    // The text print as written to the file, control codes spelt out.
    QString print(bool department, const QString& no, const QString& tc)
    {
        // Control bytes become readable marks such as <ESC> and <FF>, so tests can look for them
        // in plain strings. Golden files are compared with the raw bytes from printBytes instead.
        return rtest::visible(printBytes(department, no, tc));
    }

    QByteArray printBytes(bool department, const QString& no, const QString& tc)
    {
        saveTo(QStringLiteral("out.txt"));
        // Without this a refused print would read back the file of the print before it, and the
        // checks for an empty result would fail or, worse, a loop would pass on old output. With
        // the file gone, a print that writes nothing reads as empty.
        QFile::remove(home.file(QStringLiteral("out.txt")));
        QString bill = no;
        if (department)
            first::printStoreIssueDocument(bill, false, false, nullptr, tc);
        else
            first::printIssueDocument(bill, false, false, nullptr, tc);
        return readFile(QStringLiteral("out.txt"));
    }
};

TEST_F(IssuePrintTest, DepartmentIssueRunsOverPagesWithBroughtForwardTotals)
{
    layout(QStringLiteral("DI"), QStringLiteral("Issue No."), 10);
    // Two things are tried at once: the lower-case marker in foot1 and a correct marker in foot9,
    // which lies past the eighth footing line. In both places the marker is expected to vanish,
    // not to stay in the text, giving "Issued by ANITA / " and "Seen ".
    gDbConnection->execute(QStringLiteral("update storepageset set head1 = 'CITY HOSPITAL STORES', foot1 = "
                                          "'Issued by {USERNAME} / {username}', foot9 = 'Seen {USERNAME}' "
                                          "where code = 'DI'"));
    header(QStringLiteral("DI00000007"), QStringLiteral("DI"), QStringLiteral("D1"), 0, QStringLiteral("pbillno"),
           {QStringLiteral("Dr. Rao")});
    for (int i = 1; i <= 23; ++i)
        line(QStringLiteral("DI00000007"), QStringLiteral("DI"), i, QStringLiteral("IT%1").arg((i + 1) / 2, 3, 10, QLatin1Char('0')),
             QStringLiteral("Issued item %1").arg(i), i, 2.5, 2.5 * i);
    const QByteArray bytes = printBytes(true, QStringLiteral("DI00000007"), QStringLiteral("DI"));
    rtest::expectGolden(QStringLiteral("dept_issue.txt"), bytes);
    const QString out = rtest::visible(bytes);
    // With 10 items to a page, 23 lines fill pages of 10, 10 and 3, and one form feed goes with
    // each.
    EXPECT_EQ(out.count(QStringLiteral("<FF>")), 3);
    // The second page opens with what the first page carried.
    EXPECT_TRUE(out.contains(QStringLiteral("<ESC>GBrought Fwd...|<ESC>H"))) << out.toStdString();
    // The user goes into the first eight footing lines, by the exact marker.
    EXPECT_TRUE(out.contains(QStringLiteral("Issued by ANITA / \n")));
    EXPECT_TRUE(out.contains(QStringLiteral("Seen \n")));
}

TEST_F(IssuePrintTest, LayoutCodeAndHeadingFollowTheTransactionCode)
{
    // FI is among the cases below but gets no layout under its own code here, while JI is laid out
    // and has no case.
    for (const char* code : {"DR", "JI", "JR"})
        layout(QString::fromLatin1(code), QStringLiteral("Doc No."));
    // D1 has a department row, so its name prints. J9 has none, and the code itself is expected in
    // the name's place. The indent flag is false in all three cases, so "Indented By" must be
    // absent from each print.
    const struct {
        const char* tc;
        const char* acode;
        bool indentLine;
        const char* department;
    } cases[] = {{"DR", "D1", false, "Pathology Lab"}, {"FI", "J9", false, "J9"}, {"JR", "D1", false, "Pathology Lab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tc);
        // Qt reads up to two digits after the percent sign, so the marker here is %10 and "00001"
        // is left as text: DR gives DR00001. The same string is used to store and to print the
        // document, so the two agree.
        const QString no = QStringLiteral("%1000001").arg(QString::fromLatin1(c.tc));
        header(no, QString::fromLatin1(c.tc), QString::fromLatin1(c.acode), 0);
        line(no, QString::fromLatin1(c.tc), 1, QStringLiteral("IT001"), QStringLiteral("Gauze roll"), 4, 10, 40);
        const QString out = print(true, no, QString::fromLatin1(c.tc));
        EXPECT_TRUE(out.contains(QStringLiteral("<ESC>GDepartment       :<ESC>H") + QString::fromLatin1(c.department)))
            << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("Indented By")), c.indentLine);
        EXPECT_TRUE(out.contains(QStringLiteral("Gauze roll")));
    }
    // Codes are exact: small letters have no layout, and the message names
    // the document type; nothing is printed.
    dialogs->script().clearRecords();
    EXPECT_TRUE(print(true, QStringLiteral("DR000001"), QStringLiteral("dr")).isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().startsWith(
        QStringLiteral("Please first set the Bill Settings for Receipt from Department")));
    // This code is in the right case, but the test made no SI layout, so the refusal comes from
    // the missing row.
    EXPECT_TRUE(print(false, QStringLiteral("SI000001"), QStringLiteral("SI")).isEmpty());
    EXPECT_TRUE(dialogs->script().messages().last().contains(QStringLiteral("Issue to Store")));
}

// With a layout asking for a Windows print, each document kind goes to the
// laid-out print of its own kind with its number, its transaction code and
// the preview flag; no text is printed.
TEST_F(IssuePrintTest, WindowsPrintLayoutHandsEachKindToItsOwnLaidOutPrint)
{
    // The layouts a new database holds: every kind finds its own laid-out
    // print's layout there (no "Please first set" on a new database).
    first::registerDefaultLayouts();
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from storepageset where isWinPrint = 1 and code in "
                                                   "('SI', 'RS', 'IP', 'RR', 'FI', 'JR', 'DI', 'DR', 'JI', 'IIP')"))
                  .toInt(),
              10);
    // The openers registered below write into this list by reference, so they must be taken out
    // again before the test returns. The preview flag is written as 1 or 0; a store issue gives
    // "first.printJobWorkCrystal SIO'01 SI 1 []", with empty brackets for the copy caption.
    QStringList got;
    for (const char* name : {"first.printIssueReceiptCrystal", "first.printJobWorkCrystal"})
        reports::registerDocPrintOpener(QString::fromLatin1(name), [&got, name](const reports::DocPrintRequest& r) {
            got << QStringLiteral("%1 %2 %3 %4 [%5]")
                       .arg(QString::fromLatin1(name), r.docNo, r.tc)
                       .arg(r.preview)
                       .arg(r.copyCaption);
        });
    // The routine's name is no guide to the kinds it serves: SI, RS and RR go to
    // printJobWorkCrystal, while IP, FI, JR, DI and DR go to printIssueReceiptCrystal. FI, IP and
    // DI are tried through both entry points and must reach the same routine from either.
    const struct {
        const char* print;
        const char* tc;
        bool preview;
        const char* routine;
    } cases[] = {
        // Store and patient issue print.
        {"first.printIssueDocument", "SI", true, "first.printJobWorkCrystal"},
        {"first.printIssueDocument", "RS", false, "first.printJobWorkCrystal"},
        {"first.printIssueDocument", "RR", true, "first.printJobWorkCrystal"},
        {"first.printIssueDocument", "IP", false, "first.printIssueReceiptCrystal"},
        {"first.printIssueDocument", "FI", true, "first.printIssueReceiptCrystal"},
        {"first.printIssueDocument", "JR", false, "first.printIssueReceiptCrystal"},
        {"first.printIssueDocument", "DI", true, "first.printIssueReceiptCrystal"},
        {"first.printIssueDocument", "DR", false, "first.printIssueReceiptCrystal"},
        // Department and job-work print: the same forms for the same kinds.
        {"first.printStoreIssueDocument", "FI", true, "first.printIssueReceiptCrystal"},
        {"first.printStoreIssueDocument", "IP", false, "first.printIssueReceiptCrystal"},
        {"first.printStoreIssueDocument", "DI", true, "first.printIssueReceiptCrystal"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.print) + " " + k.tc);
        got.clear();
        // The letter O ends the marker, so SI gives SIO'01. The apostrophe must come through to
        // the opener unchanged and without an error message, which a lookup that pasted the number
        // into its SQL text would not manage.
        const QString no = QStringLiteral("%1O'01").arg(QString::fromLatin1(k.tc));
        ASSERT_TRUE(reports::openDocPrint(QString::fromLatin1(k.print),
                                          {no, QString::fromLatin1(k.tc), k.preview}));
        EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
        // The whole list is compared, so an opener called twice, or the wrong one called as well,
        // fails too. That is why the list is cleared for each case.
        EXPECT_EQ(got, QStringList{QStringLiteral("%1 %2 %3 %4 []")
                                       .arg(QString::fromLatin1(k.routine), no, QString::fromLatin1(k.tc))
                                       .arg(k.preview)});
    }

    // A kind laid out under another code whose row is missing is told which
    // layout to set, and nothing is printed.
    gDbConnection->execute(QStringLiteral("delete from storepageset where code = 'IIP'"));
    got.clear();
    // The IP row is still there and still asks for a Windows print; just the IIP row it leads to
    // is gone. The message must therefore name IIP, not IP.
    EXPECT_TRUE(print(false, QStringLiteral("IPO'01"), QStringLiteral("IP")).isEmpty());
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(dialogs->script().messages().last(),
              QStringLiteral("The Windows print of Issue to Indoor Patients uses the layout 'IIP'. Please first set it "
                             "using Utilities->Bill Setup"));
    // An empty function replaces the recorders, which hold a reference to the local list.
    for (const char* name : {"first.printIssueReceiptCrystal", "first.printJobWorkCrystal"})
        reports::registerDocPrintOpener(QString::fromLatin1(name), {});
}

TEST_F(IssuePrintTest, StoreIssueShowsMasterNamesWrappedTextAndBillHeads)
{
    layout(QStringLiteral("SI"), QStringLiteral("Issue No."), 12);
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("update storepageset set foot1 = 'Prepared by {USERNAME}', foot12 = 'Posted {USERNAME}' "
                             "where code = 'SI'"));
    // The total ties in with the rows below: lines of 500, 100 and 400 make 1000, less 50 discount
    // is 950, plus 5% tax of 47.50 and 70 freight is 1067.50. Change one figure and the others
    // must follow, and the golden file with them. UserName is ANITA and CREATIONUSER is RAVI, so
    // the golden file shows which of them the footing takes.
    header(QStringLiteral("SI00000004"), QStringLiteral("SI"), QStringLiteral("S2"), 1067.5,
           QStringLiteral("gcode, CREATIONUSER, taxhead"),
           {QStringLiteral("S2"), QStringLiteral("RAVI"), QStringLiteral("V5")});
    c.execute(QStringLiteral("insert into stax (code, name, type) values ('V5', 'VAT 5%', 'L')"));
    line(QStringLiteral("SI00000004"), QStringLiteral("SI"), 1, QStringLiteral("IT001"),
         QStringLiteral("Sterile gauze swabs 10 x 10 cm, eight ply, pack of one hundred, for the wards"), 10, 50, 500);
    line(QStringLiteral("SI00000004"), QStringLiteral("SI"), 2, QStringLiteral("IT001"), QStringLiteral("Same item"), 2,
         50, 100);
    line(QStringLiteral("SI00000004"), QStringLiteral("SI"), 3, QStringLiteral("ZZ9"), QStringLiteral("Not in master"),
         5, 80, 400);
    // A line without code, unit or amount prints blanks and a zero amount.
    vqtest::fixture(c)->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, descr, qty) values ('SI00000004', 'SI', 4, "
                             "'Loose item', 1)"));
    // D marks a head that is taken off and C one that is added. Freight has a percentage of 0 and
    // a plain amount. The last figure goes to BILLHDUSE as the head's position.
    for (const auto& [code, drcr, pct, amt, pos] :
         {std::tuple{"DISC", "D", 5.0, 50.0, 1}, std::tuple{"STAX", "C", 5.0, 47.5, 2},
          std::tuple{"FRT", "C", 0.0, 70.0, 3}}) {
        c.execute(QStringLiteral("insert into StoreBillHd (billno, tc, hcode, drcr, amtp, amtval) values "
                                 "('SI00000004', 'SI', ?, ?, ?, ?)"),
                  {QString::fromLatin1(code), QString::fromLatin1(drcr), pct, amt});
        c.execute(QStringLiteral("insert into BILLHDUSE (bcode, tc, pos) values (?, 'SI', ?)"),
                  {QString::fromLatin1(code), pos});
    }
    // STAX is left out of the head names on purpose of the data: its caption cannot come from this
    // table, while the header's taxhead V5 has a name in stax.
    c.execute(QStringLiteral("insert into BILLHDMA (code, name) values ('DISC', 'Discount'), ('FRT', 'Freight')"));
    rtest::expectGolden(QStringLiteral("store_issue.txt"),
                        printBytes(false, QStringLiteral("SI00000004"), QStringLiteral("SI")));
}

TEST_F(IssuePrintTest, PatientIssueShowsWardAndPatient)
{
    layout(QStringLiteral("IP"), QStringLiteral("Slip No."), 4);
    db::Connection& c = *gDbConnection;
    // The header carries just the patient number. From IPD-0042 the bills row leads to P17 and so
    // to the name, and the billtr row under the same number holds the ward W-12. Without these
    // rows the print has nothing to look the two up from.
    c.execute(QStringLiteral("insert into patient (code, name) values ('P17', 'Meena Iyer')"));
    c.execute(QStringLiteral("insert into bills (patno, pcode) values ('IPD-0042', 'P17')"));
    c.execute(QStringLiteral("insert into billtr (patno, icode, power, fromdate) values ('IPD-0042', 'W-12', 'W-12', ?)"),
              {QDate(2026, 3, 10)});
    header(QStringLiteral("IP00000003"), QStringLiteral("IP"), QString(), 75, QStringLiteral("patno"),
           {QStringLiteral("IPD-0042")});
    line(QStringLiteral("IP00000003"), QStringLiteral("IP"), 1, QStringLiteral("IT002"), QStringLiteral("Saline"), 3, 25,
         75);
    rtest::expectGolden(QStringLiteral("patient_issue.txt"),
                        printBytes(false, QStringLiteral("IP00000003"), QStringLiteral("IP")));
}

// Quantities take the decimals of the item settings; the expiry prints
// month and year.
TEST_F(IssuePrintTest, QuantityDecimalsAndExpiry)
{
    layout(QStringLiteral("RS"), QStringLiteral("Receipt No."));
    header(QStringLiteral("RS00000001"), QStringLiteral("RS"), QString(), 0, QStringLiteral("IssueNo"),
           {QStringLiteral("SI00000004")});
    line(QStringLiteral("RS00000001"), QStringLiteral("RS"), 1, QStringLiteral("IT003"), QStringLiteral("Gloves"), 12, 5,
         60);
    // This line leaves out the expiry, description and unit, to bring about the blank expiry
    // column checked in the loop.
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("insert into storebilltr (billno, tc, sno, icode, qty, rate, amt) values "
                                          "('RS00000001', 'RS', 2, 'IT004', 1, 1, 1)"));
    // An empty setting means whole numbers, padded on the left where the decimals would have
    // widened the figure: 12 prints as "12.00" with two decimals and as "   12" without.
    const struct {
        const char* decimals;
        const char* qty;
    } cases[] = {{"2", "12.00 |"}, {"", "   12 |"}};
    for (const auto& cs : cases) {
        // The same stored document is printed in both rounds and just the setting changes, so the
        // print has to read it afresh each time.
        setSetting(QStringLiteral("syimdecimal"), QString::fromLatin1(cs.decimals));
        const QString out = print(false, QStringLiteral("RS00000001"), QStringLiteral("RS"));
        EXPECT_TRUE(out.contains(QString::fromLatin1(cs.qty))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("|03/27     |")));
        EXPECT_TRUE(out.contains(QStringLiteral("|          |")));   // no expiry date
        EXPECT_TRUE(out.contains(QStringLiteral("Issue No.    :<ESC>HSI00000004")));
        EXPECT_TRUE(out.contains(QStringLiteral("Received from Store")));
    }
}

// Too many columns for the page: Yes prints this job compressed and leaves
// the layout as it is.
TEST_F(IssuePrintTest, ColumnsWiderThanThePageOfferTheCompressedPrint)
{
    layout(QStringLiteral("SI"), QStringLiteral("Issue No."));
    // These switches add columns until the line no longer fits the page, which brings up the
    // question answered below.
    gDbConnection->execute(QStringLiteral("update storepageset set pgroup = 1, showqty2 = 1, showaddp = 1, showtaxp = 1 "
                                          "where code = 'SI'"));
    header(QStringLiteral("SI00000005"), QStringLiteral("SI"), QString(), 40, QStringLiteral("gcode"),
           {QStringLiteral("S2")});
    line(QStringLiteral("SI00000005"), QStringLiteral("SI"), 1, QStringLiteral("IT001"), QStringLiteral("Gauze"), 4, 10,
         40);
    // The answer must be queued before the print starts, as the question comes up inside it. No
    // ends the job with nothing written; the second print gets its own Yes.
    dialogs->script().answerMsg(ui::MsgResult::No);
    EXPECT_TRUE(print(false, QStringLiteral("SI00000005"), QStringLiteral("SI")).isEmpty());
    EXPECT_EQ(dialogs->script().messages().last(), QStringLiteral("Please change the bill settings."));
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    const QString out = print(false, QStringLiteral("SI00000005"), QStringLiteral("SI"));
    // <SI> is the spelt-out shift-in control code, which switches the printer to condensed type.
    EXPECT_TRUE(out.contains(QStringLiteral("<SI>"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Master item 1")));
    EXPECT_EQ(common::toDouble(gDbConnection->scalar(
                  QStringLiteral("select printstyle from storepageset where code = 'SI'"))),
              0.0);
}

// The gate pass follows a patient issue when the layout asks for it with
// exactly "Y", carrying the issued quantity.
TEST_F(IssuePrintTest, GatePassFollowsAnIssueWhenTheLayoutAsks)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("create table gatepass (hd1 varchar(80), hd2 varchar(80), hd3 varchar(80), hd4 varchar(80), "
                             "hd5 varchar(80), hd6 varchar(80), hd7 varchar(80), hd8 varchar(80), hd9 varchar(80), "
                             "hd10 varchar(80), ft1 varchar(80), ft2 varchar(80), ft3 varchar(80), ft4 varchar(80), "
                             "ft5 varchar(80), ft6 varchar(80), ft7 varchar(80), ft8 varchar(80), ft9 varchar(80), "
                             "ft10 varchar(80))"));
    c.execute(QStringLiteral("insert into gatepass (hd1, ft1) values ('GATE PASS', 'Checked by')"));
    layout(QStringLiteral("RR"), QStringLiteral("Return No."));
    c.execute(QStringLiteral("update storepageset set foot1 = 'END OF RETURN' where code = 'RR'"));
    header(QStringLiteral("RR00000002"), QStringLiteral("RR"), QString(), 0);
    line(QStringLiteral("RR00000002"), QStringLiteral("RR"), 1, QStringLiteral("IT001"), QStringLiteral("Gauze"), 4, 10,
         40);
    line(QStringLiteral("RR00000002"), QStringLiteral("RR"), 2, QStringLiteral("IT002"), QStringLiteral("Saline"), 3, 10,
         30);
    // The small "y" guards the exact comparison: it must behave like "N". The row is updated
    // before each print, and the return itself prints in all three rounds.
    for (const char* flag : {"Y", "y", "N"}) {
        SCOPED_TRACE(flag);
        c.execute(QStringLiteral("update storepageset set prntgatepass = ? where code = 'RR'"),
                  {QString::fromLatin1(flag)});
        const QString out = print(false, QStringLiteral("RR00000002"), QStringLiteral("RR"));
        EXPECT_TRUE(out.contains(QStringLiteral("Return From Indoor Patients")));
        const bool printed = QString::fromLatin1(flag) == QLatin1String("Y");
        EXPECT_EQ(out.contains(QStringLiteral("GATE PASS")), printed) << out.toStdString();
        if (printed) {
            // The last footing is compared with the first gate pass heading, so the pass must come
            // after the whole document and not between its pages.
            EXPECT_LT(out.lastIndexOf(QStringLiteral("END OF RETURN")), out.indexOf(QStringLiteral("GATE PASS")));
            // The lines of 4 and 3 add up to 7.
            EXPECT_TRUE(out.contains(QStringLiteral("No. of Quantity : 7"))) << out.toStdString();
        }
    }
}

// A department document without its header row prints on with an empty
// date and name; with the amount hidden no total or rule follows the lines,
// the narration still does. The preview shows the same document.
TEST_F(IssuePrintTest, DepartmentPrintWithoutHeaderOrAmount)
{
    layout(QStringLiteral("DR"), QStringLiteral("Receipt No."));
    gDbConnection->execute(QStringLiteral("update storepageset set hideamt = 1 where code = 'DR'"));
    // A line is stored but no storebill row, so date, department and narration have nothing to
    // come from.
    line(QStringLiteral("DR00000009"), QStringLiteral("DR"), 1, QStringLiteral("IT001"), QStringLiteral("Gauze roll"), 4,
         10, 40);
    const QString out = print(true, QStringLiteral("DR00000009"), QStringLiteral("DR"));
    EXPECT_TRUE(out.contains(QStringLiteral("<ESC>GDate   :<ESC>H               \n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("<ESC>GDepartment       :<ESC>H      ")));
    EXPECT_FALSE(out.contains(QStringLiteral("TOTAL")));
    // No rule under the amounts: the narration follows the closing rule.
    EXPECT_FALSE(out.contains(QStringLiteral("          ----------------")));
    // The closing rule is 78 dashes wide, and the bold narration line must come straight after it,
    // blank here for want of a header.
    EXPECT_TRUE(out.contains(QString(78, QLatin1Char('-')) + QStringLiteral("\n<ESC>G    ")));
    EXPECT_TRUE(out.contains(QStringLiteral("Gauze roll")));

    // With the preview flag set no file is saved, so no dialog answer is queued; the output is
    // read from the preview window instead.
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printStoreIssueDocument"),
                                      {QStringLiteral("DR00000009"), QStringLiteral("DR"), true}));
    textprint::repwin* w = textprint::lastPreviewWindow();
    ASSERT_NE(w, nullptr);
    QString shown;
    // Rows count from 1, and currline is left out because it is the row after the last one read
    // here.
    for (const textprint::ReportPage& pg : w->pages())
        for (int row = 1; row < pg.currline; ++row)
            shown += pg.rowText(row) + QLatin1Char('\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("Gauze roll"))) << shown.toStdString();
    // The caption shows the heading's page line filled, not its template.
    EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('{'))) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" Pageno (1)"))) << w->windowTitle().toStdString();
    w->close();
}

}  // namespace
