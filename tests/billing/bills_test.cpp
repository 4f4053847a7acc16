// The bill form opened offscreen for each bill type (golden text dumps),
// its head formulas, sales tax, net amount and round-off.
#include "../common/db_fixture.h"
#include "bill_fixture.h"
#include "Keyboard.h"

#include "billing/Bills.h"
#include "billing/billformula.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QLabel>

#include <memory>

using billtest::typeBillNumber;

namespace {

using billing::Bills;
using vqtest::Keyboard;

// Fixture for the bill form tests. SetUp fills the head and head-use tables before a form exists,
// and the helpers open a form and reach its boxes by head code. Tests feed amounts in through
// setGridTotals, which stands in for the item grid, and then read the results from the boxes.
class BillsTest : public vqtest::DatabaseTest {
protected:
    // The base SetUp runs first because the steps after it work on its database connection. The
    // tables must exist before the inserts, and the rows must be there before a test opens a form,
    // since the heads on a bill come from them.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        billtest::seedBillTypeKeys();
        using namespace first::schema;
        // Both calls name billhdma: the column list comes in two parts, and the second call
        // extends the table made by the first.
        common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
        // Of the standalone tables only "bill" is needed here, so the others are not created.
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("bill"))
                common::createOrAlterTable(t.columns, t.name);
        // code, name, type, drcr, amtp, roundf, formula
        const char* heads[][7] = {
            {"DISC", "Discount", "N", "D", "Y", "N", "{XAMT}"},
            {"PACK", "Packing", "N", "C", "N", "N", ""},
            {"FRT", "Freight", "N", "C", "N", "N", ""},
            {"INS", "Insurance", "N", "C", "Y", "N", "{XAMT}"},
            {"LAB", "Labour", "N", "C", "Y", "N", "{XQTY}"},
            {"RO", "Round Off", "N", "C", "N", "N", ""},
            {"STAX", "Sale Tax", "N", "C", "Y", "N", "{XAMT}"},
            {"NOTE", "Remarks", "C", "", "N", "", ""},
            {"BAD", "Bad Formula", "N", "C", "N", "N", "{XAMT}-{DISC"},
            {"STAXSA", "Sale tax formula", "N", "C", "N", "N", ""},
            {"STAXPU", "Purchase tax formula", "N", "C", "N", "N", "{XAMT}-{DISC}"},
        };
        // isreqd is "Y" for NOTE alone. STAXSA and STAXPU get no row in billhduse, so they never
        // appear as heads of a bill. STAXPU still matters: its formula sets the amount that
        // purchase sales tax is charged on.
        for (const auto& h : heads)
            conn().execute(QStringLiteral("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd) "
                                          "values (?,?,?,?,?,?,?,?)"),
                           {h[0], h[1], h[2], h[3], h[4], h[5], h[6], QString::fromLatin1(h[0]) == "NOTE" ? "Y" : "N"});
        // Bill types and the heads they use, by position.
        const char* uses[][3] = {
            {"SA", "NOTE", "-1"}, {"SA", "DISC", "1"}, {"SA", "PACK", "2"}, {"SA", "FRT", "3"}, {"SA", "INS", "4"},
            {"SA", "LAB", "5"},   {"SA", "RO", "9"},   {"SA", "STAX", "6"}, {"SA", "BAD", "7"},
            {"PU", "DISC", "1"},  {"PU", "FRT", "2"},  {"PU", "RO", "3"},
            {"PR", "DISC", "1"},  {"SR", "DISC", "1"}, {"SR", "RO", "2"},   {"CS", "PACK", "1"},
        };
        // The position is written as text in the table above and stored as an integer, so that -1
        // for NOTE sorts before 1. PR has neither PACK nor RO, which the net amount test relies
        // on.
        for (const auto& u : uses)
            conn().execute(QStringLiteral("insert into billhduse (tc, bcode, pos) values (?,?,?)"),
                           {u[0], u[1], QString::fromLatin1(u[2]).toInt()});
    }

    // Changes the setting in place if it exists, otherwise adds it with the code doubling as its
    // third field. gSettings is shared, so a value stays in force for later bills in the same test
    // until it is set again. The tests set it before opening the bill that should follow it.
    void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }

    // ftype has to be set before open(), which derives the type code from it. The caller owns the
    // form, and its boxes die with it.
    std::unique_ptr<Bills> openBill(const QString& ftype = QStringLiteral("SALE"))
    {
        auto b = std::make_unique<Bills>();
        b->ftype = ftype;
        b->open();
        return b;
    }

    static QLineEdit* valueBox(Bills& b, const QString& code) { return b.heads().item(code).cntVal; }
    // cntPerc can hold either a control or a plain value, so the control is cast and the result is
    // null when there is no line edit. Callers use the box unchecked and so pass only heads seeded
    // with amtp "Y": DISC, INS and LAB.
    static QLineEdit* percBox(Bills& b, const QString& code)
    {
        return qobject_cast<QLineEdit*>(b.heads().item(code).cntPerc.control());
    }
    // Empty or non-numeric text reads as 0, so a zero here does not tell a blank box from a typed
    // 0. Tests that care compare the text instead.
    static double num(const QLineEdit* box) { return box->text().toDouble(); }
};

