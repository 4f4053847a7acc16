// Bill-wise parties: the adjustment asked at save and posted with the bill,
// the party's open bills shown when the party is left, the key help (F1),
// the final amount frame and the purchase bill chooser of a purchase return.
#include "bill_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "billing/frmbilladjust.h"
#include "billing/frmbillhelp.h"
#include "billing/frmgetbillno.h"
#include "billing/register_billing.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace billtest;
using billing::Bills;
using billing::frmbilladjust;

using vqtest::Keyboard;
namespace {

constexpr int kRef = 1;
constexpr int kBalance = 3;
constexpr int kAdjust = 4;

class BillAdjustTest : public BillSaveTest {
protected:
    void SetUp() override
    {
        BillSaveTest::SetUp();
        conn().execute(QStringLiteral("update CLIENT set billadjst = 'Y' where code = 'PARTY'"));
        // A sale account the account box's check takes (Save checks the box first).
        conn().execute(QStringLiteral("update CLIENT set sgrp = 'SALE' where code = 'SALES'"));
    }
    // A line of the party's ledger.
    void ledgerLine(const QString& ref, const QString& drcr, double amt, const QString& tc = QStringLiteral("JV"),
                    const QString& billno = QString())
    {
        conn().execute(QStringLiteral("insert into accounts (acode, drcr, amt, tc, active, refno, billno, vcode) "
                                      "values ('PARTY', ?, ?, ?, 'Y', ?, ?, 'V1')"),
                       {drcr, amt, tc, ref, billno});
    }
    void focus(Bills& b, QWidget* w)
    {
        b.setFocusTo(w);
        QApplication::processEvents();
    }
    // A sale of 338 (370 gross, 10 percent discount, 5 packing) typed in.
    std::unique_ptr<Bills> enterSale(const QString& number)
    {
        auto b = openForm(QStringLiteral("SALE"));
        b->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(b.get()));
        focus(*b, b->bno);
        b->bno->selectAll();
        QTest::keyClicks(b->bno, number);
        focus(*b, b->cno);
        QTest::keyClicks(b->cno, QStringLiteral("PARTY"));
        focus(*b, b->sac);
        QTest::keyClicks(b->sac, QStringLiteral("SALES"));
        b->setLine(1, QStringLiteral("I1"), 2, 100);
        b->setLine(2, QStringLiteral("I2"), 3, 50);
        b->setLine(3, QStringLiteral("I3"), 1, 20);
        auto* perc = qobject_cast<QLineEdit*>(b->heads().item(QStringLiteral("DISC")).cntPerc.control());
        perc->setText(QStringLiteral("10"));
        b->workOutHead(QStringLiteral("DISC"));
        b->heads().item(QStringLiteral("PACK")).cntVal->setText(QStringLiteral("5"));
        b->grosstot();
        return b;
    }
    // The adjustment grid as "ref balance adjustment" texts, data rows only.
    static QStringList gridOf(const frmbilladjust& f)
    {
        QStringList out;
        for (int r = 1; r < f.MSHFlexGrid1->rows(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(f.MSHFlexGrid1->textMatrix(r, kRef).trimmed(), f.MSHFlexGrid1->textMatrix(r, kBalance),
                            f.MSHFlexGrid1->textMatrix(r, kAdjust));
        return out;
    }
    static int rowOf(const frmbilladjust& f, const QString& ref)
    {
        for (int r = 1; r < f.MSHFlexGrid1->rows(); ++r)
            if (f.MSHFlexGrid1->textMatrix(r, kRef).trimmed() == ref)
                return r;
        return -1;
    }
    // The party's voucher lines of a bill as "refno side amount", sorted.
    QStringList partyLines(const QString& billno)
    {
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select refno, drcr, amt from accounts where acode = 'PARTY' and billno = ? and tc = 'SA'"),
            db::CursorType::Static, db::LockType::ReadOnly, {billno});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed())
                       .arg(common::toDouble(rs.value(2)), 0, 'f', 2);
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(BillAdjustTest, ReferencesAreSummedPerReferenceAndShownBySide)
{
    ledgerLine("B1", "D", 500);
    ledgerLine("b1", "C", 200);          // the same reference in another case
    ledgerLine("B2", "D", 80);
    ledgerLine("B2", "C", 80);           // settled: balance 0
    ledgerLine("ADV", "C", 150);         // an advance taken from the party
    ledgerLine("OLD", "D", 40, "SA", "SA0009");

    const auto refs = billing::loadBillAdjustments("PARTY", "SA0009", false, "SA", QString());
    QStringList seen;
    for (const billing::AdjustRef& r : refs)
        seen << QStringLiteral("%1 %2 %3").arg(r.refno).arg(r.balance).arg(r.own);
    EXPECT_EQ(seen, (QStringList{"ADV -150 0", "B1 300 0", "OLD 40 40"}));

    // A receipt settles debit balances, a payment credit ones; a loaded
    // document sees the balances before its own earlier part.
    struct Case {
        const char* type;
        bool newEntry;
        QStringList grid;
    };
    const Case cases[] = {
        {"RCPT", true, {"B1 300 0", "OLD 40 0", "NEW1 100 100", "  "}},
        {"PAYMENT", true, {"ADV 150 0", "NEW1 100 100", "  "}},
        {"RCPT", false, {"B1 300 0", "OLD 0 40", "NEW1 100 100", "  "}},
    };
    for (const Case& c : cases) {
        QPointer<frmbilladjust> held;
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [](QDialog* d) {
            Keyboard::pressButton(static_cast<frmbilladjust*>(d)->okbt);
        });
        frmbilladjust* f = billing::openBillAdjustment("PARTY", c.newEntry, 100, QString::fromLatin1(c.type),
                                                       "SA0009", held, true, "SA", "NEW1", 100);
        EXPECT_EQ(gridOf(*f), c.grid) << c.type << c.newEntry;
        // The loaded document's earlier 40 plus the new 100 is more than 100.
        EXPECT_EQ(f->okform, c.newEntry);
        delete f;
    }
}

TEST_F(BillAdjustTest, ANewSaleOfABillWisePartyPostsOneLinePerReference)
{
    ledgerLine("ADV", "C", 100);
    auto b = enterSale("SA0001");
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        EXPECT_EQ(f->TYPEADJUST, QStringLiteral("PAYMENT"));
        EXPECT_DOUBLE_EQ(f->totamt, 338);
        // 100 of the advance, the rest left on the bill's own reference.
        f->MSHFlexGrid1->setTextMatrix(rowOf(*f, "ADV"), kAdjust, "100");
        f->MSHFlexGrid1->setTextMatrix(rowOf(*f, "SA0001"), kAdjust, "238");
        Keyboard::pressButton(f->okbt);
    });
    Keyboard::pressButton(b->Command1);
    ASSERT_EQ(b->lastSavedBillNo(), QStringLiteral("SA0001")) << script().messages().join('\n').toStdString();
    EXPECT_EQ(partyLines("SA0001"), (QStringList{"ADV D 100.00", "SA0001 D 238.00"}));
    EXPECT_EQ(voucherOf("SA0001", "SA"), (QStringList{"PACKAC C 5.00", "PARTY D 100.00", "PARTY D 238.00",
                                                     "SALES C 333.00"}));

    // Loaded and saved again: the form shows the bill's own adjustments and
    // Ok at once writes the same lines.
    auto r = openForm(QStringLiteral("SALE"), "SA0001", true);
    r->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.get()));
    focus(*r, r->cno);
    QStringList shown;
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [&shown](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        shown = gridOf(*f);
        Keyboard::pressButton(f->okbt);
    });
    Keyboard::pressButton(r->Command1);
    EXPECT_EQ(r->lastSavedBillNo(), QStringLiteral("SA0001")) << script().messages().join('\n').toStdString();
    EXPECT_EQ(shown, (QStringList{"ADV 100 100", "SA0001 0 238", "  "}));
    EXPECT_EQ(partyLines("SA0001"), (QStringList{"ADV D 100.00", "SA0001 D 238.00"}));
}

