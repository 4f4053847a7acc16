// Cancelling a pending goods receipt from its window, and moving a posted
// one to another date.
#include "grn_fixture.h"
#include "Keyboard.h"

#include "controls/lISTfORM.h"
#include "documents/grn/grndate.h"

namespace grntest {
namespace {

// Follows one receipt from pending to cancelled, then a second one that is approved on saving. A
// pending receipt lives in VQStore_SBillDoc and VQStore_SbillDoctr, and cancelling keeps its rows:
// the working figures go to zero, the typed ones stay in the org columns, and the status becomes
// 2. An approved receipt, with GRNStatus 1, gets a message pointing to Approved GRN instead.
TEST_F(GrnTest, PendingReceiptIsCancelledWithAReasonAndApprovedOneIsRefused)
{
    // The step has to exist before OK is pressed: with an approval path the save leaves the
    // receipt at status 0, without one it is approved at once and could not be cancelled here.
    addStep("PU", "CHECK", "STORE");
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "4", "5"});
    pressOK();
    ASSERT_EQ(ctl()->bno->text(), "GRA0000001");
    // Read before the cancellation, which sets ramt to 0; the same amount must turn up in orgramt
    // afterwards.
    const double net = number("select ramt from VQStore_SBillDoc");

    // Not a manager: only the manager message, nothing asked.
    gUserRole = "USER";
    // Messages pile up from the save onwards, so the record is emptied before each action whose
    // whole list of messages is compared.
    script().clearRecords();
    ctl()->GrnCaccelBill();
    EXPECT_EQ(messages(), QStringList{"You need Manager password to access this option"});
    gUserRole = "MANAGER";

    // Both answers are queued before the click, because the click runs through the question and
    // the reason dialog before it returns. Yes goes to the question, then the handler fills in the
    // reason and presses Command1.
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmUnApprovedReciptCancel", [](QDialog* d) {
        d->findChild<QLineEdit*>("txtreasion")->setText("wrong supplier's lot");
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
    form->findChild<QPushButton*>("cmdCancelation")->click();
    EXPECT_EQ(status("GRA0000001", "PU"), 2);
    // The reason holds an apostrophe, so it is passed as a bound value; set inside the quoted SQL
    // text it would end the literal early.
    EXPECT_EQ(count("VQStore_SBillDoc", "billcancel = 1 and amt = 0 and ramt = 0 and cancelreason = ?",
                    {QStringLiteral("wrong supplier's lot")}),
              1);
    EXPECT_DOUBLE_EQ(number("select orgramt from VQStore_SBillDoc"), net);
    // The line was typed with 4: orgqty keeps that 4 while qty drops to 0, so a cancelled line
    // counts for nothing yet still shows what was received.
    EXPECT_DOUBLE_EQ(number("select orgqty from VQStore_SbillDoctr"), 4);
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr"), 0);
    // isVisibleTo asks whether the label would show within the form, so the check does not depend
    // on the form itself being on the screen.
    EXPECT_TRUE(ctl()->lblbillcancel->isVisibleTo(form.get()));
    script().clearRecords();
    // A second cancellation stops at its message, ahead of any question or reason dialog: no
    // answer is queued for one here.
    ctl()->GrnCaccelBill();
    EXPECT_EQ(messages(), QStringList{"This bill no is already canceled"});
    script().clearRecords();
    form->onEdit();
    EXPECT_EQ(messages(), QStringList{"This Bill has been canceled, so it can't be edit"});
    EXPECT_FALSE(form->inEntryState());

    // An approved receipt is cancelled where approved receipts live.
    conn().execute("delete from Store_Appdeptr");
    // With Store_Appdeptr emptied there is no step left to wait for, so this save approves and
    // posts the receipt by itself.
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "1", "5"});
    pressOK();
    ASSERT_EQ(ctl()->GRNStatus, 1);
    script().clearRecords();
    ctl()->GrnCaccelBill();
    EXPECT_EQ(messages(), QStringList{"The GRN is already been approved, so can't be cancelled. Please, go to Approved "
                                      "GRN and cancel GRN there."});
}

