/*
 * Shows the rows of a query or of a caller's recordset as a pick list that can be re-ordered,
 * searched by typing or by field, and closed on a chosen row. loadOnce() opens the rows, builds
 * one button per order, restores the remembered order and widths, and moves to the caller's
 * previous value. A change of order or direction goes through REDRAWGRID(), which opens the rows
 * again and drops the typed prefix. m_chosen is shared by the mouse, key and search paths: until
 * it is set, currentRow() reports no row even if the grid has one. Accepting, cancelling and
 * adding a new entry all leave through done().
 */
#include "controls/lISTfORM.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/TagMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace controls {

namespace {
const QColor kPink(255, 192, 192);   // back colour of the form and its order labels

using ui::named;

// Grid width of a field from its defined size, in twips.
int widthForSize(int size)
{
    // An undefined size counts as 8 characters, which gives 960 twips.
    if (size <= 0)
        size = 8;
    // Long fields share one flat width. Below that, sizes 1 to 3 give 400 and the rest 120 a
    // character: size 10 gives 1200.
    if (size > 40)
        return 4500;
    if (size < 4)
        return 400;
    return 120 * size;
}
} // namespace

lISTfORM::lISTfORM(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("lISTfORM"));
    setWindowTitle(QStringLiteral("Search Form"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPink);
    setPalette(pal);
    setAutoFillBackground(true);

    DataGrid1 = named(new QTableView(this), "DataGrid1");
    DataGrid1->setModel(&m_model);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { choose(); });
    // A double click presses first, so the row already counts as chosen when choose() runs.
    connect(DataGrid1, &QTableView::pressed, this, [this] { m_chosen = true; });

    // Stays hidden with Index 0; the visible order buttons made in buildOrders() carry the same
    // object name and count their Index from 1.
    Command0 = named(new QPushButton(QStringLiteral("Command1"), this), "Command0");
    Command0->setProperty("Index", 0);
    Command0->hide();
    m_buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();

    opasc = named(new QRadioButton(QStringLiteral("A&scending"), this), "opasc");
    opdesc = named(new QRadioButton(QStringLiteral("&Descending"), this), "opdesc");
    opasc->setChecked(true);
    // clicked, unlike toggled, is not sent by the setChecked() above, so building the form does
    // not run a query.
    connect(opasc, &QRadioButton::clicked, this, [this] { m_ordtype = QStringLiteral("ASC"); REDRAWGRID(); });
    connect(opdesc, &QRadioButton::clicked, this, [this] { m_ordtype = QStringLiteral("DESC"); REDRAWGRID(); });

    Label3 = named(new QLabel(QStringLiteral("Viewing in Order"), this), "Label3");
    Label1 = named(new QLabel(QStringLiteral("Label1"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("="), this), "Label2");
    lblreccount = named(new QLabel(this), "lblreccount");
    Labelhlp = named(new QLabel(QStringLiteral("F1:Help  Esc:Quit"), this), "Labelhlp");
    List1 = named(new QListWidget(this), "List1");
    List1->setMaximumHeight(80);
    Text1 = named(new QLineEdit(this), "Text1");
    seek = named(new QPushButton(QStringLiteral("&Find"), this), "seek");
    cmdnext = named(new QPushButton(QStringLiteral("Ne&xt"), this), "cmdnext");
    OK = named(new QPushButton(QStringLiteral("&Ok"), this), "OK");
    addnew = named(new QPushButton(QStringLiteral("&Add New"), this), "addnew");
    addnew->hide();
    // A box of the form's own, never shown: no "Text2" lies over the list.
    newval = named(new QLineEdit(this), "newval");
    newval->hide();
    cmbViewList = named(new QComboBox(this), "cmbViewList");
    cmbViewList->hide();
    for (auto* b : {seek, cmdnext, OK, addnew}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(seek, &QPushButton::clicked, this, [this] { findrecord(true); });
    connect(cmdnext, &QPushButton::clicked, this, [this] { findrecord(false); });
    connect(OK, &QPushButton::clicked, this, [this] { choose(); });
    connect(addnew, &QPushButton::clicked, this, [this] { callAdd(); });
    connect(Text1, &QLineEdit::textEdited, this, [this] { updateCount(); });

    auto* root = new QVBoxLayout(this);
    root->addWidget(DataGrid1, 1);
    auto* orderLine = new QHBoxLayout;
    orderLine->addWidget(Label3);
    orderLine->addWidget(Label2);
    orderLine->addWidget(Label1, 1);
    orderLine->addWidget(opasc);
    orderLine->addWidget(opdesc);
    root->addLayout(orderLine);
    root->addWidget(m_buttonRow);
    auto* findLine = new QHBoxLayout;
    findLine->addWidget(List1);
    findLine->addWidget(Text1);
    findLine->addWidget(seek);
    findLine->addWidget(cmdnext);
    root->addLayout(findLine);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblreccount);
    bottom->addWidget(Labelhlp);
    bottom->addStretch();
    bottom->addWidget(newval);
    bottom->addWidget(addnew);
    bottom->addWidget(OK);
    root->addLayout(bottom);
    resize(760, 520);
}

