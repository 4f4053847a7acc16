// The opening balance window's checks, its access however it is opened and
// its one-transaction save; the reorder lists, the expired batches, the
// stock ledger request and the movement totals over a small fixture.
#include "LedgerFixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/ledger/OpeningStock.h"
#include "reports/ledger/StockLists.h"
#include "reports/ledger/frmExpiredMedicineReport.h"
#include "reports/ledger/frmOpeningBalance.h"
#include "common/codelookup.h"
#include "reports/ledger/frmmovement.h"
#include "reports/ledger/frmReorderLevelRep.h"
#include "reports/ledger/frmStockLedger.h"
#include "reports/ledger/register_ledger.h"
#include "session/launchers.h"
#include "session/menus.h"

#include <QApplication>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace ledgertest;
using namespace ledgerrep;

namespace {

class OpeningAndListsTest : public LedgerTest {
protected:
    double openingQty(const char* item)
    {
        return number("select sum(qty) from StoreBillTr where tc = 'OI' and gcode = 'NS' and icode = ?", {item});
    }
    // The window of a mode opened and made the active one, as the menu does.
    static QPointer<frmOpeningBalance> openActive(const QString& mode)
    {
        QPointer<frmOpeningBalance> f = new frmOpeningBalance;
        f->ftype = mode;
        vqtest::Keyboard::activate(f);
        return f;
    }
    static OpeningRow row(const char* code, const char* batch, const char* qty, const char* expiry = "")
    {
        OpeningRow r;
        r.code = QString::fromLatin1(code);
        r.batch = QString::fromLatin1(batch);
        r.qty = QString::fromLatin1(qty);
        r.expiry = QString::fromLatin1(expiry);
        r.rate = QStringLiteral("10");
        r.mrp = QStringLiteral("20");
        r.tax = QStringLiteral("5");
        return r;
    }
};

TEST_F(OpeningAndListsTest, EntryChecksRefuseAndWriteNothing)
{
    struct Case {
        const char* name;
        QVector<OpeningRow> rows;
        QString message;
    };
    const QList<Case> cases = {
        {"no code", {row("A001", "B1", "5"), row("", "", "3")}, "Without Item code entry cannot saved, at row no 2"},
        {"batch item without batch", {row("B001", "", "5"), row("A001", " ", "1")}, "No Batch specified at position 2"},
        {"unknown item", {row("A001", "B1", "5"), row("ZZ'9", "", "1")}, "Item ZZ'9 at row no 2 is not in the item master"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->script().clearRecords();
        EXPECT_EQ(saveOpeningStock("I", QString(), c.rows), OpeningSave::Refused);
        EXPECT_EQ(messages(), QStringList({c.message}));
        EXPECT_EQ(number("select count(*) from StoreBillTr"), 0);
    }
    // Rows without a quantity are skipped silently; with none left nothing is
    // written and no success is claimed.
    dialogs->script().clearRecords();
    EXPECT_EQ(saveOpeningStock("I", QString(), {row("", "", "0"), row("A001", "", "-2")}), OpeningSave::Nothing);
    EXPECT_EQ(messages(), QStringList({"Nothing to save: no row has a quantity."}));
    // Two rows of one non-batch item are both kept in mode I; quantities are
    // whole numbers with the default decimals, 2.4 kept with "2".
    EXPECT_EQ(saveOpeningStock("I", QString(), {row("B001", "", "2.4"), row("B001", "", "3")}), OpeningSave::Saved);
    EXPECT_DOUBLE_EQ(openingQty("B001"), 5);
    setSetting("syimdecimal", "2");
    EXPECT_EQ(saveOpeningStock("I", QString(), {row("C001", "", "2.4", "31/Dec/2027")}), OpeningSave::Saved);
    EXPECT_DOUBLE_EQ(openingQty("C001"), 2.4);
    // C001 is kept without batches: the date typed is not its expiry.
    EXPECT_EQ(loadOpeningStock("C001").value(0).expiry, "");
    // A row saved twice adds up: only modification replaces.
    EXPECT_EQ(saveOpeningStock("I", QString(), {row("C001", "", "1")}), OpeningSave::Saved);
    EXPECT_DOUBLE_EQ(openingQty("C001"), 3.4);
}

TEST_F(OpeningAndListsTest, ModificationReplacesTheItemsLinesInOneGo)
{
    ASSERT_EQ(saveOpeningStock("I", QString(), {row("A001", "B1", "10", "31/Dec/2026"), row("A001", "B2", "4")}),
              OpeningSave::Saved);
    line("PU0000001", "PU", "R", "2026-04-05 10:00:00", "A001", 30, 11, "B1");
    const QVector<OpeningRow> loaded = loadOpeningStock("A001");
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].batch, "B1");
    EXPECT_EQ(loaded[0].expiry, "31/Dec/2026");
    EXPECT_EQ(loaded[1].expiry, "");   // saved without an expiry
    EXPECT_EQ(loaded[0].rate, "10.00");
    // An opening row holds the amount its quantity and rate make.
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'OI' and codefld1 = 'B1'"), 100);

