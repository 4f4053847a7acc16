// The indent and cash-sale text prints and the sale bill chooser, on their
// layout rows, printed to a file and compared byte for byte.
#include "ReportsTestEnv.h"
#include "Keyboard.h"

#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "prints/layout/billpageset.h"
#include "prints/text/indentprint.h"
#include "prints/text/register_textprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "reports/DocPrintOpeners.h"
#include "startup/counters_layouts.h"
#include "startup/schema_build.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace {

class IndentSalePrintTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        rtest::ReportsTest::SetUp();
        static const QSet<QString> wanted = {
            "STOREPAGESET", "BILLPOS", "INDENTM",  "INDENTTR", "INDENTM_DOCUMENT", "INDENTTR_DOCUMENT",
            "VQSTORE",      "DEPARTMENT", "MEDIMAST", "STOREBILL", "STOREBILLTR", "STOREBILLHD",
            "BILLHDMA",     "BILLHDUSE", "STAX",     "CLIENT",   "STORESYSTUN"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        first::registerDefaultLayouts();
        textprint::registerTextPrints();
        reports::registerDocPrintOpener(QStringLiteral("first.printIndentCrystal"), {});
        reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"), {});
        db::Connection& c = conn();
        c.execute("update storepageset set isWinPrint = 0 where code in ('IR', 'ID')");
        c.execute("insert into VqStore (code, Name) values ('MS', 'Main Store')");
        c.execute("insert into VqStore (code, Name) values ('WS', 'Ward Store')");
        c.execute("insert into department (code, Name) values ('D01', 'Casualty')");
        for (int i = 1; i <= 30; ++i)
            c.execute("insert into MediMast (code, Name) values (?, ?)",
                      {QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Medicine %1").arg(i)});
    }

    db::Connection& conn() { return *gDbConnection; }

    void saveTo(const QString& file)
    {
        dialogs->script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
    }

    // An indent of n lines, the amounts 10.50, 21.00, ...; posted tables
    // unless pending.
    void addIndent(const QString& no, const QString& tc, int n, const QDate& day, bool pending = false,
                   const QVariant& status = 1, const QString& to = QStringLiteral("MS"))
    {
        const QString hd = pending ? QStringLiteral("INDENTM_DOCUMENT") : QStringLiteral("INDENTM");
        const QString tr = pending ? QStringLiteral("INDENTTR_DOCUMENT") : QStringLiteral("INDENTTR");
        double total = 0;
        for (int i = 1; i <= n; ++i) {
            const double amt = 10.5 * i;
            total += amt;
            conn().execute(QStringLiteral("insert into %1 (SNo, BillNo, icode, rate, qty, amt, tc, gcode) values "
                                          "(?, ?, ?, 10.5, ?, ?, ?, 'WS')")
                               .arg(tr),
                           {i, no, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), i, amt, tc});
        }
        if (pending)
            conn().execute(QStringLiteral("insert into %1 (BillNo, BDate, IndTo, gcode, userid, tc, ramt) values "
                                          "(?, ?, ?, 'WS', 'RAVI', ?, ?)")
                               .arg(hd),
                           {no, day, to, tc, total});
        else
            conn().execute("insert into INDENTM (BillNo, BDate, IndTo, gcode, userid, tc, ramt, indentStatus) values "
                           "(?, ?, ?, 'WS', 'RAVI', ?, ?, ?)",
                           {no, day, to, tc, total, status});
    }

    QString printIndent(const QString& no, const QString& tc, bool approved = true)
    {
        saveTo(QStringLiteral("indent.txt"));
        first::printIndentDocument(no, false, nullptr, tc, approved);
        return rtest::visible(readFile(QStringLiteral("indent.txt")));
    }
};

