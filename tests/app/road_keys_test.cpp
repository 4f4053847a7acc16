// The keyboard traps of a new store's day, each met by keys in the real main
// window on a database the program made: what the cursor shows and where
// the next key lands.
#include "road_fixture.h"

#include "Keyboard.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using vqtest::Keyboard;
using roadtest::Road;

namespace {

QString where(ui::FlexGrid* g)
{
    return QStringLiteral("%1,%2 %3").arg(g->row()).arg(g->col()).arg(Keyboard::focusPath());
}

// A master saved by Enter from its last field; a goods receipt line typed
// without a packet count keeps the quantity typed, and the arrows pass the
// rule between line blocks; F9 from the header goes to the grid; the
// opening stock grid takes the first code typed.
TEST_F(Road, TheGridsAndMastersOfANewStoreTakeTheirKeys)
{
    openFirstStore();
    addFirstMasters();
    addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                QStringLiteral("2.5"));

    // Enter from the last field goes to OK, and Enter there saves.
    command({QStringLiteral("Master"), QStringLiteral("Unit Master")});
    key(Qt::Key_A, Qt::AltModifier);
    typeEach({"BOX", "Boxes"});
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("dbformgrid/Frame2/OK"));
    script().clearRecords();
    Keyboard::enter();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select code from UnitMast where code = 'BOX'")), QStringList{QStringLiteral("BOX")});
    key(Qt::Key_X, Qt::AltModifier);

    command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
    key(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = gridOf("frmGRNdocument", "MSHFlexGrid1");
    ASSERT_NE(g, nullptr);
    typeEach({"", "SUP1", "PURC", "V-100"});
    // F9 from the header: the cursor goes to the items.
    key(Qt::Key_F9);
    ASSERT_TRUE(inside(g)) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(g->col(), 2);
    // Code, batch, expiry; Enter over the blank packets goes on to the quantity.
    typeEach({"PCM500", "B1", "31/12/2028"});
    ASSERT_EQ(where(g), QStringLiteral("3,4 ") + Keyboard::focusPath());
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), 5) << "packets left blank: on to the quantity";
    Keyboard::typeEnter(QStringLiteral("100"));
    // A packet count typed afterwards makes the quantity; blanked again, the quantity stays.
    g->setRowCol(3, 4);
    Keyboard::typeEnter(QStringLiteral("2"));
    EXPECT_EQ(where(g).section(u' ', 0, 0), QStringLiteral("4,4"));
    Keyboard::typeEnter(QStringLiteral("30"));
    EXPECT_EQ(g->textMatrix(3, 5).toDouble(), 60);
    g->setRowCol(3, 4);
    Keyboard::enter();
    Keyboard::press(Qt::Key_Delete);
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(3, 4).trimmed(), QString());
    EXPECT_EQ(g->textMatrix(3, 5).toDouble(), 60) << "a blank packet count keeps the quantity";
    // Down walks the two rows of a line, then the next line: never the rule between them.
    g->setRowCol(3, 2);
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        Keyboard::press(Qt::Key_Down);
        walked << QString::number(g->row());
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("7")}));
    Keyboard::press(Qt::Key_Up);
    Keyboard::press(Qt::Key_Up);
    EXPECT_EQ(g->row(), 4);
    key(Qt::Key_C, Qt::AltModifier);
    key(Qt::Key_X, Qt::AltModifier);

    // The opening stock grid starts on the code: the first code typed lands there.
    command({QStringLiteral("Transactions"), QStringLiteral("Opening Balance")});
    ui::FlexGrid* op = gridOf("frmOpeningBalance", "fg1");
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(inside(op)) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(op->col(), 0);
    Keyboard::type(QStringLiteral("PCM"));
    auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(editor->text(), QStringLiteral("PCM"));
    EXPECT_EQ(op->col(), 0);
}

} // namespace