    struct Case {
        const char* name;
        QString item;
        QVector<OpeningRow> rows;
        QString message;
    };
    const QList<Case> refusals = {
        {"blank item", " ", {row("", "B1", "5")}, "Item field cannot be left blank"},
        {"no quantity", "A001", {row("", "B1", "0")}, "Please specify atleast one qty"},
        {"no batch", "A001", {row("", "B1", "5"), row("", "", "2")}, "No Batch specified at position 2"},
        {"two rows of a plain item", "B001", {row("", "", "5"), row("", "", "2")},
         "Please enter only one qty as opening qty"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        dialogs->script().clearRecords();
        EXPECT_EQ(saveOpeningStock("U", c.item, c.rows), OpeningSave::Refused);
        EXPECT_EQ(messages(), QStringList({c.message}));
        EXPECT_DOUBLE_EQ(openingQty("A001"), 14);
    }
    EXPECT_EQ(saveOpeningStock("U", "A001", {row("", "B1", "7"), row("", "B3", "1")}), OpeningSave::Saved);
    EXPECT_DOUBLE_EQ(openingQty("A001"), 8);
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBillTr where icode = 'A001'"), 3);

    // A failing insert leaves the old lines: with one line per item, batch
    // and code allowed, the second B4 line fails and the delete is undone.
    vqtest::asSiteAdministrator(*gDbConnection, {"create unique index ux_one_batch on StoreBillTr (icode, codefld1, tc)"});
    dialogs->script().clearRecords();
    EXPECT_EQ(saveOpeningStock("U", "A001", {row("", "B4", "2"), row("", "B4", "3")}), OpeningSave::Refused);
    EXPECT_FALSE(messages().isEmpty());
    EXPECT_DOUBLE_EQ(openingQty("A001"), 8);
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBillTr where icode = 'A001' and tc = 'OI'"), 2);
}

TEST_F(OpeningAndListsTest, AccessHoldsHoweverTheWindowIsOpened)
{
    reports::registerLedgerReports();
    setSetting("syalwopblmd", "N");
    gUserRole = QStringLiteral("CLERK");
    struct Case {
        const char* mode;
        QString message;   // empty: opens
    };
    const Case cases[] = {
        {"I", QString()},
        {"U", "Don't Have Access Permission, Consult Adminstrator"},
        {"X", "Opening Balance opens for entry (I) or modification (U) only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dialogs->script().clearRecords();
        // Opened by name, past the menu's own check.
        QPointer<QWidget> w = session::openScreenWith("frmOpeningBalance",
                                                         first::OpeningBalanceRequest{QString::fromLatin1(c.mode)});
        auto* f = qobject_cast<frmOpeningBalance*>(w.data());
        ASSERT_NE(f, nullptr);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_TRUE(f->isEnabled());
            f->close();
        } else {
            EXPECT_EQ(messages(), QStringList({c.message}));
            EXPECT_FALSE(f->isEnabled());
            // Even a save called on it is refused.
            dialogs->script().clearRecords();
            EXPECT_EQ(saveOpeningStock(QString::fromLatin1(c.mode), "A001", {row("", "B1", "1")}), OpeningSave::Refused);
            EXPECT_EQ(messages().first(), c.message);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
    EXPECT_DOUBLE_EQ(number("select count(*) from StoreBillTr"), 0);
    // With the setting on, the clerk may modify.
    setSetting("syalwopblmd", "Y");
    EXPECT_EQ(openingAccessError("U"), QString());
    gStoreGroup.clear();
    EXPECT_EQ(openingAccessError("I"), "Please first choose Store Group while Login...");
}

TEST_F(OpeningAndListsTest, ModificationWindowLoadsEditsAndSaves)
{
    ASSERT_EQ(saveOpeningStock("I", QString(), {row("A001", "B1", "10", "31/Dec/2026")}), OpeningSave::Saved);
    QPointer<frmOpeningBalance> f = new frmOpeningBalance;
    f->ftype = "U";
    f->show();
    EXPECT_FALSE(f->CMDOK->isEnabled());
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(messages().last(), "Please enter Item code");
    f->txticode->setText("A001");
    vqtest::Keyboard::pressButton(f->cmdShow);
    ui::FlexGrid* g = f->fg1;
    EXPECT_EQ(g->textMatrix(0, 0), "Batch No");
    EXPECT_EQ(g->textMatrix(1, 0), "B1");
    EXPECT_EQ(g->textMatrix(1, 2), "20.00");
    EXPECT_EQ(g->rows(), 3);
    EXPECT_FALSE(f->txticode->isEnabled());
    // MRP with tax sets the rate when the setting asks for it.
    setSetting("mdmstsrtmrp", "Y");
    g->setRowCol(1, 2);
    f->EditGrid(13);
    ASSERT_TRUE(f->zuTextBox1->isVisible());
    f->zuTextBox1->setText("100");
    f->gridfocus();
    EXPECT_EQ(common::toDouble(g->textMatrix(1, 4)), 105);
    g->setTextMatrix(1, 5, "12");
    f->CMDOK->setEnabled(true);
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(messages().last(), "Saved successfully");
    EXPECT_DOUBLE_EQ(openingQty("A001"), 12);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where icode = 'A001'"), 105);
    EXPECT_TRUE(f->txticode->isEnabled());
    EXPECT_FALSE(f->CMDOK->isEnabled());
    f->close();
}

// Typed by keys, each figure lands in the column the cursor shows: past
// Tax % the rate goes in the rate, Down from the last cell starts a new
// line on its code, the blank expiry of an item kept without batches stays
// blank, and a date typed over can be blanked again.
TEST_F(OpeningAndListsTest, EntryByKeysPutsEachFigureInTheCellShown)
{
    using vqtest::Keyboard;
    QPointer<frmOpeningBalance> f = new frmOpeningBalance;
    f->ftype = "I";
    f->show();
    Keyboard::activate(f);
    ui::FlexGrid* g = f->fg1;
    g->setFocus();
    ASSERT_EQ(g->col(), 0);
    // Code, then Enter over the blank batch and expiry of B001 (no batches).
    Keyboard::typeEnter("B001");
    EXPECT_EQ(g->textMatrix(1, 0), "B001");
    ASSERT_EQ(g->col(), 2);
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(g->col(), 3);
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, 3).trimmed(), "") << "a blank expiry stays blank";
    ASSERT_EQ(g->col(), 4);
    // MRP, tax over the item's own, rate, quantity.
    Keyboard::typeEnter("4");
    ASSERT_EQ(g->col(), 5);
    Keyboard::enter();
    Keyboard::typeEnter("1.5");
    ASSERT_EQ(g->col(), 6);
    Keyboard::typeEnter("100");
    ASSERT_EQ(g->col(), 7);
    Keyboard::typeEnter("12");
    EXPECT_EQ(QStringList({g->textMatrix(1, 4), g->textMatrix(1, 5), g->textMatrix(1, 6), g->textMatrix(1, 7)}),
              QStringList({"4", "1.5", "100", "12"}));
    // The next line starts on its code.
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), 0);
    // Down from the last cell of a line: on to the next line's code.
    g->setRowCol(1, 7);
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), 0);
    Keyboard::typeEnter("A001");
    EXPECT_EQ(g->textMatrix(2, 0), "A001");
    EXPECT_EQ(g->textMatrix(2, 4).trimmed(), "") << "no code in the MRP column";
    // A letter typed into a number cell stands in its box; Esc leaves the
    // cell blank.
    g->setRowCol(2, 4);
    Keyboard::type("A");
    auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "A");
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(2, 4).trimmed(), "");
    // A date typed, then blanked again.
    g->setRowCol(2, 3);
    Keyboard::typeEnter("31/12/2027");
    EXPECT_EQ(g->textMatrix(2, 3), "31/Dec/2027");
    g->setRowCol(2, 3);
    Keyboard::enter();
    Keyboard::press(Qt::Key_Delete);
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(2, 3).trimmed(), "") << "a date cell can be blanked";
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    f->close();
}

