// The two small dialogs of the cash sale: the narration (F7), kept with the
// bill and shown read-only once saved, and the concession (F1), spread over
// the lines. Closing either without OK changes nothing.
#include "cashsale_fixture.h"

#include "controls/zuTextBox.h"
#include "documents/cashsale/frmTaxPAdjust.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace cashsaletest;
using cashsale::frmcashsale;

namespace {

// The narration dialog's user types text and leaves with OK or Esc.
auto narrationAnswer(const QString& text, bool ok, QString* shown = nullptr, bool* editable = nullptr)
{
    return [=](QDialog* d) {
        d->show();
        auto* t = d->findChild<QPlainTextEdit*>("Text1");
        if (shown)
            *shown = t->toPlainText();
        if (editable)
            *editable = t->isEnabled();
        t->setPlainText(text);
        if (ok)
            d->findChild<QPushButton*>("okbt")->click();
        else
            QTest::keyClick(t, Qt::Key_Escape);
        return d->result();
    };
}

// The concession dialog's user types an amount and presses F2 (OK) or Esc.
auto concessionAnswer(const QString& amount, Qt::Key key)
{
    return [=](QDialog* d) {
        d->show();
        auto* box = d->findChild<controls::zuTextBox*>("zutxtdiscadj");
        box->setText(amount);
        QTest::keyClick(box, key);
        return d->result();
    };
}

} // namespace

class CashSaleDialogsTest : public CashSaleTest {
protected:
    // A new bill for patient V100 with N1 2 x 20 at 5% tax and I1 (B1) 3 x 50.
    void enterTwoLines(frmcashsale& f)
    {
        f.show();
        f.cmdAdd_Click();
        f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
        f.findChild<QLineEdit*>("txtref")->setText("V100");
        ASSERT_TRUE(f.patientdetail());
        ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
        ASSERT_TRUE(typeCell(f, 3, f.colQty, "2"));
        ASSERT_TRUE(typeCell(f, 3, f.colTax, "5"));
        chooseBatchNext("B1");
        ASSERT_TRUE(typeCell(f, 6, f.colCode, "I1"));
        ASSERT_TRUE(typeCell(f, 6, f.colQty, "3"));
    }
    QStringList figures(frmcashsale& f)
    {
        QStringList out{f.grid()->textMatrix(3, f.colDisc), f.grid()->textMatrix(6, f.colDisc)};
        for (const char* name : {"lblDiscount", "tamt", "tnet", "tstaxamt", "tmpcont"})
            out << f.findChild<QLabel*>(name)->text();
        return out;
    }
    bool modalShown()
    {
        for (const auto& r : script().records())
            if (r.kind == ui::DialogKind::Modal)
                return true;
        return false;
    }
};

TEST_F(CashSaleDialogsTest, NarrationIsSavedWithTheBillAndReadOnlyOnceSaved)
{
    frmcashsale f;
    enterTwoLines(f);
    script().onModal("frmbillnarr", narrationAnswer("Collected by attendant", true));
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F7);
    // Esc drops what was typed this time; the dialog shows the kept text.
    QString shown;
    script().onModal("frmbillnarr", narrationAnswer("typed then dropped", false, &shown));
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_EQ(shown, "Collected by attendant");
    EXPECT_EQ(script().pendingAnswers(), 0);

    script().clearRecords();
    f.cmdOK_Click();
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_EQ(common::toText(conn().scalar("select billdesc from StoreBill where billno = ?", {no})),
              "Collected by attendant");

    // Reloaded in a fresh form: shown read-only, and nothing typed is taken.
    frmcashsale again;
    again.LoadData(no);
    bool editable = true;
    shown.clear();
    script().onModal("frmbillnarr", narrationAnswer("changed after saving", true, &shown, &editable));
    QTest::keyClick(&again, Qt::Key_F7);
    EXPECT_EQ(shown, "Collected by attendant");
    EXPECT_FALSE(editable);
    EXPECT_EQ(again.narration, "Collected by attendant");
    EXPECT_EQ(common::toText(conn().scalar("select billdesc from StoreBill where billno = ?", {no})),
              "Collected by attendant");
}

TEST_F(CashSaleDialogsTest, ConcessionIsSpreadOverTheLinesAndSaved)
{
    frmcashsale f;
    enterTwoLines(f);
    const QStringList before = figures(f);
    EXPECT_EQ(before.mid(2), (QStringList{"0.00", "190.00", "192.00", "2.00", ".00"}));

    // Esc, an amount above the bill and a negative one leave every figure.
    script().onModal("frmTaxPAdjust", concessionAnswer("19", Qt::Key_Escape));
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F1);
    EXPECT_EQ(figures(f), before);
    for (const char* amount : {"190.01", "-5"}) {
        script().onModal("frmTaxPAdjust", concessionAnswer(amount, Qt::Key_F2));
        script().clearRecords();
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::press(Qt::Key_F1);
        EXPECT_TRUE(script().messages().join("|").contains("The discount must lie between 0 and the bill amount"))
            << amount << ": " << script().messages().join("|").toStdString();
        EXPECT_EQ(figures(f), before) << amount;
    }

    // 19 over 40 and 150: 4.00 and the remainder 15.00, ten percent each;
    // tax 5% of 36 = 1.80, 172.80 rounds up to 173.
    script().onModal("frmTaxPAdjust", concessionAnswer("19", Qt::Key_F2));
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F1);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(figures(f), (QStringList{"10", "10", "19.00", "171.00", "173.00", "1.80", ".20"}));
    EXPECT_EQ(f.grid()->textMatrix(3, f.colAmt), "36.00");
    EXPECT_EQ(f.grid()->textMatrix(6, f.colAmt), "135.00");

    script().clearRecords();
    f.cmdOK_Click();
    ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_NEAR(number("select amt from StoreBill where billno = ?", {no}), 171, 0.001);
    EXPECT_NEAR(number("select BillDiscount from StoreBill where billno = ?", {no}), 19, 0.001);
    EXPECT_NEAR(number("select ramt from StoreBill where billno = ?", {no}), 173, 0.001);
    EXPECT_EQ(voucherOf(no), (QStringList{"CASH D 173.00", "RO C 0.20", "SALES C 171.00", "TAXAC C 1.80"}));

    // A saved bill takes no concession: F1 opens nothing.
    script().clearRecords();
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F1);
    EXPECT_FALSE(modalShown());
}

// The concession comes on top of a line's own discount: a line with 10% off
// keeps it and takes its share as well, so the bill discount is the sum.
TEST_F(CashSaleDialogsTest, ConcessionAddsToALineDiscount)
{
    frmcashsale f;
    enterTwoLines(f);
    ASSERT_TRUE(typeCell(f, 6, f.colDisc, "10"));   // 150 -> 135
    script().onModal("frmTaxPAdjust", concessionAnswer("17.10", Qt::Key_F2));
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::press(Qt::Key_F1);
    // 17.10 over 40 and 135: 3.91 and 13.19.
    EXPECT_EQ(f.grid()->textMatrix(3, f.colAmt), "36.09");
    EXPECT_EQ(f.grid()->textMatrix(6, f.colAmt), "121.81");
    EXPECT_EQ(f.findChild<QLabel*>("tamt")->text(), "157.90");
    EXPECT_EQ(f.findChild<QLabel*>("lblDiscount")->text(), "32.10");
}
