// The goods receipt under sequences of a clerk's keys drawn from seeds: what
// the grid and the net show before OK is what OK saves, no refused text is
// saved and no line changes that no key touched.
#include "grn_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "platform/ui/FigureBox.h"

#include <QLineEdit>

#include <cmath>

using namespace grntest;
using grn::ucGRN;
using vqtest::Keyboard;

namespace {

class GrnSequences : public GrnTest {
protected:
    void SetUp() override
    {
        GrnTest::SetUp();
        for (const char* code : {"N2", "N3"})
            conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, prate, taxp, PACKET) values "
                           "(?, ?, 'G1', 'ROLL', 0, 50, 20, 5, 0)",
                           {QString::fromLatin1(code), QStringLiteral("ITEM ") + code});
        // Rates up to any figure typed stay below the MRP.
        conn().execute("update MediMast set mrp = 100000 where code in ('N1', 'N2', 'N3')");
        script().clearRecords();
    }

    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            script().clearRecords();
            openNew();
            fillHeader();
            const char* lines[][3] = {{"N1", "2", "10"}, {"N2", "3", "4"}, {"N3", "1", "7"}};
            for (int i = 0; i < 3; ++i)
                enterLine(blockRow(i), {QString::fromLatin1(lines[i][0]), {}, {}, QString::fromLatin1(lines[i][1]),
                                        QString::fromLatin1(lines[i][2])});
            ASSERT_EQ(messages(), QStringList{}) << messages().join("|").toStdString();
            ASSERT_EQ(grid()->textMatrix(blockRow(2), ucGRN::colQty), "1");
            seq.grid = grid();
            seq.codeCol = ucGRN::colCode;
            seq.qtyCol = ucGRN::colQty;
            seq.rateCol = ucGRN::colRate;
            seq.amountCol = ucGRN::colAmount;
            seq.clickCols = {ucGRN::colQty, ucGRN::colRate, ucGRN::colDisc, ucGRN::colTax};
            // Read by what was typed: nothing below zero, per cents to 100.
            seq.rules = {{ucGRN::colQty, vqtest::kSeqNotBelowZero},
                         {ucGRN::colRate, vqtest::kSeqNotBelowZero},
                         {ucGRN::colDisc, vqtest::kSeqPerCent},
                         {ucGRN::colTax, vqtest::kSeqPerCent}};
            seq.ruleRow = {{ucGRN::colTax, 1}};
            // An item chosen over a code: its master's rate and tax, quantity 0.
            // (or the rate the item was last received at, by an earlier seed's save).
            seq.brought = {{ucGRN::colRate, {20}}, {ucGRN::colTax, {5}}};
            db::Recordset rs = conn().openRecordset("select distinct rate from StoreBillTr where tc = 'PU'",
                                                    db::CursorType::Static, db::LockType::ReadOnly);
            for (; !rs.eof(); rs.moveNext())
                seq.brought[ucGRN::colRate] << common::toDouble(rs.value(0));
            seq.amountOf = [](const vqtest::SequenceLine& l) {
                const double base = vqtest::paise(l.qty * l.rate);
                return vqtest::paise((100 - l.figures.value(ucGRN::colDisc)) * base / 100);
            };
            docs = count("StoreBill", "tc = 'PU'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = grid();
            for (int r = 3; r < g->rows(); r += 3)
                if (!g->textMatrix(r, ucGRN::colCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) { return vqtest::shownCells(grid(), row, 2); };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            if (auto* net = form->findChild<QLineEdit*>("tnet"))
                out["ramt"] = vqtest::meantFigure(net->text()).value_or(-1);
            return out;
        };
        w.codeTexts = {"N", "ZZ"};
        w.answerNextList = [this](bool) {
            Keyboard::answerByKeys(script(), "lISTfORM", [this] { Keyboard::press(seq.listEnter ? Qt::Key_Return : Qt::Key_Escape); });
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (!messages().contains("Saved successfully") || count("StoreBill", "tc = 'PU'") == docs)
                return std::nullopt;
            const QString no = common::toText(conn().scalar("select max(billno) from StoreBill where tc = 'PU'")).trimmed();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("PU"), no, ucGRN::colDisc, ucGRN::colTax);
            d.totals["ramt"] = number("select ramt from StoreBill where billno = ? and tc = 'PU'", {no});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'PU'") == docs; };
    }
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    vqtest::SequenceWindow seq;
    long docs = 0;
};

} // namespace