// A letter, a space or Backspace on each figure of a typed line (MRP, Tax %,
// Rate, Qty), then Enter: every figure stays and is saved as it was.
TEST_F(OpeningAndListsTest, AKeyThatIsNoFigureKeepsEachFigureOfTheLine)
{
    using vqtest::Keyboard;
    const double before = openingQty("B001");
    QPointer<frmOpeningBalance> f = openActive(QStringLiteral("I"));
    Keyboard::focusOn(f->fg1);
    ui::FlexGrid* g = f->fg1;
    vqtest::clerkPause();
    Keyboard::typeEnter("B001");
    for (int i = 0; i < 6 && g->col() != 4; ++i)
        Keyboard::enter();   // over the blank batch and expiry
    ASSERT_EQ(g->col(), 4) << vqtest::focusPathText();
    for (const char* figure : {"4", "1.5", "100", "12"}) {
        vqtest::clerkPause();
        Keyboard::typeEnter(figure);
    }
    ASSERT_EQ(g->textMatrix(1, 7), "12");
    vqtest::figuresStayUnderSlips(g, 1, {4, 5, 6, 7}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    EXPECT_EQ(QStringList({g->textMatrix(1, 4), g->textMatrix(1, 5), g->textMatrix(1, 6), g->textMatrix(1, 7)}),
              QStringList({"4", "1.5", "100", "12"}));
    dialogs->script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_DOUBLE_EQ(openingQty("B001"), before + 12);
    EXPECT_DOUBLE_EQ(number("select max(rate) from StoreBillTr where tc = 'OI' and icode = 'B001' and qty = 12"), 100);
    EXPECT_DOUBLE_EQ(number("select max(mrp) from StoreBillTr where tc = 'OI' and icode = 'B001' and qty = 12"), 4);
    EXPECT_DOUBLE_EQ(number("select max(taxp) from StoreBillTr where tc = 'OI' and icode = 'B001' and qty = 12"), 1.5);
}

// A letter on a filled code types on after it; when the joined text is no
// item, the list opens, and Esc there gives the line back with its own code
// and name; the line saves as it was.
TEST_F(OpeningAndListsTest, EscFromTheListOfACodeTypedOnGivesTheLineBack)
{
    using vqtest::Keyboard;
    const double before = openingQty("B001");
    QStringList lists;
    common::setPickListHook([&lists](const common::PickRequest& r) {
        lists << r.caption;
        return common::PickResult{};   // left with Esc
    });
    struct Unhook {
        ~Unhook() { common::setPickListHook({}); }
    } unhook;
    QPointer<frmOpeningBalance> f = openActive(QStringLiteral("I"));
    Keyboard::focusOn(f->fg1);
    ui::FlexGrid* g = f->fg1;
    vqtest::clerkPause();
    Keyboard::typeEnter("B001");
    ASSERT_EQ(g->textMatrix(1, 1), "GAUZE");
    for (int i = 0; i < 6 && g->col() != 4; ++i)
        Keyboard::enter();   // over the blank batch and expiry
    ASSERT_EQ(g->col(), 4) << vqtest::focusPathText();
    for (const char* figure : {"4", "1.5", "100", "12"}) {
        vqtest::clerkPause();
        Keyboard::typeEnter(figure);
    }
    ASSERT_EQ(g->textMatrix(1, 7), "12");
    const QStringList line = vqtest::gridCells(g);
    vqtest::cellByKeys(g, 1, 0);
    vqtest::clerkTypes("GLV");
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), "B001GLV");
    Keyboard::enter();
    EXPECT_EQ(lists.size(), 1);
    EXPECT_EQ(g->textMatrix(1, 0), "B001");
    EXPECT_EQ(g->textMatrix(1, 1), "GAUZE");
    EXPECT_EQ(vqtest::linesText(vqtest::gridCells(g)), vqtest::linesText(line));
    dialogs->script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_DOUBLE_EQ(openingQty("B001"), before + 12);
}

