// The bill's header beyond party and amounts: excise basis and rates, the
// excise details, the order, transport, challan and payment frames, the
// supplier block. Written, read back and written again unchanged, through
// the writer and through the form; and the save checks that guard them.
#include "bill_grid_fixture.h"

#include "billing/billprint.h"
#include "billing/frmgetbillno.h"
#include "billing/billposting.h"
#include "billing/billwriter.h"
#include "common/globals.h"
#include "platform/vb/VbError.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace billtest;
using billing::BillDoc;
using billing::Bills;

using vqtest::Keyboard;

namespace {

// Every header field of a bill as one text per field, for comparisons that
// name the field that differs.
QStringList headerOf(const BillDoc& d)
{
    // A missing date prints as a dash, so a date lost on the way reads "girDate -" against
    // "girDate 2024-03-28" in the failure text.
    auto dt = [](const QDate& x) { return x.isValid() ? x.toString(Qt::ISODate) : QStringLiteral("-"); };
    // Amounts are compared as text with two decimals: floating-point noise drops out, and so does
    // a real difference that vanishes in the rounding.
    auto n = [](double v) { return QString::number(v, 'f', 2); };
    const BillDoc::ExciseDetails& x = d.excise;
    // Sales tax, the frame flags, the heads and the lines are not in this list. A test that cares
    // about them has to check them itself, and a new header field is compared only once it is
    // added here.
    return {"exdutyOn " + d.exdutyOn, "exdutyRate " + n(d.exdutyRate), "exduty " + n(d.exduty),
            "educessRate " + n(d.educessRate), "educess " + n(d.educess), "formType " + d.formType,
            "mcode " + x.mcode, "invno " + x.invno, "invdate " + dt(x.invdate), "pqty " + n(x.qty),
            "dutyRate " + n(x.dutyRate), "dutyPerUnit " + n(x.dutyPerUnit), "duty " + n(x.duty),
            "assessable " + n(x.assessable), "rg23d " + x.rg23d, "rg23dEntry " + x.rg23dEntry, "goods " + x.goods,
            "marks " + x.marks, "tariff " + x.tariff, "cessRate " + n(x.cessRate), "cessAmt " + n(x.cessAmt),
            "orderNo " + d.orderNo, "orderDate " + dt(d.orderDate), "challanNo " + d.challanNo,
            "challanDate " + dt(d.challanDate), "gateNo " + d.gateNo, "gateEntryDate " + dt(d.gateEntryDate),
            "partyBillDate " + dt(d.partyBillDate), "girNo " + d.girNo, "girDate " + dt(d.girDate),
            "vehicleNo " + d.vehicleNo, "transport " + d.transport, "pvtMark " + d.pvtMark, "weight " + d.weight,
            QStringLiteral("cash ") + (d.cash ? "Y" : "N"), "supplName " + d.supplName, "add1 " + d.add1,
            "add2 " + d.add2, "add3 " + d.add3, "despThru " + d.despThru, "destination " + d.destination};
}

// A challan receipt (no voucher) carrying a value in every header field.
BillDoc fullHeader()
{
    // The result serves both as the input to the writer and as the expected value after reading. A
    // header field left at its default here would compare equal even if the writer dropped it.
    BillDoc d;
    d.tc = QStringLiteral("CG");
    d.billno = QStringLiteral("G1");
    d.acode = QStringLiteral("PARTY");
    d.name = QStringLiteral("Ledger PARTY");
    d.saleac = QStringLiteral("PURCH");
    d.date = QDate(2024, 4, 2);
    d.exdutyOn = QStringLiteral("Amount");
    d.exdutyRate = 12.5;
    d.exduty = 25;
    d.educessRate = 2;
    d.educess = 0.5;
    d.formType = QStringLiteral("C FORM");
    d.staxp = 4;
    d.staxamt = 8;
    // These two flags decide whether the excise, cess, form and sales tax rows go to billhd. With
    // both off, an update leaves only the bill's own heads there.
    d.exciseFrameShown = true;
    d.staxFrameShown = true;
    // The values are matched to the members by position, so reordering ExciseDetails would shift
    // them. The figures agree with each other: 12 units at 1.50 make a duty of 18, which is also
    // 10 percent of 180, and a cess of 3 percent on 18 is 0.54.
    d.excise = {QStringLiteral("ROAC"), QStringLiteral("INV-7"), QDate(2024, 3, 30), 12, 10, 1.5, 18, 180,
                QStringLiteral("RG-1"), QStringLiteral("E-9"), QStringLiteral("Tablets"), QStringLiteral("Box 4"),
                QStringLiteral("3004"), 3, 0.54};
    // The dates of this bill are all different days, so a date written to or read from another
    // date's column changes the result of headerOf.
    d.orderNo = QStringLiteral("PO/12");
    d.orderDate = QDate(2024, 3, 1);
    d.challanNo = QStringLiteral("CH-5");
    d.challanDate = QDate(2024, 3, 31);
    d.gateNo = QStringLiteral("GT1");
    d.gateEntryDate = QDate(2024, 4, 1);
    d.partyBillDate = QDate(2024, 3, 29);
    d.girNo = QStringLiteral("GR-77");
    d.girDate = QDate(2024, 3, 28);
    d.vehicleNo = QStringLiteral("KA01 1234");
    d.transport = QStringLiteral("Fast Lines");
    d.pvtMark = QStringLiteral("XX");
    d.weight = QStringLiteral("40 kg");
    // The payment mode reaches billtype only while this flag is set; cash alone is not enough.
    d.paymentModeShown = true;
    d.cash = true;
    // The apostrophe would end a quoted SQL text early, so this name comes back whole only if the
    // writer handles it as data.
    d.supplName = QStringLiteral("O'Brien Pharma");
    d.add1 = QStringLiteral("Road 1");
    d.add2 = QStringLiteral("Town");
    d.add3 = QStringLiteral("PIN 1");
    d.despThru = QStringLiteral("Rail");
    d.destination = QStringLiteral("Store");
    d.heads << billing::BillHeadRow{"PACK", "Packing", "N", "C", "PACKAC", false, "5", 5, 0};
    itemtr l;
    l.Icode = QStringLiteral("I1");
    l.QTY = 2;
    l.Rate = 100;
    l.amt = 200;
    d.lines << l;
    d.gtot = d.amt = 200;
    // 205 is the 200 of the line (2 at 100) plus the 5 of the packing head.
    d.ramt = 205;
    return d;
}

} // namespace

