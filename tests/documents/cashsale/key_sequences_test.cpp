// The counter under sequences of a clerk's keys drawn from seeds: what the
// grid and the totals show before the save is what the save keeps, no
// refused text is saved and no line changes that no key touched.
#include "cashsale_fixture.h"
#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"

#include "documents/cashsale/frmcashsale.h"
#include "platform/ui/FigureBox.h"

#include <QDateTimeEdit>
#include <QLabel>

#include <memory>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

namespace {

class CashSaleSequences : public CashSaleTest {
protected:
    void SetUp() override
    {
        CashSaleTest::SetUp();
        // Items without batches and stock enough for any figure typed.
        ItemLines lines;
        for (const auto& [code, rate] : {std::pair{"N2", 12.5}, {"N3", 7.0}, {"N4", 3.0}}) {
            conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values "
                           "(?, ?, 'G1', 'ROLL', 0, ?, ?)",
                           {QString::fromLatin1(code), QStringLiteral("ITEM ") + code, rate, rate});
            conn().execute("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values "
                           "(?, ?, 'PHARM', ?, 0, '1', 0)",
                           {QString::fromLatin1(code), QStringLiteral("ITEM ") + code, rate});
        }
        for (const char* code : {"N1", "N2", "N3", "N4"}) {
            itemtr t;
            t.billno = "GRN2";
            t.tc = "PU";
            t.ri = "R";
            t.Icode = QString::fromLatin1(code);
            t.QTY = 100000;
            t.Rate = 1;
            t.amt = 100000;
            t.acode = "CASH";
            t.idate = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
            lines << t;
        }
        QString tc = "PU";
        vqCOMMON::postItemVoucher(lines, tc, &conn());
        script().clearRecords();
    }

    // The counter's grid as the harness sees it, on a new window per seed.
    // Fills seq, the window the harness drives.
    void buildWindow()
    {
        vqtest::SequenceWindow& w = seq;
        w.start = [this] {
            vqtest::SequenceWindow& w = seq;
            script().clearRecords();
            form = std::make_unique<frmcashsale>();
            frmcashsale& f = *form;
            Keyboard::activate(&f);
            Keyboard::pressButton(&f, "cmdAdd");
            f.findChild<QLineEdit*>("txtref")->setText("P1");
            ASSERT_TRUE(f.patientdetail());
            f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
            picks.clear();
            ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
            ASSERT_TRUE(typeCell(f, 3, f.colQty, "2"));
            ASSERT_TRUE(typeCell(f, 6, f.colCode, "N2"));
            ASSERT_TRUE(typeCell(f, 6, f.colQty, "3"));
            ASSERT_TRUE(typeCell(f, 9, f.colCode, "N3"));
            ASSERT_TRUE(typeCell(f, 9, f.colQty, "1"));
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            w.grid = f.grid();
            w.codeCol = f.colCode;
            w.qtyCol = f.colQty;
            w.rateCol = f.colRate;
            w.amountCol = f.colAmt;
            w.clickCols = {f.colQty, f.colRate, f.colDisc};
            w.rules = {{f.colQty, vqtest::kSeqNotBelowZero}, {f.colRate, vqtest::kSeqNotBelowZero}, {f.colDisc, vqtest::kSeqPerCent}, {f.colTax, vqtest::kSeqPerCent}};
            w.brought = {{f.colRate, {3}}};   // N4's rate, chosen over a code
            if (f.colPackets >= 0)
                w.rules[f.colPackets] = vqtest::kSeqNotBelowZero;
            bills = count("StoreBill", "tc = 'SA'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->grid();
            for (int r = 0; r < g->rows(); ++r)
                if (g->textMatrix(r, form->colRowKind) == "1" && !g->textMatrix(r, form->colCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) {
            return vqtest::shownCells(form->grid(), row, 2);
        };
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["gtot"] = vqtest::meantFigure(form->findChild<QLabel*>("tamt")->text()).value_or(-1);
            out["ramt"] = vqtest::meantFigure(form->findChild<QLabel*>("tnet")->text()).value_or(-1);
            return out;
        };
        w.answerNextList = [this](bool enter) { picks = QStringList{enter ? QStringLiteral("N4") : QString()}; };
        w.dropListAnswers = [this] { picks.clear(); };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (!script().messages().contains("Saved successfully"))
                return std::nullopt;
            const QString no = form->findChild<QLabel*>("LblBillno")->text();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("SA"), no);
            d.totals["gtot"] = number("select gtot from StoreBill where billno = ? and tc = 'SA'", {no});
            d.totals["ramt"] = number("select ramt from StoreBill where billno = ? and tc = 'SA'", {no});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'SA'") == bills; };
    }
    // A kept case: its steps on a new bill, with no fault found.
    void runKept(const QString& steps)
    {
        buildWindow();
        vqtest::expectKeptCase(seq, steps);
    }

    // The counter on a bill with no tax category, its items taxed: no box
    // while a line is typed (the grid's guard fails the test on one); the
    // save refuses with the category's message and the cursor on it, and
    // takes the bill once the category is typed there.
    void buildNoCategoryWindow()
    {
        conn().execute("update MediMast set taxp = 5");
        buildWindow();
        vqtest::SequenceWindow& w = seq;
        const auto start = w.start;
        w.start = [this, start] {
            start();
            if (HasFatalFailure())
                return;
            form->findChild<QLineEdit*>("tsaletaxcatg")->clear();
            Keyboard::activate(form.get());
            form->grid()->setRowCol(3, form->colQty);
            form->runtime().setFocusUnchecked(form->grid());
        };
        const auto save = w.save;
        w.save = [this, save]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            const QStringList told = script().messages();
            if (told.contains("Saved successfully")) {
                ADD_FAILURE() << "a taxed bill saved with no tax category";
                return std::nullopt;
            }
            if (!told.contains("Please enter a valid sales tax category "))
                return std::nullopt;   // refused for its lines first
            EXPECT_EQ(Keyboard::focusPath().section('/', -1), "tsaletaxcatg") << Keyboard::focusPath().toStdString();
            Keyboard::type("VAT5");
            return save();
        };
    }

