/*
 * Shows rooms as a wall of square buttons and returns the code of the one confirmed. The filters
 * feed listRooms, loadRoomButtons builds one button per row, and a focus watcher shows a room's
 * details while its button has the focus. Each button carries its code as tag and its state as the
 * property "isfree", and the details lie in roomDetails under the normalised code. A setting
 * switches between showing the state by colour and by a mark in the caption, which also changes
 * when choose() refuses a room. The caller sets the inputs before the dialog opens and reads quite
 * and roomcode afterwards.
 */
#include "patient/rooms/frmroomselection.h"

#include "common/dataaccess.h"
#include "common/keyboard.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/AltLetters.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace vqCOMMON {

namespace {

using ui::named;

// In picture mode this is the resting colour of every button, occupied ones included.
const QColor kVacant(0xE0, 0xE0, 0xE0);
const QColor kOccupied(0x80, 0x80, 0x80);
const QColor kFocused(0xFF, 0xFF, 0xFF);
// Picture mode: the state is a mark on the button rather than its colour.
const QString kVacantMark = QStringLiteral("\u25A1 ");
// Must stay as long as kVacantMark: choose() cuts that many characters off the caption to get the
// room's name back.
const QString kOccupiedMark = QStringLiteral("\u25A0 ");
constexpr int kMaxSide = 89;   // 1335 twips

// Sets both colour roles, since buttons draw with Button and labels with Window.
void paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Watches the room buttons' focus: details shown while a button has it.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void(QPushButton*, bool)> fn)
        : QObject(parent)
        , m_fn(std::move(fn))
    {
    }
    // The cast holds because the filter is installed on room buttons only. Returning false lets
    // the button handle the event as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            m_fn(static_cast<QPushButton*>(o), e->type() == QEvent::FocusIn);
        return false;
    }

private:
    std::function<void(QPushButton*, bool)> m_fn;
};

} // namespace

frmroomselection::frmroomselection(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmroomselection"));
    setWindowTitle(QStringLiteral("Room Status"));

    auto* heading = named(new QLabel(QStringLiteral("Room Selection"), this), "Label1");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    zuuptodate = named(new QDateEdit(QDate::currentDate(), this), "zuuptodate");
    zuuptodate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cmbrtypename = named(new QComboBox(this), "cmbrtypename");
    cmbrtypename->setEditable(true);
    // Never shown: it holds the category codes in the same order as the names in cmbrtypename, so
    // one index serves both.
    cmbrtype = named(new QComboBox(this), "cmbrtype");
    cmbrtype->hide();
    cmbfloor = named(new QComboBox(this), "cmbfloor");
    cmbfloor->setEditable(true);
    cmbsorton = named(new QComboBox(this), "cmbsorton");
    chkvacantroom = named(new QCheckBox(QStringLiteral("Show Only Vacant Room"), this), "chkvacantroom");
    cmdrefresh = named(new QPushButton(QStringLiteral("Refresh       (F2)"), this), "cmdrefresh");
    cmdcancel = named(new QPushButton(QStringLiteral("Cancel  (F8)"), this), "cmdcancel");
    PICVACANT = named(new QLabel(this), "PICVACANT");
    PICOCC = named(new QLabel(this), "PICOCC");
    lblmain = named(new QLabel(this), "lblmain");
    // Rich text lets showDetail use bold type, and is why it has to escape the values it puts in.
    lblmain->setTextFormat(Qt::RichText);
    lblmain->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblmain->setMinimumWidth(320);
    // Keeps Enter from pressing Refresh or Cancel while another field has the focus.
    for (QPushButton* b : {cmdrefresh, cmdcancel})
        b->setAutoDefault(false);

    auto caption = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    auto* filters = new QGridLayout;
    filters->addWidget(heading, 0, 0, 1, 2);
    filters->addWidget(caption("Date", zuuptodate), 1, 0);
    filters->addWidget(zuuptodate, 1, 1);
    filters->addWidget(caption("&Category", cmbrtypename), 1, 2);
    filters->addWidget(cmbrtypename, 1, 3);
    filters->addWidget(caption("&Floor", cmbfloor), 2, 0);
    filters->addWidget(cmbfloor, 2, 1);
    filters->addWidget(caption("S&ort on", cmbsorton), 2, 2);
    filters->addWidget(cmbsorton, 2, 3);
    filters->addWidget(chkvacantroom, 3, 0, 1, 2);
    filters->addWidget(cmdrefresh, 3, 2);
    filters->addWidget(cmdcancel, 3, 3);
    auto* legend = new QVBoxLayout;
    auto* vac = new QHBoxLayout;
    vac->addWidget(PICVACANT);
    vac->addWidget(new QLabel(QStringLiteral("Vacant Room"), this));
    auto* occ = new QHBoxLayout;
    occ->addWidget(PICOCC);
    occ->addWidget(new QLabel(QStringLiteral("Occupied Room"), this));
    legend->addLayout(vac);
    legend->addLayout(occ);
    auto* Picture1 = new QHBoxLayout;
    Picture1->addLayout(filters);
    Picture1->addLayout(legend);
    Picture1->addWidget(lblmain, 1);

    Picture3 = named(new QScrollArea(this), "Picture3");
    // Made without a parent, as setWidget hands it to the scroll area, which then owns it.
    m_wall = new QWidget;
    Picture3->setWidget(m_wall);
    // The wall keeps the size loadRoomButtons gives it, so rows beyond the visible area can be
    // scrolled to.
    Picture3->setWidgetResizable(false);
    Picture3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* root = new QVBoxLayout(this);
    root->addLayout(Picture1);
    root->addWidget(Picture3, 1);
    resize(1200, 680);

    m_watch = new FocusWatch(this, [this](QPushButton* b, bool in) {
        if (in)
            showDetail(b);
        else
            clearDetail(b);
    });
    connect(cmdrefresh, &QPushButton::clicked, this, [this] { loadRoomButtons(); });
    // Cancel empties the wall and frees the filters; the dialog stays open.
    connect(cmdcancel, &QPushButton::clicked, this, [this] { clearRoomButtons(true); });
}