// The helpers form the round trip that many tests here make. newPurchase fills a form, the test
// adds its own fields, calls updtNetAmt and saves, and reopen loads the stored bill into a second
// form. headRows goes past the forms and shows what billhd holds. The forms of a test share one
// connection and one message script, so tests clear the message records just before the step they
// check.
class BillHeaderStoreTest : public BillGridTest {
protected:
    // Gives one text per billhd row, its seven columns joined by bars in the order of the select,
    // such as "PACK|5|C|N|5|0|R". Texts are trimmed because stored values may be padded. Numbers
    // print in short form, 0.5 rather than 0.50. A bill without rows gives an empty list.
    QStringList headRows(const QString& billno, const QString& tc)
    {
        // Sorted: the engines keep no order of insertion.
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select hcode, value, drcr, Type, amtval, amtp, RI from billhd where billno = ? and tc = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {billno, tc});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                            common::toText(rs.value(2)).trimmed(), common::toText(rs.value(3)).trimmed())
                       .arg(common::toDouble(rs.value(4)))
                       .arg(common::toDouble(rs.value(5)))
                       .arg(common::toText(rs.value(6)).trimmed());
        // Expected lists with more than one row have to be sorted the same way before comparing.
        out.sort();
        return out;
    }
    void activate(Bills& b)
    {
        // The ASSERT leaves only this helper, not the test that called it, so after a failure the
        // test still runs on with an inactive window.
        b.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    }
    // Keyboard focus needs an active window, so activate comes first. Posted events are run before
    // returning, so whatever the focus change queued has happened by the time the caller looks.
    void focus(Bills& b, QWidget* w)
    {
        b.setFocusTo(w);
        QApplication::processEvents();
    }
    // Opens a saved bill in the form as the number box does.
    std::unique_ptr<Bills> reopen(const QString& ftype, const QString& billno)
    {
        // Moving to the party box leaves the number box, and by then the form must hold the saved
        // bill, which shows as isNewBill turning false. The order matters: without the active
        // window the focus would not move.
        auto r = openForm(ftype, billno, true);
        activate(*r);
        focus(*r, r->cno);
        EXPECT_FALSE(r->isNewBill()) << billno.toStdString();
        return r;
    }
    // A new purchase with one line, typed into the form's boxes.
    std::unique_ptr<Bills> newPurchase(const QString& billno)
    {
        // The line is 2 of I1 at 100, so the gross is 200. The caller still has to call
        // updtNetAmt, after setting any further boxes, before it saves.
        auto b = openForm(QStringLiteral("PURC"));
        b->bno->setText(billno);
        b->cno->setText(QStringLiteral("PARTY"));
        // Setting the code from the program does not leave the party box, which is when the form
        // looks up the name, so the name is set here too.
        b->cname->setText(QStringLiteral("Ledger PARTY"));
        b->sac->setText(QStringLiteral("PURCH"));
        // The locked-period test relies on this being today: it sets its lock dates around the
        // current day.
        b->zuDate1->setDate(QDate::currentDate());
        b->setLine(1, QStringLiteral("I1"), 2, 100);
        b->grosstot();
        return b;
    }
};

// Goes write, read, compare, write again. The second write uses the document that was read, so a
// field the reader loses shows up as a changed row in the last comparison even if headerOf does
// not list it.
TEST_F(BillHeaderStoreTest, EveryHeaderFieldComesBackAsWrittenAndAReadBillRewritesIdentically)
{
    BillDoc d = fullHeader();
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved) << script().messages().join('\n').toStdString();
    BillDoc back;
    ASSERT_TRUE(billing::readBill(QStringLiteral("G1"), QStringLiteral("CG"), back));
    // Compared with a freshly built header rather than with d, so nothing that happened to d
    // during the save can hide a difference.
    EXPECT_EQ(headerOf(back), headerOf(fullHeader()));
    EXPECT_TRUE(back.exciseFrameShown);
    EXPECT_TRUE(back.staxFrameShown);
    // The bill's own heads only: the tax rows come back through the header.
    ASSERT_EQ(back.heads.size(), 1);
    // first() needs a list that is not empty, hence the ASSERT on the size above.
    EXPECT_EQ(back.heads.first().code, QStringLiteral("PACK"));

    // Fixed-width texts are written padded to 20 characters; PostgreSQL
    // stores text without its trailing blanks.
    EXPECT_EQ(common::toText(conn().scalar("select Pinvno from bill where billno = 'G1'")),
              vqtest::onPostgres() ? QStringLiteral("INV-7") : QStringLiteral("INV-7").leftJustified(20));
    // Eight rows: the head PACK and seven made from header fields. EXDUTY, STAX and EDUCESS hold
    // their amount twice, as text in value and as a number in amtval, and STAX has its rate of 4
    // in amtp. The basis, form and rate rows keep 0 in amtval, so a sum over that column does not
    // pick them up.
    QStringList rows{"PACK|5|C|N|5|0|R",         "EXDUTYUT|Amount|C|C|0|0|R", "EXDUTYRT|12.5||N|0|0|R",
                     "EXDUTY|25|C|N|25|0|R",     "STAX|8|C|N|8|4|R",          "aform|C FORM||C|0|0|R",
                     "EDUCESSRT|2||N|0|0|R",     "EDUCESS|0.5|C|N|0.5|0|R"};
    rows.sort();
    EXPECT_EQ(headRows("G1", "CG"), rows);

    // Taken between the two saves, so it already contains the first one and any change is the work
    // of the second.
    const QStringList before = snapshotAll();
    ASSERT_EQ(billing::writeBill(back), billing::SaveResult::Saved);
    EXPECT_EQ(snapshotAll(), before);
    // The print shows the tax rows as it showed them when they were heads.
    const QString print = billing::billText(QStringLiteral("G1"), QStringLiteral("CG"));
    // The three lines are looked for as one text. That fixes their order and shows that no other
    // row, such as the rate in EXDUTYRT, is printed between them.
    EXPECT_TRUE(print.contains(QStringLiteral("EXDUTY 25.00\nSTAX 8.00\nEDUCESS 0.50\n"))) << print.toStdString();
}

