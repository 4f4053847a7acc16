// The account ledger window: a supplier's vouchers after receipts, a
// purchase return and a payment with running balance and closing figure
// worked by hand; the printed ledger as text; the transaction-code filter.
#include "accounts_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"
#include "accounts/fgraph.h"
#include "accounts/ledgerdetails.h"
#include "accounts/ledgersettings.h"
#include "accounts/ledgerview.h"
#include "startup/schema_standalone.h"
#include "accounts/mdledger.h"
#include "accounts/openers.h"
#include "accounts/register_accounts.h"
#include "accounts/weeklyledger.h"
#include "common/globals.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/vouchers.h"
#include "reports/PrintReport.h"
#include "reports/RptSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

class LedgerViewTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        common::initPrinterCodes();
        session::registerWindows(cmnform::accountWindows());
        reports::svc::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5)); });
        common::createOrAlterTable(first::schema::columns_tagmemo_1(), QStringLiteral("tagmemo"));
        conn().execute("create table tcmaster (code varchar(10), name varchar(50))");
        conn().execute("insert into tcmaster (code, name) values ('PU', 'Purchase'), ('PR', 'Purchase Return')");
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SUP', 'Supplier One', 'GR', "
                       "'SG', 0), ('PURCH', 'Purchases', 'GR', 'SG', 0)");
        setSetting("sylmfnyrst", "01/04/2024");
        // Before the period: an opening credit of 500. Then two receipts, a
        // return and a payment by cheque.
        voucher2("OP4C1001", "OP", "OB1", "31/03/2024", "PURCH", "SUP", 500);
        voucher2("PU4D1001", "PU", "G1", "01/04/2024", "PURCH", "SUP", 1000);
        voucher2("PU4D5001", "PU", "G2", "05/04/2024", "PURCH", "SUP", 2500.50);
        voucher2("PR4DA001", "PR", "R1", "10/04/2024", "SUP", "PURCH", 300.25);
        voucher2("BP4DF001", "BP", "P1", "15/04/2024", "SUP", "BANK", 2000, "CHQ77");
        script().clearRecords();
    }
    void TearDown() override
    {
        for (auto& w : opened)
            delete w.data();
        reports::svc::setClock({});
        AccountsTest::TearDown();
    }

    void voucher2(const QString& vcode, const QString& tc, const QString& bill, const QString& date,
                  const QString& debitAc, const QString& creditAc, double amt, const QString& chq = QString())
    {
        VoucherLines v{vline(vcode, "D", debitAc, amt, bill, tc), vline(vcode, "C", creditAc, amt, bill, tc)};
        for (voucher& l : v) {
            l.vdate = date;
            l.chqno = chq;
            l.desc = "Bill " + bill;
        }
        ASSERT_TRUE(common::saveVouchers(v, {}, bill, tc));
    }

    cmnform::Ledger* openLedger(const QDate& from, const QDate& to)
    {
        QWidget* w = cmnform::showAccountLedger(ledgerParams("SUP", from, to));
        auto* f = qobject_cast<cmnform::Ledger*>(w);
        if (f) {
            opened << f;
            Keyboard::activate(f);
        }
        return f;
    }

    static QStringList gridRows(cmnform::Ledger* f)
    {
        QStringList out;
        const ui::FlexGrid* g = f->MSHFlexGrid1;
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells;
            for (int c : {0, 1, 2, 3, 8})
                cells << g->textMatrix(r, c).trimmed();
            out << cells.join('|');
        }
        return out;
    }

    static cmnform::mdledger* weeklyWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<cmnform::mdledger*>(w); m && m->weekly)
                return m;
        return nullptr;
    }

    QList<QPointer<QWidget>> opened;
};

