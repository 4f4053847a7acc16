// The production window driven by keys as a clerk drives it: three batches
// issued to the factory and one product received from it with a new batch,
// the stock after each, both deleted again; an issue beyond a batch's stock
// refused with nothing written; Esc asking before an entry is lost.
#include "production_fixture.h"

#include "DocumentPages.h"

#include <QTabWidget>

namespace productiontest {
namespace {

class ProductionForm : public ProductionTest {};

TEST_F(ProductionForm, ThreeBatchesIssuedOneProductReceivedThenDeleted)
{
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Issue to Factory ....");
    EXPECT_TRUE(f->CMDADD->isVisible());
    EXPECT_FALSE(f->CMDOK->isVisible());
    keyInHeader(f, "FI0001");
    EXPECT_EQ(f->cname->text().trimmed(), "Ledger SUPP");
    keyInLine("I1", "B1", 4);
    nextLine(f);
    keyInLine("I1", "B2", 5);
    nextLine(f);
    keyInLine("M2", "C1", 2.5);
    EXPECT_EQ(f->cellText(1, "descr"), "SALINE");
    EXPECT_EQ(f->cellText(3, "qty"), "2.5");
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'FI0001' and tc = 'FI' and RI = 'I' and gcode = 'S1' and acode = 'SUPP'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'FI0001' and tc = 'FI' and RI = 'I'"), 3);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 6);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
    EXPECT_DOUBLE_EQ(batchStock("M2", "C1"), 5.5);
    EXPECT_EQ(count("accounts"), 0) << "an issue to the factory makes no voucher";
    // A fresh window of the kind waits, proposing the next number.
    frmisrcprod* next = current();
    ASSERT_TRUE(next);
    ASSERT_NE(next, f);
    vqtest::Keyboard::activate(next);
    vqtest::Keyboard::pressButton(next->CMDADD);
    EXPECT_EQ(next->bno->text(), "FI0002");
    vqtest::Keyboard::type("FI0005");   // typed over the number offered
    EXPECT_EQ(next->bno->text(), "FI0005");
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::esc();
    EXPECT_FALSE(next->isVisible());

    // The product comes back from the factory in a batch of its own; the
    // materials' batches name no expiry, so the clerk types one.
    f = openForm("FR");
    ASSERT_TRUE(f);
    keyInHeader(f, "FR0001");
    keyInLine("P1", "PB1", 20);
    vqtest::Keyboard::typeEnter("31/03/2029");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBillTr", "billno = 'FR0001' and tc = 'FR' and RI = 'R' and codefld1 = 'PB1'"), 1);
    EXPECT_DOUBLE_EQ(batchStock("P1", "PB1"), 20);

    // Opened from the register by its number: the document as saved.
    f = openForm("FI", "FI0001", true);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isNewDocument());
    EXPECT_EQ(f->cno->text().trimmed(), "SUPP");
    EXPECT_EQ(f->cellText(2, "codefld1").trimmed(), "B2");
    EXPECT_EQ(f->cellText(3, "descr").trimmed(), "GLUCOSE POWDER");
    EXPECT_EQ(f->cellText(3, "qty"), "2.5");
    // Saved again unchanged: its own issue is not held against it.
    vqtest::Keyboard::pressButton(f->CMDEdit);
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
    EXPECT_EQ(count("StoreBillTr", "billno = 'FI0001' and tc = 'FI'"), 3);

    // Deleted: the product first, then the issue; the stock is as before.
    for (const char* kind : {"FR", "FI"}) {
        const QString no = QString::fromLatin1(kind) + QStringLiteral("0001");
        f = openForm(kind, no, true);
        ASSERT_TRUE(f);
        script().clearRecords();
        script().answerMsg(ui::MsgResult::Yes);
        vqtest::Keyboard::pressButton(f->CMDDelete);
        EXPECT_TRUE(messages().contains("Record Deleted")) << messages().join('|').toStdString();
        EXPECT_EQ(count("StoreBill", "billno = ?", {no}), 0);
        EXPECT_EQ(count("StoreBillTr", "billno = ?", {no}), 0);
    }
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 5);
    EXPECT_DOUBLE_EQ(batchStock("M2", "C1"), 8);
    EXPECT_DOUBLE_EQ(batchStock("P1", "PB1"), 0);
}

