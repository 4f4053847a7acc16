/*
 * Lets the user lay out a label sheet: texts, table fields and barcodes are placed on a canvas,
 * moved, aligned, edited in dialogs and stored as one layout. Each thing on the canvas exists
 * twice, as an ElementLabel widget and as a row in the working copy m_work, and the two are
 * matched by code under the sheet's mastcode. The widgets only emit signals; newlab answers them,
 * changes the row and sets the widget's geometry. Rows hold inches, the canvas works in pixels and
 * the sheet size and insertion point are in twips, so nearly every step converts. The database is
 * written only by savecomm_Click, from the rows and not from the widgets.
 */
#include "labels/designer.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "labels/wizard.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace labels {

namespace {
// With 1440 twips to the inch this makes 96 pixels per inch: a width of 1.5 inches is 2160 twips,
// or 144 pixels.
constexpr double kTwipsPerPixel = 15;
// Rounds to the nearest pixel, so a position read back from the canvas is a multiple of 15 twips:
// 100 twips become 7 pixels and come back as 105.
int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
double twips(int pixels) { return pixels * kTwipsPerPixel; }
} // namespace

// ---- elements ----

ElementLabel::ElementLabel(ElementKind k, const QString& c, QWidget* parent)
    : QLabel(parent)
    , kind(k)
    , code(c)
{
    setObjectName(QStringLiteral("el_") + c);
    setFocusPolicy(Qt::StrongFocus);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    // Without this the label would not paint its Window colour, and the kinds set apart below
    // would look alike.
    setAutoFillBackground(true);
    QPalette p = palette();
    if (kind == ElementKind::Text)
        p.setColor(QPalette::Window, Qt::white);
    else if (kind == ElementKind::Barcode)
        p.setColor(QPalette::Window, QColor(255, 192, 255));
    else
        p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);
    setSelected(false);
}

// The "selected" property is what elementPressed reads to toggle the mark, while align goes by
// newlab's m_selected. A change to one needs the same change to the other.
void ElementLabel::setSelected(bool on)
{
    setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setProperty("selected", on);
}

// The event is taken here and does not go on to the canvas, so pressing an element leaves the
// insertion point where it was. The offset remembers which point of the label was grabbed.
void ElementLabel::mousePressEvent(QMouseEvent* e)
{
    m_offset = e->position().toPoint();
    m_dragging = true;
    emit pressed(this);
}

void ElementLabel::mouseMoveEvent(QMouseEvent* e)
{
    // Subtracting the offset keeps the grabbed point under the pointer. The button test ends the
    // drag as soon as the left button is up, whatever m_dragging says.
    if (m_dragging && (e->buttons() & Qt::LeftButton))
        move(mapToParent(e->position().toPoint()) - m_offset);
}

void ElementLabel::mouseDoubleClickEvent(QMouseEvent*)
{
    // The button is still down during a double-click; with the drag left on, the label could slide
    // along while its dialog is being opened. The first click has already emitted pressed, so the
    // selection has been toggled once by now.
    m_dragging = false;
    emit opened(this);
}

void ElementLabel::keyPressEvent(QKeyEvent* e)
{
    // 72 twips come to 4.8 pixels, rounded to a step of 5. The arrow keys only announce the wanted
    // position; the label moves when newlab::elementMoved handles the signal, which also stores
    // it.
    const int step = px(72);
    switch (e->key()) {
    case Qt::Key_Space: emit pressed(this); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit opened(this); return;
    case Qt::Key_Left: emit moved(this, pos() - QPoint(step, 0)); return;
    case Qt::Key_Right: emit moved(this, pos() + QPoint(step, 0)); return;
    case Qt::Key_Up: emit moved(this, pos() - QPoint(0, step)); return;
    case Qt::Key_Down: emit moved(this, pos() + QPoint(0, step)); return;
    default: QLabel::keyPressEvent(e);
    }
}

// ---- the window ----