TEST_F(LedgerViewTest, SupplierLedgerRunningBalanceByHand)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Ledger Account of SUP");
    EXPECT_EQ(f->pna->text(), "Supplier One(SUP)");
    EXPECT_EQ(f->fdatl->text(), "01/Apr/2024 - 30/Apr/2024");
    // Opening: the credit of 500 before the period.
    EXPECT_EQ(f->obal->text(), "500.00 Cr");
    EXPECT_EQ(gridRows(f), (QStringList{"01/APR/2024||1,000.00|1,500.00 Cr|PU",
                                        "05/APR/2024||2,500.50|4,000.50 Cr|PU",
                                        "10/APR/2024|300.25||3,700.25 Cr|PR",
                                        "15/APR/2024|2,000.00||1,700.25 Cr|BP"}));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(4, 10), "Chq No.CHQ77 Dt::");
    EXPECT_EQ(f->drtot->text(), "2,300.25");
    EXPECT_EQ(f->crtot->text(), "3,500.50");
    EXPECT_EQ(f->lblbal->text(), "1,200.25 Cr");
    EXPECT_EQ(f->cbal->text(), "1,700.25 Cr");
    EXPECT_TRUE(script().records().empty());

    // F8, Thousands, Show: amounts divided, the opening keeps its side.
    Keyboard::press(Qt::Key_F8);
    ASSERT_TRUE(f->frmshowin->isVisible());
    f->optThosuands->setFocus();
    Keyboard::press(Qt::Key_Space);
    f->Command4->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(f->obal->text(), "0.50 Cr");
    EXPECT_EQ(f->cbal->text(), "1.70 Cr");
    EXPECT_EQ(f->lblbal->text(), "1,200.25 Cr");

    // A range ending before it starts is refused; the rows stay.
    f->todal->setDate(QDate(2024, 3, 1));
    f->rcal->setFocus();
    Keyboard::press(Qt::Key_Space);
    ASSERT_FALSE(script().records().empty());
    EXPECT_EQ(script().records().back().text, "Wrong Range");
    EXPECT_EQ(f->MSHFlexGrid1->rows(), 5);

    Keyboard::esc();
    QApplication::processEvents();
    EXPECT_TRUE(f == nullptr || !f->isVisible());
}

// Amounts whose doubles do not cancel exactly still end at 0.00 Dr; an
// account without vouchers opens empty with its message and no error.
TEST_F(LedgerViewTest, RoundedBalancesAndEmptyAccount)
{
    EXPECT_EQ(cmnform::balanceText(0.1 + 0.2 - 0.3), "0.00 Dr");
    EXPECT_EQ(cmnform::balanceText(-0.1 - 0.2 + 0.3), "0.00 Dr");
    EXPECT_EQ(cmnform::balanceText(-0.004), "0.00 Dr");
    EXPECT_EQ(cmnform::balanceText(-0.006), "0.01 Cr");
    voucher2("JV4E1001", "JV", "J1", "20/04/2024", "SUP", "PURCH", 0.1);
    voucher2("JV4E2001", "JV", "J2", "20/04/2024", "SUP", "PURCH", 0.2);
    voucher2("JV4E3001", "JV", "J3", "21/04/2024", "SUP", "PURCH", 1699.95);
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbal->text(), "0.00 Dr");

    script().clearRecords();
    QWidget* w = cmnform::showAccountLedger(ledgerParams("CASH", QDate(1900, 1, 1), QDate(2099, 1, 1)));
    opened << w;
    auto* e = qobject_cast<cmnform::Ledger*>(w);
    ASSERT_NE(e, nullptr);
    Keyboard::activate(e);
    EXPECT_EQ(e->MSHFlexGrid1->rows(), 1);
    EXPECT_EQ(e->obal->text(), "0.00 Dr");
    EXPECT_EQ(e->cbal->text(), "0.00 Dr");
    // The usual opener: the from-picker shows the year start, no to part.
    EXPECT_EQ(e->fdatl->text(), "01/Apr/2024 - ");
    ASSERT_FALSE(script().records().empty());
    EXPECT_EQ(script().records().front().text, "No data found");
    QFile log(gErrorLogFile);
    EXPECT_FALSE(log.open(QIODevice::ReadOnly)) << log.readAll().toStdString();
}

