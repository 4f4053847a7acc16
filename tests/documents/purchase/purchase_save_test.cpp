// The save routines of posted purchases: numbering, one transaction with
// the stock lines, the stock check of a return, the line checks, the
// renumbering, and the record class the approval posting fills.
#include "purchase_fixture.h"

#include "RaceProcess.h"
#include "documents/purchase/CLSGRN.h"

#include <cstdio>

using purchase::SaveOutcome;

// Drives the purchase save, check, load and renumber functions directly, then reads bills, lines
// and stock back from the test database to see what was written. Refusals are judged by the
// returned outcome and message, and by counts and stock staying as they were. The first test is
// the body of a second process: it skips itself unless an environment variable is set, and the
// race test below starts it by name and compares the numbers it prints with its own. The record
// class is tested through its own save method, whose messages arrive as dialogs. Duty, order list
// and expiry rules are plain function calls.
TEST(PurchaseRaceDesktop, SavesWhenStartedByTheRaceTest)
{
    if (qEnvironmentVariable("VQ_PURCHASE_RACE").isEmpty())
        GTEST_SKIP() << "started by the purchase race test only";
    // This process has no fixture, so it sets up by hand the globals a save depends on:
    // connection, database kind, store group and user. They are reset again at the end.
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = "S1";
    gUserName = "keeper";
    ui::ScriptedDialogsScope dialogs;
    // Connecting and setting up come before this wait, so that after the go signal both processes
    // spend their time in the save loops and overlap there.
    vqtest::announceReadyAndWaitForGo();
    QStringList numbers;
    for (int i = 0; i < 5; ++i) {
        purchase::GrnDocument d;
        d.h.tc = "PU";
        d.h.acode = "SUPP";
        d.h.name = "Supplier";
        d.h.saleac = "PURCH";
        d.h.storeDate = QDate(2024, 4, 2);
        purchase::GrnLine l;
        l.code = "N1";
        l.qty = 1;
        d.lines << l;
        const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
        // A failed save goes into the list with its reason, so the parent can show it. A comma in
        // that reason would split into extra entries and stop the parent at its check for five.
        numbers << (r.outcome == SaveOutcome::Saved ? r.billNo : QStringLiteral("FAILED ") + r.message);
    }
    // The parent looks for the word NUMBERS at the start of this line and splits the rest at
    // commas, so the two sides must change together.
    std::printf("NUMBERS %s\n", qPrintable(numbers.join(',')));
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

namespace purchasetest {
namespace {

TEST_F(PurchaseTest, TwoDesktopsSavingAtOnceGetDistinctNumbers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_PURCHASE_RACE", "1");
    vqtest::RaceProcess other;
    // The name must match the suite and test above exactly, because it selects what the second
    // process runs. The variable in extra is what lifts that test's skip.
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "PurchaseRaceDesktop.SavesWhenStartedByTheRaceTest", extra));
    ASSERT_TRUE(other.go());
    QStringList mine;
    for (int i = 0; i < 5; ++i)
        mine << post("PU", {{"N1", "", 1}});
    ASSERT_TRUE(other.finish());
    ASSERT_EQ(other.exitCode(), 0) << other.log();
    // If the line was never printed, value(0) is an empty string, which splits into one entry. The
    // size check then stops the test and shows the other process's log.
    const QStringList theirs = other.linesAfter("NUMBERS").value(0).split(',');
    ASSERT_EQ(theirs.size(), 5) << other.log();
    // A set drops duplicates: five numbers from here and five from the other process make 10 only
    // if none is shared or repeated. The bill count and the stock of 10 then confirm that each
    // one-unit bill was stored once.
    QSet<QString> all(mine.begin(), mine.end());
    for (const QString& n : theirs) {
        EXPECT_FALSE(n.startsWith("FAILED")) << n.toStdString();
        all.insert(n);
    }
    EXPECT_EQ(all.size(), 10);
    EXPECT_EQ(count("StoreBill"), 10);
    EXPECT_DOUBLE_EQ(stock("N1"), 10);
}

// Receipts awaiting approval hold their numbers: a posted bill never takes one.
TEST_F(PurchaseTest, NumberFollowsPendingReceiptsAndATakenNumberIsRefused)
{
    // The pending receipt holds 7, so the next posted bill gets 8. Asking for 7 outright is
    // refused below, and clearNumber tells the caller to drop the number it asked for.
    pendingDoc("GRA0000007", "PU", {{"N1", "", 1}});
    EXPECT_EQ(post("PU", {{"N1", "", 2}}), "GRA0000008");

    purchase::GrnDocument d = bill("PU", {{"N1", "", 2}});
    d.h.billno = "GRA0000007";
    const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
    EXPECT_EQ(int(r.outcome), int(SaveOutcome::Refused));
    EXPECT_TRUE(r.clearNumber);
    EXPECT_TRUE(r.message.startsWith("New Sno generated GRA0000007 already exist in the Table."));
    EXPECT_EQ(count("StoreBill"), 1);

    // The store row's PR column is what the numbering of returns starts from. With it null no
    // number can be formed, and the save refuses instead of storing a bill with a blank one.
    conn().execute("update VqStore set PR = null where code = 'S1'");
    purchase::GrnDocument ret = bill("PR", {{"N1", "", 1}});
    const purchase::SaveResult none = purchase::savePostedPurchase(ret, true, QString(), false);
    EXPECT_EQ(int(none.outcome), int(SaveOutcome::Refused));
    EXPECT_EQ(none.message, "Transaction No cannot be left blank");
}

TEST_F(PurchaseTest, FailedLineLeavesNoBillAndTheNumberUnused)
{
    // From here a line with code BOOM makes the insert fail while other codes still go in. BOOM
    // stands second, so the header and the N1 line are already under way and have to be undone
    // with it.
    forceFailureOn("StoreBillTr");
    purchase::GrnDocument d = bill("PU", {{"N1", "", 3}, {"BOOM", "", 1}});
    const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
    EXPECT_EQ(int(r.outcome), int(SaveOutcome::Failed));
    EXPECT_TRUE(r.message.startsWith("Error inside saving bill ")) << r.message.toStdString();
    // The document is passed by reference, so a number left in it after the failure would be taken
    // as a requested one on the next try. The post below getting GRA0000001 shows that the failed
    // save used up no number.
    EXPECT_TRUE(d.h.billno.isEmpty());
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(count("StoreBillTr"), 0);
    EXPECT_EQ(post("PU", {{"N1", "", 3}}), "GRA0000001");

    // A failed edit leaves the stored bill as it was.
    purchase::GrnDocument e = *purchase::loadPostedPurchase("GRA0000001", "PU");
    // The line is copied before its quantity changes, and the copy becomes the failing one. Had
    // the edit been half applied, the stock would read 30 instead of 3 and the bill would have
    // lost or gained lines.
    e.lines << e.lines[0];
    e.lines[1].code = "BOOM";
    e.lines[0].qty = 30;
    EXPECT_EQ(int(purchase::savePostedPurchase(e, false, "S1", false).outcome), int(SaveOutcome::Failed));
    EXPECT_DOUBLE_EQ(stock("N1"), 3);
    EXPECT_EQ(count("StoreBillTr"), 1);
}

TEST_F(PurchaseTest, ReturnStockCheck)
{
    // The cases below are measured against this stock: 10 of I1 in batch B1 and 6 of N1. They call
    // the check without saving, so one case does not alter the stock for the next.
    post("PU", {{"I1", "B1", 10}, {"N1", "", 6}});
    struct Case {
        const char* name;
        QList<Line> lines;
        bool refused;
        // A null message on a refused case means that the refusal is required but its wording is
        // not compared.
        const char* message;
    };
    const QList<Case> cases = {
        {"batch over stock", {{"I1", "B1", 11}}, true,
         "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available Quantity \r"
         "Available Qty = 10 on 02/04/2024\r(the stock would go below zero on that date)"},
        {"batch of no stock", {{"I1", "B9", 1}}, true, nullptr},
        {"whole batch", {{"I1", "B1", 10}}, false, nullptr},
        {"plain item over stock", {{"N1", "", 7}}, true,
         "Item Code = 'N1' \rmust be less than or equals to the available Quantity \rAvailable Qty = 6 on 02/04/2024\r(the stock would go below zero on that date)"},
        {"quantity 0", {{"N1", "", 0}, {"I1", "B1", 1}}, false, nullptr},
    };
    for (const Case& c : cases) {
        purchase::GrnDocument d = bill("PR", c.lines);
        const auto f = purchase::checkReturnStock(d);
        EXPECT_EQ(f.has_value(), c.refused) << c.name;
        if (f && c.message)
            EXPECT_EQ(f->message, c.message) << c.name;
    }
    // A goods receipt is never checked.
    EXPECT_FALSE(purchase::checkReturnStock(bill("PU", {{"N1", "", 100}})).has_value());

    // A saved return is saved again with its own quantity: its stored lines
    // do not count against it, batch-wise or not.
    const QString ret = post("PR", {{"I1", "B1", 10}, {"N1", "", 6}});
    // The return took the whole stock, 10 and 6, so nothing is left. Saving it again passes only
    // because its own stored lines are added back first; otherwise 10 would be asked of a stock of
    // 0.
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
    purchase::GrnDocument again = *purchase::loadPostedPurchase(ret, "PR");
    EXPECT_EQ(int(purchase::savePostedPurchase(again, false, "S1", false).outcome), int(SaveOutcome::Saved));
    // A second return of the same goods is refused inside the save.
    purchase::GrnDocument second = bill("PR", {{"N1", "", 1}});
    const purchase::SaveResult r = purchase::savePostedPurchase(second, true, QString(), false);
    EXPECT_EQ(int(r.outcome), int(SaveOutcome::Refused));
    ASSERT_TRUE(r.failure.has_value());
    // The failure names the field at fault as well as giving the text, so a window can put its
    // cursor on the right cell.
    EXPECT_EQ(r.failure->field, "qty");
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 1);
}

