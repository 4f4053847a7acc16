// The register book over known goods receipts: rows and numbered columns,
// selection, column settings per transaction code, the sales-tax formula,
// the printed register and the form driven by keys.
#include "salereg_fixture.h"

#include "Keyboard.h"
#include "platform/ui/FlexGrid.h"
#include "reports/salereg/RegisterBook.h"
#include "reports/salereg/SREG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace salereg;

namespace saleregtest {
namespace {

// One multi-line std::string instead of a list, because GoogleTest prints a line-by-line
// difference when two such strings do not match.
std::string bookLines(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// Gives one text per row, the named fields joined by "|" in the order asked for. Date-times are
// cut to the day, so a time of day in the data cannot fail a comparison. A null value becomes an
// empty cell, which keeps it apart from a 0.
QStringList rowsOf(db::Recordset& rs, const QStringList& fields)
{
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = rs.value(f);
            cells << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                          : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    // The loop ends past the last row, so the cursor goes back to the first one for whoever reads
    // the same recordset next.
    rs.moveFirst();
    return out;
}

// Writes a column as caption:field:length, for example "VAT5:stax1:9", so that one comparison
// covers the order of the columns together with their settings.
QStringList captions(const reports::ColumnList& cols)
{
    QStringList out;
    for (const reports::ColumnPtr& c : cols)
        out << c->caption + QLatin1Char(':') + c->varname + QLatin1Char(':') + QString::number(c->Length);
    return out;
}

class RegisterBookTest : public SaleRegTest {
protected:
    // The column grid is read from the database at this point, so settings for PU must be saved
    // before the call if they are to show in the register.
    RegisterBookParams april()
    {
        RegisterBookParams p;
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 2);
        p.grid = loadColumnGrid(QStringLiteral("PU"), *gDbConnection);
        return p;
    }
    // Marks a column in these parameters alone; the saved settings stay as they are. The name is
    // found without regard to case, so "frt" marks FRT. A failed ASSERT returns from this helper,
    // not from the test that called it.
    void mark(RegisterBookParams& p, const char* name, const char* length)
    {
        const int r = rowOfName(p.grid, QString::fromLatin1(name));
        ASSERT_GE(r, 0) << name;
        p.grid[r].mark = QStringLiteral("*");
        p.grid[r].length = QString::fromLatin1(length);
    }
};

// A head's place in its list gives its numbered field: FRT is the first number head and fills
// DPT1, PKG the second and fills DPT2, NOTE the first text head and fills st1. PKG has its 12 in
// the rows although it is not marked, so a mark decides what is printed and not what is read. The
// taxable amounts are 1000 - 30 = 970 and 500 - 20 = 480; packing is not taken off.
TEST_F(RegisterBookTest, RowsNumberedColumnsAndTaxableAmounts)
{
    RegisterBookParams p = april();
    p.taxWise = true;
    // These become the lengths of the two columns of a tax category: 9 for stax1 and 8 for
    // staxamt1 in the captions below.
    p.wTaxCat = 9;
    p.wTaxAmt = 8;
    mark(p, "Challan No", "6");
    mark(p, "frt", "7");
    mark(p, "NOTE", "8");
    RegisterBook b = buildRegister(p, *gDbConnection);
    // The last day counts whole.
    // A number column a document does not fill reads 0.
    // Taxable amount: gross total less freight ({XAMT}-{FRT}).
    EXPECT_EQ(bookLines(rowsOf(b.rows, {"date", "billno", "pname", "bamt", "netamt", "totqty", "Taxhead", "ChallanNo", "DPT1",
                                    "DPT2", "st1", "stax1", "staxamt1", "stax2", "staxamt2", "pbillno"})),
              bookLines({"2026-04-01|PU0001|Alpha Pharma|1000|1100|15|VAT5|CH-9|30|0|urgent|970|50|0|0|INV-1",
                     "2026-04-02|PU0005|Alpha Pharma|200|200|2|VAT0||0|0||0|0|200|0|INV-3",
                     "2026-04-02|PU0002|SUP2|500|525|5|VAT5||20|12||480|25|0|0|INV-2"}));
    EXPECT_EQ(b.numericHeads, QStringList({"FRT", "PKG"}));
    EXPECT_EQ(b.textHeads, QStringList({"NOTE"}));
    // The place in this list numbers the tax fields: VAT5 is read from stax1 and staxamt1, VAT0
    // from stax2 and staxamt2.
    EXPECT_EQ(b.taxCategories, QStringList({"VAT5", "VAT0"}));
    // VAT0 had no tax amount above 0: its tax column is left out. PKG is
    // not marked; EXDUTYUT never gets a column.
    EXPECT_EQ(bookLines(captions(b.columns)),
              bookLines({"Date:date:11", "S.No.:billno:12", "Bill No:pbillno:10", "Party:pname:30",
                     "Basic Amount:bamt:10", "Net Amount:netamt:10", "Qty:totqty:7", "Challan No:ChallanNo:6",
                     "VAT5:stax1:9", "VAT5 Tax :staxamt1:8", "VAT0:stax2:9", "FRT:dpt1:7", "NOTE:st1:8"}));
    EXPECT_EQ(b.def.repohd[0], "MRN Register from 01/Apr/2026 to 02/Apr/2026");
}

// The documents of every store are listed, a cancelled one with what it
// holds, whatever the login store.
TEST_F(RegisterBookTest, EveryStoresDocumentsAndCancelledOnesAreListed)
{
    // Adds PU0004 and PU0003 to the three documents that the same two days give in the test above.
    elsewhereAndCancelled();
    gStoreGroup = QStringLiteral("S3");
    RegisterBook b = buildRegister(april(), *gDbConnection);
    EXPECT_EQ(bookLines(rowsOf(b.rows, {"date", "billno", "bamt", "netamt", "totqty"})),
              bookLines({"2026-04-01|PU0001|1000|1100|15", "2026-04-01|PU0004|700|735|6",
                         "2026-04-02|PU0005|200|200|2", "2026-04-02|PU0003|0|0|0",
                         "2026-04-02|PU0002|500|525|5"}));
}

TEST_F(RegisterBookTest, SelectionRangesHeadingsAndGrouping)
{
    struct Case {
        const char* what;
        std::function<void(RegisterBookParams&)> set;
        QStringList bills;
        QString head3, head4;
    };
    // An end of a range left empty is open: "client from" has no upper end. With both ends empty
    // all three documents come, yet the heading still says " For client ". "VAT0" as the upper end
    // keeps PU0005 and drops the VAT5 documents, because codes compare as text. The quote case
    // must list nothing, while its text appears unchanged in the heading.
    const Case cases[] = {
        {"client from", [](RegisterBookParams& p) { p.allClients = false; p.fromClient = QStringLiteral("SUP2"); },
         {"PU0002"}, " For client  from SUP2", ""},
        {"client blank", [](RegisterBookParams& p) { p.allClients = false; }, {"PU0001", "PU0005", "PU0002"},
         " For client ", ""},
        {"tax to", [](RegisterBookParams& p) { p.allTax = false; p.taxTo = QStringLiteral("VAT0"); }, {"PU0005"}, "",
         " For Sale Tax Category  To VAT0"},
        {"quote is data", [](RegisterBookParams& p) { p.allClients = false; p.toClient = QStringLiteral("' or 1=1 --"); },
         {}, " For client  To ' or 1=1 --", ""},
        {"by client", [](RegisterBookParams& p) { p.grouping = RegisterBookParams::Client; },
         {"PU0001", "PU0005", "PU0002"}, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh parameters for each case, so that one case's selection does not narrow the next.
        RegisterBookParams p = april();
        c.set(p);
        RegisterBook b = buildRegister(p, *gDbConnection);
        EXPECT_EQ(bookLines(rowsOf(b.rows, {"billno"})), bookLines(c.bills)) << c.what;
        EXPECT_EQ(b.def.repohd[2], c.head3) << c.what;
        EXPECT_EQ(b.def.repohd[3], c.head4) << c.what;
    }
    RegisterBookParams p = april();
    // Only the heading is checked for the account, not which documents it selects.
    p.account = QStringLiteral("SALES");
    EXPECT_EQ(buildRegister(p, *gDbConnection).def.repohd[1], " For purchase Account SALES");
}

// Takes the settings through load, save, load and reset. A ColumnGrid is a copy: changes reach the
// database through saveColumnSettings, and a reset shows only after the grid is loaded again.
TEST_F(RegisterBookTest, ColumnSettingsPerTransactionCode)
{
    ColumnGrid g = loadColumnGrid(QStringLiteral("PU"), *gDbConnection);
    // 15 fixed rows and the three heads of PU in their order.
    ASSERT_EQ(g.size(), 18);
    EXPECT_EQ(g[4].name, "Against FORM");
    EXPECT_EQ(g[4].length, "10");   // the default row "Against Form" applies
    // The fixed rows take the places 0 to 14, so the heads of the transaction code begin at 15.
    EXPECT_EQ(g[15].name, "FRT");
    EXPECT_EQ(g[15].billHead, "B");
    EXPECT_EQ(g[15].length, "");
    // The lookup ignores case and blanks around the name and answers -1 for an unknown one, which
    // mark() above relies on.
    EXPECT_EQ(rowOfName(g, QStringLiteral("  pkg ")), 16);
    EXPECT_EQ(rowOfName(g, QStringLiteral("nothing")), -1);
    // The settings table holds the fixed rows of PU only; its three heads have no row there yet.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from SregGrid where tc = 'PU'")).toInt(), 15);

    g[0].mark = QStringLiteral("*");
    g[0].length = QStringLiteral("12");
    g[15].mark = QStringLiteral("*");
    saveColumnSettings(QStringLiteral("PU"), g, *gDbConnection);
    ColumnGrid back = loadColumnGrid(QStringLiteral("PU"), *gDbConnection);
    EXPECT_EQ(back[0].mark, "*");
    EXPECT_EQ(back[0].length, "12");
    EXPECT_EQ(back[15].mark, "*");
    EXPECT_EQ(back[15].length, "0");   // marked without a length
    // Settings are kept per transaction code, so the mark saved for PU must not show under SA. An
    // unmarked row may read as blanks, hence the trimming.
    EXPECT_TRUE(loadColumnGrid(QStringLiteral("SA"), *gDbConnection)[0].mark.trimmed().isEmpty());

    loadDefaultSettings(QStringLiteral("PU"), *gDbConnection);
    back = loadColumnGrid(QStringLiteral("PU"), *gDbConnection);
    EXPECT_TRUE(back[0].mark.trimmed().isEmpty());
    EXPECT_EQ(back[0].length, "10");
    EXPECT_EQ(back[15].length, "");
}

TEST_F(RegisterBookTest, FormulaEvaluation)
{
    // The head "xamt" stands beside the amount 100 passed as the third argument, to show that the
    // two names are told apart by case.
    const QVector<QPair<QString, double>> heads{{"A", 10}, {"B", 3}, {"xamt", 7}};
    struct Case {
        const char* formula;
        double expected;
    };
    // A sign holds until the next one: {XAMT}-{A}{B} is 100 - 10 - 3 = 87, while {XAMT}-{A}+{B} is
    // 100 - 10 + 3 = 93. A minus inside the braces is dropped from the name, an unclosed brace
    // gives 0, and an unknown head such as {Z} adds nothing.
    const Case cases[] = {
        {"", 0},           {"{XAMT}", 100},         {"{xamt}", 7},    {"{XA-MT}", 100},    {"{XAMT", 0},
        {"{XAMT}-{A}{B}", 87}, {"{XAMT}-{A}+{B}", 93}, {"{XAMT}+{Z}", 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(evalformula(QString::fromLatin1(c.formula), heads, 100), c.expected) << c.formula;
    EXPECT_DOUBLE_EQ(evalformula(QStringLiteral("{XAMT}-{A}"), {}, 100), 100);
}

TEST_F(RegisterBookTest, DuplicateHeadIsRefusedWithoutAReport)
{
    // Both lines would have to go into the one PKG field of PU0005. PKG is the second number head,
    // so the error names DPT2.
    head("PU0005", "PU", "PKG", "N", "1", 1);
    head("PU0005", "PU", "PKG", "N", "2", 2);
    RegisterBookParams p = april();
    try {
        buildRegister(p, *gDbConnection);
        FAIL() << "a head twice on one document was taken";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), "Error: Following code is duplicatd in updation DPT2");
    }
}

TEST_F(RegisterBookTest, PrintedRegisterGroupedByClient)
{
    // The party column is set to 14 here, where the default seen in the captions above is 30, so
    // the golden file also covers a length given by the caller.
    RegisterBookParams p = april();
    p.grouping = RegisterBookParams::Client;
    p.taxWise = true;
    p.wTaxCat = 9;
    p.wTaxAmt = 8;
    mark(p, "FRT", "7");
    p.wParty = 14;
    printRegister(reports::TextPreview, p, *gDbConnection);
    expectGoldenHere(QStringLiteral("mrn_register.txt"), readFile(QStringLiteral("report.txt")));
}

TEST_F(RegisterBookTest, FormMarksColumnsAndPrintsByKeys)
{
    auto* f = new SREG;
    // The request carries the transaction code and the title; the title is expected on the window
    // as soon as the form is active.
    f->setRequest({QStringLiteral("PU"), QStringLiteral("MRN Register")});
    vqtest::Keyboard::activate(f);
    EXPECT_EQ(f->windowTitle(), "MRN Register");
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01Apr2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("02Apr2026"));
    vqtest::Keyboard::press(Qt::Key_F6);
    ASSERT_TRUE(f->Frame2->isVisible());
    ui::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->rows(), 20);   // captions, 15 fixed, 3 heads, the empty row
    // Typing on the length of an unmarked row changes nothing.
    g->view()->setFocus();
    // Grid row 16 is place 15 of the ColumnGrid, because row 0 holds the captions. Column 0 is the
    // name, 1 the mark and 3 the length.
    g->setRowCol(16, 3);
    ASSERT_EQ(g->textMatrix(16, 0), "FRT");
    ASSERT_EQ(g->textMatrix(16, 3), "") << g->snapshot().toStdString();
    vqtest::Keyboard::type(QStringLiteral("9"));
    vqtest::Keyboard::press(Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(16, 3), "") << g->snapshot().toStdString() << vqtest::Keyboard::focusPath().toStdString();
    // Enter on "Print Y/N" marks FRT, F12 unmarks and marks again; then its length.
    g->setRowCol(16, 1);
    vqtest::Keyboard::press(Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(16, 1), "*");
    vqtest::Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(g->textMatrix(16, 1), "");
    // The second F12 is needed: it leaves the row marked, and a length is taken only on a marked
    // row.
    vqtest::Keyboard::press(Qt::Key_F12);
    g->setRowCol(16, 3);
    vqtest::Keyboard::typeEnter(QStringLiteral("7"));
    EXPECT_EQ(g->textMatrix(16, 3), "7");
    f->cmdSave->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(dialogs->script().messages().value(0), "Settings has been saved....");
    // Read straight from the table, so that the message alone does not pass for a save.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select printsize from SregGrid where tc = 'PU' and colname = 'FRT'"))
                  .toDouble(),
              7);

    auto* out = f->PrintFrame1->findChild<QComboBox*>(QStringLiteral("cboOutput"));
    out->setFocus();
    // Up stops at the first entry, so six presses reach it from the seventh entry or above, and
    // three Downs then land on the fourth. The assertion catches a changed list.
    for (int i = 0; i < 6; ++i)
        vqtest::Keyboard::press(Qt::Key_Up);
    for (int i = 0; i < 3; ++i)
        vqtest::Keyboard::press(Qt::Key_Down);
    ASSERT_EQ(out->currentText(), "Text preview");
    f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    const QString printed = QString::fromLatin1(readFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(printed.contains(QStringLiteral("MRN Register from 01/Apr/2026 to 02/Apr/2026")))
        << printed.toStdString();
    // FRT was marked through the grid alone, so finding it here shows that the form's settings
    // reach the print.
    EXPECT_TRUE(printed.contains(QStringLiteral("FRT"))) << printed.toStdString();
    vqtest::Keyboard::esc();
}

} // namespace
} // namespace saleregtest
