// The goods receipt header's check of the supplier's bill number, typed as
// a clerk types it: a number the same supplier's posted or pending receipt
// carries is a question naming that receipt; No keeps the cursor in the box.
// And the order picker's search (F3).
#include "grn_fixture.h"

#include "documents/grn/frmGRNPending.h"

#include <QComboBox>
#include <QTableView>

namespace grntest {
namespace {

TEST_F(GrnTest, VendorBillNumberUsedBeforeByTheSupplierIsAQuestion)
{
    // A posted receipt V-7 of SUPP in S1, a pending one P-9 in S2, and a
    // return V-8.
    grn::GrnDocument posted = receiptOf("PU", 2, 5);
    posted.h.pbillno = "V-7";
    const grn::SaveResult p = grn::saveGrnDocument(posted, true);
    ASSERT_EQ(p.outcome, grn::SaveOutcome::Saved);
    grn::GrnDocument ret = receiptOf("PR", 1, 5);
    ret.h.pbillno = "V-8";
    ASSERT_EQ(grn::saveGrnDocument(ret, true).outcome, grn::SaveOutcome::Saved);
    addStep("PU", "CHECK", "STORE");
    conn().execute("update VqStore set GRN = 'GRW' where code = 'S2'");
    gStoreGroup = "S2";
    grn::GrnDocument pending = receiptOf("PU", 2, 5);
    pending.h.pbillno = "P-9";
    const grn::SaveResult q = grn::saveGrnDocument(pending, true);
    ASSERT_EQ(q.outcome, grn::SaveOutcome::Saved) << q.message.toStdString();
    ASSERT_FALSE(q.approved);
    gStoreGroup = "S1";
    script().clearRecords();

    ucGRN* c = openNew();
    vqtest::Keyboard::activate(form.get());
    vqtest::Keyboard::fill(c->cno, "SUPP");
    const struct {
        const char* typed;
        QString question;   // empty: no question
    } cases[] = {
        {"V-7", "Vendor billno (V-7) has already been entered against  our GRN No (" + p.billNo
                    + ") vendor Code (SUPP) Dated 02/Apr/2024 . Do you want to enter this again "},
        {"P-9", "Vendor billno (P-9) has already been entered against  our Unapproved GRN No (" + q.billNo
                    + ") vendor Code (SUPP) Dated 02/Apr/2024 In the Store Ward store . Do you want to enter this again "},
        {"V-8", ""},    // a return's number, on a receipt
        {"V-70", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        script().clearRecords();
        vqtest::Keyboard::fill(c->tpbillno, QString::fromLatin1(k.typed));
        if (k.question.isEmpty()) {
            EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
            EXPECT_NE(vqtest::Keyboard::focused(), c->tpbillno);
            continue;
        }
        ASSERT_EQ(script().messages(), QStringList{k.question});
        EXPECT_EQ(script().lastMessage().defaultButton, 2);
        EXPECT_EQ(script().lastMessage().buttons, ui::MsgButtons::YesNo);
        // No, the default: the cursor stays; Yes: it moves on.
        EXPECT_EQ(vqtest::Keyboard::focused(), c->tpbillno) << vqtest::Keyboard::focusPath().toStdString();
        script().answerMsg(ui::MsgResult::Yes);
        vqtest::Keyboard::tab();
        EXPECT_NE(vqtest::Keyboard::focused(), c->tpbillno);
        EXPECT_EQ(script().pendingAnswers(), 0);
    }
    // Another supplier's bill of the same number: no question.
    script().clearRecords();
    vqtest::Keyboard::fill(c->cno, "CASH");
    vqtest::Keyboard::fill(c->tpbillno, "V-7");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();

    // Left with No, the number stays in its box; Cancel throws the entry
    // away without asking again.
    vqtest::Keyboard::fill(c->cno, "SUPP");
    vqtest::Keyboard::fill(c->tpbillno, "V-7");
    ASSERT_EQ(vqtest::Keyboard::focused(), c->tpbillno);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(form->findChild<QPushButton*>("CMDADD")->isVisible());
}

TEST_F(GrnTest, PickerSearchFindsTheNextRowAndRefusesABadDate)
{
    const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    for (const char* order : {"PO1", "PO2"})
        conn().execute("insert into OrderM (billno, tc, RI, acode) values (?, 'PE', 'O', 'SUPP')", {QString::fromLatin1(order)});
    for (const char* item : {"N1", "I1", "T1"})
        conn().execute("insert into Ordertr (billno, tc, acode, icode, qty, rate, taxp, StoreDate) values "
                       "('PO1', 'PE', 'SUPP', ?, 10, 5, 5, ?)",
                       {QString::fromLatin1(item), day});
    conn().execute("insert into Ordertr (billno, tc, acode, icode, qty, rate, taxp, StoreDate) values "
                   "('PO2', 'PE', 'SUPP', 'N1', 3, 5, 5, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 3, 25), QTime(0, 0)))});
    grn::frmGRNPending picker;
    picker.SupllierCode = "SUPP";
    vqtest::Keyboard::activate(&picker);
    ui::FlexGrid* g = picker.grid();
    ASSERT_EQ(g->textMatrix(4, 1), "PO2");
    auto* look = picker.findChild<QComboBox*>("cmbSchCriteria");
    auto* like = picker.findChild<QLineEdit*>("txtsearch");
    ASSERT_TRUE(look && like);
    EXPECT_EQ(look->currentText(), "Purchase Order");

    // Item "n1" from row 2 (PO1's N1): the next N1 is row 4 (PO2); again, round to PO1's.
    look->setCurrentIndex(look->findText("Item"));
    vqtest::Keyboard::focusOn(like);
    vqtest::Keyboard::type("n1");
    g->setRow(2);
    vqtest::Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(g->row(), 4);
    EXPECT_EQ(vqtest::Keyboard::focused(), g->view());
    EXPECT_EQ(g->cellBackColorAt(4, g->col()), QColor(242, 234, 225));
    vqtest::Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(g->textMatrix(g->row(), 1), "PO1");
    EXPECT_EQ(g->textMatrix(g->row(), g->col()), "N1");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();

    // A date: matched by day; a text that is no date, or one before 1980, refused.
    look->setCurrentIndex(look->findText("Order Date"));
    const struct {
        const char* typed;
        const char* message;
        const char* order;
    } cases[] = {
        {"25/Mar/2024", "", "PO2"},
        {"no date", "Please enter valid Date in format (01/Aug/2005)", ""},
        {"01/Aug/1975", "Please enter valid Date in format (01/Aug/2005)", ""},
        {"01/Aug/2005", "Sorry! The Entered Value Does not exist. Please Change and Retry", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        script().clearRecords();
        vqtest::Keyboard::focusOn(like);
        vqtest::Keyboard::retype(QString::fromLatin1(k.typed));
        vqtest::Keyboard::press(Qt::Key_F3);
        EXPECT_EQ(script().messages().join('|'), QString::fromLatin1(k.message));
        if (*k.order)
            EXPECT_EQ(g->textMatrix(g->row(), 1), k.order);
        if (k.message == std::string("Please enter valid Date in format (01/Aug/2005)"))
            EXPECT_EQ(vqtest::Keyboard::focused(), like);
    }
    // Enter in the search box marks nothing; Esc leaves with nothing chosen.
    vqtest::Keyboard::focusOn(like);
    vqtest::Keyboard::enter();
    for (int r = 1; r < g->rows(); ++r)
        EXPECT_TRUE(g->textMatrix(r, 0).isEmpty()) << r;
    vqtest::Keyboard::esc();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(picker.BalanceQtycoll.isEmpty());
}

} // namespace
} // namespace grntest

namespace grntest {
namespace {

// The supplier's bill number used before, typed last and the receipt saved
// with OK from that box: No to the question keeps the cursor in the box and
// saves nothing, with no other message; Yes saves.
TEST_F(GrnTest, OkFromAVendorBillNumberUsedBeforeAsksAndNoSavesNothing)
{
    grn::GrnDocument posted = receiptOf("PU", 2, 5);
    posted.h.pbillno = "V-7";
    ASSERT_EQ(grn::saveGrnDocument(posted, true).outcome, grn::SaveOutcome::Saved);
    const double bills = number("select count(*) from StoreBill");
    const double lines = number("select count(*) from StoreBillTr");
    ucGRN* c = openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "3", "10"});
    vqtest::Keyboard::activate(form.get());
    c->tpbillno->setFocus();
    vqtest::Keyboard::press(Qt::Key_Home);
    vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    vqtest::Keyboard::type("V-7");
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.first().startsWith("Vendor billno (V-7)")) << shown.first().toStdString();
    EXPECT_EQ(vqtest::Keyboard::focused(), c->tpbillno) << vqtest::Keyboard::focusPath().toStdString();
    EXPECT_EQ(c->tpbillno->text(), "V-7");
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBill"), bills);
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBillTr"), lines);
    EXPECT_TRUE(form->findChild<QPushButton*>("CMDOK")->isVisible()) << "still in entry";
}

// Keys typed on after that No (the next code, a quantity) go on into the
// date boxes and are refused there; Cancel still throws the entry away,
// with no date message, and the next receipt starts clean.
TEST_F(GrnTest, CancelThrowsAwayARefusedDateTypedInAHeaderBox)
{
    ucGRN* c = openNew();
    fillHeader();
    vqtest::Keyboard::activate(form.get());
    c->billdate->setFocus();
    script().clearRecords();
    vqtest::Keyboard::typeEnter("12");
    ASSERT_EQ(messages(), QStringList{"Not a valid date!!"});
    ASSERT_TRUE(vqtest::Keyboard::focusPath().endsWith("billdate")) << vqtest::Keyboard::focusPath().toStdString();
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(messages().contains("Not a valid date!!")) << messages().join('|').toStdString();
    EXPECT_TRUE(form->findChild<QPushButton*>("CMDADD")->isVisible()) << "the entry thrown away";
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBill"), 0);
    EXPECT_DOUBLE_EQ(number("select count(*) from VQStore_SBillDoc"), 0);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(vqtest::Keyboard::focusPath().endsWith("zuDate1")) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::enter();
    vqtest::Keyboard::typeEnter("SUPP");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_NE(c->billdate->findChild<QLineEdit*>()->text(), "12");
}

} // namespace
} // namespace grntest
