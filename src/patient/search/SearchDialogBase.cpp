/*
 * Builds the frame of a search dialog and runs its search, leaving the query and the look of the
 * columns to derived classes. A derived class adds its boxes, options and buttons, then calls
 * finishLayout to arrange them. A search asks buildQuery for the statement, copies the result into
 * m_rows and shows it through fillGrid, which ends with updtgrid. m_rows keeps the values in their
 * own types and in grid order, so sorting and date formatting work on them and not on the
 * displayed text. Choosing a row stores its key as the result and accepts the dialog.
 */
#include "patient/search/SearchDialogBase.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/ui/OwnCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vqCOMMON {

namespace {
const QColor kLit(0xC0, 0xFF, 0xFF);
using ui::named;
}

// Each condition is appended with a leading "and", so sql has to follow a where clause that
// already holds a condition. Values must be given in the order of their marks.
void BoundWhere::add(const QString& condition, const QVariantList& values)
{
    sql += QStringLiteral(" and ") + condition;
    binds << values;
}

// Blank text adds no condition, so an empty box does not narrow the search.
void BoundWhere::beginsWith(const QString& column, const QString& text)
{
    if (!text.trimmed().isEmpty())
        add(column + QStringLiteral(" like ?"), {text + QLatin1Char('%')});
}

// Puts a range around the like test, giving the database plain bounds that an index on the column
// can serve. The like still decides which rows match; the range must only never shut out one that
// would.
void BoundWhere::beginsWithIndexed(const QString& column, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    const QString low = text.toLower();
    auto alnum = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    };
    // Words of letters and digits, blanks only between them.
    const bool plain = alnum(low.front()) && alnum(low.back())
        && std::all_of(low.cbegin(), low.cend(), [&](QChar c) { return alnum(c) || c == QLatin1Char(' '); });
    // A % or _ in the text would act as a wildcard in the like and match rows outside the range,
    // so anything but letters, digits and inner blanks takes the simple form.
    if (!plain) {
        beginsWith(column, text);
        return;
    }
    // The first text past every text that begins with low: its last letter
    // or digit that can grow, grown, and what follows it dropped.
    QString high = low;
    // z and 9 have no next letter or digit and are dropped, so the character before them is grown
    // instead: "ram" gives "ran", "raz" gives "rb" and "ab9" gives "ac".
    while (!high.isEmpty() && (high.back() == QLatin1Char('z') || high.back() == QLatin1Char('9')))
        high.chop(1);
    // Nothing is left to grow, as with "zz", or a blank has become the last character, as with "a
    // z". Only the lower bound is used then.
    if (high.isEmpty() || !alnum(high.back())) {
        add(QLatin1Char('(') + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" like ?)"),
            {low, text + QLatin1Char('%')});
        return;
    }
    high.back() = QChar(high.back().unicode() + 1);
    add(QLatin1Char('(') + column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ? and ") + column
            + QStringLiteral(" like ?)"),
        {low, high, text + QLatin1Char('%')});
}

void BoundWhere::contains(const QString& column, const QString& text)
{
    if (!text.trimmed().isEmpty())
        add(column + QStringLiteral(" like ?"), {QLatin1Char('%') + text + QLatin1Char('%')});
}

void BoundWhere::containsAny(const QStringList& columns, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    QStringList parts;
    QVariantList values;
    for (const QString& c : columns) {
        parts << c + QStringLiteral(" like ?");
        values << QLatin1Char('%') + text + QLatin1Char('%');
    }
    // The brackets keep the "or" parts together; without them the conditions joined by "and"
    // before and after would bind to single columns.
    add(QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')'), values);
}