TEST_F(GrnSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// Kept: a comma typed first on a rate, a discount past 100 and a tax below
// zero, each ended by Enter; the verdict reads each from what was typed.
TEST_F(GrnSequences, ACommaFirstAPerCentPast100AndATaxBelowZero)
{
    runKept(QStringLiteral("click 1:6 ; \",500\" ; Enter ; click 2:8 ; \"150\" ; Enter ; click 3:7 ; \"-5\" ; Enter"));
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(GrnSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

// The receipt's second page has no line grid: each text of the sequences'
// figures typed whole into its charges, its excise rate and its cess per
// cent is, as the harness reads it, the figure the page shows and works
// with (in the net, the duty, the cess), or refused on its box with the
// figure kept; and what the page shows is what OK saves.
TEST_F(GrnSequences, TheSecondPagesFiguresAreWhatTheyMeanAndAreSaved)
{
    ucGRN* c = openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", {}, {}, "2", "5000"});
    ASSERT_EQ(messages(), QStringList{}) << messages().join("|").toStdString();
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_F12);
    const auto shown = [](QLineEdit* e) { return vqtest::meantFigure(e->text()).value_or(-1); };
    const double base = shown(c->tnet);
    const auto charge = [&, c] { return shown(c->tnet) - base; };
    const vqtest::SequenceRule twoDecimals{0, 1e300, 2};
    QStringList faults;
    for (QLineEdit* e : {c->zutxtPacForw, c->zutxtcartage, c->zutxtmiscCharge})
        faults << vqtest::runBoxFigures({e->objectName(), e, twoDecimals, charge}, "0", c->tstaxamt);
    // The duty on the quantity (2) at the rate; the cess a per cent of the duty.
    c->texdutyon->setCurrentIndex(0);
    faults << vqtest::runBoxFigures({"texdutyrate", c->texdutyrate, twoDecimals, [&, c] { return shown(c->texdutyamt) / 2; }},
                                    "0", c->tstaxamt);
    Keyboard::fill(c->texdutyrate, "100");
    // The page's per cents take two decimals and no cap (a tax per cent past
    // 100 is refused only on a line).
    faults << vqtest::runBoxFigures(
        {"teducessrate", c->teducessrate, twoDecimals, [&, c] { return shown(c->teducessamt) * 100 / 200; }}, "0",
        c->tstaxamt);
    faults << vqtest::runBoxFigures({"tstaxperc", c->tstaxperc, twoDecimals, {}}, "5", c->tstaxamt);
    EXPECT_EQ(faults, QStringList{}) << faults.join("\n").toStdString();

    // A figure of the table taken on every box, then OK: each saved as shown.
    const struct {
        QLineEdit* box;
        const char* text;
        const char* column;
    } kept[] = {{c->zutxtPacForw, "1,250", "packgood"}, {c->zutxtcartage, "2.5", "cartage"},
                {c->zutxtmiscCharge, "3", "mischarge"}, {c->texdutyrate, "1,250", "exdutyRT"},
                {c->teducessrate, "2.5", "educessRT"}, {c->tstaxperc, "12.5", "staxp"}};
    for (const auto& k : kept) {
        Keyboard::focusOn(k.box);
        Keyboard::retype(QString::fromLatin1(k.text));
        Keyboard::tab();
    }
    QMap<QString, double> onPage;
    for (const auto& k : kept)
        onPage[k.column] = shown(k.box);
    onPage["ramt"] = shown(c->tnet);
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    for (auto it = onPage.cbegin(); it != onPage.cend(); ++it)
        EXPECT_NEAR(number(QStringLiteral("select %1 from StoreBill where tc = 'PU'").arg(it.key())), it.value(), 0.005)
            << it.key().toStdString();
}