// The same bill is written twice, the second time with the conditions off. Columns of the bill row
// whose condition fails are left as they were, while the billhd rows are replaced as a set.
TEST_F(BillHeaderStoreTest, ColumnsWrittenOnlyUnderTheirConditionKeepTheirStoredValuesOnUpdate)
{
    BillDoc d = fullHeader();
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    // Payment mode no longer offered, supplier name cleared, frames off.
    d.paymentModeShown = false;
    // Were billtype written regardless of the flag, this would overwrite the stored "C".
    d.cash = false;
    // A name of blanks counts as empty, so the update passes over SUPPLNAME. Clearing the name in
    // the document therefore does not erase the stored one.
    d.supplName = QStringLiteral("  ");
    d.exciseFrameShown = false;
    d.staxFrameShown = false;
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    EXPECT_EQ(common::toText(conn().scalar("select billtype from bill where billno = 'G1'")).trimmed(), "C");
    EXPECT_EQ(common::toText(conn().scalar("select SUPPLNAME from bill where billno = 'G1'")), "O'Brien Pharma");
    // The seven tax rows of the first save are gone: heads are not kept the way the columns above
    // are.
    EXPECT_EQ(headRows("G1", "CG"), QStringList{"PACK|5|C|N|5|0|R"});
}

// Only the bill column is changed between reads. The EXDUTYUT row in billhd still says "Amount"
// from the save, so the cases that read as "Qty" also show that the basis comes from the bill row
// and not from billhd.
TEST_F(BillHeaderStoreTest, AStoredExciseBasisReadsAsQtyOrAmount)
{
    BillDoc d = fullHeader();
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    // Case and trailing blanks do not matter, an empty basis counts as "Qty", and any other text,
    // known or not, reads as "Amount".
    const std::pair<const char*, const char*> cases[] = {
        {"qty", "Qty"}, {"QTY ", "Qty"}, {"", "Qty"}, {"Amount", "Amount"}, {"per kg", "Amount"}};
    for (const auto& [stored, shown] : cases) {
        conn().execute("update bill set exdutyut = ? where billno = 'G1'", {QString::fromLatin1(stored)});
        BillDoc back;
        ASSERT_TRUE(billing::readBill(QStringLiteral("G1"), QStringLiteral("CG"), back));
        EXPECT_EQ(back.exdutyOn, QString::fromLatin1(shown)) << stored;
    }
    // No dates stored: the dates read back as none.
    conn().execute("update bill set tmdate = null, girdate = '', challandate = null where billno = 'G1'");
    // Both kinds of emptiness are covered, null and an empty text. Either must give an invalid
    // QDate rather than some default day that a later save would store as real.
    BillDoc back;
    ASSERT_TRUE(billing::readBill(QStringLiteral("G1"), QStringLiteral("CG"), back));
    EXPECT_FALSE(back.excise.invdate.isValid());
    EXPECT_FALSE(back.girDate.isValid());
    EXPECT_FALSE(back.challanDate.isValid());
}

// Checks the form in three stages: its boxes against the stored row, the stored row against a
// second form, and that form's save against the tables. The second form starts from nothing but
// the number, so what it shows was loaded from the database.
TEST_F(BillHeaderStoreTest, TheFormSavesItsHeaderFieldsAndAReloadedBillSavesBackUnchanged)
{
    // Set before newPurchase, because that opens the form and the frames it shows depend on these
    // settings.
    for (const char* key : {"syisexdtl", "sytransdetl", "syisaskord", "syisaskchl", "syispaymd"})
        setSetting(QString::fromLatin1(key), "Y");
    setSetting("sylmpuex", "PACKAC");
    setSetting("syispaylc", "ROAC");
    auto b = newPurchase(QStringLiteral("P1"));
    // If the frame were hidden, its boxes might not be saved at all, and the checks below would
    // fail for a less obvious reason.
    ASSERT_FALSE(b->Frameothedetails->isHidden());
    b->texdutyon->setCurrentText(QStringLiteral("Amount"));
    // The amounts follow from the rates: 10 percent of 200 is 20, and 2 percent of that is 0.4.
    // They are set by hand because the form works them out when the cursor enters their boxes,
    // which does not happen here.
    b->texdutyrate->setText(QStringLiteral("10"));
    b->texdutyamt->setText(QStringLiteral("20"));
    b->teducessrate->setText(QStringLiteral("2"));
    b->teducessamt->setText(QStringLiteral("0.4"));
    b->tmcode->setText(QStringLiteral("ROAC"));
    b->tpinvno->setText(QStringLiteral("M-55"));
    b->tmdate->setDate(QDate(2024, 2, 2));
    b->tpqty->setText(QStringLiteral("12"));
    b->ttariff->setText(QStringLiteral("3004.90"));
    b->torder->setText(QStringLiteral("ORD9"));
    b->todate->setDate(QDate(2024, 1, 15));
    b->tpvtmark->setText(QStringLiteral("PM"));
    b->ttransport->setText(QStringLiteral("Road Co"));
    b->tgirno->setText(QStringLiteral("GR1"));
    b->tgdate->setDate(QDate(2024, 1, 20));
    b->twt->setText(QStringLiteral("12 kg"));
    b->tvehicle->setText(QStringLiteral("V-1"));
    b->tchallan->setText(QStringLiteral("CH1"));
    b->tchdate->setDate(QDate(2024, 1, 18));
    b->tcash->setChecked(true);
    // The boxes were set from code, so the net amount is worked out by an explicit call once the
    // last of them is filled.
    b->updtNetAmt();
    ASSERT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();

    db::Recordset rs = conn().openRecordset(QStringLiteral("select * from bill where billno = 'P1' and tc = 'PU'"));
    ASSERT_FALSE(rs.eof());
    // Trimmed, since some texts are stored padded to a fixed width.
    auto col = [&](const char* f) { return common::toText(rs.value(QString::fromLatin1(f))).trimmed(); };
    EXPECT_EQ(col("exdutyut"), "Amount");
    EXPECT_EQ(common::toDouble(rs.value(QStringLiteral("exdutyRT"))), 10);
    EXPECT_EQ(common::toDouble(rs.value(QStringLiteral("educessRT"))), 2);
    EXPECT_EQ(col("pmcode"), "ROAC");
    EXPECT_EQ(col("ORDERNO"), "ORD9");   // typed in the Order frame, the PO box blank
    // The order, GR and challan dates come back as text in the form day/month name/year, so they
    // cannot be compared or sorted in SQL as dates.
    EXPECT_EQ(col("orderdate"), "15/Jan/2024");
    EXPECT_EQ(col("girdate"), "20/Jan/2024");
    EXPECT_EQ(col("challandate"), "18/Jan/2024");
    EXPECT_EQ(col("billtype"), "C");

    auto r = reopen(QStringLiteral("PURC"), QStringLiteral("P1"));
    EXPECT_EQ(r->texdutyon->currentText(), QStringLiteral("Amount"));
    // Compared as numbers, because a box may format the same value differently, with more decimals
    // or without a leading zero.
    EXPECT_EQ(common::toDouble(r->texdutyrate->text()), 10);
    EXPECT_EQ(common::toDouble(r->texdutyamt->text()), 20);
    EXPECT_EQ(common::toDouble(r->teducessrate->text()), 2);
    EXPECT_EQ(r->tmcode->text(), QStringLiteral("ROAC"));
    EXPECT_EQ(r->tpinvno->text(), QStringLiteral("M-55"));
    EXPECT_EQ(r->tmdate->date(), QDate(2024, 2, 2));
    EXPECT_EQ(r->ttariff->text(), QStringLiteral("3004.90"));
    // The number typed in torder comes back in txtpo, which is closed to typing on this loaded
    // bill.
    EXPECT_EQ(r->txtpo->text(), QStringLiteral("ORD9"));
    EXPECT_FALSE(r->txtpo->isEnabled());
    EXPECT_EQ(r->todate->date(), QDate(2024, 1, 15));
    EXPECT_EQ(r->tgirno->text(), QStringLiteral("GR1"));
    EXPECT_EQ(r->tgdate->date(), QDate(2024, 1, 20));
    EXPECT_EQ(r->tvehicle->text(), QStringLiteral("V-1"));
    EXPECT_EQ(r->tchdate->date(), QDate(2024, 1, 18));
    EXPECT_TRUE(r->tcash->isChecked());

    // Nothing is touched between loading and saving, so a difference means that the form loads a
    // field it does not write, or writes it in another shape.
    const QStringList before = snapshotAll();
    ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(snapshotAll(), before);
}