TEST_F(PurchaseTest, LineChecks)
{
    struct Case {
        const char* name;
        purchase::GrnLine line;
        bool poRequired;
        const char* message;   // nullptr: passes
    };
    // Builds a line of one unit of I1 from the values the checks look at. The batch flag and the
    // batch text are separate, since a line may need a batch and have none.
    auto line = [](const char* batch, int isBatch, const char* expiry, double perPack, const char* po) {
        purchase::GrnLine l;
        l.code = "I1";
        l.batch = batch;
        l.isBatch = isBatch;
        l.expiry = expiry;
        l.qtyPerPack = perPack;
        l.poNo = po;
        l.qty = 1;
        return l;
    };
    const QList<Case> cases = {
        {"batch missing", line("", 1, "", 0, ""), false, "Item 'I1' requires Batch No"},
        {"batch not needed", line("", 0, "", 0, ""), false, nullptr},
        {"expiry before GRN date", line("B", 1, "01/Apr/2024", 0, ""), false,
         "Expiry date of item 'I1' must be greater than or equals to GRN Date"},
        {"expiry on GRN date", line("B", 1, "02/Apr/2024", 0, ""), false, nullptr},
        {"pack without expiry", line("B", 1, "", 10, ""), false,
         "Expiry date of item 'I1' must be greater than or equals to GRN Date"},
        // An expiry belongs to a batch: a line without one is asked none,
        // and one left on it is no expiry of the line.
        {"pack without batch or expiry", line("", 0, "", 10, ""), false, nullptr},
        {"past expiry on a line without batch", line("", 0, "01/Apr/2024", 10, ""), false, nullptr},
        {"order required", line("B", 1, "", 0, ""), true, "Item 'I1' requires PURCHASE ORDER No."},
        {"order given", line("B", 1, "", 0, "PO1"), true, nullptr},
    };
    for (const Case& c : cases) {
        // The bill starts without lines and takes its date from the fixture, 2 April 2024. An
        // expiry of 1 April is therefore refused and one of 2 April passes, as the limit itself is
        // allowed. A blank expiry is refused when the line has a quantity per pack, here 10, and
        // accepted when that is 0.
        purchase::GrnDocument d = bill("PU", {});
        d.lines << c.line;
        const auto f = purchase::checkPurchaseLines(d, c.poRequired);
        if (!c.message)
            EXPECT_FALSE(f.has_value()) << c.name;
        else
            EXPECT_EQ(f ? f->message : QString("passed"), c.message) << c.name;
    }
}