frmroomselection::~frmroomselection() = default;

// Read from the settings on each call. Captions and colours are fixed when the buttons are made,
// so showDetail, clearDetail and choose rely on the same answer later.
bool frmroomselection::colourMode() const
{
    return common::isYes(common::getTuningValue(QStringLiteral("HidPicroom"), QString()));
}

void frmroomselection::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    // The room area has its shown size before the first listing lays the rooms out.
    layout()->activate();
    // Only the first showing lists the rooms by itself; later listings come from Refresh or F2.
    if (m_firstActivate) {
        m_firstActivate = false;
        loadRoomButtons();
    }
}

void frmroomselection::loadOnce()
{
    QString sql = QStringLiteral("select code, name from rtype where (notinuse is null or notinuse=0)");
    if (showonlyEmergencyroom)
        sql += QStringLiteral(" and rtype.ISEMERGENCY=1");
    db::Recordset rs;
    common::openRecordset(rs, sql);
    cmbrtype->clear();
    cmbrtypename->clear();
    // With emergency rooms only, "ALL" is left out, so the first category selected is an emergency
    // one and not the whole house.
    if (!showonlyEmergencyroom) {
        cmbrtype->addItem(QStringLiteral("ALL"));
        cmbrtypename->addItem(QStringLiteral("ALL"));
    }
    for (; !rs.eof(); rs.moveNext()) {
        // Code and name must be added together; a row skipped in one list would shift the codes
        // against the names.
        cmbrtype->addItem(common::toText(rs.value(0)).trimmed());
        cmbrtypename->addItem(common::toText(rs.value(1)).trimmed());
    }
    db::Recordset fl;
    common::openRecordset(fl, QStringLiteral("select distinct floor from roommast "));
    cmbfloor->clear();
    cmbfloor->addItem(QStringLiteral("ALL"));
    for (; !fl.eof(); fl.moveNext())
        if (!common::toText(fl.value(0)).trimmed().isEmpty())
            cmbfloor->addItem(common::toText(fl.value(0)).trimmed());
    cmbsorton->clear();
    // The order matters: loadRoomButtons casts the index straight to RoomSort.
    cmbsorton->addItems({QStringLiteral("Category"), QStringLiteral("Floor"), QStringLiteral("Name"),
                         QStringLiteral("Code")});
    if (colourMode()) {
        paint(PICVACANT, kVacant);
        paint(PICOCC, kOccupied);
        PICVACANT->setFixedSize(24, 16);
        PICOCC->setFixedSize(24, 16);
    } else {
        PICVACANT->setText(kVacantMark);
        PICOCC->setText(kOccupiedMark);
    }
    // Selects the first entry, or none in an empty list. The category list is empty when no
    // emergency type is in use.
    for (QComboBox* b : {cmbrtype, cmbfloor, cmbsorton, cmbrtypename})
        b->setCurrentIndex(b->count() > 0 ? 0 : -1);
}

