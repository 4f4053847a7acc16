/*
 * Shows the rooms as a grid and hands back the code of the one picked. One query reads them sorted
 * by floor and type, and loadRoomGrid lays each group out in rows of ten, with the code in a
 * hidden column to the left of the visible name. A cell's colour carries the room's state, and
 * choose() reads it back from there. The caller sets OccupiedRooms and isbabycaught before the
 * load and afterwards reads quit and, if that is true, roomcode.
 */
#include "patient/rooms/frmRoomStatus.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "patient/bindmarks.h"
#include "patient/rooms/roomlist.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

namespace {
// Floor and type take columns 0 and 1; ten pairs of hidden code and visible name fill columns 2 to
// 21.
constexpr int kGridCols = 22;
// The name column of the tenth pair; a further room of the group starts a new row.
constexpr int kLastSlot = 21;
const QColor kFreeCell(0xFF, 0xFF, 0xFF);
// More than a colour: choose() takes a cell of exactly this colour as occupied.
const QColor kTakenCell(0xFF, 0x80, 0xFF);

QColor notInUseColour()
{
    return QApplication::palette().color(QPalette::Dark);
}

QColor floorColour()
{
    return QApplication::palette().color(QPalette::Button);
}

// The fill must be switched on, as a QLabel does not paint its Window colour by itself.
QLabel* box(QWidget* parent, const QColor& c)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(24, 16);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
    return l;
}
} // namespace

frmRoomStatus::frmRoomStatus(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmRoomStatus"));
    setWindowTitle(QStringLiteral("Room Status"));
    fg1 = ui::named(new ui::FlexGrid(this), "fg1");
    cmdExit = ui::named(new QPushButton(QStringLiteral("Exit"), this), "cmdExit");
    // Otherwise Enter could press Exit, since a QDialog treats auto-default buttons as targets of
    // that key.
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, [this] { reject(); });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { choose(); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // 13 is the carriage return. The key is zeroed before choose(), which may close the
        // dialog.
        if (key == 13) {
            key = 0;
            choose();
        }
    });
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(cmdExit);
    auto* legend = new QHBoxLayout;
    legend->addWidget(box(this, kTakenCell));
    legend->addWidget(new QLabel(QStringLiteral("Occupied Rooms"), this));
    legend->addWidget(box(this, notInUseColour()));
    legend->addWidget(new QLabel(QStringLiteral("Not In Use"), this));
    legend->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(fg1, 1);
    root->addLayout(legend);
    resize(1200, 640);
}

// quit is cleared before loading, so leaving by Exit or Esc reports no choice.
void frmRoomStatus::loadOnce()
{
    quit = false;
    loadRoomGrid();
}

void frmRoomStatus::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    setFocusTo(fg1->view());
}

