// Purchase returns through the goods receipt window: the batch chooser and
// the item balance, the tag choice of a tagged line, the stock and tag checks
// before and inside the save, and what a refused return leaves behind.
#include "grn_fixture.h"
#include "Keyboard.h"

#include "common/text.h"
#include "platform/db/Recordset.h"
#include "documents/grn/frmGRNKeyHelp.h"
#include "documents/grn/grndocument.h"
#include "store/batches/frmBatchDet.h"
#include "store/tags/tagforms.h"

#include <QLineEdit>
#include <QTableWidget>

namespace grntest {
namespace {

class GrnReturnTest : public GrnTest {
protected:
    void SetUp() override
    {
        GrnTest::SetUp();
        // Receipt of 5 of I1 in batch B1 and 3 tagged T1 in batch TB, posted
        // at once (no approval path), which gives T1 its three tags.
        openNew();
        fillHeader();
        enterLine(blockRow(0), {"I1", "B1", "2026-05-31", "5", "20"});
        enterLine(blockRow(1), {"T1", "TB", "2026-06-30", "3", "20"});
        pressOK();
        ASSERT_EQ(status("GRA0000001", "PU"), 1) << messages().join('|').toStdString();
        tagCodes = rows("select code from Store_ItemTag where icode = 'T1' order by code");
        ASSERT_EQ(tagCodes.size(), 3);
        script().clearRecords();
    }

    // The batch chooser answered with its first row (OK) or with Cancel.
    void answerBatch(bool ok = true)
    {
        script().onModal(QStringLiteral("frmBatchDet"), [ok](QDialog* d) {
            d->findChild<QPushButton*>(ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
            return d->result();
        });
    }
    // The tag choice answered with these codes, then OK.
    void answerTags(const QStringList& codes)
    {
        script().onModal(QStringLiteral("frmSelectTagCode"), [codes](QDialog* d) {
            auto* f = qobject_cast<store::frmSelectTagCode*>(d);
            for (int i = 0; i < codes.size(); ++i)
                f->typeTag(i, codes[i]);
            f->txtReason->setText(QStringLiteral("damaged"));
            vqtest::Keyboard::pressButton(f->cmdOk);
            return int(QDialog::Accepted);
        });
    }
    // A return line: the code through the chooser, then the quantity (with
    // the tag choice for a tagged item).
    void returnLine(int line, const QString& code, const QString& qty, const QStringList& tags = {})
    {
        answerBatch();
        typeCell(blockRow(line), ucGRN::colCode, code);
        if (!tags.isEmpty())
            answerTags(tags);
        typeCell(blockRow(line), ucGRN::colQty, qty);
    }
    // Rows of a query as "a|b|c" texts, trimmed cells.
    QStringList rows(const QString& sql)
    {
        db::Recordset rs = conn().openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << common::toText(rs.value(i)).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    long returns() { return count("VQStore_SBillDoc", "tc = 'PR'") + count("VQStore_SbillDoctr", "tc = 'PR'"); }

    QStringList tagCodes;
};

TEST_F(GrnReturnTest, TwoLineReturnWithBatchAndTagsIsSavedPostedAndReloaded)
{
    ucGRN* c = openNew(QStringLiteral("PR"));
    fillHeader();
    EXPECT_TRUE(c->lblItemBal->isVisibleTo(form.get()));

    returnLine(0, QStringLiteral("I1"), QStringLiteral("2"));
    const int r0 = blockRow(0);
    EXPECT_EQ(grid()->textMatrix(r0, ucGRN::colBatch), "B1");
    EXPECT_EQ(grid()->textMatrix(r0 + 1, ucGRN::colExpiry), "31/May/2026");
    EXPECT_EQ(c->lblItemName->text(), "SALINE");
    EXPECT_EQ(c->lblItemBal->text(), "5");

    returnLine(1, QStringLiteral("T1"), QStringLiteral("2"), {tagCodes[0], tagCodes[2]});
    EXPECT_EQ(grid()->textMatrix(blockRow(1), ucGRN::colBatch), "TB");
    EXPECT_EQ(c->lblItemBal->text(), "3");
    EXPECT_EQ(c->tags().size(), 2);

    pressOK();
    ASSERT_TRUE(messages().contains("Saved successfully")) << messages().join('|').toStdString();
    EXPECT_EQ(c->bno->text(), "PRA0000001");
    EXPECT_EQ(status("PRA0000001", "PR"), 1);
    EXPECT_DOUBLE_EQ(stock("I1"), 3);
    EXPECT_DOUBLE_EQ(stock("T1"), 1);
    EXPECT_EQ(rows("select tagcode, icode, Batchno, ri, reason from Store_ItemTagTr "
                   "where storeBillno = 'PRA0000001' and tc = 'PR' order by tagcode"),
              (QStringList{tagCodes[0] + "|T1|TB|-1|damaged", tagCodes[2] + "|T1|TB|-1|damaged"}));

    // Reloaded, the return holds its lines and its tags, and shows the
    // balance of its first item before the cursor moves.
    c->lblItemName->clear();
    c->lblItemBal->setText("0");
    c->LoadData(QStringLiteral("PRA0000001"));
    EXPECT_EQ(c->lblItemName->text(), "SALINE");
    EXPECT_EQ(c->lblItemBal->text(), "5");
    const grn::GrnDocument doc = c->screenDocument();
    ASSERT_EQ(doc.lines.size(), 2);
    EXPECT_EQ(doc.lines[1].batch, "TB");
    EXPECT_DOUBLE_EQ(doc.lines[1].qty, 2);
    EXPECT_EQ(c->tags().size(), 2);
    EXPECT_EQ(form->findChild<QLabel*>("lblStatus")->text(), "Approved Purchase Return");
}

// After the batch list the cursor stands on the line's Batch No; a key
// there starts nothing, so "3" never joins the batch the list gave, and
// Enter opens the batch to type another. The line then goes on to its
// quantity as any line does.
TEST_F(GrnReturnTest, AKeyOnTheBatchTheListGaveStartsNothing)
{
    openNew(QStringLiteral("PR"));
    fillHeader();
    answerBatch();
    typeCell(blockRow(0), ucGRN::colCode, QStringLiteral("I1"));
    const int r = blockRow(0);
    ASSERT_EQ(grid()->textMatrix(r, ucGRN::colBatch), "B1");
    EXPECT_EQ(grid()->row(), r);
    EXPECT_EQ(grid()->col(), ucGRN::colBatch);
    for (const char* key : {"3", "X"}) {
        SCOPED_TRACE(key);
        vqtest::Keyboard::type(key);
        EXPECT_EQ(grid()->activeEditor(), nullptr) << vqtest::Keyboard::focusPath().toStdString();
        EXPECT_EQ(grid()->textMatrix(r, ucGRN::colBatch), "B1");
    }
    vqtest::Keyboard::enter();
    auto* box = qobject_cast<QLineEdit*>(vqtest::Keyboard::focused());
    ASSERT_NE(box, nullptr) << vqtest::Keyboard::focusPath().toStdString();
    EXPECT_EQ(box->text(), "B1");
    vqtest::Keyboard::esc();
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colBatch), "B1");

