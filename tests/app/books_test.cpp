// One set of books: what the store does with money - goods receipts, a
// purchase return, a payment, counter sales and their return, a credit sale -
// saved through the program's own routines on a database the program made,
// then read back where the accounts windows read it: the supplier's ledger,
// the trial balance, the outstanding and the account master's balances.
#include "app_fixture.h"

#include "Keyboard.h"
#include "accounts/ledgerview.h"
#include "accounts/openers.h"
#include "documents/purchase/frmGRN.h"
#include "documents/purchasereturn/frmpurchasereturn.h"
#include "documents/purchasereturn/purchasereturn.h"
#include "platform/ui/FlexGrid.h"

#include "accounts/ledger.h"
#include "accounts/reports/outstanding.h"
#include "posting/approval/cancellation.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "documents/cashsale/cashbill.h"
#include "documents/grn/grndocument.h"
#include "platform/db/Recordset.h"
#include "posting/billbase.h"
#include "posting/storevouchers.h"
#include "posting/vouchers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>

namespace {

const QDate kDay(2025, 5, 6);

class Books : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db::Connection& c = conn();
        c.execute("insert into VqStore (code, name, GRN, PR, CS, CR) values ('S1', 'Main', 'GRA', 'PRA', 'CSA', 'CRA')");
        c.execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate, prate) values "
                  "('I1', 'SALINE', 'GENERAL', 'BTL', 1, 15, 10, 10), ('N1', 'GAUZE', 'GENERAL', 'NOS', 0, 15, 12, 12)");
        c.execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SUPP', 'Medi Suppliers', 'CREDITOR', "
                  "'CREDITOR', 0), ('PANEL', 'Panel Insurer', 'DEBTOR', 'DEBTOR', 0)");
        // Tax on purchases and sales is kept in the local sale tax account.
        c.execute("insert into STAX (CODE, NAME, SLCODE) values ('VAT5', 'Vat 5', 'LST')");
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("clerk");
        gUserRole = QStringLiteral("MANAGER");
    }

    // A goods receipt (PU) or purchase return (PR) saved as the window
    // saves it; with no approval path it is posted at once.
    QString receipt(const QString& tc, const QList<grn::GrnLine>& lines, double tax = 0)
    {
        grn::GrnDocument d;
        d.h.tc = tc;
        d.h.gcode = gStoreGroup;
        d.h.acode = QStringLiteral("SUPP");
        d.h.name = QStringLiteral("Medi Suppliers");
        d.h.saleac = tc == QLatin1String("PU") ? QStringLiteral("PURC") : QStringLiteral("PURCRETU");
        d.h.pbillno = QStringLiteral("V-1");
        d.h.storeDate = kDay;
        d.h.bdate = kDay;
        d.h.gentrydt = kDay;
        d.h.username = gUserName;
        for (grn::GrnLine l : lines) {
            l.amt = l.qty * l.rate;
            d.h.gtot += l.amt;
            d.lines << l;
        }
        d.h.amt = d.h.gtot;
        d.h.staxamt = tax;
        d.h.taxhead = tax > 0 ? QStringLiteral("VAT5") : QString();
        d.h.ramt = d.h.amt + tax;
        const grn::SaveResult r = grn::saveGrnDocument(d, true);
        EXPECT_EQ(r.outcome, grn::SaveOutcome::Saved) << r.message.toStdString();
        EXPECT_TRUE(r.approved);
        return r.billNo;
    }
    static grn::GrnLine line(const QString& item, const QString& batch, double qty, double rate)
    {
        grn::GrnLine l;
        l.code = item;
        l.batch = batch;
        l.expiry = batch.isEmpty() ? QString() : QStringLiteral("31/Dec/2030");
        l.isBatch = batch.isEmpty() ? 0 : 1;
        l.qty = qty;
        l.rate = rate;
        return l;
    }

    QString sale(const QString& tc, const QString& ledger, const QList<cashsale::SaleLine>& lines,
                 const QString& taxHead = QString(), bool saved = true)
    {
        cashsale::SaleBill b;
        b.tc = tc;
        b.ledger = ledger;
        b.ledgerName = ledger;
        b.saleAc = tc == QLatin1String("SA") ? QStringLiteral("SALE") : QStringLiteral("SALERETU");
        b.refNo = QStringLiteral("P1");
        b.pcode = QStringLiteral("P1");
        b.taxHead = taxHead;
        b.billType = ledger == QLatin1String("CASH") ? QStringLiteral("C") : QStringLiteral("R");
        b.date = QDateTime(kDay, QTime(0, 0));
        b.lines = lines;
        EXPECT_EQ(cashsale::saveBill(b), saved) << script().messages().join(u'|').toStdString();
        return saved ? b.billNo : QString();
    }
    static cashsale::SaleLine sold(const QString& item, const QString& batch, double qty, double rate,
                                   double taxp = 0, const QString& fromBill = QString())
    {
        cashsale::SaleLine l;
        l.item = item;
        l.batch = batch;
        l.isBatch = !batch.isEmpty();
        l.expiry = batch.isEmpty() ? QDateTime() : QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        l.qty = qty;
        l.rate = rate;
        l.taxp = taxp;
        l.saleBillNo = fromBill;
        l.balQty = qty;
        return l;
    }

    // A cash payment to the party, the day after the documents.
    void payment(const QString& party, double amount)
    {
        const QString code = common::newVoucherCode(QStringLiteral("CP"), kDay.addDays(1), &conn());
        auto v = [&](const char* acode, const char* side) {
            voucher l;
            l.acode = QString::fromLatin1(acode);
            l.drcr = QString::fromLatin1(side);
            l.amt = amount;
            l.vcode = code;
            l.tc = QStringLiteral("CP");
            l.vdate = kDay.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
            return l;
        };
        VoucherLines lines{v("CASH", "C"), v(party.toLatin1().constData(), "D")};
        ASSERT_TRUE(common::saveVouchers(lines, {}, QString(), QString()));
    }

    // Each account's figure, debits less credits, from the trial balance.
    QMap<QString, double> trialBalance()
    {
        db::Recordset rs;
        QString order = QStringLiteral("acode");
        cmnform::openTrialBalanceRecordset(rs, cmnform::openEndDate(), false, QString(), QString(), order,
                                           QStringLiteral("ASC"), QString(), QString());
        QMap<QString, double> out;
        for (; !rs.eof(); rs.moveNext()) {
            const double v = common::toDouble(rs.value(QStringLiteral("closbal")));
            if (std::round(v * 100) != 0)
                out.insert(common::toText(rs.value(QStringLiteral("acode"))).trimmed(), std::round(v * 100) / 100);
        }
        return out;
    }
    // The account master's balances that are not zero.
    QMap<QString, double> masterBalances()
    {
        db::Recordset rs = conn().openRecordset(QStringLiteral("select code, balance from CLIENT"));
        QMap<QString, double> out;
        for (; !rs.eof(); rs.moveNext()) {
            const double v = common::toDouble(rs.value(1));
            if (std::round(v * 100) != 0)
                out.insert(common::toText(rs.value(0)).trimmed(), std::round(v * 100) / 100);
        }
        return out;
    }
    // The supplier's ledger as the window lists it, one netted row per
    // voucher: "tc billno D/C amount running-balance".
    QStringList ledgerOf(const QString& acode)
    {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, acode, QDate(1900, 1, 1), cmnform::openEndDate(), QStringLiteral("ASC"),
                                  QString(), false, false, false, 1);
        QStringList out;
        double running = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString side = common::toText(rs.value(QStringLiteral("drcr"))).trimmed();
            const double amt = common::toDouble(rs.value(QStringLiteral("amt")));
            running += side == QLatin1String("D") ? amt : -amt;
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(common::toText(rs.value(QStringLiteral("tc"))).trimmed(),
                            common::toText(rs.value(QStringLiteral("billno"))).trimmed(), side)
                       .arg(amt, 0, 'f', 2)
                       .arg(running, 0, 'f', 2);
        }
        out.sort();
        return out;
    }
    double debitsLessCredits()
    {
        return std::round(common::toDouble(conn().scalar(
                              "select sum(case when drcr = 'D' then amt else -amt end) from accounts"))
                          * 100)
               / 100;
    }
};

