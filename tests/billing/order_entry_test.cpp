// Orders on the bill engine, driven by keys as a clerk enters them: opened
// from the menu's routine, three lines with a discount, a packing charge and
// a tax, saved with F11 into orderm, ordertr and orderhd together, loaded
// back, deleted.
#include "order_fixture.h"

#include "billing/billwriter.h"
#include "billing/orderwriter.h"

#include "platform/reportdoc/ReportViewer.h"

#include <QTest>

using namespace billtest;
using vqtest::Keyboard;

namespace {

struct OrderKind {
    const char* tc;
    const char* number;
    const char* account;
    const char* caption;
};

class OrderEntry : public OrderTest, public ::testing::WithParamInterface<OrderKind> {
protected:
    static QDate deliveryDate() { return QDate::currentDate().addDays(10); }
    // Number, party, account and three lines with heads, all by keys.
    void enterOrder(Bills& b, const OrderKind& k)
    {
        // F5 on the number box chooses the series the kind's code names.
        conn().execute("insert into billseries (code, name, tc) values (?, 'Orders', ?)",
                       {QString::fromLatin1(k.tc), QString::fromLatin1(k.tc)});
        Keyboard::activate(&b);
        b.setFocusTo(b.bno);
        picks << QString::fromLatin1(k.tc);
        Keyboard::press(Qt::Key_F5);
        EXPECT_EQ(b.lastseries, QString::fromLatin1(k.tc));
        keyInto(b, b.bno, QString::fromLatin1(k.number));
        EXPECT_FALSE(b.bno->isEnabled());
        keyInto(b, b.cno, QStringLiteral("PARTY"));
        EXPECT_EQ(b.cname->text(), QStringLiteral("Ledger PARTY"));
        keyInto(b, b.sac, QString::fromLatin1(k.account));
        keyInto(b, b.txtterm, QStringLiteral("Net 30 days"));
        if (QLatin1String(k.tc) == QLatin1String("PE"))
            keyInto(b, b.dtofdeliver, deliveryDate().toString(QStringLiteral("dd/MM/yyyy")));
        const struct { const char* item; const char* qty; const char* rate; } lines[] = {
            {"I1", "2", "100"}, {"I2", "3", "50"}, {"I3", "1", "25"}};
        int row = 1;
        for (const auto& l : lines) {
            ASSERT_TRUE(type(b, row, "icode", QString::fromLatin1(l.item)));
            ASSERT_TRUE(type(b, row, "qty", QString::fromLatin1(l.qty)));
            ASSERT_TRUE(type(b, row, "rate", QString::fromLatin1(l.rate)));
            ++row;
        }
        b.tab1->setCurrentIndex(1);
        keyInto(b, percBox(b, "DISC"), QStringLiteral("10"));
        keyInto(b, b.heads().item(QStringLiteral("PACK")).cntVal, QStringLiteral("7"));
        keyInto(b, percBox(b, "VAT"), QStringLiteral("5"));
    }
};

} // namespace