// The supplier block is typed in a frame that is opened by key and hidden again before the save.
// Its text has to be stored from the hidden boxes, then read back once through readBill and once
// through a second form.
TEST_F(BillHeaderStoreTest, SupplierDetailsGateEntryAndPartyBillDateAreTypedSavedAndShownAgain)
{
    setSetting("syippurcdate", "Y");
    auto b = newPurchase(QStringLiteral("P3"));
    activate(*b);
    focus(*b, b->cno);
    // The key goes to the box that has the focus, as a user's would, and not to the form. This is
    // why the window is activated and the party box focused first: without that, focusWidget()
    // could be null.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::AltModifier);
    ASSERT_FALSE(b->frmSUPPLIERDETAILS->isHidden());
    // Both are integer divisions, so the frame is expected at 266, 266.
    EXPECT_EQ(b->frmSUPPLIERDETAILS->pos(), QPoint(4000 / 15, 4000 / 15));
    b->TXTSUPPLNAME->setText(QStringLiteral("O'Brien Pharma"));
    b->TXTADD1->setText(QStringLiteral("Road 1"));
    // TXTADD2 stays blank. The list below expects an empty text between the first and third
    // address lines, so the lines must keep their places and not close up.
    b->TXTADD3->setText(QStringLiteral("PIN 1"));
    b->TXTDESP->setText(QStringLiteral("Rail"));
    b->TXTDEST->setText(QStringLiteral("Store"));
    // Hiding the frame must not clear its boxes, because the save further down reads them.
    QTest::mouseClick(b->CMDHIDE, Qt::LeftButton);
    EXPECT_TRUE(b->frmSUPPLIERDETAILS->isHidden());
    EXPECT_EQ(b->TXTSUPPLNAME->text(), QStringLiteral("O'Brien Pharma"));
    b->tpbillno->setText(QStringLiteral("INV-1"));
    b->billdate->setDate(QDate(2024, 3, 29));
    b->txtgateno->setText(QStringLiteral("G-7"));
    b->gentrydate->setDate(QDate(2024, 4, 1));
    ASSERT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();

    BillDoc d;
    ASSERT_TRUE(billing::readBill(QStringLiteral("P3"), QStringLiteral("PU"), d));
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    EXPECT_EQ((QStringList{d.supplName, d.add1, d.add2, d.add3, d.despThru, d.destination, d.pbillno, d.gateNo}),
              (QStringList{"O'Brien Pharma", "Road 1", "", "PIN 1", "Rail", "Store", "INV-1", "G-7"}));
    EXPECT_EQ(d.partyBillDate, QDate(2024, 3, 29));
    EXPECT_EQ(d.gateEntryDate, QDate(2024, 4, 1));

    auto r = reopen(QStringLiteral("PURC"), QStringLiteral("P3"));
    EXPECT_EQ(r->TXTSUPPLNAME->text(), QStringLiteral("O'Brien Pharma"));
    EXPECT_EQ(r->TXTDEST->text(), QStringLiteral("Store"));
    EXPECT_EQ(r->txtgateno->text(), QStringLiteral("G-7"));
    EXPECT_EQ(r->gentrydate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(r->billdate->date(), QDate(2024, 3, 29));
    // Alt+F3 again shows the frame and a second time hides it.
    focus(*r, r->sac);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::AltModifier);
    // The frame of a reopened bill starts hidden even though its boxes are filled; one press shows
    // it.
    EXPECT_FALSE(r->frmSUPPLIERDETAILS->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::AltModifier);
    EXPECT_TRUE(r->frmSUPPLIERDETAILS->isHidden());
}