// A receipt's row shows the party's own bill number when its bill has one;
// bill numbers match as the database compares them (case, trailing blanks);
// a blank party number or a return keeps the row's own number.
TEST_F(LedgerViewTest, PartyBillNumbersOfReceipts)
{
    conn().execute("insert into bill (billno, tc, pbillno) values ('g1 ', 'PU', 'INV-9'), ('G2', 'PU', '  '), "
                   "('R1', 'PR', 'RET-1')");
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    QStringList shown;
    for (int r = 1; r < f->MSHFlexGrid1->rows(); ++r)
        shown << f->MSHFlexGrid1->textMatrix(r, 5).trimmed();
    EXPECT_EQ(shown, (QStringList{"INV-9", "G2", "R1", "P1"}));
}

// A year of receipts, more numbers than one lookup of a few takes, matches
// its party numbers as a week's few do, line by line and netted by voucher.
TEST_F(LedgerViewTest, PartyBillNumbersOfAYearOfReceipts)
{
    QStringList rows;
    for (int i = 0; i < 700; ++i)
        rows << QStringLiteral("('C','SUP','PURCH','%1',10,'%2','Y%3','PU','Y')")
                    .arg(i == 9 ? QStringLiteral("n009") : QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')))
                    .arg(QDateTime(QDate(2024, 5, 1), QTime(9, 0)).addSecs(qint64(i) * 3600).toString("yyyy-MM-dd HH:mm:ss"))
                    .arg(i);
    conn().execute("insert into accounts (drcr, acode, cacode, billno, amt, vdate, vcode, tc, active) values "
                   + rows.join(','));
    conn().execute("insert into bill (billno, tc, pbillno) values ('n005 ', 'PU', 'INV-5'), ('N006', 'PU', '  '), "
                   "('N007', 'SR', 'RET-7'), ('N008', 'PU', null), ('N009', 'PU', 'INV-9'), ('N650', 'pu', 'INV-650')");
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2025, 3, 31));
    ASSERT_NE(f, nullptr);
    f->finishLoad();
    const QHash<QString, QString> expected{{"N004", "N004"}, {"N005", "INV-5"},   {"N006", "N006"},
                                           {"N007", "N007"}, {"N008", "N008"},    {"n009", "INV-9"},
                                           {"N650", "INV-650"}, {"N699", "N699"}};
    for (const char* view : {"lines", "netted"}) {
        SCOPED_TRACE(view);
        QHash<QString, QString> shown;
        for (int r = 1; r < f->MSHFlexGrid1->rows(); ++r)
            shown.insert(f->MSHFlexGrid1->textMatrix(r, 11).trimmed(), f->MSHFlexGrid1->textMatrix(r, 5).trimmed());
        ASSERT_EQ(f->MSHFlexGrid1->rows() - 1, 704);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(shown.value(it.key()), it.value()) << it.key().toStdString();
        // "Show multiple entries in voucher": No.
        f->MSHFlexGrid1->setFocus();
        Keyboard::press(Qt::Key_F6);
        f->Combomul->setFocus();
        Keyboard::press(Qt::Key_Down);
        ASSERT_FALSE(f->showmultent);
    }
}

