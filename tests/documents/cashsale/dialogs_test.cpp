// The two small dialogs of the cash sale: the narration (F7), kept with the
// bill and shown read-only once saved, and the concession (F1), spread over
// the lines. Closing either without OK changes nothing.
#include "cashsale_fixture.h"
#include "Keyboard.h"

#include "controls/zuTextBox.h"
#include "documents/cashsale/frmTaxPAdjust.h"

#include <QLabel>
#include <QLineEdit>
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
        Keyboard::pressButton(&f, "cmdAdd");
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
    Keyboard::pressButton(&f, "cmdOK");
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
    Keyboard::pressButton(&f, "cmdOK");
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

// The concession sets the bill's whole discount: the box shows the discount
// as it stands (a line's own 10% of 150), the amount typed over it replaces
// it, so it can be raised and lowered; deleting a line keeps the amount set;
// a new bill starts with nothing on screen.
TEST_F(CashSaleDialogsTest, ConcessionSetsTheBillsWholeDiscount)
{
    using vqtest::Keyboard;
    frmcashsale f;
    enterTwoLines(f);
    ASSERT_TRUE(typeCell(f, 6, f.colDisc, "10"));   // 150 -> 135
    auto concession = [&](const QString& typed, QString* shown = nullptr) {
        Keyboard::answerByKeys(script(), "frmTaxPAdjust", [typed, shown] {
            auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
            if (shown && box)
                *shown = box->selectedText();
            Keyboard::type(typed);
            Keyboard::press(Qt::Key_F2);
        });
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_F1);
    };
    QString shown;
    concession("19", &shown);
    EXPECT_EQ(shown, "15.00");
    // 19 over 40 and 150 by Qty x Rate: 4.00 and 15.00.
    EXPECT_EQ(f.grid()->textMatrix(3, f.colAmt), "36.00");
    EXPECT_EQ(f.grid()->textMatrix(6, f.colAmt), "135.00");
    EXPECT_EQ(f.findChild<QLabel*>("lblDiscount")->text(), "19.00");

    // Lowered to 5: 1.05 and the remainder 3.95.
    concession("5", &shown);
    EXPECT_EQ(shown, "19.00");
    EXPECT_EQ(f.grid()->textMatrix(3, f.colAmt), "38.95");
    EXPECT_EQ(f.grid()->textMatrix(6, f.colAmt), "146.05");
    EXPECT_EQ(f.findChild<QLabel*>("lblDiscount")->text(), "5.00");

    // F6 on the first line: the 5.00 stays, all on the line left.
    script().answerMsg(ui::MsgResult::Yes);
    f.grid()->setRowCol(3, f.colCode);
    Keyboard::activate(&f);
    f.runtime().setFocusUnchecked(f.grid());
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(f.findChild<QLabel*>("lblDiscount")->text(), "5.00");
    EXPECT_EQ(f.grid()->textMatrix(6, f.colAmt), "145.00");
    EXPECT_EQ(f.findChild<QLabel*>("tamt")->text(), "145.00");

    // Cancel and a new bill: every figure starts at nothing.
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_C, Qt::AltModifier);
    Keyboard::press(Qt::Key_F2);
    for (const char* name : {"lblDiscount", "tamt", "lblGrossTotal"})
        EXPECT_EQ(f.findChild<QLabel*>(name)->text(), "0.00") << name;
}

// A taxed line on a bill with no tax category: no box while the line is
// typed, every key typed ahead on the cell it was typed for; the save refuses
// with the category's message and the cursor on the category; F12 takes the
// focus to it too; the tax percentage box takes figures only.
TEST_F(CashSaleDialogsTest, TaxCategoryIsCheckedAtTheSaveNotAtTheLine)
{
    using vqtest::Keyboard;
    conn().execute("update MediMast set taxp = 5 where code = 'N1'");
    {
        frmcashsale f;
        f.show();
        Keyboard::pressButton(&f, "cmdAdd");
        f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
        f.findChild<QLineEdit*>("txtref")->setText("V100");
        ASSERT_TRUE(f.patientdetail());
        f.findChild<QLineEdit*>("tsaletaxcatg")->clear();
        script().clearRecords();
        ui::FlexGrid* g = f.grid();
        Keyboard::activate(&f);
        g->setRowCol(3, f.colCode);
        f.runtime().setFocusUnchecked(g);
        // Typed without a pause: code, Enter, two cells on, the quantity, the rate.
        Keyboard::type("N1");
        Keyboard::enter();
        EXPECT_EQ(g->col(), f.colBatch);
        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Right);
        EXPECT_EQ(g->col(), f.colQty);
        Keyboard::type("2");
        Keyboard::enter();
        Keyboard::type("25.75");
        Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{});
        EXPECT_EQ(g->textMatrix(3, f.colCode).trimmed(), "N1");
        EXPECT_EQ(g->textMatrix(3, f.colBatch).trimmed(), "");
        EXPECT_EQ(common::toDouble(g->textMatrix(3, f.colQty)), 2);
        EXPECT_EQ(common::toDouble(g->textMatrix(3, f.colRate)), 25.75);
        EXPECT_EQ(common::toDouble(g->textMatrix(3, f.colTax)), 5);
        EXPECT_EQ(g->row(), 3);
        EXPECT_EQ(g->col(), f.colDisc);

        // The save refuses, names the category and leaves the cursor in it.
        Keyboard::press(Qt::Key_F11);
        EXPECT_EQ(script().messages(), QStringList{"Please enter a valid sales tax category "});
        EXPECT_EQ(Keyboard::focusPath().section('/', -1), "tsaletaxcatg") << Keyboard::focusPath().toStdString();
        EXPECT_DOUBLE_EQ(number("select count(*) from StoreBill"), 0);
        Keyboard::type("VAT5");
        script().clearRecords();
        Keyboard::pressButton(&f, "cmdOK");
        ASSERT_EQ(script().messages(), QStringList{"Saved successfully"});
        const QString no = f.findChild<QLabel*>("LblBillno")->text();
        EXPECT_EQ(common::toText(conn().scalar("select taxhead from StoreBill where billno = ?", {no})).trimmed(), "VAT5");
        EXPECT_EQ(common::toText(conn().scalar("select codefld1 from StoreBillTr where billno = ?", {no})).trimmed(), "");
        EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ?", {no}), 25.75);
    }

    frmcashsale f;
    enterTwoLines(f);
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "tsaletaxcatg") << Keyboard::focusPath().toStdString();
    auto* percent = f.findChild<QLineEdit*>("tstaxperc");
    percent->setFocus();
    percent->clear();
    Keyboard::type("LOC");
    // Letters stay as typed, to be refused as the box is left; never dropped.
    EXPECT_EQ(percent->text(), "LOC");
    Keyboard::press(Qt::Key_A, Qt::ControlModifier);
    Keyboard::type("4.5");
    EXPECT_EQ(percent->text(), "4.5");
    Keyboard::press(Qt::Key_F9);
    EXPECT_TRUE(f.grid()->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    // The key hints read as written: "F11-Save & Print", no doubled "&".
    for (QLabel* l : f.findChildren<QLabel*>())
        EXPECT_FALSE(!l->buddy() && l->text().contains("&&")) << l->text().toStdString();
}