// The party bill number box is hidden on this form, and a hidden box must have no effect in either
// direction: its text is not stored on a new bill, and it does not replace a stored number on an
// edit.
TEST_F(BillHeaderStoreTest, AChallanSaleNeitherWritesNorLosesAPartyBillNumber)
{
    auto b = openForm(QStringLiteral("CHALSALE"));
    ASSERT_TRUE(b->tpbillno->isHidden());
    b->bno->setText(QStringLiteral("C1"));
    b->cno->setText(QStringLiteral("PARTY"));
    b->sac->setText(QStringLiteral("SALES"));
    // Put in from code, as no user could type into the hidden box. The new bill must still be
    // stored with an empty number.
    b->tpbillno->setText(QStringLiteral("TYPED"));
    b->setLine(1, QStringLiteral("I1"), 1, 10);
    b->grosstot();
    b->updtNetAmt();
    ASSERT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(common::toText(conn().scalar("select pbillno from bill where billno = 'C1' and tc = 'CS'")).trimmed(),
              QString());
    // Stored by another program, kept by an edit here.
    conn().execute("update bill set pbillno = 'P-9' where billno = 'C1' and tc = 'CS'");
    auto r = reopen(QStringLiteral("CHALSALE"), QStringLiteral("C1"));
    // The hidden box now differs from the stored "P-9". Had the update included the column, either
    // this text or a blank would have replaced it.
    r->tpbillno->setText(QStringLiteral("OTHER"));
    ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(common::toText(conn().scalar("select pbillno from bill where billno = 'C1' and tc = 'CS'")).trimmed(),
              QStringLiteral("P-9"));
}

// The line is exchanged between loading and saving, so this is a real change to the bill and not a
// plain second save. The fields stored from outside have to travel through the form to come out
// the same.
TEST_F(BillHeaderStoreTest, StoredGateEntryAndSupplierFieldsSurviveAnEditThroughTheForm)
{
    auto b = newPurchase(QStringLiteral("P2"));
    ASSERT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();
    // Written by another program: gate entry and the supplier block.
    conn().execute("update bill set gateno = 'G-4', SUPPLNAME = 'Supplier', DESTINATION = 'Ward' where billno = 'P2'");
    auto r = reopen(QStringLiteral("PURC"), QStringLiteral("P2"));
    r->deleteLine(1);
    r->setLine(1, QStringLiteral("I2"), 1, 10);
    r->grosstot();
    r->updtNetAmt();
    ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
    // No condition is needed, as P2 is the only bill this test stores.
    db::Recordset rs = conn().openRecordset(QStringLiteral("select gateno, SUPPLNAME, DESTINATION from bill"));
    // These are compared without trimming, so the save must not have padded them either.
    EXPECT_EQ(common::toText(rs.value(0)), QStringLiteral("G-4"));
    EXPECT_EQ(common::toText(rs.value(1)), QStringLiteral("Supplier"));
    EXPECT_EQ(common::toText(rs.value(2)), QStringLiteral("Ward"));
}

TEST_F(BillHeaderStoreTest, BlankTransportFieldsAreNamedInOneMessage)
{
    // Both settings are needed for the check: the first shows the transport frame, the second
    // makes its fields compulsory. The end of the test turns off only the first, and blank fields
    // then pass.
    setSetting("sytransdetl", "Y");
    setSetting("syistrman", "Y");
    struct Case {
        const char* gir;
        const char* mark;
        const char* wt;
        const char* transport;
        const char* vehicle;
        const char* message;   // "" when the save goes on
    };
    // The line break stands in front of each part except the GIR number's. When the GIR number is
    // filled in, as in the first row, the message therefore starts with a break. The third row
    // shows that a single blank counts as empty, and the order of the parts is fixed.
    const Case cases[] = {
        {"G", "", "5", "T", "", "\r\nPvt Mark cannot be empty \r\nVehicle cannot be empty "},
        {"", "M", "5", "T", "V", "GIR No cannot be empty "},
        {" ", " ", " ", " ", " ",
         "GIR No cannot be empty \r\nPvt Mark cannot be empty \r\nWt. cannot be empty \r\nTransport cannot be empty "
         "\r\nVehicle cannot be empty "},
        {"G", "M", "5", "T", "V", ""},
    };
    int saved = 0;
    for (const Case& c : cases) {
        // The counter goes up for each case, saved or not, giving T1 to T4. Each case has its own
        // number, so the count below cannot find a bill of an earlier one.
        const QString no = QStringLiteral("T%1").arg(++saved);
        auto b = newPurchase(no);
        b->tgirno->setText(QString::fromLatin1(c.gir));
        b->tpvtmark->setText(QString::fromLatin1(c.mark));
        b->twt->setText(QString::fromLatin1(c.wt));
        b->ttransport->setText(QString::fromLatin1(c.transport));
        b->tvehicle->setText(QString::fromLatin1(c.vehicle));
        b->updtNetAmt();
        // Only messages of the save itself may be compared.
        script().clearRecords();
        pressSave(*b);
        // Tests the first character: an empty text starts with its end mark, which counts as false
        // and means the save is expected to go through.
        if (*c.message) {
            EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.message)}) << c.message;
            EXPECT_EQ(count("bill", "billno = ?", {no}), 0);
        } else {
            EXPECT_EQ(count("bill", "billno = ?", {no}), 1) << script().messages().join('\n').toStdString();
        }
    }
    // Without the frame the fields are not asked for.
    setSetting("sytransdetl", "N");
    // All the transport boxes are left blank on this one, and the save must go through all the
    // same.
    auto b = newPurchase(QStringLiteral("T9"));
    b->updtNetAmt();
    pressSave(*b);
    EXPECT_EQ(count("bill", "billno = 'T9'"), 1) << script().messages().join('\n').toStdString();
}