// The adjustments typed by keys, then a letter, a point, a sign, a space or
// Backspace on each of them and on the empty last row, each followed by
// Enter (Tab, Esc): every adjustment stays as typed, with no message, and
// the sale posts them. A lone point left in the box showed "'.' is not a
// number" and kept the box open.
TEST_F(BillAdjustTest, AKeyThatIsNoFigureKeepsTheAdjustments)
{
    ledgerLine("ADV", "C", 100);
    auto b = enterSale("SA0001");
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [this](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        ui::FlexGrid* g = f->MSHFlexGrid1;
        const int adv = rowOf(*f, "ADV");
        const int own = rowOf(*f, "SA0001");
        Keyboard::focusOn(g->view());
        for (const auto& [row, figure] : {std::pair(own, "238"), std::pair(adv, "100")}) {
            vqtest::cellByKeys(g, row, kAdjust);
            vqtest::clerkTypes(QString::fromLatin1(figure));
            EXPECT_EQ(Keyboard::focused()->objectName(), "zutxtedt");
            Keyboard::enter();
            ASSERT_EQ(g->textMatrix(row, kAdjust), figure) << script().messages().join('|').toStdString();
        }
        script().clearRecords();
        for (int row : {adv, own})
            vqtest::figuresStayUnderSlips(g, row, {kAdjust}, [g, row](int col) { vqtest::cellByKeys(g, row, col); });
        const int empty = g->rows() - 1;
        vqtest::figuresStayUnderSlips(g, empty, {kAdjust}, [g, empty](int col) { vqtest::cellByKeys(g, empty, col); },
                                      vqtest::LineKind::New);
        EXPECT_EQ(g->textMatrix(adv, kAdjust), "100");
        EXPECT_EQ(g->textMatrix(own, kAdjust), "238");
        Keyboard::pressButton(f->okbt);
    });
    Keyboard::pressButton(b->Command1);
    ASSERT_EQ(b->lastSavedBillNo(), QStringLiteral("SA0001")) << script().messages().join('\n').toStdString();
    EXPECT_EQ(partyLines("SA0001"), (QStringList{"ADV D 100.00", "SA0001 D 238.00"}));
}

