// The indent and the purchase order by keys: the line the screen shows is
// the line the save keeps. A code emptied on a filled line empties the line
// (name, figures, amounts) and leaves the totals; the item lists left with
// Esc after a code typed over a filled line give the line back as it was.
#include "indents_fixture.h"
#include "order_by_keys.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>

using namespace indentstest;
using indents::frmIndent;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;
using vqtest::cellByKeys;
using vqtest::clerkPause;

namespace {

class LineOnScreenTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("IGROUP"))
                common::createOrAlterTable(s.columns, s.table);
        conn().execute("insert into IGROUP (code, name) values ('G1', 'Dressings')");
        controls::registerLookupDialogs();
        script().clearRecords();
    }

    // A new indent to S2 typed by keys: I1 5 and N1 2 at the rate each item
    // brings (15); the cursor on the new line's code.
    static void typeIndent(frmIndent& form)
    {
        form.tc = "II";
        Keyboard::activate(&form);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
        ui::FlexGrid* fg = form.grid();
        fg->setRowCol(1, frmIndent::ColCode);
        Keyboard::focusOn(fg);
        for (const char* line : {"I1 5", "N1 2"}) {
            const QStringList l = QString::fromLatin1(line).split(' ');
            clerkPause();
            Keyboard::typeEnter(l[0]);
            Keyboard::typeEnter(l[1]);
            Keyboard::enter();
            Keyboard::enter();
        }
        ASSERT_EQ(fg->row(), 3);
        ASSERT_EQ(form.findChild<QLabel*>("lblTot")->text(), "105.00");
    }

    // The indent saved by Alt+O: its lines as "code qty" read back.
    QStringList saveIndent(frmIndent& form)
    {
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(script().messages(), QStringList{"Saved successfully"});
        const QString no = form.findChild<QLineEdit*>("txtBillNo")->text();
        auto back = indents::loadIndent(no, "II", false);
        if (!back)
            back = indents::loadIndent(no, "II", true);
        QStringList out;
        if (back)
            for (const indents::IndentLine& l : back->lines)
                out << l.icode.trimmed() + ' ' + QString::number(l.qty);
        return out;
    }

    // The order saved by Alt+O: its lines as "code qty" read back, and its net amount.
    QStringList saveOrder(ucPurchaseOrder* uc, double* net)
    {
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_FALSE(uc->editing()) << script().messages().join('|').toStdString();
        const auto back = indents::loadOrder(uc->orderNo());
        QStringList out;
        if (back) {
            for (const indents::OrderLine& l : back->lines)
                out << l.icode.trimmed() + ' ' + QString::number(l.qty);
            *net = back->ramt;
        }
        return out;
    }

    static QString foot(ucPurchaseOrder* uc, const char* name) { return uc->findChild<QLabel*>(name)->text(); }
};

// Emptying a filled code: Enter opens it on its text, selected; a space or
// Backspace takes the text away; Enter commits the blank.
const struct {
    const char* name;
    Qt::Key key;
} kEmptying[] = {{"a space", Qt::Key_Space}, {"Backspace", Qt::Key_Backspace}};

} // namespace

TEST_F(LineOnScreenTest, IndentCodeEmptiedEmptiesItsLineAndTheSaveKeepsWhatIsShown)
{
    for (const auto& k : kEmptying) {
        SCOPED_TRACE(k.name);
        frmIndent form;
        ASSERT_NO_FATAL_FAILURE(typeIndent(form));
        ui::FlexGrid* fg = form.grid();
        cellByKeys(fg, 1, frmIndent::ColCode);
        clerkPause();
        Keyboard::enter();
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
        Keyboard::press(k.key);
        Keyboard::enter();
        EXPECT_EQ(vqtest::gridCells(fg).value(1).toStdString(), "||||");
        EXPECT_EQ(vqtest::gridCells(fg).value(2).toStdString(), "N1|GAUZE|2|15|30.00");
        EXPECT_EQ(form.findChild<QLabel*>("lblTot")->text(), "30.00");
        EXPECT_EQ(saveIndent(form), QStringList{"N1 2"});
    }
}

TEST_F(LineOnScreenTest, IndentListLeftWithEscGivesBackTheLineTheCodeWasTypedOver)
{
    frmIndent form;
    ASSERT_NO_FATAL_FAILURE(typeIndent(form));
    ui::FlexGrid* fg = form.grid();
    const QStringList before = vqtest::gridCells(fg);
    cellByKeys(fg, 1, frmIndent::ColCode);
    QStringList captions;
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        captions << d->windowTitle();
        Keyboard::esc();
    });
    Keyboard::enter();   // the filled code opened, selected
    vqtest::clerkTypes("Q");
    Keyboard::enter();
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(captions.size(), 1);
    EXPECT_EQ(vqtest::linesText(vqtest::gridCells(fg)), vqtest::linesText(before));
    EXPECT_EQ(form.findChild<QLabel*>("lblTot")->text(), "105.00");

    // On the blank line an unknown code stays as typed, without a name: the
    // save names it instead of leaving it out.
    cellByKeys(fg, 3, frmIndent::ColCode);
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::esc(); });
    vqtest::clerkTypes("QQ");
    Keyboard::enter();
    EXPECT_EQ(fg->textMatrix(3, frmIndent::ColCode), "QQ");
    EXPECT_EQ(fg->textMatrix(3, frmIndent::ColName), "");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(script().messages(), QStringList{"Item QQ does not exist"});
    EXPECT_EQ(writtenRows(), 0);

    cellByKeys(fg, 3, frmIndent::ColCode);
    clerkPause();
    Keyboard::enter();
    Keyboard::press(Qt::Key_Backspace);
    Keyboard::enter();
    EXPECT_EQ(saveIndent(form), (QStringList{"I1 5", "N1 2"}));
}

