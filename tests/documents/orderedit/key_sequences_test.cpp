// The approved order under sequences of a clerk's keys drawn from seeds:
// what the grid and the net show before F11 is what F11 saves, no refused
// text is saved and no line changes that no key touched.
#include "orderedit_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "controls/lookupdialogs.h"
#include "platform/ui/FigureBox.h"

#include <QPointer>
#include <QLineEdit>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

class ApprovedOrderSequences : public OrderEdit {
protected:
    void SetUp() override
    {
        OrderEdit::SetUp();
        controls::registerLookupDialogs();
        gUserRole = QStringLiteral("MANAGER");
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            // The window a refused save left is put away unasked.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<frmSapuOr*>(w))
                    delete w;
            number_ = approvedOrder();
            form = openForm(number_);
            ASSERT_TRUE(form);
            ASSERT_EQ(form->cellText(2, "icode").trimmed(), "N1");
            script().clearRecords();
            billing::Bills& f = *form;
            seq.grid = f.MSHFlexGrid1;
            seq.codeCol = f.gridCol("icode");
            seq.qtyCol = f.gridCol("qty");
            seq.rateCol = f.gridCol("rate");
            seq.amountCol = -1;
            seq.clickCols = {seq.qtyCol, seq.rateCol};
            seq.rules = {{seq.qtyCol, vqtest::kSeqNotBelowZero}, {seq.rateCol, vqtest::kSeqNotBelowZero}};
            // An order's item left, even as it was, is priced by the party's
            // rate rules: I1 at 15.
            seq.brought = {{seq.rateCol, {15}}};
            for (int c = 0; c < f.MSHFlexGrid1->cols(); ++c)
                if (f.MSHFlexGrid1->textMatrix(0, c).trimmed() == QLatin1String("Tax%"))
                    seq.rules[c] = vqtest::kSeqPerCent;
            Keyboard::clickCell(f.MSHFlexGrid1, 1, seq.qtyCol);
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
            // Only a save that went through closes the window.
            if (form && form->lastSavedBillNo().isEmpty())
                return std::nullopt;
            vqtest::SequenceDocument d;
            db::Recordset rs = conn().openRecordset(
                "select icode, qty, rate, amt from Ordertr where billno = ? order by sno",
                db::CursorType::Static, db::LockType::ReadOnly, {number_});
            for (; !rs.eof(); rs.moveNext())
                d.lines << vqtest::SequenceLine{common::toText(rs.value(0)).trimmed(), common::toDouble(rs.value(1)),
                                                common::toDouble(rs.value(2)), common::toDouble(rs.value(3))};
            d.totals["ramt"] = number("select ramt from OrderM where billno = ?", {number_});
            return d;
        };
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    // A saved order's window closes itself and goes: never held past it.
    QPointer<frmSapuOr> form;
    QString number_;
};

} // namespace

// Thirty seeds of keys and clicks over the three lines; the cases below
// were kept from them.
TEST_F(ApprovedOrderSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// Cases kept from the seeds above (seed 3, 4, 13, 27), by their steps; the
// order holds I1 10 x 12.50, N1 4 x 25, T1 2 x 300 (column 2 the quantity,
// 3 the rate).
TEST_F(ApprovedOrderSequences, EscInTheListOfACodeTypedOverALine)
{
    runKept(QStringLiteral("click 2:2 ; Home ; click 1:2 ; Tab ; Esc ; code \"ZZ\" over 1, Esc ; \"0,500\" ; \"1e1\""));
}

TEST_F(ApprovedOrderSequences, DeleteOnALine)
{
    runKept(QStringLiteral("click 2:3 ; Shift+Tab ; \"1,250\" ; click 2:3 ; Home ; Esc ; \"0,500\" ; Delete"));
}

TEST_F(ApprovedOrderSequences, ARateGivenUpWithEsc)
{
    runKept(QStringLiteral("click 2:3 ; \"1,250\" ; click 2:3 ; \"1,250\" ; click 1:3 ; Esc ; Esc ; click 2:3"));
}

TEST_F(ApprovedOrderSequences, AFigureTypedAfterAClickOnAnotherLine)
{
    runKept(QStringLiteral("click 1:2 ; click 2:3 ; Tab ; click 1:2 ; \"1,250\" ; click 2:3 ; \"3\" ; click 1:3"));
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(ApprovedOrderSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}
