/*
 * Builds a master-data entry screen from field descriptions and runs it. The caller fills in the
 * table name, rsFields and fldcoll; setTag() or the first showing then triggers load(), which
 * opens rs1, copies the descriptions into contcol and creates one control per column. showRecord()
 * moves a database row into the controls through putValue(), and controlValue() reads them back.
 * Focus events reach the field by its key, which is also the control's tag, and run the named
 * callbacks. Kind, worked out by kindOf(), decides the widget and every later cast. Closing the
 * form empties the collections, so late events must check the key first.
 */
#include "masters/dbformgrid.h"
#include "controls/zuTextBox.h"
#include "masters/dbformgrid_shared.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "controls/QynText.h"
#include "controls/lISTfORM.h"
#include "masters/callbacks.h"
#include "masters/frmdbformHelp.h"
#include "masters/master_hooks.h"
#include "platform/db/FieldType.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "session/launchers.h"

#include <climits>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>

namespace masters {

using namespace dbform;

namespace {

const QColor kBack(196, 200, 227);

bool numericType(int t)
{
    return common::isNumericType(t);
}

QString kindName(int k, const txprops& tp)
{
    // screenDump() passes Kind as an integer, so these numbers depend on the order in which Kind
    // lists its values. A change there must be repeated here, or the dump names the wrong control.
    switch (k) {
    case 0: return QStringLiteral("Check");
    case 1: return QStringLiteral("Color");
    case 2: return common::isDecimalType(tp.datatype) ? QStringLiteral("Decimal") : QStringLiteral("Number");
    case 3: return QStringLiteral("Date");
    case 4: return QStringLiteral("Combo");
    case 5: return QStringLiteral("RichText");
    default: return QStringLiteral("Text");
    }
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Width rule of text boxes, check boxes and drop-downs. A check box or
// drop-down over a column of no known length (0) is as wide as a short one;
// a text box of no length limit takes the long-text width.
int widthForLength(int lenc, bool textBox)
{
    if (textBox) {
        if (lenc <= 0)
            return 5000;
        if (lenc <= 4)
            return 600;
        // Widths are in twips, 150 per character: 10 characters give 1500, while 30 would give
        // 4500 and are cut to 4000.
        return lenc > 50 ? 4000 : qMin(150 * lenc, 4000);
    }
    if (lenc <= 4)
        return 600;
    return lenc > 50 ? 5000 : 150 * lenc;
}

long toWinColor(const QColor& c)
{
    // Red sits in the lowest byte, the Windows order and the reverse of Qt's own packed RGB. The
    // form's background (196, 200, 227) would become 196 + 200 * 256 + 227 * 65536 = 14928068.
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

QColor fromWin(long v)
{
    // The inverse of toWinColor(): 255 comes back as pure red. Bits above the third byte are
    // ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void setLabelColour(QLabel* l, long win)
{
    // The number in winColor is the field's real value: controlValue() and pickColour() read it,
    // not the palette. Colour and property must therefore be changed together, through this
    // function.
    l->setProperty("winColor", qlonglong(win));
    // Without this a plain label does not paint its Window colour and the box would look empty.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fromWin(win));
    l->setPalette(p);
}

} // namespace

QString masterHelpText(const QString& hlp)
{
    const QStringList lines = {
        QStringLiteral("This screen is used to enter the required data "),
        QString(),
        QStringLiteral("Please press New Button if you want to add a NEW Record"),
        QStringLiteral("Use Next/BAck Button to move to next or previuos record"),
        QStringLiteral("Use List to select the record from the list of previously entered records"),
        QStringLiteral("To edit existing record you select the existing record and then press EDIT (You can choose "
                       "the previous record either moving through using Next/BAck Button or using the List Button to "
                       "select the record from the list"),
        QString(),
        QString(),
        QStringLiteral("Press Enter or {TAB} key to move to next field"),
        QStringLiteral("Press Shift+{TAB} to move to previous item"),
        QString(),
        QStringLiteral("Press Esc: to come out of this screen"),
    };
    // The form's own text follows the general part on a new line, so an empty hlp leaves just the
    // general help.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + hlp;
}

QRect dbformgrid::twipsOf(const QWidget* w)
{
    // Returns the position as it was asked for, not as rounded to pixels. A null widget, or one
    // that was not placed by placeTwips(), gives an empty rectangle.
    return w ? w->property("twips").toRect() : QRect();
}

// One pixel is 15 twips and the division drops the rest: a width of 2900 becomes 193. The exact
// rectangle is kept as a property because it cannot be recovered from the pixels. Width and height
// stay at least 1, so a control of size 0 still exists on screen.
void dbformgrid::placeTwips(QWidget* w, const QRect& t)
{
    w->setProperty("twips", t);
    w->setGeometry(t.left() / 15, t.top() / 15, qMax(1, t.width() / 15), qMax(1, t.height() / 15));
}

dbformgrid::dbformgrid(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("dbformgrid"));
    setWindowTitle(QStringLiteral("Entry"));
    // Closing hides the form but keeps the object, so callers such as offerExisting() can still
    // ask isClosed() afterwards. Whoever created the form, or its parent, has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBack);
    setPalette(p);
    buildFixed();
}

dbformgrid::~dbformgrid()
{
    // This body runs before the members and child widgets are destroyed, so the runtime lets go of
    // the form while its controls still exist.
    runtime().detach();
}

void dbformgrid::buildFixed()
{
    // Coordinates here are twips. A frame or label without a given parent lies directly on the
    // form; one with a parent is placed relative to that parent.
    auto frame = [this](const char* name, const QRect& t, QWidget* parent = nullptr) {
        auto* f = new QFrame(parent ? parent : this);
        f->setObjectName(QString::fromLatin1(name));
        placeTwips(f, t);
        return f;
    };
    auto button = [](QWidget* parent, const char* name, const QString& caption, const QString& tip, const QRect& t) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        placeTwips(b, t);
        return b;
    };
    auto label = [this](const char* name, const QString& text, const QRect& t, QWidget* parent = nullptr) {
        auto* l = new QLabel(text, parent ? parent : this);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, t);
        return l;
    };