// Esc leaves the window as Cancel does: at once while nothing is typed, and
// after the question (No keeps every row) once a line is typed; nothing is
// saved either way.
TEST_F(OpeningAndListsTest, EscLeavesTheOpeningBalanceAskingFirstWhenRowsAreTyped)
{
    using vqtest::Keyboard;
    for (const char* mode : {"I", "U"}) {
        SCOPED_TRACE(mode);
        QPointer<frmOpeningBalance> f = openActive(QString::fromLatin1(mode));
        Keyboard::esc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << "closed at once";
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    }
    const double before = openingQty("B001");
    QPointer<frmOpeningBalance> f = openActive(QStringLiteral("I"));
    Keyboard::focusOn(f->fg1);
    Keyboard::typeEnter("B001");
    ASSERT_EQ(f->fg1->textMatrix(1, 0), "B001");
    // Esc in an open cell editor only cancels that edit.
    f->fg1->setRowCol(1, 7);
    Keyboard::type("5");
    Keyboard::esc();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(f->isVisible());
    dialogs->script().answerMsg(ui::MsgResult::No);
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->fg1->textMatrix(1, 0), "B001");
    dialogs->script().clearRecords();
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_DOUBLE_EQ(openingQty("B001"), before);
}

TEST_F(OpeningAndListsTest, ReorderListsTheItemsAtOrBelowTheirLevel)
{
    ASSERT_EQ(saveOpeningStock("I", QString(), {row("A001", "B1", "100"), row("B001", "", "40"), row("C001", "", "5")}),
              OpeningSave::Saved);
    line("DI0000001", "DI", "I", "2026-04-10 11:00:00", "A001", 45, 0, "B1");
    line("DI0000002", "DI", "I", "2026-04-30 23:59:30", "B001", 5, 0);
    line("DI0000003", "DI", "I", "2026-05-01 00:00:00", "B001", 30, 0);
    line("PE0000001", "PE", "X", "2026-04-12 10:00:00", "A001", 500, 0, "B1");
    run("insert into StoreBillTr (billno, tc, RI, storedate, icode, qty, gcode, cancel, sno) values "
        "('DI0000009', 'DI', 'I', " + common::sqlDateTime(QDateTime(QDate(2026, 4, 3), QTime(9, 0)))
        + ", 'C001', 50, 'NS', 'Y', 1)");
    auto level = [&](const char* item, const char* store, double qty, double mx, double mn) {
        run("insert into StoreReorder (icode, gcode, qty, mqty, minqty) values (?,?,?,?,?)", {item, store, qty, mx, mn});
    };
    level("A001", "NS", 50, 200, 10);   // balance 55: above
    level("A001", "NS", 55, 210, 12);   // the largest level counts: equal, listed
    level("B001", "NS", 34, 80, 5);     // balance 35 up to 30/04: above
    level("C001", "NS", 10, 20, 2);     // 5, the cancelled issue counts nothing
    level("B001", "OT", 100, 0, 0);     // another store's level
    QStringList got;
    for (const ReorderRow& r : reorderList("NS", QDate(2026, 4, 30)))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.icode, r.iname).arg(r.bQty).arg(r.reord).arg(r.maxLevel).arg(r.minLevel);
    EXPECT_EQ(got, QStringList({"A001 PARACETAMOL 55 55 210 12", "C001 COTTON 5 10 20 2"}));
    // A day later B001 has dropped to 5.
    EXPECT_EQ(reorderList("NS", QDate(2026, 5, 1)).size(), 3);
    // The older list: strictly below a level above zero.
    const auto older = reorderList("NS", QDate(2026, 4, 30), true);
    ASSERT_EQ(older.size(), 1);
    EXPECT_EQ(older[0].icode, "C001");

    QPointer<frmReorderLevelRep> f = new frmReorderLevelRep;
    f->dtDate->setDate(QDate(2026, 4, 30));
    f->LoadData();
    EXPECT_EQ(f->fg1->rows(), 3);
    EXPECT_EQ(f->fg1->textMatrix(2, 0), "C001");
    EXPECT_EQ(f->fg1->colWidth(1), 4320);   // 30 tenths of an inch
    EXPECT_EQ(f->heading(), "Reorder as on Date : 30/Apr/2026 for Store : NEW STORE");
    f->reportt(-1);
    EXPECT_EQ(f->printTable().recordCount(), 2);
    // Show reads the list again; F5 shows the widths and hides them.
    vqtest::Keyboard::activate(f);
    f->fg1->clear();
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_EQ(f->fg1->textMatrix(2, 0), "C001");
    vqtest::Keyboard::focusOn(f->fg1);
    vqtest::Keyboard::press(Qt::Key_F5);
    EXPECT_TRUE(f->frmSetting->isVisible());
    vqtest::Keyboard::press(Qt::Key_F5);
    EXPECT_FALSE(f->frmSetting->isVisible());
    f->close();
}

