// The store document windows under sequences of a clerk's keys drawn from
// seeds: what the grid and the totals show before OK is what OK saves, no
// refused text is saved and no line changes that no key touched.
#include "storedocs_fixture.h"

#include "GridKeys.h"
#include "CodeBoxLeft.h"
#include "KeySequences.h"
#include "store_doc_sequences.h"
#include "Keyboard.h"
#include "controls/lookupdialogs.h"
#include "platform/ui/FigureBox.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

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
        stockForAnyFigure();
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
            useStoreDocGrid(seq, g);
            seq.clickCols = {frmStoreDoc::cQty, frmStoreDoc::cRate};
            // A quantity retyped or an item chosen brings the item's own rate.
            seq.brought = {{frmStoreDoc::cRate, {2, 12.5, 7}}};
            seq.rules = {{frmStoreDoc::cQty, vqtest::kSeqNotBelowZero}, {frmStoreDoc::cRate, vqtest::kSeqNotBelowZero}, {frmStoreDoc::cTax, vqtest::kSeqPerCent}};
            docs = count("StoreBill", "tc = ?", {tc});
        };
        fillStoreDocLines(w, [this] { return form.get(); }, script());
        w.shownTotals = [this] {
            QMap<QString, double> out;
            out["gtot"] = vqtest::meantFigure(form->findChild<QLineEdit*>("tnet")->text()).value_or(-1);
            return out;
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
    // Approved Receive from Store: each seed receives a new issue of store S2
    // to S1 (N1 2 x 2, N2 3 x 12.5, N3 1 x 7), picked from the list by keys
    // and its lines taken with F5. Its grid takes no typing: every key and
    // click over it must leave each line as the issue gave it, and the save
    // keep those lines.
    void buildReceipt()
    {
        conn().execute("update VqStore set RS = 'RSM' where code = 'S1'");
        vqtest::SequenceWindow& w = seq;
        buildWindow(QStringLiteral("RS"));
        w.start = [this] {
            script().clearRecords();
            // The issue no receipt took (a refused save's) is no longer offered.
            const QString open = QStringLiteral("tc = 'SI' and not exists (select 1 from StoreBill r where r.IssueNo = ");
            vqtest::fixture(conn())->execute("delete from StoreBillTr where " + open + "StoreBillTr.billno)");
            conn().execute("delete from StoreBill where " + open + "StoreBill.billno)");
            const QString no = QStringLiteral("SIW%1").arg(++issues);
            const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 4, 5), QTime(0, 0)));
            conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, storedate) values (?, 'SI', 'I', 'S2', 'S1', ?)",
                           {no, day});
            const struct {
                const char* item;
                double qty, rate;
            } lines[] = {{"N1", 2, 2}, {"N2", 3, 12.5}, {"N3", 1, 7}};
            int sno = 1;
            for (const auto& l : lines)
                vqtest::fixture(conn())->execute(
                    "insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, taxp, gcode, "
                    "acode, storedate) values (?, 'SI', 'I', ?, ?, '', ?, ?, ?, ?, 0, 'S2', 'S1', ?)",
                    {no, sno++, QString::fromLatin1(l.item), conn().toBindValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
                     l.qty, l.rate, l.qty * l.rate, day});
            form = std::make_unique<frmStoreDoc>();
            frmStoreDoc& f = *form;
            f.tc = QStringLiteral("RS");
            Keyboard::activate(&f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
            Keyboard::type("10-Apr-2024");
            Keyboard::tab();
            Keyboard::type("S2");
            auto* select = f.findChild<QPushButton*>("cmdselectIssueNo");
            for (int i = 0; i < 6 && Keyboard::focused() != select; ++i)
                Keyboard::tab();
            ASSERT_EQ(Keyboard::focused(), select) << Keyboard::focusPath().toStdString();
            Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::enter(); });
            Keyboard::answerByKeys(script(), "frmShowIssueToStor", [] { Keyboard::press(Qt::Key_F5); });
            Keyboard::press(Qt::Key_Space);
            ASSERT_EQ(f.findChild<QLineEdit*>("txtIssueNo")->text(), no);
            ui::FlexGrid* g = f.grid();
            ASSERT_EQ(g->textMatrix(3, frmStoreDoc::cCode), "N3") << script().messages().join("|").toStdString();
            g->setFocus();
            g->setRowCol(1, frmStoreDoc::cQty);
            useStoreDocGrid(seq, g);
            seq.clickCols = {frmStoreDoc::cQty, frmStoreDoc::cRate};
            seq.rules = {{frmStoreDoc::cQty, vqtest::kSeqNotBelowZero}, {frmStoreDoc::cRate, vqtest::kSeqNotBelowZero}};
            seq.amountOf = [](const vqtest::SequenceLine& l) { return vqtest::paise(l.qty * l.rate); };
            docs = count("StoreBill", "tc = 'RS'");
        };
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
    int issues = 0;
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

TEST_F(StoreDocSequences, ApprovedReceiveFromStoreSavesTheLinesOfTheIssue)
{
    buildReceipt();
    vqtest::runSeeds(seq, 1, 10, 3);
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

// Kept: Enter on a received line, which takes no typing, pressed the window's
// Select Issue No. again; its list left without a pick took every line away.
TEST_F(StoreDocSequences, ApprovedReceiveFromStoreEnterOnALineKeepsTheIssuesLines)
{
    buildReceipt();
    vqtest::expectKeptCase(seq, QStringLiteral("click 1:4 ; Enter"));
    vqtest::expectKeptCase(seq, QStringLiteral("click 2:5 ; \"1e1\" ; Enter ; click 3:4 ; Enter"));
}
