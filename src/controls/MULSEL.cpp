/*
 * Lets the user mark rows of a query and hands their codes back through RETCOLL, the opener's
 * list. The model keeps marks and edits in hashes keyed by a normalised code, while the window
 * changes RETCOLL alongside them for clicks, Enter, the group commands and the opening
 * preselection. The opener fills the public fields and calls setRows before formuse, which looks
 * up columns in the rows already read. A new order reads the query again through REDRAWGRID and
 * leaves the hashes alone. Ok, F5, Esc and the close box all end in done, which decides whether
 * RETCOLL keeps the choice.
 */
#include "controls/MULSEL.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/TagMemo.h"
#include "controls/frmShortList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace controls {

namespace {
const QColor kChosen(243, 133, 191);
// Longest joined name text, in characters, that still goes into the label; from 331 on the
// scrolling box shows it.
constexpr int kLongNames = 330;

using ui::named;
} // namespace

// --- model -------------------------------------------------------------------

int MulSelModel::columnCount(const QModelIndex& parent) const
{
    // The mark column is last, so its index plus one is the count: three fields with an edit
    // column put the edit at 3 and the mark at 4, which gives 5 columns.
    return parent.isValid() ? 0 : markColumn() + 1;
}

// "ab1 " and "AB1" both give the key "AB1", so rows whose codes differ only in case or outer
// blanks share one mark and one edit.
QString MulSelModel::keyOf(int row) const
{
    return text(row, codeField).trimmed().toUpper();
}

QString MulSelModel::markOf(int row) const
{
    const QString key = keyOf(row);
    // The default counts only for a key absent from the hash. A row with a blank code gets a null
    // string instead of unmarked, so it stays empty after unselectAll.
    return marks.value(key, key.isEmpty() ? QString() : unmarked);
}

// Colour and bold are answered for each cell of a marked row, ahead of the role filter that would
// drop them. A cell in neither the mark nor the edit column falls through to the query's own text.
QVariant MulSelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool chosen = markOf(index.row()) == QLatin1String("*");
    if (role == Qt::ForegroundRole)
        return chosen ? QVariant(kChosen) : QVariant();
    if (role == Qt::FontRole && chosen) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == markColumn())
        return markOf(index.row());
    // Without an edit column editColumnIndex is -1, which no valid index has, so this branch is
    // then never taken.
    if (index.column() == editColumnIndex())
        return edits.value(keyOf(index.row()));
    return QueryPageModel::data(index, role);
}

QVariant MulSelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= fieldCount())
        return QString();
    return QueryPageModel::headerData(section, orientation, role);
}

// Only the edit column gains the editable flag here; the grid's double-click and any-key triggers
// depend on it.
Qt::ItemFlags MulSelModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QueryPageModel::flags(index);
    if (index.isValid() && index.column() == editColumnIndex())
        f |= Qt::ItemIsEditable;
    return f;
}

// Stores the edit under the row's code. Text that is not a number is accepted but kept as an empty
// string, so "abc" typed over "12" clears the cell and the call still returns true.
bool MulSelModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != editColumnIndex())
        return false;
    // The edit column holds numbers only.
    edits[keyOf(index.row())] = common::isNumberText(value.toString()) ? value.toString().trimmed() : QString();
    emit dataChanged(index, index);
    return true;
}

void MulSelModel::setMark(int row, const QString& mark)
{
    marks[keyOf(row)] = mark;
    // The whole row is announced, not just the mark cell, because colour and bold change in all
    // its columns.
    emit dataChanged(index(row, 0), index(row, markColumn()));
}

void MulSelModel::marksChanged()
{
    // With no rows the last index would be row -1, which is invalid, so nothing is announced.
    if (rows() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, markColumn()));
}

// --- window ------------------------------------------------------------------