// A receipt from factory that names its issue: the expiry offered is the
// earliest of the issued batches' (a later one refused, an earlier one
// taken), the rate shown and stored is the issue's material value over the
// quantity received: (4 x 20 + 2 x 30) / 10 = 14.
// An issue's grid shows each line's rate and value (the batch's cost, as
// the receipt from factory values it), and Enter after the quantity goes
// on to Add past them; the value is what the line saves.
TEST_F(ProductionForm, AnIssueShowsTheRateAndValueOfEachLine)
{
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0001");
    keyInLine("I1", "B1", 4);
    EXPECT_EQ(f->cellText(1, "Rate"), "20");
    EXPECT_EQ(f->cellText(1, "amt"), "80");
    nextLine(f);
    keyInLine("M2", "C1", 2.5);
    EXPECT_EQ(f->cellText(2, "Rate"), "30");
    EXPECT_EQ(f->cellText(2, "amt"), "75");
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where billno = 'FI0001' and icode = 'M2'"), 75);
}

// Enter goes down the header's boxes as they are shown: a receipt names its
// issues right after its factory (past the factory's name, which is its
// account's), then the job account.
TEST_F(ProductionForm, EnterFollowsTheHeaderBoxesDownward)
{
    frmisrcprod* f = openForm("FR");
    ASSERT_TRUE(f);
    vqtest::Keyboard::pressButton(f->CMDADD);
    vqtest::Keyboard::retype("FR0001");
    vqtest::Keyboard::enter();
    vqtest::Keyboard::enter();
    ASSERT_EQ(vqtest::Keyboard::focused(), f->cno) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::typeEnter("SUPP");
    EXPECT_FALSE(f->cname->text().isEmpty());
    QList<QWidget*> walked{vqtest::Keyboard::focused()};
    vqtest::Keyboard::enter();
    walked << vqtest::Keyboard::focused();
    ASSERT_EQ(walked, (QList<QWidget*>{f->tissue, f->tsaleac})) << vqtest::Keyboard::focusPath().toStdString();
    const auto top = [f](QWidget* w) { return w->mapTo(f, QPoint(0, 0)).y(); };
    EXPECT_LT(top(f->cname), top(f->tissue));
    EXPECT_LT(top(f->tissue), top(f->tsaleac));
}

// The job account's name is held as the party's is: Enter from the account
// goes on past it, keys typed next never replace it, and the document
// loaded again shows it beside its account.
TEST_F(ProductionForm, TheJobAccountsNameIsHeldAndShownAgainWhenLoaded)
{
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    vqtest::Keyboard::pressButton(f->CMDADD);
    vqtest::Keyboard::retype("FI0001");
    vqtest::Keyboard::enter();
    vqtest::Keyboard::enter();
    ASSERT_EQ(vqtest::Keyboard::focused(), f->cno) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::typeEnter("SUPP");
    ASSERT_EQ(vqtest::Keyboard::focused(), f->tsaleac) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::typeEnter("JOB");
    EXPECT_EQ(f->tjobname->text(), "Job work charges");
    EXPECT_TRUE(f->tjobname->isReadOnly());
    EXPECT_NE(vqtest::Keyboard::focused(), f->tjobname) << vqtest::Keyboard::focusPath().toStdString();
    // The first item's code, typed where Enter left the cursor: the grid's.
    vqtest::Keyboard::type("I1");
    EXPECT_EQ(f->tjobname->text(), "Job work charges");
    EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::enter();
    vqtest::Keyboard::enter();
    vqtest::Keyboard::typeEnter("B1");
    vqtest::Keyboard::typeEnter("2");
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'FI0001' and tc = 'FI' and saleac = 'JOB' and acode = 'SUPP'"), 1);
    f = openForm("FI", "FI0001", true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tsaleac->text().trimmed(), "JOB");
    EXPECT_EQ(f->tjobname->text(), "Job work charges");
    EXPECT_TRUE(f->tjobname->isReadOnly());
    // Without an account the name box takes typing again.
    vqtest::Keyboard::pressButton(f->CMDEdit);
    script().cancelInput();
    vqtest::Keyboard::fill(f->tsaleac, "");
    EXPECT_FALSE(f->tjobname->isReadOnly());
}