// Each case gives item I1 up to three categories and the bill one, then saves. The test is
// lenient: an item without categories, one marked "all", or a bill without a category all pass,
// and a part of a name is enough to match.
TEST_F(BillHeaderStoreTest, ASaleItemMustBeSellableAgainstTheBillsTaxCategory)
{
    setSetting("syimSTcat", "Y");
    struct Case {
        const char* billCat;
        const char* c1;
        const char* c2;
        const char* c3;
        const char* message;   // "" when the sale is saved
    };
    // The refusal names all three item categories and keeps the places of blank ones, so CST with
    // two blanks reads "CST or  or ". The item is refused as soon as none of them fits the bill's
    // category.
    const Case cases[] = {
        {"VAT5", "VAT5", "CST", "", ""},
        {"vat5 ", "CST", "", "", "Sorry item I1 can only be sold against CST or  or "},
        {"VAT5", "", "", "", ""},          // no category: sold against all
        {"VAT", "VAT5", "", "", ""},       // a part of a category passes
        {"CST", "all", "", "", ""},
        {"", "CST", "", "", ""},           // no bill category: nothing to test
    };
    int n = 0;
    for (const Case& c : cases) {
        // The same item is changed for each case, before the form is opened and the item put on
        // the line.
        conn().execute("update item set staxcat1 = ?, staxcat2 = ?, staxcat3 = ? where code = 'I1'",
                       {QString::fromLatin1(c.c1), QString::fromLatin1(c.c2), QString::fromLatin1(c.c3)});
        const QString no = QStringLiteral("S%1").arg(++n);
        auto b = openForm(QStringLiteral("SALE"));
        b->bno->setText(no);
        b->cno->setText(QStringLiteral("PARTY"));
        b->sac->setText(QStringLiteral("SALES"));
        b->setLine(1, QStringLiteral("I1"), 1, 10);
        b->tsaletaxcatg->setText(QString::fromLatin1(c.billCat));
        b->grosstot();
        b->updtNetAmt();
        script().clearRecords();
        pressSave(*b);
        const std::string at = std::string(c.billCat) + "/" + c.c1 + "/" + c.c2;
        if (*c.message) {
            EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.message)}) << at;
            EXPECT_EQ(count("bill", "billno = ?", {no}), 0) << at;
        } else {
            EXPECT_EQ(count("bill", "billno = ?", {no}), 1) << at << script().messages().join('\n').toStdString();
        }
    }
}

// Two separate locks are tried in turn on one form: first the session's open period, then the
// party's own lock date. The form keeps its contents after a refusal, so the next attempt needs no
// new entry.
TEST_F(BillHeaderStoreTest, ABillDatedInALockedPeriodIsRefusedAndNothingIsWritten)
{
    const QDate day = QDate::currentDate();
    // Outside the open period of the session.
    gLockDateFrom = QVariant(QDateTime(day.addDays(1), QTime(0, 0)));
    auto b = newPurchase(QStringLiteral("L1"));
    b->updtNetAmt();
    script().clearRecords();
    pressSave(*b);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("Date can be between ")));
    // An empty value lifts the limit, so the next refusal can only come from the party's lock.
    gLockDateFrom = QVariant();

    // Inside the party's locked period, with lock dates on; a day later passes.
    setSetting("sylmclosing", "Y");
    // The lock date is today, the same as the bill's date. The refusal below shows that the lock
    // date itself still belongs to the locked period.
    conn().execute("insert into CLIENTLOCK (acode, lockdt) values ('PARTY', ?)", {QDateTime(day, QTime(0, 0))});
    script().clearRecords();
    pressSave(*b);
    EXPECT_EQ(script().messages().last(),
              QStringLiteral("Cannot save this transaction as this violates the Lock date for client "));
    // The refusal has to come before the first write: no bill, line, head or voucher row may
    // remain, and the item's stock must not have moved.
    for (const char* t : {"bill", "billtr", "billhd", "accounts"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 0);
    // Only the date changes, to the first day after the lock, and the same form then saves.
    b->zuDate1->setDate(day.addDays(1));
    pressSave(*b);
    EXPECT_EQ(count("bill"), 1) << script().messages().join('\n').toStdString();
}

// The saved bill SB0007 serves both halves: F5 counts on from it to SB0008, and F3 brings it back
// from the list.
TEST_F(BillHeaderStoreTest, F5NumbersFromAChosenSeriesAndF3BringsAChosenSavedBill)
{
    conn().execute("insert into billseries (code, name, tc) values ('SB', 'Series B', 'SA')");
    auto saved = openForm(QStringLiteral("SALE"));
    saved->bno->setText(QStringLiteral("SB0007"));
    saved->cno->setText(QStringLiteral("PARTY"));
    saved->sac->setText(QStringLiteral("SALES"));
    saved->setLine(1, QStringLiteral("I1"), 1, 10);
    saved->grosstot();
    saved->updtNetAmt();
    ASSERT_TRUE(saved->savebill()) << script().messages().join('\n').toStdString();

    auto b = openForm(QStringLiteral("SALE"));
    Keyboard::activate(b.get());
    Keyboard::focusOn(b->bno);
    // The answer has to be queued before the key is pressed, because the list takes it while the
    // key is still being handled.
    picks << QStringLiteral("SB");
    Keyboard::press(Qt::Key_F5);
    EXPECT_EQ(b->lastseries, QStringLiteral("SB"));
    EXPECT_EQ(b->bno->text(), QStringLiteral("SB0008"));
    picks << QStringLiteral("SB0007");
    ASSERT_EQ(Keyboard::focused(), b->bno);
    Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(captions.mid(captions.size() - 2), (QStringList{"Search form", "Select bill..."}));
    EXPECT_EQ(b->bno->text(), QStringLiteral("SB0007"));
    // Leaving the box loads the chosen bill without a question.
    script().clearRecords();
    // The bill is loaded when the number box is left. If F3 had moved the cursor elsewhere, the
    // tab would leave another box and nothing would be loaded.
    ASSERT_EQ(Keyboard::focused(), b->bno);
    Keyboard::tab();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('\n').toStdString();
    EXPECT_FALSE(b->isNewBill());
    EXPECT_EQ(b->cno->text(), QStringLiteral("PARTY"));
}