TEST_F(OpeningAndListsTest, ExpiredBatchesByTheirChosenExpiryAndRate)
{
    ASSERT_EQ(saveOpeningStock("I", QString(), {row("A001", "B1", "100", "31/Dec/2026"), row("A001", "B2", "50", "30/Jun/2026"),
                                                row("B001", "", "40")}),
              OpeningSave::Saved);
    line("PU0000001", "PU", "R", "2026-04-05 10:00:00", "A001", 30, 11, "B1", "NS", "SUP1", "2026-12-31", 21);
    line("DI0000001", "DI", "I", "2026-04-10 11:00:00", "A001", 45, 0, "B1");
    line("DI0000003", "DI", "I", "2027-05-01 00:00:00", "A001", 12, 0, "B1");
    // The other store's purchase of the batch gives its expiry and MRP (E1, R1).
    line("PU0000009", "PU", "R", "2026-04-02 10:00:00", "A001", 999, 12, "B1", "OT", "SUP1", "2026-12-15", 22);
    // A batch with no stock left is not listed.
    line("PU0000002", "PU", "R", "2026-04-05 10:00:00", "C001", 3, 1, "C9", "NS", "SUP1", "2026-07-01", 5);
    line("DI0000002", "DI", "I", "2026-04-06 10:00:00", "C001", 3, 0, "C9");
    auto show = [](const ExpiredResult& r) {
        QStringList out;
        for (const ExpiredRow& e : r.rows)
            out << (e.total ? QStringLiteral("%1 Total %2 %3").arg(e.group).arg(e.qty).arg(e.value)
                            : QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8")
                                  .arg(e.icode, e.batch, e.expiry.toString("dd/MM/yyyy"), e.expSt)
                                  .arg(e.rate)
                                  .arg(e.rateSt)
                                  .arg(e.qty)
                                  .arg(e.value));
        out << QStringLiteral("grand %1 %2").arg(r.grandQty).arg(r.grandValue);
        return out;
    };
    EXPECT_EQ(show(expiredItems("NS", QDate(2026, 6, 1), QDate(2026, 12, 31), 0)),
              QStringList({"A001/B1 15/12/2026 E1 22 R1 73 1606", "A001/B2 30/06/2026 E2 20 R2 50 1000", "G1 Total 123 2606",
                           "grand 123 2606"}));
    // The bounds are whole days; a rate equal to the minimum stays.
    EXPECT_EQ(show(expiredItems("NS", QDate(2026, 6, 30), QDate(2026, 6, 30), 20)),
              QStringList({"A001/B2 30/06/2026 E2 20 R2 50 1000", "G1 Total 50 1000", "grand 50 1000"}));
    EXPECT_EQ(show(expiredItems("NS", QDate(2026, 6, 1), QDate(2026, 12, 31), 21)).size(), 3);
    const ExpiredResult none = expiredItems("NS", QDate(2030, 1, 1), QDate(2030, 12, 31), 0);
    EXPECT_TRUE(none.found);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_FALSE(expiredItems("OT'; drop table MediMast; --", QDate(2026, 1, 1), QDate(2026, 12, 31), 0).found);
    EXPECT_TRUE(gDbConnection->tableExists("MediMast"));

    QPointer<frmExpiredMedicineReport> f = new frmExpiredMedicineReport;
    f->txtStore->setText("NS");
    f->fDate->setDate(QDate(2026, 6, 1));
    f->tDate->setDate(QDate(2026, 12, 31));
    vqtest::Keyboard::pressButton(f->cmdShow);
    EXPECT_FALSE(f->cmdShow->isEnabled());
    ui::FlexGrid* g = f->FG1;
    ASSERT_EQ(g->rows(), 5);
    EXPECT_EQ(g->textMatrix(3, 2), "Total");
    EXPECT_EQ(g->textMatrix(4, 1), "GRAND TOTAL");
    EXPECT_EQ(g->textMatrix(4, 8), "2606");
    EXPECT_EQ(g->cellForeColorAt(1, 6), QColor(0, 0, 255));
    f->GenReport(-1);
    EXPECT_EQ(f->printTable().recordCount(), 2);
    vqtest::Keyboard::pressButton(f->cmdReset);
    dialogs->script().clearRecords();
    f->GenReport(-1);
    EXPECT_EQ(messages(), QStringList({"Report Failed ! make sure that data Grid is Not Blank"}));
    f->close();
}