TEST_F(Books, StoreDocumentsPostOneSetOfBooks)
{
    // Receipts of 630 (600 and tax 30) and 360 from the supplier, a third of
    // 50 cancelled; a return of 60 to him and a cash payment of 500.
    const QString g1 = receipt("PU", {line("I1", "B1", 50, 10), line("N1", "", 10, 10)}, 30);
    const QString g2 = receipt("PU", {line("I1", "B2", 30, 12)});
    const QString g3 = receipt("PU", {line("N1", "", 5, 10)});
    EXPECT_EQ(masterBalances().value("SUPP"), -1040);
    ASSERT_TRUE(vqCOMMON::cancelStoreBill(g3, "PU", "wrong supplier", true));
    const QString r1 = receipt("PR", {line("I1", "B1", 6, 10)});
    payment("SUPP", 500);

    // A counter sale of 170 and a return of 48 of it; a credit sale of 57.12
    // to the panel (54.40 and tax 2.72), rounded down to 57.00.
    const QString s1 = sale("SA", "CASH", {sold("I1", "B1", 11, 10), sold("N1", "", 5, 12)});
    const QString s2 = sale("SR", "CASH", {sold("N1", "", 4, 12, 0, s1)});
    const QString s3 = sale("SA", "PANEL", {sold("I1", "B1", 4, 13.6, 5)}, "VAT5");
    ASSERT_FALSE(s3.isEmpty());
    EXPECT_NEAR(common::toDouble(conn().scalar("select Roundup from StoreBill where billno = ?", {s3})), -0.12, 1e-9);

    // By hand: SUPP -630 -360 +60 +500 = 430 Cr; PURC 600 + 360 = 960 Dr;
    // LST 30 on the purchase less 2.72 on the sale = 27.28 Dr; PURCRETU 60
    // Cr; CASH -500 +170 -48 = 378 Cr; SALE 170 + 54.40 = 224.40 Cr;
    // SALERETU 48 Dr; PANEL 57 Dr; RO 0.12 Dr (the round-off, posted as a
    // debit, never as a negative credit).
    const QMap<QString, double> expected{{"SUPP", -430},  {"PURC", 960},    {"LST", 27.28},
                                         {"PURCRETU", -60}, {"CASH", -378},  {"SALE", -224.40},
                                         {"SALERETU", 48},  {"PANEL", 57},   {"RO", 0.12}};
    EXPECT_EQ(trialBalance(), expected);
    EXPECT_EQ(masterBalances(), expected);
    EXPECT_EQ(debitsLessCredits(), 0);
    EXPECT_EQ(conn().scalar("select count(*) from accounts where amt <= 0").toLongLong(), 0);
    EXPECT_EQ(conn().scalar("select count(*) from accounts where billno = ?", {g3}).toLongLong(), 0);

    // The supplier's ledger: the two receipts, the return and the next
    // day's payment, closing at 430 Cr.
    const QStringList ledger = ledgerOf("SUPP");
    ASSERT_EQ(ledger.size(), 4) << ledger.join(u'\n').toStdString();
    EXPECT_TRUE(ledger.contains("PU " + g1 + " C 630.00 -630.00")) << ledger.join(u'\n').toStdString();
    EXPECT_TRUE(ledger.contains("PU " + g2 + " C 360.00 -990.00")) << ledger.join(u'\n').toStdString();
    EXPECT_TRUE(ledger.contains("PR " + r1 + " D 60.00 -930.00")) << ledger.join(u'\n').toStdString();
    EXPECT_TRUE(ledger.contains("CP  D 500.00 -430.00")) << ledger.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(common::getLedgerBalance("SUPP", QDateTime(cmnform::openEndDate(), QTime(0, 0)), false,
                                              QString()),
                     -430);

    // The outstanding: the panel owes its sale; the supplier, who is owed,
    // shows nothing due (never his return or the payment).
    const QList<cmnform::OutstandingBill> panel = cmnform::outstandingBills("PANEL");
    ASSERT_EQ(panel.size(), 1);
    EXPECT_EQ(panel[0].billno.trimmed(), s3);
    EXPECT_DOUBLE_EQ(panel[0].balance, 57);
    EXPECT_TRUE(cmnform::outstandingBills("SUPP").isEmpty());

    // Cancelling a receipt and the credit sale takes their vouchers out:
    // SUPP 430 - 360 = 70 Cr, PURC 960 - 360 = 600, SALE 170, LST 30,
    // PANEL and RO 0.
    ASSERT_TRUE(vqCOMMON::cancelStoreBill(g2, "PU", "returned whole", true));
    ASSERT_TRUE(cashsale::cancelBill(s3, "SA", "entered twice"));
    const QMap<QString, double> after{{"SUPP", -70},    {"PURC", 600},    {"LST", 30},     {"PURCRETU", -60},
                                      {"CASH", -378},   {"SALE", -170},   {"SALERETU", 48}};
    EXPECT_EQ(trialBalance(), after);
    EXPECT_EQ(masterBalances(), after);
    EXPECT_EQ(debitsLessCredits(), 0);
    EXPECT_TRUE(cmnform::outstandingBills("PANEL").isEmpty());
    (void)s2;
}

