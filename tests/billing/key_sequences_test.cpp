// The sale order on the bill engine under sequences of a clerk's keys drawn
// from seeds: what the grid and the net show before F11 is what F11 saves,
// no refused text is saved and no line changes that no key touched.
#include "order_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "platform/ui/FigureBox.h"

#include <QPointer>

using namespace billtest;
using vqtest::Keyboard;

namespace {

class SaleOrderSequences : public OrderTest {
protected:
    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            picks.clear();
            form = openOrder("SO");
            ASSERT_TRUE(form);
            Bills& b = *form;
            number_ = QStringLiteral("SO%1").arg(++orders);
            keyThreeLineOrder(b, number_);
            if (HasFatalFailure())
                return;
            seq.grid = b.MSHFlexGrid1;
            seq.codeCol = b.gridCol("icode");
            seq.qtyCol = b.gridCol("qty");
            seq.rateCol = b.gridCol("rate");
            seq.amountCol = -1;
            seq.clickCols = {seq.qtyCol, seq.rateCol};
            seq.rules = {{seq.qtyCol, vqtest::kSeqNotBelowZero}, {seq.rateCol, vqtest::kSeqNotBelowZero}};
            seq.brought = {{seq.rateCol, {10, 20}}};   // the rates of the items the list gives
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->MSHFlexGrid1;
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, seq.codeCol).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->MSHFlexGrid1, row); };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["ramt"] = vqtest::meantFigure(form->tnet->text()).value_or(-1);
            return out;
        };
        w.codeTexts = {"I", "ZZ"};
        // Esc leaves the list; Enter takes the first item whose name starts so.
        w.answerNextList = [this](bool enter) { picks = enter ? QStringList{} : QStringList{QString()}; };
        w.dropListAnswers = [this] { picks.clear(); };
        w.isBox = [this](QWidget* f) {
            QWidget* e = form ? form->visibleEditor() : nullptr;
            return e && (f == e || e->isAncestorOf(f));
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            if (count("orderm", "billno = ?", {number_}) == 0)
                return std::nullopt;
            vqtest::SequenceDocument d;
            db::Recordset rs = conn().openRecordset(
                "select icode, qty, rate, amt from ordertr where billno = ? order by sno",
                db::CursorType::Static, db::LockType::ReadOnly, {number_});
            for (; !rs.eof(); rs.moveNext())
                d.lines << vqtest::SequenceLine{common::toText(rs.value(0)).trimmed(), common::toDouble(rs.value(1)),
                                                common::toDouble(rs.value(2)), common::toDouble(rs.value(3))};
            d.totals["ramt"] = common::toDouble(conn().scalar("select ramt from orderm where billno = ?", {number_}));
            return d;
        };
        w.storedNothing = [this] { return count("orderm", "billno = ?", {number_}) == 0; };
        // An order keeps every line that names an item, one of quantity 0
        // too (a code changed through its list starts at 0), as shown.
        w.saves = [](const vqtest::SequenceLine&) { return true; };
    }

    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    // A saved order's window closes itself and goes: never held past it.
    QPointer<Bills> form;
    QString number_;
    int orders = 0;
};

} // namespace

// Thirty seeds of keys and clicks over the three lines; the cases below
// were kept from them.
TEST_F(SaleOrderSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 20, 3);
}

// Cases kept from the seeds above (seed 3, 4, 13, 27), by their steps; the
// order holds I1 2 x 100, I2 3 x 50, I3 1 x 25 (column 2 the quantity, 3 the rate).
TEST_F(SaleOrderSequences, EscInTheListOfACodeTypedOverALine)
{
    runKept(QStringLiteral("click 2:2 ; Home ; click 1:2 ; Tab ; Esc ; code \"ZZ\" over 2, Esc ; \"0,500\" ; \"1e1\""));
}

TEST_F(SaleOrderSequences, DeleteOnALine)
{
    runKept(QStringLiteral("click 3:3 ; Shift+Tab ; \"1,250\" ; click 3:3 ; Home ; Esc ; \"0,500\" ; Delete"));
}

TEST_F(SaleOrderSequences, ARateGivenUpWithEsc)
{
    runKept(QStringLiteral("click 3:3 ; \"1,250\" ; click 3:3 ; \"1,250\" ; click 2:3 ; Esc ; Esc ; click 3:3"));
}