MULSEL::MULSEL(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("MULSEL"));
    setWindowTitle(QStringLiteral("Multiple Select ..."));

    MSHFlexGrid1 = named(new QTableView(this), "MSHFlexGrid1");
    MSHFlexGrid1->setModel(&m_model);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
    // chkkey works on the grid's current row. The edit column is left out so that a click there to
    // type a number does not toggle the mark.
    connect(MSHFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() != m_model.editColumnIndex())
            chkkey();
    });

    Command1 = named(new QPushButton(QStringLiteral("&Ok"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&Select All"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("&Un Select All"), this), "Command3");
    cmdAdd = named(new QPushButton(QStringLiteral("&Add"), this), "cmdAdd");
    cmdAdd->hide();
    cmdSearch = named(new QPushButton(QStringLiteral("F3: Find"), this), "cmdSearch");
    txtSearchText = named(new QLineEdit(this), "txtSearchText");
    cmbSearchon = named(new QComboBox(this), "cmbSearchon");
    Command0 = named(new QPushButton(this), "Command0");
    Command0->setProperty("Index", 0);
    Command0->hide();
    LBLSELECTED = named(new QLabel(this), "LBLSELECTED");
    LBLSELECTED->setWordWrap(true);
    TXTLIST = named(new QPlainTextEdit(this), "TXTLIST");
    TXTLIST->setReadOnly(true);
    TXTLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTLIST->hide();
    Label1 = named(new QLabel(this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("Press F5: when done"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Curr Order"), this), "Label3");
    Label4 = named(new QLabel(QStringLiteral("F1:Help     F6: Short List"), this), "Label4");
    Label5 = named(new QLabel(QStringLiteral(" Search"), this), "Label5");
    Label6 = named(new QLabel(QStringLiteral("="), this), "Label6");
    // Auto-default buttons in a dialog take Enter as a press, but here Enter has to reach
    // formKeyDown to mark the current row.
    for (auto* b : {Command1, Command2, Command3, cmdAdd, cmdSearch})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Command2, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(Command3, &QPushButton::clicked, this, [this] { unselectAll(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { findText(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { callAdd(); });

    m_buttonRow = new QWidget(this);
    auto* orderButtons = new QHBoxLayout(m_buttonRow);
    orderButtons->setContentsMargins(0, 0, 0, 0);
    // The stretch must stay last: buildOrders inserts its buttons at positions 0, 1, 2 and so on
    // in front of it, which keeps them at the left.
    orderButtons->addStretch();

    auto* root = new QVBoxLayout(this);
    root->addWidget(MSHFlexGrid1, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(Label3);
    info->addWidget(Label1, 1);
    info->addWidget(Label2);
    info->addWidget(Label4);
    root->addLayout(info);
    root->addWidget(m_buttonRow);
    auto* find = new QHBoxLayout;
    find->addWidget(Label5);
    find->addWidget(cmbSearchon);
    find->addWidget(Label6);
    find->addWidget(txtSearchText, 1);
    find->addWidget(cmdSearch);
    root->addLayout(find);
    root->addWidget(LBLSELECTED);
    root->addWidget(TXTLIST);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command2);
    bottom->addWidget(Command3);
    bottom->addStretch();
    bottom->addWidget(cmdAdd);
    bottom->addWidget(Command1);
    root->addLayout(bottom);
    resize(760, 560);
}

MULSEL::~MULSEL() = default;

// When the opener set no connection, the fallback is stored in TMPCONN, so later calls use the
// same one. The pointer is borrowed and must stay valid as long as the window uses it.
db::Connection& MULSEL::conn()
{
    if (!TMPCONN)
        TMPCONN = &common::connectionOr(nullptr);
    return *TMPCONN;
}

// Reads the first list. It does not fill the fields query or corder, and REDRAWGRID reads from
// those, so the opener has to set query as well for the order buttons to work.
void MULSEL::setRows(db::Connection& c, const QString& q, const QString& orderBy)
{
    TMPCONN = &c;
    // Set before openQuery so that the model reset there already covers the extra column; EDITCOL
    // therefore has to be set before setRows.
    m_model.editColumn = EDITCOL;
    m_model.openQuery(c, q, orderBy);
}

int MULSEL::currentRow() const
{
    const QModelIndex i = MSHFlexGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row outside the list is ignored, so calling this on an empty list is harmless. The column is
// clamped instead: 9 in a five-column grid becomes 4.
void MULSEL::setCurrentRow(int row, int column)
{
    if (row < 0 || row >= m_model.rows())
        return;
    const QModelIndex i = m_model.index(row, qBound(0, column, m_model.columnCount() - 1));
    MSHFlexGrid1->setCurrentIndex(i);
    MSHFlexGrid1->scrollTo(i);
}

QStringList MULSEL::orderExpressions() const
{
    QStringList out;
    for (const auto& o : m_orders)
        out << o.first;
    return out;
}

// ShowSelectedService writes the same text to both widgets, so the answer is the same while the
// window is hidden and neither counts as visible.
QString MULSEL::shownNames() const
{
    return LBLSELECTED->isVisible() || !TXTLIST->isVisible() ? LBLSELECTED->text() : TXTLIST->toPlainText();
}

// Sets defaults first and then lets deflens override them. Widths are given in twips and converted
// to pixels.
void MULSEL::applyWidths()
{
    MSHFlexGrid1->setColumnWidth(1, twipsToPixels(3500));
    MSHFlexGrid1->setColumnWidth(m_model.markColumn(), twipsToPixels(300));
    if (EDITCOL)
        MSHFlexGrid1->setColumnWidth(m_model.editColumnIndex(), twipsToPixels(400));
    if (deflens.trimmed().isEmpty())
        return;
    // deflens holds a pair count, then column and width pairs, with columns counted from 1.
    // "2~1~1500~3~900" gives grid column 0 a width of 1500 twips and column 2 a width of 900.
    // Pairs with a zero or a column past the end are skipped.
    const int pairs = common::roundUp(common::toDouble(common::getToken(1, deflens, QStringLiteral("~"))));
    for (int k = 1; k <= pairs; ++k) {
        const int c = int(qRound(common::toDouble(common::getToken(2 * k, deflens, QStringLiteral("~")))));
        const int w = int(qRound(common::toDouble(common::getToken(2 * k + 1, deflens, QStringLiteral("~")))));
        if (c > 0 && w > 0 && c - 1 < m_model.columnCount())
            MSHFlexGrid1->setColumnWidth(c - 1, twipsToPixels(w));
    }
}

// Turns ordstr into order buttons. Entries are split at backticks, and "name||By Name" gives the
// expression "name" with the caption "By Name", while a plain "code" serves as both. It runs once,
// from formuse; a second run would add its buttons to those already in the row.
void MULSEL::buildOrders()
{
    m_orders.clear();
    bool matched = false;
    const QString want = corder.trimmed().toUpper();
    for (const QString& raw : ordstr.trimmed().split(QLatin1Char('`'))) {
        if (raw.trimmed().isEmpty())
            continue;
        QString expr = raw;
        QString caption = raw;
        if (raw.contains(QLatin1String("||"))) {
            expr = common::getTokenBy(1, raw, QStringLiteral("||"));
            caption = common::getTokenBy(2, raw, QStringLiteral("||"));
        }
        // Expressions are compared without regard to case, and the first entry wins, along with
        // its caption.
        bool dup = false;
        for (const auto& o : m_orders)
            dup = dup || o.first.compare(expr, Qt::CaseInsensitive) == 0;
        if (dup)
            continue;
        if (caption.trimmed().toUpper() == want)
            matched = true;
        m_orders.append({expr, caption});
    }
    bool isKey = false;
    for (const auto& o : m_orders)
        isKey = isKey || o.first.compare(corder, Qt::CaseInsensitive) == 0;
    // The starting order gets a button of its own when it is neither a caption nor an expression
    // in the list, so the user can come back to it.
    if (!matched && !isKey && !corder.trimmed().isEmpty())
        m_orders.append({corder, corder});

    for (int j = 0; j < m_orders.size(); ++j) {
        auto* b = new QPushButton(QStringLiteral("&") + m_orders.at(j).second, m_buttonRow);
        b->setObjectName(QStringLiteral("Command0"));
        // Numbers start at 1 because the hidden Command0 made in the constructor has index 0.
        b->setProperty("Index", j + 1);
        b->setProperty("tag", m_orders.at(j).first);
        b->setAutoDefault(false);
        static_cast<QHBoxLayout*>(m_buttonRow->layout())->insertWidget(j, b);
        // The button's tag becomes the current order. The grid is hidden while the list is read
        // again, and REDRAWGRID shows it afterwards.
        connect(b, &QPushButton::clicked, this, [this, b] {
            MSHFlexGrid1->hide();
            corder = b->property("tag").toString();
            REDRAWGRID();
        });
    }
}

// A blank or unknown CODEFLD falls back to the first column, so the result is always usable as a
// field number.
int MULSEL::getcodecol() const
{
    if (CODEFLD.trimmed().isEmpty())
        return 0;
    const int i = m_model.fieldIndex(CODEFLD);
    return i < 0 ? 0 : i;
}

// Finds the column by its caption, ignoring case and outer blanks; the first match wins and -1
// means none.
int MULSEL::getColumnNoinSerach() const
{
    const QString want = cmbSearchon->currentText().trimmed().toUpper();
    for (int c = 0; c < m_model.columnCount(); ++c)
        if (m_model.headerData(c, Qt::Horizontal).toString().trimmed().toUpper() == want)
            return c;
    return -1;
}

void MULSEL::searchcomboFill()
{
    cmbSearchon->clear();
    for (int c = 0; c < m_model.columnCount(); ++c)
        cmbSearchon->addItem(m_model.headerData(c, Qt::Horizontal).toString());
    if (cmbSearchon->count() > 0)
        cmbSearchon->setCurrentIndex(0);
}

// The first call sets the window up from the opener's fields; later calls only go back to the
// first row.
void MULSEL::formuse()
{
    if (!m_loaded) {
        m_loaded = true;
        // Copied before preFillCollectionwithSelected adds anything, so that done can put back the
        // opener's own items and keys after Esc.
        if (RETCOLL)
            for (int i = 1; i <= RETCOLL->count(); ++i)
                m_opening.append({RETCOLL->item(i), RETCOLL->keyAt(i)});
        m_wheel = common::attachFormEvents(this);
        cmbSearchon->clear();
        MSHFlexGrid1->setProperty("tag", TAGNAME);
        // buildOrders looks at corder, so it has to be set before that call.
        corder = currord;
        cmdAdd->setVisible(!addfunc.trimmed().isEmpty());
        setWindowTitle(QStringLiteral("Search Form"));
        m_model.editColumn = EDITCOL;
        applyWidths();
        buildOrders();
        Label3->setText(QStringLiteral("Current Order  ") + corder);
        m_codeCol = getcodecol();
        m_model.codeField = m_codeCol;
        NAMECOLL.clear();
        // An error in this block is shown and skips the steps after it, but the window still gets
        // its current row below.
        try {
            const QString remembered = rememberedOrder(TAGNAME, &conn());
            if (!remembered.trimmed().isEmpty()) {
                // The remembered order replaces currord and the list is read again in it. The
                // order buttons were already built from currord and stay as they are.
                corder = remembered.trimmed();
                REDRAWGRID();
            }
            // Comes after applyWidths so that remembered widths replace the defaults and those
            // from deflens.
            if (remembersLayout())
                common::loadGridWidths(this);
            preFillCollectionwithSelected();
            searchcomboFill();
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    }
    setCurrentRow(0, 1);
}

// Gives the code as the query returned it, untrimmed. This form goes into RETCOLL, while marks use
// keyOf.
QString MULSEL::codeAt(int row) const
{
    return m_model.text(row, m_codeCol);
}

bool MULSEL::hasCode(const QString& code) const
{
    return RETCOLL && common::hasCollectionItem(RETCOLL, code);
}

// The code is both item and key. Callers test hasCode first, so a code is not added twice.
void MULSEL::addCode(const QString& code)
{
    if (RETCOLL)
        RETCOLL->add(code, code);
}

// Toggles the current row and keeps RETCOLL, NAMECOLL and the mark in step. Without a current row
// or a result list it does nothing.
void MULSEL::chkkey()
{
    const int r = currentRow();
    if (r < 0 || !RETCOLL)
        return;
    const QString code = codeAt(r);
    if (code.trimmed().isEmpty())
        return;   // a blank code cannot be handed back
    // Both an empty mark and " " count as unmarked.
    if (m_model.markOf(r) != QLatin1String("*")) {
        if (!hasCode(code)) {
            addCode(code);
            if (!NAMECOLL.contains(code))
                NAMECOLL.add(m_model.text(r, 1), code);
            m_model.setMark(r, QStringLiteral("*"));
            // The typed prefix belongs to the row just chosen, so the next search starts afresh.
            prkey.clear();
            Label1->clear();
            // Moving on after a choice lets repeated Enter mark one row after another. The last
            // row stays current, and unmarking does not move.
            if (r < m_model.rows() - 1)
                setCurrentRow(r + 1, MSHFlexGrid1->currentIndex().column());
        }
    } else {
        if (hasCode(code))
            RETCOLL->remove(code);
        if (NAMECOLL.contains(code))
            NAMECOLL.remove(code);
        m_model.setMark(r, QStringLiteral(" "));
    }
    ShowSelectedService();
}

// Joins the non-blank names with " , " and shows them in the label or, when too long for it, in
// the scrolling box. Both get the text, so switching between them needs no copying.
void MULSEL::ShowSelectedService()
{
    QStringList parts;
    for (const QString& n : NAMECOLL)
        if (!n.trimmed().isEmpty())
            parts << n.trimmed();
    const QString text = parts.join(QStringLiteral(" , "));
    const bool longText = text.trimmed().size() > kLongNames;
    TXTLIST->setVisible(longText);
    LBLSELECTED->setVisible(!longText);
    TXTLIST->setPlainText(text);
    LBLSELECTED->setText(text);
}

// Chooses the first row with this code, ignoring case and outer blanks. Row numbers can be
// estimates after a typed jump, so makeExact settles them before the walk from row 0. A code not
// in the list changes nothing.
void MULSEL::selectIteminGrid(const QString& codetoSearch)
{
    m_model.makeExact();
    const QString want = codetoSearch.trimmed().toUpper();
    for (int r = 0; r < m_model.rows(); ++r) {
        if (codeAt(r).trimmed().toUpper() != want)
            continue;
        if (!hasCode(codeAt(r))) {
            addCode(codeAt(r));
            m_model.setMark(r, QStringLiteral("*"));
        }
        return;
    }
}

void MULSEL::preFillCollectionwithSelected()
{
    if (coll_AlreadySelectedItemsinCaseofMultiple.isEmpty())
        return;
    // One walk over the list finds the rows of every code asked for; they
    // are then chosen in the order asked.
    QHash<QString, QString> wanted;   // key -> the row's code, once found
    // A null string means not found yet. "a1 ", "A1" and "B2" make two keys, so left starts at 2
    // and the walk stops as soon as both are found instead of reading the whole list.
    for (const QString& code : coll_AlreadySelectedItemsinCaseofMultiple)
        wanted.insert(code.trimmed().toUpper(), QString());
    m_model.makeExact();
    int left = int(wanted.size());
    for (int r = 0; r < m_model.rows() && left > 0; ++r) {
        const auto it = wanted.find(codeAt(r).trimmed().toUpper());
        if (it != wanted.end() && it->isNull()) {
            *it = codeAt(r);
            --left;
        }
    }
    for (const QString& code : coll_AlreadySelectedItemsinCaseofMultiple) {
        const QString key = code.trimmed().toUpper();
        const QString found = wanted.value(key);
        // Codes that are not in the list are passed over silently, and a code asked for twice is
        // added once.
        if (found.isNull() || hasCode(found))
            continue;
        addCode(found);
        m_model.marks[key] = QStringLiteral("*");
    }
    m_model.marksChanged();
}

// Rebuilds RETCOLL in list order, so the order of earlier choices is lost. The walk reads the
// whole list; blank codes are skipped, and of several rows with one code only the first is added.
void MULSEL::selectAll()
{
    if (!RETCOLL)
        return;
    RETCOLL->clear();
    m_model.makeExact();
    for (int r = 0; r < m_model.rows(); ++r) {
        const QString code = codeAt(r);
        if (code.trimmed().isEmpty() || hasCode(code))
            continue;
        addCode(code);
        // Written straight into the hash, unlike setMark, so the view is told once at the end and
        // not for each row.
        m_model.marks[m_model.keyOf(r)] = QStringLiteral("*");
    }
    m_model.marksChanged();
}

void MULSEL::unselectAll()
{
    if (!RETCOLL)
        return;
    RETCOLL->clear();
    // Every coded row shows " ", as a row unmarked by Enter does.
    const QString blank = m_model.marks.value(QString());
    m_model.marks.clear();
    // An entry under the blank key is not a coded row's mark, so it survives the clearing.
    if (!blank.isNull())
        m_model.marks.insert(QString(), blank);
    // Changing the default turns the mark of every coded row to " " without reading the list or
    // storing an entry per row.
    m_model.unmarked = QStringLiteral(" ");
    m_model.marksChanged();
}

// Adds the rows that meet one condition to the choice; rows that fail it keep the marks they have.
// Cancelling, or a field name that matches no column, changes nothing.
void MULSEL::shortList()
{
    frmShortList sl(this);
    sl.rsdata = m_model.fieldNames();
    sl.prepare();
    ui::dialogs().showModal(&sl);
    if (sl.quit || !RETCOLL)
        return;
    const QString field = sl.fieldText().trimmed().toUpper();
    int col = -1;
    for (int c = 0; c < m_model.columnCount(); ++c)
        if (m_model.headerData(c, Qt::Horizontal).toString().trimmed().toUpper() == field)
            col = c;
    if (col < 0)
        return;
    const QString op = sl.operatorText();
    const QString v = sl.valueText().toUpper();
    // Only as many characters of a cell as were typed are compared, as upper-case text. With the
    // value "10", the cell "105" is cut to "10" and so passes "=" but not ">", while "9" passes
    // ">" because it sorts after "1". An empty value makes all cells equal, so "=" then picks
    // every coded row.
    const int len = int(sl.valueText().size());
    m_model.makeExact();
    for (int r = 0; r < m_model.rows(); ++r) {
        const QString p = m_model.data(m_model.index(r, col)).toString().left(len).toUpper();
        const int cmp = QString::compare(p, v, Qt::CaseSensitive);
        bool pass = false;
        if (op == QLatin1String("="))
            pass = cmp == 0;
        else if (op == QLatin1String(">"))
            pass = cmp > 0;
        else if (op == QLatin1String(">="))
            pass = cmp >= 0;
        else if (op == QLatin1String("<"))
            pass = cmp < 0;
        else if (op == QLatin1String("<="))
            pass = cmp <= 0;
        const QString code = codeAt(r);
        if (pass && !code.trimmed().isEmpty() && !hasCode(code)) {
            addCode(code);
            m_model.marks[m_model.keyOf(r)] = QStringLiteral("*");
        }
    }
    m_model.marksChanged();
}

// Looks for the text anywhere in the cells of the chosen column, ignoring case, and goes to the
// next row that has it.
void MULSEL::findText()
{
    const int col = getColumnNoinSerach();
    if (col < 0)
        return;
    m_model.makeExact();   // the current row keeps its row, now by its true number
    const int cur = qMax(0, currentRow());
    const QString want = txtSearchText->text();
    int found = -1;
    const int n = m_model.rows();
    // Starts below the current row and wraps round: with 5 rows and row 3 current it tries 4, 0, 1
    // and 2. The current row itself is not tested, so repeated F3 moves through the matches.
    for (int k = 1; k < n && found < 0; ++k) {
        const int r = (cur + k) % n;
        if (m_model.data(m_model.index(r, col)).toString().contains(want, Qt::CaseInsensitive))
            found = r;
    }
    if (found < 0) {
        ui::dialogs().msgBox(QStringLiteral("Not found"));
    } else {
        setCurrentRow(found, MSHFlexGrid1->currentIndex().column());
        MSHFlexGrid1->scrollTo(m_model.index(found, 0), QAbstractItemView::PositionAtTop);
    }
    if (MSHFlexGrid1->isVisible())
        MSHFlexGrid1->setFocus();
}

// Reads the list again in the order corder and starts at the top. The typed prefix is dropped
// because it was matched against the former order.
void MULSEL::REDRAWGRID()
{
    // Marks and edits stay with their codes in the new order.
    m_model.openQuery(conn(), query, corder);
    Label3->setText(QStringLiteral("Current Order ") + corder);
    MSHFlexGrid1->show();
    setCurrentRow(0, 1);
    prkey.clear();
    Label1->clear();
    // formuse can call this before the window is shown, and then the focus is left alone.
    if (MSHFlexGrid1->isVisible() && isVisible())
        MSHFlexGrid1->setFocus();
}

// Extends the typed prefix by one character and jumps to the row it finds. An order by several
// columns, seen by its comma, has no typed search.
void MULSEL::typeChar(QChar c)
{
    if (corder.contains(QLatin1Char(',')))
        return;
    // Character 8 is Backspace: it shortens the prefix but leaves the current row where it is.
    if (c == QChar(8)) {
        if (!prkey.isEmpty())
            prkey.chop(1);
        Label1->setText(prkey);
        return;
    }
    // A qualified order such as "t.name" is looked up as "name".
    const QString field = corder.contains(QLatin1Char('.')) ? common::getToken(2, corder, QStringLiteral(".")) : corder;
    const int f = m_model.fieldIndex(field);
    if (f < 0) {
        ui::dialogs().msgBox(QStringLiteral("Search criteria ") + corder + QStringLiteral(" not found "));
        return;
    }
    // seekTyped tries the whole code first, then the start of the order column, then the start of
    // the code. Passing ascending as true fits because an order such as "name DESC" normally names
    // no field and has already been turned away above.
    const int row = seekTyped(m_model, f, m_codeCol, (prkey + c).trimmed(), true);
    // A character that leads nowhere is dropped: with "AB" typed and no row for "ABX", the prefix
    // stays "AB" and the row does not change.
    if (row >= 0) {
        prkey += c;
        setCurrentRow(row, 1);
    }
    Label1->setText(prkey);
}

// Returns true for a key that is dealt with here. Function keys work wherever the focus is; Enter
// marks a row only from the grid.
bool MULSEL::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        done(QDialog::Accepted);
        return true;
    case Qt::Key_F1:
        ui::dialogs().msgBox(QStringLiteral(
            "To Select a particular entry just click on it, or  press enter on that row. Its color will change and a star "
            "will appear in the last column.Now You can do the same with other entries too.When done press F5. You can also "
            "use F6 For selecting a particular group of entries  what You have to do is write the name of that "
            "field,operator and then th value. Automatically the Group will be selected.You can also use SELECT ALL for "
            "selecting all the entries"));
        return true;
    case Qt::Key_F6:
        shortList();
        return true;
    case Qt::Key_F3:
        findText();
        return true;
    case Qt::Key_Escape:
        return false;   // the dialog's own Esc: leaves as the close box does
    default:
        break;
    }
    const bool inGrid = focusWidget() == MSHFlexGrid1;
    const bool inEditColumn = inGrid && MSHFlexGrid1->currentIndex().column() == m_model.editColumnIndex();
    if (inGrid && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Enter in the edit column is taken but does not toggle the mark.
        if (!inEditColumn)
            chkkey();
        return true;
    }
    if (inEditColumn)
        return false;   // keys open the editor of the edit column
    // Combinations with Ctrl or Alt are left for shortcuts, such as the Alt letters of the
    // buttons.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = e->text();
    if (e->key() == Qt::Key_Backspace) {
        typeChar(QChar(8));
        return inGrid;
    }
    // Only printable ASCII, codes 32 to 126, feeds the typed search.
    if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() <= 126) {
        typeChar(t.at(0));
        return inGrid;
    }
    return false;
}

// After a successful add the list is read again so that a new row can appear. A failed call is
// logged, and an error from the logging itself is swallowed.
void MULSEL::callAdd()
{
    if (!common::callAddRoutine(addfunc.trimmed(), QVariant::fromValue(static_cast<QObject*>(this)), QVariant(), nullptr)) {
        try {
            common::writeErrorLog(this, 0, QStringLiteral("in ADD Button"), false);
        } catch (const vb::Error&) {
        }
        return;
    }
    REDRAWGRID();
}

// Any result but Accepted makes done put the opening list back.
void MULSEL::reject()
{
    done(QDialog::Rejected);
}

void MULSEL::closeEvent(QCloseEvent* event)
{
    // The close box ends as Ok does: the rows chosen so far are the result.
    if (isVisible())
        done(QDialog::Accepted);
    event->accept();
}

void MULSEL::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
{
    common::wheelScrollGrids(this, MouseKeys, Rotation, Xpos, Ypos);
}

// A blank tag answers no before any connection is looked up, and an error while checking for the
// table also counts as no.
bool MULSEL::remembersLayout()
{
    try {
        return !TAGNAME.trimmed().isEmpty() && conn().tableExists(QStringLiteral("tagmemo"));
    } catch (const vb::Error&) {
        return false;
    }
}

// The result list is settled before the base class ends the dialog, so whoever continues from
// there sees its final content. Widths and order are saved after Esc too, since they do not belong
// to the choice.
void MULSEL::done(int r)
{
    // Esc leaves the result list as it was at opening.
    if (r != QDialog::Accepted && RETCOLL) {
        RETCOLL->clear();
        for (const auto& e : m_opening)
            RETCOLL->add(e.first, e.second);
    }
    ui::VqForm::done(r);
    m_wheel.reset();
    if (remembersLayout())
        common::saveGridWidths(this);   // logs its own failures
    try {
        rememberOrder(TAGNAME, corder, TMPCONN);
    } catch (const vb::Error&) {
        // the builder reports its own failures; the window closes regardless
    }
}

} // namespace controls
