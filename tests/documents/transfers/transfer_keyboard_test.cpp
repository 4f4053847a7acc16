// An issue to store typed from the keyboard only: the store, item codes and
// quantities with decimals into the grid, OK with Alt+O while the last
// quantity is still in its editor.
#include "transfers_fixture.h"

#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QLineEdit>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

TEST_F(TransferTest, IssueToStoreTypedFromTheKeyboardIsWhatIsSaved)
{
    setSetting("syimdecimal", "3");   // quantities to three decimals
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N2', 'LINT', 'G1', 'ROLL', 0, 4)");
    stockLine("G2", "N2", "", 9, 1);
    transfers::frmStoreRI form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form.isEntry()) << messages().join(" | ").toStdString();
    EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
    auto* store = form.findChild<QLineEdit*>("txtStore");
    store->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* g = form.control()->grid();
    g->setFocus();
    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"N1", "2.5"}, {"N2", "1.25"}, {"N1", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        g->setRowCol(r, ucIssueStore::cCode);
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cCode), l.code) << Keyboard::focusPath().toStdString();
        EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
        g->setRowCol(r, ucIssueStore::cQty);
        Keyboard::type(l.qty);
        if (r < 3)
            Keyboard::enter();
        ++r;
    }
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // the third quantity is still in its editor
    EXPECT_FALSE(form.isEntry()) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_DOUBLE_EQ(number("select sum(qty) from StoreBillTr where billno = ? and icode = 'N1'", {no}), 5.5);
    EXPECT_DOUBLE_EQ(number("select sum(qty) from StoreBillTr where billno = ? and icode = 'N2'", {no}), 1.25);
    EXPECT_EQ(count("StoreBillTr", "billno = ?", {no}), 3);
}