TEST_F(PurchaseTest, EditRefusedForAnotherStoreOrACancelledBill)
{
    const QString no = post("PU", {{"N1", "", 5}});
    purchase::GrnDocument d = *purchase::loadPostedPurchase(no, "PU");
    d.lines[0].qty = 9;
    // The third argument is the store group doing the edit. The bill belongs to S1, so S2 is
    // turned away before the quantity of 9 is written.
    EXPECT_EQ(purchase::savePostedPurchase(d, false, "S2", false).message, "Store Group mismatch");
    // The document was read before this update and knows nothing of the cancellation, so the save
    // has to look at the stored row to refuse it.
    conn().execute("update StoreBill set billcancel = 1 where billno = ?", {no});
    EXPECT_EQ(purchase::savePostedPurchase(d, false, "S1", false).message,
              "This Bill has been canceled, so it can't be edit");
    EXPECT_DOUBLE_EQ(stock("N1"), 5);
}

TEST_F(PurchaseTest, RenumberMovesTheBillAndItsLinesTogether)
{
    const QString a = post("PU", {{"N1", "", 5}});
    const QString b = post("PU", {{"N1", "", 1}});
    QString message;
    // Bill b holds the wanted number, so the move is refused. A number of blanks counts as no
    // number. Neither refusal changes bill a, which the successful move below still finds.
    EXPECT_FALSE(purchase::renumberPurchase(a, b, "PU", message));
    EXPECT_EQ(message, "Sorry this number already exists");
    EXPECT_FALSE(purchase::renumberPurchase(a, " ", "PU", message));
    EXPECT_EQ(message, "Please enter Billno ");
    ASSERT_TRUE(purchase::renumberPurchase(a, "GRX0000001", "PU", message)) << message.toStdString();
    EXPECT_EQ(count("StoreBill", "billno = ?", {a}), 0);
    EXPECT_EQ(count("StoreBillTr", "billno = ?", {a}), 0);
    // The 5 units are found under the new number and none under the old. Stock stays at 5 + 1 = 6,
    // since renumbering moves no goods.
    EXPECT_DOUBLE_EQ(billQty("GRX0000001"), 5);
    EXPECT_DOUBLE_EQ(stock("N1"), 6);
}