// F3 lists the account's codes by name; ticking two narrows the rows and the
// opening balance.
TEST_F(LedgerViewTest, TransactionCodeFilterNarrowsRows)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    QStringList captions;
    Keyboard::answerByKeys(script(), "frmseltc", [&] {
        auto* d = qobject_cast<cmnform::frmseltc*>(QApplication::activeWindow());
        ASSERT_NE(d, nullptr);
        for (QCheckBox* b : d->boxes())
            captions << b->text();
        for (QCheckBox* b : d->boxes())
            if (b->text() == "Purchase" || b->text() == "OP") {
                b->setFocus();
                Keyboard::press(Qt::Key_Space);
            }
        d->Command2->setFocus();
        Keyboard::press(Qt::Key_Space);
    });
    f->MSHFlexGrid1->setFocus();
    Keyboard::press(Qt::Key_F3);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"BP", "OP", "Purchase", "Purchase Return"}));
    EXPECT_TRUE(f->pna->text().startsWith("Supplier One(SUP) SHOWING for "));
    EXPECT_EQ(gridRows(f), (QStringList{"01/APR/2024||1,000.00|1,500.00 Cr|PU",
                                        "05/APR/2024||2,500.50|4,000.50 Cr|PU"}));
    EXPECT_EQ(f->cbal->text(), "4,000.50 Cr");

    // The monthly view gets the chosen codes as codes and sums those alone.
    f->cmdMonthly->setFocus();
    Keyboard::press(Qt::Key_Space);
    cmnform::mdledger* monthly = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<cmnform::mdledger*>(w); m && m->isVisible())
            monthly = m;
    ASSERT_NE(monthly, nullptr);
    opened << monthly;
    EXPECT_EQ(monthly->types, f->types);
    QStringList codes = monthly->types.codes;
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"OP", "PU"}));
    const ui::FlexGrid* mg = monthly->pgrid;
    ASSERT_GE(mg->rows(), 3);
    EXPECT_EQ(mg->textMatrix(2, 0) + '|' + mg->textMatrix(2, 2) + '|' + mg->textMatrix(2, 3), "April 2024|0|3500.5");
    monthly->close();
    Keyboard::activate(f);

    // A second choice replaces the first.
    Keyboard::answerByKeys(script(), "frmseltc", [&] {
        auto* d = qobject_cast<cmnform::frmseltc*>(QApplication::activeWindow());
        for (QCheckBox* b : d->boxes())
            if (b->text() == "Purchase Return") {
                b->setFocus();
                Keyboard::press(Qt::Key_Space);
            }
        d->Command2->setFocus();
        Keyboard::press(Qt::Key_Space);
    });
    Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(f->obal->text(), "0.00 Dr");
    EXPECT_EQ(gridRows(f), (QStringList{"10/APR/2024|300.25||300.25 Dr|PR"}));

}

// The print frame starts on the text preview, which works; Screen and
// Printer say what they need and, chosen, print nothing.
TEST_F(LedgerViewTest, PrintedLedgerText)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    auto* out = f->PrintFrame1->findChild<QComboBox*>("cboOutput");
    auto* print = f->PrintFrame1->findChild<QPushButton*>("cmdPrint");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->currentText(), "Text preview");
    print->setFocus();
    Keyboard::press(Qt::Key_Space);
    const QByteArray text = readHome("report.txt");
    ASSERT_FALSE(text.isEmpty());
    expectGolden("account_ledger.txt", text);
    EXPECT_EQ(conn().scalar("select count(*) from tmpaccount").toInt(), 6);

    // Type 2: no balance column, the opening credit in the credit column.
    setSetting("sylmprinty", "2");
    print->setFocus();
    Keyboard::press(Qt::Key_Space);
    const QString second = QString::fromLatin1(readHome("report.txt"));
    EXPECT_TRUE(second.contains(" Debit     Credit\r\n"));
    EXPECT_TRUE(second.contains("Closing Balance (1,700.25 Cr)"));

    QFile::remove(home.file("report.txt"));
    out->setFocus();
    for (int i = 0; i < 6; ++i)
        Keyboard::press(Qt::Key_Up);
    EXPECT_EQ(out->currentText(), "Screen");
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(out->currentText(), "Printer");
    script().clearRecords();
    print->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages(), QStringList{"The graphic report output is not available in this version."});
    EXPECT_FALSE(QFile::exists(home.file("report.txt")));
}

