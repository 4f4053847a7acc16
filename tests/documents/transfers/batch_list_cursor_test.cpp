// Issue to Store after a batch chosen from the batch list: the cursor is on
// the line's quantity; a key on the filled batch starts nothing (joined to
// it the key would name no batch), Enter opens it.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QLineEdit>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

TEST_F(TransferTest, AfterTheBatchListTheQuantityAndAKeyOnTheBatchStartsNothing)
{
    transfers::frmStoreRI f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntry()) << messages().join(" | ").toStdString();
    Keyboard::fill(f.findChild<QLineEdit*>("txtStore"), "S2");
    ui::FlexGrid* g = f.control()->grid();
    g->setFocus();
    g->setRowCol(1, ucIssueStore::cCode);
    vqtest::answerBatchChooser(script(), "B1");
    Keyboard::typeEnter("I1");
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cBatch), "B1") << messages().join(" | ").toStdString();
    EXPECT_EQ(g->col(), int(ucIssueStore::cQty));
    vqtest::clerkPause();
    Keyboard::typeEnter("3");
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cQty), "3");
    for (const char* key : {"3", "X"}) {
        SCOPED_TRACE(key);
        Keyboard::clickCell(g, 1, ucIssueStore::cBatch);
        vqtest::clerkTypes(key);
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(g->textMatrix(1, ucIssueStore::cBatch), "B1");
    }
    script().clearRecords();
    Keyboard::enter();
    auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(box->text(), "B1");
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cBatch), "B1");
    EXPECT_EQ(messages(), QStringList{});
}