    typeCell(r, ucGRN::colQty, QStringLiteral("3"));
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), "3");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colBatch), "B1");
}

// A cancelled batch choice leaves the line as it was before the code was typed.
TEST_F(GrnReturnTest, CancelledBatchChoiceKeepsTheLine)
{
    openNew(QStringLiteral("PR"));
    fillHeader();
    returnLine(0, QStringLiteral("I1"), QStringLiteral("2"));
    const int rows = grid()->rows();
    answerBatch(false);
    typeCell(blockRow(0), ucGRN::colCode, QStringLiteral("N1"));
    EXPECT_EQ(grid()->textMatrix(blockRow(0), ucGRN::colCode), "I1");
    EXPECT_EQ(grid()->textMatrix(blockRow(0), ucGRN::colBatch), "B1");
    EXPECT_EQ(grid()->textMatrix(blockRow(0), ucGRN::colQty), "2");
    EXPECT_EQ(grid()->textMatrix(blockRow(0) + 1, ucGRN::colDesc), "SALINE");
    EXPECT_EQ(grid()->rows(), rows);
}

// More than the batch holds is refused with the available quantity, whether
// one line asks for it or two lines of the same batch do together; nothing
// of the return is written and the cursor stands on the quantity that went over.
TEST_F(GrnReturnTest, ReturnAboveTheAvailableBalanceIsRefused)
{
    struct Case {
        const char* name;
        QStringList qtys;
        int failingLine;
        const char* available;
    };
    for (const Case& k : {Case{"one line", {"6"}, 0, "5"}, Case{"two lines", {"3", "3"}, 1, "2"}}) {
        SCOPED_TRACE(k.name);
        openNew(QStringLiteral("PR"));
        fillHeader();
        for (int i = 0; i < k.qtys.size(); ++i)
            returnLine(i, QStringLiteral("I1"), k.qtys[i]);
        script().clearRecords();
        pressOK();
        EXPECT_EQ(messages(),
                  (QStringList{QStringLiteral("Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to "
                                              "the available Quantity \rAvailable Qty = ")
                                   + k.available + QStringLiteral(" on 02/04/2024\r(the stock would go below zero on that date)")}));
        EXPECT_EQ(returns(), 0);
        EXPECT_DOUBLE_EQ(stock("I1"), 5);
        EXPECT_TRUE(form->inEntryState());
        EXPECT_EQ(grid()->row(), blockRow(k.failingLine));
        EXPECT_EQ(grid()->col(), ucGRN::colQty);
    }

    // The save checks again inside its transaction: stock taken after the
    // screen's check (here a sale posted behind its back) still stops it.
    openNew(QStringLiteral("PR"));
    fillHeader();
    returnLine(0, QStringLiteral("I1"), QStringLiteral("4"));
    grn::GrnDocument doc = ctl()->screenDocument();
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode, storedate) "
                   "values ('S9', 'SA', 'I', 1, 'I1', 'B1', 2, 'S1', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(9, 0)))});
    const grn::SaveResult res = grn::saveGrnDocument(doc, true);
    EXPECT_EQ(res.outcome, grn::SaveOutcome::Refused);
    EXPECT_TRUE(res.message.contains("Available Qty = 3 on 02/04/2024")) << res.message.toStdString();
    EXPECT_EQ(returns(), 0);
}