SearchDialogBase::SearchDialogBase(QWidget* parent)
    : ui::VqForm(parent)
{
    fraParams = new QGroupBox(QStringLiteral("Search Parameters"), this);
    m_params = new QGridLayout;
    m_heading = named(new QLabel(this), "lblheading");
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_heading->setFont(bold);
    m_hint = new QLabel(this);
    sortcombo = named(new QComboBox(this), "sortcombo");
    tdatefrom = named(new QDateEdit(QDate::currentDate(), this), "tdatefrom");
    tdateto = named(new QDateEdit(QDate::currentDate(), this), "tdateto");
    for (QDateEdit* d : {tdatefrom, tdateto}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->hide();
    }
    cmdshow = named(new QPushButton(QStringLiteral("F2: &Show"), this), "cmdshow");
    cmdcancel = named(new QPushButton(QStringLiteral("Esc: &Cancel"), this), "cmdcancel");
    // Keeps Enter in a search box from pressing one of these buttons, as a dialog would do with
    // auto-default buttons.
    for (QPushButton* b : {cmdshow, cmdcancel})
        b->setAutoDefault(false);
    fg1 = named(new ui::FlexGrid(this), "fg1");
    fg1->setFixedCols(0);
    fg1->setRows(2);

    connect(cmdshow, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] {
        quit = true;
        done(QDialog::Rejected);
    });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) {
            // key is a reference, so clearing it changes the grid's own value; this is done before
            // selectRow, which may close the dialog.
            key = 0;
            selectRow();
        }
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] {
        // With a blank first row, a double click on it sorts by the column clicked instead of
        // choosing a row.
        if (blankRowFirst() && fg1->row() == 1) {
            sortOn(fg1->col());
            return;
        }
        selectRow();
    });
    connect(fg1, &ui::FlexGrid::EnterCell, this, [this] { highlight(true); });
    connect(fg1, &ui::FlexGrid::LeaveCell, this, [this] { highlight(false); });

    fraDates = addOptions(QStringLiteral("Remember Previous Visit Date"),
                          {{"optToday", "To&day"},
                           {"optweek", "Within a week"},
                           {"optmonth", "Within a month"},
                           {"optyear", "Within a year"},
                           {"optalldates", "Don't Remember"},
                           {"optspecificdis", "Specify Date Range"}},
                          "optalldates");
    // The six options fill rows 0 to 5 of the frame's grid, so the two date boxes go into row 6.
    // They stay hidden until the date range option is clicked.
    auto* range = qobject_cast<QGridLayout*>(fraDates->layout());
    range->addWidget(tdatefrom, 6, 0);
    range->addWidget(tdateto, 6, 1);
    connect(findChild<QRadioButton*>(QStringLiteral("optspecificdis")), &QRadioButton::clicked, this, [this] {
        tdatefrom->show();
        tdateto->show();
    });
}

SearchDialogBase::~SearchDialogBase() = default;

QLineEdit* SearchDialogBase::addBox(const char* name, const char* caption)
{
    auto* box = new QLineEdit(fraParams);
    box->setObjectName(QString::fromLatin1(name));
    place(box, caption);
    return box;
}

// Two caption and box pairs go on a line: m_next 0 uses row 0, columns 0 and 1; 1 uses row 0,
// columns 2 and 3; 2 starts row 1. The order of the calls is therefore the order on screen.
void SearchDialogBase::place(QWidget* box, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), fraParams);
    l->setBuddy(box);
    m_params->addWidget(l, m_next / 2, (m_next % 2) * 2);
    m_params->addWidget(box, m_next / 2, (m_next % 2) * 2 + 1);
    ++m_next;
}

QComboBox* SearchDialogBase::addCombo(const char* name, const char* caption, const QStringList& items, bool editable)
{
    auto* box = new QComboBox(fraParams);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    place(box, caption);
    return box;
}

QGroupBox* SearchDialogBase::addOptions(const QString& caption, const QList<QPair<const char*, const char*>>& options,
                                        const char* chosen)
{
    auto* frame = new QGroupBox(caption, this);
    auto* g = new QGridLayout(frame);
    int i = 0;
    for (const auto& [name, text] : options) {
        auto* o = new QRadioButton(QString::fromLatin1(text), frame);
        o->setObjectName(QString::fromLatin1(name));
        // Without a chosen name the first option is set. A name that matches none leaves the whole
        // group unset.
        o->setChecked(chosen ? qstrcmp(name, chosen) == 0 : i == 0);
        g->addWidget(o, i, 0, 1, 2);
        ++i;
    }
    return frame;
}