// F7 shows the cached values; Save writes every shown bound box into systun
// and reloads; boxes of unknown settings stay hidden and are not written.
TEST_F(LedgerViewTest, SettingsPanelLoadsAndSaves)
{
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("systun"))
            common::createOrAlterTable(t.columns, t.name);
    for (const char* code : {"sylmhd3", "sylmprinty", "sylmcaphead", "sylmnarr", "isitemsdisc", "isitdiscPer"})
        conn().execute("insert into systun (code, descr, value) values (?, ?, ?)",
                       {QString::fromLatin1(code), QString::fromLatin1(code),
                        QString::fromLatin1(code) == "sylmprinty" ? "1" : QString::fromLatin1(code) == "sylmnarr" ? "y" : ""});
    common::reloadTuning();
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    f->MSHFlexGrid1->setFocus();
    Keyboard::press(Qt::Key_F7);
    cmnform::LedgerSettingsPanel* p = f->Settings;
    ASSERT_TRUE(p->isVisible());
    auto* narr = p->findChild<QCheckBox*>("Check2");
    auto* head3 = p->findChild<QLineEdit*>("txthead3");
    EXPECT_TRUE(narr->isChecked());
    EXPECT_TRUE(p->findChild<QLineEdit*>("txthead1")->isHidden());
    EXPECT_FALSE(head3->isHidden());

    // The discount boxes exclude each other.
    p->SSTab1->setCurrentIndex(2);
    p->chkitemdiscamt->setFocus();
    Keyboard::press(Qt::Key_Space);
    p->chkitemdiscper->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_FALSE(p->chkitemdiscamt->isChecked());
    // A print style other than 1 or 2 keeps the focus with its message.
    p->zuprins->setFocus();
    p->zuprins->selectAll();
    Keyboard::type("3");
    Keyboard::tab();
    EXPECT_EQ(QApplication::focusWidget(), p->zuprins);
    EXPECT_EQ(script().records().back().text, "Type 1 for format with balance,type 2 for without balance ");
    p->zuprins->selectAll();
    Keyboard::type("2");
    narr->setFocus();
    Keyboard::press(Qt::Key_Space);
    p->SSTab1->setCurrentIndex(0);
    head3->setFocus();
    Keyboard::type("Tel 22'33");
    p->cmdsave->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().records().back().text, "Entries Saved");
    EXPECT_EQ(conn().scalar("select value from systun where code = 'sylmnarr'").toString().trimmed(), "N");
    EXPECT_EQ(conn().scalar("select value from systun where code = 'sylmhd3'").toString().trimmed(), "Tel 22'33");
    EXPECT_EQ(conn().scalar("select value from systun where code = 'isitdiscPer'").toString().trimmed(), "Y");
    EXPECT_EQ(conn().scalar("select count(*) from systun where code = 'sylmhd1'").toInt(), 0);
    EXPECT_EQ(common::getTuningValue("sylmprinty"), "2");
}

// F2: the details rows (opening, one per voucher, closing) in the report
// document, with the particulars switches and the totals of the view.
TEST_F(LedgerViewTest, DetailsReportOfTheEntries)
{
    setSetting("sylmnarr", "Y");
    gHeadLines = QStringList{"CITY HOSPITAL", "STORES", " ", ""};
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    f->MSHFlexGrid1->setFocus();
    Keyboard::press(Qt::Key_F2);
    cmnform::frmLedDetails* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<cmnform::frmLedDetails*>(w))
            d = x;
    ASSERT_NE(d, nullptr);
    opened << d;
    const reportdoc::DataTable& t = d->adr;
    ASSERT_EQ(t.rows.size(), 6u);
    auto row = [&](int r) {
        QStringList cells;
        for (const QVariant& v : t.rows[r])
            cells << v.toString().replace("\r\n", "/");
        return cells.join('|').toStdString();
    };
    EXPECT_EQ(row(0), std::string("|Opening Balance ||||500.00 Cr|"));
    EXPECT_EQ(row(1), "01/APR/2024|Purchases/Bill G1/|G1||1,000.00|1,500.00 Cr|/");
    EXPECT_EQ(row(4), "15/APR/2024|Ledger BANK/Chq No.CHQ77 Dt::/Bill P1/|P1|2,000.00||1,700.25 Cr|/");
    EXPECT_EQ(row(5), "|Closing Balance ||||1,700.25 Cr|");
    EXPECT_EQ(d->hrd1, "Ledger Account of Supplier One(SUP)");
    EXPECT_DOUBLE_EQ(d->TOTALDEBIT, 2300.25);
    EXPECT_DOUBLE_EQ(d->TOTALCREDIT, 3500.50);
    const QString dump = d->report().dump();
    EXPECT_TRUE(dump.contains("CITY HOSPITAL"));
    EXPECT_TRUE(dump.contains("3,500.50"));
    EXPECT_TRUE(dump.contains("Closing Balance"));
    EXPECT_GE(d->CRViewer1->pageCount(), 1);
    gHeadLines.clear();
}

