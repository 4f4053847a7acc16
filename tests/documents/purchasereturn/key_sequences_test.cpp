// The purchase return under sequences of a clerk's keys drawn from seeds:
// what the grid and the net show before F11 is what F11 saves, no refused
// text is saved and no line changes that no key touched.
#include "purchasereturn_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "controls/lookupdialogs.h"
#include "platform/ui/FigureBox.h"

#include <QPointer>

namespace purchasereturntest {
namespace {

using vqtest::Keyboard;

class PurchaseReturnSequences : public PurchaseReturnTest {
protected:
    void SetUp() override
    {
        PurchaseReturnTest::SetUp();
        controls::registerLookupDialogs();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, prate, rate, taxp) values "
                       "('N2', 'LINT', 'G1', 'ROLL', 0, 10, 4, 4, 0)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, prate, rate, taxp) values "
                       "('N3', 'SWAB', 'G1', 'PKT', 0, 10, 7, 7, 0)");
        // Stock enough for any figure typed.
        receive("GRA0000002", {{"N1", "", 100000, 5}, {"N2", "", 100000, 4}, {"N3", "", 100000, 7}});
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            // The window a refused save left is put away unasked.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<frmpurchasereturn*>(w))
                    delete w;
            script().clearRecords();
            form = openForm();
            ASSERT_TRUE(form);
            billing::Bills& f = *form;
            number_ = form->bno->text();
            form->runtime().setFocusUnchecked(form->cno);
            enterText("SUPP");
            form->runtime().setFocusUnchecked(form->sac);
            enterText("PURCH");
            const struct {
                const char* item;
                const char* qty;
                const char* rate;
            } lines[] = {{"N1", "2", "5"}, {"N2", "3", "4"}, {"N3", "1", "7"}};
            int row = 1;
            for (const auto& l : lines) {
                ASSERT_TRUE(type(f, row, "icode", l.item));
                ASSERT_TRUE(type(f, row, "qty", l.qty));
                ASSERT_TRUE(type(f, row, "rate", l.rate));
                ++row;
            }
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            seq.grid = f.MSHFlexGrid1;
            seq.codeCol = f.gridCol("icode");
            seq.qtyCol = f.gridCol("qty");
            seq.rateCol = f.gridCol("rate");
            seq.amountCol = f.gridCol("amt");
            seq.clickCols = {seq.qtyCol, seq.rateCol};
            seq.brought = {{seq.rateCol, {20}}};   // the rate of the item the list gives
            seq.rules = {{seq.qtyCol, vqtest::kSeqNotBelowZero}, {seq.rateCol, vqtest::kSeqNotBelowZero}};
            docs = count("StoreBill", "tc = 'PR'");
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
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.isBox = [this](QWidget* f) {
            QWidget* e = form ? form->visibleEditor() : nullptr;
            return e && (f == e || e->isAncestorOf(f));
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            if (count("StoreBill", "tc = 'PR'") == docs)
                return std::nullopt;
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("PR"), number_);
            d.totals["ramt"] = number("select ramt from StoreBill where billno = ? and tc = 'PR'", {number_});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'PR'") == docs; };
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    // A saved return's window closes itself and goes: never held past it.
    QPointer<frmpurchasereturn> form;
    QString number_;
    long docs = 0;
};

// Thirty seeds of keys and clicks over the three lines; the cases below
// were kept from them.
TEST_F(PurchaseReturnSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// Cases kept from the seeds above (seed 3, 4, 13, 27), by their steps; the
// lines start N1 2 x 5, N2 3 x 4, N3 1 x 7 (column 3 the quantity, 4 the rate).
TEST_F(PurchaseReturnSequences, EscInTheListOfACodeTypedOverALine)
{
    runKept(QStringLiteral("click 2:3 ; Home ; click 1:3 ; Tab ; Esc ; code \"ZZ\" over 2, Esc ; \"0,500\" ; \"1e1\""));
}

TEST_F(PurchaseReturnSequences, DeleteOnALine)
{
    runKept(QStringLiteral("click 3:4 ; Shift+Tab ; \"1,250\" ; click 3:4 ; Home ; Esc ; \"0,500\" ; Delete"));
}

TEST_F(PurchaseReturnSequences, ARateGivenUpWithEsc)
{
    runKept(QStringLiteral("click 3:4 ; \"1,250\" ; click 3:4 ; \"1,250\" ; click 2:4 ; Esc ; Esc ; click 3:4"));
}

TEST_F(PurchaseReturnSequences, AFigureTypedAfterAClickOnAnotherLine)
{
    runKept(QStringLiteral("click 2:3 ; click 3:4 ; Tab ; click 2:3 ; \"1,250\" ; click 3:4 ; \"3\" ; click 2:4"));
}

} // namespace
// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(PurchaseReturnSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

} // namespace purchasereturntest