TEST_F(SaleOrderSequences, AFigureTypedAfterAClickOnAnotherLine)
{
    runKept(QStringLiteral("click 2:2 ; click 3:3 ; Tab ; click 2:2 ; \"1,250\" ; click 3:3 ; \"3\" ; click 2:3"));
}

// Seeds 38 and 118: a code changed through its list (Enter takes the first
// item named so), then the lines saved are the lines shown.
TEST_F(SaleOrderSequences, ACodeChangedThroughItsList)
{
    runKept(QStringLiteral("click 2:3 ; click 3:3 ; code \"I\" over 3, Enter ; code \"ZZ\" over 2, Esc ; \"12,50\" ; "
                           "\"1e1\" ; click 1:3 ; \"2.5\""));
    runKept(QStringLiteral("click 3:2 ; Esc ; \"0,500\" ; \"1,250\" ; Enter ; Down ; Delete ; code \"I\" over 3, Enter"));
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(SaleOrderSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

// The order's heads page has no line grid: each text of the sequences'
// figures typed whole into the packing, the tax per cent and the discount
// per cent (one order of 1 x 100, the other heads at nothing) is, as the
// harness reads it, the figure the head shows and the net works with, or
// refused on its box with the figure kept; and F11 saves what is shown.
TEST_F(SaleOrderSequences, TheHeadsAreWhatTheyMeanAndF11SavesThem)
{
    Bills* b = openOrder(QStringLiteral("SO"));
    ASSERT_TRUE(b);
    keyInto(*b, b->bno, QStringLiteral("SO0009"));
    keyInto(*b, b->cno, QStringLiteral("PARTY"));
    keyInto(*b, b->sac, QStringLiteral("SALES"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "1"));
    ASSERT_TRUE(type(*b, 1, "rate", "100"));
    b->tab1->setCurrentIndex(1);
    Keyboard::activate(b);
    const auto net = [b] { return vqtest::meantFigure(b->tnet->text()).value_or(-1); };
    ASSERT_NEAR(net(), 100, 1e-9) << b->tnet->text().toStdString();
    const vqtest::SequenceRule twoDecimals{0, 1e300, 2};
    QLineEdit* pack = b->heads().item(QStringLiteral("PACK")).cntVal;
    QLineEdit* vat = percBox(*b, "VAT");
    QLineEdit* disc = percBox(*b, "DISC");
    QStringList faults;
    faults << vqtest::runBoxFigures({"PACK", pack, twoDecimals, [&] { return net() - 100; }}, "0", b->txtterm);
    faults << vqtest::runBoxFigures({"VAT %", vat, twoDecimals, [&] { return net() - 100; }}, "0", b->txtterm);
    faults << vqtest::runBoxFigures({"DISC %", disc, twoDecimals, [&] { return 100 - net(); }}, "0", b->txtterm);
    EXPECT_EQ(faults, QStringList{}) << faults.join("\n").toStdString();

    // Figures of the table taken on each head, then F11: the heads and the
    // net saved are those shown.
    for (const auto& [box, text] : {std::pair{pack, "1,250"}, std::pair{vat, "2.5"}, std::pair{disc, "3"}}) {
        Keyboard::focusOn(box);
        Keyboard::retype(QString::fromLatin1(text));
        Keyboard::tab();
    }
    QMap<QString, double> shown;
    for (const char* head : {"PACK", "VAT", "DISC"})
        shown[head] = vqtest::meantFigure(b->heads().item(QString::fromLatin1(head)).cntVal->text()).value_or(-1);
    const double shownNet = net();
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("orderm", "billno = 'SO0009'"), 1) << script().messages().join('\n').toStdString();
    EXPECT_NEAR(common::toDouble(conn().scalar("select ramt from orderm where billno = 'SO0009'")), shownNet, 0.005);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        EXPECT_NEAR(common::toDouble(conn().scalar("select amtval from orderhd where billno = 'SO0009' and hcode = ?",
                                                   {it.key()})),
                    it.value(), 0.005)
            << it.key().toStdString();
}

// Seeds 167 and 280 of a long run: a box given up and opened again on the
// same cell holds the cell's text, not what was typed into the first.
TEST_F(SaleOrderSequences, ABoxOpenedAgainOnItsCell)
{
    runKept(QStringLiteral("click 3:3 ; \"1e1\" ; Enter ; Enter ; \"1.575\" ; Delete in the box ; Esc ; Delete in the box"));
    runKept(QStringLiteral("click 1:3 ; \"1e1\" ; Tab ; Esc ; Enter ; Home ; \"1.575\" ; Tab"));
}