// Call once, after the last box, option group and button is added: the lists of buttons and the
// group boxes are read here, and later additions would not be placed.
void SearchDialogBase::finishLayout(const QString& heading, const QString& hint)
{
    m_heading->setText(heading);
    m_hint->setText(hint);
    auto* inner = new QVBoxLayout(fraParams);
    inner->addLayout(m_params);
    auto* sort = new QHBoxLayout;
    auto* sl = new QLabel(QStringLiteral("Sort On :"), fraParams);
    sl->setBuddy(sortcombo);
    sort->addWidget(sl);
    sort->addWidget(sortcombo);
    sort->addStretch();
    for (QPushButton* b : m_buttons)
        sort->addWidget(b);
    sort->addWidget(cmdshow);
    sort->addWidget(cmdcancel);
    inner->addLayout(sort);
    auto* top = new QHBoxLayout;
    top->addWidget(fraParams, 1);
    // Picks up each option frame made by addOptions, the date frame included, because they are
    // direct children of the dialog.
    for (QGroupBox* f : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (f != fraParams)
            top->addWidget(f);
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_heading);
    root->addLayout(top);
    root->addWidget(fg1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_hint, 1);
    for (QPushButton* b : m_hintButtons)
        bottom->addWidget(b);
    root->addLayout(bottom);
    resize(1150, 660);
}

void SearchDialogBase::addButton(QPushButton* button)
{
    button->setParent(fraParams);
    button->setAutoDefault(false);
    m_buttons << button;
}

void SearchDialogBase::addHintButton(QPushButton* button)
{
    button->setParent(this);
    button->setAutoDefault(false);
    m_hintButtons << button;
}

void SearchDialogBase::showEvent(QShowEvent* event)
{
    // A dialog opened again starts without the last choice.
    quit = false;
    setResult(QString());
    // closeEvent reads this code. Left at Accepted from an earlier use, it would make the close
    // box look like a choice and quit would stay false.
    QDialog::setResult(QDialog::Rejected);
    cmdcancel->setVisible(showCancel || cmdcancel->isVisible());
    ui::VqForm::showEvent(event);
}

void SearchDialogBase::closeEvent(QCloseEvent* event)
{
    // The close box is a cancel.
    if (result() != QDialog::Accepted)
        quit = true;
    ui::VqForm::closeEvent(event);
}

// An option that the dialog does not have counts as not chosen, so shared code can ask for any
// name.
bool SearchDialogBase::option(const char* name) const
{
    auto* o = findChild<QRadioButton*>(QString::fromLatin1(name));
    return o && o->isChecked();
}

QString SearchDialogBase::boxText(const char* name) const
{
    if (auto* b = findChild<QLineEdit*>(QString::fromLatin1(name)))
        return b->text();
    if (auto* c = findChild<QComboBox*>(QString::fromLatin1(name)))
        return c->currentText();
    return {};
}

// The window runs from midnight of the first day to midnight after the last, so a range from the
// 1st to the 3rd ends at 0:00 on the 4th and takes in the whole 3rd. Today comes from
// getServerDate. No window is returned when no period applies, as with "Don't Remember".
std::optional<DateWindow> SearchDialogBase::dateWindow() const
{
    const QDate today = common::getServerDate(nullptr).date();
    QDate first;
    QDate last = today;
    if (option("optToday"))
        first = today;
    else if (option("optweek"))
        first = today.addDays(-m_periodDays[0]);
    else if (option("optmonth"))
        first = today.addDays(-m_periodDays[1]);
    else if (option("optyear"))
        first = today.addDays(-m_periodDays[2]);
    else if (option("optspecificdis")) {
        first = tdatefrom->date();
        last = tdateto->date();
    } else
        return std::nullopt;
    return DateWindow{QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))};
}

QString SearchDialogBase::dateText(const QVariant& v)
{
    if (common::toText(v).trimmed().isEmpty())
        return {};
    const QDateTime d = common::toDate(v, common::zeroDate());
    // The English locale keeps the month names the same whatever the language of the system.
    return QLocale(QLocale::English).toString(d.date(), QStringLiteral("dd/MMM/yy"));
}

