// The purchase order under sequences of a clerk's keys drawn from seeds:
// what the grid and the net show before F11 is what F11 saves, no refused
// text is saved and no line changes that no key touched.
#include "indents_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/indentdoc.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FigureBox.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include <memory>

namespace {

using indents::ucPurchaseOrder;
using indentstest::IndentsTest;
using vqtest::Keyboard;

// Fills a SequenceWindow with callbacks that open the order form, read its grid and totals, and
// save it. The shared sequence code drives the form through them and compares what was shown with
// what was stored.
class PurchaseOrderSequences : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        // Two decimals here must agree with the rate rule set in buildWindow, which judges typed
        // rates by the same number of places.
        useRateDecimals(2);
        // The item groups a code that is no item is first looked up in, as a new database has them.
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("IGROUP"))
                common::createOrAlterTable(s.columns, s.table);
        controls::registerLookupDialogs();
        script().clearRecords();
    }

    // Nothing is opened yet: the callbacks are merely stored, and the form exists once start has
    // run. They capture this, so they must not outlive the fixture.
    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            // Each start replaces the form of the run before. The database is not emptied in
            // between, which is why saves are judged by the change in the number of orders.
            form = std::make_unique<indents::frmPurchaseOrder>();
            Keyboard::activate(form.get());
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ucPurchaseOrder* uc = form->control();
            ASSERT_TRUE(uc->editing());
            // Tabbing is limited to eight steps so that a changed tab order ends in the failed
            // assertion below and not in an endless loop.
            for (int i = 0; i < 8 && Keyboard::focusPath().section('/', -1) != "txtcno"; ++i)
                Keyboard::tab();
            ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtcno") << Keyboard::focusPath().toStdString();
            Keyboard::type("SUPP");
            ui::FlexGrid* fg = uc->grid();
            for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
                Keyboard::tab();
            ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
            const char* lines[][2] = {{"I1", "2"}, {"N1", "3"}, {"T1", "1"}};
            for (const auto& l : lines) {
                Keyboard::typeEnter(QString::fromLatin1(l[0]));
                ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColQty));
                Keyboard::typeEnter(QString::fromLatin1(l[1]));
                const int r = fg->row();
                // Two Enters go past a column, one opening its editor and one leaving it as it
                // was. The loop stops when the cursor reaches another row or is back on the code
                // column.
                while (fg->row() == r && fg->col() != ucPurchaseOrder::ColCode)
                    Keyboard::enter(), Keyboard::enter();
            }
            // Lines fill rows 1 to 3, so the cursor must now wait on row 4 for a new code.
            ASSERT_EQ(fg->row(), 4);
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            // The grid belongs to the form just made, so this pointer has to be set again at every
            // start; the old one went with its form.
            seq.grid = fg;
            seq.codeCol = ucPurchaseOrder::ColCode;
            seq.qtyCol = ucPurchaseOrder::ColQty;
            seq.rateCol = ucPurchaseOrder::ColRate;
            seq.amountCol = ucPurchaseOrder::ColNet;
            seq.clickCols = {ucPurchaseOrder::ColQty, ucPurchaseOrder::ColRate, ucPurchaseOrder::ColDisc,
                             ucPurchaseOrder::ColTax};
            // Read by what was typed: a rate of two decimals, per cents to 100.
            seq.rules = {{ucPurchaseOrder::ColQty, vqtest::kSeqNotBelowZero},
                         {ucPurchaseOrder::ColRate, vqtest::SequenceRule{0, 1e300, 2}},
                         {ucPurchaseOrder::ColDisc, vqtest::kSeqPerCent},
                         {ucPurchaseOrder::ColTax, vqtest::kSeqPerCent}};
            // These are the figures an item brings along without typing: the purchase rate and the
            // tax per cent from the fixture.
            seq.brought = {{ucPurchaseOrder::ColRate, {12.5}}, {ucPurchaseOrder::ColTax, {5}}};
            // The gross is rounded before the discount is taken and the result is rounded again.
            // For I1, 2 x 12.5 is 25, and a discount of 10 would leave 22.5.
            seq.amountOf = [](const vqtest::SequenceLine& l) {
                const double gross = vqtest::paise(l.qty * l.rate);
                return vqtest::paise(gross - gross * l.figures.value(ucPurchaseOrder::ColDisc) / 100);
            };
            // Counted at the end of start, when the lines are typed but not saved, this is the
            // mark against which save and storedNothing measure.
            docs = count("DocOrder", "1=1");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->control()->grid();
            // Row 0 is passed over, and rows without a code do not count as lines, such as the
            // empty one waiting at the bottom.
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, ucPurchaseOrder::ColCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->control()->grid(), row); };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            // A label that cannot be read as a figure becomes -1, so it stands out against a
            // stored total instead of passing for zero.
            out["amt"] = vqtest::meantFigure(form->findChild<QLabel*>("lbltotamtvalue")->text()).value_or(-1);
            out["ramt"] = vqtest::meantFigure(form->findChild<QLabel*>("lblnetamtvalue")->text()).value_or(-1);
            return out;
        };
        // Neither text is the code of an item. N is the beginning of N1, while ZZ begins none of
        // them.
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            // The groups first (Esc: every item), then the items.
            Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::press(Qt::Key_Escape); });
            // listEnter is read when the key is pressed, not when the answer is prepared, so the
            // value valid at that moment decides between taking the item and leaving the list.
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        // An empty result means that F11 saved nothing: the form is still in entry, or no order
        // was added since start. Otherwise the order is read back from the tables, not from the
        // form.
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            if (form->control()->editing() || count("DocOrder", "1=1") == docs)
                return std::nullopt;
            const QString no = form->control()->orderNo();
            vqtest::SequenceDocument d;
            // Sorting by sno keeps the stored lines in a fixed order, so that they can be matched
            // with the grid's rows from top to bottom.
            db::Recordset rs = conn().openRecordset(
                "select icode, qty, rate, amt, Discp, TaxP from DocOrdertr where billno = ? order by sno",
                db::CursorType::Static, db::LockType::ReadOnly, {no});
            for (; !rs.eof(); rs.moveNext())
                d.lines << vqtest::SequenceLine{common::toText(rs.value(0)).trimmed(), common::toDouble(rs.value(1)),
                                                common::toDouble(rs.value(2)), common::toDouble(rs.value(3)),
                                                {{ucPurchaseOrder::ColDisc, common::toDouble(rs.value(4))},
                                                 {ucPurchaseOrder::ColTax, common::toDouble(rs.value(5))}}};
            d.totals["amt"] = number("select amt from DocOrder where billno = ?", {no});
            d.totals["ramt"] = number("select ramt from DocOrder where billno = ?", {no});
            return d;
        };
        w.storedNothing = [this] { return count("DocOrder", "1=1") == docs; };
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<indents::frmPurchaseOrder> form;
    // Number of orders before the sequence's own save.
    long docs = 0;
};