TEST_F(OpeningAndListsTest, StockLedgerRequestAndMovementTotals)
{
    frmStockLedger d;
    d.txtItemcode->setText("A001");
    d.zufromDate->setDate(QDate(2026, 4, 1));
    d.zutoDate->setDate(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(d.CmdShow);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.givenRequest().item, "A001");
    EXPECT_EQ(d.givenRequest().from, QDate(2026, 4, 1));
    EXPECT_EQ(d.givenRequest().to, QDate(2026, 4, 30));
    frmStockLedger e;
    e.show();
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_TRUE(e.givenRequest().item.isEmpty());
    // From the menu: Esc in the request opens no ledger; Show opens it.
    auto ledgersOpen = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("frmiledger") && w->isVisible() ? 1 : 0;
        return n;
    };
    dialogs->script().onModal("frmStockLedger", [](QDialog*) { return int(QDialog::Rejected); });
    session::runMenuCommand("mnusledger");
    EXPECT_EQ(ledgersOpen(), 0);
    dialogs->script().clearRecords();
    dialogs->script().onModal("frmStockLedger", [](QDialog* d) {
        auto* f = qobject_cast<frmStockLedger*>(d);
        f->txtItemcode->setText("A001");
        vqtest::Keyboard::pressButton(f->CmdShow);
        return int(QDialog::Accepted);
    });
    session::runMenuCommand("mnusledger");
    EXPECT_EQ(ledgersOpen(), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmiledger"))
            delete w;

    auto bill = [&](const char* ri, const char* when, double qty) {
        run(QStringLiteral("insert into billtr (icode, acode, qty, RI, %1) values ('A001', 'SUP1', ?, ?, %2)")
                .arg(common::quoteName("date"), common::sqlDateTime(QDateTime::fromString(when, "yyyy-MM-dd HH:mm"))),
            {qty, ri});
    };
    EXPECT_FALSE(movementTotals(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 30), QTime(0, 0))).any);
    bill("R", "2026-04-01 00:00", 10);
    bill("I", "2026-04-10 00:00", 4);
    bill("X", "2026-04-11 00:00", 99);
    bill("R", "2026-04-30 00:00", 5);
    bill("R", "2026-04-30 00:01", 7);
    const MovementTotals t = movementTotals(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 30), QTime(0, 0)));
    EXPECT_TRUE(t.any);
    EXPECT_DOUBLE_EQ(t.received, 15);
    EXPECT_DOUBLE_EQ(t.issued, 4);
    // The window shows the same figures on Preview, and Esc closes it.
    QPointer<frmmovement> mv = new frmmovement;
    vqtest::Keyboard::activate(mv);
    mv->zufrom->setDate(QDate(2026, 4, 1));
    mv->zuto->setDate(QDate(2026, 4, 30));
    vqtest::Keyboard::pressButton(mv->cmdpreview);
    EXPECT_EQ(mv->MSHFlexGrid1->textMatrix(0, 2), "Current Stock");
    EXPECT_EQ(mv->MSHFlexGrid1->textMatrix(1, 0), "4");
    EXPECT_EQ(mv->MSHFlexGrid1->textMatrix(1, 1), "15");
    vqtest::Keyboard::focusOn(mv->MSHFlexGrid1);
    vqtest::Keyboard::esc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mv.isNull());
}

} // namespace