QVariant SearchDialogBase::rawValue(int row, int col) const
{
    // Row 0 holds the headings, and a blank row may follow. With it, grid row 2 is m_rows[0];
    // without it, grid row 1 is. Heading and blank rows come out negative and give a null value.
    const int i = row - (blankRowFirst() ? 2 : 1);
    if (i < 0 || i >= m_rows.size())
        return {};
    return m_rows[i].value(col);
}

// Works from the stored values, so running it again over text already formatted gives the same
// result.
void SearchDialogBase::formatDates(const QList<int>& columns)
{
    for (int r = 1; r < fg1->rows(); ++r)
        for (int c : columns)
            if (c < fg1->cols())
                fg1->setTextMatrix(r, c, dateText(rawValue(r, c)));
}

// Folds the two columns after the address and the two after the phone into the first of each, one
// line per filled part, and makes the row tall enough.
void SearchDialogBase::joinAddressAndPhone(int addrCol, int phoneCol)
{
    const int normal = fg1->rowHeight(0);
    for (int r = 1; r < fg1->rows(); ++r) {
        // Skips a row with nothing to join, such as the blank row under the headings.
        if (rawValue(r, addrCol).isNull() && rawValue(r, phoneCol).isNull() && fg1->textMatrix(r, 0).isEmpty())
            continue;
        QString addr = common::toText(rawValue(r, addrCol)).trimmed();
        for (int c : {addrCol + 1, addrCol + 2}) {
            const QString t = common::toText(rawValue(r, c)).trimmed();
            if (!t.isEmpty())
                addr += QStringLiteral("\r\n") + t;
        }
        QString phone = common::toText(rawValue(r, phoneCol));
        for (int c : {phoneCol + 1, phoneCol + 2}) {
            const QString t = common::toText(rawValue(r, c)).trimmed();
            if (!t.isEmpty())
                phone += QStringLiteral("\r\n") + t;
        }
        fg1->setTextMatrix(r, addrCol, addr);
        fg1->setTextMatrix(r, phoneCol, phone);
        // The longer of the two cells sets the height: an address of three lines has two breaks,
        // so beside a single phone number the row becomes three times the heading row's height.
        const int lines = int(qMax(addr.count(QLatin1Char('\n')), phone.count(QLatin1Char('\n')))) + 1;
        if (lines > 1)
            fg1->setRowHeight(r, normal * lines);
    }
}

void SearchDialogBase::setColumns(const QList<QPair<const char*, int>>& columns)
{
    // Columns are added when the list is longer than the grid but never removed. A null heading
    // leaves the present one and sets just the width.
    fg1->setCols(int(qMax<qsizetype>(fg1->cols(), columns.size())));
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].first)
            fg1->setTextMatrix(0, c, QString::fromLatin1(columns[c].first));
        fg1->setColWidth(c, columns[c].second);
    }
}

void SearchDialogBase::addPanelCondition(BoundWhere& w) const
{
    // A null panel counts as length 0 and so as regular. With neither option chosen no condition
    // is added.
    const QString len = QStringLiteral("coalesce(length(trim(Bills.panel)), 0)");
    if (option("optregular"))
        w.add(len + QStringLiteral(" = 0"));
    else if (option("optPanel"))
        w.add(len + QStringLiteral(" > 0"));
}

void SearchDialogBase::search()
{
    QString sql;
    QVariantList binds;
    buildQuery(sql, binds);
    if (clearBeforeSearch()) {
        // The rows go before updtgrid runs, so that rawValue finds nothing left from the last
        // search while the empty grid is set up.
        m_rows.clear();
        fg1->clear();
        fg1->setRows(2);
        updtgrid();
    }
    db::Recordset rs;
    {
        // The destructor ends the busy state when the block is left, also when opening the
        // recordset throws, and before any message is shown.
        struct Busy {
            SearchDialogBase* d;
            ~Busy() { d->searching(false); }
        } busy{this};
        searching(true);
        rs = searchConnection().openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    }
    // m_rows and the grid are not touched here, so unless they were cleared above the last result
    // stays on view. afterSearch still runs.
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No Data found"));
        afterSearch();
        return;
    }
    m_fields.clear();
    for (int c = 0; c < rs.fieldCount(); ++c)
        m_fields << rs.fieldInfo(c).name;
    m_rows.clear();
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.value(c);
        m_rows << row;
    }
    fillGrid();
    const int first = blankRowFirst() ? 2 : 1;
    if (fg1->rows() > first) {
        // The first data row becomes current and the grid takes the focus, so Enter can choose at
        // once.
        fg1->setRowCol(first, 1);
        setFocusTo(fg1->view());
        highlight(true);
    }
    afterSearch();
}