// A code typed into the date by mistake (Enter from Job No lands there) is
// refused once; the box then holds its date: Enter takes it as it stands, or
// a date typed replaces it.
TEST_F(ProductionForm, DateRefusesATypedCodeOnceThenHoldsADate)
{
    for (const bool typeOver : {false, true}) {
        SCOPED_TRACE(typeOver ? "typed over" : "taken as it stands");
        frmisrcprod* f = openForm("FI");
        ASSERT_TRUE(f);
        vqtest::Keyboard::pressButton(f->CMDADD);
        vqtest::Keyboard::retype("FI0001");
        vqtest::Keyboard::enter();
        ASSERT_EQ(vqtest::Keyboard::focused(), f->zuDate1) << vqtest::Keyboard::focusPath().toStdString();
        const QDate shown = f->zuDate1->date();
        script().clearRecords();
        vqtest::Keyboard::typeEnter("SUPP");   // the party's code, one box early
        EXPECT_EQ(messages(), QStringList{"Not a valid date!!"});
        ASSERT_EQ(vqtest::Keyboard::focused(), f->zuDate1) << vqtest::Keyboard::focusPath().toStdString();
        EXPECT_EQ(f->zuDate1->date(), shown);
        EXPECT_EQ(f->zuDate1->text(), shown.toString(QStringLiteral("dd/MM/yyyy")));
        if (typeOver)
            vqtest::Keyboard::typeEnter("15/04/2024");
        else
            vqtest::Keyboard::enter();
        EXPECT_EQ(messages(), QStringList{"Not a valid date!!"}) << "refused once";
        EXPECT_EQ(vqtest::Keyboard::focused(), f->cno) << vqtest::Keyboard::focusPath().toStdString();
        EXPECT_EQ(f->zuDate1->date(), typeOver ? QDate(2024, 4, 15) : shown);
        script().answerMsg(ui::MsgResult::Yes);
        vqtest::Keyboard::esc();
    }
}

TEST_F(ProductionForm, ReceiptFromFactoryTakesTheExpiryAndCostOfItsIssue)
{
    vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where codefld1 = 'B1'", {QDateTime(QDate(2028, 5, 31), QTime(0, 0))});
    vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where codefld1 = 'C1'", {QDateTime(QDate(2028, 8, 31), QTime(0, 0))});
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0001");
    keyInLine("I1", "B1", 4);
    nextLine(f);
    keyInLine("M2", "C1", 2);
    vqtest::Keyboard::pressButton(f->CMDOK);
    ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();

    f = openForm("FR");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->tissue->isVisibleTo(f));
    keyInHeader(f, "FR0001");
    vqtest::Keyboard::focusOn(f->tissue);
    vqtest::Keyboard::typeEnter("FI0001");
    vqtest::Keyboard::press(Qt::Key_F9);
    keyInLine("P1", "PB1", 10);
    EXPECT_EQ(f->cellText(1, "ExpiryDt"), "31/05/2028");
    EXPECT_EQ(f->cellText(1, "Rate"), "14");
    script().clearRecords();
    vqtest::Keyboard::typeEnter("30/06/2028");
    EXPECT_EQ(messages(), QStringList{"Expiry date of item 'P1' cannot be later than 31/05/2028, the earliest expiry "
                                      "of the material issued for it"});
    vqtest::Keyboard::retype("30/04/2028");
    vqtest::Keyboard::enter();
    EXPECT_EQ(f->cellText(1, "ExpiryDt"), "30/04/2028");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'FR0001' and tc = 'FR' and pbillno = 'FI0001'"), 1);
    EXPECT_EQ(conn().scalar("select expdt from StoreBillTr where billno = 'FR0001'").toDateTime().date(),
              QDate(2028, 4, 30));
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'FR0001'"), 14);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where billno = 'FR0001'"), 140);

    // Opened again it shows the issue, the expiry and the rate as saved.
    f = openForm("FR", "FR0001", true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tissue->text(), "FI0001");
    EXPECT_EQ(f->cellText(1, "ExpiryDt"), "30/04/2028");
    EXPECT_EQ(f->cellText(1, "Rate"), "14");
}

