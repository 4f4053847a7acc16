// The store document windows under sequences of a clerk's keys drawn from
// seeds: what the grid and the totals show before OK is what OK saves, no
// refused text is saved and no line changes that no key touched.
#include "storedocs_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"
#include "platform/ui/FigureBox.h"

#include <QDateEdit>
#include <QLineEdit>

#include <memory>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class StoreDocSequences : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        controls::registerLookupDialogs();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('N2', 'BANDAGE', 'G1', 'ROLL', 0)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('N3', 'SWAB', 'G1', 'PKT', 0)");
        // Stock enough for any figure typed.
        stockLine("G2", "PU", "R", "N1", "", 100000, QDate(), 2);
        stockLine("G2", "PU", "R", "N2", "", 100000, QDate(), 12.5);
        stockLine("G2", "PU", "R", "N3", "", 100000, QDate(), 7);
        script().clearRecords();
    }

    // Fills seq for the window of kind tc: a new window per seed.
    void buildWindow(const QString& tc)
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this, tc] {
            script().clearRecords();
            form = std::make_unique<frmStoreDoc>();
            frmStoreDoc& f = *form;
            f.tc = tc;
            Keyboard::activate(&f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
            f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
            Keyboard::tab();
            Keyboard::type("D1");
            for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
                Keyboard::tab();
            ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
            ui::FlexGrid* g = f.grid();
            const char* lines[][2] = {{"N1", "2"}, {"N2", "3"}, {"N3", "1"}};
            for (int i = 0; i < 3; ++i) {
                g->setRowCol(i + 1, frmStoreDoc::cCode);
                Keyboard::typeEnter(QString::fromLatin1(lines[i][0]));
                g->setRowCol(i + 1, frmStoreDoc::cQty);
                Keyboard::typeEnter(QString::fromLatin1(lines[i][1]));
                if (vqtest::focusedLineEdit())
                    Keyboard::enter();
                if (tc == "DR") {
                    g->setRowCol(i + 1, frmStoreDoc::cRate);
                    Keyboard::typeEnter(QStringLiteral("4"));
                    if (vqtest::focusedLineEdit())
                        Keyboard::enter();
                }
            }
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            ASSERT_EQ(g->textMatrix(3, frmStoreDoc::cQty), "1");
            seq.grid = g;
            seq.codeCol = frmStoreDoc::cCode;
            seq.qtyCol = frmStoreDoc::cQty;
            seq.rateCol = frmStoreDoc::cRate;
            seq.amountCol = frmStoreDoc::cAmt;
            seq.clickCols = {frmStoreDoc::cQty, frmStoreDoc::cRate};
            // A quantity retyped or an item chosen brings the item's own rate.
            seq.brought = {{frmStoreDoc::cRate, {2, 12.5, 7}}};
            seq.rules = {{frmStoreDoc::cQty, vqtest::kSeqNotBelowZero}, {frmStoreDoc::cRate, vqtest::kSeqNotBelowZero}, {frmStoreDoc::cTax, vqtest::kSeqPerCent}};
            docs = count("StoreBill", "tc = ?", {tc});
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, frmStoreDoc::cCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) {
            return vqtest::shownCells(form->grid(), row);
        };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["gtot"] = vqtest::meantFigure(form->findChild<QLineEdit*>("tnet")->text()).value_or(-1);
            return out;
        };
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this, tc]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (!script().messages().contains("Entries saved"))
                return std::nullopt;
            const QString no = form->findChild<QLineEdit*>("bno")->text().trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), tc, no);
            d.totals["gtot"] = number("select gtot from StoreBill where billno = ? and tc = ?", {no, tc});
            return d;
        };
        w.storedNothing = [this, tc] { return count("StoreBill", "tc = ?", {tc}) == docs; };
    }
    // A kept case: its steps on a new document of kind tc, with no fault found.
    void runKept(const QString& tc, const QString& steps)
    {
        buildWindow(tc);
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<frmStoreDoc> form;
    long docs = 0;
};

} // namespace

TEST_F(StoreDocSequences, IssueToDepartmentSavesWhatTheGridShows)
{
    buildWindow("DI");
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

TEST_F(StoreDocSequences, ReceiptFromDepartmentSavesWhatTheGridShows)
{
    buildWindow("DR");
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(StoreDocSequences, IssueToDepartmentACodeLeftByAClickSavesTheItemShown)
{
    buildWindow("DI");
    vqtest::expectCodeLeftByClick(seq, {1});
}
TEST_F(StoreDocSequences, ReceiptFromDepartmentACodeLeftByAClickSavesTheItemShown)
{
    buildWindow("DR");
    vqtest::expectCodeLeftByClick(seq, {1});
}