newlab::newlab(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("newlab"));
    setWindowTitle(QStringLiteral("Labels"));
    auto* v = new QVBoxLayout(this);
    // Takes the member pointer by reference, so each call both creates the button and fills the
    // member that the connections below rely on.
    auto button = [this](QHBoxLayout* bar, QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    auto* bar1 = new QHBoxLayout;
    button(bar1, newcomm, "newcomm", QStringLiteral("&New "));
    button(bar1, opencomm, "opencomm", QStringLiteral("&Open"));
    button(bar1, datacomm, "datacomm", QStringLiteral("&Data"));
    button(bar1, settcomm, "settcomm", QStringLiteral("Settin&gs"));
    button(bar1, textcomm, "textcomm", QStringLiteral("&Text"));
    button(bar1, fieldcomm, "fieldcomm", QStringLiteral("&Field"));
    bar1->addStretch();
    button(bar1, wizcomm, "wizcomm", QStringLiteral("&Wizard"));
    // Stays hidden until New or Open has been used; both show it.
    wizcomm->hide();
    auto* bar2 = new QHBoxLayout;
    button(bar2, algleftcomm, "algleftcomm", QStringLiteral("Align &Left"));
    button(bar2, altopcomm, "altopcomm", QStringLiteral("Align To&p"));
    button(bar2, msizecomm, "msizecomm", QStringLiteral("&Make Same Size"));
    button(bar2, delcomm, "delcomm", QStringLiteral("D&elete"));
    button(bar2, savecomm, "savecomm", QStringLiteral("&Save"));
    bar2->addStretch();
    // Alt+X is Exit in every window; Text takes the T that Settings leaves.
    button(bar2, exitcomm, "exitcomm", QStringLiteral("E&xit"));
    v->addLayout(bar1);
    v->addLayout(bar2);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    Frame2 = new QWidget;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    QPalette pal = Frame2->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Frame2->setPalette(pal);
    // The canvas has no class of its own: eventFilter draws its scale and notes where it was
    // clicked.
    Frame2->installEventFilter(this);
    canvasArea = new QScrollArea(this);
    canvasArea->setObjectName(QStringLiteral("canvasArea"));
    canvasArea->setWidget(Frame2);
    canvasArea->setBackgroundRole(QPalette::Mid);
    canvasArea->hide();
    left->addWidget(canvasArea, 3);
    framedraft = new QGroupBox(QStringLiteral("Draft Mode Settings"), this);
    framedraft->setObjectName(QStringLiteral("framedraft"));
    auto* dl = new QVBoxLayout(framedraft);
    txtMulti = new QPlainTextEdit(framedraft);
    txtMulti->setObjectName(QStringLiteral("txtMulti"));
    txtMulti->setTabChangesFocus(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(9.75);
    courier.setBold(true);
    txtMulti->setFont(courier);
    txtMulti->setLineWrapMode(QPlainTextEdit::NoWrap);
    dl->addWidget(txtMulti);
    framedraft->hide();
    left->addWidget(framedraft, 2);
    middle->addLayout(left, 1);
    // Only the field name in column 0 is visible. The hidden columns carry what showlabelsingrid
    // works out for each field, among them the draft expression in column 3 that placeField reads
    // back.
    fg1 = new QTableWidget(1, 6, this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->horizontalHeader()->hide();
    fg1->verticalHeader()->hide();
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setColumnWidth(0, 1500 / 15);
    for (int c = 1; c < 6; ++c)
        fg1->setColumnHidden(c, true);
    fg1->setFixedWidth(2295 / 15);
    // The right button and the menu key place a field as a barcode here, so no context menu may
    // take them first.
    fg1->setContextMenuPolicy(Qt::PreventContextMenu);
    // An item view gets its mouse events through the viewport; a filter on fg1 itself would miss
    // the right button.
    fg1->viewport()->installEventFilter(this);
    fg1->hide();
    middle->addWidget(fg1);
    // The work area holds the canvas, the draft text and the field list; it
    // keeps the command bars at the top while all three are hidden.
    auto* work = new QWidget(this);
    work->setObjectName(QStringLiteral("workArea"));
    work->setLayout(middle);
    work->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    v->addWidget(work, 1);
    resize(900, 600);

    connect(newcomm, &QPushButton::clicked, this, &newlab::newcomm_Click);
    connect(opencomm, &QPushButton::clicked, this, &newlab::opencomm_Click);
    connect(datacomm, &QPushButton::clicked, this, &newlab::datacomm_Click);
    connect(settcomm, &QPushButton::clicked, this, &newlab::settcomm_Click);
    connect(textcomm, &QPushButton::clicked, this, &newlab::textcomm_Click);
    connect(fieldcomm, &QPushButton::clicked, this, &newlab::fieldcomm_Click);
    // The numbers are align's choices: 0 for the left edge, 1 for the top edge, and otherwise
    // width and height together.
    connect(algleftcomm, &QPushButton::clicked, this, [this] { align(0); });
    connect(altopcomm, &QPushButton::clicked, this, [this] { align(1); });
    connect(msizecomm, &QPushButton::clicked, this, [this] { align(2); });
    connect(delcomm, &QPushButton::clicked, this, &newlab::delcomm_Click);
    connect(savecomm, &QPushButton::clicked, this, &newlab::savecomm_Click);
    connect(exitcomm, &QPushButton::clicked, this, &newlab::exitcomm_Click);
    connect(wizcomm, &QPushButton::clicked, this, &newlab::wizcomm_Click);
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { placeField(r, false); });
}

QList<ElementLabel*> newlab::elements() const
{
    return Frame2->findChildren<ElementLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// Compares trimmed codes without regard to case. isHidden is true only for a label hidden itself,
// so elements are still found while the canvas around them is not showing.
ElementLabel* newlab::elementByCode(const QString& code) const
{
    for (ElementLabel* el : elements())
        if (el->code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0 && !el->isHidden())
            return el;
    return nullptr;
}

QString newlab::timeCode() const
{
    // Codes from the time of day, kept unique within the sheet.
    const QString base = QStringLiteral("mcd") + QTime::currentTime().toString(QStringLiteral("HHmmss"));
    // Two elements added within the same second would share a code: at 14:23:05 the first gets
    // mcd142305, the next mcd142305_1. Case is ignored in the comparison.
    const QList<LabelElement> taken = m_work.elementsOf(mastcode);
    auto used = [&](const QString& code) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const LabelElement& e) { return e.code.compare(code, Qt::CaseInsensitive) == 0; });
    };
    QString code = base;
    for (int n = 1; used(code); ++n)
        code = base + QLatin1Char('_') + QString::number(n);
    return code;
}