// The last label reads "F11:Save", yet a click on it opens the comments dialog and stores nothing.
TEST_F(BillHeaderStoreTest, AKeyHelpLabelOpensTheCommentsRatherThanRunningItsKey)
{
    auto b = newPurchase(QStringLiteral("K1"));
    int opened = 0;
    // The handler stands in for the dialog, which would otherwise wait for a user. It counts the
    // openings and closes it as accepted.
    script().onModal(QStringLiteral("frmbillcomm"), [&](QDialog*) {
        ++opened;
        return int(QDialog::Accepted);
    });
    // Guards last(): with another number of labels, the one clicked might not be the save label.
    ASSERT_EQ(b->Label8.size(), 11);
    QLabel* save = b->Label8.last();
    EXPECT_EQ(save->text(), QStringLiteral("F11:Save"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(count("bill"), 0);
}

// One bill is saved as cash, saved again, then turned to credit. The code in vcodecash ties the
// bill to its voucher: the second save has to find the voucher by it and replace its lines, not
// add a second one.
TEST_F(BillHeaderStoreTest, ACashBillPostsACashVoucherThatASecondSaveReusesAndCreditRemoves)
{
    setSetting("syispaymd", "Y");
    setSetting("syispaylc", "ROAC");
    struct Case {
        const char* ftype;
        const char* tc;
        const char* cashTc;
        QStringList voucher;
    };
    // The amount is 2 at 50. In a sale the party is credited and the cash ledger ROAC debited; in
    // a purchase the sides are reversed. Both bills are numbered C1 and are told apart by tc
    // alone.
    const Case cases[] = {
        {"SALE", "SA", "CR", {"PARTY C 100.00", "ROAC D 100.00"}},
        {"PURC", "PU", "CP", {"PARTY D 100.00", "ROAC C 100.00"}},
    };
    for (const Case& c : cases) {
        const QString ftype = QString::fromLatin1(c.ftype);
        auto b = openForm(ftype);
        b->bno->setText(QStringLiteral("C1"));
        b->cno->setText(QStringLiteral("PARTY"));
        b->sac->setText(QStringLiteral("SALES"));
        b->setLine(1, QStringLiteral("I1"), 2, 50);
        b->grosstot();
        b->updtNetAmt();
        b->tcash->setChecked(true);
        ASSERT_TRUE(b->savebill()) << c.tc << script().messages().join('\n').toStdString();
        EXPECT_EQ(voucherOf("C1", c.cashTc), c.voucher) << c.tc;
        const QString code = common::toText(conn().scalar("select vcodecash from bill where billno = 'C1' and tc = ?",
                                                          {QString::fromLatin1(c.tc)}))
                                 .trimmed();
        EXPECT_FALSE(code.isEmpty()) << c.tc;

        // Saved again unchanged: the same code, the same two lines.
        auto r = reopen(ftype, QStringLiteral("C1"));
        EXPECT_TRUE(r->tcash->isChecked());
        ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
        EXPECT_EQ(voucherOf("C1", c.cashTc), c.voucher) << c.tc;
        // Two lines, not four: the second save replaced the voucher's lines under the same code.
        EXPECT_EQ(count("accounts", "vcode = ?", {code}), 2) << c.tc;

        // Turned to credit: no cash voucher, the cash ledger back where it was.
        r = reopen(ftype, QStringLiteral("C1"));
        r->tcredit->setChecked(true);
        ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
        EXPECT_TRUE(voucherOf("C1", c.cashTc).isEmpty()) << c.tc;
        // The balance must be undone as well as the voucher rows. A zero here also means that the
        // second save did not post the 100 twice.
        EXPECT_DOUBLE_EQ(ledger("ROAC"), 0) << c.tc;
        // The bill keeps its cash code although the voucher is gone.
        EXPECT_EQ(common::toText(conn().scalar("select vcodecash from bill where billno = 'C1' and tc = ?",
                                               {QString::fromLatin1(c.tc)}))
                      .trimmed(),
                  code);
    }
}

// Follows the credit note through its life: worked out from the party's percentage on saving,
// numbered from C0001 upwards, reworked under its old number when the bill is saved again, and
// absent when the party earns no credit.
TEST_F(BillHeaderStoreTest, ASaleEarnsItsPartysCreditNoteUnderOneNumber)
{
    common::createOrAlterTable(first::schema::columns_partystax_1(), QStringLiteral("partystax"));
    setSetting("syisautocr", "Y");
    conn().execute("insert into partystax (code, iscredit, creditper, creditac) values ('PARTY', 'Y', 10, 'DISCAC')");
    auto sale = [&](const QString& no) {
        auto b = openForm(QStringLiteral("SALE"));
        b->bno->setText(no);
        b->cno->setText(QStringLiteral("PARTY"));
        b->sac->setText(QStringLiteral("SALES"));
        // 1,005 gives a half at both percentages, 100.5 and 301.5. The pair is needed to pin the
        // rounding: rounding halves up would give 101 for the first, and cutting them off would
        // give 301 for the second.
        b->setLine(1, QStringLiteral("I1"), 1, 1005);
        b->grosstot();
        b->updtNetAmt();
        EXPECT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();
    };
    auto note = [&](const QString& billno) {
        return common::toText(conn().scalar("select CREDITNOTENO from bill where billno = ? and tc = 'SA'", {billno}))
            .trimmed();
    };
    // 10 percent of 1,005 is 100.5: 100, halves to the even number.
    sale(QStringLiteral("S1"));
    EXPECT_EQ(note("S1"), QStringLiteral("C0001"));
    EXPECT_EQ(voucherOf("C0001", "CN"), (QStringList{"DISCAC D 100.00", "PARTY C 100.00"}));
    // 30 percent: 301.5 gives 302.
    conn().execute("update partystax set creditper = 30");
    sale(QStringLiteral("S2"));
    EXPECT_EQ(note("S2"), QStringLiteral("C0002"));
    EXPECT_EQ(voucherOf("C0002", "CN"), (QStringList{"DISCAC D 302.00", "PARTY C 302.00"}));

    // Saved again, a bill keeps its note's number and replaces its lines.
    auto r = reopen(QStringLiteral("SALE"), QStringLiteral("S1"));
    // The percentage has been raised to 30 since the first save, so the note goes from 100 to 302:
    // it is worked out afresh from the party's present terms.
    ASSERT_TRUE(r->savebill()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(note("S1"), QStringLiteral("C0001"));
    EXPECT_EQ(voucherOf("C0001", "CN"), (QStringList{"DISCAC D 302.00", "PARTY C 302.00"}));
    // Two notes of two lines each, so the first version of C0001 left nothing behind.
    EXPECT_EQ(count("accounts", "tc = 'CN'"), 4);

    // No credit earned: no note.
    conn().execute("update partystax set iscredit = 'N'");
    sale(QStringLiteral("S3"));
    EXPECT_EQ(note("S3"), QString());
    EXPECT_EQ(count("accounts", "tc = 'CN'"), 4);
}

// Calls the posting directly, since reaching C9999 through saved bills would take thousands of
// them. An empty number asks for the next free one; a given number is used as it stands.
TEST_F(BillHeaderStoreTest, CreditNotesGoOnPastC9999WithoutTouchingAnEarlierNote)
{
    auto post = [&](const QString& no, double amount, const QString& bill) {
        return billing::postCreditNote(no, QStringLiteral("PARTY"), amount, bill, QDate(2024, 4, 1),
                                       QStringLiteral("DISCAC"), conn());
    };
    EXPECT_EQ(post(QStringLiteral("C9999"), 50, QStringLiteral("S1")), QStringLiteral("C9999"));
    EXPECT_EQ(post(QString(), 60, QStringLiteral("S2")), QStringLiteral("C10000"));
    // This third note is the telling one. Compared as text, "C9999" ranks above "C10000", so a
    // search for the highest number by text would give C10000 out again and overwrite the note of
    // S2.
    EXPECT_EQ(post(QString(), 70, QStringLiteral("S3")), QStringLiteral("C10001"));
    EXPECT_EQ(voucherOf("C9999", "CN"), (QStringList{"DISCAC D 50.00", "PARTY C 50.00"}));
    EXPECT_EQ(voucherOf("C10000", "CN"), (QStringList{"DISCAC D 60.00", "PARTY C 60.00"}));
    EXPECT_EQ(voucherOf("C10001", "CN"), (QStringList{"DISCAC D 70.00", "PARTY C 70.00"}));
    // Three notes of two lines each; none was replaced.
    EXPECT_EQ(count("accounts", "tc = 'CN'"), 6);

    // A number that cannot go on (no digits) is refused rather than reused.
    conn().execute("delete from accounts where tc = 'CN'");
    post(QStringLiteral("CX"), 10, QStringLiteral("S4"));
    // CX is now the only note, and it has no digits to count on from. The error must come before
    // anything is written, and the check below confirms that CX keeps its lines.
    EXPECT_THROW(post(QString(), 20, QStringLiteral("S5")), vb::Error);
    EXPECT_EQ(voucherOf("CX", "CN"), (QStringList{"DISCAC D 10.00", "PARTY C 10.00"}));
}

// Free items are tied to the grid's current row: Ctrl+F9 opens the frame, Command6 lets the user
// choose, and each chosen item becomes a line of its own marked with the item it is free with.
TEST_F(BillHeaderStoreTest, FreeItemsChosenOnTheSchemeFrameAreSavedOnlyWithoutRateOrAmount)
{
    setSetting("SYSCHCOR", "Y");
    auto b = openForm(QStringLiteral("SALE"));
    b->bno->setText(QStringLiteral("F1"));
    b->cno->setText(QStringLiteral("PARTY"));
    b->sac->setText(QStringLiteral("SALES"));
    b->setLine(1, QStringLiteral("I1"), 2, 10);
    // The current row decides which item the free ones go with, here I1, so it is set before the
    // frame is opened.
    b->MSHFlexGrid1->setRow(1);
    Keyboard::activate(b.get());
    Keyboard::focusOn(b->MSHFlexGrid1);
    Keyboard::press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_FALSE(b->framescheme->isHidden());
    // One answer with two codes parted by a comma stands for choosing two items at once, and it
    // has to give two lines, rows 2 and 3.
    picks << QStringLiteral("I2,I3");
    Keyboard::pressButton(b->Command6);
    EXPECT_TRUE(b->framescheme->isHidden());
    EXPECT_EQ(captions.last(), QStringLiteral("Choose Free Items  "));
    for (int r : {2, 3}) {
        EXPECT_EQ(cell(*b, r, "FREEWITH"), QStringLiteral("I1")) << r;
        EXPECT_EQ(cell(*b, r, "ISFREE"), QStringLiteral("Y")) << r;
    }
    EXPECT_EQ(cell(*b, 2, "icode"), QStringLiteral("I2"));
    EXPECT_EQ(cell(*b, 3, "icode"), QStringLiteral("I3"));

    // A rate on a free line stops the save before anything is written.
    b->setCellText(3, QStringLiteral("rate"), QStringLiteral("0.01"));
    script().clearRecords();
    // Even 0.01 is enough to refuse the whole bill, and the count below shows that the paying line
    // was not stored either.
    EXPECT_FALSE(b->savebill());
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Rate and amount of the free item must be zero")});
    EXPECT_EQ(count("bill"), 0);
    b->setCellText(3, QStringLiteral("rate"), QStringLiteral("0"));
    // The amount has to be zero as well as the rate, so both are reset before the totals are
    // worked out again.
    b->setCellText(3, QStringLiteral("amt"), QStringLiteral("0"));
    b->grosstot();
    b->updtNetAmt();
    ASSERT_TRUE(b->savebill()) << script().messages().join('\n').toStdString();
    EXPECT_EQ(count("billtr", "billno = 'F1' and isfree = 'Y' and freewith = 'I1'"), 2);
}

// The dialog accepts a number only if it belongs to a saved purchase; any other entry opens the
// list, and the choice made there replaces what was typed.
TEST_F(BillHeaderStoreTest, ThePurchaseBillNumberDialogTakesASavedPurchaseOrOneFromTheList)
{
    conn().execute("insert into bill (billno, tc, acode) values ('P7', 'PU', 'PARTY')");
    conn().execute("insert into bill (billno, tc, acode) values ('S7', 'SA', 'PARTY')");
    billing::frmgetbillno d;
    // Both values must be set before load(), which puts the number in the box cut to this length:
    // "P7-LONG" becomes "P7-L".
    d.maxbilllen = 4;
    d.billno = QStringLiteral("P7-LONG");
    d.load();
    EXPECT_EQ(d.Text1->text(), QStringLiteral("P7-L"));
    Keyboard::activate(&d);
    // A lower-case entry is raised to upper case and found as a purchase, so no choice has to be
    // queued for it.
    Keyboard::fill(d.Text1, QStringLiteral("p7"));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("P7"));
    // A sale's number is no purchase: the list opens and the user picks.
    picks << QStringLiteral("P7");
    // The stray quote would break a query made by pasting the entry into it. Here it has to count
    // as plain text that matches no purchase.
    Keyboard::fill(d.Text1, QStringLiteral("S7'"));
    EXPECT_EQ(captions.last(), QStringLiteral("Select Purchase Bill no "));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("P7"));
}
