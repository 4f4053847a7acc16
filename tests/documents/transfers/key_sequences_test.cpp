// Issue to Store under sequences of a clerk's keys drawn from seeds: what
// the grid and the total show before OK is what OK saves, no refused text
// is saved and no line changes that no key touched.
#include "transfers_fixture.h"

#include "CodeBoxLeft.h"
#include "GridKeys.h"
#include "KeySequences.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"
#include "platform/ui/FigureBox.h"

#include <QLineEdit>

#include <memory>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

namespace {

class IssueToStoreSequences : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N2', 'LINT', 'G1', 'ROLL', 0, 4)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N3', 'SWAB', 'G1', 'PKT', 0, 4)");
        // Stock enough for any figure typed.
        stockLine("G2", "N1", "", 100000, 2);
        stockLine("G2", "N2", "", 100000, 1.25);
        stockLine("G2", "N3", "", 100000, 7);
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            form = std::make_unique<transfers::frmStoreRI>();
            transfers::frmStoreRI& f = *form;
            Keyboard::activate(&f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ASSERT_TRUE(f.isEntry()) << messages().join(" | ").toStdString();
            Keyboard::fill(f.findChild<QLineEdit*>("txtStore"), "S2");
            ui::FlexGrid* g = f.control()->grid();
            g->setFocus();
            const char* lines[][2] = {{"N1", "2"}, {"N2", "3"}, {"N3", "1"}};
            for (int r = 1; r <= 3; ++r) {
                g->setRowCol(r, ucIssueStore::cCode);
                Keyboard::typeEnter(QString::fromLatin1(lines[r - 1][0]));
                g->setRowCol(r, ucIssueStore::cQty);
                Keyboard::typeEnter(QString::fromLatin1(lines[r - 1][1]));
                if (vqtest::focusedLineEdit())
                    Keyboard::enter();
            }
            ASSERT_EQ(messages(), QStringList{}) << messages().join("|").toStdString();
            ASSERT_EQ(g->textMatrix(3, ucIssueStore::cQty), "1");
            seq.grid = g;
            seq.codeCol = ucIssueStore::cCode;
            seq.qtyCol = ucIssueStore::cQty;
            seq.rateCol = ucIssueStore::cRate;
            seq.amountCol = ucIssueStore::cAmt;
            seq.clickCols = {ucIssueStore::cQty, ucIssueStore::cRate};
            seq.brought = {{ucIssueStore::cRate, {3}}};   // N1's rate, chosen over a code
            seq.rules = {{ucIssueStore::cQty, vqtest::kSeqNotBelowZero}, {ucIssueStore::cRate, vqtest::kSeqNotBelowZero}, {ucIssueStore::cTax, vqtest::kSeqPerCent}};
            docs = count("StoreBill", "tc = 'SI'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->control()->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, ucIssueStore::cCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->control()->grid(), row); };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            if (auto* net = form->findChild<QLineEdit*>("tnet"); net && net->isVisible())
                out["amt"] = vqtest::meantFigure(net->text()).value_or(-1);
            return out;
        };
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (form->isEntry() || count("StoreBill", "tc = 'SI'") == docs)
                return std::nullopt;
            const QString no = form->control()->number();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("SI"), no);
            d.totals["amt"] = number("select amt from StoreBill where billno = ? and tc = 'SI'", {no});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'SI'") == docs; };
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<transfers::frmStoreRI> form;
    long docs = 0;
};

// Received from Store: a new issue of S1 waiting for ward S2 per seed (I1 2
// at 5.00, batch B1; N1 3 at 2.00), chosen in the list of waiting issues
// (the newest, the last) and received by keys.
class ReceiveFromStoreSequences : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        stockLine("G2", "I1", "B1", 1000, 5);
        stockLine("G2", "N1", "", 1000, 2);
        conn().execute("delete from Store_Appdeptr where Appcode = 'SI'");
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            login("S1", "keeper", "MANAGER");
            const auto issued = transfers::savePendingTransfer(header("SI", "S2"), {line("I1", 2, 5, "B1"), line("N1", 3, 2)}, true);
            ASSERT_TRUE(issued.ok) << issued.message.toStdString();
            login("S2", "ward", "MANAGER");
            form = std::make_unique<transfers::frmIssueStoreHost>(true);
            Keyboard::activate(form.get());
            Keyboard::pressButton(form.get(), "CMDADD");
            Keyboard::fill(form->findChild<QLineEdit*>("txtStore"), "S1");
            pickingIssue = true;
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { answerList(); });
            Keyboard::pressButton(form.get(), "cmdselectIssueNo");
            pickingIssue = false;
            ui::FlexGrid* g = form->control()->grid();
            ASSERT_GT(g->rows(), 2) << messages().join("|").toStdString();
            ASSERT_EQ(g->textMatrix(2, ucIssueStore::cCode), "N1") << messages().join("|").toStdString();
            script().clearRecords();
            Keyboard::focusOn(g);
            seq.grid = g;
            seq.codeCol = ucIssueStore::cCode;
            seq.qtyCol = ucIssueStore::cQty;
            seq.rateCol = ucIssueStore::cRate;
            seq.amountCol = ucIssueStore::cAmt;
            seq.clickCols = {ucIssueStore::cQty, ucIssueStore::cRate};
            seq.brought = {{ucIssueStore::cRate, {3}}};   // N1's rate, chosen over a code
            seq.rules = {{ucIssueStore::cQty, vqtest::kSeqNotBelowZero}, {ucIssueStore::cRate, vqtest::kSeqNotBelowZero}, {ucIssueStore::cTax, vqtest::kSeqPerCent}};
            docs = count("StoreBill", "tc = 'RS'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->control()->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, ucIssueStore::cCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->control()->grid(), row); };
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) { Keyboard::answerByKeys(script(), "lISTfORM", [this] { answerList(); }); };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::pressButton(form.get(), "cmdSave");
            if (!form->control()->saveFlag || count("StoreBill", "tc = 'RS'") == docs)
                return std::nullopt;
            const QString no = form->control()->number();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("RS"), no);
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'RS'") == docs; };
    }

    // Whichever queued answer the list that is up takes: the newest waiting
    // issue (the last row) while one is chosen, else the step's Enter or Esc.
    void answerList()
    {
        if (pickingIssue) {
            Keyboard::press(Qt::Key_End, Qt::ControlModifier);
            Keyboard::enter();
        } else {
            Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape);
        }
    }

    vqtest::SequenceWindow seq;
    bool pickingIssue = false;
    std::unique_ptr<transfers::frmIssueStoreHost> form;
    long docs = 0;
};

} // namespace