TEST_F(BillAdjustTest, AnIncompleteOrFailedAdjustmentSavesNothing)
{
    const QStringList before = snapshotAll();
    auto b = enterSale("SA0001");

    // Ok with part of the amount placed keeps the form; Cancel then stops the save.
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        f->MSHFlexGrid1->setTextMatrix(rowOf(*f, "SA0001"), kAdjust, "300");
        Keyboard::pressButton(f->okbt);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        Keyboard::pressButton(f->cmdcancel);
    });
    Keyboard::pressButton(b->Command1);
    EXPECT_TRUE(script().messages().contains(QStringLiteral("Please adjust the entire amount ")));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please adjust the entire amount before saving"));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(snapshotAll(), before);

    // A window closed without Ok counts as not adjusted.
    script().onModal(QStringLiteral("frmbilladjust"), [](QDialog*) { return int(QDialog::Rejected); });
    Keyboard::pressButton(b->Command1);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please adjust the entire amount before saving"));
    EXPECT_EQ(snapshotAll(), before);

    // A voucher refused after the adjustment was confirmed rolls back the
    // bill and its adjustment lines together.
    conn().execute(QStringLiteral("update billhdma set vcode = 'NOPE' where code = 'PACK'"));
    b->heads().item(QStringLiteral("PACK")).vcode = QStringLiteral("NOPE");
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [](QDialog* d) {
        Keyboard::pressButton(static_cast<frmbilladjust*>(d)->okbt);
    });
    Keyboard::pressButton(b->Command1);
    EXPECT_TRUE(b->lastSavedBillNo().isEmpty());
    EXPECT_EQ(snapshotAll(), before);
    // The held form is reused for the next attempt.
    EXPECT_NE(b->billAdjustment(), nullptr);
}

TEST_F(BillAdjustTest, OkComparesTheAmountToTheCent)
{
    QPointer<frmbilladjust> held;
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmbilladjust"), [](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        const int r = rowOf(*f, "N1");
        // 0.1 + 0.2 is not 0.3 to the last bit, but it is to the cent.
        f->MSHFlexGrid1->setTextMatrix(r, kAdjust, "0.1");
        Keyboard::pressButton(f->advance);
        f->MSHFlexGrid1->setTextMatrix(r + 1, kRef, "N2");
        f->MSHFlexGrid1->setTextMatrix(r + 1, kAdjust, "0.2");
        Keyboard::pressButton(f->okbt);
    });
    frmbilladjust* f = billing::openBillAdjustment("PARTY", true, 0.3, "RCPT", "X1", held, true, "SA", "N1", 0.3);
    EXPECT_TRUE(f->okform);
    QStringList refs;
    for (const billing::Adjustment& a : f->adjustments())
        refs << a.refno;
    EXPECT_EQ(refs, (QStringList{"N1", "N2"}));
    delete f;
}

