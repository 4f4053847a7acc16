// The indoor issue under sequences of a clerk's keys drawn from seeds: what
// the grid and the net show before OK is what OK saves, no refused text is
// saved and no line changes that no key touched.
#include "patientissue_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "Keyboard.h"
#include "documents/patientissue/frmPatientDoc.h"
#include "platform/ui/FigureBox.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace patientdoctest;
using patientissue::frmIPdAdd;
using F = patientissue::frmPatientDoc;
using vqtest::Keyboard;

namespace {

class IndoorIssueSequences : public PatientDocTest {
protected:
    void SetUp() override
    {
        PatientDocTest::SetUp();
        // A rate of three decimals: its amounts are shown to the paise.
        exec("insert into MediMast (code, name, IsBatch, isbillable, reqtag) values ('M4', 'CANNULA', 0, 1, 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('M4', 'CANNULA', 'PHARM', "
             "1.575, 0, '1', 0)");
        stockLine("PU2", "M2", "", 100000, QDate(), 10);
        stockLine("PU2", "M3", "", 100000, QDate(), 25);
        stockLine("PU2", "M4", "", 100000, QDate(), 1);
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            form = std::make_unique<frmIPdAdd>();
            frmIPdAdd& f = *form;
            startEntry(f, "IP1", QDateTime(QDate(2024, 4, 10), QTime(10, 15)));
            typeLines(f, {{"M2", "SYRINGE", "", "", 2, 12.5}, {"M3", "GLOVES", "", "", 1, 30},
                          {"M4", "CANNULA", "", "", 2, 1.575}});
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            ui::FlexGrid* g = f.grid();
            Keyboard::clickCell(g, 1, F::colQty);
            seq.grid = g;
            seq.codeCol = F::colCode;
            seq.qtyCol = F::colQty;
            seq.rateCol = F::colRate;
            seq.amountCol = F::colAmount;
            seq.clickCols = {F::colQty, F::colRate};
            seq.rules = {{F::colQty, vqtest::kSeqNotBelowZero}, {F::colRate, vqtest::kSeqNotBelowZero}};
            // An item chosen over a code: its service rate, rounded to the paise.
            seq.brought = {{F::colRate, {1.58}}};
            docs = count("StoreBill", "tc = 'IP'");
            charged = count("billtr");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, F::colCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(form->grid(), row); };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["amt"] = vqtest::meantFigure(form->lblNettot->text()).value_or(-1);
            out["billtr"] = out["amt"];
            return out;
        };
        w.codeTexts = {"M", "ZZ"};
        w.answerNextList = [this](bool) {
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::pressButton(form.get(), "cmdOK");
            if (form->isEntryMode() || count("StoreBill", "tc = 'IP'") == docs)
                return std::nullopt;
            const QString no = form->TxtSno->text().trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("IP"), no);
            d.totals["amt"] = number("select amt from StoreBill where billno = ? and tc = 'IP'", {no});
            // The patient's bill holds the lines the store saved, charged alike.
            d.totals["billtr"] = number("select sum(amt) from billtr where trid in (select VQTRID from StoreBillTr "
                                        "where billno = ? and tc = 'IP')",
                                        {no});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'IP'") == docs && count("billtr") == charged; };
        w.saveWithCodeOpen = true;
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<frmIPdAdd> form;
    long docs = 0;
    long charged = 0;
};

} // namespace

TEST_F(IndoorIssueSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 20, 3);
}

// Seeds kept from the runs above, by their steps.
TEST_F(IndoorIssueSequences, AQuantityTypedOnARateOfThreeDecimals)
{
    runKept(QStringLiteral("click 1:4 ; click 3:4 ; \"-5\" ; click 1:4 ; code \"ZZ\" over 1, Esc ; \"0,500\" ; "
                           "code \"M\" over 3, Esc ; \"3\""));
}

// M2 2 x 12.50, M3 1 x 30, M4 2 x 1.575: "M" typed on line 2's filled code
// starts nothing and OK saves the three lines shown, in the store and on the
// patient's bill; a code typed over it with OK pressed while its box is open
// stops at the list's Esc, the line as it was and nothing saved, and the next
// OK saves the lines shown.
TEST_F(IndoorIssueSequences, AKeyOnAFilledCodeAndTheSaveWithACodeOpen)
{
    buildWindow();
    // The harness's save after the stopped one keeps the lines shown: one entry.
    runKept(QStringLiteral("save with code \"M\" open over 2"));
    EXPECT_EQ(count("StoreBill", "tc = 'IP'"), docs + 1);

    seq.start();
    ui::FlexGrid* g = form->grid();
    Keyboard::clickCell(g, 2, F::colCode);
    vqtest::clerkTypes(QStringLiteral("M"));
    EXPECT_EQ(Keyboard::focused(), g->view()) << vqtest::focusPathText();
    EXPECT_EQ(g->textMatrix(2, F::colCode), "M3");
    script().clearRecords();
    Keyboard::pressButton(form.get(), "cmdOK");
    EXPECT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
    const QString no = form->TxtSno->text().trimmed();
    EXPECT_EQ(rows("select icode, qty, amt from StoreBillTr where billno = ? and tc = 'IP' order by sno", {no}),
              (QStringList{"M2|2|25", "M3|1|30", "M4|2|3.15"}));
    EXPECT_DOUBLE_EQ(number("select sum(amt) from billtr where trid in (select VQTRID from StoreBillTr where "
                            "billno = ? and tc = 'IP')",
                            {no}),
                     58.15);
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(IndoorIssueSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

// Seed 248 of a long run: a rate box opened again by Delete after Esc holds
// the cell's text; its first key deleted, the rate is the rest (1.575 -> .575).
TEST_F(IndoorIssueSequences, DeleteInABoxOpenedAgain)
{
    runKept(QStringLiteral("click 3:5 ; Tab ; Tab ; \",5\" ; Esc ; click 3:5 ; Delete in the box ; "
                           "save with code \"ZZ\" open over 1"));
}