// The indent to a store: lines I1 2, N1 3, T1 1 at the items' rates.
class IndentSequences : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        controls::registerLookupDialogs();
        script().clearRecords();
    }

    // Works like the order's window but sets no totals, no amount formula and no storedNothing, so
    // those stay at their defaults for indents.
    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        using indents::frmIndent;
        w.start = [this] {
            script().clearRecords();
            form = std::make_unique<frmIndent>();
            // The document type is set before the form is activated and before Alt+A begins the
            // entry.
            form->tc = "II";
            Keyboard::activate(form.get());
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            // Focus is set directly here, so unlike the order's start this one does not depend on
            // the tab order.
            form->findChild<QLineEdit*>("txtIndTo")->setFocus();
            Keyboard::type("S2");
            ui::FlexGrid* fg = form->grid();
            fg->setRowCol(1, frmIndent::ColCode);
            fg->setFocus();
            const char* lines[][2] = {{"I1", "2"}, {"N1", "3"}, {"T1", "1"}};
            for (const auto& l : lines) {
                Keyboard::typeEnter(QString::fromLatin1(l[0]));
                ASSERT_EQ(fg->col(), int(frmIndent::ColQty));
                Keyboard::typeEnter(QString::fromLatin1(l[1]));
                Keyboard::enter();   // the rate's editor, with its text
                Keyboard::enter();   // left as it was
            }
            // The quantity in row 3 shows that the keys of the two earlier lines ended where they
            // should and T1 landed on the third line.
            ASSERT_EQ(fg->textMatrix(3, frmIndent::ColQty), "1");
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            seq.grid = fg;
            seq.codeCol = frmIndent::ColCode;
            seq.qtyCol = frmIndent::ColQty;
            seq.rateCol = frmIndent::ColRate;
            seq.amountCol = frmIndent::ColAmt;
            seq.clickCols = {frmIndent::ColQty, frmIndent::ColRate};
            seq.rules = {{frmIndent::ColQty, vqtest::kSeqNotBelowZero}, {frmIndent::ColRate, vqtest::kSeqNotBelowZero}};
            // Both the purchase rate and the item's rate are accepted as brought by the item.
            seq.brought = {{frmIndent::ColRate, {12.5, 15}}};
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, frmIndent::ColCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->grid(), row); };
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            // A single list is answered here, where the purchase order first has to leave the list
            // of groups.
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            // Success is judged by the message, and the number to read back is then taken from the
            // form.
            if (!script().messages().contains("Saved successfully"))
                return std::nullopt;
            const auto back = indents::loadIndent(form->findChild<QLineEdit*>("txtBillNo")->text().trimmed(), "II", true);
            // Saved but not readable gives a document without lines, which differs from the empty
            // result for a refused save and so cannot pass as one.
            if (!back)
                return vqtest::SequenceDocument{};
            vqtest::SequenceDocument d;
            for (const indents::IndentLine& l : back->lines)
                d.lines << vqtest::SequenceLine{l.icode.trimmed(), l.qty, l.rate, l.amt};
            return d;
        };
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<indents::frmIndent> form;
};

} // namespace