// Each tagged line carries as many tags as its quantity; a tag that left the
// store since it was chosen stops the save inside its transaction.
TEST_F(GrnReturnTest, TagCountAndTagsStillInStore)
{
    openNew(QStringLiteral("PR"));
    fillHeader();
    returnLine(0, QStringLiteral("T1"), QStringLiteral("2"), {tagCodes[1]});
    script().clearRecords();
    pressOK();
    EXPECT_EQ(messages(), (QStringList{"No of tags selected for items T1 is 1   and QTY in the grid is 2"}));
    EXPECT_EQ(returns(), 0);
    EXPECT_EQ(count("Store_ItemTagTr", "tc = 'PR'"), 0);

    // Matched on item and batch without regard to case or blanks; a line
    // whose item needs no tags is not counted.
    grn::GrnDocument doc = ctl()->screenDocument();
    doc.tags = {clsTagItem{" t1 ", "tb ", tagCodes[1], -1}, clsTagItem{"T1", "TB", tagCodes[2], -1}};
    EXPECT_FALSE(grn::checkReturnTags(doc).has_value());
    doc.lines << grn::GrnLine{.code = "I1", .batch = "B1", .qty = 1};
    EXPECT_FALSE(grn::checkReturnTags(doc).has_value());

    // Another return takes one of the chosen tags first.
    first::saveTagMovements({clsTagItem{"T1", "TB", tagCodes[2], -1}}, "PR", "PRX", "other return", QDate(2024, 4, 2));
    doc.lines.removeLast();
    const grn::SaveResult res = grn::saveGrnDocument(doc, true);
    EXPECT_EQ(res.outcome, grn::SaveOutcome::Refused);
    EXPECT_TRUE(res.message.contains(tagCodes[2])) << res.message.toStdString();
    EXPECT_EQ(returns(), 0);
    EXPECT_EQ(count("Store_ItemTagTr", "storeBillno <> 'PRX' and tc = 'PR'"), 0);
}

// F1 lists the window's keys; the grid takes what a larger window gains.
TEST_F(GrnReturnTest, KeyHelpAndResize)
{
    for (const char* tc : {"PU", "PR"}) {
        SCOPED_TRACE(tc);
        openNew(QString::fromLatin1(tc));
        QStringList shown;
        script().onModal(QStringLiteral("frmGRNKeyHelp"), [&shown](QDialog* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                shown << l->text();
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        QTest::keyClick(form.get(), Qt::Key_F1);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), "Short Cut Keys:");
        EXPECT_TRUE(shown.contains("F4: Save & Print"));
        EXPECT_EQ(shown.contains("Ctrl+F7: Choose Purchase Order to Adjust"), QString(tc) == "PU");
        EXPECT_TRUE(form->inEntryState());   // the help changes nothing
    }

    // As small as the window goes.
    form->resize(QSize(1, 1));
    QCoreApplication::processEvents();
    const QSize small = form->size();
    const int gridHeight = grid()->height(), gridWidth = grid()->width();
    const QSize before = form->size();
    // Larger, within the screen (a window past it is made to fit).
    form->resize(small + QSize(400, 120));
    QCoreApplication::processEvents();
    const QSize grown = form->size() - before;
    ASSERT_GE(grown.height(), 100);
    EXPECT_GE(grid()->height(), gridHeight + grown.height() - 50);
    EXPECT_GE(grid()->width(), gridWidth + 350);
    EXPECT_GE(ctl()->minimumWidth(), 798);
}

} // namespace
} // namespace grntest