    Shape1 = frame("Shape1", QRect(-120, 0, 12375, 855));
    Shape2 = frame("Shape2", QRect(0, 7560, 11895, 975));
    Frame1 = frame("Frame1", QRect(0, 120, 9135, 615));
    New = button(Frame1, "New", QStringLiteral("&Add"), QStringLiteral("Add a new record"), QRect(120, 0, 975, 615));
    Edit = button(Frame1, "Edit", QStringLiteral("&Edit"), QStringLiteral("Edit the existing record"),
                  QRect(1095, 0, 975, 615));
    Back = button(Frame1, "Back", QStringLiteral("&Back"), QStringLiteral("Get the previous record"),
                  QRect(2070, 0, 975, 615));
    Next = button(Frame1, "Next", QStringLiteral("&Next"), QStringLiteral("Get the Next Record"),
                  QRect(3045, 0, 975, 615));
    List = button(Frame1, "List", QStringLiteral("&List"), QStringLiteral("List all the records"),
                  QRect(4020, 0, 975, 615));
    Delete = button(Frame1, "Delete", QStringLiteral("&Delete"), QStringLiteral("Delete the current record"),
                    QRect(4995, 0, 975, 615));
    Exit = button(Frame1, "Exit", QStringLiteral("E&xit"), QStringLiteral("Closes this screen"),
                  QRect(5970, 0, 975, 615));
    cmdPrint = button(Frame1, "cmdPrint", QStringLiteral("&Print"), QString(), QRect(6945, 0, 975, 615));
    cmdmulti = button(Frame1, "cmdmulti", QStringLiteral("&Grid View"), QString(), QRect(7920, 0, 975, 615));
    Frame2 = frame("Frame2", QRect(960, 120, 6615, 615));
    OK = button(Frame2, "OK", QStringLiteral("&OK"), QStringLiteral("Save the changes"), QRect(1080, 0, 1575, 570));
    Cancel = button(Frame2, "Cancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel changes"),
                    QRect(3240, 0, 1575, 570));
    // Leaving a field for one of these two buttons must not run its check. Otherwise a refused
    // value would hold the user in the field, with no way to cancel the entry or close the form.
    runtime().setCausesValidation(Cancel, false);
    runtime().setCausesValidation(Exit, false);

    Frame3 = frame("Frame3", QRect(9360, 840, 2900, 7300));
    DataGrid1 = new QTableView(Frame3);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    placeTwips(DataGrid1, QRect(75, 75, 2745, 7155));
    // The form owns the model, so unbindSideList() can take it off the grid and bindSideList() can
    // put the same one back.
    m_sideModel = new QStandardItemModel(this);

    frmtopHelp = frame("frmtopHelp", QRect(9600, 120, 2295, 615));
    Labelhlp = label("Labelhlp", QStringLiteral("F1:Help"), QRect(0, 0, 900, 255), frmtopHelp);
    labelesc = label("labelesc", QStringLiteral("Esc:Exit"), QRect(960, 0, 900, 255), frmtopHelp);
    lblrccount = label("lblrccount", QString(), QRect(0, 360, 2295, 255), frmtopHelp);
    lblStatusBar = label("lblStatusBar", QStringLiteral("STATUS BAR :"), QRect(120, 7680, 1500, 255));
    STATUSLBL = label("STATUSLBL", QString(), QRect(1680, 7680, 7335, 255));
    Image1 = label("Image1", QString(), QRect(0, 0, 1500, 1500));
    Image1->hide();
    // Frame1 with the browse buttons and Frame2 with OK and Cancel share the same strip of the
    // form. One of them is shown at a time, and the form starts in browsing.
    Frame2->hide();

    connect(New, &QPushButton::clicked, this, &dbformgrid::New_Click);
    connect(Edit, &QPushButton::clicked, this, &dbformgrid::Edit_Click);
    connect(Back, &QPushButton::clicked, this, &dbformgrid::Back_Click);
    connect(Next, &QPushButton::clicked, this, &dbformgrid::Next_Click);
    connect(List, &QPushButton::clicked, this, &dbformgrid::List_Click);
    connect(Delete, &QPushButton::clicked, this, &dbformgrid::Delete_Click);
    connect(Exit, &QPushButton::clicked, this, &dbformgrid::Exit_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &dbformgrid::cmdPrint_Click);
    connect(cmdmulti, &QPushButton::clicked, this, &dbformgrid::cmdmulti_Click);
    connect(OK, &QPushButton::clicked, this, &dbformgrid::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &dbformgrid::cancel_Click);
    // The row needs no lookup here: making it current has already moved rs1 through the handler in
    // bindSideList(). This shows that record again when the row is double-clicked or activated.
    connect(DataGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        if (rs1.isOpen() && !rs1.eof())
            showRecord();
    });
    connect(DataGrid1, &QTableView::activated, this, [this](const QModelIndex&) {
        if (rs1.isOpen() && !rs1.eof())
            showRecord();
    });
}

void dbformgrid::setTag(const QString& tag)
{
    // The tag is stored first, so that code run by load() can already read it. The field
    // descriptions must be complete before the first call, because load() runs once.
    ui::setTag(this, tag);
    if (!m_loaded)
        load();
}

QString dbformgrid::tag() const
{
    return ui::tag(this);
}

