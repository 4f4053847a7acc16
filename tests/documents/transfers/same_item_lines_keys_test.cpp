// Two lines of one item kept by batch on an issue to store, each with its own
// batch from the batch window, typed with the pause a clerk makes between
// lines: the second line takes the item as the first did.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

TEST_F(TransferTest, TwoBatchesOfOneItemAreTwoWholeLines)
{
    stockLine("G2", "I1", "B2", 6, 7);
    transfers::frmStoreRI form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form.isEntry()) << messages().join(" | ").toStdString();
    form.findChild<QLineEdit*>("txtStore")->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* g = form.control()->grid();
    g->setFocus();
    const struct {
        const char* batch;
        const char* qty;
    } lines[] = {{"B1", "2"}, {"B2", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        SCOPED_TRACE(r);
        g->setRowCol(r, ucIssueStore::cCode);
        // Longer than the grid's type-ahead keeps the letters typed before.
        vqtest::clerkPause();
        vqtest::answerBatchChooser(script(), QString::fromLatin1(l.batch));
        Keyboard::typeEnter("I1");
        EXPECT_EQ(g->row(), r);
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cCode), "I1");
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cDesc), "SALINE");
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cBatch), l.batch);
        EXPECT_EQ(g->textMatrix(r, ucIssueStore::cExpiry), "31/Dec/2031");
        g->setRowCol(r, ucIssueStore::cQty);
        Keyboard::typeEnter(l.qty);
        ++r;
    }
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cBatch), "B1");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(form.isEntry()) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    QStringList saved;
    db::Recordset rs = conn().openRecordset(
        QStringLiteral("select icode, codefld1, qty from StoreBillTr where billno = ? and RI = 'I' order by sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {no});
    for (; !rs.eof(); rs.moveNext())
        saved << QStringLiteral("%1|%2|%3")
                     .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                          QString::number(common::toDouble(rs.value(2))));
    EXPECT_EQ(saved.join('\n').toStdString(), "I1|B1|2\nI1|B2|3");
}
