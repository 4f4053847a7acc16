// The money receipt built at run time: a receipt of known vouchers as
// golden text, and the rows that settings, options and layout change.
#include "accounts_fixture.h"

#include "Keyboard.h"
#include "accounts/frmReceiptW.h"

#include <QFile>

using namespace accountstest;

namespace {

// A known receipt R1 is written straight into the accounts table, the receipt form is loaded on
// it, and the text objects of the report it builds are checked. SetUp completes the pageset and
// CLIENT tables, sets the currency words and stores one page layout; tests then replace the layout
// or a setting and load a new form. Layout heights and margins are in inches, while the report
// measures in twips, 1440 to the inch. A form reads its fields in load(), so they must be set
// before it.
class Receipt : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("pageset"))
                common::createOrAlterTable(t.columns, t.name);
        // These columns come on top of those the standard definition gives pageset; layout() needs
        // them all.
        common::createOrAlterTable({"cryhead,cryhead varchar(4000) null", "cryfoot,cryfoot varchar(4000) null",
                                    "HeadHT,HeadHT float null", "FootHT,FootHT float null", "lmargin,lmargin float null",
                                    "hiderect,hiderect integer null", "circleamt,circleamt integer null",
                                    "Border,Border integer null"},
                                   "pageset");
        common::createOrAlterTable({"PRE,PRE varchar(10) null", "addr1,addr1 varchar(50) null",
                                    "addr2,addr2 varchar(50) null", "addr3,addr3 varchar(50) null"},
                                   "CLIENT");
        // The stray spaces and the blank third line are deliberate: the address must print as one
        // line in capitals, without the leading space.
        conn().execute("update CLIENT set PRE = 'Mr.', addr1 = ' 12 Main Rd', addr2 = 'Pune ', addr3 = '' where code = 'PARTY'");
        setSetting("sycurrsname", "Rupees");
        // The symbol ends in a dot and the receipt adds its own, which is why the expected amounts
        // begin with "Rs..".
        setSetting("sycurrsymb", "Rs.");
        setSetting("sycurrcent", "Paise");
        setSetting("sycurrcomm", "Y");
        layout("RP", 0.5, 0.25);
        line("R1", "PARTY", "C", 100, "B1", "123", "SBI", "");
        line("R1", "PARTY", "C", 50, "B2", "123", "SBI", "Advance");
        line("R1", "CASH", "C", 123456, "", "", "", "");
        // The debit equals the three credits: 100 + 50 + 123456 = 123606.
        line("R1", "BANK", "D", 123606, "", "", "", "");
    }
    // The old row is deleted first, so a test can call this again for the same code and still have
    // a single layout. The values are bound in column order, with hide before circle and border,
    // unlike the parameters.
    void layout(const char* code, double head, double foot, int circle = 1, int border = 1, int hide = 0)
    {
        conn().execute("delete from pageset where code = ?", {QString::fromLatin1(code)});
        conn().execute("insert into pageset (code, cryhead, cryfoot, HeadHT, FootHT, lmargin, hiderect, circleamt, Border) "
                       "values (?, 'CITY HOSPITAL STORES', 'Authorised signatory', ?, ?, 0.5, ?, ?, ?)",
                       {QString::fromLatin1(code), head, foot, hide, circle, border});
    }
    // All lines share voucher RV001 and type BR, whatever receipt they belong to. The cheque date,
    // 3 April, differs from the voucher date, 5 April, so a printed date shows which one was used.
    void line(const char* rect, const char* acode, const char* drcr, double amt, const char* ref, const char* chq,
              const char* bank, const char* narr)
    {
        conn().execute("insert into accounts (RECTNO, acode, drcr, amt, REFNO, chqno, bank, narr, vdate, chqdt, vcode, tc, "
                       "active) values (?,?,?,?,?,?,?,?,?,?, 'RV001', 'BR', 'Y')",
                       {QString::fromLatin1(rect), QString::fromLatin1(acode), QString::fromLatin1(drcr), amt,
                        QString::fromLatin1(ref), QString::fromLatin1(chq), QString::fromLatin1(bank),
                        QString::fromLatin1(narr), at(2014, 4, 5), at(2014, 4, 3, 0)});
    }
    // Without a voucher code the form works from receipt number R1; with one it prints the
    // voucher's receipt, which takes its layout from XJ instead of RP.
    std::unique_ptr<cmnform::frmReceiptW> receipt(const QString& tc, const QString& vcode = {})
    {
        auto f = std::make_unique<cmnform::frmReceiptW>();
        f->rectno = "R1";
        f->tc = tc;
        f->vcode = vcode;
        f->load();
        return f;
    }
    // Collects the text objects of the first PH section in their stored order and skips lines,
    // boxes and other kinds. The cast is there because report() hands out a const document, while
    // section() is called on a modifiable one.
    static QStringList texts(const cmnform::frmReceiptW& f)
    {
        QStringList out;
        auto& doc = const_cast<reportdoc::ReportDocument&>(f.report());
        for (const reportdoc::ReportObject& o : doc.section("PH", 1).objects)
            if (o.kind == reportdoc::ObjectKind::Text)
                out << o.text;
        return out;
    }
};