TEST_F(IndentSequences, SeedsSaveWhatTheGridShows)
{
    // The callbacks must be in place first, since runSeeds reaches the form through nothing else.
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// Kept from seed 6 as its steps were drawn then (column 3 the rate): the -5
// left in the rate's box is committed by the closing Enter.
TEST_F(IndentSequences, ARateBelowZero)
{
    buildWindow();
    // The sequence is played on a window that is already open, so start is called here by hand.
    seq.start();
    const QString steps = QStringLiteral("click 3:3 ; Enter ; \"2.5\" ; \"0,500\" ; Enter ; \"1,250\" ; Esc ; \"-5\"");
    const QStringList faults = vqtest::runSequence(seq, vqtest::parseSteps(steps));
    // Comparing with an empty list and joining the faults prints each of them when the test fails.
    EXPECT_EQ(faults, QStringList{}) << faults.join("\n").toStdString();
}

TEST_F(PurchaseOrderSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(IndentSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}
TEST_F(PurchaseOrderSequences, ACodeLeftByAClickSavesTheItemShown)
{
    // Here an unknown code passes through two lists, groups and then items, before an item is
    // taken, so the click has a longer way to the saved line than on the indent.
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

namespace {

// A key on a line's filled code starts nothing: no box opens and the line
// keeps its item ("N1" + N never "N1N"); Enter opens the code, selected.
void expectKeyOnFilledCodeStartsNothing(vqtest::SequenceWindow& w)
{
    w.start();
    // The grid may be read only after start, which creates the form and sets the pointer.
    ui::FlexGrid* g = w.grid;
    // The second line is N1, so the key N is also the first letter of the code it is pressed on,
    // the case most easily taken for typing.
    const int row = w.lineRows().at(1);
    const QString line = w.lineCells(row);
    const QString code = g->textMatrix(row, w.codeCol);
    for (const char* key : {"N", "3", " "}) {
        SCOPED_TRACE(key);
        // Clicking again for each key puts the cursor back on the code, wherever the previous key
        // may have left it.
        Keyboard::clickCell(g, row, w.codeCol);
        vqtest::clerkPause();
        Keyboard::type(QString::fromLatin1(key));
        // Focus still on the grid's view means that no editor and no list has opened.
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(w.lineCells(row), line);
    }
    Keyboard::enter();
    // The cast gives null if Enter opened no text box, and the assertion then ends this helper
    // before the box is used.
    auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(box->text(), code.trimmed());
    // With the whole code selected, the next typed character replaces it instead of being added to
    // it.
    EXPECT_EQ(box->selectedText(), code.trimmed());
    Keyboard::esc();
    // Opening the box and leaving it with Esc must not change the line either.
    EXPECT_EQ(w.lineCells(row), line);
}

} // namespace

TEST_F(IndentSequences, AKeyOnAFilledCodeStartsNothing)
{
    buildWindow();
    expectKeyOnFilledCodeStartsNothing(seq);
}

TEST_F(PurchaseOrderSequences, AKeyOnAFilledCodeStartsNothing)
{
    buildWindow();
    expectKeyOnFilledCodeStartsNothing(seq);
}