TEST_F(ProductionForm, IssueBeyondTheStockOfABatchIsRefusedAndNothingSaved)
{
    frmisrcprod* f = openForm("IA");
    ASSERT_TRUE(f);
    keyInHeader(f, "IA0001");
    keyInLine("I1", "B1", 3);
    nextLine(f);
    keyInLine("I1", "B2", 6);
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_FALSE(messages().contains("Entries saved"));
    EXPECT_TRUE(messages().join('|').contains("Available Qty = 5")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "tc = 'IA'"), 0);
    EXPECT_EQ(count("StoreBillTr", "tc = 'IA'"), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
    // The window keeps what was typed, in entry, the cursor on the line refused.
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->CMDOK->isVisible());
    EXPECT_EQ(f->cellText(2, "qty"), "6");
    EXPECT_EQ(f->MSHFlexGrid1->row(), 2);
    // Corrected, it saves.
    EXPECT_EQ(f->MSHFlexGrid1->col(), f->gridCol("qty"));
    EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::typeEnter("5");
    EXPECT_EQ(f->cellText(2, "qty"), "5");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 0);
}

// Refused from either page, the Items page comes forward with the cursor
// on the refused line's quantity, and the next key typed goes there.
TEST_F(ProductionForm, ARefusalFromEitherPageLandsOnTheRefusedQuantity)
{
    for (const auto& page : vqtest::kDocumentPages) {
        SCOPED_TRACE(page.page);
        frmisrcprod* f = openForm("IA");
        ASSERT_TRUE(f);
        keyInHeader(f, "IA0001");
        keyInLine("I1", "B1", 3);
        nextLine(f);
        keyInLine("I1", "B2", 6);
        vqtest::Keyboard::press(page.key);
        auto* tabs = f->findChild<QTabWidget*>("tab1");
        ASSERT_EQ(tabs->currentIndex(), page.index);
        script().clearRecords();
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().join('|').contains("Available Qty = 5")) << messages().join('|').toStdString();
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(std::pair(f->MSHFlexGrid1->row(), f->MSHFlexGrid1->col()), std::pair(2, f->gridCol("qty")));
        EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::typeEnter("5");
        EXPECT_EQ(f->cellText(2, "qty"), "5");
        EXPECT_EQ(count("StoreBill", "tc = 'IA'"), 0);
        delete f;
    }
}

TEST_F(ProductionForm, EscAsksBeforeAnEntryIsLostAndClosesABrowsedWindowAtOnce)
{
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0007");
    keyInLine("I1", "B1", 1);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::esc();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(messages().value(0), "Leave this entry without saving it?");
    // No is the question's default: Enter on it keeps the entry.
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_EQ(f->cellText(1, "icode"), "I1");
    // Browsing, Esc closes without a question.
    f = openForm("FI");
    ASSERT_TRUE(f);
    script().clearRecords();
    vqtest::Keyboard::esc();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(ProductionForm, ChecksOfOkKeepTheEntry)
{
    frmisrcprod* f = openForm("FR");
    ASSERT_TRUE(f);
    keyInHeader(f, "FR0009");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(messages().value(0), "Please enter atleast one item");
    vqtest::Keyboard::press(Qt::Key_F9);
    keyInLine("P1", "PB9", 2);
    vqtest::Keyboard::focusOn(f->cno);
    vqtest::Keyboard::retype("");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Cannot leave the client field blank")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill"), 0);
}