db::Connection& SearchDialogBase::searchConnection() const
{
    return common::connectionOr(nullptr);
}

void SearchDialogBase::fillGrid()
{
    // Clearing the grid removes the coloured cell, so it is forgotten first; highlight would
    // otherwise reset a cell of the new content.
    m_lit = -1;
    fg1->setRedraw(false);
    fg1->clear();
    const int first = blankRowFirst() ? 2 : 1;
    fg1->setCols(int(m_fields.size()));
    fg1->setRows(first + int(m_rows.size()));
    for (int c = 0; c < m_fields.size(); ++c)
        fg1->setTextMatrix(0, c, m_fields[c]);
    for (int i = 0; i < m_rows.size(); ++i)
        for (int c = 0; c < m_fields.size(); ++c)
            fg1->setTextMatrix(first + i, c, common::toText(m_rows[i][c]));
    fg1->setWordWrap(true);
    // Runs after the field names and plain texts are in place, so that headings and formats set by
    // the derived class replace them.
    updtgrid();
    fg1->setRedraw(true);
}

void SearchDialogBase::sortOn(int col)
{
    // Dates as dates, numbers as numbers, other text as text.
    std::stable_sort(m_rows.begin(), m_rows.end(), [col](const QVariantList& a, const QVariantList& b) {
        const QVariant x = a.value(col);
        const QVariant y = b.value(col);
        // A null sorts after every value, whatever its type.
        if (x.isNull() != y.isNull())
            return y.isNull();
        const int tx = x.metaType().id();
        if (tx == QMetaType::QDateTime || tx == QMetaType::QDate)
            return x.toDateTime() < y.toDateTime();
        bool nx = false;
        bool ny = false;
        const double dx = x.toString().toDouble(&nx);
        const double dy = y.toString().toDouble(&ny);
        // Two texts that both read as numbers compare by value, which puts 9 before 10.
        if (nx && ny)
            return dx < dy;
        return QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) < 0;
    });
    // The grid is filled again from the sorted rows, which keeps rawValue's row arithmetic true.
    fillGrid();
}

void SearchDialogBase::highlight(bool on)
{
    // One cell at most is coloured, and its place is remembered. The grid may have shrunk since,
    // so the place is checked before the colour is taken off.
    if (m_lit >= 0 && m_lit < fg1->rows() && m_litCol < fg1->cols())
        fg1->setCellBackColorAt(m_lit, m_litCol, QColor());
    m_lit = -1;
    if (on && fg1->row() > 0) {
        m_lit = fg1->row();
        m_litCol = fg1->col();
        fg1->setCellBackColorAt(m_lit, m_litCol, kLit);
    }
}

void SearchDialogBase::selectRow()
{
    const int row = fg1->row();
    if (row < 1 || row >= fg1->rows())
        return;
    // The key is read as shown in the grid. A row without one, such as the blank first row, cannot
    // be chosen and leaves the dialog open.
    const QString value = fg1->textMatrix(row, keyColumn());
    if (value.trimmed().isEmpty())
        return;
    // The result is set before done, so that it is in place when the caller resumes.
    setResult(value);
    quit = false;
    done(QDialog::Accepted);
}

bool SearchDialogBase::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // With the cancel button hidden Esc closes nothing here, yet it is still reported as
        // handled.
        if (cmdcancel->isVisible()) {
            quit = true;
            done(QDialog::Rejected);
        }
        return true;
    }
    if (event->key() == Qt::Key_F2) {
        // F2 moves no focus: the box the cursor is in is checked as leaving it would.
        if (!ui::focusedBoxTakesItsText(this))
            return true;
        search();
        return true;
    }
    return false;
}

} // namespace vqCOMMON