TEST_F(PurchaseTest, RecordClassChecksAndWrites)
{
    struct Case {
        const char* name;
        // Each case spoils one field of an otherwise valid record, so the message can come from
        // that field alone. A missing number has two wordings, one for an update and one for a new
        // entry, which is why newEntry is part of the case.
        std::function<void(CLSGRN&)> change;
        bool newEntry;
        const char* message;
    };
    const QList<Case> cases = {
        {"update without number", [](CLSGRN& g) { g.billno.clear(); }, false, "Please enter the Sno."},
        {"no client code", [](CLSGRN& g) { g.clientcode = " "; }, true, "Client Code is empty"},
        {"no account", [](CLSGRN& g) { g.saleac.clear(); }, true, "Purchase A/C is empty "},
        {"no name", [](CLSGRN& g) { g.clientname.clear(); }, true, "Client name is empty  "},
        {"tax without category", [](CLSGRN& g) { g.staxamt = 0.01; }, true, " sal tax category is empty "},
        {"no code", [](CLSGRN& g) { g.tc.clear(); }, true, "TC is Blank "},
        {"new without number", [](CLSGRN& g) { g.billno.clear(); }, true, " Billno is empty"},
    };
    auto record = [] {
        CLSGRN g;
        g.billno = "GRA0000050";
        g.gcode = "S1";
        g.clientcode = "SUPP";
        g.clientname = "Supplier";
        g.saleac = "PURCH";
        g.tc = "PU";
        g.ri = "R";
        g.status = 1;
        g.StoreDate = QDateTime(QDate(2024, 4, 2), QTime(0, 0));
        itemtr l;
        l.Icode = "N1";
        l.QTY = 4;
        l.tc = "PU";
        l.ri = "R";
        g.itemcollectiontr = ItemLines{l};
        return g;
    };
    for (const Case& c : cases) {
        CLSGRN g = record();
        c.change(g);
        // Clearing the recorded dialogs first makes sure that the last message belongs to this
        // case and not to the one before.
        script().clearRecords();
        EXPECT_FALSE(g.saveData(c.newEntry, true)) << c.name;
        EXPECT_EQ(script().lastMessage().text, c.message) << c.name;
    }
    EXPECT_EQ(count("StoreBill"), 0);

    // The unspoiled record saves, which shows that the refusals above came from the changed field
    // and not from the base record.
    CLSGRN g = record();
    ASSERT_TRUE(g.saveData(true, true)) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'GRA0000050'"), 1);
    // The line was given no bill number of its own, so the one stored with it comes from the
    // record.
    EXPECT_EQ(value("select billno from StoreBillTr where icode = 'N1'").toString().trimmed(), "GRA0000050");
    EXPECT_DOUBLE_EQ(stock("N1"), 4);
    // The same number again, under any code, is refused.
    CLSGRN twice = record();
    twice.tc = "PR";
    EXPECT_FALSE(twice.saveData(true, true));
    EXPECT_EQ(script().lastMessage().text, "New Sno generated GRA0000050 already exist in the Table. ");
    // An update of another store's bill writes nothing.
    CLSGRN other = record();
    other.gcode = "S2";
    other.clientname = "Changed";
    // The first argument false makes this an update. The store is compared with that of the stored
    // bill before anything is written, so the name stays Supplier.
    EXPECT_FALSE(other.saveData(false, true));
    EXPECT_EQ(script().lastMessage().text, "Store Group mismatch");
    EXPECT_EQ(value("select name from StoreBill where billno = 'GRA0000050'").toString().trimmed(), "Supplier");
}