TEST_F(BillsTest, OpensEachBillTypeWithItsSettingsColumnsAndHeads)
{
    struct Case {
        const char* ftype;
        const char* golden;
    };
    const Case cases[] = {{"SALE", "SALE"},         {"PURC", "PURC"},         {"PURCRETU", "PURCRETU"},
                          {"SALERETU", "SALERETU"}, {"CHALSALE", "CHALSALE"}, {"CHALRECV", "CHALRECV"},
                          {"CONSSALE", "CONSSALE"}, {"OTHER", "OTHER"}};
    // Settings that add columns, for the sale bill.
    setSetting("syiscodefl1", "Batch No");
    setSetting("syislinkord", "Y");
    for (const Case& c : cases) {
        auto b = openBill(QString::fromLatin1(c.ftype));
        const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/bills_%1.txt").arg(c.golden);
        // With this variable set, the dump is written first and then read back, so the comparison
        // passes by construction. Look over the changed golden files before keeping them. The
        // inner scope matters: it closes the output file before the same path is opened for
        // reading.
        if (qEnvironmentVariableIsSet("VQ_WRITE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(b->describe().toUtf8());
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(b->describe().toStdString(), QString::fromUtf8(in.readAll()).toStdString()) << c.ftype;
        // None of the three unlisted keys enters the used-settings list.
        for (const char* key : {"syisCHEMtax", "SYSCHCOR", "syprogtype"})
            EXPECT_FALSE(b->usedSettings().contains(QString::fromLatin1(key), Qt::CaseInsensitive)) << key;
    }

    // The gate entry shows on a purchase when either setting asks for it.
    struct Gate {
        const char* ftype;
        const char* purcdate;   // syippurcdate, read as stored
        const char* stpdate;    // syipstpdate
        bool shown;
    };
    // " y " checks that the stored value is trimmed and compared without regard to case. The last
    // three rows have both settings on and still expect nothing, because only PURC shows the gate
    // entry.
    const Gate gates[] = {{"PURC", "Y", "N", true},     {"PURC", " y ", "N", true}, {"PURC", "N", "Y", true},
                          {"PURC", "N", "N", false},    {"SALE", "Y", "Y", false},  {"PURCRETU", "Y", "Y", false},
                          {"CHALRECV", "Y", "Y", false}};
    for (const Gate& g : gates) {
        setSetting("syippurcdate", g.purcdate);
        setSetting("syipstpdate", g.stpdate);
        auto b = openBill(QString::fromLatin1(g.ftype));
        const std::string at = std::string(g.ftype) + " " + g.purcdate + " " + g.stpdate;
        // isHidden is used because isVisible also depends on the parent windows being shown, which
        // would tie the result to how the form is displayed.
        EXPECT_EQ(!b->Label12->isHidden(), g.shown) << at;
        EXPECT_EQ(!b->txtgateno->isHidden(), g.shown) << at;
        EXPECT_EQ(!b->gentrydate->isHidden(), g.shown) << at;
    }
}

TEST_F(BillsTest, DefaultsAndBillNumberAtOpening)
{
    Bills plain;
    plain.open();
    // With no ftype given, the bill opens as a sale.
    EXPECT_EQ(plain.tc, "SA");
    EXPECT_EQ(plain.findChild<QLabel*>("Label6")->text(), "Sale Total");
    EXPECT_TRUE(plain.syisntcatat);               // missing counts as Y
    EXPECT_TRUE(plain.flag("syiscodereq"));       // missing counts as Y
    EXPECT_FALSE(plain.flag("syiseditamt"));
    EXPECT_EQ(plain.bno->text(), "");

    Bills blanks;
    // A number made up only of spaces counts as no number.
    blanks.billno = "   ";
    blanks.open();
    EXPECT_EQ(blanks.bno->text(), "");
    Bills given;
    given.billno = "SA0042";
    given.open();
    EXPECT_EQ(given.bno->text(), "SA0042");

    Bills other;
    // An unknown ftype leaves the caller's tc as it was, and the total label falls back to its
    // general wording.
    other.ftype = "NOSUCH";
    other.tc = "PU";
    other.open();
    EXPECT_EQ(other.tc, "PU");
    EXPECT_EQ(other.Label6->text(), "Gross Total");
}

TEST_F(BillsTest, FormulaLanguage)
{
    auto b = openBill();
    valueBox(*b, "DISC")->setText("50");
    valueBox(*b, "PACK")->setText("20");
    valueBox(*b, "FRT")->setText("12.50");
    b->setGridTotals(1000, 0);
    // DISC has a formula, so setGridTotals can rework its box. Setting 50 again makes sure the
    // cases below start from a known discount.
    valueBox(*b, "DISC")->setText("50");
    struct Case {
        const char* formula;
        double value;
    };
    // A term with no sign of its own keeps the previous one: {XAMT}-{DISC}{PACK} is 1000 - 50 - 20
    // = 930. XAMT is matched exactly, case and spaces included, while head codes ignore case. A
    // closing brace ends a term even without an opening one, so XAMT}+{PACK} gives 1020, but a
    // term that is never closed is dropped. Unknown names and the text head NOTE count as 0.
    const Case cases[] = {
        {"{XAMT}-{DISC}+{PACK}", 970}, {"{XAMT}-{DISC}{PACK}", 930}, {"{XAMT}+{FRT}-{DISC}", 962.5},
        {"{ XAMT}", 0},                {"{xamt}", 0},                 {"{disc}", 50},
        {"XAMT}+{PACK}", 1020},        {"{XAMT}-{DISC", 1000},        {"{X+Y}", 0},
        {"XAMT", 0},                   {"", 0},                       {"{NOTE}", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(b->evalformula(QString::fromLatin1(c.formula)).toDouble(), c.value) << c.formula;

    // The evaluator alone: signs inside braces join the term's name.
    QStringList seen;
    // Returning nullopt marks the term as unknown. The lookup records the names it is asked for,
    // which shows that one term is requested, not two.
    billing::evalFormula("{X+Y}", [&](const QString& t) -> std::optional<double> {
        seen << t;
        return std::nullopt;
    });
    EXPECT_EQ(seen, QStringList{"XY"});
    EXPECT_TRUE(billing::evalFormula("{A}-{B", [](const QString&) { return std::optional<double>(1); }).unclosedTerm);
}

TEST_F(BillsTest, HeadAmountsFromFormulaAndPercentage)
{
    auto b = openBill();
    // 1000 is the amount behind {XAMT} and 12 the quantity behind {XQTY}.
    b->setGridTotals(1000, 12);
    typeBillNumber(*b, "SA1");
    // INS works on {XAMT}, so its box is a percentage: 5% of 1000 is 50. The amount is read once
    // focus reaches the value box.
    Keyboard::fill(percBox(*b, "INS"), "5");
    Keyboard::focusOn(valueBox(*b, "INS"));
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 50);
    Keyboard::retype("7");  // typed over: stands until entered again
    Keyboard::tab();
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 7);
    // Entering a percentage again replaces the typed 7 with 4% of 1000.
    Keyboard::fill(percBox(*b, "INS"), "4");
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 40);

    // LAB works on {XQTY}, where the box is a rate per unit and not a percentage: 12 x 3.5 = 42,
    // with no division by 100.
    Keyboard::fill(percBox(*b, "LAB"), "3.5");
    Keyboard::focusOn(valueBox(*b, "LAB"));
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "LAB")), 42);

    // Rounding of a percentage head goes half to even.
    b->setGridTotals(999, 0);
    percBox(*b, "INS")->setText("2.5");
    b->workOutHead("INS");
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 24.975);
    // INS is seeded with roundf "N", which is why 24.975 kept its three decimals above. The flag
    // is switched on the live head, so the same inputs now give 25.
    b->heads().item("INS").roundoff = true;
    b->workOutHead("INS");
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 25);
    b->setGridTotals(1050, 0);
    percBox(*b, "INS")->setText("1");  // 10.5 -> 10
    b->workOutHead("INS");
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 10);
    b->setGridTotals(1150, 0);  // 11.5 -> 12
    b->workOutHead("INS");
    EXPECT_DOUBLE_EQ(num(valueBox(*b, "INS")), 12);

    // A head without a formula is left to the user; a formula left open is
    // named in a message once.
    EXPECT_FALSE(b->workOutHead("PACK"));
    // An unclosed formula still counts as worked out, so the result is true both times. The list
    // holds the messages of the whole test, so a size of 1 also shows that the earlier
    // recalculations added none of their own.
    EXPECT_TRUE(b->workOutHead("BAD"));
    EXPECT_TRUE(b->workOutHead("BAD"));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().contains("Bad Formula (BAD)"));
}

