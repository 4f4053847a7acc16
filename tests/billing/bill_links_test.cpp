// The bill's own account and sales-tax category, the line account and
// purchase bill columns, and the purchase order link that turns an order's
// unreceived lines into grid lines.
#include "bill_grid_fixture.h"

#include "billing/FRMPENDINGORDER.h"
#include "billing/billdialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QTest>

using namespace billtest;
using billing::Bills;
using vqtest::Keyboard;

namespace {

class BillLinksTest : public BillGridTest {
protected:
    void SetUp() override
    {
        BillGridTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_STAX_1(), QStringLiteral("STAX"));
        common::createOrAlterTable(columns_OrderM_1(), QStringLiteral("orderm"));
        common::createOrAlterTable(columns_OrderM_2(), QStringLiteral("orderm"));
        common::createOrAlterTable(columns_Ordertr_1(), QStringLiteral("ordertr"));
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SRET', 'Ledger SRET', 'GR', "
                       "'SALERETU', 0)");
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('CHS', 'Ledger CHS', 'GR', "
                       "'CHALSALE', 0)");
    }
    static QStringList comboItems(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(BillLinksTest, TheBillAccountIsCheckedAgainstTheLedgersOfItsBillType)
{
    struct Case {
        const char* ftype;
        const char* allKey;    // the list switch set to Y, "" for none
        const char* typed;
        const char* pick;      // what the user takes in the list
        const char* caption;   // the list's caption, "" when no list opens
        const char* result;
    };
    const Case cases[] = {
        {"SALE", "", "sales", "-", "", "SALES"},
        {"SALE", "", "PURCH", "", " Select Sale Account ", ""},
        {"SALE", "", "PURCH", "SALES", " Select Sale Account ", "SALES"},
        {"SALE", "syislall", "purch", "-", "", "PURCH"},
        {"SALERETU", "", "SRET", "-", "", "SRET"},
        {"SALERETU", "", "PARTY", "", " Select Sale Account ", ""},   // not let through by the or
        {"PURCRETU", "", "PARTY", "PURCH", " Select Purchase Account ", "PURCH"},
        {"SALERETU", "syislall", "none", "", " Select Sale Return Account ", ""},
        {"PURC", "", "SALES", "PURCH", " Select Purchase Account ", "PURCH"},
        {"PURC", "syiplall", "sales", "-", "", "SALES"},
        {"PURCRETU", "", "SRET", "", " Select Purchase Account ", ""},
        {"CHALSALE", "", "SALES", "", " Select Challan Sale Account ", ""},
        {"CONSSALE", "", "chs", "-", "", "CHS"},
    };
    for (const Case& c : cases) {
        setSetting("syislall", "N");
        setSetting("syiplall", "N");
        if (*c.allKey)
            setSetting(QString::fromLatin1(c.allKey), "Y");
        auto b = openForm(QString::fromLatin1(c.ftype));
        captions.clear();
        picks.clear();
        if (QString::fromLatin1(c.pick) != QLatin1String("-"))
            picks << QString::fromLatin1(c.pick);
        Keyboard::activate(b.get());
        typeBillNumber(*b, QStringLiteral("B1"));
        Keyboard::fill(b->sac, QString::fromLatin1(c.typed));
        const std::string at = std::string(c.ftype) + " " + c.allKey + " " + c.typed;
        EXPECT_NE(Keyboard::focused(), b->sac) << at;   // the check lets the clerk go on
        EXPECT_EQ(b->sac->text(), QString::fromLatin1(c.result)) << at;
        EXPECT_EQ(captions, *c.caption ? QStringList{QString::fromLatin1(c.caption)} : QStringList{}) << at;
        EXPECT_EQ(b->sacMarker, QStringLiteral("Y")) << at;
    }
}

TEST_F(BillLinksTest, AnEmptyAccountTakesTheDefaultOfItsBillTypeAndF2OpensItsLedger)
{
    setSetting("syisdef", "SALES");
    auto sale = openForm(QStringLiteral("SALE"));
    typeBillNumber(*sale, QStringLiteral("S1"));
    Keyboard::focusOn(sale->sac);
    EXPECT_EQ(sale->sac->text(), QStringLiteral("SALES"));
    EXPECT_TRUE(sale->sac->font().bold());
    Keyboard::tab();
    EXPECT_NE(Keyboard::focused(), sale->sac);
    EXPECT_FALSE(sale->sac->font().bold());
    // An account the box holds (a loaded bill's) is kept when the box is entered again.
    sale->sac->setText(QStringLiteral("ROAC"));
    Keyboard::focusOn(sale->sac);
    EXPECT_EQ(sale->sac->text(), QStringLiteral("ROAC"));

    auto challan = openForm(QStringLiteral("CHALSALE"));
    typeBillNumber(*challan, QStringLiteral("C1"));
    Keyboard::focusOn(challan->sac);
    EXPECT_EQ(challan->sac->text(), QString());

    // F2: the ledger of what the box holds, even when empty; the bold text
    // stays on when the box is left after the ledger.
    QStringList opened;
    Bills::setLedgerOpener([&opened](const QString& code, const QString& caption) { opened << caption + code; });
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Ledger Account of ")});
    EXPECT_EQ(challan->sacMarker, QString());
    // Left without its check (no key does that: leaving by keys always runs the check first).
    challan->sac_LostFocus();
    EXPECT_TRUE(challan->sac->font().bold());
    Bills::setLedgerOpener({});
    // Without a seam the program's own ledger routine is called; here, with
    // no accounts module, its stand-in window says so.
    Keyboard::focusOn(challan->sac);
    Keyboard::press(Qt::Key_F2);
    EXPECT_TRUE(ledgerStandInShown());
}

TEST_F(BillLinksTest, ACategoryGivesItsTaxPercentAndAddsItsFormTypes)
{
    conn().execute("insert into STAX (code, name, tax, slcode, form1, form2, form3, form4, form5) "
                   "values ('VAT5', 'Vat five', 5, 'STAC', 'C', null, ' ', 'H', 'F')");
    conn().execute("insert into STAX (code, name, tax, slcode) values ('ZERO', 'No tax', 0, 'STAC')");
    auto b = openForm(QStringLiteral("SALE"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "2"));
    ASSERT_TRUE(type(*b, 1, "rate", "50"));
    Keyboard::fill(b->tstaxamt, QStringLiteral("3"));
    Keyboard::fill(b->tsaletaxcatg, QStringLiteral("vat5"));
    EXPECT_EQ(b->tsaletaxcatg->text(), QStringLiteral("VAT5"));
    EXPECT_EQ(b->tstaxperc->text(), QStringLiteral("5"));
    EXPECT_EQ(b->tstaxamt->text(), QStringLiteral("3"));   // follows when the percentage is checked
    EXPECT_EQ(comboItems(b->tagform), (QStringList{"C", "H", "F"}));
    // Checked again, the form types join the list again.
    Keyboard::focusOn(b->tsaletaxcatg);
    Keyboard::tab();
    EXPECT_EQ(comboItems(b->tagform).size(), 6);
    Keyboard::focusOn(b->tstaxperc);
    Keyboard::tab();
    EXPECT_DOUBLE_EQ(common::toDouble(b->tstaxamt->text()), 5);
    const double withTax = b->netAmount();
    Keyboard::fill(b->tstaxamt, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(b->netAmount(), withTax + 2);   // a typed tax amount is kept as typed
    EXPECT_NE(Keyboard::focused(), b->tstaxamt);

    // Escape in the list: no category, no tax, no new form types.
    picks << QString();
    Keyboard::fill(b->tsaletaxcatg, QStringLiteral("nothing"));
    EXPECT_EQ(b->tsaletaxcatg->text(), QString());
    EXPECT_EQ(b->tstaxperc->text(), QStringLiteral("0"));
    EXPECT_EQ(comboItems(b->tagform).size(), 6);
}

TEST_F(BillLinksTest, TheLineAccountAndPurchaseBillColumnsTakeKnownCodes)
{
    setSetting("sylmshspac", "Y");
    setSetting("syispbillno", "Y");
    conn().execute("insert into bill (billno, tc, acode, pbillno) values ('PU01', 'PU', 'PARTY', 'INV7')");
    auto b = openForm(QStringLiteral("SALE"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    // Any ledger may be a line's account.
    ASSERT_TRUE(type(*b, 1, "saleac", "purch"));
    EXPECT_EQ(cell(*b, 1, "saleac"), QStringLiteral("PURCH"));
    EXPECT_EQ(b->lines().first().saleac, QStringLiteral("PURCH"));
    ASSERT_TRUE(type(*b, 1, "purcbillno", "pu01"));
    EXPECT_EQ(cell(*b, 1, "purcbillno"), QStringLiteral("PU01"));
    EXPECT_EQ(b->lines().first().purcbillno, QStringLiteral("PU01"));
    // Not a purchase bill: the list of purchase bills; Escape there blanks
    // the editor, which keeps the cell as it was.
    captions.clear();
    picks << QString();
    type(*b, 1, "purcbillno", "SA77");
    EXPECT_EQ(captions, QStringList{QStringLiteral("Search form")});
    EXPECT_EQ(b->Text1->text(), QString());
    EXPECT_EQ(cell(*b, 1, "purcbillno"), QStringLiteral("PU01"));
    b->Text1->hide();
    EXPECT_TRUE(b->missingRoutines().isEmpty()) << b->missingRoutines().join(' ').toStdString();

    // On a purchase bill the column holds the bill's own number.
    auto p = openForm(QStringLiteral("PURC"));
    p->bno->setText(QStringLiteral("PU02"));
    ASSERT_TRUE(type(*p, 1, "icode", "I1"));
    ASSERT_TRUE(type(*p, 1, "purcbillno", "PU01"));
    EXPECT_EQ(cell(*p, 1, "purcbillno"), QStringLiteral("PU02"));
}

TEST_F(BillLinksTest, AnOrderNumberBringsTheOrdersUnreceivedLines)
{
    setSetting("syislinkord", "Y");
    conn().execute("insert into orderm (billno, tc, ri, acode) values ('PO1', 'PE', 'O', 'PARTY')");
    conn().execute("insert into orderm (billno, tc, ri, acode) values ('PO2', 'PE', 'O', 'ROAC')");
    conn().execute("insert into ordertr (billno, tc, icode, orderno, qty, rate, codefld1, qty2) "
                   "values ('PO1', 'PE', 'I1', 'PO1', 10, 7, 'B1', 2)");
    conn().execute("insert into ordertr (billno, tc, icode, orderno, qty, rate) values ('PO1', 'PE', 'I2', 'PO1', 5, 9)");
    conn().execute("insert into billtr (billno, tc, icode, qty, orderno) values ('PU00', 'PU', 'I1', 4, 'PO1')");
    auto linesOf = [](Bills& b) {
        QStringList out;
        for (const itemtr& l : b.lines())
            out << QStringLiteral("%1 %2 %3 %4").arg(l.Icode, common::toText(QVariant(l.QTY)),
                                                     common::toText(QVariant(l.Rate)), l.ORDERNO);
        return out;
    };
    auto fromOrder = [&](const QString& party, const QString& order, bool isNew) {
        auto b = openForm(QStringLiteral("PURC"));
        b->setNewBill(isNew);
        typeBillNumber(*b, QStringLiteral("PU1"));
        b->cno->setText(party);
        Keyboard::fill(b->txtpo, order);
        EXPECT_FALSE(b->fromorder);
        return b;
    };
    // 4 of the 10 units of I1 received: 6 left, and all of I2.
    auto b = fromOrder(QStringLiteral("PARTY"), QStringLiteral("po1"), true);
    EXPECT_EQ(b->txtpo->text(), QStringLiteral("PO1"));
    EXPECT_EQ(linesOf(*b), (QStringList{"I1 6 7 PO1", "I2 5 9 PO1"}));

    // Fully received lines are skipped.
    conn().execute("update billtr set qty = 10 where billno = 'PU00'");
    b = fromOrder(QStringLiteral("PARTY"), QStringLiteral("PO1"), true);
    EXPECT_EQ(linesOf(*b), (QStringList{"I2 5 9 PO1"}));

    // Another party's order is not offered: the list, left with Escape.
    picks << QString();
    b = fromOrder(QStringLiteral("PARTY"), QStringLiteral("PO2"), true);
    EXPECT_EQ(b->txtpo->text(), QString());
    EXPECT_TRUE(linesOf(*b).isEmpty());

    // A saved bill keeps its lines.
    b = fromOrder(QStringLiteral("PARTY"), QStringLiteral("PO1"), false);
    EXPECT_EQ(b->txtpo->text(), QStringLiteral("PO1"));
    EXPECT_TRUE(linesOf(*b).isEmpty());

    // Lines already on the grid stay; the order's lines come after them.
    b = openForm(QStringLiteral("PURC"));
    ASSERT_TRUE(type(*b, 1, "icode", "I3"));
    b->updateorder({Bills::PendOrder{"I1", "Item I1", "PO1", 3, 7, QString(), 0},
                    Bills::PendOrder{"I2", "Item I2", "PO1", 1, 9, QString(), 0}});
    EXPECT_EQ(linesOf(*b).size(), 3);
    EXPECT_EQ(linesOf(*b).first().left(2), QStringLiteral("I3"));
    b->updateorder({});
    EXPECT_EQ(linesOf(*b).size(), 3);

    // Ctrl+F7 lists the party's lines still to be billed; the marked ones
    // come after the grid's lines. Another party's order is not listed.
    conn().execute("update billtr set qty = 4 where billno = 'PU00'");
    conn().execute("insert into ordertr (billno, tc, icode, orderno, qty, rate) values ('PO2', 'PE', 'I3', 'PO2', 8, 1)");
    b = openForm(QStringLiteral("PURC"));
    b->cno->setText(QStringLiteral("PARTY"));
    ASSERT_TRUE(type(*b, 1, "icode", "I3"));
    QStringList listed;
    script().onModal(QStringLiteral("FRMPENDINGORDER"), [&](QDialog* d) {
        auto* f = static_cast<billing::FRMPENDINGORDER*>(d);
        ui::FlexGrid* g = f->grid();
        for (int r = 1; r < g->rows(); ++r)
            if (!g->textMatrix(r, 2).isEmpty())
                listed << QStringLiteral("%1 %2 %3").arg(g->textMatrix(r, 2), g->textMatrix(r, 7), g->textMatrix(r, 5));
        for (int r : {1, 2}) {
            g->setRow(r);
            f->togglemark();
        }
        f->ok();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(b->cno, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(listed, (QStringList{"PO1 I1 6", "PO1 I2 5"}));
    EXPECT_EQ(linesOf(*b), (QStringList{linesOf(*b).first(), "I1 6 7 PO1", "I2 5 9 PO1"}));
    EXPECT_EQ(linesOf(*b).first().left(2), QStringLiteral("I3"));

    // Left without marking: the grid stays as it was.
    script().onModal(QStringLiteral("FRMPENDINGORDER"), [](QDialog*) { return int(QDialog::Rejected); });
    b->openPendingOrders();
    EXPECT_EQ(linesOf(*b).size(), 3);
}

// The pending order list by keys: the total of what is pending, F7 marks
// every listed line (not the empty row below), F8 unmarks them, Enter
// toggles a line and moves down, F5 hands back the marked lines in order.
TEST_F(BillLinksTest, PendingOrderListSelectsAllAndNoneByKeys)
{
    billing::FRMPENDINGORDER f;
    f.source = [](const QString&) {
        return QList<billing::PendingOrderLine>{{"PO1", QDate(2024, 5, 1), "I1", "Item I1", 10, 4, 7, 0},
                                                {"PO1", QDate(2024, 5, 1), "I2", "Item I2", 5, 0, 9, 0},
                                                {"PO2", QDate(2024, 5, 2), "I3", "Item I3", 8, 8, 1, 0},
                                                {"PO2", QDate(2024, 5, 2), "I4", "Item I4", 2.5, 0, 3, 1}};
    };
    f.acode = QStringLiteral("PARTY");
    f.load();
    Keyboard::activate(&f);
    f.setFocusTo(f.grid());
    ui::FlexGrid* g = f.grid();
    auto marks = [g] {
        QString m;
        for (int r = 1; r < g->rows(); ++r)
            m += g->textMatrix(r, 0).isEmpty() ? QLatin1Char('-') : QLatin1Char('*');
        return m;
    };
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("13.5"));
    EXPECT_EQ(marks(), QStringLiteral("----"));
    Keyboard::press(Qt::Key_F7);
    EXPECT_EQ(marks(), QStringLiteral("***-"));
    Keyboard::press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(marks(), QStringLiteral("----"));
    g->setRow(1);
    Keyboard::enter();
    EXPECT_EQ(g->row(), 2);
    Keyboard::press(Qt::Key_Down);
    Keyboard::enter();
    EXPECT_EQ(marks(), QStringLiteral("*-*-"));
    Keyboard::press(Qt::Key_F5);
    ASSERT_EQ(f.pendord.size(), 2);
    EXPECT_EQ(f.pendord.at(0).Icode, QStringLiteral("I1"));
    EXPECT_DOUBLE_EQ(f.pendord.at(0).QTY, 6);
    EXPECT_EQ(f.pendord.at(1).Icode, QStringLiteral("I4"));
    EXPECT_DOUBLE_EQ(f.pendord.at(1).freeqty, 1);
}

// The one-value dialog: a value its table holds is taken as typed; Ok tells
// quit true, Tab leaves with quit false.
TEST_F(BillLinksTest, TheValueDialogTakesAValueOfItsTable)
{
    conn().execute("insert into STAX (code, name) values ('VAT5', 'Vat 5')");
    for (const bool ok : {true, false}) {
        billing::frmstax d;
        d.formcap = QStringLiteral("Sales Tax Category");
        d.prvvalue = QStringLiteral("VAT1");
        d.tablename = QStringLiteral("STAX");
        d.CODEFLD = QStringLiteral("code");
        d.chkfldqry = QStringLiteral("select * from STAX");
        d.load();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sales Tax Category"));
        EXPECT_EQ(d.Text1->text(), QStringLiteral("VAT1"));
        Keyboard::activate(&d);
        d.setFocusTo(d.Text1);
        Keyboard::retype(QStringLiteral("VAT5"));
        if (ok)
            Keyboard::pressButton(&d, "cmdok");
        else
            Keyboard::tab();
        EXPECT_EQ(d.quit, ok);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Text1->text(), QStringLiteral("VAT5"));
    }
}

} // namespace