TEST_F(ProductionForm, F4FillsTheGridFromAProcess)
{
    conn().execute("insert into procmain (Code, Name) values ('ORS', 'ORS packing')");
    conn().execute("insert into proctr (pcode, icode, RI, QTY, KGS) values ('ORS', 'I1', 'R', 1.5, null)");
    conn().execute("insert into proctr (pcode, icode, RI, QTY, KGS) values ('ORS', 'M2', 'R', 2, 1)");
    conn().execute("insert into proctr (pcode, icode, RI, QTY, KGS) values ('ORS', 'P1', 'I', 1, 0)");
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0003");
    keyInLine("N1", "", 1);
    vqtest::Keyboard::answerByKeys(script(), "frmprcsfrm", [] {
        vqtest::Keyboard::typeEnter("ORS");
        vqtest::Keyboard::retype("2");
        vqtest::Keyboard::enter();
        vqtest::Keyboard::enter();   // Ok
    });
    vqtest::Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(f->cellText(2, "icode"), "I1");
    EXPECT_EQ(f->cellText(2, "qty"), "3");
    EXPECT_EQ(f->cellText(2, "descr"), "SALINE");
    EXPECT_EQ(f->cellText(3, "icode"), "M2");
    EXPECT_EQ(f->cellText(3, "qty"), "4");
    EXPECT_EQ(f->MSHFlexGrid1->rows(), 5) << "one empty row follows the filled ones";
    EXPECT_TRUE(f->hasLineRecord(3));
    // Cancel in the chooser leaves the grid as it is.
    vqtest::Keyboard::answerByKeys(script(), "frmprcsfrm", [] { vqtest::Keyboard::esc(); });
    vqtest::Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(f->MSHFlexGrid1->rows(), 5);
}

TEST_F(ProductionForm, EveryKindFitsTheSmallScreen)
{
    for (const char* kind : {"FI", "FR", "IA", "JR"}) {
        frmisrcprod* f = openForm(kind);
        ASSERT_TRUE(f);
        const QStringList faults = vqtest::screenFitFaults(f);
        EXPECT_TRUE(faults.isEmpty()) << kind << ": " << faults.join('\n').toStdString();
        EXPECT_EQ(f->tnet->isVisibleTo(f), QLatin1String(kind) == QLatin1String("JR")) << kind;
        // Every Alt letter names one command, browsing and entering.
        EXPECT_TRUE(vqtest::shortcutClashes(f).isEmpty()) << kind << ": " << vqtest::shortcutClashes(f).join(' ').toStdString();
        vqtest::Keyboard::pressButton(f->CMDADD);
        EXPECT_TRUE(vqtest::shortcutClashes(f).isEmpty()) << kind << ": " << vqtest::shortcutClashes(f).join(' ').toStdString();
    }
}

} // namespace
} // namespace productiontest

