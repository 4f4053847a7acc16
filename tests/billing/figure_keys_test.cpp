// A key that is no figure (a letter, a point, a sign, a space, Backspace)
// typed on a number cell of the order's label window, then Enter (Tab, Esc):
// the number of labels stays and is stored as it was, with no message. A
// lone point left in the box stored 0 labels.
#include "../common/db_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "billing/frmlabel.h"
#include "billing/orderlabels.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>

using vqtest::Keyboard;

namespace {

class LabelFigureKeys : public vqtest::DatabaseTest {};

TEST_F(LabelFigureKeys, AKeyThatIsNoFigureKeepsTheNumberOfLabels)
{
    common::createSessionTable(billing::labelTableColumns(), QStringLiteral("lblcoirfoam"));
    conn().execute("insert into lblcoirfoam (code, iname, barqty, orderno) values ('I1', 'GLOVES', 2, 'SO1')");
    conn().execute("insert into lblcoirfoam (code, iname, barqty, orderno) values ('I2', 'MASK', 3, 'SO1')");
    billing::frmlabel f;
    f.ORDERNO = QStringLiteral("SO1");
    Keyboard::activate(&f);
    ui::FlexGrid* g = f.fg1;
    ASSERT_EQ(g->textMatrix(1, 1), "2");
    for (int row : {1, 2})
        vqtest::figuresStayUnderSlips(g, row, {1}, [g, row](int col) { vqtest::cellByKeys(g, row, col); });
    vqtest::figuresStayUnderSlips(g, 3, {1}, [g](int col) { vqtest::cellByKeys(g, 3, col); }, vqtest::LineKind::New);
    // A digit still types a new number.
    vqtest::cellByKeys(g, 2, 1);
    vqtest::clerkPause();
    Keyboard::typeEnter("7");
    EXPECT_EQ(g->textMatrix(2, 1), "7");
    script().answerFile(QDir(sys::programFolder()).filePath("labels.txt"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    db::Recordset rs = conn().openRecordset("select code, barqty from lblcoirfoam order by code");
    QStringList stored;
    for (; !rs.eof(); rs.moveNext())
        stored << common::toText(rs.value(0)).trimmed() + "=" + QString::number(common::toDouble(rs.value(1)));
    EXPECT_EQ(stored, (QStringList{"I1=2", "I2=7"})) << script().messages().join('\n').toStdString();
}

} // namespace
