// Issue to Job Work under sequences of a clerk's keys drawn from seeds: the
// quantities the grid shows before OK are what OK saves, each one a figure a
// step typed on its cell (read by the harness, not by the window's reader),
// none below zero and none from a refused text.
#include "production_fixture.h"

#include "CodeBoxLeft.h"
#include "KeySequences.h"

namespace productiontest {
namespace {

class IssueToJobWorkSequences : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        // Stock for every seed's issue, whatever figure it saves.
        receive("GRA0000002", {{"I1", "B1", 1e6, 20}, {"I1", "B2", 1e6, 20}, {"M2", "C1", 1e6, 30}});
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            form = openForm("FI");
            ASSERT_TRUE(form);
            keyInHeader(form, QStringLiteral("FI%1").arg(++docNo, 4, 10, QLatin1Char('0')));
            const struct {
                const char* item;
                const char* batch;
                double qty;
            } lines[] = {{"I1", "B1", 4}, {"I1", "B2", 2}, {"M2", "C1", 3}};
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    nextLine(form);
                keyInLine(QString::fromLatin1(lines[i].item), QString::fromLatin1(lines[i].batch), lines[i].qty);
            }
            ASSERT_EQ(form->cellText(3, "qty"), "3") << messages().join('|').toStdString();
            ASSERT_EQ(messages(), QStringList{}) << messages().join('|').toStdString();
            ui::FlexGrid* g = form->MSHFlexGrid1;
            g->setFocus();
            seq.grid = g;
            seq.codeCol = 0;
            seq.qtyCol = form->gridCol("qty");
            seq.clickCols = {seq.qtyCol};
            seq.rules = {{seq.qtyCol, vqtest::kSeqNotBelowZero}, {form->gridCol("Rate"), vqtest::kSeqNotBelowZero}};
            docs = count("StoreBill", "tc = 'FI'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->MSHFlexGrid1;
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, 0).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->MSHFlexGrid1, row); };
        w.codeTexts = {"I", "ZZ"};
        w.answerNextList = [this](bool) {
            vqtest::Keyboard::answerByKeys(script(), "lISTfORM",
                                           [this] { vqtest::Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            vqtest::Keyboard::pressButton(form->CMDOK);
            if (!messages().contains("Entries saved") || count("StoreBill", "tc = 'FI'") == docs)
                return std::nullopt;
            const QString no = common::toText(conn().scalar("select max(billno) from StoreBill where tc = 'FI'")).trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("FI"), no);
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'FI'") == docs; };
    }

    vqtest::SequenceWindow seq;
    frmisrcprod* form = nullptr;
    int docNo = 0;
    long docs = 0;
};

} // namespace

TEST_F(IssueToJobWorkSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 20, 3);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(IssueToJobWorkSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    seq.answerNextList = [this](bool) {
        vqtest::Keyboard::answerByKeys(script(), "lISTfORM", [] { vqtest::Keyboard::enter(); });
    };
    vqtest::expectCodeLeftByClick(seq, {1});
}

} // namespace productiontest