namespace productiontest {
namespace {

// A receipt from job work priced by keys: the row amount at the rate
// brought to hundredths, a percentage discount typed on the second tab, the
// round-off, and the voucher of what the window shows.
TEST_F(ProductionForm, JobWorkReceiptTotalsAndVoucherByKeys)
{
    conn().execute("insert into billhdma (code, Type, Name, drcr, vcode, amtp, roundf, formula) values "
                   "('DISC', 'N', 'Discount', 'C', '', 'Y', 'N', '{XAMT}')");
    conn().execute("insert into billhdma (code, Type, Name, drcr, vcode, amtp, roundf, formula) values "
                   "('RO', 'N', 'Round off', 'D', 'RO', 'N', 'N', '')");
    conn().execute("insert into billhduse (tc, bcode, pos) values ('JR', 'DISC', 1)");
    conn().execute("insert into billhduse (tc, bcode, pos) values ('JR', 'RO', 2)");
    conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('RO', 'Round off', 'GR', 'SG', 0)");
    frmisrcprod* f = openForm("JR");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->gridCol("Rate"), 4);
    EXPECT_EQ(f->gridCol("sitem"), 6);
    keyInHeader(f, "JR0001");
    keyInLine("P1", "PJ1", 3, 12.345);
    EXPECT_EQ(f->cellText(1, "amt"), "37.02");
    EXPECT_DOUBLE_EQ(f->grossTotal(), 37.02);
    vqtest::Keyboard::fill(f->tsaleac, "JOB");
    EXPECT_EQ(f->tjobname->text(), "Job work charges");
    vqtest::Keyboard::press(Qt::Key_F12);
    QWidget* perc = vqtest::Keyboard::focused();
    ASSERT_EQ(perc->objectName(), "zubheadp_DISC") << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::retype("10");
    vqtest::Keyboard::tab();
    EXPECT_EQ(f->heads().item("DISC").cntVal->text(), "3.7");
    EXPECT_EQ(f->tamt->text().trimmed(), "33.32");
    EXPECT_EQ(f->heads().item("RO").cntVal->text().trimmed(), "-.32");
    EXPECT_EQ(f->tnet->text(), "33");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and acode = 'SUPP' and drcr = 'C' and amt = 33"), 1);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and acode = 'JOB' and drcr = 'D' and amt = 33.32"), 1);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and acode = 'RO' and drcr = 'C' and amt = 0.32"), 1);
    EXPECT_EQ(count("StoreBillHd", "billno = 'JR0001' and tc = 'JR' and hcode = 'DISC' and amtp = 10"), 1);
    // Loaded again, the totals are worked out afresh.
    f = openForm("JR", "JR0001", true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tnet->text(), "33");
    EXPECT_EQ(f->cellText(1, "Rate"), "12.345");
}

} // namespace
} // namespace productiontest

namespace productiontest {
namespace {

// A row of a production document in the item ledger or a register opens it.
TEST_F(ProductionForm, ItemLedgerRowOpensTheProductionDocument)
{
    for (const char* kind : {"FR", "IA"}) {
        const QString no = QString::fromLatin1(kind) + QStringLiteral("0005");
        billing::BillDoc d = doc(kind, no, {{"I1", "B1", 1}});
        ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
        first::openDocumentFromItemLedger(kind, no, "S1");
        frmisrcprod* f = current();
        ASSERT_TRUE(f) << kind;
        EXPECT_EQ(f->tc, kind);
        EXPECT_FALSE(f->isNewDocument());
        EXPECT_EQ(f->cellText(1, "icode"), "I1");
        delete f;
    }
}

} // namespace
} // namespace productiontest

namespace productiontest {
namespace {

// F6 on the grid deletes the current line after the question: No keeps
// it, Yes blanks it (red), drops its record and moves to the next row; F6
// in a header field does nothing.
TEST_F(ProductionForm, F6DeletesTheCurrentLineAfterTheQuestion)
{
    frmisrcprod* f = openForm("FI");
    ASSERT_TRUE(f);
    keyInHeader(f, "FI0004");
    keyInLine("I1", "B1", 2);
    nextLine(f);
    keyInLine("M2", "C1", 1);
    f->MSHFlexGrid1->setRowCol(1, 0);
    f->runtime().setFocusUnchecked(f->MSHFlexGrid1);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(messages().value(0), "Are you sure you want to delete the entry SALINE");
    EXPECT_TRUE(f->hasLineRecord(1));
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_FALSE(f->hasLineRecord(1));
    EXPECT_EQ(f->cellText(1, "icode"), "");
    EXPECT_EQ(f->cellText(1, "qty"), "0");
    // The cursor on the next line's item, in the grid.
    EXPECT_EQ(std::pair(f->MSHFlexGrid1->row(), f->MSHFlexGrid1->col()), std::pair(2, 0));
    EXPECT_TRUE(f->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    script().clearRecords();
    vqtest::Keyboard::focusOn(f->cname);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_TRUE(messages().isEmpty());
    // Saved, only the live line goes to the stock.
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(count("StoreBillTr", "billno = 'FI0004'"), 1) << messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
    EXPECT_DOUBLE_EQ(batchStock("M2", "C1"), 7);
}

} // namespace
} // namespace productiontest