TEST_F(BillsTest, NetAmountRoundOffAndSalesTax)
{
    struct Case {
        const char* what;
        const char* ftype;
        bool roundNet;
        const char* roTyped;
        double net;
        const char* roText;
        bool message;
    };
    // Sale: 1000 - 50 discount + 20 packing + 93.45 tax (9.345% of the full 1000) = 1063.45.
    // Rounding gives 1063 and puts -.45 in RO, written without a leading zero. With rounding off,
    // the 5 in RO stays in its box but is left out of the net. PURCRETU has no PACK, so it comes
    // to 1043.45, and without RO it stays unrounded and raises the message.
    const Case cases[] = {
        {"round on, RO present", "SALE", true, "0", 1063, "-.45", false},
        {"round off, RO typed is ignored", "SALE", false, "5", 1063.45, "5", false},
        {"round on, no RO head", "PURCRETU", true, "", 1063.45 - 20, "", true},
    };
    for (const Case& c : cases) {
        // Messages pile up across the loop, so they are cleared to let the check below see this
        // case alone.
        script().clearRecords();
        // Both settings are switched together so that the table can mix sale and purchase types
        // under one flag.
        setSetting("syisrnamt", c.roundNet ? "Y" : "N");
        setSetting("syprrnamt", c.roundNet ? "Y" : "N");
        auto b = openBill(QString::fromLatin1(c.ftype));
        percBox(*b, "DISC")->setText("5");
        if (b->heads().contains("PACK"))
            valueBox(*b, "PACK")->setText("20");
        if (b->heads().contains("RO"))
            valueBox(*b, "RO")->setText(c.roTyped);
        // The percentage goes in before setGridTotals, because that call is what recalculates tax,
        // heads and net.
        b->tstaxperc->setText("9.345");
        b->setGridTotals(1000, 0);
        EXPECT_NEAR(b->netAmount(), c.net, 1e-9) << c.what;
        EXPECT_NEAR(b->tnet->text().toDouble(), c.net, 1e-9) << c.what;
        EXPECT_NEAR(b->zulfinalamt->text().toDouble(), c.net, 1e-9) << c.what;
        if (b->heads().contains("RO"))
            EXPECT_EQ(valueBox(*b, "RO")->text(), c.roText) << c.what;
        // The list is searched for an equal entry, so the text has to match in full, including its
        // trailing space.
        EXPECT_EQ(script().messages().contains(
                      "BIll might not save correctly. Please add Bill item named \"RO\" for round off amount "),
                  c.message)
            << c.what;
        // Recomputing again gives the same result.
        b->updtNetAmt();
        // RO now holds the round-off from the first pass. Were it added in again, the net would
        // drift away from 1063.
        EXPECT_NEAR(b->netAmount(), c.net, 1e-9) << c.what;
    }
}