// Width 0 hides the code columns, while their text stays readable for choose(). loadRoomGrid calls
// this after clear(), so the headings are written again with each load.
void frmRoomStatus::setRoomGridLayout()
{
    fg1->setFixedCols(0);
    fg1->setCols(kGridCols);
    fg1->setTextMatrix(0, 0, QStringLiteral("Floors"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Types"));
    fg1->setColWidth(0, 2000);
    fg1->setColWidth(1, 2000);
    for (int c = 2; c < kGridCols; c += 2) {
        fg1->setColWidth(c, 0);
        fg1->setColWidth(c + 1, 1500);
    }
    fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
    fg1->setMergeCol(0, true);
    fg1->setMergeCol(1, true);
    fg1->setWordWrap(true);
}

void frmRoomStatus::loadRoomGrid()
{
    // The codes are bound one by one rather than pasted in. With none, the status is a plain 0,
    // which avoids an empty "in ()".
    const QStringList occupied = occupiedCodes(OccupiedRooms);
    QVariantList binds;
    QString status = QStringLiteral("0");
    if (!occupied.isEmpty()) {
        for (const QString& c : occupied)
            binds << c;
        status = QStringLiteral("case when roommast.code in (") + bindMarks(occupied.size()) + QStringLiteral(") then 1 end");
    }
    QString sql = QStringLiteral("select roommast.code as Code, floormart.name as FLOOR, rtype.name as type, roommast.NAme "
                                 "as room, roommast.notinuse, ")
        + status
        + QStringLiteral(" as status from Roommast left outer join rtype on roommast.rtype=rtype.code left outer join "
                         "floormart on floormart.code=roommast.floor where (RTYPE.NOTINUSE = 0 or RTYPE.NOTINUSE is null)");
    const QString baby = common::getTuningValue(QStringLiteral("SYBabyRType"), QString());
    if (!baby.trimmed().isEmpty()) {
        sql += isbabycaught ? QStringLiteral(" and rtype.code = ?") : QStringLiteral(" and rtype.code <> ?");
        // Bound after the room codes, because its question mark stands behind those of the select
        // list.
        binds << baby;
    }
    // Floors and types without a name come last on every engine.
    sql += QStringLiteral(" order by case when floormart.FLOORORDER is null then 1 else 0 end, floormart.FLOORORDER, "
                          "case when floormart.name is null then 1 else 0 end, floormart.name, case when rtype.name is "
                          "null then 1 else 0 end, rtype.name, roommast.code");
    // The fill below groups neighbouring rows only, so it relies on this order to bring rooms of
    // one floor and type together.
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly,
                                                                   binds);
    fg1->clear();
    fg1->setRows(2);
    fg1->setFixedRows(1);
    setRoomGridLayout();
    // While a group is being filled, row is the last row of the grid; each step to a new row
    // therefore adds that row first.
    int row = 1;
    while (!rs.eof()) {
        const QString floor = common::toText(rs.value(1));
        const QString type = common::toText(rs.value(2));
        fg1->setTextMatrix(row, 0, floor);
        fg1->setTextMatrix(row, 1, type);
        // Starts one pair before the first room. Room 1 goes to slot 3 with its code in column 2,
        // room 10 to slot 21, and room 11 to slot 3 of a new row that repeats floor and type.
        int slot = 1;
        for (; !rs.eof() && common::toText(rs.value(1)) == floor && common::toText(rs.value(2)) == type; rs.moveNext()) {
            if (slot == kLastSlot) {
                fg1->setRows(fg1->rows() + 1);
                ++row;
                fg1->setTextMatrix(row, 0, floor);
                fg1->setTextMatrix(row, 1, type);
                slot = 3;
            } else {
                slot += 2;
            }
            fg1->setTextMatrix(row, slot - 1, common::toText(rs.value(0)));
            fg1->setTextMatrix(row, slot, common::toText(rs.value(3)));
            // Not in use goes before occupied when a room is both.
            const QColor c = common::toDouble(rs.value(4)) == 1 ? notInUseColour()
                : common::toDouble(rs.value(5)) == 1            ? kTakenCell
                                                                : kFreeCell;
            fg1->setCellBackColorAt(row, slot, c);
        }
        // Makes room for the next group. After the last one an empty row remains, which choose()
        // ignores because it holds no code.
        fg1->setRows(fg1->rows() + 1);
        ++row;
    }
    for (int r = 1; r < fg1->rows(); ++r) {
        fg1->setCellBackColorAt(r, 0, floorColour());
        fg1->setCellBackColorAt(r, 1, floorColour());
    }
    // Puts the cursor on the first room's name, so Enter works without moving first.
    if (fg1->rows() > 1)
        fg1->setRowCol(1, 3);
}

// Takes the current cell as a name cell and reads the code one column to its left. The heading row
// and the floor and type columns are no choice.
void frmRoomStatus::choose()
{
    const int col = fg1->col();
    const int row = fg1->row();
    if (col <= 1 || row < 1)
        return;
    const QString code = fg1->textMatrix(row, col - 1);
    // A cell without a room is no choice.
    if (code.trimmed().isEmpty())
        return;
    // Occupied rooms are refused only under "syonlyvac"; without it they can be chosen like vacant
    // ones.
    if (fg1->cellBackColorAt(row, col) == kTakenCell
        && common::isYes(common::getTuningValue(QStringLiteral("syonlyvac"), QStringLiteral("N")))) {
        ui::dialogs().msgBox(fg1->textMatrix(row, col).trimmed()
                             + QStringLiteral(" is Already Occupied,Please Select any Other Room"));
        return;
    }
    roomcode = code;
    quit = true;
    done(QDialog::Accepted);
}

// True tells the form that the key is used up. Esc leaves quit false.
bool frmRoomStatus::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace vqCOMMON
