// The purchase clerk's road on a new store, from the keyboard in the real
// main window on a database the program made itself: a purchase order of
// three lines approved, changed by the manager, previewed and received in
// part; a return of two batches of that receipt, refused above what the
// supplier delivered, reached from the store register, renumbered and
// deleted; a sale order saved, reloaded and previewed.
#include "road_fixture.h"

#include "../billing/bill_cell_typing.h"

#include "billing/Bills.h"
#include "documents/orderedit/frmSapuOr.h"
#include "documents/purchasereturn/frmpurchasereturn.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/ui/Registry.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "session/launchers.h"

#include <QDialog>
#include <QPushButton>

using roadtest::Road;
using vqtest::Keyboard;

namespace {

class OrderRoad : public Road {
protected:
    // The shown top-level window of class T.
    template <class T>
    static T* shown()
    {
        QCoreApplication::processEvents();
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                found = t;
        return found;
    }
    static QWidget* shownNamed(const char* name)
    {
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    // Enter from box to box until the focus reaches the named one.
    static bool enterUntil(const char* name, int most = 20)
    {
        for (int n = 0; n < most && Keyboard::focused() && Keyboard::focused()->objectName() != QLatin1String(name); ++n)
            Keyboard::enter();
        return Keyboard::focused() && Keyboard::focused()->objectName() == QLatin1String(name);
    }
    static bool tabUntil(QWidget* target, int most = 20)
    {
        for (int n = 0; n < most && !inside(target); ++n)
            Keyboard::tab();
        return inside(target);
    }
    // The text of the shown text preview, one line a row.
    static QString previewText()
    {
        textprint::repwin* preview = textprint::lastPreviewWindow();
        if (!preview)
            return {};
        QString out;
        for (const textprint::ReportPage& pg : preview->pages())
            for (int row = 1; row < pg.currline; ++row)
                out += pg.rowText(row) + QLatin1Char('\n');
        return out;
    }
    double stock(const QString& item, const QString& batch)
    {
        return conn()
            .scalar(QStringLiteral("select sum(case when RI = 'R' then qty else -qty end) from StoreBillTr where "
                                   "icode = ? and codefld1 = ? and gcode = 'CS'"),
                    {item, batch})
            .toDouble();
    }
    // Show on the register, then Enter on the line of the document.
    static bool openFromRegister(QWidget* reg, const QString& number)
    {
        Keyboard::activate(reg);
        auto* show = reg->findChild<QPushButton*>(QStringLiteral("Command1"));
        ui::FlexGrid* lines = reg->findChild<ui::FlexGrid*>(QStringLiteral("Fgrid"));
        if (!show || !lines)
            return false;
        show->setFocus();
        key(Qt::Key_Space);
        int listed = -1;
        for (int r = 1; r < lines->rows() && listed < 0; ++r)
            if (lines->textMatrix(r, 1).trimmed() == number)
                listed = r;
        if (listed < 0)
            return false;
        lines->setFocus();
        lines->setRowCol(listed, 2);
        key(Qt::Key_Return);
        return true;
    }
    QString one(const QString& sql) { return rows(sql).value(0); }
};

TEST_F(OrderRoad, PurchaseOrderReceiptReturnAndSaleOrderFromTheKeyboard)
{
    openFirstStore();
    addFirstMasters();
    // Sale rate, purchase rate and MRP of each.
    addMedicine(QStringLiteral("AMX250"), QStringLiteral("Amoxicillin 250"), QStringLiteral("4"), QStringLiteral("3"),
                QStringLiteral("6"));
    addMedicine(QStringLiteral("CTZ10"), QStringLiteral("Cetirizine 10"), QStringLiteral("2"), QStringLiteral("1"),
                QStringLiteral("3"));
    addMedicine(QStringLiteral("ORS"), QStringLiteral("ORS sachet"), QStringLiteral("1"), QStringLiteral("0.5"),
                QStringLiteral("1.5"));
    ASSERT_EQ(rows(QStringLiteral("select code from MediMast where code <> 'PCM500' and IsBatch = 1 order by code")).size(), 3);

    // A purchase order of three lines; a new store has no approval path for
    // orders, so the order is approved as it is saved.
    command({QStringLiteral("Transactions"), QStringLiteral("Purchase Order")});
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), QStringLiteral("txtStoreDate")) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter(QString());
    for (int i = 0; i < 6 && Keyboard::focusPath().section('/', -1) != QLatin1String("txtcno"); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), QStringLiteral("txtcno")) << Keyboard::focusPath().toStdString();
    Keyboard::type(QStringLiteral("SUP1"));
    ui::FlexGrid* po = gridOf("frmPurchaseOrder", "MSHFlexGrid1");
    if (!po)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmPurchaseOrder"))
                po = w->findChild<ui::FlexGrid*>();
    ASSERT_TRUE(po);
    ASSERT_TRUE(tabUntil(po)) << Keyboard::focusPath().toStdString();
    const struct {
        const char* code;
        const char* qty;
    } ordered[] = {{"AMX250", "100"}, {"CTZ10", "50"}, {"ORS", "20"}};
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(po->row(), r) << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(QString::fromLatin1(ordered[r - 1].code));
        Keyboard::type(QString::fromLatin1(ordered[r - 1].qty));
        if (r < 3) {
            Keyboard::enter();
            while (po->row() == r)
                Keyboard::enter(), Keyboard::enter();
        }
    }
    script().clearRecords();
    key(Qt::Key_F11);
    const QString order = one(QStringLiteral("select billno from OrderM where tc = 'PE'"));
    ASSERT_FALSE(order.isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select icode, qty, rate from Ordertr where tc = 'PE' order by sno")),
              (QStringList{QStringLiteral("AMX250|100|3"), QStringLiteral("CTZ10|50|1"), QStringLiteral("ORS|20|0.5")}));
    EXPECT_EQ(rows(QStringLiteral("select poStatus from DocOrder where tc = 'PE'")), QStringList{QStringLiteral("1")});
    key(Qt::Key_X, Qt::AltModifier);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmPurchaseOrder"))
            w->close();

    // The manager changes the approved order: its number typed into the
    // approved-order form, the second line's quantity 50 -> 60, F11.
    command({QStringLiteral("Reports"), QStringLiteral("Approved Purchase Order")});
    orderedit::frmSapuOr* edit = shown<orderedit::frmSapuOr>();
    ASSERT_TRUE(edit);
    Keyboard::activate(edit);
    ASSERT_EQ(Keyboard::focused(), edit->bno) << Keyboard::focusPath().toStdString();
    edit->bno->selectAll();
    Keyboard::typeEnter(order);
    ASSERT_FALSE(edit->isNewBill()) << messages().join(u'|').toStdString();
    EXPECT_EQ(edit->cellText(2, QStringLiteral("icode")).trimmed(), QStringLiteral("CTZ10"));
    ASSERT_TRUE(billtest::typeIntoCell(*edit, 2, QStringLiteral("qty"), QStringLiteral("60")));
    script().clearRecords();
    key(Qt::Key_F11);
    EXPECT_FALSE(messages().join(u'|').contains(QStringLiteral("gone for approval"))) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select icode, qty from Ordertr where tc = 'PE' order by sno")),
              (QStringList{QStringLiteral("AMX250|100"), QStringLiteral("CTZ10|60"), QStringLiteral("ORS|20")}));
    EXPECT_EQ(rows(QStringLiteral("select poStatus from DocOrder where tc = 'PE'")), QStringList{QStringLiteral("1")});

    // Previewed (F4) through the store's order print: still approved,
    // nothing written.
    edit = shown<orderedit::frmSapuOr>();
    ASSERT_TRUE(edit);
    Keyboard::activate(edit);
    edit->setFocusTo(edit->bno);
    edit->bno->selectAll();
    Keyboard::typeEnter(order);
    ASSERT_FALSE(edit->isNewBill());
    script().clearRecords();
    key(Qt::Key_F4);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    const QString poPrint = previewText();
    EXPECT_TRUE(poPrint.contains(order)) << poPrint.toStdString();
    EXPECT_TRUE(poPrint.contains(QStringLiteral("CTZ10"))) << poPrint.toStdString();
    EXPECT_TRUE(poPrint.contains(QStringLiteral("60"))) << poPrint.toStdString();
    if (textprint::repwin* p = textprint::lastPreviewWindow())
        p->close();
    EXPECT_EQ(rows(QStringLiteral("select poStatus from DocOrder where tc = 'PE'")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from OrderM where tc = 'PE'")), QStringList{QStringLiteral("1")});
    if ((edit = shown<orderedit::frmSapuOr>()))
        edit->close();

    // Received in part: a goods receipt takes the first two lines of the
    // order (Ctrl+F7, Enter on each, F5), each with its batch and expiry,
    // 40 of the 100 and 30 of the 60.
    command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmGRNdocument/ucGRN1/zuDate1"));
    // Enter from the gate entry date goes into the grid (past the tab bar).
    typeEach({"", "SUP1", "PURC", "V-200", "", "", ""});
    ui::FlexGrid* receipt = gridOf("frmGRNdocument", "MSHFlexGrid1");
    ASSERT_TRUE(inside(receipt)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmGRNPending"), [] {
        Keyboard::enter();
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    key(Qt::Key_F7, Qt::ControlModifier);
    const struct {
        const char* batch;
        const char* qty;
    } received[] = {{"A1", "40"}, {"C1", "30"}};
    for (int line = 0; line < 2; ++line) {
        const int r = 3 + 3 * line;
        ASSERT_EQ(receipt->textMatrix(r, 2).trimmed(), QString::fromLatin1(ordered[line].code));
        auto typeAt = [&](int row, int col, const QString& text) {
            receipt->setRowCol(row, col);
            if (!inside(receipt))
                receipt->setFocus();
            Keyboard::enter();
            Keyboard::press(Qt::Key_Home);
            Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
            Keyboard::type(text);
            Keyboard::enter();
        };
        typeAt(r, 3, QString::fromLatin1(received[line].batch));
        typeAt(r + 1, 3, QStringLiteral("31/12/2029"));
        typeAt(r, 5, QString::fromLatin1(received[line].qty));
    }
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, orderno from StoreBillTr where tc = 'PU' order by icode")),
              (QStringList{QStringLiteral("AMX250|A1|40|3|") + order, QStringLiteral("CTZ10|C1|30|1|") + order}));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("AMX250"), QStringLiteral("A1")), 40);

    // A return of both batches in the purchase return form, opened as the
    // program opens a fresh one: each line offers the batch's purchase rate,
    // not its MRP. First 45 of A1, more than the supplier delivered:
    // refused, nothing written.
    first::openPurchaseReturnForm(QString(), false);
    purchasereturn::frmpurchasereturn* ret = shown<purchasereturn::frmpurchasereturn>();
    ASSERT_TRUE(ret);
    Keyboard::activate(ret);
    const QString returnNo = ret->bno->text().trimmed();
    ASSERT_TRUE(enterUntil("cno")) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter(QStringLiteral("SUP1"));
    ASSERT_TRUE(enterUntil("sac")) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter(QStringLiteral("PURC"));
    const struct {
        const char* item;
        const char* batch;
        const char* qty;
        double rate;
    } back[] = {{"AMX250", "A1", "45", 3}, {"CTZ10", "C1", "5", 1}};
    for (int row = 1; row <= 2; ++row) {
        while (ret->MSHFlexGrid1->rows() <= row)
            key(Qt::Key_A, Qt::AltModifier);   // the Add button
        ASSERT_TRUE(billtest::typeIntoCell(*ret, row, QStringLiteral("icode"), QString::fromLatin1(back[row - 1].item)));
        ASSERT_TRUE(billtest::typeIntoCell(*ret, row, QStringLiteral("codefld1"), QString::fromLatin1(back[row - 1].batch)));
        EXPECT_DOUBLE_EQ(ret->cellValue(row, QStringLiteral("rate")), back[row - 1].rate);
        ASSERT_TRUE(billtest::typeIntoCell(*ret, row, QStringLiteral("qty"), QString::fromLatin1(back[row - 1].qty)));
    }
    script().clearRecords();
    key(Qt::Key_F11);
    EXPECT_TRUE(messages().join(u'|').contains(QStringLiteral("Item Code = 'AMX250' \rBatch No = 'A1'")))
        << messages().join(u'|').toStdString();
    EXPECT_TRUE(messages().join(u'|').contains(QStringLiteral("Available Qty = 40"))) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from StoreBill where tc = 'PR'")), QStringList{QStringLiteral("0")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("AMX250"), QStringLiteral("A1")), 40);
    // 15 of A1 is within the delivery: saved.
    ret = shown<purchasereturn::frmpurchasereturn>();
    ASSERT_TRUE(ret);
    Keyboard::activate(ret);
    ASSERT_TRUE(billtest::typeIntoCell(*ret, 1, QStringLiteral("qty"), QStringLiteral("15")));
    script().clearRecords();
    key(Qt::Key_F11);
    EXPECT_EQ(rows(QStringLiteral("select billno, acode, ramt from StoreBill where tc = 'PR'")),
              QStringList{returnNo + QStringLiteral("|SUP1|50")})
        << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate from StoreBillTr where tc = 'PR' order by icode")),
              (QStringList{QStringLiteral("AMX250|A1|15|3"), QStringLiteral("CTZ10|C1|5|1")}));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("AMX250"), QStringLiteral("A1")), 25);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("CTZ10"), QStringLiteral("C1")), 25);
    if ((ret = shown<purchasereturn::frmpurchasereturn>()))
        ret->close();

    // The store register lists the return (Reports > Stock Register >
    // Purchase Return Register, Show); Enter on its line opens it.
    command({QStringLiteral("Reports"), QStringLiteral("Stock Register"), QStringLiteral("Purchase Return Register")});
    QWidget* reg = shownNamed("salreg");
    ASSERT_TRUE(reg);
    ASSERT_TRUE(openFromRegister(reg, returnNo));
    ret = shown<purchasereturn::frmpurchasereturn>();
    ASSERT_TRUE(ret);
    EXPECT_FALSE(ret->isNewBill());
    EXPECT_EQ(ret->cellText(2, QStringLiteral("codefld1")).trimmed(), QStringLiteral("C1"));

    // Renumbered (Alt+F12) to PRX1, then deleted: the stock comes back.
    Keyboard::activate(ret);
    Keyboard::answerByKeys(script(), QStringLiteral("frmnewbillno"), [] {
        Keyboard::type(QStringLiteral("PRX1"));
        Keyboard::press(Qt::Key_C, Qt::AltModifier);   // Change
    });
    key(Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(rows(QStringLiteral("select billno from StoreBill where tc = 'PR'")), QStringList{QStringLiteral("PRX1")})
        << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from StoreBillTr where tc = 'PR' and billno = 'PRX1'")),
              QStringList{QStringLiteral("2")});
    // Reached again from the register under its new number, and deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<purchasereturn::frmpurchasereturn*>(w))
            w->close();
    ASSERT_TRUE(openFromRegister(reg, QStringLiteral("PRX1")));
    ret = shown<purchasereturn::frmpurchasereturn>();
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->bno->text().trimmed(), QStringLiteral("PRX1"));
    Keyboard::activate(ret);
    script().answerMsg(ui::MsgResult::Yes);
    ret->runtime().setFocusUnchecked(ret->cmddel);
    key(Qt::Key_Space);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from StoreBill where tc = 'PR'")), QStringList{QStringLiteral("0")})
        << messages().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("AMX250"), QStringLiteral("A1")), 40);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("CTZ10"), QStringLiteral("C1")), 30);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<purchasereturn::frmpurchasereturn*>(w) || w == reg))
            w->close();

    // A sale order through the program's order opener: party, account,
    // one line, F11; the next order carries the party; reloaded, F4.
    const auto opener = ui::callbackRegistry().find(QStringLiteral("cmnform.openSaleOrder"));
    ASSERT_TRUE(opener);
    (*opener)({QStringLiteral("SO"), false, QString(), QString(), QString(), QString(), QDate(1899, 1, 1), QString(),
               QStringLiteral("SO")});
    billing::Bills* so = shown<billing::Bills>();
    ASSERT_TRUE(so);
    Keyboard::activate(so);
    // A new store has no sale order series: the clerk types the number.
    QString saleOrder = so->bno->text().trimmed();
    if (saleOrder.isEmpty()) {
        saleOrder = QStringLiteral("SO0001");
        so->setFocusTo(so->bno);
        Keyboard::type(saleOrder);
        Keyboard::tab();
    }
    so->setFocusTo(so->cno);
    Keyboard::type(QStringLiteral("CASH"));
    Keyboard::tab();
    so->setFocusTo(so->sac);
    Keyboard::type(QStringLiteral("SALE"));
    Keyboard::tab();
    // The bill engine sells from the billing item list, empty on a new
    // store: the code typed opens Add Item, where the clerk enters it.
    Keyboard::answerByKeys(script(), QStringLiteral("frmadditem"), [] {
        typeEach({"ORS", "ORS sachet", "TAB", "1", "0.5"});
        Keyboard::press(Qt::Key_Space);   // on Save
    });
    billtest::typeIntoCell(*so, 1, QStringLiteral("icode"), QStringLiteral("ORS"));
    EXPECT_TRUE(messages().contains(QStringLiteral("The item Has Been added"))) << messages().join(u'|').toStdString();
    // Back in the code's editor, Enter takes the item now listed.
    if (so->visibleEditor()) {
        Keyboard::press(Qt::Key_Home);
        Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        Keyboard::typeEnter(QStringLiteral("ORS"));
    }
    ASSERT_FALSE(so->visibleEditor()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(so->cellText(1, QStringLiteral("icode")).trimmed(), QStringLiteral("ORS"));
    ASSERT_TRUE(billtest::typeIntoCell(*so, 1, QStringLiteral("qty"), QStringLiteral("4")));
    script().clearRecords();
    key(Qt::Key_F11);
    EXPECT_EQ(rows(QStringLiteral("select billno, acode from orderm where tc = 'SO'")),
              QStringList{saleOrder + QStringLiteral("|CASH")})
        << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select icode, qty from ordertr where tc = 'SO'")), QStringList{QStringLiteral("ORS|4")});
    so = shown<billing::Bills>();
    ASSERT_TRUE(so);
    Keyboard::activate(so);
    so->setFocusTo(so->bno);
    so->bno->selectAll();
    Keyboard::typeEnter(saleOrder);
    ASSERT_FALSE(so->isNewBill()) << messages().join(u'|').toStdString();
    EXPECT_EQ(so->cellText(1, QStringLiteral("icode")).trimmed(), QStringLiteral("ORS"));
    key(Qt::Key_F4);
    QWidget* preview = shownNamed("orderPreview");
    ASSERT_TRUE(preview) << messages().join(u'|').toStdString();
    const QString page =
        reportdoc::ReportDocument::dump(static_cast<reportdoc::ReportViewer*>(preview)->pages());
    EXPECT_TRUE(page.contains(saleOrder)) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("ORS"))) << page.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from orderm where tc = 'SO'")), QStringList{QStringLiteral("1")});
}

} // namespace