    // Fills seq for the counter's return: a sale of every item, then a new
    // return window per seed on that bill, its lines chosen by keys.
    void buildReturnWindow()
    {
        buildWindow();
        vqtest::SequenceWindow& w = seq;
        // The return's lines come from the bill: their codes open no box.
        w.saveWithCodeOpen = false;
        w.start = [this] {
            script().clearRecords();
            if (count("StoreBill", "tc = 'SA'") == 0) {
                // One sale, enough for every return of the seeds.
                cashsale::SaleBill s = sale({line("N1", "", 50000, 20), line("N2", "", 50000, 12.5), line("N3", "", 50000, 7)});
                ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
            }
            auto* r = new cashsale::frmSaleReturn;
            form.reset(r);
            startReturnOnBill(*r, "V100");
            ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cmdShowIssueItems") << Keyboard::focusPath().toStdString();
            chooseIssuedItemsByKeys(3);
            Keyboard::enter();
            ui::FlexGrid* g = r->grid();
            ASSERT_EQ(g->textMatrix(3, r->colCode), "N3") << messages().join("|").toStdString();
            for (int row = 1; row <= 3; ++row) {
                g->setRowCol(row, r->colQty);
                if (Keyboard::focused() != g->view())
                    r->runtime().setFocusUnchecked(g);
                Keyboard::type(QString::number(row));
                Keyboard::enter();
                ASSERT_EQ(g->textMatrix(row, r->colQty), QString::number(row));
            }
            ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
            picks.clear();
            seq.grid = g;
            seq.codeCol = r->colCode;
            seq.qtyCol = r->colQty;
            seq.rateCol = r->colRate;
            seq.amountCol = r->colAmt;
            seq.clickCols = {r->colQty, r->colRate, r->colDisc};
            seq.rules = {{r->colQty, vqtest::kSeqNotBelowZero}, {r->colRate, vqtest::kSeqNotBelowZero}, {r->colDisc, vqtest::kSeqPerCent}, {r->colTax, vqtest::kSeqPerCent}};
            bills = count("StoreBill", "tc = 'SR'");
        };
        w.lineRows = [this] {
            QList<int> rows;
            ui::FlexGrid* g = form->grid();
            for (int r = 1; r < g->rows(); ++r)
                if (!g->textMatrix(r, form->colCode).trimmed().isEmpty())
                    rows << r;
            return rows;
        };
        w.lineCells = [this](int row) {
            return vqtest::shownCells(form->grid(), row);
        };
        w.save = [this]() -> std::optional<vqtest::SequenceDocument> {
            script().clearRecords();
            Keyboard::press(Qt::Key_O, Qt::AltModifier);
            if (!script().messages().contains("Saved successfully"))
                return std::nullopt;
            const QString no = form->findChild<QLabel*>("LblBillno")->text();
            vqtest::SequenceDocument d;
            d.lines = vqtest::savedStockLines(conn(), QStringLiteral("SR"), no);
            d.totals["gtot"] = number("select gtot from StoreBill where billno = ? and tc = 'SR'", {no});
            d.totals["ramt"] = number("select ramt from StoreBill where billno = ? and tc = 'SR'", {no});
            return d;
        };
        w.storedNothing = [this] { return count("StoreBill", "tc = 'SR'") == bills; };
    }