TEST_P(OrderEntry, KeyedOrderIsSavedWholeLoadedBackAndDeleted)
{
    const OrderKind k = GetParam();
    const QString tc = QString::fromLatin1(k.tc);
    const QString number = QString::fromLatin1(k.number);
    Bills* b = openOrder(tc);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QString::fromLatin1(k.caption));
    EXPECT_EQ(b->lblno->text(), QStringLiteral("Order Sno:"));
    // Only a purchase order has a vendor and a delivery date; both kinds have terms.
    const bool pe = tc == QLatin1String("PE");
    if (pe)
        EXPECT_EQ(b->Label2->text(), QStringLiteral("Vendor"));
    EXPECT_EQ(b->dtofdeliver->isVisibleTo(b), pe);
    EXPECT_EQ(b->Label1->isVisibleTo(b), pe);
    EXPECT_TRUE(b->txtterm->isVisibleTo(b));
    enterOrder(*b, k);
    const double net = b->netAmount();
    EXPECT_DOUBLE_EQ(net, 375 - 37.5 + 7 + 18.75);
    Keyboard::press(Qt::Key_F11);

    EXPECT_EQ(rows("select acode, saleac, tc, ri, gtot, ramt from orderm where billno = ?", {number}),
              QStringList{QStringLiteral("PARTY|%1|%2|O|375|%3").arg(k.account, tc).arg(net)})
        << script().messages().join('\n').toStdString();
    EXPECT_EQ(rows("select terms from orderm where billno = ?", {number}), QStringList{"Net 30 days"});
    EXPECT_EQ(count("orderm", "billno = ? and dtdeliver is not null", {number}), pe ? 1 : 0);
    EXPECT_EQ(rows("select sno, icode, qty, rate, amt, acode from ordertr where billno = ? order by sno", {number}),
              (QStringList{"1|I1|2|100|200|PARTY", "2|I2|3|50|150|PARTY", "3|I3|1|25|25|PARTY"}));
    EXPECT_EQ(rows("select hcode, amtval, amtp, drcr, ri from orderhd where billno = ? order by hcode", {number}),
              (QStringList{"DISC|37.5|10|D|O", "PACK|7|0|C|O", "VAT|18.75|5|C|O"}));
    EXPECT_EQ(count("bill"), 0);
    EXPECT_EQ(count("billtr"), 0);
    EXPECT_EQ(count("accounts"), 0);

    // The fresh form carries the party, the account and the date over.
    Bills* fresh = openedOrder();
    ASSERT_TRUE(fresh);
    ASSERT_NE(fresh, b);
    EXPECT_EQ(fresh->cno->text(), QStringLiteral("PARTY"));
    EXPECT_EQ(fresh->sac->text(), QString::fromLatin1(k.account));
    EXPECT_EQ(fresh->zuDate1->date(), QDate::currentDate());
    EXPECT_EQ(fresh->lastseries, tc);
    // The number box proposes the next number of the carried series.
    Keyboard::activate(fresh);
    fresh->setFocusTo(fresh->bno);
    EXPECT_EQ(fresh->bno->text(), tc + QStringLiteral("0002"));
    // F3 lists the saved orders of the kind.
    picks << number;
    Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(captions.value(captions.size() - 1), QStringLiteral("Select orderm..."));
    EXPECT_EQ(fresh->bno->text(), number);

    // Loaded back: the same lines and heads.
    Bills* loaded = openOrder(tc, number);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->isNewBill());
    EXPECT_EQ(loaded->cno->text(), QStringLiteral("PARTY"));
    EXPECT_EQ(loaded->txtterm->text(), QStringLiteral("Net 30 days"));
    if (pe)
        EXPECT_EQ(loaded->dtofdeliver->date(), deliveryDate());
    EXPECT_EQ(cell(*loaded, 2, "icode"), QStringLiteral("I2"));
    EXPECT_EQ(common::toDouble(cell(*loaded, 3, "amt")), 25);
    EXPECT_EQ(percBox(*loaded, "DISC")->text().toDouble(), 10);
    EXPECT_DOUBLE_EQ(loaded->netAmount(), net);

    // F4 previews the stored order as a laid-out print: number, lines, the
    // order's own heads and the net, on a page that renders.
    Keyboard::activate(loaded);
    Keyboard::press(Qt::Key_F4);
    auto* preview = dynamic_cast<reportdoc::ReportViewer*>([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("orderPreview"))
                return w;
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_TRUE(preview) << script().messages().join('\n').toStdString();
    ASSERT_EQ(preview->pageCount(), 1);
    const QString page = reportdoc::ReportDocument::dump(preview->pages());
    for (const QString& want : {number, QStringLiteral("LEDGER PARTY"), QStringLiteral("I3"),
                                QStringLiteral("Less Discount @ 10%"), QStringLiteral("'37.50'"),
                                QStringLiteral("Tax @ 5%"), QStringLiteral("'18.75'"), QStringLiteral("'7.00'"),
                                QStringLiteral("'%1'").arg(net, 0, 'f', 2)})
        EXPECT_TRUE(page.contains(want)) << want.toStdString() << "\n" << page.toStdString();
    EXPECT_FALSE(preview->pageImage(0).isNull());
    preview->close();
    delete preview;

    // The label command: one label row per line of the order, the label
    // window over them; the order itself stays as it is.
    script().clearRecords();
    const QStringList stored = rows("select * from orderm");
    if (tc == QLatin1String("SO")) {
        ASSERT_TRUE(loaded->Cmdlabels->isVisible());
        QStringList listed;
        Keyboard::answerByKeysOn(script(), "frmlabel", [&](QDialog* d) {
            auto* g = d->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
            ASSERT_TRUE(g);
            for (int r = 1; r < g->rows(); ++r)
                listed << g->textMatrix(r, 0) + QLatin1Char(' ') + g->textMatrix(r, 1);
            Keyboard::pressButton(d, "Command1");
        });
        Keyboard::activate(loaded);
        loaded->setFocusTo(loaded->Cmdlabels);
        Keyboard::press(Qt::Key_Space);
        EXPECT_EQ(listed, (QStringList{"I1 2", "I2 3", "I3 1", " "})) << script().messages().join('\n').toStdString();
        EXPECT_EQ(rows("select code, barqty, rate, orderno, acode from lblcoirfoam order by code"),
                  (QStringList{"I1|2|100|" + number + "|PARTY", "I2|3|50|" + number + "|PARTY",
                               "I3|1|25|" + number + "|PARTY"}));
        EXPECT_FALSE(script().messages().contains("Order labels are not available in this version"));
    } else {
        EXPECT_FALSE(loaded->Cmdlabels->isVisible());
    }
    EXPECT_EQ(rows("select * from orderm"), stored);

    // Saved again unchanged, the rows are the same.
    const QStringList before = rows("select sno, icode, qty, rate, amt from ordertr where billno = ? order by sno", {number});
    script().clearRecords();
    Keyboard::activate(loaded);
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(rows("select sno, icode, qty, rate, amt from ordertr where billno = ? order by sno", {number}), before);
    EXPECT_EQ(count("orderhd", "billno = ?", {number}), 3);

    // Delete, answered Yes.
    loaded = openOrder(tc, number);
    ASSERT_TRUE(loaded);
    script().answerMsg(ui::MsgResult::Yes);
    loaded->setFocusTo(loaded->cmddel);
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages().mid(script().messages().size() - 2),
              (QStringList{"Are you sure You want to delete this orderm", "Record Deleted"}))
        << script().messages().join('\n').toStdString();
    EXPECT_EQ(count("orderm", "billno = ?", {number}), 0);
    EXPECT_EQ(count("ordertr", "billno = ?", {number}), 0);
    EXPECT_EQ(count("orderhd", "billno = ?", {number}), 0);
    // Delete carries nothing over to the fresh form.
    Bills* afterDelete = openedOrder();
    ASSERT_TRUE(afterDelete);
    EXPECT_TRUE(afterDelete->cno->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderEntry,
                         ::testing::Values(OrderKind{"SO", "SO0001", "SALES", "Sale Order Entry ...."}),
                         [](const auto& info) { return std::string(info.param.tc); });