TEST_F(Books, BillsSavedWithoutVouchersArePostedOnceAtStart)
{
    receipt("PU", {line("I1", "B1", 10, 10)});
    const QString s1 = sale("SA", "CASH", {sold("I1", "B1", 4, 15)});
    const QString s2 = sale("SA", "CASH", {sold("I1", "B1", 1, 15)});
    // A party the ledger master does not hold is refused at the save, nothing written.
    sale("SA", "NOSUCH", {sold("I1", "B1", 1, 15)}, QString(), false);
    EXPECT_EQ(conn().scalar("select count(*) from StoreBill where acode = 'NOSUCH'").toLongLong(), 0);
    // As an older program left them: the bills, no voucher, no balances; one
    // sale's party since gone from the ledger master, one whose net amount
    // is not its amount.
    conn().execute("delete from accounts");
    conn().execute("update CLIENT set balance = 0");
    conn().execute("update StoreBill set acode = 'GONE' where billno = ?", {s1});
    conn().execute("update StoreBill set ramt = 16 where billno = ?", {s2});
    const posting::MissingVouchers first = posting::postMissingStoreVouchers(conn());
    EXPECT_EQ(first.posted, 1);
    ASSERT_EQ(first.skipped.size(), 2) << first.skipped.join(u'|').toStdString();
    EXPECT_TRUE(first.skipped[0].contains(s1) && first.skipped[0].contains("GONE")) << first.skipped[0].toStdString();
    EXPECT_TRUE(first.skipped[1].contains(s2) && first.skipped[1].contains("do not add up"))
        << first.skipped[1].toStdString();
    EXPECT_EQ(masterBalances(), (QMap<QString, double>{{"SUPP", -100}, {"PURC", 100}}));

    // Once the master is mended the sale is posted; a further run posts nothing.
    conn().execute("update StoreBill set acode = 'CASH' where billno = ?", {s1});
    EXPECT_EQ(posting::postMissingStoreVouchers(conn()).posted, 1);
    const posting::MissingVouchers again = posting::postMissingStoreVouchers(conn());
    EXPECT_EQ(again.posted, 0);
    EXPECT_EQ(again.skipped.size(), 1);
    EXPECT_EQ(masterBalances(), (QMap<QString, double>{{"SUPP", -100}, {"PURC", 100}, {"CASH", 60}, {"SALE", -60}}));
    EXPECT_EQ(trialBalance(), masterBalances());
}