TEST_F(BillsTest, ExciseFinalAmountAndLineTaxes)
{
    auto sale = openBill();
    sale->texdutyamt->setText("100");
    sale->setGridTotals(1000, 0);
    // A sale leaves the 100 of excise out of the net until syisaddexam is on.
    EXPECT_DOUBLE_EQ(sale->netAmount(), 1000);
    setSetting("syisaddexam", "Y");
    auto saleAdd = openBill();
    saleAdd->texdutyamt->setText("100");
    saleAdd->setGridTotals(1000, 0);
    EXPECT_DOUBLE_EQ(saleAdd->netAmount(), 1100);
    // Switched back so that the sale bills opened further down are not affected.
    setSetting("syisaddexam", "N");

    // Purchase: excise always counts; STAXPU formula over the discounted amount.
    auto purc = openBill("PURC");
    purc->texdutyamt->setText("100");
    percBox(*purc, "DISC")->setText("10");
    purc->tstaxperc->setText("5");
    purc->setGridTotals(1000, 0);
    // STAXPU is {XAMT}-{DISC}, so tax is 5% of 1000 - 100, which is 45. On a sale the same
    // percentage would apply to the full 1000.
    EXPECT_DOUBLE_EQ(purc->tstaxamt->text().toDouble(), 45);
    EXPECT_DOUBLE_EQ(purc->netAmount(), 1000 - 100 + 45 + 100);

    // A loaded purchase keeps its final amount while syipfinal is on.
    setSetting("syipfinal", "Y");
    auto loaded = openBill("PURC");
    // Must come before setGridTotals, which would otherwise overwrite the 777. The new purchase
    // below, under the same setting, does get its final amount calculated.
    loaded->setNewBill(false);
    loaded->zulfinalamt->setText("777");
    loaded->setGridTotals(1000, 0);
    EXPECT_EQ(loaded->zulfinalamt->text(), "777");
    auto fresh = openBill("PURC");
    fresh->setGridTotals(1000, 0);
    EXPECT_DOUBLE_EQ(fresh->zulfinalamt->text().toDouble(), 1000);

    // Line-wise tax: the sum of the lines whatever the percentage box says.
    setSetting("syischemtax", "Y");
    auto lines = openBill();
    lines->tstaxperc->setText("50");
    // Each pair is a line amount and its tax rate: 5% of 200 plus 12% of 100 is 10 + 12 = 22. The
    // 50% typed above plays no part.
    lines->setGridTotals(300, 0, {{200, 5}, {100, 12}});
    EXPECT_DOUBLE_EQ(lines->tstaxamt->text().toDouble(), 22);
    // In line-wise mode an amount typed by hand survives both recalculations.
    lines->tstaxamt->setText("1");
    lines->updtstaxamt();
    lines->updtallamt();
    EXPECT_EQ(lines->tstaxamt->text(), "1");

    // Whole-number sales tax rounds half to even.
    setSetting("syischemtax", "N");
    setSetting("syisrndst", "Y");
    auto rounded = openBill();
    rounded->tstaxperc->setText("0.25");
    rounded->setGridTotals(1000, 0);  // 2.5 -> 2
    EXPECT_EQ(rounded->tstaxamt->text(), "2");

    // Manual cess: duty times rate with two decimals.
    rounded->texduty->setText("250");
    rounded->zumanCessRate->setText("3");
    typeBillNumber(*rounded, "SA2");
    Keyboard::focusOn(rounded->zuManCessAmt);
    ASSERT_EQ(Keyboard::focused(), rounded->zuManCessAmt);
    EXPECT_EQ(rounded->zuManCessAmt->text(), "7.50");
}