// Two pages: the second starts with its page number, the indent's number
// and name lines and the brought-forward amount of the 20 items of page 1;
// balances come from the indenting store's stock lines, the last indent date
// from an earlier day's indent of the same item, store and code.
TEST_F(IndentSalePrintTest, IndentToStoreRunsOverTwoPagesWithBalancesAndLastDates)
{
    db::Connection& c = conn();
    c.execute("update storepageset set items = 20, head1 = 'CITY HOSPITAL STORES', "
              "foot1 = 'Entered by {USERNAME}' where code = 'IR'");
    c.execute("delete from billpos where tc = 'IR'");
    const char* cols[] = {"SNO", "ICODE", "DESCRIPTION", "BALANCE", "LAST INDENT DAT", "RATE", "QTY", "AMOUNT"};
    for (int i = 0; i < 8; ++i)
        c.execute("insert into billpos (tc, code, pos) values ('IR', ?, ?)", {QString::fromLatin1(cols[i]), i});
    c.execute("update storepageset set showbalance = 1, showlastIdate = 1, lastindentdate = 'Last Ind' "
              "where code = 'IR'");
    // Stock of M001 in WS: 50 in, 12 out, a cancelled receipt and another store's receipt left out.
    vqtest::fixture(c)->execute("insert into storebilltr (billno, tc, sno, icode, gcode, qty, RI) values ('R1', 'PU', 1, 'M001', 'WS', 50, 'R')");
    vqtest::fixture(c)->execute("insert into storebilltr (billno, tc, sno, icode, gcode, qty, RI) values ('I1', 'SI', 1, 'M001', 'WS', 12, 'I')");
    vqtest::fixture(c)->execute("insert into storebilltr (billno, tc, sno, icode, gcode, qty, RI, cancel) values ('R2', 'PU', 1, 'M001', 'WS', 7, 'R', 'Y')");
    vqtest::fixture(c)->execute("insert into storebilltr (billno, tc, sno, icode, gcode, qty, RI) values ('R3', 'PU', 1, 'M001', 'MS', 9, 'R')");
    // Earlier indents: M001 on 02/03 counts; M002 the same day and M003 in 1980 do not.
    addIndent("IN0000001", "II", 1, QDate(2026, 3, 2));
    c.execute("insert into INDENTTR (SNo, BillNo, icode, qty, amt, tc, gcode) values (1, 'IN0000003', 'M002', 1, 1, 'II', 'WS')");
    c.execute("insert into INDENTM (BillNo, BDate, IndTo, gcode, userid, tc, indentStatus) values "
              "('IN0000003', ?, 'MS', 'WS', 'RAVI', 'II', 1)",
              {QDate(2026, 3, 10)});
    c.execute("insert into INDENTTR (SNo, BillNo, icode, qty, amt, tc, gcode) values (1, 'IN0000004', 'M003', 1, 1, 'II', 'WS')");
    c.execute("insert into INDENTM (BillNo, BDate, IndTo, gcode, userid, tc, indentStatus) values "
              "('IN0000004', ?, 'MS', 'WS', 'RAVI', 'II', 1)",
              {QDate(1980, 1, 1)});
    addIndent("IN0000002", "II", 25, QDate(2026, 3, 10));

    const QString out = printIndent("IN0000002", "II");
    rtest::expectGolden(QStringLiteral("indent_store.txt"), readFile(QStringLiteral("indent.txt")));
    // Items 1 to 20 carried: 10.5 * 210.
    EXPECT_TRUE(out.contains(QStringLiteral("Brought Fwd")));
    EXPECT_TRUE(out.contains(QStringLiteral("2,205.00")));
    EXPECT_TRUE(out.contains(QStringLiteral("Page no. 2")));
    EXPECT_EQ(out.count(QStringLiteral("Entered by RAVI")), 2);

    // The preview shows the same two pages and drafts the same bytes.
    first::printIndentDocument("IN0000002", true, nullptr, "II", true);
    textprint::repwin* w = textprint::lastPreviewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pages().size(), 2);
    EXPECT_EQ(w->draftBytes(), readFile(QStringLiteral("indent.txt")));
    w->close();
}