void dbformgrid::load()
{
    if (m_loaded)
        return;
    // Set before any work is done, so a nested call returns at once and a load that fails halfway
    // is not repeated.
    m_loaded = true;
    try {
        contcol.clear();
        checkboxcoun = 1;
        colorboxcoun = 1;
        if (!formCAPTION.isEmpty())
            setWindowTitle(formCAPTION);
        setWindowState(windowState() | Qt::WindowMaximized);

        cmdmulti->setVisible(showmultientryscreen);
        New->setVisible(!hideadd);
        Edit->setVisible(!hideEDit);
        Delete->setVisible(!hidedel);

        if (!mainConn())
            ui::dialogs().msgBox(QStringLiteral("Sorry. Connection not responding"));

        // The collections are keyed by the texts "0", "1", "2" and so on without gaps; a missing
        // number would break this loop. Columns code and name of table area give "Select code,name
        // from area".
        QStringList cols;
        for (qsizetype i = 0; i < rsFields.count(); ++i)
            cols << rsFields.item(QString::number(i)).rscol;
        QString base = QStringLiteral("Select ") + cols.join(QLatin1Char(',')) + QStringLiteral(" from ") + TabName;
        if (!WhereClause.isEmpty())
            base += QStringLiteral(" where  ") + WhereClause;
        if (!deforder.trimmed().isEmpty()) {
            m_listQuery = base + QStringLiteral(" order by ") + deforder;
            m_orderColumn = deforder;
        } else {
            m_listQuery = base;
        }
        OPENRECORDSETFORM();
        // squery stays without the order clause, because showRecord() appends a condition on code
        // to it, and a condition cannot follow "order by".
        squery = base;
        if (!rs1.isOpen()) {
            // Nothing can be shown without the recordset. The flag makes showEvent() close the
            // form again.
            m_loadFailed = true;
            return;
        }

        for (qsizetype i = 0; i < fldcoll.count(); ++i) {
            const QString key = QString::number(i);
            const FldProps& f = fldcoll.item(key);
            txprops t;
            t.csource = f.FLDNAME;
            const db::FieldInfo& fi = rs1.fieldInfo(f.FLDNAME);
            // A length above 250 is stored as 0, which stands for no limit: placeFields() then
            // sets no maximum length and uses the long-text width. A column of 50 keeps 50, one of
            // 255 becomes 0.
            t.lenc = fi.definedSize > 250 ? 0 : fi.definedSize;
            t.datatype = int(fi.type);
            t.mtable = f.mtable.size() >= 1 ? f.mtable : QString();
            t.CustomWidth = f.CustomWidth;
            t.isColorBox = f.isColorBox;
            t.specifiedheight = f.specifiedheight;
            t.iFontSize = f.iFontSize;
            t.isRTF = f.isRTF;
            t.isCheckBox = f.isCheckBox;
            t.comboqry = f.comboqry;
            t.iscombo = f.iscombo;
            t.cvalidate = f.cvalidate;
            t.cwhen = f.cwhen;
            t.tip = f.tip;
            t.helpid = f.helpid;
            t.topp = f.topp;
            t.lft = f.lft;
            t.cvalid = f.cvalid;
            t.key = f.key;
            t.caption = f.caption;
            t.FONTNAME = f.FONTNAME;
            // The item takes over the key of its description. placeFields() writes the same key
            // into the control's tag, which ties control, field and description together.
            contcol.add(std::move(t), key);
        }
        placeFields();
        if (hasGrid)
            buildGrid();
        Frame3->setVisible(!hidesidegrid);
        Frame2->hide();
        Frame1->show();
        if (rs1.recordCount() > 0)
            rs1.moveFirst();
        showRecord();
        // Comes last, because adding a record needs the finished controls and the recordset
        // position set above.
        if (NewEntry)
            New_Click();
        // The field controls were created after the frame and would lie over it, so the side list
        // is brought back to the top.
        Frame3->raise();
    } catch (const vb::Error& e) {
        // An error in the query, a combo or the grid leaves a half-built form. It is reported here
        // and the form closes itself once it is shown.
        m_loadFailed = true;
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical, windowTitle());
    }
}