// Counts on from the last number given and passes over codes that already have a row, such as
// those of an opened layout: if MCD00001 is taken, the result is MCD00002. Five digits are the
// least width, not a limit.
QString newlab::nextListCode()
{
    for (;;) {
        const QString code = QStringLiteral("MCD%1").arg(++m_listCode, 5, 10, QLatin1Char('0'));
        if (!row(code))
            return code;
    }
}

// Builds only the widget; the callers add the matching row to m_work themselves, before this call.
// The new element also becomes the current one, which Delete acts on.
ElementLabel* newlab::addElement(ElementKind kind, const LabelElement& e, const QString& caption)
{
    auto* el = new ElementLabel(kind, e.code, Frame2);
    el->setText(caption);
    // Inches go through twips to pixels. The minimum of one pixel keeps an element without a
    // stored size from vanishing from the canvas.
    el->setGeometry(px(e.left * 1440), px(e.top * 1440), std::max(1, px(e.width * 1440)),
                    std::max(1, px(e.height * 1440)));
    // A child added to a parent that is already visible stays hidden until it is shown.
    el->show();
    connect(el, &ElementLabel::pressed, this, &newlab::elementPressed);
    connect(el, &ElementLabel::opened, this, &newlab::elementOpened);
    connect(el, &ElementLabel::moved, this, &newlab::elementMoved);
    smcode = e.code;
    return el;
}

void newlab::clearCanvas()
{
    // elements() returns a list of its own, so deleting the widgets does not disturb the loop. The
    // rows in m_work are left alone; a caller that wants them gone replaces m_work itself.
    for (ElementLabel* el : elements())
        delete el;
    m_selected.clear();
}