// Which tables an indent is read from and which layout prints it: the
// indent's own status (looked up by number and code) wins over the form's view.
TEST_F(IndentSalePrintTest, StatusAndCodeChooseTablesAndLayout)
{
    db::Connection& c = conn();
    // The draft layout as text print, in place of the new database's one.
    c.execute("delete from storepageset where code = 'IZ'");
    c.execute("delete from billpos where tc = 'IZ'");
    c.execute("insert into storepageset (code, invoiceAs, isWinPrint, items, showtotal) "
              "select 'IZ', 'Draft No.', 0, 35, 0 from storepageset where code = 'IR'");
    c.execute("insert into billpos (tc, code, pos) select 'IZ', code, pos from billpos where tc = 'IR'");
    c.execute("update storepageset set invoiceAs = 'Indent No.' where code = 'IR'");
    c.execute("update storepageset set invoiceAs = 'Dept Ind.' where code = 'ID'");
    addIndent("IA", "II", 1, QDate(2026, 3, 10), false, 1);
    addIndent("IB", "II", 2, QDate(2026, 3, 10), false, 2);      // cancelled: posted tables, draft layout
    addIndent("IC", "II", 3, QDate(2026, 3, 10), true);          // awaiting approval
    addIndent("IC", "ID", 4, QDate(2026, 3, 10), false, 1, QStringLiteral("D01"));   // same number, other code
    addIndent("ID", "RD", 1, QDate(2026, 3, 10), true, 0, QStringLiteral("D01"));

    const struct {
        const char* no;
        const char* tc;
        bool approved;
        const char* caption;
        const char* lastItem;
        const char* name;
    } cases[] = {
        {"IA", "II", false, "Indent No.", "Medicine 1 ", "Main Store"},
        {"IB", "II", true, "Draft No.", "Medicine 2 ", "Main Store"},
        {"IC", "II", false, "Draft No.", "Medicine 3 ", "Main Store"},
        {"IC", "ID", false, "Dept Ind.", "Medicine 4 ", "Casualty"},
        {"ID", "RD", false, "Dept Ind.", "Medicine 1 ", ""},
    };
    for (const auto& k : cases) {
        const QString out = printIndent(QString::fromLatin1(k.no), QString::fromLatin1(k.tc), k.approved);
        SCOPED_TRACE(std::string(k.no) + "/" + k.tc);
        EXPECT_TRUE(out.contains(QString::fromLatin1(k.caption))) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(k.lastItem)));
        EXPECT_TRUE(out.contains(QString::fromLatin1(k.name)));
        EXPECT_EQ(out.contains(QStringLiteral("From Store")), QString::fromLatin1(k.tc) == QLatin1String("II"));
    }
}

TEST_F(IndentSalePrintTest, IndentLayoutGuards)
{
    addIndent("IA", "II", 1, QDate(2026, 3, 10), false, 2);
    // No IZ row (a database where it was deleted): the message names the print and its layout.
    conn().execute("delete from storepageset where code = 'IZ'");
    first::printIndentDocument("IA", false, nullptr, "II", true);
    EXPECT_EQ(dialogs->script().lastMessage().text,
              QStringLiteral("Please first set the Bill Settings of the indent print (layout code IZ)"));
    first::printIndentDocument("IA", false, nullptr, "XX", true);
    EXPECT_TRUE(dialogs->script().lastMessage().text.contains(QStringLiteral("indent print")));

    // A Windows layout hands the indent over, or says its print is missing.
    conn().execute("update INDENTM set indentStatus = 1");
    conn().execute("update storepageset set isWinPrint = 1 where code = 'IR'");
    first::printIndentDocument("IA", true, nullptr, "II", true);
    EXPECT_TRUE(dialogs->script().lastMessage().text.contains(QStringLiteral("not available")));
    reports::DocPrintRequest got;
    reports::registerDocPrintOpener(QStringLiteral("first.printIndentCrystal"),
                                    [&got](const reports::DocPrintRequest& r) { got = r; });
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printIndentDocument"),
                                      {QStringLiteral("IA"), QStringLiteral("II"), true, {}, 1, {}}));
    EXPECT_EQ(got.docNo, QStringLiteral("IA"));
    EXPECT_EQ(got.tc, QStringLiteral("II"));
    EXPECT_TRUE(got.preview);
    EXPECT_TRUE(got.copyCaption.isEmpty());
}