TEST(PurchaseRules, ExciseOrderListExpiry)
{
    // By quantity the duty is rate times units, 2.5 x 14 = 35. By amount it is a percentage, 10%
    // of 1500 = 150, and a blank basis is treated the same way. A fifth argument replaces the
    // amount as the base: 10% of 200 = 20.
    EXPECT_DOUBLE_EQ(purchase::exciseDuty("Qty", 2.5, 14, 0), 35);
    EXPECT_DOUBLE_EQ(purchase::exciseDuty("Amount", 10, 0, 1500), 150);
    EXPECT_DOUBLE_EQ(purchase::exciseDuty("", 10, 0, 1500), 150);
    EXPECT_DOUBLE_EQ(purchase::exciseDuty("Amount", 10, 0, 1500, 200.0), 20);
    // Numbers are trimmed and compared without regard to case, the first spelling is kept, and
    // blanks are dropped.
    EXPECT_EQ(purchase::orderNumberList({"PO1", " po1 ", "", "PO2", "PO1"}), "PO1,PO2");
    EXPECT_EQ(purchase::orderNumberList({"", ""}), "");
    QString t = "5/Mar/2026";
    EXPECT_TRUE(purchase::normaliseExpiry(t));
    EXPECT_EQ(t, "05/Mar/2026");
    // A blank expiry is valid. Text that is no date is refused and left as typed, so the user can
    // correct it.
    t = "  ";
    EXPECT_TRUE(purchase::normaliseExpiry(t));
    t = "abc";
    EXPECT_FALSE(purchase::normaliseExpiry(t));
    EXPECT_EQ(t, "abc");
}

TEST_F(PurchaseTest, OpenOrderLinesAndAutoBatch)
{
    EXPECT_EQ(purchase::nextAutoBatch(), "B00001");
    conn().execute("insert into OrderM (billno, tc, RI, acode) values ('PO1', 'PE', 'O', 'SUPP')");
    conn().execute("insert into Ordertr (billno, tc, icode, qty, rate, taxp) values ('PO1', 'PE', 'N1', 10, 5, 2)");
    conn().execute("insert into Ordertr (billno, tc, icode, qty, rate) values ('PO1', 'PE', 'I1', 4, 7)");
    conn().execute("insert into Ordertr (billno, tc, icode, qty, rate) values ('PO1', 'PE', 'T1', 0, 7)");
    // The order has 10 of N1 and 4 of I1. This bill receives 6 and 4, which leaves 4 of N1 and
    // nothing of I1.
    purchase::GrnDocument d = bill("PU", {{"N1", "B00099", 6}, {"I1", "B00010", 4}});
    d.lines[0].poNo = "PO1";
    d.lines[1].poNo = "PO1";
    purchase::savePostedPurchase(d, true, QString(), false);
    // A receipt of 3 awaiting approval counts against the order as the save
    // counts it; a cancelled one does not.
    for (const auto& [no, cancel] : {std::pair{"G9", 0}, std::pair{"G8", 1}}) {
        // Both pending receipts bring 3 of N1, but G8 is cancelled. Open is therefore 10 - 6 - 3 =
        // 1; counting G8 as well would give -2.
        conn().execute("insert into VQStore_SBillDoc (billno, tc, acode, status, billcancel) values (?, 'PU', 'SUPP', 0, ?)",
                       {no, cancel});
        conn().execute("insert into VQStore_SbillDoctr (billno, tc, icode, qty, orderno) values (?, 'PU', 'N1', 3, 'PO1')",
                       {no});
    }
    const QList<grn::PendOrder> open = purchase::openOrderLines("PO1");
    QStringList got;
    for (const grn::PendOrder& p : open)
        got << p.Icode + "=" + grn::plainNumber(p.QTY);
    // Sorted here so that the test does not depend on the order in which the lines are returned.
    got.sort();
    EXPECT_EQ(got, QStringList({"N1=1", "T1=0"}));   // I1 fully received; T1 never received
    // The next batch follows the highest number in use, B00099, and not the last line's B00010.
    // The width of five digits is kept.
    EXPECT_EQ(purchase::nextAutoBatch(), "B00100");
}

} // namespace
} // namespace purchasetest
