// Save and Preview on the bill form reaches, once the program's registration
// has run, the print of its bill type by name.
#include "app_fixture.h"
#include "Keyboard.h"

#include "billing/Bills.h"
#include "common/globals.h"
#include "platform/db/Connection.h"
#include "reports/DocPrintOpeners.h"

#include <QDateEdit>
#include <QLineEdit>

#include <memory>

namespace {

// Drives the real bill form against the shared database and watches which named print opener its
// Save and Preview button reaches. The bills rely on the item and the two ledgers that SetUp
// inserts.
class BillPrintHookTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("insert into item (code, name, grp, unit, rate, balance, balance2, balance3) "
                                 "values ('I1', 'Item I1', 'G1', 'TAB', 10, 0, 0, 0)"));
        for (const char* code : {"PARTY", "ACC"})
            c.execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'DEBTOR', 0)"),
                      {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
    }
    // A bill of one line saved with Save and Preview.
    void saveAndPreview(const QString& ftype, const QString& billno)
    {
        auto b = std::make_unique<billing::Bills>();
        // The bill type is set before show and open, so it is already in place when they run.
        b->ftype = ftype;
        b->show();
        b->open();
        b->bno->setText(billno);
        b->cno->setText(QStringLiteral("PARTY"));
        b->cname->setText(QStringLiteral("Ledger PARTY"));
        b->sac->setText(QStringLiteral("ACC"));
        b->zuDate1->setDate(QDate::currentDate());
        b->setLine(1, QStringLiteral("I1"), 2, 10);
        // The totals are worked out by direct calls, gross before net, so they stand before the
        // button is pressed.
        b->grosstot();
        b->updtNetAmt();
        vqtest::Keyboard::pressButton(b->saveprint);
        // The form must report the number just typed as saved; on failure the messages it showed
        // are printed, which usually tell why.
        EXPECT_EQ(b->lastSavedBillNo(), billno) << script().messages().join('|').toStdString();
    }
};

TEST_F(BillPrintHookTest, SaveAndPreviewPreviewsThroughThePrintOfItsBillType)
{
    QStringList calls;
    // Recording openers take the two names. Each lambda keeps the name pointer by value, which is
    // sound because string literals outlive the loop.
    for (const char* name : {"first.printPurchaseReturn", "first.printPurchaseBill"})
        reports::registerDocPrintOpener(QString::fromLatin1(name), [&calls, name](const reports::DocPrintRequest& r) {
            calls << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(name), r.docNo, r.tc,
                                                       r.preview ? QStringLiteral("preview") : QStringLiteral("print"));
        });
    saveAndPreview(QStringLiteral("PURCRETU"), QStringLiteral("R1"));
    saveAndPreview(QStringLiteral("SALE"), QStringLiteral("S1"));
    // The type picks both opener and code: PURCRETU gives printPurchaseReturn with PR, while SALE
    // goes to printPurchaseBill with SA. The list also fixes the order and shows one call per
    // save.
    EXPECT_EQ(calls, (QStringList{"first.printPurchaseReturn R1 PR preview", "first.printPurchaseBill S1 SA preview"}));

    // With no print of that name the user is told; the bill stays saved.
    reports::registerDocPrintOpener(QStringLiteral("first.printPurchaseReturn"), {});
    // Earlier messages are dropped so that the last one read below comes from saving R2.
    script().clearRecords();
    saveAndPreview(QStringLiteral("PURCRETU"), QStringLiteral("R2"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("The print of this bill is not available in this version"));
    // Exactly one row shows that the missing print neither undid the save nor repeated it.
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(*) from bill where billno = 'R2' and tc = 'PR'")).toLongLong(), 1);
}

} // namespace

namespace {

// The goods receipt's Print and Preview reach the receipt's own print on a
// new database: no "not available".
TEST_F(BillPrintHookTest, GoodsReceiptPrintAndPreviewReachTheReceiptPrint)
{
    for (const bool preview : {true, false}) {
        script().clearRecords();
        reports::DocPrintRequest r;
        // This test saves no receipt of that number, so other messages are tolerated; only a "not
        // available" one fails.
        r.docNo = QStringLiteral("GRA0000001");
        r.tc = QStringLiteral("PU");
        r.preview = preview;
        // No opener is registered in this test, so the name must already be known.
        ASSERT_TRUE(reports::openDocPrint(QStringLiteral("first.printGrnDocument"), r));
        for (const QString& m : script().messages())
            EXPECT_FALSE(m.contains(QStringLiteral("not available"), Qt::CaseInsensitive)) << m.toStdString();
        // Windows left by the preview round are closed before the print round starts.
        closeAllWindows();
    }
}

} // namespace