// Columns too wide for the print style: the user may print this job in the
// compressed style, the stored layout staying as it was; a compressed page
// that still does not fit is refused.
TEST_F(IndentSalePrintTest, ColumnsTooWideOfferTheCompressedStyleOnce)
{
    addIndent("IA", "II", 1, QDate(2026, 3, 10));
    conn().execute("update storepageset set batchno = 1, expirydt = 1, showbalance = 1, showlastIdate = 1, "
                   "punit = 1, printstyle = 1 where code = 'IR'");
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    const QString out = printIndent("IA", "II");
    EXPECT_TRUE(dialogs->script().messages().at(0).startsWith(QStringLiteral("The settings you have choosen")));
    EXPECT_EQ(dialogs->script().messages().mid(1),
              QStringList{QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("indent.txt"))});
    // Printed on the compressed page: its rule runs the whole 128 columns.
    EXPECT_TRUE(out.contains(QString(128, QLatin1Char('-')))) << out.toStdString();
    EXPECT_EQ(conn().scalar("select printstyle from storepageset where code = 'IR'").toInt(), 1);

    // Style 3 with a page of 60 still does not fit.
    conn().execute("update storepageset set printstyle = 3, maxpagewidth = 60 where code = 'IR'");
    dialogs->script().clearRecords();
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    first::printIndentDocument("IA", false, nullptr, "II", true);
    EXPECT_EQ(dialogs->script().lastMessage().text, QStringLiteral("Please change the bill settings."));
}

// ---- cash sale ----

class CashSalePrintTest : public IndentSalePrintTest {
protected:
    void SetUp() override
    {
        IndentSalePrintTest::SetUp();
        db::Connection& c = conn();
        c.execute("insert into client (code, Name, addr1, addr2) values ('CASH', 'Cash Party', '4 Lake View', 'Agra')");
        c.execute("insert into stax (code, Name) values ('VAT5', 'VAT')");
    }

    // The test's own layout in place of the default one a new database has.
    void addLayout(const QString& code, const QString& extra = {})
    {
        conn().execute("delete from storepageset where code = ?", {code});
        conn().execute(QStringLiteral("insert into storepageset (code, plength, items, showtotal, vline, reptype, "
                                      "psno, picode, printstyle, invoiceAs, paddr, AMTWORDS, head1, foot1) values "
                                      "(?, 40, 8, 1, 1, 'S', 1, 1, 1, 'Bill No.', 1, 1, 'CITY HOSPITAL PHARMACY', "
                                      "'Billed by {USERNAME}')"),
                       {code});
        if (!extra.isEmpty())
            conn().execute(QStringLiteral("update storepageset set %1 where code = ?").arg(extra), {code});
        conn().execute("delete from billpos where tc = ?", {code});
        const char* cols[] = {"SNO", "ICODE", "DESCRIPTION", "QTY", "RATE", "AMOUNT"};
        for (int i = 0; i < 6; ++i)
            conn().execute("insert into billpos (tc, code, pos, ln) values (?, ?, ?, 6)",
                           {code, QString::fromLatin1(cols[i]), i});
    }