// A move has to reach four tables: the posted header and line (StoreBill, StoreBillTr) and the
// document they came from (VQStore_SBillDoc, VQStore_SbillDoctr). Two refusals come first, for an
// empty reason and for a date out of range, and each must leave the log table
// VQSTORE_CHANGEDATEGRN empty.
TEST_F(GrnTest, DateOfPostedReceiptMovesEverywhereAndIsLogged)
{
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "4", "5"});
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1);

    grn::frmGRNDate f;
    f.txtGrNo->setText("GRA0000001");
    vqtest::Keyboard::pressButton(&f, "cmdShow");
    EXPECT_EQ(f.lblOldDate->text(), "02/Apr/2024");
    EXPECT_EQ(f.lblVendor->text().trimmed(), "Ledger SUPP");
    ASSERT_TRUE(f.cmdChangeDate->isEnabled());
    script().clearRecords();
    f.cmdChangeDate->click();
    EXPECT_EQ(messages(), QStringList{"Please fill the Reason"});
    EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN"), 0);

    // A date in the closed period is refused.
    gLockDateFrom = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    // The range runs from 1 April 2024 to 31 March 2025. The date tried below, 5 April 2025, lies
    // five days past its end and is refused with a message giving the range.
    gLockDateTo = QDate(2025, 3, 31);
    f.txtreason->setText("typed a day late; it's fixed");
    f.zunewdate->setDateTime(QDateTime(QDate(2025, 4, 5), QTime(15, 30)));
    script().clearRecords();
    f.cmdChangeDate->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("Date can be between"));
    EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN"), 0);

    // 1 April 2024 is the first day of the range and is accepted, so the lower end counts as
    // inside. The box holds 15:30, but the rows are looked up at midnight: the time of day must be
    // dropped, or a search by StoreDate for the day would miss them.
    f.zunewdate->setDateTime(QDateTime(QDate(2024, 4, 1), QTime(15, 30)));
    script().clearRecords();
    f.cmdChangeDate->click();
    EXPECT_EQ(messages(), QStringList{"Successfully Changed Date"});
    EXPECT_FALSE(f.cmdChangeDate->isEnabled());
    const QVariantList day{conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))};
    // One line was received, so each table has exactly one row on the new day; a table left behind
    // by the move would count 0 and is named in the failure.
    for (const char* t : {"StoreBill", "StoreBillTr", "VQStore_SBillDoc", "VQStore_SbillDoctr"})
        EXPECT_EQ(count(QString::fromLatin1(t), "StoreDate = ?", day), 1) << t;
    EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN", "billno = 'GRA0000001' and reason = ? and username = 'clerk'",
                    {QStringLiteral("typed a day late; it's fixed")}),
              1);
}