// Enter on a ledger row opens the document in the window that made it: a
// goods receipt in the posted purchase window, a return that came through
// the returns awaiting approval there too (as a return), a return of the
// purchase return form in that form; a payment opens nothing.
TEST_F(Books, LedgerRowOpensItsDocumentInTheFormThatMadeIt)
{
    const QString g1 = receipt("PU", {line("I1", "B1", 50, 10)});
    const QString r1 = receipt("PR", {line("I1", "B1", 6, 10)});
    billing::BillDoc ret;
    ret.tc = QStringLiteral("PR");
    ret.billno = purchasereturn::nextReturnNumber();
    ret.numberFromSeries = true;
    ret.acode = QStringLiteral("SUPP");
    ret.name = QStringLiteral("Medi Suppliers");
    ret.saleac = QStringLiteral("PURCRETU");
    ret.date = kDay;
    itemtr back;
    back.Icode = QStringLiteral("I1");
    back.codefld1 = QStringLiteral("B1");
    back.QTY = 2;
    back.Rate = 10;
    back.amt = 20;
    ret.lines << back;
    ret.gtot = ret.amt = ret.ramt = 20;
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(ret)), int(billing::SaveResult::Saved));
    const QString r2 = ret.billno;
    ASSERT_NE(r1, r2);
    payment("SUPP", 100);

    auto* f = qobject_cast<cmnform::Ledger*>(cmnform::showAccountLedgerOf("SUPP"));
    ASSERT_NE(f, nullptr);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    // Walks to the row of a bill by the arrow keys and presses Enter there.
    auto enterOn = [&](const QString& billNo) {
        vqtest::Keyboard::activate(f);
        g->setFocus();
        for (int i = 0; i < g->rows(); ++i)
            vqtest::Keyboard::press(Qt::Key_Up);
        while (g->row() < g->rows() - 1 && g->textMatrix(g->row(), 11).trimmed() != billNo)
            vqtest::Keyboard::press(Qt::Key_Down);
        EXPECT_EQ(g->textMatrix(g->row(), 11).trimmed(), billNo);
        vqtest::Keyboard::enter();
    };
    auto windowsOf = [](const char* kind) {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(kind))
                out << w;
        return out;
    };
    auto numberIn = [](QWidget* w) {
        auto* bno = w->findChild<QLineEdit*>(QStringLiteral("bno"));
        return bno ? bno->text().trimmed() : QString();
    };

    enterOn(g1);
    QList<QWidget*> posted = windowsOf("purchase::frmGRN");
    ASSERT_EQ(posted.size(), 1) << script().messages().join(u'|').toStdString();
    EXPECT_EQ(posted[0]->property("tc").toString(), "PU");
    EXPECT_EQ(numberIn(posted[0]), g1);
    EXPECT_EQ(posted[0]->findChild<QLineEdit*>(QStringLiteral("cno"))->text().trimmed(), "SUPP");

    enterOn(r1);
    posted = windowsOf("purchase::frmGRN");
    ASSERT_EQ(posted.size(), 2) << script().messages().join(u'|').toStdString();
    QWidget* returned = posted[0]->property("tc").toString() == QLatin1String("PR") ? posted[0] : posted[1];
    EXPECT_EQ(returned->property("tc").toString(), "PR");
    EXPECT_EQ(numberIn(returned), r1);

    enterOn(r2);
    const QList<QWidget*> returns = windowsOf("purchasereturn::frmpurchasereturn");
    ASSERT_EQ(returns.size(), 1) << script().messages().join(u'|').toStdString();
    EXPECT_EQ(numberIn(returns[0]), r2);
    EXPECT_EQ(windowsOf("purchase::frmGRN").size(), 2);

    // The payment's row (no bill number) opens nothing.
    script().clearRecords();
    enterOn(QString());
    EXPECT_EQ(windowsOf("purchase::frmGRN").size() + windowsOf("purchasereturn::frmpurchasereturn").size(), 3);
}

} // namespace