    void addBill(const QString& no, const QString& tc, int n, const QString& billtype = QStringLiteral("C"))
    {
        double total = 0;
        for (int i = 1; i <= n; ++i) {
            const double amt = 12.25 * i;
            total += amt;
            const QString descr = i == 2 ? QStringLiteral("Amoxycillin and clavulanic acid dry syrup 30 ml bottle")
                                         : QStringLiteral("Medicine %1").arg(i);
            vqtest::fixture(conn())->execute("insert into storebilltr (billno, tc, sno, icode, descr, qty, rate, amt, amtaftertax, discp) "
                           "values (?, ?, ?, ?, ?, ?, 12.25, ?, ?, 0)",
                           {no, tc, i, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), descr, i, amt, amt});
        }
        conn().execute("insert into storebill (billno, tc, acode, StoreDate, billtype, UserName, pcode, taxhead, "
                       "staxamt, Roundup, ramt) values (?, ?, 'CASH', ?, ?, 'MEERA', 'P0042', 'VAT5', 4.5, -0.25, ?)",
                       {no, tc, QDate(2026, 3, 14), billtype, total + 4.25});
    }

    QString printBill(const QString& no, const QString& tc, QString* layout = nullptr)
    {
        saveTo(QStringLiteral("bill.txt"));
        QString code = QStringLiteral("CS");
        first::printCashSaleBill(no, code, false, nullptr, tc);
        if (layout)
            *layout = code;
        return rtest::visible(readFile(QStringLiteral("bill.txt")));
    }
};