// Cancel is enabled in the opposite sense to the filters. The date and the floor are left as they
// are.
void frmroomselection::enableFilters(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(cmbrtypename), static_cast<QWidget*>(cmdrefresh),
                       static_cast<QWidget*>(cmbsorton), static_cast<QWidget*>(chkvacantroom)})
        w->setEnabled(on);
    cmdcancel->setEnabled(!on);
}

// Empties the wall and the details that belong to it. enable also frees the filters;
// loadRoomButtons passes false because it fills the wall again at once.
void frmroomselection::clearRoomButtons(bool enable)
{
    lblmain->clear();
    // A key on a room button may be what clears the wall: the buttons go
    // once their events are done.
    for (QPushButton* b : m_buttons) {
        // Taken off before hide(), or a focused button losing the focus would still call
        // clearDetail.
        b->removeEventFilter(m_watch);
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    roomDetails.clear();
    m_wall->resize(Picture3->viewport()->width(), 0);
    if (enable)
        enableFilters(true);
}

// A button without the property reads as false and so counts as occupied.
bool frmroomselection::occupied(const QPushButton* b) const
{
    return !b->property("isfree").toBool();
}

// Rebuilds the whole wall from the current filters. Buttons of the former listing go first, so
// m_buttons and roomDetails describe this listing only.
void frmroomselection::loadRoomButtons()
{
    prepare();
    clearRoomButtons(false);
    // The category's code stands at the same place as its name; a typed
    // category no list holds lists nothing.
    const int at = cmbrtypename->findText(cmbrtypename->currentText().trimmed(), Qt::MatchFixedString);
    RoomFilter f;
    f.occupied = occupiedCodes(OccupiedRoom);
    f.rtype = at >= 0 ? cmbrtype->itemText(at) : QString();
    f.floor = cmbfloor->currentText();
    f.onlyVacant = chkvacantroom->isChecked();
    f.isbabycaught = isbabycaught;
    // With no entry selected the index is -1, which must not reach the cast.
    f.sort = cmbsorton->currentIndex() < 0 ? RoomSort::None : RoomSort(cmbsorton->currentIndex());
    const QList<RoomRow> rooms = listRooms(f);
    // The old wall is already cleared here, so it stays empty after the message.
    if (rooms.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Room Define "));
        return;
    }
    // Square buttons sized so the rooms fill the area; more rows scroll.
    // The width left beside the scroll bar that many rooms bring.
    const double W = Picture3->viewport()->width() - Picture3->verticalScrollBar()->sizeHint().width();
    const double H = Picture3->viewport()->height();
    // The side of a square if the area were shared out evenly. With W 1000, H 500 and 200 rooms it
    // is the root of 986 * 486 / 200, cut to 48. qMax keeps a tiny area from giving the root a
    // negative number.
    int S = int(std::sqrt(qMax(1.0, (W - 14) * (H - 14) / rooms.size())));
    // 20 rooms in that area would come to 154 and are held at 89; 2000 would come to 15 and are
    // raised to 40, so the wall grows past the visible height.
    S = qBound(40, S, kMaxSide);
    const int C = qMax(1, int(W / S));
    // The width left over is spread over the gaps and both edges. At side 48, 20 columns leave 40
    // pixels for 21 gaps, about 1.9 each. V does the same for the rows, and a single column or row
    // gets no gap.
    const double G = C > 1 ? (W - C * S) / (C + 1) : 0;
    const int R = qMax(1, int(H / S));
    const double V = R > 1 ? (H - R * S) / (R + 1) : 0;
    const bool colour = colourMode();
    double left = G;
    double top = V;
    for (const RoomRow& r : rooms) {
        // Starts a new row when the next button would pass the right edge. In the example the 20th
        // button ends at about 998 and still fits; the 21st wraps.
        if (left + S > W) {
            left = G;
            top += S + V;
        }
        auto* b = new QPushButton(m_wall);
        b->setObjectName(QStringLiteral("cmdroom%1").arg(m_buttons.size() + 1));
        ui::markCaptionAsData(b);   // the room's name
        b->setGeometry(int(left), int(top), S, S);
        b->setAutoDefault(false);
        // The tag keeps the code as it was read, and choose() returns it in that form.
        ui::setTag(b, r.Code);
        b->setProperty("isfree", r.Isfree);
        b->setText(colour ? r.Name : (r.Isfree ? kVacantMark : kOccupiedMark) + r.Name);
        b->setToolTip(r.summary);
        paint(b, colour && !r.Isfree ? kOccupied : kVacant);
        b->installEventFilter(m_watch);
        connect(b, &QPushButton::clicked, this, [this, b] { choose(b); });
        // Needed because a child added to a parent that is already visible stays hidden until
        // shown.
        b->show();
        // showDetail looks the code up with the same trimming and upper case; a change here must
        // be made there too.
        roomDetails.insert(r.Code.trimmed().toUpper(), r.detail);
        m_buttons << b;
        left += S + G;
    }
    m_wall->resize(int(W), int(top + S + V));
    // The list cannot be empty at this point. The focus also brings up the first room's details.
    setFocusTo(m_buttons.first());
}

QString frmroomselection::detailText() const
{
    return lblmain->text();
}

// Builds the text from the fields that are filled, so a blank field or a rate of 0 gives no line.
// A code not in roomDetails yields an empty description and thus an empty text.
void frmroomselection::showDetail(QPushButton* b)
{
    const clsroomdescription d = roomDetails.value(ui::tag(b).trimmed().toUpper());
    QStringList lines;
    // Names from the database may hold characters such as < or &, which rich text would take as
    // markup.
    auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    if (!d.roomcode.trimmed().isEmpty())
        lines << QStringLiteral("<b>") + esc(d.roomcode) + QStringLiteral("</b>")
                + (occupied(b) ? QStringLiteral(" is Occupied by") : QStringLiteral(" is Vacant"));
    if (!d.patname.trimmed().isEmpty())
        lines << QStringLiteral("Patient <b>") + esc(d.patname) + QStringLiteral("</b>");
    if (!d.category.trimmed().isEmpty())
        lines << QStringLiteral("Room Category is <b>") + esc(d.category) + QStringLiteral("</b>");
    if (!d.Floor.trimmed().isEmpty())
        lines << QStringLiteral("Room Floor is <b>") + esc(d.Floor) + QStringLiteral("</b>");
    if (d.Rate > 0)
        lines << QStringLiteral("Room Rate is <b>") + common::plainNumber(d.Rate) + QStringLiteral("</b>");
    lblmain->setText(lines.join(QStringLiteral("<br>")));
    // Picture mode only: in colour mode the button's colour is its state and must not be painted
    // over.
    if (!colourMode())
        paint(b, kFocused);
    // Scrolls a button reached by keyboard into view.
    Picture3->ensureWidgetVisible(b, 0, 0);
}

void frmroomselection::clearDetail(QPushButton* b)
{
    lblmain->clear();
    // Vacant grey suits occupied rooms too, as the mark in the caption tells the state in this
    // mode.
    if (!colourMode())
        paint(b, kVacant);
}

void frmroomselection::choose(QPushButton* b)
{
    // Picture mode refuses an occupied room in any case; colour mode does so only under
    // "syonlyvac".
    const bool refuse = colourMode()
        ? occupied(b) && common::isYes(common::getTuningValue(QStringLiteral("syonlyvac"), QStringLiteral("N")))
        : occupied(b);
    // Drops the mark that picture mode puts before the name, so "□ Room 5" is named as "Room 5" in
    // the messages.
    const QString name = b->text().mid(colourMode() ? 0 : kVacantMark.size());
    if (refuse) {
        ui::dialogs().msgBox(name.trimmed() + QStringLiteral(" is Already Occupied,Please Select any Other Room"));
        return;
    }
    // Anything but Yes leaves the dialog open with no room chosen.
    if (ui::dialogs().msgBox(QStringLiteral("Are you Sure you want to select the room ") + name, ui::MsgButtons::YesNo)
        != ui::MsgResult::Yes)
        return;
    // A room without a code is no choice: the dialog ends as cancelled.
    if (ui::tag(b).trimmed().isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    // The result is set before done() ends the dialog, as the caller reads both fields once
    // showModal returns.
    roomcode = ui::tag(b);
    quite = true;
    done(QDialog::Accepted);
}

// True means the key is used up. F2 is used up even while Refresh is disabled, and F8 does the
// same as the Cancel button.
bool frmroomselection::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        if (cmdrefresh->isEnabled())
            loadRoomButtons();
        return true;
    case Qt::Key_F8:
        clearRoomButtons(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the date field Enter moves on to the next field; elsewhere it is left to the usual
        // handling.
        if (qobject_cast<QDateEdit*>(focusWidget())) {
            focusNext();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace vqCOMMON