lISTfORM::~lISTfORM() = default;

// Falls back to the shared connection on first use and keeps its address in TMPCONN for later
// calls. The form does not own it, so the connection must outlive the form.
db::Connection& lISTfORM::conn()
{
    if (!TMPCONN)
        TMPCONN = &common::connectionOr(nullptr);
    return *TMPCONN;
}

// Rows given here before the load are kept, because m_hasRows stops loadOnce() from opening its
// own. REDRAWGRID() builds on sqlquery rather than on this query, so the two need to describe the
// same rows.
void lISTfORM::setRows(db::Connection& c, const QString& query, const QString& orderBy)
{
    TMPCONN = &c;
    m_model.openQuery(c, query, orderBy);
    m_hasRows = true;
}

int lISTfORM::currentRow() const
{
    // The grid can have a current cell that the user has not picked; -1 keeps it from being taken
    // as the answer.
    if (!m_chosen)
        return -1;
    const QModelIndex i = DataGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void lISTfORM::setCurrentRow(int row)
{
    // Out-of-range rows are ignored and leave m_chosen as it was, so setCurrentRow(0) on an empty
    // list does nothing.
    if (row < 0 || row >= m_model.rows())
        return;
    m_chosen = true;
    // The cursor keeps its column when it changes row; with no current cell the column is -1,
    // which becomes 0.
    const int col = qMax(0, DataGrid1->currentIndex().column());
    const QModelIndex i = m_model.index(row, col);
    DataGrid1->setCurrentIndex(i);
    DataGrid1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

QVariant lISTfORM::currentValue(const QString& field) const
{
    // An unknown field name gives an invalid QVariant, not an error.
    const int f = m_model.fieldIndex(field);
    return f < 0 ? QVariant() : m_model.value(currentRow(), f);
}

QStringList lISTfORM::orderNames() const
{
    QStringList out;
    for (const auto& o : m_orders)
        out << o.name;
    return out;
}

void lISTfORM::updateCount()
{
    lblreccount->setText(QStringLiteral("Total Entries: ") + QString::number(m_model.rows()));
}

void lISTfORM::applyWidths()
{
    for (int i = 0; i < m_model.fieldCount(); ++i) {
        // Names go in by field index, so a row of List1 is also the field number; findrecord()
        // relies on this. They are appended without clearing, so this is to run once per form.
        List1->addItem(m_model.fieldName(i));
        DataGrid1->setColumnWidth(i, twipsToPixels(widthForSize(m_model.fieldInfo(i).definedSize)));
    }
    if (deflens.trimmed().isEmpty())
        return;
    // Format is a count, then column and width pairs in twips. "2~0~1500~3~900" sets column 0 to
    // 1500 and column 3 to 900; columns not named keep the width set above.
    const QStringList t = deflens.split(QLatin1Char('~'));
    const int pairs = int(common::toDouble(t.value(0)));
    for (int k = 0; k < pairs; ++k) {
        const int col = int(common::toDouble(t.value(1 + 2 * k)));
        const int w = int(common::toDouble(t.value(2 + 2 * k)));
        // A pair with an unknown column or no positive width is skipped, and the pairs after it
        // still apply.
        if (col < 0 || w <= 0 || col >= m_model.fieldCount())
            continue;
        DataGrid1->setColumnWidth(col, twipsToPixels(w));
    }
}

void lISTfORM::buildOrders()
{
    m_orders.clear();
    bool present = false;
    const QString want = corder.trimmed();
    // Orders are separated by a backtick, each either "name||column" or one text that serves as
    // both. "Name||a.name`Code" gives a button Name sorting by a.name and a button Code sorting by
    // Code.
    const QStringList tokens = ordstr.trimmed().split(QLatin1Char('`'));
    for (const QString& raw : tokens) {
        const QString tok = raw.trimmed();
        if (tok.isEmpty())
            continue;
        Order o;
        if (tok.contains(QLatin1String("||"))) {
            o.name = tok.section(QStringLiteral("||"), 0, 0).trimmed();
            o.column = tok.section(QStringLiteral("||"), 1).trimmed();
        } else {
            o.name = o.column = tok;
        }
        bool dup = false;
        for (const auto& e : m_orders)
            dup = dup || e.name.compare(o.name, Qt::CaseInsensitive) == 0;
        if (dup)
            continue;   // a repeated name would give two buttons for one key
        if (o.column.compare(want, Qt::CaseInsensitive) == 0 || o.name.compare(want, Qt::CaseInsensitive) == 0)
            present = true;
        m_orders << o;
    }
    // A starting order that ordstr does not list still gets a button, with its text used as both
    // name and column.
    if (!present && !want.isEmpty())
        m_orders << Order{corder, corder};

    for (int j = 0; j < m_orders.size(); ++j) {
        auto* b = new QPushButton(QStringLiteral("&") + m_orders.at(j).name, m_buttonRow);
        b->setObjectName(QStringLiteral("Command0"));
        b->setProperty("Index", j + 1);
        b->setProperty("tag", m_orders.at(j).name);
        b->setAutoDefault(false);
        b->setFixedWidth(twipsToPixels(1335));
        // Inserting at j puts the button before the stretch added in the constructor, which keeps
        // the row packed to the left in the order of m_orders.
        static_cast<QHBoxLayout*>(m_buttonRow->layout())->insertWidget(j, b);
        m_orderButtons << b;
        connect(b, &QPushButton::clicked, this, [this, b] {
            DataGrid1->hide();
            // From here on corder holds the name of the order, not its column; getOredrCOlName()
            // turns it into the column for the query.
            corder = b->property("tag").toString();
            REDRAWGRID();
        });
    }
}

QString lISTfORM::getOredrCOlName(const QString& cordername)
{
    // Names are tried over the whole list before any column, since corder may hold either. With
    // "Code||item" and "item||x", the text "item" gives x, because the name match wins.
    for (const auto& o : m_orders)
        if (o.name.compare(cordername.trimmed(), Qt::CaseInsensitive) == 0)
            return o.column;
    for (const auto& o : m_orders)
        if (o.column.compare(cordername.trimmed(), Qt::CaseInsensitive) == 0)
            return o.column;
    ui::dialogs().msgBox(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return {};
}

QString lISTfORM::searchField(const QString& column) const
{
    // An order over several columns has no single field to search, so the empty result turns
    // typing to a row off for it.
    if (column.contains(QLatin1Char(',')))
        return {};
    // The query's fields carry no table prefix: "a.name" is looked up as "name".
    if (column.contains(QLatin1Char('.')))
        return column.section(QLatin1Char('.'), 1, 1).trimmed();
    return column.trimmed();
}

void lISTfORM::loadOnce()
{
    // Rows already supplied through setRows() take precedence over rs1, and rs1 over sqlquery.
    if (rs1 && !m_hasRows) {
        m_model.openRecordset(*rs1);
        if (!sqlquery.trimmed().isEmpty())
            m_model.setSeekQuery(conn(), sqlquery);
        m_hasRows = true;
    }
    if (!m_hasRows && !sqlquery.isEmpty())
        setRows(conn(), sqlquery, QString());
    DataGrid1->setProperty("tag", TAGNAME);
    applyWidths();
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    m_prkey.clear();
    Label1->clear();
    buildOrders();
    if (!funccall.trimmed().isEmpty())
        addnew->show();
    Label3->setText(QStringLiteral("Current Order  ") + corder);
    updateCount();
    setCurrentRow(0);

    try {
        // A remembered order is taken only if it is still one of the buttons, and only if it
        // differs from corder, which saves opening the rows a second time.
        const QString remembered = rememberedOrder(TAGNAME, &conn());
        if (!remembered.trimmed().isEmpty() && orderNames().contains(remembered.trimmed(), Qt::CaseInsensitive)
            && remembered.trimmed().compare(corder.trimmed(), Qt::CaseInsensitive) != 0) {
            corder = remembered.trimmed();
            REDRAWGRID();
        }
        // Runs after applyWidths(), so that widths the user left behind replace the defaults and
        // those from deflens.
        if (remembersLayout())
            common::loadGridWidths(this);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    try {
        if (!prevvalue.trimmed().isEmpty() && m_model.rows() > 0) {
            const QString field = searchField(corder.isEmpty() ? QString() : getOredrCOlName(corder));
            const int f = m_model.fieldIndex(field);
            if (f >= 0) {
                // The direction goes along because the search has to know which way the rows are
                // sorted.
                const int row = seekPrefix(m_model, f, prevvalue, m_ordtype == QLatin1String("ASC"));
                if (row >= 0) {
                    setCurrentRow(row);
                    // The previous value becomes the typed prefix, so further keys extend it and
                    // Backspace shortens it.
                    m_prkey = prevvalue;
                    Label1->setText(m_prkey);
                } else {
                    setCurrentRow(0);
                }
            }
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    // Over a blank box nothing is taken until the user chooses a row: Enter
    // alone never picks the first.
    if (prevvalue.trimmed().isEmpty() && m_model.rows() > 0) {
        // Undoes the choice of row 0 that setCurrentRow(0) made earlier in this method.
        m_chosen = false;
        DataGrid1->selectionModel()->clearCurrentIndex();
        DataGrid1->clearSelection();
    }
}

void lISTfORM::formloadx()
{
    prepare();
    // Checks again after the load, so a funccall set since then still brings out the button.
    if (!funccall.trimmed().isEmpty()) {
        addnew->show();
        newval->hide();
    }
}

void lISTfORM::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    DataGrid1->setFocus();
}

void lISTfORM::REDRAWGRID()
{
    const QString column = getOredrCOlName(corder);
    // With order Name on a.name and DESC this gives "a.name DESC". The clause is appended to
    // sqlquery, so sqlquery must not end in an order of its own. Without a column the rows come in
    // the query's own order.
    const QString orderBy = column.isEmpty() ? QString() : column + QLatin1Char(' ') + m_ordtype;
    const QString sql = column.isEmpty() ? sqlquery : sqlquery + QStringLiteral(" order by ") + orderBy;
    // The caller's recordset is itself reopened in the new order, so the row number that done()
    // hands to it means the same row as in the grid.
    if (FROMMASTERFORM && rs1) {
        rs1->close();
        rs1->open(sql, conn(), db::CursorType::Keyset,
                  RSETTYPE == QLatin1String("U") ? db::LockType::Optimistic : db::LockType::ReadOnly);
        m_model.openRecordset(*rs1);
        m_model.setSeekQuery(conn(), sqlquery);
    } else {
        m_model.openQuery(conn(), sqlquery, orderBy);
    }
    // Marks the first row as chosen, so Enter right after a change of order accepts that row.
    setCurrentRow(0);
    DataGrid1->show();
    Label3->setText(QStringLiteral("Current Order ") + corder);
    // The typed prefix was matched against the former order's column and means nothing in the new
    // one.
    m_prkey.clear();
    Label1->clear();
    updateCount();
    // A grid whose form is not on screen yet is not visible; showEvent() gives it the focus later.
    if (DataGrid1->isVisible())
        DataGrid1->setFocus();
}

void lISTfORM::typeChar(QChar c)
{
    if (corder.trimmed().isEmpty())
        return;
    const QString field = searchField(getOredrCOlName(corder));
    const int f = m_model.fieldIndex(field);
    if (field.isEmpty() || f < 0)
        return;
    // Backspace shortens the prefix but leaves the cursor on its row; the next character searches
    // from the shortened prefix.
    if (c == QChar(8)) {
        if (!m_prkey.isEmpty())
            m_prkey.chop(1);
    } else {
        // The search text is trimmed while m_prkey keeps its blanks: after "RAM " a K searches for
        // "RAM K", not "RAMK".
        const QString typed = (m_prkey + c).trimmed();
        const bool ascending = m_ordtype == QLatin1String("ASC");
        // The list's first column holds its codes.
        const int row = seekTyped(m_model, f, 0, typed, ascending);
        // A character that leads to no row is dropped, so the prefix on the label stays one that
        // was found and the user can go on with another letter.
        if (row >= 0) {
            m_prkey += c;
            setCurrentRow(row);
        }
    }
    Label1->setText(m_prkey);
}

bool lISTfORM::formKeyDown(QKeyEvent* e)
{
    // The first Up or Down over an unchosen list chooses its first row.
    if (!m_chosen && (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && focusWidget() == DataGrid1) {
        // Handling the key here keeps the grid from seeing it as well and moving past the first
        // row.
        setCurrentRow(0);
        return true;
    }
    // These keys are marked but not consumed: the grid makes the move itself, and currentRow()
    // then reports where it landed.
    if (e->key() == Qt::Key_PageDown || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_Home || e->key() == Qt::Key_End)
        m_chosen = true;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        showHelp();
        return true;
    default:
        break;
    }
    // Characters typed in a text box belong to that box. Ctrl and Alt combinations are also passed
    // on, which leaves the button mnemonics working.
    const bool inTextBox = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    if (!inTextBox && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        const QString t = e->text();
        // Tested by key because its text is a control character, below the printable range
        // accepted next.
        if (e->key() == Qt::Key_Backspace) {
            typeChar(QChar(8));
            updateCount();
            return true;
        }
        // Only single characters from space to tilde, codes 32 to 126, extend the prefix; others
        // are left to the default handling.
        if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() <= 126) {
            typeChar(t.at(0));
            updateCount();
            return true;
        }
    }
    return false;
}

// Accepts even when no row is chosen. The caller then finds currentRow() at -1 and has to treat
// that as no answer.
void lISTfORM::choose()
{
    done(QDialog::Accepted);
}

void lISTfORM::reject()
{
    done(QDialog::Rejected);
}

void lISTfORM::done(int r)
{
    // Esc and the close box leave without a choice.
    isEscapePress = r != QDialog::Accepted;
    // Rows count from 0 and recordset positions from 1, so row 4 becomes position 5. This comes
    // before the base call so that the recordset stands on the chosen row when the dialog ends.
    // The count check skips rows beyond the recordset.
    if (r == QDialog::Accepted && rs1 && currentRow() >= 0 && rs1->recordCount() > currentRow())
        rs1->setAbsolutePosition(currentRow() + 1);
    ui::VqForm::done(r);
    try {
        // The order and the widths are stored on cancel too; they follow how the user left the
        // list, not whether a row was taken.
        rememberOrder(TAGNAME, corder, TMPCONN);
    } catch (const vb::Error&) {
        // reported by the builder; the list closes regardless
    }
    if (remembersLayout())
        common::saveGridWidths(this);   // logs its own failures
}

bool lISTfORM::remembersLayout()
{
    try {
        // Layouts are stored under TAGNAME, so a blank one ends the test before the database is
        // asked. A failing connection counts as no memory.
        return !TAGNAME.trimmed().isEmpty() && conn().tableExists(QStringLiteral("tagmemo"));
    } catch (const vb::Error&) {
        return false;
    }
}

void lISTfORM::findrecord(bool movefirst)
{
    if (Text1->text().trimmed().isEmpty())
        return;
    seek->setEnabled(false);
    cmdnext->setEnabled(false);
    m_model.makeExact();   // the walk below meets each row once
    // -1 when nothing is chosen, which makes Next start at row 0, the same as Find.
    const int start = currentRow();
    try {
        const int f = List1->currentRow();
        if (f >= 0 && f < m_model.fieldCount()) {
            int row = movefirst ? 0 : start + 1;
            const int type = int(m_model.fieldInfo(f).type);
            if (common::isDateType(type)) {
                setCurrentRow(qMin(row, m_model.rows() - 1));
            } else {
                // Numbers must be equal, texts need only begin alike: 12 finds 120 in a text field
                // but not in a numeric one. Blanks around the typed text count in a text field.
                const bool numeric = common::isNumericType(type);
                const double wantNumber = common::toDouble(Text1->text());
                // The typed text is data: matched literally as a prefix, never as a pattern.
                const QString wantText = Text1->text();
                int found = -1;
                for (; row < m_model.rows() && found < 0; ++row) {
                    if (numeric ? common::toDouble(m_model.value(row, f)) == wantNumber
                                : m_model.text(row, f).startsWith(wantText, Qt::CaseInsensitive))
                        found = row;
                }
                if (found >= 0) {
                    setCurrentRow(found);
                } else {
                    ui::dialogs().msgBox(QStringLiteral("Value not found"));
                    // Returns to the row the search began on. If none was chosen, start is -1 and
                    // the list stays without a choice.
                    setCurrentRow(start);
                }
            }
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Error has occured ") + e.description());
    }
    // Reached after a caught error as well, so a failed search does not leave the buttons
    // disabled.
    seek->setEnabled(true);
    cmdnext->setEnabled(true);
}

void lISTfORM::callAdd()
{
    if (funccall.trimmed().isEmpty())
        return;
    // The routine receives this form as an object, with the calling form and the control that
    // takes the new code. When it returns false, the list stays open as it was.
    if (common::callAddRoutine(funccall.trimmed(), QVariant::fromValue(static_cast<QObject*>(this)), callform, retcontrol)) {
        // Set before done() so the caller can tell that the answer is the new code in the return
        // control and not the row under the cursor.
        newadd = true;
        // The lookup reads the new code from the return control and looks it up again.
        done(QDialog::Accepted);
    }
}

void lISTfORM::showHelp()
{
    const QString nl = QStringLiteral("\r\n");
    // The tips describe the buttons from buildOrders() and the typing in typeChar(); a change to
    // either needs this text changed with it.
    ui::dialogs().msgBox(
        QStringLiteral("You can search for the required data in this screen ") + nl + QStringLiteral("Some Tips for using") + nl
        + QStringLiteral("There are few buttons at the bottom end of this screen showing the available orders in which you can "
                         "search in this screen, and the currently selected order is also displayed in pink colour ahead of "
                         "current order. For eg:")
        + nl
        + QStringLiteral("If you have the list of client and you want to search according to Name, Please press the Name button "
                         "(if available) at the bottom")
        + nl + QStringLiteral("Now start entering the first few letters of the name, e.g. for RAMESH type R, then A, then M") + nl
        + QStringLiteral("you will see that in the list shown above a cursor moves to the position indicating the currently "
                         "typed alphabets")
        + nl + nl + nl + QStringLiteral("Press Esc oe Enter to come out of this screen") + nl);
}

} // namespace controls
