// The bill heads of a receipt from job work: a percentage discount worked
// out from its formula, the rounding head, the net amount, and the voucher
// they post, which always balances.
#include "tcdoc_fixture.h"

#include <QTabWidget>

using namespace tcdoctest;

namespace {

class TcDocHeads : public TcDocTest {
protected:
    void SetUp() override
    {
        TcDocTest::SetUp();
        // The code's heads: the new database's DISC ({XAMT}, percentage)
        // and RO (ledger RO), and a text head.
        conn().execute("insert into billhdma (code, name, type, DrCr, amtp, amtdet, roundf, formula, vcode) values "
                       "('VEH', 'Vehicle', 'C', 'D', 'N', 'N', 'N', '', '')");
        for (const auto& [code, pos] : {std::pair{"DISC", 1}, std::pair{"RO", 2}, std::pair{"VEH", 3}})
            conn().execute("insert into billhduse (bcode, pos, TC) values (?, ?, 'JR')",
                           {QString::fromLatin1(code), pos});
    }
    QLineEdit* box(frmTcDoc& f, const char* code, bool percent = false)
    {
        const billing::billhd& h = f.heads().item(QString::fromLatin1(code));
        return percent ? qobject_cast<QLineEdit*>(h.cntPerc.control()) : h.cntVal.data();
    }
};

TEST_F(TcDocHeads, APercentageHeadAndTheRoundingHeadMakeTheNetAndTheVoucher)
{
    frmTcDoc* f = open(QStringLiteral("frmjob"), QStringLiteral("JR"));
    ASSERT_EQ(f->heads().count(), 3);
    begin(*f, QStringLiteral("JR0001"), QStringLiteral("J1"));
    typeLine(QStringLiteral("N1"), QStringLiteral("3"));
    EXPECT_EQ(f->grossTotal(), 15);
    Keyboard::press(Qt::Key_F12);
    ASSERT_EQ(Keyboard::focused(), box(*f, "DISC", true)) << Keyboard::focusPath().toStdString();
    Keyboard::retype(QStringLiteral("10"));
    Keyboard::tab();
    EXPECT_EQ(box(*f, "DISC")->text(), "1.5");
    EXPECT_EQ(f->tamt->text(), "13.5");
    // DISC adds on these forms ("D"); the net of 16.5 is rounded by RO to 16.
    EXPECT_EQ(box(*f, "RO")->text(), "-.5");
    EXPECT_EQ(f->tnet->text(), "16");
    Keyboard::tab();
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), box(*f, "VEH")) << Keyboard::focusPath().toStdString();
    Keyboard::retype(QStringLiteral("Lorry 7"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();

    EXPECT_EQ(number("select amt from StoreBill where billno = 'JR0001'"), 13.5);
    EXPECT_EQ(number("select ramt from StoreBill where billno = 'JR0001'"), 16);
    EXPECT_EQ(number("select amtval from StoreBillHd where billno = 'JR0001' and hcode = 'DISC'"), 1.5);
    EXPECT_EQ(number("select amtp from StoreBillHd where billno = 'JR0001' and hcode = 'DISC'"), 10);
    EXPECT_EQ(number("select amtval from StoreBillHd where billno = 'JR0001' and hcode = 'RO'"), -0.5);
    EXPECT_EQ(text("select value from StoreBillHd where billno = 'JR0001' and hcode = 'VEH'"), "Lorry 7");
    // Credits: the job worker's net and the rounding; the goods take the rest.
    EXPECT_EQ(number("select amt from accounts where billno = 'JR0001' and acode = 'J1' and drcr = 'C'"), 16);
    EXPECT_EQ(number("select amt from accounts where billno = 'JR0001' and acode = 'RO' and drcr = 'C'"), 0.5);
    EXPECT_EQ(number("select amt from accounts where billno = 'JR0001' and acode = 'PURC' and drcr = 'D'"), 16.5);
    EXPECT_EQ(number("select count(distinct vcode) from accounts where billno = 'JR0001'"), 1);

    // Shown again: the stored percentage and text, the totals worked out anew.
    frmTcDoc* g = open(QStringLiteral("frmjob"), QStringLiteral("JR"), QStringLiteral("JR0001"));
    EXPECT_EQ(box(*g, "DISC", true)->text(), "10");
    EXPECT_EQ(box(*g, "VEH")->text(), "Lorry 7");
    EXPECT_EQ(g->tnet->text(), "16");
    EXPECT_EQ(g->tamt->text(), "13.5");
}

} // namespace