// Eleven lines over two pages of eight: the carried total, a wrapped
// description, the totals with tax and round-off and the amount in words.
TEST_F(CashSalePrintTest, SaleBillRunsOverTwoPages)
{
    setSetting(QStringLiteral("syispaymd"), QStringLiteral("Y"));
    addLayout(QStringLiteral("CS"));
    addBill(QStringLiteral("CS00000021"), QStringLiteral("SA"), 11);
    // The cash sale form reaches the print by name with the bill number, the
    // transaction code and the preview flag.
    saveTo(QStringLiteral("bill.txt"));
    reports::DocPrintRequest req;
    req.docNo = QStringLiteral("CS00000021");
    req.tc = QStringLiteral("SA");
    req.preview = false;
    ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printCashSaleBill"), req));
    const QString out = rtest::visible(readFile(QStringLiteral("bill.txt")));
    rtest::expectGolden(QStringLiteral("cash_sale.txt"), readFile(QStringLiteral("bill.txt")));
    EXPECT_TRUE(out.contains(QStringLiteral("CASH BILL")));
    EXPECT_EQ(out.count(QStringLiteral("Billed by MEERA")), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Page no. 2")));
    // The long item name breaks between words, not inside "dry".
    EXPECT_TRUE(out.contains(QStringLiteral("|Amoxycillin and clavulanic acid   |"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("|dry syrup 30 ml bottle            |"))) << out.toStdString();
}

// The layout code by transaction code, and the bill caption by code and type.
TEST_F(CashSalePrintTest, LayoutCodeAndBillCaption)
{
    setSetting(QStringLiteral("syispaymd"), QStringLiteral("Y"));
    addLayout(QStringLiteral("CS"));
    addLayout(QStringLiteral("02"));
    const struct {
        const char* tc;
        const char* type;
        const char* layout;
        const char* caption;
    } cases[] = {
        {"SA", "C", "CS", "CASH BILL"},
        {"SA", "", "CS", "CREDIT BILL"},
        {"SR", "C", "02", "CASH REFUND"},
        {"SR", "R", "02", "CREDIT REFUND"},
    };
    int n = 0;
    for (const auto& k : cases) {
        const QString no = QStringLiteral("B%1").arg(++n);
        addBill(no, QString::fromLatin1(k.tc), 1, QString::fromLatin1(k.type));
        QString layout;
        const QString out = printBill(no, QString::fromLatin1(k.tc), &layout);
        SCOPED_TRACE(no.toStdString());
        EXPECT_EQ(layout, QString::fromLatin1(k.layout));
        EXPECT_TRUE(out.contains(QStringLiteral("<SO>") + common::padC(QString::fromLatin1(k.caption), 32)))
            << out.toStdString();
    }
    // The setting off: no caption on any bill.
    setSetting(QStringLiteral("syispaymd"), QStringLiteral("N"));
    EXPECT_FALSE(printBill(QStringLiteral("B1"), QStringLiteral("SA")).contains(QStringLiteral("CASH BILL")));
}

// Widths: the description takes what the page leaves; with manual widths
// every listed column takes its billpos width first.
TEST_F(CashSalePrintTest, ColumnWidthsFromOptionsAndManualWidths)
{
    addLayout(QStringLiteral("CS"), QStringLiteral("printstyle = 2, psno = 0, picode = 0"));
    conn().execute("delete from billpos where tc = 'CS' and code in ('SNO', 'ICODE')");
    addBill(QStringLiteral("B1"), QStringLiteral("SA"), 1);
    QString out = printBill(QStringLiteral("B1"), QStringLiteral("SA"));
    // 16 + 4 + 13 + 6 + 11 + 9 + 6 = 65 for the description on a 94 page.
    const QString heading = QStringLiteral("<ESC>G") + common::padL(QStringLiteral("Description"), 65)
                            + QStringLiteral("|<ESC>H<ESC>G qty|<ESC>H<ESC>G     Rate|<ESC>H<ESC>G     Amount|<ESC>H");
    EXPECT_TRUE(out.contains(heading)) << out.toStdString();

    // Manual widths: qty 6, rate 6, amount 8 from the list; the description
    // fills what is left: 94 - 23 - 1.
    conn().execute("update storepageset set manlen = 1 where code = 'CS'");
    conn().execute("update billpos set ln = 8 where tc = 'CS' and code = 'AMOUNT'");
    out = printBill(QStringLiteral("B1"), QStringLiteral("SA"));
    EXPECT_TRUE(out.contains(QStringLiteral("<ESC>G") + common::padL(QStringLiteral("Description"), 70)
                             + QStringLiteral("|<ESC>H<ESC>G   qty|<ESC>H<ESC>G  Rate|<ESC>H<ESC>G  Amount|<ESC>H")))
        << out.toStdString();
}

TEST_F(CashSalePrintTest, MissingLayoutAsksToSetItUp)
{
    addBill(QStringLiteral("B1"), QStringLiteral("SR"), 1);
    dialogs->script().answerMsg(ui::MsgResult::No);
    QString layout;
    const QString out = printBill(QStringLiteral("B1"), QStringLiteral("SR"), &layout);
    EXPECT_EQ(layout, QStringLiteral("02"));
    EXPECT_TRUE(dialogs->script().lastMessage().text.contains(QStringLiteral("cash sale bill (layout code 02)")));
    EXPECT_TRUE(out.isEmpty());
    // Yes opens the page settings of that layout, whole on a 1366x768 screen.
    layouts::registerLayoutForms();
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    printBill(QStringLiteral("B1"), QStringLiteral("SR"));
    QWidget* set = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("billpageset") && w->isVisible())
            set = w;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->property("code").toString(), QStringLiteral("02"));
    QCoreApplication::processEvents();
    EXPECT_EQ(vqtest::screenFitFaults(set), QStringList());
    set->close();
}