void dbformgrid::OPENRECORDSETFORM()
{
    db::Connection* conn = mainConn();
    if (!conn) {
        ui::dialogs().msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    // The grid lets go of its rows before rs1 is closed, so no selection change can reach a closed
    // or newly opened recordset.
    unbindSideList();
    rs1.close();
    // Type U opens rs1 for writing with optimistic locks. Any other type reads it alone, and
    // showRecord() then fetches the current row afresh.
    rs1.open(m_listQuery, *conn, db::CursorType::Keyset,
             RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0 ? db::LockType::Optimistic
                                                                            : db::LockType::ReadOnly);
    if (rs1.recordCount() == 0) {
        m_recordCount = 0;
        return;
    }
    rs1.moveFirst();
    m_recordCount = rs1.recordCount();
    // With more than MAXREC rows the side list is hidden and stays unbound, which spares copying
    // every row into the model. Exactly MAXREC rows are still listed.
    if (m_recordCount > MAXREC) {
        DataGrid1->hide();
    } else {
        bindSideList();
        DataGrid1->show();
    }
}

dbformgrid::Kind dbformgrid::kindOf(const txprops& tp) const
{
    // The order of the tests decides: a numeric column marked as both check box and colour box
    // becomes a check box, and these marks mean nothing on a text column. Dates come before
    // combos, combos before rich text. placeFields() creates the widget by this answer and other
    // methods cast by it, so datatype and flags must not change once the fields are placed.
    if (numericType(tp.datatype) && tp.isCheckBox)
        return Kind::Check;
    if (numericType(tp.datatype) && tp.isColorBox)
        return Kind::Color;
    if (numericType(tp.datatype))
        return Kind::Number;
    if (common::isDateType(tp.datatype))
        return Kind::Date;
    if (tp.iscombo)
        return Kind::Combo;
    if (tp.isRTF)
        return Kind::Rich;
    return Kind::Text;
}

void dbformgrid::placeFields()
{
    // A field with topp 0 flows into the next automatic row, 400 twips below the last; any other
    // topp names its row. The first automatic row is 600 + 400 = 1000, the same as topp 1.
    int pos = 600;
    int counters[7] = {0, 0, 0, 0, 0, 0, 0};
    // The tab order is chained from the Exit button through the fields in the order of contcol,
    // not by their place on the screen.
    QWidget* prev = Exit;
    const int llw = int(LEFTLABELWIDTH);
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const QString key = QString::number(i);
        txprops& tp = contcol.item(key);
        const int rowTop = tp.topp == 0 ? pos + 400 : 600 + 400 * tp.topp;

        auto* cap = new QLabel(tp.caption, this);
        cap->setObjectName(QStringLiteral("Label0"));
        // Captions and description labels share the name Label0, so one running number across both
        // tells them apart.
        cap->setProperty("Index", ++m_labelCount);
        QFont lf(QStringLiteral("Tahoma"));
        lf.setPointSizeF(9.75);
        lf.setBold(true);
        cap->setFont(lf);
        cap->setToolTip(tp.caption);
        QRect lr = tp.topp == 0 ? QRect(100, rowTop, llw, 255)
                                : QRect(tp.lft, rowTop, captionWidth(tp.caption), 255);
        if (tp.specifiedheight > 0) {
            lr.setHeight(tp.specifiedheight);
            cap->setWordWrap(true);
        }
        placeTwips(cap, lr);
        cap->show();

        // The control starts behind its caption. With lft 3000 and a caption 900 wide that is 3000
        // + 900 + 100 = 4000; automatic rows all start at the same column.
        const int left = tp.topp == 0 ? llw + 150 : tp.lft + lr.width() + 100;
        // A field further along the same line: this box ends before its caption.
        int room = INT_MAX;
        if (i + 1 < contcol.count()) {
            const txprops& next = contcol.item(QString::number(i + 1));
            // With this box at 4000 and the next caption at 7000, room is 2900. It never falls
            // below 600, and text boxes and combos are the kinds that obey it.
            if (next.topp != 0 && 600 + 400 * next.topp == rowTop && next.lft > left)
                room = qMax(600, next.lft - left - 100);
        }
        const Kind kind = kindOf(tp);
        QWidget* c = nullptr;
        QRect cr(left, rowTop, 0, 315);
        switch (kind) {
        case Kind::Check: {
            auto* b = new QCheckBox(this);
            b->setObjectName(QStringLiteral("Check0"));
            b->setChecked(false);
            cr.setWidth(widthForLength(tp.lenc, false));
            cr.setHeight(255);
            c = b;
            tp.Sno = checkboxcoun++;
            break;
        }
        case Kind::Color: {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("lblColor0"));
            setLabelColour(l, 0);
            cr.setSize(QSize(495, 375));
            // A label has no click signal, so eventFilter() watches for the mouse release and
            // opens the colour dialog.
            l->installEventFilter(this);
            c = l;
            tp.Sno = colorboxcoun++;
            break;
        }
        case Kind::Number: {
            // A figure box: a text that is no figure is refused on leaving,
            // never saved as 0.
            auto* e = new controls::zuTextBox(this);
            e->setObjectName(QStringLiteral("zuTextBox0"));
            e->setNumeric(true, common::isDecimalType(tp.datatype) ? 6 : 0, true);
            e->setAlignment(Qt::AlignRight);
            e->setProperty("decimals", common::isDecimalType(tp.datatype) ? 6 : 0);
            cr.setWidth(1335);
            c = e;
            tp.Sno = ++counters[2];
            break;
        }
        case Kind::Date: {
            auto* d = new QDateTimeEdit(this);
            d->setObjectName(QStringLiteral("zuDate0"));
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setDateTime(QDateTime::currentDateTime());
            cr.setWidth(1500);
            c = d;
            tp.Sno = ++counters[3];
            break;
        }
        case Kind::Combo: {
            auto* cb = new QComboBox(this);
            cb->setObjectName(QStringLiteral("Combo0"));
            cb->setEditable(true);
            int w = widthForLength(tp.lenc, false);
            // A given width replaces the width rule, but the room up to the next caption still
            // limits it.
            if (tp.CustomWidth > 0)
                w = tp.CustomWidth;
            cr.setWidth(qMin(w, room));
            c = cb;
            tp.Sno = ++counters[4];
            fillCombo(cb, tp.comboqry);
            // Adding the first item to an empty combo selects it. Clearing the text keeps a new
            // field from starting with a value nobody chose.
            cb->setCurrentText(QString());
            break;
        }
        case Kind::Rich: {
            auto* t = new QTextEdit(this);
            t->setObjectName(QStringLiteral("RichTextBox1"));
            cr.setSize(QSize(8000, 700));
            // Mouse events of a text edit arrive at its viewport, not at the edit itself. That is
            // why eventFilter() tests the name of the parent.
            t->viewport()->installEventFilter(this);
            c = t;
            tp.Sno = ++counters[5];
            break;
        }
        case Kind::Text: {
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Text0"));
            cr.setWidth(qMin(widthForLength(tp.lenc, true), room));
            if (tp.lenc > 0)
                e->setMaxLength(tp.lenc);
            QFont f = e->font();
            if (!tp.FONTNAME.isEmpty())
                f.setFamily(tp.FONTNAME);
            // Sizes up to 8 leave the default font size in place.
            if (tp.iFontSize > 8)
                f.setPointSize(tp.iFontSize);
            e->setFont(f);
            c = e;
            tp.Sno = ++counters[6];
            // A field with an mtable gets a label to the right of its box for the description;
            // putValue() refreshes it when a record is shown.
            if (!tp.mtable.isEmpty()) {
                auto* d = new QLabel(this);
                d->setObjectName(QStringLiteral("Label0"));
                d->setProperty("Index", ++m_labelCount);
                placeTwips(d, QRect(left + cr.width() + 100, rowTop, 1500, 195));
                d->show();
                tp.descrpcont = d;
            }
            break;
        }
        }
        c->setProperty("Index", tp.Sno);
        // The tag leads back from a control to its entry in contcol. validateField(),
        // enterField(), leaveField() and the F3 key all rely on it.
        ui::setTag(c, key);
        c->setToolTip(tp.tip);
        if (tp.helpid != 0 && kind != Kind::Color)
            c->setProperty("helpContext", tp.helpid);
        placeTwips(c, cr);
        // Fields start locked; enableFields() opens them.
        c->setEnabled(false);
        c->show();
        tp.cont = c;
        wireField(key, c, kind);
        setTabOrder(prev, c);
        prev = c;

        // Automatic rows continue below the field just placed, also after a row fixed by topp:
        // after topp 5 the next automatic row is 600 + 2000 + 400 = 3000.
        pos = tp.topp == 0 ? pos + 400 : 600 + 400 * tp.topp;
        // A rich text box is 700 high and needs a second row. A caption of given height adds what
        // exceeds the normal 255, so 655 adds 400.
        if (kind == Kind::Rich)
            pos += 400;
        if (tp.specifiedheight > 0)
            pos += tp.specifiedheight - 255;
    }
}

void dbformgrid::fillCombo(QWidget* combo, const QString& sql)
{
    // The list is filled from the first column of the query. A widget that is no combo, a blank
    // query or a lost connection leaves it empty, and the user can still type, as the box is
    // editable.
    auto* cb = qobject_cast<QComboBox*>(combo);
    if (!cb || sql.trimmed().isEmpty() || !mainConn())
        return;
    db::Recordset rs;
    common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly);
    while (!rs.eof()) {
        cb->addItem(common::toText(rs.value(0), QString()));
        rs.moveNext();
    }
    rs.close();
}

void dbformgrid::wireField(const QString& key, QWidget* control, Kind kind)
{
    // Callbacks run for these kinds alone: check boxes, colours, combos and rich text get no focus
    // events, and dates get no validation. A callback named for such a field has no effect.
    if (kind == Kind::Text || kind == Kind::Number || kind == Kind::Date) {
        // The handlers keep the key and not a pointer to the field, because unloadForm() empties
        // contcol while the controls still exist.
        onGotFocus(control, [this, key] { fieldGotFocus(key); });
        onLostFocus(control, [this, key] { fieldLostFocus(key); });
    }
    if (kind == Kind::Text || kind == Kind::Number)
        onValidate(control, [this, key](bool& cancel) { fieldValidate(key, cancel); });
}

// --- field events ---------------------------------------------------------