    vqtest::SequenceWindow seq;
    std::unique_ptr<frmcashsale> form;
    long bills = 0;
};

} // namespace

TEST_F(CashSaleSequences, SeedsSaveWhatTheGridShows)
{
    buildWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

TEST_F(CashSaleSequences, NoTaxCategorySeedsSaveWhatTheGridShows)
{
    buildNoCategoryWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
}

TEST_F(CashSaleSequences, ReturnSeedsSaveWhatTheGridShows)
{
    buildReturnWindow();
    vqtest::runSeeds(seq, 1, 30, 3);
    vqtest::runSeeds(seq, 101, 10, 3);
}

// Cases kept by their steps. A refused quantity, then a click on another
// line's rate: the box stays on the quantity and takes the next figure.
TEST_F(CashSaleSequences, RefusedQuantityThenAClickOnAnotherLinesRate)
{
    frmcashsale probe;
    runKept(QStringLiteral("click 1:%1 ; \"-5\" ; click 2:%2 ; \"3\" ; Enter").arg(probe.colQty).arg(probe.colRate));
}

// A code box left by a click on the line's quantity, the list's first item
// taken: the line shown is the line saved.
TEST_F(CashSaleSequences, ACodeLeftByAClickSavesTheItemShown)
{
    buildWindow();
    vqtest::expectCodeLeftByClick(seq, {1});
}

// A reader fault put back where the counter reads its boxes: screen and save
// agree, and the harness's own reader of each column must still flag it.
TEST_F(CashSaleSequences, TheOracleFlagsAFigureAMisreadingReaderTook)
{
    buildWindow();
    seq.checkFigureCells = false;   // the column rules alone judge
    frmcashsale probe;
    const struct {
        const char* typed;
        const char* misread;
        int col;
    } cases[] = {{"1e1", "10", probe.colQty}, {"0,500", "0.5", probe.colRate}, {"1e1", "10", probe.colDisc}};
    for (const auto& c : cases)
        vqtest::expectMisreadFlagged(seq, c.typed, c.misread, c.col);
}

// Seeds 116 and 204 of a long run: Delete in an open rate box, twice, then
// the box left by Shift+Tab or a click: the rate is what the keys left of it.
TEST_F(CashSaleSequences, DeleteTwiceInARateBox)
{
    frmcashsale probe;
    runKept(QStringLiteral("click 2:%1 ; Enter ; Delete in the box ; Delete ; Shift+Tab ; \"3\" ; \"3\" ; "
                           "save with code \"N\" open over 1").arg(probe.colRate));
    runKept(QStringLiteral("click 3:%1 ; Enter ; click 2:%1 ; Delete in the box ; Delete ; code \"ZZ\" over 1 by Tab, Enter ; "
                           "\"1,250\" ; Enter").arg(probe.colRate));
}