// The number box: a number no goods receipt has opens the list of them, and
// what the clerk chooses there (nothing, after Esc) takes its place.
TEST_F(GrnTest, UnknownNumberOpensTheListOfReceiptsAndTheChoiceLandsInTheBox)
{
    // Two receipts are needed so that the one the list stands on first, GRA0000001, differs from
    // the one some cases choose, GRA0000002.
    for (const char* qty : {"4", "6"}) {
        openNew();
        fillHeader();
        enterLine(blockRow(0), {"N1", "", "", qty, "5"});
        pressOK();
    }
    ASSERT_EQ(count("StoreBill", "tc = 'PU'"), 2);
    // A purchase return of the same supplier.
    conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, StoreDate) values ('PRA0000001', 'PR', 'I', "
                   "'S1', 'SUPP', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 3), QTime(0, 0)))});
    // The return sits in StoreBill beside the receipts and under the same supplier; what sets it
    // apart is its tc and RI, so its number must be treated as unknown here.
    const QString returnNo = QStringLiteral("PRA0000001");

    struct Case {
        const char* name;
        QString typed;
        const char* chosen;   // typed into the list, then Enter; nullptr: Esc; "-": no list may open
        QString result;
    };
    // In the first row the lower-case number is found and comes back in capitals with no list. In
    // the second, GRA0000009 is unknown, the list opens, GRA0000002 is typed there and Enter puts
    // it in the box. The last row leaves the list by Esc, and the unknown number does not stay
    // behind: the box ends up empty.
    const Case cases[] = {
        {"a receipt's number goes without a list", "gra0000001", "-", "GRA0000001"},
        {"an unknown number: the list", "GRA0000009", "GRA0000002", "GRA0000002"},
        {"a purchase return is no receipt", returnNo, "GRA0000001", "GRA0000001"},
        {"a quote is data", "x'; drop table StoreBill; --", "GRA0000002", "GRA0000002"},
        {"Esc empties the box", "GRA0000009", nullptr, ""},
    };
    grn::frmGRNDate f;
    f.show();
    vqtest::Keyboard::activate(&f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so captions still being empty after the fill shows that no list
        // opened.
        QStringList captions, orders;
        QStringList offered;
        // A null chosen turns into a null QString, which differs from "-", so the Esc case gets a
        // handler too.
        if (QString(c.chosen) != "-")
            vqtest::Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
                // The cast is unchecked; it rests on the handler being queued under the name
                // lISTfORM.
                auto* list = static_cast<controls::lISTfORM*>(d);
                captions << d->windowTitle();
                orders = list->orderNames();
                // The supplier's name sorts the list (a column of the joined
                // ledger), then the number again.
                for (const char* order : {"Client.Name", "Billno"})
                    for (auto* b : d->findChildren<QPushButton*>("Command0"))
                        if (b->property("tag").toString() == QLatin1String(order)) {
                            // The order buttons share the name Command0 and are told apart by
                            // their tag. Client.Name is pressed first and Billno last, so the list
                            // is back in number order when its current row is read below.
                            vqtest::Keyboard::pressButton(b);
                            EXPECT_EQ(list->corder, QLatin1String(order));
                        }
                offered << list->currentValue("billno").toString().trimmed();
                if (!c.chosen) {
                    // Returning here keeps the null chosen from reaching the typing below.
                    vqtest::Keyboard::esc();
                    return;
                }
                vqtest::Keyboard::type(c.chosen);
                vqtest::Keyboard::enter();
            });
        script().clearRecords();
        // The list opens and closes while the box is being filled, so the handler had to be queued
        // beforehand and its results can be read on the next line.
        vqtest::Keyboard::fill(f.txtGrNo, c.typed);
        EXPECT_EQ(f.txtGrNo->text(), c.result);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        if (QString(c.chosen) == "-") {
            EXPECT_TRUE(captions.isEmpty());
            continue;
        }
        // Comparing with a list of one caption also proves that the list opened once, not twice,
        // for one entry.
        EXPECT_EQ(captions, QStringList{"Choose GRN No"});
        EXPECT_EQ(orders, (QStringList{"Billno", "Client.Name", "StoreDate"}));
        EXPECT_EQ(offered, QStringList{"GRA0000001"});   // receipts only, by number
        // Two receipts and one return: the count stays 3 in the case whose typed text carries a
        // drop table, which shows that the text was not run as SQL.
        EXPECT_EQ(count("StoreBill"), 3);
    }
    // The chosen number is the one Show shows.
    vqtest::Keyboard::answerByKeys(script(), "lISTfORM", [] { vqtest::Keyboard::typeEnter("GRA0000002"); });
    vqtest::Keyboard::fill(f.txtGrNo, "GRA0000009");
    script().clearRecords();
    vqtest::Keyboard::pressButton(&f, "cmdShow");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.lblGrno->text(), "GRA0000002");
    // Once a receipt is shown the number box is locked, so the number cannot be altered between
    // looking at the old date and changing it.
    EXPECT_FALSE(f.txtGrNo->isEnabled());
    EXPECT_TRUE(f.cmdChangeDate->isEnabled());
}