void dbformgrid::fieldGotFocus(const QString& key)
{
    // A focus event may still arrive after the form was unloaded and the field is gone.
    if (!contcol.contains(key))
        return;
    txprops& tp = contcol.item(key);
    // The name is tested as well as the type, because the figure boxes are line edits too and
    // should not turn bold.
    if (auto* e = qobject_cast<QLineEdit*>(tp.cont.data()); e && e->objectName() == QLatin1String("Text0")) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    // cwhen runs on entering a field and cvalid on leaving it. Their answers are dropped, so
    // neither can hold the user; that is left to cvalidate.
    if (!tp.cwhen.trimmed().isEmpty())
        callByName(tp.cwhen.trimmed(), {objectArg(this), objectArg(tp.cont.data()), QVariant()});
}

void dbformgrid::fieldLostFocus(const QString& key)
{
    if (!contcol.contains(key))
        return;
    txprops& tp = contcol.item(key);
    if (auto* e = qobject_cast<QLineEdit*>(tp.cont.data()); e && e->objectName() == QLatin1String("Text0")) {
        QFont f = e->font();
        f.setBold(false);
        e->setFont(f);
    }
    if (!tp.cvalid.trimmed().isEmpty())
        callByName(tp.cvalid.trimmed(), {objectArg(this), objectArg(tp.cont.data()), QVariant()});
}