// Brings the canvas and the draft frame in line with the sheet named by lcode, and changes nothing
// if the working copy has no such sheet. A sheet of 4 by 2 inches becomes 5760 by 2880 twips and
// 384 by 192 pixels. The draft editor is overwritten with the sheet's text.
void newlab::loadmlabel()
{
    const LabelSheet* s = m_work.sheet(lcode);
    if (!s)
        return;
    sheetWidth = s->width * 1440;
    sheetHeight = s->height * 1440;
    txtMulti->setPlainText(s->labeldraftSett);
    framedraft->setVisible(s->draftmode == 1);
    Frame2->setFixedSize(std::max(1, px(sheetWidth)), std::max(1, px(sheetHeight)));
    canvasArea->show();
    // The scale is drawn from sheetWidth and sheetHeight, so it is repainted even when the size in
    // pixels has not changed.
    Frame2->update();
}

void newlab::newcomm_Click()
{
    newadd dlg(m_work, this);
    dlg.labeldraftSett = txtMulti->toPlainText();
    ui::dialogs().showModal(&dlg);
    // Without a code from the dialog and with no sheet open there is nothing to load, and only the
    // wizard is offered. If a sheet is open, it stays current and is loaded again below.
    if (dlg.lcode.trimmed().isEmpty() && mastcode.isEmpty()) {
        wizcomm->show();
        return;
    }
    if (!dlg.lcode.trimmed().isEmpty()) {
        clearCanvas();
        lcode = mastcode = dlg.lcode.trimmed();
        framedraft->setVisible(dlg.chkDraft->isChecked());
    }
    loadmlabel();
    wizcomm->show();
}