TEST_F(BillAdjustTest, LeavingThePartyOfANewBillShowsItsOpenBills)
{
    ledgerLine("B1", "D", 500);
    setSetting("syisbilladj", "Y");
    QStringList shown;
    bool readOnly = false;
    script().onModal(QStringLiteral("frmbilladjust"), [&](QDialog* d) {
        auto* f = static_cast<frmbilladjust*>(d);
        shown = gridOf(*f);
        readOnly = !f->okbt->isEnabled() && !f->advance->isEnabled() && !f->Addonacc->isEnabled();
        // Typing in the view changes nothing.
        f->MSHFlexGrid1->setRowCol(1, kRef);
        f->gridedit(13);
        return int(QDialog::Rejected);
    });
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    focus(*b, b->bno);
    b->bno->selectAll();
    QTest::keyClicks(b->bno, QStringLiteral("SA0001"));
    focus(*b, b->cno);
    QTest::keyClicks(b->cno, QStringLiteral("PARTY"));
    focus(*b, b->sac);
    EXPECT_EQ(shown, (QStringList{"B1 500 0", "  "}));
    EXPECT_TRUE(readOnly);
}

TEST_F(BillAdjustTest, F1ShowsTheKeysAndF1ThereOpensASaleBill)
{
    if (!ui::formRegistry().find(QStringLiteral("Bills")))
        billing::registerBilling();
    auto b = openForm(QStringLiteral("PURC"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    QStringList labels;
    QWidget* opened = nullptr;
    script().onModal(QStringLiteral("frmbillhelp"), [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Help.."));
        for (QLabel* l : d->findChildren<QLabel*>())
            labels << l->text();
        QTest::keyClick(d, Qt::Key_F1);
        opened = static_cast<billing::frmbillhelp*>(d)->openedBill();
        return d->result();
    });
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : static_cast<QWidget*>(b.get()), Qt::Key_F1);
    EXPECT_EQ(labels.first(), QStringLiteral("Short Cut Keys:"));
    EXPECT_EQ(labels.last(), QStringLiteral("F11: Save"));
    EXPECT_TRUE(labels.contains(QStringLiteral("F4:Save & Print")));
    EXPECT_EQ(labels.size(), 15);
    auto* sale = qobject_cast<Bills*>(opened);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->tc, QStringLiteral("SA"));
    delete sale;
}

TEST_F(BillAdjustTest, TheFinalAmountFrameComesLastBeforeTheButtons)
{
    for (const bool on : {false, true}) {
        setSetting("syipfinal", on ? "Y" : "N");
        auto b = openForm(QStringLiteral("SALE"));
        auto* frame = b->findChild<QGroupBox*>(QStringLiteral("FRMfinalbillamt"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(!frame->isHidden(), on);
        const QList<QWidget*> order = b->headTabOrder();
        if (!on) {
            EXPECT_FALSE(order.contains(b->zulfinalamt));
            continue;
        }
        ASSERT_GE(order.size(), 4);
        EXPECT_EQ(order.mid(order.size() - 4),
                  (QList<QWidget*>{b->zulfinalamt, b->Command1, b->saveprint, b->cmddel}));
        // Placed after every head row.
        const QRect r = b->twipRect(frame);
        for (QWidget* w : order.mid(0, order.size() - 4))
            if (b->twipRect(w).left() == r.left())
                EXPECT_LT(b->twipRect(w).top(), r.top());
    }
}

TEST_F(BillAdjustTest, F2InTheSupplierBillNoOfAPurchaseReturnPicksAPurchase)
{
    // The purchase the clerk names: Ok checks the number against the purchases first.
    conn().execute("insert into BILL (billno, tc, acode, pbillno) values ('PU0002', 'PU', 'PARTY', 'P2')");
    auto b = openForm(QStringLiteral("PURCRETU"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->tpbillno->setText(QStringLiteral("PU7"));
    typeBillNumber(*b, QStringLiteral("PR1"));
    Keyboard::focusOn(b->tpbillno);
    QString offered;
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmgetbillno"), [&](QDialog* d) {
        auto* g = static_cast<billing::frmgetbillno*>(d);
        offered = g->Text1->text();
        Keyboard::focusOn(g->Text1);
        Keyboard::retype(QStringLiteral("PU0002"));
        Keyboard::pressButton(g->Command1);
    });
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(offered, QStringLiteral("PU7"));
    EXPECT_EQ(b->tpbillno->text(), QStringLiteral("PU0002"));

    // Closed without Ok: the box keeps its number.
    script().onModal(QStringLiteral("frmgetbillno"), [](QDialog*) { return int(QDialog::Rejected); });
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(b->tpbillno->text(), QStringLiteral("PU0002"));
}