TEST_F(ReceiveFromStoreSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 2);
    vqtest::runSeeds(seq, 101, 10, 2);
}

TEST_F(IssueToStoreSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(IssueToStoreSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {2});
}

TEST_F(ReceiveFromStoreSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

// Seed 22 on each window: a figure typed into a line's batch box, the box left
// by a click on another line's quantity, then the save with a code box open.
// The batch box left by the click had stayed open out of sight: the code typed
// next went into it, and the save kept it as the line's batch.
TEST_F(IssueToStoreSequences, ABatchBoxLeftByAClickTakesNoLaterKeys)
{
    runKept(QStringLiteral("click 1:5 ; Tab ; click 2:5 ; code \"N\" over 3 by Tab, Enter ; code \"N\" over 1, Enter ; "
                           "\"2.5\" ; click 3:4 ; save with code \"ZZ\" open over 1"));
}

TEST_F(ReceiveFromStoreSequences, ABatchBoxLeftByAClickTakesNoLaterKeys)
{
    buildWindow();
    vqtest::expectKeptCase(seq, QStringLiteral("click 1:5 ; Tab ; click 1:5 ; code \"N\" over 2 by Tab, Enter ; "
                                               "code \"N\" over 1, Enter ; \"2.5\" ; click 2:4 ; save with code \"ZZ\" open over 1"));
}

// A reader fault put back where the window reads its boxes ("1e1" taken as
// 10, "0,500" as 500 or 0.5): screen and save agree, and the harness's own
// reader of each column must still flag the figure.
TEST_F(IssueToStoreSequences, TheOracleFlagsAFigureAMisreadingReaderTook)
{
    buildWindow();
    seq.checkFigureCells = false;   // the column rules alone judge
    const struct {
        const char* typed;
        const char* misread;
        int col;
    } cases[] = {{"1e1", "10", ucIssueStore::cQty}, {"0,500", "500", ucIssueStore::cQty}, {"0,500", "0.5", ucIssueStore::cRate}};
    for (const auto& c : cases)
        vqtest::expectMisreadFlagged(seq, c.typed, c.misread, c.col);
}

// Seeds 72, 202 and 224 of a long run on each window: "1,250" typed on a
// line's Tax % was taken there, a per cent past 100 the save then refused.
// The cell refuses it.
TEST_F(IssueToStoreSequences, ATaxPerCentPast100IsRefusedOnItsCell)
{
    runKept(QStringLiteral("click 1:5 ; click 2:5 ; \"3\" ; Home ; Enter ; \"1,250\" ; Home ; click 3:4"));
    runKept(QStringLiteral("click 1:4 ; \",500\" ; Delete in the box ; Enter ; Delete in the box ; Enter ; "
                           "Delete in the box ; \"1,250\""));
    runKept(QStringLiteral("click 2:4 ; Enter ; Enter ; \"2.5\" ; Enter ; \",500\" ; Enter ; \"1,250\""));
}

TEST_F(ReceiveFromStoreSequences, ATaxPerCentPast100IsRefusedOnItsCell)
{
    buildWindow();
    for (const char* steps : {"click 1:5 ; click 1:5 ; \"3\" ; Home ; Enter ; \"1,250\" ; Home ; click 2:4",
                              "click 1:4 ; \",500\" ; Delete in the box ; Enter ; Delete in the box ; Enter ; "
                              "Delete in the box ; \"1,250\"",
                              "click 1:4 ; Enter ; Enter ; \"2.5\" ; Enter ; \",500\" ; Enter ; \"1,250\""})
        vqtest::expectKeptCase(seq, QString::fromLatin1(steps));
}