// The receipt's stock moves with its date: an issue it fed may not be left
// without stock on the days between.
// List in the receipt window offers the kind's own documents, by number,
// under the kind's own caption.
TEST_F(GrnTest, ListOfTheReceiptWindowIsCaptionedByItsKind)
{
    const struct {
        const char* tc;
        const char* caption;
    } kinds[] = {{"PU", "Choose The GRN"}, {"PR", "Choose The Purchase Return"}};
    // Both documents are in the one table, so a list that did not filter by tc would mix the two
    // kinds.
    conn().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, tc, gcode) values ('GRA0000001', 'PU', 'S1'), "
                                  "('PRA0000001', 'PR', 'S1')"));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tc);
        form = std::make_unique<grn::frmGRNdocument>();
        // The kind is set before show(), since the window loads its documents when it is shown.
        form->tc = QString::fromLatin1(k.tc);
        form->show();
        vqtest::Keyboard::activate(form.get());
        QString caption, offered;
        QStringList orders;
        vqtest::Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
            caption = d->windowTitle();
            orders = static_cast<controls::lISTfORM*>(d)->orderNames();
            offered = static_cast<controls::lISTfORM*>(d)->currentValue("billno").toString().trimmed();
            vqtest::Keyboard::esc();
        });
        auto* list = form->findChild<QAbstractButton*>("CMDList");
        ASSERT_NE(list, nullptr);
        // Checked before the shortcut, as a disabled button ignores its key and the failure would
        // then look like a wrong caption.
        ASSERT_TRUE(list->isEnabled());
        vqtest::Keyboard::press(Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(caption, QLatin1String(k.caption));
        EXPECT_TRUE(orders.contains(QStringLiteral("BillNo"), Qt::CaseInsensitive)) << orders.join('|').toStdString();
        EXPECT_EQ(offered, QStringLiteral("%1A0000001").arg(QLatin1String(k.tc) == QLatin1String("PU") ? "GR" : "PR"));
        form.reset();
    }
}

// Stock is judged day by day. The receipt brings 10 on 2 April and the issue takes 8 on 4 April,
// leaving 2. Moved to 6 April, the receipt would leave 4 April at -8, so it is refused; moved to 3
// April, it still comes before the issue and the day ends at 2 again.
TEST_F(GrnTest, ReceiptIsNotMovedPastAnIssueItFed)
{
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "10", "5"});
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1);
    // Eight issued on the third day (the receipt is on 02/Apr).
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, storedate, "
                                     "cancel) values ('DI1', 'DI', 'I', 'N1', '', 'S1', 8, ?, 'N')",
                                     {conn().toBindValue(QDateTime(QDate(2024, 4, 4), QTime(0, 0)))});

    grn::frmGRNDate f;
    f.show();
    vqtest::Keyboard::activate(&f);
    vqtest::Keyboard::fill(f.txtGrNo, "GRA0000001");
    vqtest::Keyboard::pressButton(&f, "cmdShow");
    ASSERT_EQ(f.lblOldDate->text(), "02/Apr/2024");
    vqtest::Keyboard::fill(f.txtreason, "moved to the invoice's day");
    vqtest::Keyboard::fill(f.zunewdate, "06/Apr/2024");
    // Makes sure the typed text was taken as the date meant; otherwise a refusal below could
    // belong to some other day.
    ASSERT_EQ(f.zunewdate->date(), QDate(2024, 4, 6));
    script().clearRecords();
    vqtest::Keyboard::pressButton(&f, "cmdChangeDate");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("Available Qty = 2 on 04/04/2024")) << messages().first().toStdString();
    const QVariantList before{conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(0, 0)))};
    for (const char* t : {"StoreBill", "VQStore_SBillDoc"})
        EXPECT_EQ(count(QString::fromLatin1(t), "StoreDate = ?", before), 1) << t;
    // StoreBillTr also holds the issue DI1, so the receipt's own line is picked by its tc.
    EXPECT_EQ(count("StoreBillTr", "tc = 'PU' and StoreDate = ?", before), 1);
    EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN"), 0);

    // A day before the issue keeps it covered.
    vqtest::Keyboard::fill(f.zunewdate, "03/Apr/2024");
    // The same window goes on after the refusal: the receipt is still shown and the reason still
    // filled in, so just the date is typed again.
    script().clearRecords();
    vqtest::Keyboard::pressButton(&f, "cmdChangeDate");
    EXPECT_EQ(messages(), QStringList{"Successfully Changed Date"});
    EXPECT_EQ(count("StoreBillTr", "tc = 'PU' and StoreDate = ?",
                    {conn().toBindValue(QDateTime(QDate(2024, 4, 3), QTime(0, 0)))}),
              1);
}

