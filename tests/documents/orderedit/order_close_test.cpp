// Leaving the approved-order form: Esc over a changed order asks before what
// was typed is dropped (No keeps it, Yes closes and writes nothing); an order
// left as it was loaded closes without a word; Cancel kept open at the
// question opens no second form.
#include "orderedit_fixture.h"

#include "controls/formservices.h"

#include <QDateEdit>
#include <QPointer>
#include <functional>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

class OrderClose : public OrderEdit {
protected:
    void SetUp() override
    {
        OrderEdit::SetUp();
        gUserRole = QStringLiteral("MANAGER");
    }
    static int shownForms()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSapuOr*>(w); f && f->isVisible())
                ++n;
        return n;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

struct Change {
    const char* what;
    std::function<void(frmSapuOr&)> make;
    // Whether the form still shows the change.
    std::function<bool(frmSapuOr&)> shown;
};

TEST_F(OrderClose, EscOverAChangedOrderAsksNoKeepsItYesClosesWithoutSaving)
{
    const QString no = approvedOrder();
    const long before = writtenRows();
    const QList<Change> changes = {
        {"a quantity typed in the grid",
         [](frmSapuOr& f) { EXPECT_TRUE(billtest::typeIntoCell(f, 1, "qty", "7")); },
         [](frmSapuOr& f) { return f.cellValue(1, "qty") == 7; }},
        {"a charge typed on the Other Information page",
         [](frmSapuOr& f) {
             Keyboard::press(Qt::Key_F12);
             Keyboard::fill(f.zutxtPacForw, "15");
         },
         [](frmSapuOr& f) { return f.zutxtPacForw->text().trimmed() == "15"; }},
        {"a delivery date typed",
         [](frmSapuOr& f) {
             Keyboard::focusOn(f.dtofdeliver);
             Keyboard::press(Qt::Key_Home);
             Keyboard::type(QStringLiteral("25/06/2024"));
             Keyboard::tab();
         },
         [](frmSapuOr& f) { return f.dtofdeliver->date() == QDate(2024, 6, 25); }},
        {"a line deleted by F6",
         [this](frmSapuOr& f) {
             f.MSHFlexGrid1->setRow(2);
             f.MSHFlexGrid1->setCol(f.gridCol("qty"));
             f.runtime().setFocusUnchecked(f.MSHFlexGrid1);
             script().answerMsg(ui::MsgResult::Yes);
             Keyboard::press(Qt::Key_F6);
         },
         [](frmSapuOr& f) { return f.cellText(2, "icode").trimmed().isEmpty(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        QPointer<frmSapuOr> f = openForm(no);
        ASSERT_TRUE(f);
        c.make(*f);
        ASSERT_TRUE(c.shown(*f)) << script().messages().join("|").toStdString();
        script().clearRecords();
        script().answerMsg(ui::MsgResult::No);
        Keyboard::esc();
        EXPECT_EQ(script().messages(), QStringList{common::leaveEntryQuestion()});
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(c.shown(*f));

        script().clearRecords();
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::esc();
        EXPECT_EQ(script().messages(), QStringList{common::leaveEntryQuestion()});
        settle();
        EXPECT_FALSE(f);
        // Esc only closes: nothing written, no other order form.
        EXPECT_EQ(shownForms(), 0);
        EXPECT_EQ(writtenRows(), before);
        EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
        EXPECT_EQ(count("Ordertr", "billno = ? and tc = 'PE'", {no}), 3);
        EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    }
}

TEST_F(OrderClose, AnOrderLeftAsItWasLoadedClosesWithoutAQuestion)
{
    const QString no = approvedOrder();
    // Looked at only.
    QPointer<frmSapuOr> f = openForm(no);
    ASSERT_TRUE(f);
    Keyboard::press(Qt::Key_F12);
    Keyboard::press(Qt::Key_F9);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    settle();
    EXPECT_FALSE(f);

    // A quantity typed over with the value it had is no change.
    f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_TRUE(billtest::typeIntoCell(*f, 1, "qty", "10"));
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    settle();
    EXPECT_FALSE(f);
    EXPECT_EQ(shownForms(), 0);
}

// An order as the purchase order form saves it (no tax category, excise
// basis, terms or charges) is no change either, looked at only.
TEST_F(OrderClose, APlainOrderLookedAtClosesWithoutAQuestion)
{
    indents::OrderDoc d = order();
    d.exdutyOn.clear();
    d.exdutyRate = d.cessRate = d.staxp = 0;
    d.taxhead.clear();
    d.form.clear();
    d.packgood = d.cartage = d.mischarge = 0;
    d.terms.clear();
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    approve(d.billNo);
    QPointer<frmSapuOr> f = openForm(d.billNo);
    ASSERT_TRUE(f);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    settle();
    EXPECT_FALSE(f);
}

TEST_F(OrderClose, CancelKeptOpenAtTheQuestionOpensNoSecondForm)
{
    const QString no = approvedOrder();
    QPointer<frmSapuOr> f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_TRUE(billtest::typeIntoCell(*f, 1, "qty", "7"));
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::pressButton(f->cancbt);
    EXPECT_EQ(script().messages(), QStringList{common::leaveEntryQuestion()});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(shownForms(), 1);
    EXPECT_EQ(current(), f.data());
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 7);

    // Yes: this order goes, unsaved, and a new order takes its place.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::pressButton(f->cancbt);
    settle();
    EXPECT_FALSE(f);
    ASSERT_EQ(shownForms(), 1);
    EXPECT_NE(current()->bno->text().trimmed(), no);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
}

// A changed order deleted is gone: the delete asks about the order, and
// the form then closes without the question about unsaved work.
TEST_F(OrderClose, AChangedOrderDeletedClosesWithoutTheLeaveQuestion)
{
    const QString no = approvedOrder();
    QPointer<frmSapuOr> f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_TRUE(billtest::typeIntoCell(*f, 1, "qty", "7"));
    script().clearRecords();
    pressDelete(*f);
    EXPECT_EQ(script().messages(), (QStringList{"Are you sure You want to delete this orderm", "Record Deleted"}));
    settle();
    EXPECT_FALSE(f);
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 0);
    // A new order has taken its place.
    EXPECT_EQ(shownForms(), 1);
}

} // namespace
