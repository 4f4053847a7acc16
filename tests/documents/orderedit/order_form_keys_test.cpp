// The order form by keys: the indented-items rule at save, the pending
// indent list in either order, F10's items below their reorder level and the
// default terms of new orders.
#include "orderedit_fixture.h"

#include "platform/db/Recordset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

// The rows of the default terms.
QStringList defaults()
{
    QStringList out;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select deftext from DefOrderTerm"));
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(0));
    return out;
}

TEST_F(OrderEdit, IssueOnlyIndentedItemsRefusesALineThatCameFromNoIndent)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();   // N1 and T1 typed, from no indent

    // Setting "syisidnitm" on: the change is refused and nothing is written.
    setSetting(QStringLiteral("syisidnitm"), QStringLiteral("Y"));
    changeAndSave(no, "7", "25");
    EXPECT_TRUE(script().messages().contains("Only indeneted Items can be issued."))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    // The refused change stays on the form until the clerk drops it.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    EXPECT_EQ(script().messages(), QStringList{"This entry is not saved. Do you want to close without saving it?"});

    // An order whose every line carries its indent is saved with the rule on.
    indents::OrderDoc d = order();
    for (indents::OrderLine& l : d.lines)
        l.indentCode = QStringLiteral("IND0000009");
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    approve(d.billNo);
    changeAndSave(d.billNo, "6", "25");
    EXPECT_FALSE(script().messages().contains("Only indeneted Items can be issued."));
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", d.billNo, "I1"), 6) << script().messages().join("|").toStdString();

    // Off, as a new database has it: the typed lines are saved.
    setSetting(QStringLiteral("syisidnitm"), QStringLiteral("N"));
    changeAndSave(no, "7", "25");
    EXPECT_FALSE(script().messages().contains("Only indeneted Items can be issued."));
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 7) << script().messages().join("|").toStdString();
}

TEST_F(OrderEdit, ThePendingIndentListIsOrderedByIndentOrByItem)
{
    gUserRole = QStringLiteral("MANAGER");
    conn().execute("insert into INDENTTR (BillNo, tc, icode, qty, gcode, acode) values ('IND0000002', 'RD', 'I1', 4, "
                   "'S1', 'D1')");
    conn().execute("insert into INDENTTR (BillNo, tc, icode, qty, gcode, acode) values ('IND0000001', 'RD', 'N1', 3, "
                   "'S1', 'D1')");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    const int rows = f->MSHFlexGrid1->rows();
    QStringList byIndent, byItem;
    Keyboard::answerByKeysOn(script(), "frmPendingIndent", [&](QDialog* d) {
        auto* g = d->findChild<ui::FlexGrid*>(QStringLiteral("fg"));
        ASSERT_TRUE(g);
        byIndent = {g->textMatrix(1, 1), g->textMatrix(2, 1)};
        // A mark, then the other order: the list again, without the mark.
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        Keyboard::press(Qt::Key_T, Qt::AltModifier);
        byItem = {g->textMatrix(1, 1), g->textMatrix(2, 1), g->textMatrix(1, 0)};
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(byIndent, (QStringList{"N1", "I1"}));
    EXPECT_EQ(byItem, (QStringList{"I1", "N1", ""}));
    // Only the line marked after the reorder comes in.
    ASSERT_EQ(f->MSHFlexGrid1->rows(), rows + 1) << script().messages().join("|").toStdString();
    EXPECT_EQ(f->cellText(rows - 1, "icode"), "I1");
    EXPECT_EQ(f->cellText(rows - 1, "IndentCode"), "IND0000002");
}

TEST_F(OrderEdit, F10AddsTheItemsBelowTheirReorderLevelAsLinesOfTheOrder)
{
    gUserRole = QStringLiteral("MANAGER");
    // Z1, on no order yet, is down to 2 in the store, its level 5.
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, rate) values ('Z1', 'ZINC', 'G1', 'NO', 0, "
                   "15)");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values ('G0', 'PU', 'R', "
                   "'Z1', 'S1', 2, ?)",
                   {conn().toBindValue(QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0)))});
    conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty) values ('Z1', 'S1', 5, 40)");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    const int r = f->MSHFlexGrid1->rows() - 1;

    // Left with Esc: nothing added.
    Keyboard::answerByKeys(script(), "frmAutoOrder", [] {
        Keyboard::enter();
        Keyboard::esc();
    });
    Keyboard::press(Qt::Key_F10);
    EXPECT_EQ(f->MSHFlexGrid1->rows(), r + 1);
    EXPECT_TRUE(f->cellText(r, "icode").isEmpty());

    // Z1 marked, F5: a line with its code, rate, name and group.
    Keyboard::answerByKeys(script(), "frmAutoOrder", [] {
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::press(Qt::Key_F10);
    ASSERT_EQ(f->MSHFlexGrid1->rows(), r + 2) << script().messages().join("|").toStdString();
    EXPECT_EQ(f->cellText(r, "icode"), "Z1");
    EXPECT_DOUBLE_EQ(f->cellValue(r, "rate"), 15);
    EXPECT_EQ(f->cellText(r, "desc"), "ZINC");
    EXPECT_EQ(f->cellText(r, "igrp"), "G1");
    EXPECT_TRUE(f->cellText(r, "qty").isEmpty());
    EXPECT_TRUE(f->cellText(r + 1, "icode").isEmpty());

    // Its quantity typed, the order is saved with it.
    EXPECT_TRUE(type(*f, r, "qty", "30"));
    EXPECT_DOUBLE_EQ(f->cellValue(r, "qty"), 30) << script().messages().join("|").toStdString();
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "Z1"), 30) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
}

TEST_F(OrderEdit, SetAsDefaultGivesEveryNewOrderTheDefaultTerms)
{
    gUserRole = QStringLiteral("MANAGER");
    frmSapuOr* f = openForm(QString());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->txtterm->text().isEmpty());
    // Alt+F: the third page, its terms box in focus.
    Keyboard::press(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(f->tab1->tabText(f->tab1->currentIndex()), QStringLiteral("Other In&formation Cont.."));
    EXPECT_EQ(Keyboard::focused(), f->txtterm);
    Keyboard::type(QStringLiteral("Net 30 days; O'Brien's rates"));
    Keyboard::pressButton(f->Command2);
    EXPECT_EQ(defaults(), QStringList{"Net 30 days; O'Brien's rates"});

    // Blank terms keep the default; new text replaces it, one row.
    Keyboard::focusOn(f->txtterm);
    Keyboard::retype(QString());
    Keyboard::pressButton(f->Command2);
    EXPECT_EQ(defaults(), QStringList{"Net 30 days; O'Brien's rates"});
    Keyboard::focusOn(f->txtterm);
    Keyboard::retype(QStringLiteral("Net 45 days"));
    Keyboard::pressButton(f->Command2);
    EXPECT_EQ(defaults(), QStringList{"Net 45 days"});

    // The next new order starts from the default; an approved order shows its own.
    f = openForm(QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtterm->text(), QStringLiteral("Net 45 days"));
    f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtterm->text(), QStringLiteral("30 days"));
}

} // namespace