void dbformgrid::fieldValidate(const QString& key, bool& cancel)
{
    // Disabling the focused control makes Qt move the focus, which looks like leaving the field.
    // indisblget marks that time, so no check runs while the form locks its fields.
    if (indisblget || !contcol.contains(key))
        return;
    const txprops& tp = contcol.item(key);
    if (tp.cvalidate.trimmed().isEmpty())
        return;
    QString name, parameter;
    // cvalidate may carry a parameter behind the callback's name. It travels as the third
    // argument, where the lookups of the callback library read it.
    splitCallbackName(tp.cvalidate, &name, &parameter);
    QPointer<QWidget> control = tp.cont;
    const CallResult r = callByName(name, {objectArg(this), objectArg(control.data()), parameter, QVariant()});
    switch (r.outcome) {
    case CallResult::Done:
        // The callback answers "accepted", the event asks "cancel", hence the negation: false
        // keeps the focus in the field.
        cancel = !common::toBool(r.value);
        break;
    case CallResult::NotFound:
        // A name that leads to no callback blocks the field without a message, so a misspelt
        // cvalidate shows up as a field that cannot be left.
        cancel = true;
        break;
    case CallResult::Failed:
        // A check that breaks never lets the value through unchecked.
        cancel = true;
        ui::dialogs().msgBox(QStringLiteral("The value could not be checked (") + name + QStringLiteral("): ") +
                                 r.error,
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        break;
    }
}

bool dbformgrid::validateField(const QString& column)
{
    // Runs a field's check without moving the focus. An unknown column, or a kind that has no
    // check, counts as valid.
    txprops* tp = fieldOf(column);
    if (!tp)
        return true;
    const Kind k = kindOf(*tp);
    if (k != Kind::Text && k != Kind::Number)
        return true;
    bool cancel = false;
    fieldValidate(ui::tag(tp->cont.data()), cancel);
    return !cancel;
}

void dbformgrid::enterField(const QString& column)
{
    // Runs what entering the field would run, bold text and cwhen included, while the focus stays
    // where it is. leaveField() is the counterpart.
    if (txprops* tp = fieldOf(column))
        fieldGotFocus(ui::tag(tp->cont.data()));
}

void dbformgrid::leaveField(const QString& column)
{
    if (txprops* tp = fieldOf(column))
        fieldLostFocus(ui::tag(tp->cont.data()));
}

void dbformgrid::pickColour(QLabel* box)
{
    if (!box->isEnabled())
        return;
    const long start = long(box->property("winColor").toLongLong());
    const std::optional<QColor> c = ui::dialogs().chooseColor(fromWin(start));
    // A dialog closed without a choice gives no colour, and the old one is set again.
    setLabelColour(box, c ? toWinColor(*c) : start);
}

void dbformgrid::editRich(QWidget* box)
{
    auto* t = qobject_cast<QTextEdit*>(box);
    if (!t || !t->isEnabled())
        return;
    t->setPlainText(common::showRichTextEditor(t->toPlainText(), QStringLiteral("Rich Text Box"), false));
}

// --- showing records --------------------------------------------------------

void dbformgrid::setBrowseButtons(bool on)
{
    // New is not in the list on purpose of showRecord(): with no record to show these five are
    // switched off, but a first record can still be added.
    for (QPushButton* b : {Delete, Back, Next, Edit, List})
        b->setEnabled(on);
}

void dbformgrid::setStatus(const QString& text)
{
    STATUSLBL->setText(text);
}

QString dbformgrid::statusText() const
{
    return STATUSLBL->text();
}

QString dbformgrid::countText() const
{
    return lblrccount->text();
}

void dbformgrid::showRecord(const QString& code)
{
    setBrowseButtons(true);
    Image1->hide();
    db::Recordset fresh;
    db::Recordset* src = &rs1;
    // Type U shows the row held in rs1. Any other type reads the row again by its code, so the
    // screen shows what the table holds now and not what it held when the list was opened.
    const bool plain = RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0;
    try {
        if (plain && rs1.isOpen() && !rs1.eof() && !rs1.bof() && mainConn()) {
            const QString c = !code.trimmed().isEmpty() ? code
                                                          : common::toText(rs1.value(QStringLiteral("code")), QString());
            // squery already has a "where" if the form has a WhereClause, so the condition is
            // joined with "and"; otherwise it starts one: "Select code,name from area where code =
            // 'A1'".
            const QString sql = squery + (WhereClause.trimmed().isEmpty() ? QStringLiteral(" where ")
                                                                           : QStringLiteral(" and ")) +
                                QStringLiteral("code = '") + common::sqlEscape(c) + QStringLiteral("'");
            fresh.open(sql, *mainConn(), db::CursorType::Keyset, db::LockType::ReadOnly);
            // From here on src is the single source for fields and grid, whichever recordset it
            // points to. fresh must live as long as src is used, so it is declared outside the
            // branch.
            src = &fresh;
        }
        if (!src->isOpen() || src->eof() || src->bof()) {
            setBrowseButtons(false);
        } else {
            for (qsizetype i = 0; i < contcol.count(); ++i) {
                txprops& tp = contcol.item(QString::number(i));
                putValue(tp, src->value(tp.csource));
            }
        }
        if (hasGrid && MSHFlexGrid1) {
            first::emptyGridHook(this);
            rsGrid.close();
            if (!gridQuery.trimmed().isEmpty() && mainConn()) {
                const QString c = src->isOpen() && !src->eof() && !src->bof()
                                      ? common::toText(src->value(QStringLiteral("code")), QString())
                                      : QString();
                // The grid's rows depend on the master record: its code is passed as the query's
                // parameter, so gridQuery needs a place for one value.
                rsGrid.open(gridQuery, *mainConn(), db::CursorType::Static, db::LockType::ReadOnly, {c});
            }
            refrgrid();
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical, windowTitle());
    }
    // Runs after an error too, so the fields are locked again and the count is right even when the
    // record could not be read.
    disableFields();
    showCount();
}

void dbformgrid::showCount()
{
    lblrccount->setText(QStringLiteral("Total Entries: ") + QString::number(rs1.isOpen() ? rs1.recordCount() : 0));
}

void dbformgrid::putValue(txprops& tp, const QVariant& v)
{
    QWidget* c = tp.cont.data();
    // The control may be gone already; the stored pointer is then null.
    if (!c)
        return;
    switch (kindOf(tp)) {
    case Kind::Check:
        static_cast<QCheckBox*>(c)->setChecked(common::toDouble(v) > 0);
        break;
    case Kind::Color:
        setLabelColour(static_cast<QLabel*>(c), long(std::llround(common::toDouble(v))));
        break;
    case Kind::Number:
        static_cast<QLineEdit*>(c)->setText(common::plainNumber(common::toDouble(v)));
        break;
    case Kind::Date: {
        const QDateTime d = common::toDate(v, QDateTime());
        auto* de = static_cast<QDateTimeEdit*>(c);
        if (d.isValid())
            de->setDateTime(d);
        break;
    }
    case Kind::Combo:
        static_cast<QComboBox*>(c)->setCurrentText(common::toText(v, QString()));
        break;
    case Kind::Rich:
        static_cast<QTextEdit*>(c)->setPlainText(common::toText(v, QString()));
        break;
    case Kind::Text: {
        const QString text = common::toText(v, QString());
        setControlText(c, text);
        if (!tp.mtable.trimmed().isEmpty()) {
            // currval has to be set first, because refreshDecrip() takes no argument and works
            // from the field's own data.
            tp.currval = text;
            tp.refreshDecrip();
        }
        if (tp.csource.compare(QLatin1String("PICPATH"), Qt::CaseInsensitive) == 0 &&
            !tp.currval.trimmed().isEmpty() && QFile::exists(tp.currval.trimmed())) {
            QPixmap px(tp.currval.trimmed());
            if (!px.isNull()) {
                Image1->setPixmap(px);
                Image1->show();
            }
        }
        break;
    }
    }
}

void dbformgrid::clearField(const txprops& tp)
{
    QWidget* c = tp.cont.data();
    if (!c)
        return;
    // Each kind gets the value of an empty record: figures show 0 and not a blank, a colour turns
    // black, and a date takes the current moment, since the date box has no empty state here.
    switch (kindOf(tp)) {
    case Kind::Check: static_cast<QCheckBox*>(c)->setChecked(false); break;
    case Kind::Color: setLabelColour(static_cast<QLabel*>(c), 0); break;
    case Kind::Number: static_cast<QLineEdit*>(c)->setText(QStringLiteral("0")); break;
    case Kind::Date: static_cast<QDateTimeEdit*>(c)->setDateTime(QDateTime::currentDateTime()); break;
    case Kind::Combo: static_cast<QComboBox*>(c)->setCurrentText(QString()); break;
    case Kind::Rich: static_cast<QTextEdit*>(c)->clear(); break;
    case Kind::Text: static_cast<QLineEdit*>(c)->clear(); break;
    }
}

QVariant dbformgrid::controlValue(const txprops& tp) const
{
    QWidget* c = tp.cont.data();
    if (!c)
        return {};
    // The counterpart of putValue(), with a value type per kind: a check box gives 1 or 0, a
    // colour its winColor number, a date a full date and time. A control that is gone gives an
    // invalid value.
    switch (kindOf(tp)) {
    case Kind::Check: return QVariant(int(static_cast<QCheckBox*>(c)->isChecked() ? 1 : 0));
    case Kind::Color: return QVariant(qlonglong(c->property("winColor").toLongLong()));
    case Kind::Number: return QVariant(controls::figureIn(static_cast<QLineEdit*>(c)));
    case Kind::Date: return QVariant(static_cast<QDateTimeEdit*>(c)->dateTime());
    case Kind::Combo: return QVariant(static_cast<QComboBox*>(c)->currentText());
    case Kind::Rich: return QVariant(common::fixRtfUnderline(static_cast<QTextEdit*>(c)->toPlainText()));
    case Kind::Text: return QVariant(static_cast<QLineEdit*>(c)->text());
    }
    return {};
}

void dbformgrid::enableFields()
{
    // By number the collection counts from 1, by text key from "0": item(1) is the field stored
    // under "0". Mixing the two forms would shift every field by one.
    for (qsizetype i = 0; i < contcol.count(); ++i)
        if (QWidget* c = contcol.item(i + 1).cont.data())
            c->setEnabled(true);
    if (hasGrid && MSHFlexGrid1)
        MSHFlexGrid1->setEnabled(true);
}

void dbformgrid::disableFields()
{
    // Raised for the whole method, because each disabled control can push the focus on to the next
    // one and set off its check. fieldValidate() and the F3 key look at it.
    indisblget = true;
    for (qsizetype i = 0; i < contcol.count(); ++i)
        if (QWidget* c = contcol.item(i + 1).cont.data())
            c->setEnabled(false);
    if (hasGrid && MSHFlexGrid1) {
        // An open cell editor is cancelled, not committed, before the grid is locked, so a
        // half-typed cell does not stay behind.
        if (gridEditor())
            MSHFlexGrid1->cancelEdit();
        if (gridcombo)
            gridcombo->hide();
        MSHFlexGrid1->setEnabled(false);
    }
    indisblget = false;
}

void dbformgrid::bindSideList()
{
    m_sideModel->clear();
    if (rs1.isOpen()) {
        QStringList heads;
        for (int j = 0; j < rs1.fieldCount(); ++j)
            heads << rs1.fieldInfo(j).name;
        m_sideModel->setHorizontalHeaderLabels(heads);
        const auto rows = rs1.rows();
        for (const auto& row : rows) {
            QList<QStandardItem*> items;
            for (const QVariant& v : row)
                items << new QStandardItem(common::toText(v, QString()));
            m_sideModel->appendRow(items);
        }
    }
    // Setting a model gives the view a new selection model, so the handler is connected at that
    // moment alone. Connecting on each refill would show a record several times per click.
    if (DataGrid1->model() != m_sideModel) {
        DataGrid1->setModel(m_sideModel);
        connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& cur, const QModelIndex&) {
                    // Moves made by the code itself are skipped through m_sideBinding. The row
                    // must also lie inside rs1, which may have changed since the list was filled.
                    if (m_sideBinding || !cur.isValid() || !rs1.isOpen() || rs1.recordCount() <= cur.row())
                        return;
                    // Grid rows count from 0 and recordset positions from 1: row 0 is position 1.
                    rs1.setAbsolutePosition(cur.row() + 1);
                    if (!rs1.eof() && !rs1.bof())
                        showRecord();
                });
    }
    // The list's cursor stands on the record shown: refilled, or taking the
    // focus, it moves to no other record (say the one just picked in the
    // search list).
    if (rs1.isOpen() && !rs1.eof() && !rs1.bof()) {
        // The earlier state is put back instead of false, so a call made while the flag is already
        // set does not clear it too soon.
        const bool was = m_sideBinding;
        m_sideBinding = true;
        DataGrid1->selectionModel()->setCurrentIndex(m_sideModel->index(rs1.absolutePosition() - 1, 0),
                                                     QItemSelectionModel::NoUpdate);
        m_sideBinding = was;
    }
}