// Show Graph charts the period's lines; the item groups of a bill by name.
TEST_F(LedgerViewTest, GraphAndBillGroups)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    f->Command1->setFocus();
    Keyboard::press(Qt::Key_Space);
    cmnform::fgraph* g = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<cmnform::fgraph*>(w))
            g = x;
    ASSERT_NE(g, nullptr);
    opened << g;
    EXPECT_EQ(g->ccount, 4);

    conn().execute("insert into igroup (code, name) values ('MED', 'Medicines')");
    conn().execute("update item set grp = 'MED' where code = 'I1'");
    conn().execute("update item set grp = 'SURG' where code = 'I2'");
    conn().execute("insert into billtr (billno, tc, icode) values ('G1', 'PU', 'I1'), ('G1', 'PU', 'I2'), "
                   "('G1', 'PU', 'I1')");
    QStringList groups = f->getgpname(" g1 ", "pu").split(',');
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"Medicines", "SURG"}));
    EXPECT_EQ(f->getgpname("G9", "PU").toStdString(), "");
}

// Weeks of a month: the 7th in the first, the 8th in the second, the 31st in
// the last; a week that nets to nothing gives no row; the same month of two
// years makes two runs; a liability's credits count as positive.
TEST_F(LedgerViewTest, WeeklyTotalsOfTheMonths)
{
    post("WK", "D", 100, at(2013, 3, 7), "W1");
    post("WK", "C", 30, at(2013, 3, 8), "W2");
    post("WK", "D", 50, at(2013, 3, 16), "W3");
    post("WK", "C", 50, at(2013, 3, 20), "W4");
    post("WK", "D", 0.1, at(2013, 3, 31), "W5");
    post("WK", "D", 0.2, at(2013, 3, 31), "W6");
    post("WK", "D", 7, at(2014, 3, 1), "W7");
    auto weeksOf = [&](const QString& subGroup) {
        db::Recordset rs = conn().openRecordset("select vdate, amt, drcr from accounts where acode = 'WK' order by vdate");
        QStringList out;
        for (const cmnform::LedgerWeek& w : cmnform::weeklyTotals(rs, subGroup))
            out << w.wtype + '=' + QString::number(w.amt);
        return out;
    };
    EXPECT_EQ(weeksOf(""), (QStringList{"1-7 March=100", "8-14March=-30", "22-31March=0.3", "1-7 March=7"}));
    EXPECT_EQ(weeksOf("liab"), (QStringList{"1-7 March=-100", "8-14March=30", "22-31March=-0.3", "1-7 March=-7"}));
}