// A batch-wise receipt is held batch by batch: the refusal quotes what
// the named batch had, not the item's other batches.
TEST_F(GrnTest, ReceiptOfABatchIsHeldToThatBatchsOwnStock)
{
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"I1", "BX", "2026-12-31", "10", "5"});
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1);
    // Another batch of the item came in earlier; eight of BX issued on the third day.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, storedate, cancel) values "
                 "('OP1', 'OP', 'R', 'I1', 'BY', 'S1', 50, ?, 'N')",
                 {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, storedate, cancel) values "
                 "('DI1', 'DI', 'I', 'I1', 'BX', 'S1', 8, ?, 'N')",
                 {conn().toBindValue(QDateTime(QDate(2024, 4, 4), QTime(0, 0)))});

    // On 4 April the item as a whole has 50 + 10 - 8 = 52 and would still have 42 without this
    // receipt, so a check by item alone would let the move through. BX by itself has 10 - 8 = 2
    // and would fall to -8.
    QString shown;
    const QStringList said = changeDateAsClerk("GRA0000001", "06/Apr/2024", shown);
    ASSERT_EQ(shown, "02/Apr/2024");
    ASSERT_EQ(said.size(), 1);
    const QString m = said.first();
    EXPECT_TRUE(m.contains("Batch No = 'BX'")) << m.toStdString();
    EXPECT_TRUE(m.contains("Available Qty = 2 on 04/04/2024")) << m.toStdString();
    EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN"), 0);
}