void dbformgrid::unbindSideList()
{
    // The view gives up the model before the rows are removed, so it does not react to their
    // removal.
    DataGrid1->setModel(nullptr);
    m_sideModel->clear();
}

bool dbformgrid::sideListShown() const
{
    // isVisibleTo() asks whether the list would be seen if the form were shown, so the answer also
    // holds for a form that is not on screen.
    return Frame3->isVisibleTo(this) && DataGrid1->isVisibleTo(this) && DataGrid1->model() == m_sideModel;
}

void dbformgrid::showBrowseBars()
{
    Frame2->hide();
    Frame1->show();
}

void dbformgrid::showEntryBars()
{
    Frame1->hide();
    Frame2->show();
}

bool dbformgrid::inEntry() const
{
    // There is no separate flag for entry mode: the visible OK and Cancel bar is the state.
    // Whoever switches the bars switches the mode, so use showEntryBars() and showBrowseBars().
    return Frame2->isVisibleTo(this);
}

// --- keys, help, closing --------------------------------------------------

void dbformgrid::escapeKey()
{
    if (inEntry()) {
        if (ui::dialogs().msgBox(QStringLiteral("Do you want to save data "), ui::MsgButtons::YesNo) ==
            ui::MsgResult::Yes) {
            OK_Click();
            // A refused save keeps the form open, so nothing typed is lost.
            if (!m_lastSaveOk)
                return;
        } else {
            cancel_Click();
        }
    }
    // Saving or cancelling may have closed the form already; m_unloaded keeps it from being closed
    // twice.
    if (!m_unloaded)
        close();
}

void dbformgrid::helpKey()
{
    // A help topic opens the help file at that page, so topic "stores" gives the fragment
    // "stores.htm". If the file is not found nothing opens; the built-in text is for forms without
    // a topic.
    if (!helptopic.trimmed().isEmpty()) {
        const QString file = sys::findBesideProgram(helpfilename);
        if (!file.isEmpty()) {
            QUrl url = QUrl::fromLocalFile(file);
            url.setFragment(helptopic.trimmed() + QStringLiteral(".htm"));
            QDesktopServices::openUrl(url);
        }
        return;
    }
    frmdbformHelp h(this);
    h.hlpstr = masterHelpText(hlp);
    ui::dialogs().showModal(&h);
}

bool dbformgrid::formKeyDown(QKeyEvent* e)
{
    // Returning true means the key is used up. The order matters: a macro on a key with Ctrl or
    // Alt is tried before Esc, F1 and F3 get their fixed meaning.
    const int key = controls::vbKeyCode(e->key());
    const int shift = controls::vbShift(e->modifiers());
    if ((shift & (2 | 4)) && common::expandKeyMacro(this, key, shift))
        return true;   // the macro typed its text: the box must not take the key as well
    if (e->key() == Qt::Key_Escape) {
        escapeKey();
        return true;
    }
    if (e->key() == Qt::Key_F1) {
        helpKey();
        return true;
    }
    if (e->key() == Qt::Key_F3 && !indisblget) {
        QWidget* c = runtime().currentControl();
        if (auto* edit = qobject_cast<QLineEdit*>(c); edit && edit->objectName() == QLatin1String("Text0")) {
            const QString key0 = ui::tag(edit);
            if (contcol.contains(key0) && !contcol.item(key0).cvalidate.trimmed().isEmpty()) {
                // The marker goes in whole, also into a box shorter than it,
                // so the check sees "..x" and offers its list.
                setControlText(edit, QStringLiteral("..x"));
                // Moving on makes the field lose the focus, and that runs the check which reads
                // the marker. Without the move the marker would just stand in the box.
                focusNext();
            }
            // In a text box F3 is used up even if the field has no check.
            return true;
        }
    }
    return false;
}

bool dbformgrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* l = qobject_cast<QLabel*>(watched); l && l->objectName() == QLatin1String("lblColor0"))
            pickColour(l);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() &&
                                                       w->parentWidget()->objectName() == QLatin1String("RichTextBox1"))
            editRich(w->parentWidget());
    }
    // The event is passed on after the dialog, so the control still handles the mouse itself.
    return ui::VqForm::eventFilter(watched, event);
}

void dbformgrid::showEvent(QShowEvent* event)
{
    // Covers a form that is shown without setTag() having been called.
    if (!m_loaded)
        load();
    ui::VqForm::showEvent(event);
    // The close is queued and not called directly, because the window is still in the middle of
    // being shown.
    if (m_loadFailed)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void dbformgrid::resizeEvent(QResizeEvent* event)
{
    ui::VqForm::resizeEvent(event);
    resizeme();
}

void dbformgrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            Form_Activate();
            // The remembered control may have been destroyed, locked or hidden while another
            // window was in front; the focus then stays where Qt puts it.
            if (m_lastFocus && m_lastFocus->isEnabled() && m_lastFocus->isVisible())
                m_lastFocus->setFocus();
        } else {
            // The control the form holds, not the widget Qt last focused: a
            // refused field keeps the focus, and bringing the window back to
            // the front must not move it on (which would check it again).
            m_lastFocus = runtime().currentControl() ? runtime().currentControl() : focusWidget();
        }
    }
    ui::VqForm::changeEvent(event);
}

