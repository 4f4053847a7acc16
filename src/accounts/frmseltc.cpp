/*
 * Lists the distinct tc values found on one account's lines as check boxes and hands the ticked
 * ones back in TCCODES, with their captions in TCNAME. The account must be set before the first
 * show, because that is when LoadData runs its query and calls loadchk for each row. loadchk
 * places a box at the m_left and m_top position and then moves that position on for the next one.
 * Both buttons end in accept, so the opener reads the fields, not the dialog result, to learn the
 * choice.
 */
#include "accounts/frmseltc.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace cmnform {


frmseltc::frmseltc(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmseltc"));
    setWindowTitle(QStringLiteral("Select TC"));
    // A modal choice its opener reads and deletes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Command1 = addCommand("Command1", QStringLiteral("&Select All"));
    Command2 = addCommand("Command2", QStringLiteral("E&xit"));
    QVBoxLayout* lay = reportLayout();
    Label1 = new QLabel(QStringLiteral("TC MASTER"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->insertWidget(0, Label1);
    // Long lists scroll rather than run off the window.
    auto* scroll = new QScrollArea(this);
    m_area = new QWidget;
    m_area->setMinimumSize(900, 360);
    scroll->setWidget(m_area);
    // The area has no layout: the boxes are placed by hand and loadchk sets its size, so the
    // scroll area must not resize it.
    scroll->setWidgetResizable(false);
    lay->insertWidget(1, scroll, 1);
    // TCCODES is not filled here: an empty list stands for no choice, so ticking everything does
    // not list every code.
    connect(Command1, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : m_boxes)
            b->setChecked(true);
        accept();
    });
    // Codes and names are gathered in box order, so they match by position; with nothing ticked
    // TCNAME keeps its earlier value.
    connect(Command2, &QPushButton::clicked, this, [this] {
        TCCODES.clear();
        QStringList names;
        for (QCheckBox* b : m_boxes)
            if (b->isChecked()) {
                TCCODES << b->property("tag").toString().trimmed();
                names << b->text();
            }
        if (!TCCODES.isEmpty())
            TCNAME = names.join(QLatin1Char(','));
        accept();
    });
}

void frmseltc::LoadData()
{
    m_top = 1000;
    m_left = 600;
    // max(name) keeps one row per tc even when tcmaster holds a code twice; a code missing there
    // gives null, and its caption falls back to the code.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select tc, (select max(name) from tcmaster where tcmaster.code = accounts.tc) as tcname "
                       "from accounts where acode = ? group by tc"),
        db::CursorType::Static, db::LockType::ReadOnly, {acode});
    for (; !rs.eof(); rs.moveNext()) {
        const QString tc = common::toText(rs.value(0));
        QString caption = common::toText(rs.value(1)).trimmed();
        if (caption.isEmpty())
            caption = tc.trimmed();
        loadchk(caption, QStringLiteral("false"), tc);
    }
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus();
}

void frmseltc::loadchk(const QString& caption, const QString& value, const QString& subcode)
{
    auto* b = new QCheckBox(caption.trimmed(), m_area);
    b->setObjectName(QStringLiteral("Check1_%1").arg(m_boxes.size() + 1));
    b->setProperty("tag", subcode.trimmed());
    b->setChecked(value.trimmed() == QLatin1String("true"));
    // Twips to pixels at 15 twips a pixel, from the frame's top-left.
    b->move((m_left - 600) / 15, (m_top - 1000) / 15);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    b->show();
    m_boxes << b;
    m_area->setMinimumSize(std::max(m_area->minimumWidth(), (m_left - 600) / 15 + 170),
                           std::max(m_area->minimumHeight(), (m_top - 1000) / 15 + 30));
    m_area->resize(m_area->minimumSize());
    // A column holds nine boxes, at tops 1000 to 5000; the tenth starts again at 1000 with left
    // 3000, which is 160 pixels further right. The column at 12600 is in neither test, so it grows
    // downwards and the area grows with it.
    if (m_top > 4600 && m_left == 600) {
        m_left = 3000;
        m_top = 1000;
    } else if (m_top > 4650 && (m_left == 3000 || m_left == 5400 || m_left == 7800 || m_left == 10200)) {
        m_left += 2400;
        m_top = 1000;
    } else {
        m_top += 500;
    }
}

// Enter counts as handled once it has been passed on as a tab; for other keys expandKeyMacro
// decides.
bool frmseltc::formKeyDown(QKeyEvent* e)
{
    const int code = ui::FlexGrid::keyCodeOf(e);
    if (code == 13) {
        common::enterAsTab(this, code);
        return true;
    }
    return common::expandKeyMacro(this, code, ui::FlexGrid::shiftOf(e->modifiers()));
}

} // namespace cmnform
