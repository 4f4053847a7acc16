// Issued to Job Work and Received from Job Work under sequences of a clerk's
// keys drawn from seeds: the quantity, the job rate and the tax per cent the
// grid and the total show before OK are what OK saves, each read by the
// harness from what the steps typed, none from a refused text.
#include "jobwork_fixture.h"

#include "CodeBoxLeft.h"
#include "GridKeys.h"
#include "KeySequences.h"
#include "../storedocs/store_doc_sequences.h"
#include "controls/lookupdialogs.h"

#include <QLineEdit>

#include <memory>

using namespace jobworktest;

namespace {

class JobWorkSequences : public JobWorkTest {
protected:
    void SetUp() override
    {
        JobWorkTest::SetUp();
        controls::registerLookupDialogs();
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N2', 'BANDAGE', 'G1', 'ROLL', 0, 12.5)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N3', 'SWAB', 'G1', 'PKT', 0, 7)");
        stockForAnyFigure();
        script().clearRecords();
    }

    // Fills seq for the window of kind tc: a new window per seed.
    void buildWindow(const QString& tc)
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this, tc] {
            script().clearRecords();
            form = std::make_unique<frmFactRI>();
            frmFactRI& f = *form;
            startByKeys(f, tc);
            ui::FlexGrid* g = f.grid();
            const char* lines[][4] = {{"N1", "2", "4", "5"}, {"N2", "3", "1.5", "0"}, {"N3", "1", "7", "12"}};
            for (int i = 0; i < 3; ++i) {
                g->setRowCol(i + 1, frmStoreDoc::cCode);
                Keyboard::typeEnter(QString::fromLatin1(lines[i][0]));
                for (int c : {int(frmStoreDoc::cQty), int(frmStoreDoc::cRate), int(frmStoreDoc::cTax)}) {
                    g->setRowCol(i + 1, c);
                    Keyboard::typeEnter(QString::fromLatin1(lines[i][c == frmStoreDoc::cQty ? 1 : c == frmStoreDoc::cRate ? 2 : 3]));
                    if (vqtest::focusedLineEdit())
                        Keyboard::enter();
                }
            }
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            ASSERT_EQ(g->textMatrix(3, frmStoreDoc::cQty), "1");
            ASSERT_EQ(g->textMatrix(3, frmStoreDoc::cTax), "12");
            g->setFocus();
            storedoctest::useStoreDocGrid(seq, g);
            seq.clickCols = {frmStoreDoc::cQty, frmStoreDoc::cRate, frmStoreDoc::cTax};
            seq.rules = {{frmStoreDoc::cQty, vqtest::kSeqNotBelowZero},
                         {frmStoreDoc::cRate, vqtest::kSeqNotBelowZero},
                         {frmStoreDoc::cTax, vqtest::kSeqPerCent}};
            // An item chosen over a code: its MRP as the rate.
            seq.brought = {{frmStoreDoc::cRate, {3, 12.5, 7, 15}}};
            seq.amountOf = [](const vqtest::SequenceLine& l) { return vqtest::paise(l.qty * l.rate); };
            seq.saveWithCodeOpen = true;
            docs = count("StoreBill", "tc = ?", {tc});
        };
        storedoctest::fillStoreDocLines(w, [this] { return form.get(); }, script());
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["amt"] = vqtest::meantFigure(form->findChild<QLineEdit*>("tamt")->text()).value_or(-1);
            return out;
        };
        w.save = [this, tc]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (!script().messages().contains("Entries saved") || count("StoreBill", "tc = ?", {tc}) == docs)
                return std::nullopt;
            const QString no = form->findChild<QLineEdit*>("bno")->text().trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), tc, no, -1, frmStoreDoc::cTax);
            d.totals["amt"] = number("select amt from StoreBill where billno = ? and tc = ?", {no, tc});
            return d;
        };
        w.storedNothing = [this, tc] { return count("StoreBill", "tc = ?", {tc}) == docs; };
    }
    void runKept(const QString& tc, const QString& steps)
    {
        buildWindow(tc);
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<frmFactRI> form;
    long docs = 0;
};

} // namespace

TEST_F(JobWorkSequences, IssuedToJobWorkSavesWhatTheGridShows)
{
    buildWindow("FI");
    vqtest::runSeeds(seq, 1, 12, 3);
}

TEST_F(JobWorkSequences, ReceivedFromJobWorkSavesWhatTheGridShows)
{
    buildWindow("JR");
    vqtest::runSeeds(seq, 1, 12, 3);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(JobWorkSequences, IssuedToJobWorkACodeLeftByAClickSavesTheItemShown)
{
    buildWindow("FI");
    vqtest::expectCodeLeftByClick(seq, {1});
}

