// Quantities kept as whole numbers (no item decimals): a point typed into the
// quantity cell is kept and refused on leaving, never dropped so that "2.5"
// turns into 25.
#include "storedocs_fixture.h"

#include "Keyboard.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class WholeQtyKeys : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        // No item decimals: the setting's own fallback.
        if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
            p->varval = QStringLiteral("0");
    }
    // A new department issue to D1, the focus on the quantity of line 1 (item N1).
    void startAtQuantity(frmStoreDoc& f)
    {
        f.tc = QStringLiteral("DI");
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode());
        f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
        Keyboard::tab();
        Keyboard::type("D1");
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
        f.grid()->setRowCol(1, frmStoreDoc::cCode);
        Keyboard::typeEnter("N1");
        ASSERT_EQ(f.grid()->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    }
    static constexpr const char* kRefused = "Only a whole number can be entered here";
};

} // namespace

TEST_F(WholeQtyKeys, PointInWholeQuantityIsRefusedNotDropped)
{
    frmStoreDoc f;
    startAtQuantity(f);
    Keyboard::typeEnter("2.5");
    // Refused on leaving: the editor keeps what was typed.
    EXPECT_EQ(messages(), QStringList{kRefused});
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "zutxtqty") << Keyboard::focusPath().toStdString();
    EXPECT_EQ(f.findChild<QLineEdit*>("zutxtqty")->text(), "2.5");
    EXPECT_NE(f.grid()->textMatrix(1, frmStoreDoc::cQty), "25");

    // The save key with the fraction still open is refused the same way: nothing saved.
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{kRefused});
    EXPECT_EQ(count("StoreBill", "tc = 'DI'"), 0);

    // Corrected by the clerk: rubbed out, then a whole number.
    script().clearRecords();
    for (int i = 0; i < 3; ++i)
        Keyboard::press(Qt::Key_Backspace);
    Keyboard::typeEnter("3");
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cQty), "3");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = 'DIS0000001' and icode = 'N1'"), 3);
}