// Purchase orders in the order tables are approved ones: the bill engine's
// order form shows them but neither saves nor deletes one (the approved-
// order window holds their approval path and the goods received).
TEST_F(OrderTest, PurchaseOrdersAreNeitherSavedNorDeletedHere)
{
    const QString refusal = QStringLiteral("Purchase orders are entered in the Purchase Order window and changed in "
                                           "the Approved Purchase Order window");
    Bills* b = openOrder(QStringLiteral("PE"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Purchase Order Entry ...."));
    keyInto(*b, b->bno, QStringLiteral("PE0001"));
    keyInto(*b, b->cno, QStringLiteral("PARTY"));
    keyInto(*b, b->sac, QStringLiteral("PURCH"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 1, "qty", "2"));
    ASSERT_TRUE(type(*b, 1, "rate", "100"));
    script().clearRecords();
    Keyboard::activate(b);
    Keyboard::press(Qt::Key_F11);
    EXPECT_TRUE(script().messages().contains(refusal)) << script().messages().join('\n').toStdString();
    EXPECT_EQ(count("orderm") + count("ordertr") + count("orderhd"), 0);
    EXPECT_EQ(openedOrder(), b);

    // An approved order opens, and a Delete answered Yes leaves it whole.
    billing::BillDoc d;
    d.tc = QStringLiteral("PE");
    d.billno = QStringLiteral("PE0002");
    d.isNew = true;
    d.acode = QStringLiteral("PARTY");
    d.saleac = QStringLiteral("PURCH");
    d.date = QDate(2026, 4, 1);
    itemtr l;
    l.Icode = QStringLiteral("I1");
    l.QTY = 6;
    l.Rate = 10;
    l.amt = 60;
    d.lines << l;
    d.gtot = d.amt = d.ramt = 60;
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    Bills* loaded = openOrder(QStringLiteral("PE"), QStringLiteral("PE0002"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->isNewBill());
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    loaded->setFocusTo(loaded->cmddel);
    Keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(script().messages().contains(refusal)) << script().messages().join('\n').toStdString();
    EXPECT_EQ(count("orderm", "billno = 'PE0002'"), 1);
    EXPECT_EQ(count("ordertr", "billno = 'PE0002'"), 1);
}

// The approved order's and the sale order's quantity and rate on the order
// form's grid: each text typed whole is that figure or refused on its cell
// ("-5" among the refused).
TEST_F(OrderTest, AFigureTypedWholeOnAnOrdersLineIsThatFigureOrRefused)
{
    billing::BillDoc d;
    d.tc = QStringLiteral("PE");
    d.billno = QStringLiteral("PE0002");
    d.isNew = true;
    d.acode = QStringLiteral("PARTY");
    d.saleac = QStringLiteral("PURCH");
    d.date = QDate(2026, 4, 1);
    itemtr l;
    l.Icode = QStringLiteral("I1");
    l.QTY = 6;
    l.Rate = 12.5;
    l.amt = 75;
    d.lines << l;
    d.gtot = d.amt = d.ramt = 75;
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    {
        SCOPED_TRACE("approved order PE0002");
        Bills* b = openOrder(QStringLiteral("PE"), QStringLiteral("PE0002"));
        ASSERT_TRUE(b);
        for (const char* field : {"rate", "qty"})
            eachTextOnTheLineEditor(*b, QLatin1String(field));
    }
    SCOPED_TRACE("sale order");
    Bills* b = openOrder(QStringLiteral("SO"));
    ASSERT_TRUE(b);
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    for (const char* field : {"qty", "rate"})
        eachTextOnTheLineEditor(*b, QLatin1String(field));
}

// What a clerk can leave out, each refused with its message before anything
// is written, the form kept open with what was typed.
TEST_F(OrderTest, SaveRefusesAnIncompleteOrderAndWritesNothing)
{
    struct Case {
        const char* what;
        bool party, account, line, pack;
        const char* message;
    };
    const Case cases[] = {
        {"no line", true, true, false, true, "Please enter atleast one item"},
        {"no party", false, true, true, true, "Cannot leave the client field blank"},
        {"no order account", true, false, true, true, "Cannot leave the order account blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bills* b = openOrder(QStringLiteral("SO"));
        ASSERT_TRUE(b);
        keyInto(*b, b->bno, QStringLiteral("SO0009"));
        if (c.party)
            keyInto(*b, b->cno, QStringLiteral("PARTY"));
        if (c.account)
            keyInto(*b, b->sac, QStringLiteral("SALES"));
        if (c.line) {
            ASSERT_TRUE(type(*b, 1, "icode", "I1"));
            ASSERT_TRUE(type(*b, 1, "qty", "2"));
            ASSERT_TRUE(type(*b, 1, "rate", "10"));
        }
        if (c.pack) {
            b->tab1->setCurrentIndex(1);
            keyInto(*b, b->heads().item(QStringLiteral("PACK")).cntVal, QStringLiteral("3"));
        }
        script().clearRecords();
        Keyboard::activate(b);
        Keyboard::press(Qt::Key_F11);
        EXPECT_EQ(script().messages().value(0), QString::fromLatin1(c.message));
        EXPECT_EQ(openedOrder(), b);
        EXPECT_EQ(count("orderm") + count("ordertr") + count("orderhd"), 0);
    }

    // A save whose last step fails says so, writes nothing and keeps the form.
    conn().execute("drop table orderhd");
    Bills* b = openOrder(QStringLiteral("SO"));
    ASSERT_TRUE(b);
    keyInto(*b, b->bno, QStringLiteral("SO0010"));
    keyInto(*b, b->cno, QStringLiteral("PARTY"));
    keyInto(*b, b->sac, QStringLiteral("SALES"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    script().clearRecords();
    Keyboard::activate(b);
    Keyboard::press(Qt::Key_F11);
    EXPECT_TRUE(script().messages().value(0).startsWith(QLatin1String("Error inside saving orderm ")))
        << script().messages().join('\n').toStdString();
    EXPECT_EQ(openedOrder(), b);
    EXPECT_EQ(count("orderm") + count("ordertr"), 0);
}

// Leaving the item cell prices the line by the party's rate rules and shows
// the party's last order lines of that item.
TEST_F(OrderTest, AnItemIsPricedByTheRateRulesAndShowsTheLastOrderRates)
{
    conn().execute("insert into orderm (billno, tc, acode, StoreDate) values ('SO0001', 'SO', 'PARTY', ?)",
                   {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    conn().execute("insert into ordertr (billno, tc, icode, acode, storedate, rate, qty, sno) values "
                   "('SO0001', 'SO', 'I2', 'PARTY', ?, 18.5, 4, 1)",
                   {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    Bills* b = openOrder(QStringLiteral("SO"));
    ASSERT_TRUE(b);
    keyInto(*b, b->bno, QStringLiteral("SO0002"));
    keyInto(*b, b->cno, QStringLiteral("PARTY"));
    keyInto(*b, b->sac, QStringLiteral("SALES"));
    ASSERT_TRUE(type(*b, 1, "icode", "I2"));
    EXPECT_EQ(common::toDouble(cell(*b, 1, "rate")), 20);
    EXPECT_TRUE(b->FRMADDINFO->isVisible());
    EXPECT_EQ(b->MSHFlexGrid2->textMatrix(1, 0).trimmed(), QStringLiteral("SO0001"));
    EXPECT_EQ(common::toDouble(b->MSHFlexGrid2->textMatrix(1, 2)), 18.5);
    // The party's own rate comes first.
    conn().execute("insert into PARTYITEM (acode, icode, rate) values ('PARTY', 'I3', 17)");
    ASSERT_TRUE(type(*b, 2, "icode", "I3"));
    EXPECT_EQ(common::toDouble(cell(*b, 2, "rate")), 17);
}

namespace {

// An order printed after its save asks its format from the list of
// syisprnbill (set here): "OS" prints as "D"; a list that counts no
// format asks nothing.
TEST_F(OrderTest, AnOrdersPrintFormatComesFromItsFormatList)
{
    Bills* b = openOrder(QStringLiteral("SO"));
    ASSERT_TRUE(b);
    QVariantList asked;
    QString answer;
    ui::callbackRegistry().add(QStringLiteral("frmprnbill.choose"), [&](const QVariantList& args) -> QVariant {
        asked = args;
        return answer;
    });
    const struct {
        const char* list;
        const char* picked;
        const char* format;
        bool asks;
    } cases[] = {
        {"Bill Formats~2~S~Older~OS~Other", "OS", "D", true},
        {"Bill Formats~2~S~Older~OS~Other", "S", "S", true},
        {"Bill Formats~0~S~Older", "S", "", false},
        {"N", "S", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        setSetting(QStringLiteral("syisprnbill"), QString::fromLatin1(c.list));
        asked.clear();
        answer = QString::fromLatin1(c.picked);
        EXPECT_EQ(b->orderPrintFormat(), QString::fromLatin1(c.format));
        EXPECT_EQ(!asked.isEmpty(), c.asks);
        if (c.asks)
            EXPECT_EQ(asked, (QVariantList{QString::fromLatin1(c.list), QStringLiteral("Printing Bill")}));
    }
    ui::callbackRegistry().remove(QStringLiteral("frmprnbill.choose"));
}

} // namespace

// Both kinds of order take their gross amount to a whole number on the one
// order setting; the purchase order has no rounding key of its own.
TEST_F(OrderTest, BothKindsRoundTheirGrossOnTheOrderSetting)
{
    struct Case {
        const char* sysorgamt;
        const char* sypergamt;
        const char* gross;
    };
    const Case cases[] = {{"N", "N", "9.45"}, {"Y", "N", "9.00"}, {"N", "Y", "9.45"}};
    for (const char* tc : {"SO", "PE"}) {
        for (const Case& c : cases) {
            setSetting("sysorgamt", c.sysorgamt);
            setSetting("sypergamt", c.sypergamt);
            Bills* b = openOrder(QString::fromLatin1(tc));
            ASSERT_TRUE(b);
            ASSERT_TRUE(type(*b, 1, "icode", "I1"));
            ASSERT_TRUE(type(*b, 1, "qty", "3"));
            ASSERT_TRUE(type(*b, 1, "rate", "3.15"));
            EXPECT_EQ(cell(*b, 1, "amt"), "9.45") << tc;
            EXPECT_EQ(b->lblgtot->text(), QString::fromLatin1(c.gross))
                << tc << " sysorgamt " << c.sysorgamt << " sypergamt " << c.sypergamt;
        }
    }
}