TEST_F(BillsTest, RecordsOfTheBill)
{
    // Amounts for the same account are merged into one entry: 100 + 50 = 150. Entries keep the
    // order of first use and are numbered from 1.
    billing::SaleAccounts acc;
    billing::varcollsale(acc, "SALES", 100);
    billing::varcollsale(acc, "SALES", 50);
    billing::varcollsale(acc, "EXPORT", 10);
    ASSERT_EQ(acc.count(), 2);
    EXPECT_EQ(acc.item(1).saleac, "SALES");
    EXPECT_DOUBLE_EQ(acc.item(1).amt, 150);
    EXPECT_EQ(acc.item(2).saleac, "EXPORT");

    // A slot holds a control or a value, not both: assigning a value drops the control. A stored 0
    // is still a valid value, unlike the empty slot at the start. The box lives on the stack, so
    // the slot must not take ownership of it.
    billing::HeadSlot slot;
    EXPECT_FALSE(slot.value().isValid());
    QLineEdit box;
    slot.assignControl(&box);
    EXPECT_EQ(slot.control(), &box);
    slot.assignValue(0);
    EXPECT_EQ(slot.control(), nullptr);
    EXPECT_EQ(slot.value().toInt(), 0);

    auto b = openBill();
    const common::GridBillColumns& cols = b->columns();
    // The collection is numbered from 1 while ColIndex starts at 0, hence the offset.
    for (qsizetype i = 1; i <= cols.count(); ++i)
        EXPECT_EQ(cols.item(i).ColIndex, i - 1);
    // Header heads first, by position; tax-tag heads get no record.
    EXPECT_EQ(b->heads().item(1).code, "NOTE");
    // STAX is listed for SA at position 6 in the seeded rows, so its absence comes from the form
    // and not from the data.
    EXPECT_FALSE(b->heads().contains("STAX"));
}

} // namespace
