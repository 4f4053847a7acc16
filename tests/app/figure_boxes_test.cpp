// Every kind of figure box, typed as a clerk types: each text typed whole on
// the box's cell and committed by Enter, Tab, a click elsewhere or the
// window's save key is that figure, or it is refused on the cell with a
// message and the cell's figure kept. A minus dropped as it came saved
// "-5" as 5, and "1e3" as 13.
#include "app_fixture.h"

#include "FigureTexts.h"

#include "billing/frmlabel.h"
#include "billing/orderlabels.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VqForm.h"
#include "reports/ledger/frmOpeningBalance.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

using vqtest::Keyboard;

namespace {

using namespace figureboxes;

class FigureBoxes : public AppTest {
protected:
    void typeAndCommit(ui::FlexGrid* g, const BoxRow& b, int i, Commit how, int clickCol)
    {
        Boxes(script()).typeAndCommit(g, b, i, how, clickCol);
    }
    void everyText(ui::FlexGrid* g, const BoxRow& b, std::initializer_list<Commit> commits, int clickCol)
    {
        Boxes(script()).everyText(g, b, commits, clickCol);
    }
};

// The order label's number of labels (a whole-number box over its grid) and
// the opening balance's MRP and Quantity (two decimals): no figure below zero.
TEST_F(FigureBoxes, EachTextTypedWholeIsThatFigureOrRefusedOnItsCell)
{
    const BoxRow label{"order label quantity", 1, 1, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}};
    const BoxRow opening[] = {
        {"opening MRP", 1, 4, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
        {"opening Quantity", 1, 7, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    {
        common::createSessionTable(billing::labelTableColumns(), QStringLiteral("lblcoirfoam"));
        conn().execute("insert into lblcoirfoam (code, iname, barqty, orderno) values ('I1', 'GLOVES', 2, 'SO1')");
        conn().execute("insert into lblcoirfoam (code, iname, barqty, orderno) values ('I2', 'MASK', 3, 'SO1')");
        billing::frmlabel f;
        f.ORDERNO = QStringLiteral("SO1");
        Keyboard::activate(&f);
        everyText(f.fg1, label, {Commit::Enter, Commit::Tab, Commit::Click}, 0);
        // The save key from the open box: refused texts keep the window and
        // the cell; a figure taken is the one the labels are saved with.
        for (int i : {0, 2, 3, 4, 5, 7})
            typeAndCommit(f.fg1, label, i, Commit::Save, 0);
        script().answerFile(QDir(sys::programFolder()).filePath("labels.txt"));
        typeAndCommit(f.fg1, label, 6, Commit::Save, 0);
        db::Recordset rs = conn().openRecordset("select barqty from lblcoirfoam where code = 'I1'");
        EXPECT_EQ(common::toDouble(rs.value(0)), 1000);
    }
    {
        gStoreGroup = QStringLiteral("CS");
        QPointer<frmOpeningBalance> f = new frmOpeningBalance;
        f->ftype = QStringLiteral("I");
        Keyboard::activate(f);
        for (const BoxRow& b : opening)
            everyText(f->fg1, b, {Commit::Enter, Commit::Tab, Commit::Click}, 2);
        delete f.data();
    }
}

// A figure box over a grid cell of the grid's own kind, two decimals.
TEST_F(FigureBoxes, TheGridsOwnBoxTakesTheSameTexts)
{
    ui::VqForm form;
    auto* lay = new QVBoxLayout(&form);
    auto* g = new ui::FlexGrid(&form);
    g->setObjectName("fg");
    lay->addWidget(g);
    g->setRows(4);
    g->setCols(3);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setNumberDecimals(2);
    g->setEditorFor([](int, int c) -> std::optional<ui::FlexGrid::EditorKind> {
        if (c == 1)
            return ui::FlexGrid::EditorKind::Number;
        return std::nullopt;
    });
    Keyboard::activate(&form);
    g->setFocus();
    const BoxRow own{"grid's own box", 1, 1, {"-5", "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}};
    everyText(g, own, {Commit::Enter, Commit::Tab, Commit::Click}, 0);
}

// Up or Down out of an open box of the opening balance commits it and moves
// up or down the column, not on to the next column.
TEST_F(FigureBoxes, UpOrDownInTheOpeningBalanceMovesUpOrDown)
{
    gStoreGroup = QStringLiteral("CS");
    QPointer<frmOpeningBalance> f = new frmOpeningBalance;
    f->ftype = QStringLiteral("I");
    Keyboard::activate(f);
    ui::FlexGrid* g = f->fg1;
    vqtest::cellByKeys(g, 1, 4);
    Keyboard::typeEnter("4");
    vqtest::cellByKeys(g, 2, 4);
    Keyboard::type("7");
    Keyboard::press(Qt::Key_Up);
    EXPECT_EQ(g->textMatrix(2, 4), "7");
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 4);
    Keyboard::type("8");
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(g->textMatrix(1, 4), "8");
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), 4);
    EXPECT_TRUE(script().messages().isEmpty()) << vqtest::linesText(script().messages());
    delete f.data();
}

} // namespace