// The "i" beside the print frame explains the R and E marks of the grid.
TEST_F(OpeningAndListsTest, ExpiredReportHelpExplainsTheMarks)
{
    frmExpiredMedicineReport f;
    vqtest::Keyboard::activate(&f);
    auto* frame = f.findChild<QWidget*>("frmHelp");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    vqtest::Keyboard::pressButton(f.findChild<QPushButton*>("Labhelp"));
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(f.findChild<QLabel*>("lblHelp")->text(),
              "R1 :Rate from Purchase ,  R2 :  Rate As Specified In Transaction  R3 : Item Master Rate\n"
              "E1 :  Expiry from Purchase, E2 : Expiry from Transaction");
    vqtest::Keyboard::pressButton(f.findChild<QPushButton*>("cmdHelpHide"));
    EXPECT_FALSE(frame->isVisible());
    // The form's own keys still work with the help put away.
    vqtest::Keyboard::press(Qt::Key_F5);
    EXPECT_TRUE(f.AdjustWidthFrame->isVisible());
}

// OK with the cursor on the blank line below a typed one saves the typed
// line at once: the blank code cell opens no item list. A typed code still
// goes through the item lookup when OK takes it.
TEST_F(OpeningAndListsTest, OkOverTheBlankLineBelowSavesWithoutTheItemList)
{
    using vqtest::Keyboard;
    const double before = openingQty("B001");
    QPointer<frmOpeningBalance> f = openActive(QStringLiteral("I"));
    Keyboard::focusOn(f->fg1);
    Keyboard::typeEnter("B001");
    f->fg1->setRowCol(1, 7);
    Keyboard::typeEnter("12");
    ASSERT_EQ(f->fg1->row(), 2);
    ASSERT_EQ(f->fg1->col(), 0);
    Keyboard::enter();   // the blank code cell's editor opened
    ASSERT_EQ(Keyboard::focused(), f->Text1);
    const int rows = f->fg1->rows();
    dialogs->script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    QStringList shown;
    for (const ui::DialogRecord& r : dialogs->script().records())
        shown << r.text;
    EXPECT_EQ(shown.join('|').toStdString(), "Saved successfully");
    EXPECT_DOUBLE_EQ(openingQty("B001"), before + 12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!f.isNull()) {
        EXPECT_EQ(f->fg1->rows(), rows) << "no row added by OK";
        EXPECT_FALSE(f->isVisible());
    }
}