TEST_F(LineOnScreenTest, OrderCodeEmptiedEmptiesItsLineAndTheSaveKeepsWhatIsShown)
{
    for (const auto& k : kEmptying) {
        SCOPED_TRACE(k.name);
        indents::frmPurchaseOrder form;
        ASSERT_NO_FATAL_FAILURE(typeTwoOrderLines(form, "4"));
        ucPurchaseOrder* uc = form.control();
        ui::FlexGrid* fg = uc->grid();
        cellByKeys(fg, 2, ucPurchaseOrder::ColDisc);
        clerkPause();
        Keyboard::typeEnter("10");
        cellByKeys(fg, 1, ucPurchaseOrder::ColCode);
        clerkPause();
        Keyboard::enter();
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
        Keyboard::press(k.key);
        Keyboard::enter();
        EXPECT_EQ(vqtest::gridCells(fg).value(1).toStdString(), "||||||||||");
        EXPECT_EQ(foot(uc, "lblnoofrowvalue"), "1");
        EXPECT_EQ(foot(uc, "lbltotqtyvalue"), "4");
        EXPECT_EQ(foot(uc, "lbltotamtvalue"), fg->textMatrix(2, ucPurchaseOrder::ColNet));
        const QString shownNet = foot(uc, "lblnetamtvalue");
        double net = -1;
        EXPECT_EQ(saveOrder(uc, &net), QStringList{"N1 4"});
        EXPECT_EQ(QString::number(net, 'f', 2), shownNet);
    }
}

TEST_F(LineOnScreenTest, OrderListsLeftWithEscGiveBackTheLineTheCodeWasTypedOver)
{
    indents::frmPurchaseOrder form;
    ASSERT_NO_FATAL_FAILURE(typeTwoOrderLines(form, "4"));
    ucPurchaseOrder* uc = form.control();
    ui::FlexGrid* fg = uc->grid();
    cellByKeys(fg, 2, ucPurchaseOrder::ColDisc);
    clerkPause();
    Keyboard::typeEnter("10");
    const QStringList before = vqtest::gridCells(fg);
    const QStringList footBefore = {foot(uc, "lblnoofrowvalue"), foot(uc, "lbltotqtyvalue"),
                                    foot(uc, "lbltotamtvalue"), foot(uc, "lblnetamtvalue")};
    ASSERT_EQ(footBefore.first(), "2");

    // A letter typed on the filled line's code, then the lists: each way of
    // leaving them without an item keeps the line.
    const struct {
        const char* name;
        std::function<void()> group;
        std::function<void()> items;
    } ways[] = {
        {"Esc on both lists", [] { Keyboard::esc(); }, [] { Keyboard::esc(); }},
        {"a group, Esc on its items", [] { Keyboard::enter(); }, [] { Keyboard::esc(); }},
        {"a group, nothing ticked", [] { Keyboard::enter(); }, [] { Keyboard::press(Qt::Key_F5); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        cellByKeys(fg, 2, ucPurchaseOrder::ColCode);
        QStringList captions;
        Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
            captions << d->windowTitle();
            w.group();
        });
        Keyboard::answerByKeysOn(script(), "MULSEL", [&](QDialog* d) {
            captions << d->windowTitle();
            w.items();
        });
        Keyboard::enter();   // the filled code opened, selected
        vqtest::clerkTypes("G");
        Keyboard::enter();
        EXPECT_EQ(script().pendingAnswers(), 0);
        EXPECT_EQ(captions, (QStringList{"Choose Group ", "Choose Items  "}));
        EXPECT_EQ(vqtest::linesText(vqtest::gridCells(fg)), vqtest::linesText(before));
        EXPECT_EQ((QStringList{foot(uc, "lblnoofrowvalue"), foot(uc, "lbltotqtyvalue"), foot(uc, "lbltotamtvalue"),
                               foot(uc, "lblnetamtvalue")}),
                  footBefore);
    }

    // A code typed on the blank line and escaped stays blank: no line.
    cellByKeys(fg, 3, ucPurchaseOrder::ColCode);
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::esc(); });
    Keyboard::answerByKeys(script(), "MULSEL", [] { Keyboard::esc(); });
    vqtest::clerkTypes("XYZ");
    Keyboard::enter();
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(vqtest::gridCells(fg).value(3).toStdString(), "||||||||||");
    EXPECT_EQ(foot(uc, "lblnoofrowvalue"), "2");

    double net = -1;
    EXPECT_EQ(saveOrder(uc, &net), (QStringList{"I1 4", "N1 4"}));
    EXPECT_EQ(QString::number(net, 'f', 2), footBefore.last());
}