TEST_F(Receipt, AReceiptOfKnownVouchersAsGoldenText)
{
    auto f = receipt("BR");
    const QString dump = f->report().dump();
    const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/receipt.txt");
    // With this variable set, the golden file is rewritten and then compared with itself, so such
    // a run proves nothing about the layout. The file object closes at the end of the block, which
    // puts the text on disk before it is read back.
    if (qEnvironmentVariableIsSet("VQ_WRITE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(dump.toStdString(), QString::fromUtf8(in.readAll()).toStdString());
    // One block per account; each sums its own lines only.
    const QStringList t = texts(*f);
    // PARTY's two lines, 100 + 50.
    EXPECT_TRUE(t.contains("Rs.. 150.00")) << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains("Rs.. 1,23,456.00"));
    EXPECT_TRUE(t.contains(" on account of REFNO B1, B2"));
    EXPECT_TRUE(t.contains("MR. LEDGER PARTY"));
    EXPECT_TRUE(t.contains("12 MAIN RD PUNE "));
    // The left margin of 0.5 inch in twips: 0.5 × 1440.
    EXPECT_EQ(f->report().marginLeft, 720);
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(Receipt, OptionsAndSettingsChangeTheRows)
{
    // A cash receipt: no cheque row, "vide cash" before the references.
    {
        // The stored lines are of type BR and PARTY's carry a cheque number; the type given to the
        // form decides the wording.
        auto f = receipt("CR");
        const QStringList t = texts(*f);
        EXPECT_TRUE(t.contains("vide cash on account of REFNO B1, B2"));
        // CASH's line has no reference, so its sentence ends right after the word cash.
        EXPECT_TRUE(t.contains("vide cash."));
        EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const QString& s) { return s.startsWith("vide Cheque"); }));
    }
    setSetting("syrqddonly", "Y");
    {
        auto f = receipt("");
        EXPECT_TRUE(texts(*f).contains("vide DD No. 123 drawn on SBI dated 03/04/2014"));
    }
    // 4 inches is the most a head may take.
    layout("RP", 4, 0.25);
    // The texts are copied out before the temporary form is destroyed at the end of the statement.
    EXPECT_FALSE(texts(*receipt("")).isEmpty());
    layout("RP", 4.01, 0.25);
    // A refused head leaves the report without any text, besides the message.
    EXPECT_TRUE(texts(*receipt("")).isEmpty());
    EXPECT_EQ(script().messages().last(), "Please Set the Header Height Correctly in Inches");
    // A foot without height is left out, with a word.
    layout("RP", 0.5, 0);
    // Only the message matters here, so the form is dropped at once.
    receipt("");
    EXPECT_EQ(script().messages().last(), "You have not specified any footer height, so footer cannot be printed");
}

TEST_F(Receipt, SecurityDepositKeepsItsNumberWhenReceiptNumbersAreHidden)
{
    common::createOrAlterTable({"vcode,vcode varchar(10) null", "code,code varchar(10) null"}, "Hire_Sec_Deposit");
    // The deposit's number is looked up by voucher code: RV001 leads to SD-42.
    conn().execute("insert into Hire_Sec_Deposit (vcode, code) values ('RV001', 'SD-42')");
    // Type SD takes its layout from SR. The last argument hides receipt numbers, which must not
    // hide the deposit number.
    layout("SR", 0.5, 0.25, 1, 1, 1);
    auto f = std::make_unique<cmnform::frmReceiptW>();
    f->tc = "SD";
    // The deposit receipt is found through vchrcode, with rectno left unset, so the receipt()
    // helper does not fit.
    f->vchrcode = "RV001";
    f->load();
    const QStringList t = texts(*f);
    EXPECT_EQ(t.count("Security Deposit No. "), 2);
    EXPECT_TRUE(t.contains("SD-42"));
}

TEST_F(Receipt, TheVoucherReceiptTakesHeightsInInchesToo)
{
    layout("XJ", 0.5, 0.25);
    auto f = receipt("", "RV001");
    const QStringList t = texts(*f);
    EXPECT_TRUE(t.contains("Received with thanks from M/s "));
    // One sum for the whole voucher, 150 + 123456, where the receipt by number shows a sum for
    // each account.
    EXPECT_TRUE(t.contains("Rs.. 1,23,606.00"));
    // The first block starts below a head of half an inch.
    auto& doc = const_cast<reportdoc::ReportDocument&>(f->report());
    // Stays -1 when no such label exists, which fails the check below.
    int firstTop = -1;
    for (const reportdoc::ReportObject& o : doc.section("PH", 1).objects)
        if (o.kind == reportdoc::ObjectKind::Text && o.text == "Receipt No. ")
            firstTop = o.top;
    // Half an inch is 720 twips, and the label stands 100 below the head. A height taken as
    // anything but inches would move it.
    EXPECT_EQ(firstTop, 720 + 100);
}

} // namespace
