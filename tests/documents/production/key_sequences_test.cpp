// The production form (issue to factory, receipt from factory, issue for
// assembling) under sequences of a clerk's keys drawn from seeds: the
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

    // Fills seq for the kind tc: a new window per seed. A receipt from
    // factory makes batches of its own, each with its expiry typed; a
    // receipt from job work prices its lines and names the job account.
    void buildWindow(const QString& tc = QStringLiteral("FI"))
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this, tc] {
            script().clearRecords();
            form = openForm(tc);
            ASSERT_TRUE(form);
            keyInHeader(form, tc + QStringLiteral("%1").arg(++docNo, 4, 10, QLatin1Char('0')));
            const bool receipt = tc == QLatin1String("FR");
            const bool priced = tc == QLatin1String("JR");
            const struct {
                const char* item;
                const char* batch;
                double qty;
            } issued[] = {{"I1", "B1", 4}, {"I1", "B2", 2}, {"M2", "C1", 3}},
              received[] = {{"P1", "PB1", 4}, {"P1", "PB2", 2}, {"P1", "PB3", 3}};
            const double rates[] = {12.5, 7, 20};
            for (int i = 0; i < 3; ++i) {
                if (i > 0 && priced)
                    vqtest::Keyboard::focusOn(form->add);   // the line ends in its source
                if (i > 0)
                    nextLine(form);
                const auto& l = receipt || priced ? received[i] : issued[i];
                keyInLine(QString::fromLatin1(l.item), QString::fromLatin1(l.batch), l.qty, priced ? rates[i] : -1);
                if (receipt)
                    vqtest::Keyboard::typeEnter(QStringLiteral("31/03/2029"));
            }
            ASSERT_EQ(form->cellText(3, "qty"), "3") << messages().join('|').toStdString();
            ASSERT_EQ(messages(), QStringList{}) << messages().join('|').toStdString();
            if (priced)
                vqtest::Keyboard::fill(form->tsaleac, QStringLiteral("JOB"));
            ui::FlexGrid* g = form->MSHFlexGrid1;
            g->setFocus();
            seq.grid = g;
            seq.codeCol = 0;
            seq.qtyCol = form->gridCol("qty");
            // The rate is the batch's cost, shown and never typed (a click may
            // land on it); on a receipt from job work it is typed, and the
            // amount is worked on it brought to hundredths.
            seq.rateCol = form->gridCol("Rate");
            seq.amountCol = form->gridCol("amt");
            seq.clickCols = {seq.qtyCol, seq.rateCol};
            seq.rules = {{seq.qtyCol, vqtest::kSeqNotBelowZero}, {seq.rateCol, vqtest::kSeqNotBelowZero}};
            if (seq.amountCol >= 0)
                seq.amountOf = [](const vqtest::SequenceLine& l) { return vqtest::paise(l.qty * vqtest::paise(l.rate)); };
            docs = count("StoreBill", "tc = ?", {tc});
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
        w.save = [this, tc]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            vqtest::Keyboard::pressButton(form->CMDOK);
            if (!messages().contains("Entries saved") || count("StoreBill", "tc = ?", {tc}) == docs)
                return std::nullopt;
            const QString no = common::toText(conn().scalar("select max(billno) from StoreBill where tc = ?", {tc})).trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), tc, no);
            return d;
        };
        w.storedNothing = [this, tc] { return count("StoreBill", "tc = ?", {tc}) == docs; };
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

TEST_F(IssueToJobWorkSequences, ReceiptFromFactorySavesWhatTheGridShows)
{
    buildWindow(QStringLiteral("FR"));
    vqtest::runSeeds(seq, 1, 10, 3);
}

TEST_F(IssueToJobWorkSequences, IssueForAssemblingSavesWhatTheGridShows)
{
    buildWindow(QStringLiteral("IA"));
    vqtest::runSeeds(seq, 1, 10, 3);
}

TEST_F(IssueToJobWorkSequences, ReceiptFromJobWorkSavesWhatTheGridShows)
{
    buildWindow(QStringLiteral("JR"));
    vqtest::runSeeds(seq, 1, 10, 3);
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