void newlab::opencomm_Click()
{
    QList<QPair<QString, QString>> stored;
    try {
        // Read first so that the lookup is not opened on an empty list; the user gets a hint to
        // add a label instead.
        stored = storedLayouts();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (stored.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Labels are saved. Please add a new label"));
        return;
    }
    common::LookupArgs a;
    a.type = QStringLiteral("S");
    a.value = QStringLiteral("ccode");
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("labelmast");
    a.listQuery = QStringLiteral("select * from labelmast  ");
    a.order = QStringLiteral("code");
    a.caption = QStringLiteral("Select Label ");
    const QString code = common::lookupCode(a).trimmed();
    m_work = WorkingCopy();
    clearCanvas();
    // An empty choice leaves mastcode empty, and placeAtInsertion and placeField then do nothing
    // until a sheet is named.
    lcode = mastcode = code;
    wizcomm->show();
    if (code.isEmpty())
        return;
    std::optional<LabelLayout> l;
    try {
        l = loadLayout(code);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (!l)
        return;
    m_work.sheets << l->sheet;
    labtabname = l->sheet.tablename;
    for (const LabelElement& e : l->elements) {
        m_work.elements << qMakePair(mastcode, e);
        // A text shows its caption, a field or barcode the name of its column behind an ampersand.
        // An element of kind None gets no widget, but its row stays in the working copy and so
        // goes along with the next save.
        switch (e.kind()) {
        case ElementKind::Text: addElement(ElementKind::Text, e, e.scaption); break;
        case ElementKind::Field: addElement(ElementKind::Field, e, QStringLiteral("&") + e.tag); break;
        case ElementKind::Barcode: addElement(ElementKind::Barcode, e, QStringLiteral("&") + e.tag); break;
        case ElementKind::None: break;
        }
    }
    // Must follow the filling of m_work, since the sheet is looked up there.
    loadmlabel();
}

void newlab::datacomm_Click()
{
    if (!m_work.sheet(mastcode)) {
        ui::dialogs().msgBox(QStringLiteral("Please add or open a label first"));
        return;
    }
    newdata dlg(m_work, this);
    dlg.mcode = mastcode.trimmed();
    // The table changes only when the dialog was accepted with a table chosen. The list is then
    // filled without any chosen names, so no element is placed.
    if (ui::dialogs().showModal(&dlg) == QDialog::Accepted && !dlg.chosenTable.isEmpty()) {
        labtabname = dlg.chosenTable;
        showlabelsingrid();
    }
}

void newlab::settcomm_Click()
{
    if (!m_work.sheet(mastcode)) {
        ui::dialogs().msgBox(QStringLiteral("Please add or open a label first"));
        return;
    }
    // loadmlabel below puts the sheet's text back into the editor. Without storing the typed text
    // first, whatever was entered since the last load would be lost.
    if (LabelSheet* s = m_work.sheet(mastcode))
        s->labeldraftSett = txtMulti->toPlainText();
    newadd dlg(m_work, this);
    dlg.labeldraftSett = txtMulti->toPlainText();
    dlg.lcode = lcode;
    dlg.editing();
    ui::dialogs().showModal(&dlg);
    // The code is taken back from the dialog before the reload, because loadmlabel finds the sheet
    // by lcode.
    lcode = mastcode = dlg.lcode.trimmed();
    framedraft->setVisible(dlg.chkDraft->isChecked());
    loadmlabel();
}

void newlab::textcomm_Click()
{
    placeAtInsertion(ElementKind::Text, 1365, QStringLiteral("Click To Enter Text"));
}

void newlab::fieldcomm_Click()
{
    placeAtInsertion(ElementKind::Field, 780, QStringLiteral("Field Value"));
}

// A new text or field element at the insertion point, with the focus.
void newlab::placeAtInsertion(ElementKind kind, int widthTwips, const QString& caption)
{
    // The insertion point is in twips, as eventFilter stored it: a click at pixel 96, 48 gives
    // 1440, 720 and so 1.0 and 0.5 inches. The kind goes to the widget alone; the row starts as
    // type L without caption or tag. With the focus on the new element, the arrow keys and Enter
    // work on it at once.
    if (mastcode.isEmpty())
        return;
    LabelElement e;
    e.code = timeCode();
    e.type = QStringLiteral("L");
    e.left = insertion.x() / 1440.0;
    e.top = insertion.y() / 1440.0;
    e.width = widthTwips / 1440.0;
    e.height = 195 / 1440.0;
    m_work.elements << qMakePair(mastcode, e);
    addElement(kind, e, caption)->setFocus();
}

// Each press toggles, so several elements are selected by pressing them one after another. The
// last one pressed becomes the current element, whose edge or size align hands to the others.
// Pressing a selected element again makes it current but unselected, and align then does nothing.
void newlab::elementPressed(ElementLabel* el)
{
    smcode = el->code;
    // A text or field without a row gets a bare one with just its code, so that later steps have
    // something to change; a barcode without a row cannot be selected.
    if (!row(el->code)) {
        if (el->kind == ElementKind::Barcode)
            return;
        LabelElement e;
        e.code = el->code;
        m_work.elements << qMakePair(mastcode, e);
    }
    const bool on = !el->property("selected").toBool();
    el->setSelected(on);
    // Keys are in upper case, as every lookup in m_selected expects, since codes are compared
    // without regard to case.
    m_selected.insert(el->code.toUpper(), on);
}

// Moves the widget and stores the same place in inches, so that a save keeps it: 100 pixels are
// 1500 twips, or about 1.04 inches.
void newlab::elementMoved(ElementLabel* el, QPoint to)
{
    el->move(to);
    if (LabelElement* e = row(el->code)) {
        e->left = twips(to.x()) / 1440.0;
        e->top = twips(to.y()) / 1440.0;
    }
}

void newlab::elementOpened(ElementLabel* el)
{
    smcode = el->code;
    // Barcodes have no dialog; opening one only makes it the current element.
    if (el->kind == ElementKind::Barcode)
        return;
    // Fields and texts are edited in different dialogs that share the base elementDialog. The
    // field's caption must be set before the pointer is moved into the common variable, where that
    // member is out of reach.
    std::unique_ptr<elementDialog> dlg;
    if (el->kind == ElementKind::Field) {
        auto f = std::make_unique<newfield>(m_work, this);
        f->fcap = el->text();
        dlg = std::move(f);
    } else {
        dlg = std::make_unique<newmini>(m_work, this);
    }
    dlg->code = el->code;
    dlg->mcode = mastcode;
    // The sheet's size is handed over in twips, while the dialog's results below come back in
    // inches.
    dlg->MAINLABWID = sheetWidth;
    dlg->MAINLABHT = sheetHeight;
    ui::dialogs().showModal(dlg.get());
    // The dialog's saved flag decides, not the result of showModal.
    if (!dlg->saved)
        return;
    if (auto* f = dynamic_cast<newfield*>(dlg.get()))
        el->setText(f->fcap);
    else
        el->setText(static_cast<newmini*>(dlg.get())->mcap);
    el->setGeometry(px(dlg->outLeft * 1440), px(dlg->outTop * 1440), std::max(1, px(dlg->outWidth * 1440)),
                    std::max(1, px(dlg->outHeight * 1440)));
    // Undoes the selection toggled by the first click of the double-click, in the widget and in
    // m_selected alike.
    el->setSelected(false);
    m_selected.remove(el->code.toUpper());
}

// Gives the selected elements the left edge, top edge or size of the current one, in the row first
// and then on the canvas. With a reference at 0.5 inches, choice 0 puts the others at 48 pixels
// from the left and leaves their tops and sizes alone.
void newlab::align(int what)
{
    LabelElement* ref = row(smcode);
    if (!ref || !m_selected.value(smcode.toUpper()))
        return;   // the current element must be one of the selected
    for (ElementLabel* el : elements()) {
        // value() returns false for a code that was never pressed, so untouched elements are
        // skipped as well as the reference itself.
        if (!m_selected.value(el->code.toUpper()) || el->code.compare(smcode, Qt::CaseInsensitive) == 0)
            continue;
        LabelElement* e = row(el->code);
        if (!e)
            continue;
        if (what == 0)
            e->left = ref->left;
        else if (what == 1)
            e->top = ref->top;
        else {
            e->width = ref->width;
            e->height = ref->height;
        }
        el->setGeometry(px(e->left * 1440), px(e->top * 1440), std::max(1, px(e->width * 1440)),
                        std::max(1, px(e->height * 1440)));
    }
}

void newlab::delcomm_Click()
{
    // The current element goes, from the canvas and from the working copy.
    if (smcode.isEmpty())
        return;
    m_work.removeElement(mastcode, smcode);
    m_selected.remove(smcode.toUpper());
    if (ElementLabel* el = elementByCode(smcode))
        delete el;
    // Pressing Delete again does nothing until another element has become current.
    smcode.clear();
}

namespace {

// The elements of the layout that name a field its table lacks, as "FIELD
// (element CODE)"; none when the table cannot be read (nothing to hold them to).
QStringList missingFields(const LabelLayout& l)
{
    const QString table = l.sheet.tablename.trimmed();
    // The table name is joined into the SQL text, so only a plain identifier gets that far.
    if (!common::isIdentifier(table) || !gDbConnection->tableExists(table))
        return {};
    QStringList columns;
    try {
        // The condition is never true: the query brings the column list without reading a row.
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2"));
        for (int i = 0; i < rs.fieldCount(); ++i)
            columns << rs.fieldInfo(i).name.trimmed();
    } catch (const vb::Error&) {
        return {};
    }
    QStringList out;
    for (const LabelElement& e : l.elements) {
        // Texts are not bound to a column, and a field still without a tag is let through.
        const bool named = e.kind() == ElementKind::Field || e.kind() == ElementKind::Barcode;
        if (named && !e.tag.trimmed().isEmpty() && !columns.contains(e.tag.trimmed(), Qt::CaseInsensitive))
            out << e.tag.trimmed() + QStringLiteral(" (element ") + e.code.trimmed() + QLatin1Char(')');
    }
    return out;
}

} // namespace

// Gathers the layout from three places: the sheet and the rows of the working copy, the table name
// last chosen through Data or the wizard, and the draft text as it stands in the editor. The
// fields are checked before anything is written, and each failure leaves the working copy as it
// was.
void newlab::savecomm_Click()
{
    const LabelSheet* s = m_work.sheet(mastcode);
    if (mastcode.trimmed().isEmpty() || !s) {
        ui::dialogs().msgBox(QStringLiteral("Please add or open a label first"));
        return;
    }
    LabelLayout l;
    l.sheet = *s;
    l.sheet.code = mastcode.trimmed();
    l.sheet.tablename = labtabname;
    l.sheet.labeldraftSett = txtMulti->toPlainText();
    l.elements = m_work.elementsOf(mastcode);
    // A field the table lacks would print nothing on every label.
    if (const QStringList missing = missingFields(l); !missing.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("The label was not saved: the table ") + l.sheet.tablename.trimmed()
                                 + QStringLiteral(" has no field ") + missing.join(QStringLiteral(", ")),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    try {
        saveLayout(l);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The label was not saved: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    // Only after a successful save does the sheet take over the draft text, so a later loadmlabel
    // shows what was stored.
    if (LabelSheet* w = m_work.sheet(mastcode))
        w->labeldraftSett = l.sheet.labeldraftSett;
    ui::dialogs().msgBox(QStringLiteral("Saved"));
}

void newlab::exitcomm_Click()
{
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to exit"), ui::MsgButtons::YesNo)
        != ui::MsgResult::Yes)
        return;
    close();
}

// The wizard supplies both the table and the names of the fields; showlabelsingrid lists the whole
// table and places an element for each of those names.
void newlab::wizcomm_Click()
{
    labelsettingwizard1 wiz(this);
    ui::dialogs().showModal(&wiz);
    labtabname = wiz.TabName;
    showlabelsingrid(wiz.mycoll);
}

// Fills the field list from the table's columns and then places the chosen ones, if any. The
// recordset is opened before the grid is cleared, so a table that cannot be read leaves the former
// list in place.
void newlab::showlabelsingrid(const QStringList& chosen)
{
    if (!common::isIdentifier(labtabname) || !gDbConnection->tableExists(labtabname)) {
        ui::dialogs().msgBox(QStringLiteral("There is no table ") + labtabname);
        return;
    }
    db::Recordset rs;
    try {
        rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + labtabname + QStringLiteral(" where 1=2 "));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    fg1->clearContents();
    // One row more than there are fields; the last stays empty, and placeField ignores it for want
    // of a name.
    fg1->setRowCount(rs.fieldCount() + 1);
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::FieldInfo& f = rs.fieldInfo(i);
        // Builds the end of the expression for the draft text by column type. For a table items, a
        // text column name gives {[items.name]}, a decimal qty gives {[items.qty]@'2'|r_myformat},
        // and another numeric type has '1' in place of '2'.
        QString ending = QStringLiteral("]}");
        QString kind = QStringLiteral("C");
        if (db::isDateType(f.type)) {
            ending = QStringLiteral("]@'dd/MMM/yyyy'|r_mydateformat}");
            kind = QStringLiteral("D");
        } else if (db::isNumericType(f.type)) {
            ending = db::isDecimalType(f.type) ? QStringLiteral("]@'2'|r_myformat}") : QStringLiteral("]@'1'|r_myformat}");
            kind = QStringLiteral("N");
        }
        fg1->setItem(i, 0, new QTableWidgetItem(f.name));
        fg1->setItem(i, 1, new QTableWidgetItem(QString::number(int(f.type))));
        fg1->setItem(i, 2, new QTableWidgetItem(QString::number(f.definedSize)));
        fg1->setItem(i, 3, new QTableWidgetItem(QStringLiteral("{[") + labtabname + QLatin1Char('.') + f.name + ending));
        fg1->setItem(i, 4, new QTableWidgetItem(kind));
    }
    fg1->show();
    // The running height for elements placed from the list, in twips. The first chosen field lands
    // at 400, the next at 700, and placeField goes on from there.
    m_placeY = 100;
    for (const QString& name : chosen)
        if (!name.trimmed().isEmpty()) {
            m_placeY += 300;
            LabelElement e;
            e.code = nextListCode();
            e.type = QStringLiteral("L");
            e.tag = name.trimmed();
            e.left = 200 / 1440.0;
            e.top = m_placeY / 1440.0;
            e.width = 1.5;
            e.height = 0.4;
            m_work.elements << qMakePair(mastcode, e);
            addElement(ElementKind::Field, e, name.trimmed());
        }
}

// Places the field of a list row as a barcode or as a text field, 300 twips below the one before.
// Only the text field adds its expression to the draft text; the barcode branch returns before
// that.
void newlab::placeField(int r, bool barcode)
{
    const QTableWidgetItem* nameItem = fg1->item(r, 0);
    const QString name = nameItem ? nameItem->text().trimmed() : QString();
    // Also covers a row of -1, which comes from currentRow when no cell is current: the grid has
    // no item there, so the name is empty.
    if (name.isEmpty() || mastcode.isEmpty())
        return;
    if (barcode) {
        if (ui::dialogs().msgBox(QStringLiteral("Do you want to print this field ") + name + QStringLiteral(" in Barcode"),
                                 ui::MsgButtons::YesNo)
            != ui::MsgResult::Yes)
            return;
        m_placeY += 300;
        LabelElement e;
        e.code = nextListCode();
        e.type = QStringLiteral("I");
        e.tag = name;
        e.left = 200 / 1440.0;
        e.top = m_placeY / 1440.0;
        e.width = 1;
        e.height = 0.4;
        e.symb = 8;
        e.nochar = 10;
        e.isbarcode = 1;
        m_work.elements << qMakePair(mastcode, e);
        addElement(ElementKind::Barcode, e, QStringLiteral("&") + name);
        return;
    }
    m_placeY += 300;
    LabelElement e;
    e.code = nextListCode();
    e.type = QStringLiteral("L");
    e.tag = name;
    e.left = 200 / 1440.0;
    e.top = m_placeY / 1440.0;
    e.width = 1.5;
    e.height = 0.4;
    m_work.elements << qMakePair(mastcode, e);
    ElementLabel* el = addElement(ElementKind::Field, e, name);
    el->resize(px(1440), el->height());
    // The prepared expression of the field. Answering No to the question inserts it as it is; on
    // Yes frmalign receives it in cval and its cval is used afterwards.
    QString expr = fg1->item(r, 3) ? fg1->item(r, 3)->text() : QString();
    if (ui::dialogs().msgBox(QStringLiteral("Do You Want to Align the text"), ui::MsgButtons::YesNo)
        == ui::MsgResult::Yes) {
        frmalign dlg(this);
        dlg.cval = expr;
        ui::dialogs().showModal(&dlg);
        expr = dlg.cval;
    }
    // Goes in at the editor's text cursor, also while the draft frame is hidden, and is stored
    // with the sheet on the next save.
    txtMulti->insertPlainText(expr);
}

bool newlab::eventFilter(QObject* o, QEvent* e)
{
    if (o == Frame2 && e->type() == QEvent::Paint) {
        // The scale: a tick every tenth of an inch, longer at each half and whole inch.
        QPainter p(Frame2);
        p.fillRect(Frame2->rect(), Qt::white);
        p.setPen(QColor(128, 128, 128));
        // 144 twips are 9.6 pixels. Each tick is converted from its own twips value, so rounding
        // does not add up along the scale: they fall at 10, 19, 29 and so on.
        for (int x = 0; x <= sheetWidth; x += 144) {
            // Whole inches are tested first because they are multiples of 720 too. After
            // conversion and halving, the ticks are 16, 8 and 4 pixels long.
            const int len = x % 1440 == 0 ? 480 : x % 720 == 0 ? 240 : 120;
            p.drawLine(px(x), 0, px(x), px(len) / 2);
        }
        for (int y = 0; y <= sheetHeight; y += 144) {
            const int len = y % 1440 == 0 ? 480 : y % 720 == 0 ? 240 : 120;
            p.drawLine(0, px(y), px(len) / 2, px(y));
        }
        // Taking the event replaces the canvas's own painting; passed on, it could paint over the
        // scale. The elements are child widgets and paint themselves.
        return true;
    }
    if (o == Frame2 && e->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        // Kept in twips for placeAtInsertion. The press is only observed, and false lets it go on
        // as usual.
        insertion = QPoint(int(twips(at.x())), int(twips(at.y())));
        return false;
    }
    // The canvas has its filter installed before the constructor creates the grid, so events can
    // arrive while there is no fg1 to ask.
    if (fg1 && o == fg1->viewport() && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        const int r = fg1->rowAt(int(static_cast<QMouseEvent*>(e)->position().y()));
        // rowAt gives -1 below the last row. The press is consumed either way, so the right button
        // does not change the current cell.
        if (r >= 0)
            placeField(r, true);
        return true;
    }
    return ui::VqForm::eventFilter(o, e);
}

bool newlab::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (QApplication::focusWidget() == fg1) {
        // Enter places the field as a double-click does; the menu key offers
        // it as a barcode, as the right button does.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            placeField(fg1->currentRow(), false);
            return true;
        }
        if (e->key() == Qt::Key_Menu) {
            placeField(fg1->currentRow(), true);
            return true;
        }
    }
    // Enter moves on only from a single-line edit. The draft text is a QPlainTextEdit, where Enter
    // has to start a new line.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        common::enterAsTab(runtime(), 13);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace labels