// The item's other batch received the same day: the refusal names what BX
// itself has on the day it would go below zero, whatever BY holds.
TEST_F(GrnTest, MovingABatchsReceiptNamesThatBatchsOwnFigure)
{
    struct Case {
        const char* name;
        const char* otherQty;   // BY received on 02/Apr by another receipt
        const char* issued;     // of BX, on 04/Apr
        const char* figure;     // BX's own, on 04/Apr
        bool oneReceipt = false;  // BY a line of BX's receipt, moved with it
    };
    // BX is always received as 10, so its figure is 10 less what was issued: 2 after 8, 0 after
    // 10. BY's 10 or 30 must not enter into it, whether it stands on its own receipt or moves
    // together with BX.
    const Case cases[] = {
        {"BY as much as BX", "10", "8", "Available Qty = 2 on 04/04/2024"},
        {"BY more than BX", "30", "8", "Available Qty = 2 on 04/04/2024"},
        {"BX issued whole", "10", "10", "Available Qty = 0 on 04/04/2024"},
        {"both batches on the one receipt", "30", "8", "Available Qty = 2 on 04/04/2024", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from empty tables, since the receipt lines are counted at the end and
        // the issue is inserted under the same number DI1 every time.
        conn().execute("delete from StoreBill");
        conn().execute("delete from VQStore_SBillDoc");
        conn().execute("delete from VQStore_SbillDoctr");
        vqtest::fixture(conn())->execute("delete from StoreBillTr");
        if (k.oneReceipt) {
            openNew();
            fillHeader();
            enterLine(blockRow(0), {"I1", "BX", "2026-12-31", "10", "5"});
            enterLine(blockRow(1), {"I1", "BY", "2026-12-31", k.otherQty, "5"});
            pressOK();
        } else {
            // std::pair deduces const char* for both members of each pair, so the two have one
            // type and can stand in one braced list.
            for (const auto& [batch, qty] : {std::pair{"BX", "10"}, std::pair{"BY", k.otherQty}}) {
                openNew();
                fillHeader();
                enterLine(blockRow(0), {"I1", batch, "2026-12-31", qty, "5"});
                pressOK();
            }
        }
        // The number is read back instead of assumed, because emptying the tables between cases
        // does not by itself say where numbering goes on.
        const QString bx = conn().scalar("select billno from StoreBillTr where codefld1 = 'BX' and tc = 'PU'").toString();
        ASSERT_FALSE(bx.isEmpty());
        vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, "
                                                        "storedate, cancel) values ('DI1', 'DI', 'I', 'I1', 'BX', 'S1', %1, ?, 'N')")
                                             .arg(QLatin1String(k.issued)),
                                         {conn().toBindValue(QDateTime(QDate(2024, 4, 4), QTime(0, 0)))});
        form.reset();
        QString shown;
        const QStringList said = changeDateAsClerk(bx, "06/Apr/2024", shown);
        ASSERT_EQ(shown, "02/Apr/2024");
        ASSERT_EQ(said.size(), 1);
        const QString m = said.first();
        EXPECT_TRUE(m.contains("Batch No = 'BX'")) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String(k.figure))) << m.toStdString();
        EXPECT_EQ(count("VQSTORE_CHANGEDATEGRN"), 0);
        // Both arrangements have two receipt lines, BX and BY, on 2 April. Where they share one
        // receipt, the refusal must hold back BY's line as well as BX's.
        EXPECT_EQ(count("StoreBillTr", "tc = 'PU' and StoreDate = ?",
                        {conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(0, 0)))}),
                  2);
    }
}

} // namespace
} // namespace grntest

namespace grntest {
namespace {

// A purchase return saved where its code has no approval path posts at once,
// so it is held to the stock the store has.
TEST_F(GrnTest, PurchaseReturnCannotTakeOutMoreThanTheStoreHolds)
{
    // Received from the supplier the return goes back to.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, acode, qty, storedate) values "
                   "('G0', 'PU', 'R', 'N1', '', 'S1', 'SUPP', 3, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 3, 1), QTime(0, 0)))});
    // The store holds 3 of N1. Returning 5 is refused and writes nothing; the same document with 2
    // is saved, posted at once, and leaves 3 - 2 = 1.
    openNew("PR");
    fillHeader();
    // A return line takes its item through the batch chooser.
    script().onModal(QStringLiteral("frmBatchDet"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d->result();
    });
    // Typing the code opens the batch chooser, so its answer had to be queued before this line.
    enterLine(blockRow(0), {"N1", "", "", "5", "5"});
    pressOK();
    EXPECT_FALSE(messages().contains("Bill Not saved"));
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    EXPECT_EQ(count("VQStore_SbillDoctr"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 3);

    // The refused return is still open for entry, so correcting the one cell is enough to save it.
    typeCell(blockRow(0), ucGRN::colQty, "2");
    pressOK();
    // The first number of the series: the refused attempt did not use it up.
    EXPECT_EQ(ctl()->bno->text(), "PRA0000001") << messages().join("|").toStdString();
    EXPECT_EQ(status("PRA0000001", "PR"), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 1);
}

} // namespace
} // namespace grntest