// The weekly view sums the whole history (before the ledger's period too)
// into this session's tmpaccount and shows it; no entries, no window.
TEST_F(LedgerViewTest, WeeklyViewWindow)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 10), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    f->cmdWeekly->setFocus();
    Keyboard::press(Qt::Key_Space);
    cmnform::mdledger* m = weeklyWindow();
    ASSERT_NE(m, nullptr);
    opened << m;
    EXPECT_TRUE(m->weekly);
    EXPECT_EQ(m->Label1->text(), "WEEKLY LEDGER OF SUP");
    QStringList rows;
    for (int r = 2; r < m->pgrid->rows(); ++r)
        rows << m->pgrid->textMatrix(r, 0) + '=' + m->pgrid->textMatrix(r, 1);
    EXPECT_EQ(rows, (QStringList{"22-31March=-500", "1-7 April=-3500.5", "8-14April=300.25", "15-21April=2000"}));
    EXPECT_EQ(conn().scalar("select count(*) from tmpaccount").toInt(), 4);

    // Totals per month number, debits and credits apart.
    f->XYZ();
    db::Recordset months = conn().openRecordset("select sno, debit, credit, amt from tmpaccount order by sno");
    EXPECT_EQ(rowsOf(months, {"sno", "debit", "credit", "amt"}),
              (QStringList{"3|0|500|-500", "4|2300.25|3500.5|-1200.25"}));

    QWidget* w = cmnform::showAccountLedger(ledgerParams("CASH", QDate(1900, 1, 1), QDate(2099, 1, 1)));
    opened << w;
    auto* e = qobject_cast<cmnform::Ledger*>(w);
    ASSERT_NE(e, nullptr);
    Keyboard::activate(e);
    delete m;
    e->cmdWeekly->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(weeklyWindow(), nullptr);
    EXPECT_EQ(conn().scalar("select count(*) from tmpaccount").toInt(), 0);
}

// Coming back to the ledger from another window shows what was posted
// meanwhile; a dialog of its own (F3) does not load it twice.
TEST_F(LedgerViewTest, ReloadsWhenActivatedAgain)
{
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->MSHFlexGrid1->rows(), 5);
    voucher2("JV4E1001", "JV", "J1", "20/04/2024", "SUP", "PURCH", 200);
    EXPECT_EQ(f->MSHFlexGrid1->rows(), 5);
    QWidget other;
    other.setObjectName("other");
    Keyboard::activate(&other);
    Keyboard::activate(f);
    EXPECT_EQ(f->MSHFlexGrid1->rows(), 6);
    EXPECT_EQ(f->cbal->text(), "1,500.25 Cr");
}

// Enter or a double click on a row opens the document of its voucher; a
// payment has none; an empty ledger has nothing to show.
TEST_F(LedgerViewTest, RowOpensItsDocument)
{
    voucher2("FR4E1001", "FR", "FR0007", "20/04/2024", "SUP", "PURCH", 10);
    cmnform::Ledger* f = openLedger(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_NE(f, nullptr);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->textMatrix(5, 8), "FR");
    auto documents = [] {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmisrcprod")
                out << w;
        return out;
    };
    g->setFocus();
    g->setRow(5);
    Keyboard::enter();
    QList<QWidget*> docs = documents();
    ASSERT_EQ(docs.size(), 1);
    opened << docs.first();
    EXPECT_EQ(docs.first()->property("bno").toString(), "FR0007");
    EXPECT_EQ(docs.first()->property("tc").toString(), "FR");
    EXPECT_TRUE(docs.first()->property("fromledger").toBool());

    // A double click on the same row opens a second window.
    QTableView* body = g->view();
    const QRect cell = body->visualRect(body->model()->index(5, 0));
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    docs = documents();
    EXPECT_EQ(docs.size(), 2);
    for (QWidget* d : docs)
        opened << d;

    // The payment row opens nothing and says nothing.
    script().clearRecords();
    Keyboard::activate(f);
    g->setFocus();
    g->setRow(4);
    Keyboard::enter();
    EXPECT_EQ(documents().size(), 2);
    EXPECT_TRUE(script().records().empty());

    QWidget* w = cmnform::showAccountLedger(ledgerParams("CASH", QDate(1900, 1, 1), QDate(2099, 1, 1)));
    opened << w;
    auto* e = qobject_cast<cmnform::Ledger*>(w);
    ASSERT_NE(e, nullptr);
    Keyboard::activate(e);
    script().clearRecords();
    e->MSHFlexGrid1->setFocus();
    Keyboard::enter();
    ASSERT_FALSE(script().records().empty());
    EXPECT_EQ(script().records().back().text, "NOTHING TO SHOW");
}

} // namespace