// The chooser: a bill type given (blanks trimmed) or the setting as stored.
TEST_F(CashSalePrintTest, SaleBillChooserPicksThePrintByBillType)
{
    QStringList called;
    for (const char* name : {"cmnform.printBillCrystal"})
        reports::registerDocPrintOpener(QString::fromLatin1(name), [&called, name](const reports::DocPrintRequest& r) {
            called << QString::fromLatin1(name) + QLatin1Char('/') + r.docNo + QLatin1Char('/')
                          + (r.preview ? QLatin1Char('P') : QLatin1Char('-'));
        });
    conn().execute("delete from storepageset where code = '01'");
    const struct {
        const char* type;
        const char* setting;
        const char* expect;   // "D", "S": the message of the purchase-bill or older print
    } cases[] = {
        {"S", "", "S"},
        {" W ", "", "cmnform.printBillCrystal/B9/-"},
        {" D ", "", "D"},
        {"", "D", "D"},
        {"", "d", ""},
        {"", "", ""},
        {"x", "S", ""},
        {"", "S", "S"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        called.clear();
        dialogs->script().clearRecords();
        setSetting(QStringLiteral("syisbilltype"), QString::fromLatin1(k.setting));
        first::printSaleBill(QStringLiteral("B9"), QString::fromLatin1(k.type), false, nullptr, QStringLiteral("SA"));
        const QString expect = QString::fromLatin1(k.expect);
        if (expect == QLatin1String("D") || expect == QLatin1String("S")) {
            EXPECT_TRUE(called.isEmpty());
            EXPECT_EQ(dialogs->script().lastMessage().text,
                      expect == QLatin1String("D")
                          ? QStringLiteral("Please first set the Bill Settings")
                          : QStringLiteral("Please first set the Bill Settings of the sale bill (layout code 01)"));
        } else {
            EXPECT_EQ(called.join(QLatin1Char(',')), expect);
            EXPECT_TRUE(dialogs->script().messages().isEmpty());
        }
    }
}

}  // namespace

// ---- older sale and order bill ----

// 25 order lines, ten to a page: page 1 holds ten, page 2 nine after its
// brought-forward line, page 3 the last six and the totals with the bill
// heads and the transport block.
TEST_F(CashSalePrintTest, OlderSaleBillRunsOverThreePages)
{
    static const QSet<QString> wanted = {"ORDERM", "ORDERTR"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    db::Connection& c = conn();
    c.execute("update storepageset set items = 10, plength = 40, paddr = 1, head1 = 'CITY HOSPITAL PHARMACY', "
              "foot1 = 'Goods once sold are not taken back', invoiceAs = 'Bill No.' where code = '01'");
    c.execute("update stax set type = 'L' where code = 'VAT5'");
    c.execute("insert into BILLHDMA (code, Name) values ('FRT', 'Freight')");
    c.execute("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values ('SB00000005', 'SA', 'FRT', 30, 0, 'C')");
    c.execute("insert into StoreBillHd (billno, tc, hcode, amtval, amtp, drcr) values ('SB00000005', 'SA', 'STAX', 12.5, 5, 'C')");
    // The lines of an order bill hang on their order header.
    c.execute("insert into orderm (billno, tc, acode) values ('SB00000005', 'SA', 'CASH')");
    double total = 0;
    for (int i = 1; i <= 25; ++i) {
        total += 4.0 * i;
        c.execute("insert into ordertr (billno, tc, sno, icode, descr, qty, rate, amt, codefld1) values "
                  "('SB00000005', 'SA', ?, ?, ?, ?, 4, ?, ?)",
                  {i, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')),
                   i == 3 ? QStringLiteral("Cough syrup with honey 100 ml") : QStringLiteral("Medicine %1").arg(i), i,
                   4.0 * i, QStringLiteral("B%1").arg(i)});
    }
    c.execute("insert into storebill (billno, tc, acode, StoreDate, dept, taxhead, staxp, ramt, TRANSPORT, PVTMARK, wt) "
              "values ('SB00000005', 'SA', 'CASH', ?, 'OPD', 'VAT5', 5, ?, 'City Carriers', 'CH-7', '12.5')",
              {QDate(2026, 3, 14), total + 42.5});
    saveTo(QStringLiteral("older.txt"));
    first::printSaleBill(QStringLiteral("SB00000005"), QStringLiteral("S"), false, nullptr, QStringLiteral("SA"));
    const QByteArray bytes = readFile(QStringLiteral("older.txt"));
    rtest::expectGolden(QStringLiteral("older_sale_bill.txt"), bytes);
    const QString out = rtest::visible(bytes);
    EXPECT_TRUE(out.contains(QStringLiteral("Page no. 3")));
    EXPECT_EQ(out.count(QStringLiteral("Goods once sold are not taken back")), 3);
}
