// Where the cursor is after a message of a store document window: the next
// key the clerk types lands where the window goes on.
#include "storedocs_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;
using vqtest::clerkTypes;

namespace {

QString last()
{
    return Keyboard::focusPath().section('/', -1);
}

class MessageFocus : public StoreDocTest {
protected:
    // A new document of the kind to D1, item N1 (20 in stock at 2.00) typed
    // on line 1, the cursor on its quantity.
    void startAtQuantity(frmStoreDoc& f, const QString& tc)
    {
        startNewByKeys(f, tc);
        f.grid()->setRowCol(1, frmStoreDoc::cCode);
        clerkTypes("N1");
        Keyboard::enter();
        ASSERT_EQ(f.grid()->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    }
};

} // namespace

// "Qty is greater then balance" on an issue: the quantity is the slip, so the
// cursor stays on it and the figure typed next replaces it (the rate is then
// worked for that figure); a quantity within the balance goes on to the rate.
// A receipt back from the department has no balance to keep: on to the rate
// it has to be given.
TEST_F(MessageFocus, QuantityAboveTheBalanceKeepsTheCursorOnTheQuantity)
{
    const struct {
        const char* name;
        const char* tc;
        vqtest::BalanceQuantity quantity;
    } cases[] = {
        {"issue above the balance", "DI", {"60", true, frmStoreDoc::cQty, "5", "5", "2.00"}},
        {"issue within the balance", "DI", {"6", false, frmStoreDoc::cRate, "3", "6", "3.00"}},
        {"receipt above the balance", "DR", {"60", true, frmStoreDoc::cRate, "3", "60", "3.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmStoreDoc f;
        startAtQuantity(f, QString::fromLatin1(c.tc));
        ui::FlexGrid* g = f.grid();
        vqtest::quantityAgainstTheBalance(g, frmStoreDoc::cQty, frmStoreDoc::cRate, script(), c.quantity);
        EXPECT_EQ(f.findChild<QTabWidget*>("tab1")->currentIndex(), 0);
        f.close();
    }
}

// A date half typed on an edited document, refused by an arrow key: Cancel
// (its Alt letter or a click) and Esc still leave the entry, from either
// page, and the stored date stays.
TEST_F(MessageFocus, CancelAndEscLeaveAHalfTypedDate)
{
    {
        frmStoreDoc f;
        startAtQuantity(f, "DI");
        clerkTypes("5");
        Keyboard::enter();
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages(), QStringList{"Entries saved"});
        f.close();
    }
    const QDate stored(2024, 4, 10);
    enum class Leave { CancelKey, CancelClick, Esc };
    const struct {
        const char* name;
        Qt::Key pageKey;
        Leave how;
    } cases[] = {
        {"Alt+C, Items page", Qt::Key_F9, Leave::CancelKey},
        {"Alt+C, Other Information page", Qt::Key_F12, Leave::CancelKey},
        {"a click on Cancel", Qt::Key_F9, Leave::CancelClick},
        {"Esc, Items page", Qt::Key_F9, Leave::Esc},
        {"Esc, Other Information page", Qt::Key_F12, Leave::Esc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmStoreDoc f;
        open(f, "DI");
        Keyboard::press(c.pageKey);
        Keyboard::press(Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode());
        ASSERT_EQ(last(), "zuDate1") << Keyboard::focusPath().toStdString();
        script().clearRecords();
        clerkTypes("1");
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Up);
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().first(), "Not a valid date!!");
        script().clearRecords();
        switch (c.how) {
        case Leave::CancelKey:
            Keyboard::press(Qt::Key_C, Qt::AltModifier);
            break;
        case Leave::CancelClick:
            Keyboard::focusOn(f.findChild<QPushButton*>("CMDCancel"));
            if (f.isEntryMode())
                Keyboard::press(Qt::Key_Space);
            break;
        case Leave::Esc:
            script().answerMsg(ui::MsgResult::Yes);   // the question before the entry goes
            Keyboard::esc();
            break;
        }
        EXPECT_FALSE(messages().contains("Not a valid date!!")) << messages().join("|").toStdString();
        if (c.how == Leave::Esc)
            EXPECT_FALSE(f.isVisible()) << messages().join("|").toStdString();
        else
            EXPECT_FALSE(f.isEntryMode()) << messages().join("|").toStdString();
        EXPECT_EQ(f.findChild<QDateEdit*>("zuDate1")->date(), stored);
        EXPECT_EQ(conn().scalar("select storedate from StoreBill where billno = 'DIS0000001'").toDateTime().date(),
                  stored);
        f.close();
    }
}