void dbformgrid::closeEvent(QCloseEvent* event)
{
    // Data is released before the base class handles the event, so the recordset is closed
    // whichever way the window was closed.
    unloadForm();
    ui::VqForm::closeEvent(event);
}

void dbformgrid::unloadForm()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        // The list goes first because its handler uses rs1, then the recordset, then the
        // descriptions. The controls remain until the form is deleted, but can no longer be found
        // through contcol.
        unbindSideList();
        rs1.close();
        contcol.clear();
        fldcoll.clear();
        gridProps.clear();
    } catch (const vb::Error&) {
        // A database error while closing is logged and not passed on, so the window still closes.
        common::writeErrorLog(nullptr, 1, QStringLiteral("While Unloading DBformgrid"), false);
    }
}

// --- reading the screen ---------------------------------------------------

txprops* dbformgrid::fieldOf(const QString& column)
{
    // Column names are compared without regard to case and the first match wins. The pointer leads
    // into contcol and must not be kept beyond unloadForm().
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        txprops& tp = contcol.item(i + 1);
        if (tp.csource.compare(column, Qt::CaseInsensitive) == 0)
            return &tp;
    }
    return nullptr;
}

QWidget* dbformgrid::fieldControl(const QString& column) const
{
    // The casts exist because fieldOf() is not const; nothing is changed through them.
    return const_cast<dbformgrid*>(this)->fieldOf(column) ? const_cast<dbformgrid*>(this)->fieldOf(column)->cont.data()
                                                           : nullptr;
}

QString dbformgrid::fieldText(const QString& column) const
{
    txprops* tp = const_cast<dbformgrid*>(this)->fieldOf(column);
    if (!tp)
        return {};
    const QVariant v = controlValue(*tp);
    // Figures and dates get a fixed form, dates as dd/MM/yyyy. The other kinds use the plain text
    // of their value, so a ticked check box reads "1" and a red colour box "255".
    if (kindOf(*tp) == Kind::Number)
        return common::plainNumber(v.toDouble());
    if (kindOf(*tp) == Kind::Date)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

QVariant dbformgrid::fieldValue(const QString& column) const
{
    txprops* tp = const_cast<dbformgrid*>(this)->fieldOf(column);
    return tp ? controlValue(*tp) : QVariant();
}

bool dbformgrid::isNumberField(const QString& column) const
{
    txprops* tp = const_cast<dbformgrid*>(this)->fieldOf(column);
    if (!tp)
        return false;
    const Kind k = kindOf(*tp);
    // Check boxes and colours count as numbers, because kindOf() gives these kinds to numeric
    // columns alone.
    return k == Kind::Number || k == Kind::Check || k == Kind::Color;
}

bool dbformgrid::isDateField(const QString& column) const
{
    txprops* tp = const_cast<dbformgrid*>(this)->fieldOf(column);
    return tp && kindOf(*tp) == Kind::Date;
}

void dbformgrid::setFieldText(const QString& column, const QString& value)
{
    // Fills a field from code, and an unknown column is ignored. A colour is given as its Windows
    // number, so "255" is red; a date goes through putValue(), which turns the text into a date.
    if (txprops* tp = fieldOf(column)) {
        if (kindOf(*tp) == Kind::Color)
            setLabelColour(static_cast<QLabel*>(tp->cont.data()), long(common::toDouble(value)));
        else if (kindOf(*tp) == Kind::Date)
            putValue(*tp, value);
        else
            setControlText(tp->cont.data(), value);
    }
}

QString dbformgrid::firstText() const
{
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const txprops& tp = contcol.item(i + 1);
        // Figure boxes and combos are passed over, even if they stand before the first plain text
        // box.
        if (kindOf(tp) == Kind::Text && tp.cont)
            return static_cast<QLineEdit*>(tp.cont.data())->text();
    }
    return {};
}

QPushButton* dbformgrid::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

QString dbformgrid::screenDump() const
{
    // Writes one line per field with key, kind, caption, column and places in twips. A rectangle
    // reads left,top,widthxheight, so "100,1000,1500x255" is a caption in the first automatic row.
    QString out;
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const txprops& tp = contcol.item(i + 1);
        const int k = int(kindOf(tp));
        QLabel* cap = nullptr;
        // The caption label sits on the control's row, left of it.
        for (QLabel* l : findChildren<QLabel*>(QStringLiteral("Label0"), Qt::FindDirectChildrenOnly))
            if (l->text() == tp.caption && twipsOf(l).top() == twipsOf(tp.cont.data()).top() &&
                tp.descrpcont.data() != l) {
                // Caption and control share their top in twips, so text and row together find the
                // label. The field's own description label has the same object name and row and is
                // ruled out.
                cap = l;
                break;
            }
        QString line = contcol.keyAt(i + 1) + QLatin1Char(' ') + kindName(k, tp) + QStringLiteral(" \"") +
                       tp.caption + QStringLiteral("\" ") + tp.csource + QStringLiteral(" label=") +
                       rectText(twipsOf(cap)) + QStringLiteral(" control=") + rectText(twipsOf(tp.cont.data()));
        if (kindOf(tp) == Kind::Text)
            line += QStringLiteral(" max=") + QString::number(tp.lenc);
        if (tp.descrpcont)
            line += QStringLiteral(" desc=") + rectText(twipsOf(tp.descrpcont.data()));
        out += line + QLatin1Char('\n');
    }
    return out;
}

} // namespace masters

namespace common {

void showMasterPrint(const QString& masterQry, const masters::TxCollection& mastercoll, const QString& masterwherecl,
                     const QString& masterdeforder, const QString& mastercaption)
{
    // The field list is turned into plain maps, because the screen is opened by name and its
    // parameters travel as variants. Four properties per field are handed on; a print screen that
    // needs another one must get it added here.
    QVariantList cols;
    for (const masters::txprops& t : mastercoll) {
        QVariantMap m;
        m.insert(QStringLiteral("csource"), t.csource);
        m.insert(QStringLiteral("caption"), t.caption);
        m.insert(QStringLiteral("lenc"), t.lenc);
        m.insert(QStringLiteral("datatype"), t.datatype);
        cols << m;
    }
    session::openScreen(QStringLiteral("frmdbformPrint"), {{QStringLiteral("FROMMASTERFORM"), true},
                                                            {QStringLiteral("mastercoll"), cols},
                                                            {QStringLiteral("masterdeforder"), masterdeforder},
                                                            {QStringLiteral("masterQry"), masterQry},
                                                            {QStringLiteral("masterwherecl"), masterwherecl},
                                                            {QStringLiteral("mastercaption"), mastercaption}});
}

} // namespace common
