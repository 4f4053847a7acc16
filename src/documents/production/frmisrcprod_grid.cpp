// The item grid of the production window: its columns, the editing cycle
// over the shared flex grid, the checks the columns name, the line records
// and the row amounts.
#include "documents/production/frmisrcprod.h"

#include "common/codelookup.h"
#include "common/refusal.h"
#include "documents/production/prodlines.h"
#include "documents/production/productioncost.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace production {

namespace {

QString numberText(double v)
{
    return common::toText(QVariant(v));
}

const QString kDateShown = QStringLiteral("dd/MM/yyyy");

// A date cell as the line keeps it: the empty date when blank.
QDateTime cellDate(const QString& text)
{
    // Text that does not read as day, month and four-digit year gives an invalid date and so ends
    // as the empty date too; 05/03/2025 becomes midnight on 5 March 2025.
    const QDate d = QDate::fromString(text.trimmed(), kDateShown);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : vb::zeroDateTime();
}

} // namespace

void frmisrcprod::buildGrid(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    MSHFlexGrid1 = new ui::FlexGrid(page);
    ui::setTypedKeyReplaces(MSHFlexGrid1, true);   // a typed key starts a text cell afresh
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    v->addWidget(MSHFlexGrid1, 1);
    auto* row = new QHBoxLayout;
    v->addLayout(row);
    add = new QPushButton(QStringLiteral("&Add"), page);
    add->setObjectName(QStringLiteral("add"));
    add->setAutoDefault(false);
    row->addWidget(add);
    row->addStretch();
    // Each call adds its label to the button row at once, so the order of the calls and of the
    // addWidget lines between them is the order on screen.
    auto total = [&](const char* labelName, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), page);
        l->setObjectName(QString::fromLatin1(labelName));
        row->addWidget(l);
        return l;
    };
    Label18 = total("Label18", "Gross Total");
    lblgtot = new QLabel(page);
    lblgtot->setObjectName(QStringLiteral("lblgtot"));
    lblgtot->setMinimumWidth(90);
    row->addWidget(lblgtot);
    Label6 = total("Label6", "Gross Total");
    tamt = new QLineEdit(page);
    tamt->setObjectName(QStringLiteral("tamt"));
    row->addWidget(tamt);
    Label7 = total("Label7", "Net Total");
    tnet = new QLineEdit(page);
    tnet->setObjectName(QStringLiteral("tnet"));
    row->addWidget(tnet);
    // The totals are worked out in code, so the clerk can neither type in these boxes nor tab into
    // them.
    for (QLineEdit* b : {tamt, tnet}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(120);
    }
    connect(add, &QPushButton::clicked, this, [this] { add_Click(); });
}

void frmisrcprod::wireGrid()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    // A letter typed first on a figure opens its box on the figure and is
    // dropped, as in the bill engine's number box.
    g->setFigureDropsLetter(true);
    // An empty answer keeps the cell closed. Column 0 holds the item code, and the other columns
    // of a line stay shut until it is filled, so that no figure is typed for a line without an
    // item.
    g->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (m_loading || !MSHFlexGrid1->isEnabled() || col + 1 > m_columns.count())
            return std::nullopt;
        if (col != 0 && MSHFlexGrid1->textMatrix(row, 0).trimmed().isEmpty())
            return std::nullopt;
        // Grid columns count from 0 and the column list from 1, hence the + 1 here and in the
        // handlers below: grid column 3 is described by entry 4.
        const common::GridBill& c = m_columns.item(col + 1);
        if (!c.colenable)
            return std::nullopt;
        if (c.typ == QLatin1String("D"))
            return ui::FlexGrid::EditorKind::Date;
        return c.typ == QLatin1String("N") ? ui::FlexGrid::EditorKind::Number : ui::FlexGrid::EditorKind::Text;
    });
    // Every figure of a line is a quantity, a weight or a rate: none below
    // zero, refused on its cell as the save refuses it.
    g->setFigureRangeFor([this](int, int col) -> std::optional<ui::FigureRange> {
        if (col + 1 > m_columns.count() || m_columns.item(col + 1).typ != QLatin1String("N"))
            return std::nullopt;
        return ui::kNotBelowZero;
    });
    // A key on the description moves on: the item check fills it.
    connect(g, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Only columns closed to typing are handled here; in an open column the key is left alone
        // and goes on to the editor.
        const int col = MSHFlexGrid1->col();
        if (col + 1 > m_columns.count() || m_columns.item(col + 1).colenable)
            return;
        // A line's item comes first: before it, a key elsewhere does nothing.
        if (col != 0 && MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), 0).trimmed().isEmpty()) {
            k = 0;
            return;
        }
        // Setting the key to 0 uses it up. The cursor then moves one column to the right, or stays
        // where it is in the last column.
        k = 0;
        if (col < MSHFlexGrid1->cols() - 1)
            MSHFlexGrid1->setCol(col + 1);
    });
    connect(g, &ui::FlexGrid::ValidateEdit, this, [this](int, int col, QString& text, bool& cancel) {
        if (col + 1 > m_columns.count())
            return;
        // While the check runs, m_editText points at the text being typed, which the grid cell
        // does not hold yet, so the check can read it and also replace it. It must be cleared
        // straight afterwards: the text belongs to this one event, and the checks take a null
        // pointer as the sign to read the cell instead.
        m_editText = &text;
        const bool ok = callRoutine(m_columns.item(col + 1).cvalid);
        m_editText = nullptr;
        cancel = !ok;
    });
    connect(g, &ui::FlexGrid::CellEdited, this, [this](int row, int col) { cellClosed(row, col); });
    g->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        // Going back from column 0 gives the pair -1, -1, which names no cell; the same pair is
        // returned below when the line is finished.
        if (!forward)
            return col > 0 ? std::pair{row, col - 1} : std::pair{-1, -1};
        // Columns at the end that take no typing (a rate shown) are passed by.
        int last = MSHFlexGrid1->cols() - 1;
        // With five columns of which the last is closed to typing, last drops from 4 to 3, so
        // leaving column 3 ends the line. The loop stops at the current column and never moves the
        // cursor backwards.
        while (last > col && last + 1 <= m_columns.count() && !m_columns.item(last + 1).colenable)
            --last;
        if (col < last)
            return {row, col + 1};
        // After the last column the Add button starts the next line.
        QTimer::singleShot(0, this, [this] { setFocusTo(add); });
        return {-1, -1};
    });
}

void frmisrcprod::mshflexgridLoad()
{
    loadLineGrid(MSHFlexGrid1, m_columns);
}

// Gives -1 for a field the column list does not hold; grosstot tests for that before it reads the
// amounts.
int frmisrcprod::gridCol(const QString& field) const
{
    return fieldCol(m_columns, field);
}

QString frmisrcprod::cellText(int row, const QString& field) const
{
    return MSHFlexGrid1->textOrEmpty(row, gridCol(field));
}

void frmisrcprod::setCellText(int row, const QString& field, const QString& text)
{
    MSHFlexGrid1->setTextAddingRows(row, gridCol(field), text);
}

// Walks up from the bottom past lines with a blank item code. The header row is never tested, so 0
// means that no line has an item; blank lines between filled ones are not looked for.
int frmisrcprod::lastItemRow() const
{
    int row = MSHFlexGrid1->rows() - 1;
    while (row > 0 && MSHFlexGrid1->textMatrix(row, 0).trimmed().isEmpty())
        --row;
    return row;
}

void frmisrcprod::registerRoutines()
{
    // These names may stand in the column settings but have nothing to check, so they share one
    // routine that accepts whatever is typed. Registering them keeps callRoutine from logging them
    // as unknown.
    auto accept = [] { return true; };
    for (const char* name : {"chkItemWhen", "chkdescWhen", "chkdescValid", "chkqtyWhen", "chkqty2When",
                             "chkqty3Valid", "chkqty3When", "chkrateWhen", "chkrateValid", "chkdiscpWhen",
                             "chkdiscWhen", "chkdiscValid"})
        m_routines.insert(QString::fromLatin1(name).toLower(), accept);
    // Keys are kept in lower case because callRoutine lowers the name before it looks it up; a key
    // with a capital in it would never be found.
    m_routines.insert(QStringLiteral("chkitemvalid"), [this] { return chkItemValid(); });
    m_routines.insert(QStringLiteral("chkqtyvalid"), [this] { return chkqtyValid(); });
    m_routines.insert(QStringLiteral("chkqty2valid"), [this] { return chkqty2Valid(); });
    m_routines.insert(QStringLiteral("chkvalidsitem"), [this] { return chkvalidsitem(); });
    m_routines.insert(QStringLiteral("chkexpiryvalid"), [this] { return chkexpiryValid(); });
}

// Runs the check a column names, ignoring case and outer spaces. A blank name accepts the cell. An
// unknown name is logged and accepted as well, so a wrong name in the settings does not lock the
// clerk in the cell.
bool frmisrcprod::callRoutine(const QString& name)
{
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return true;
    const auto it = m_routines.constFind(key);
    if (it == m_routines.constEnd()) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("No routine ") + name + QStringLiteral(" in the production form"),
                              false);
        return true;
    }
    return (*it)();
}

// Settles the item of the current line through the lookup and fills its description. It does not
// refuse: a code that is not found or not chosen leaves whatever the lookup returned, and an empty
// result clears the description and zeroes the quantities.
bool frmisrcprod::chkItemValid()
{
    const int row = MSHFlexGrid1->row();
    // During an edit the typed text counts; called outside one, the check falls back on the code
    // already in the cell.
    const QString entered = m_editText ? *m_editText : cellText(row, QStringLiteral("icode"));
    const bool hasQty2 = m_columns.contains(QStringLiteral("qty2"));
    if (entered.trimmed().isEmpty()) {
        setCellText(row, QStringLiteral("descr"), QString());
        setCellText(row, QStringLiteral("qty"), QStringLiteral("0"));
        if (hasQty2)
            setCellText(row, QStringLiteral("qty2"), QStringLiteral("0"));
        return true;
    }
    const bool present = common::toDouble(gDbConnection->scalar(
                             QStringLiteral("select count(1) from MediMast where code = ?"), {entered.trimmed()}))
                         > 0;
    // The list goes in with the names of the two wanted fields, and the lookup adds what it found
    // behind them. That is why the test further down asks for more than two entries before it
    // reads the last one.
    QVariantList fields{QStringLiteral("name"), QStringLiteral("grp")};
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("MediMast");
    a.listQuery = QStringLiteral("select code,name,balance,unitwt,grp from MediMast ");
    a.order = QStringLiteral("code");
    a.orders = QStringLiteral("CODE`NAME");
    a.wantFields = true;
    a.fields = &fields;
    a.addRoutine = QStringLiteral("addItem");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    // A code that exists is handed to the lookup as its value. For any other entry no value is
    // passed, and the clerk picks from the whole list or, when working by group, first picks a
    // group and then an item within it.
    if (present) {
        a.value = entered.trimmed();
        a.caption = QStringLiteral("Choose Items from  ");
    } else {
        a.caption = QStringLiteral("Choose Item  ");
        if (m_groupWise) {
            common::LookupArgs g = groupList(QStringLiteral("CODE`NAME"));
            const QString group = common::lookupCode(g);
            // The group code becomes part of the SQL text, so it is escaped; a quote inside the
            // code would otherwise end the literal early.
            a.listQuery = QStringLiteral("select code,name,balance,unitwt,grp from MediMast where grp='")
                          + common::sqlEscape(group) + QLatin1Char('\'');
            a.caption = QStringLiteral("Choose Items from group ") + group;
        }
    }
    const QString code = common::lookupCode(a);
    // Replacing the typed text here is what puts the chosen code into the cell when the edit
    // closes.
    if (m_editText)
        *m_editText = code;
    if (fields.size() > 2 && !code.isEmpty())
        setCellText(row, QStringLiteral("descr"), common::getToken(2, fields.last().toString(), QStringLiteral("`")));
    else
        setCellText(row, QStringLiteral("descr"), QString());
    if (code.isEmpty()) {
        setCellText(row, QStringLiteral("qty"), QStringLiteral("0"));
        if (hasQty2)
            setCellText(row, QStringLiteral("qty2"), QStringLiteral("0"));
        return true;
    }
    // A code other than the one typed starts the quantity again at 0, while the same code keeps
    // it: 12 stays 12, and a blank becomes 0. The comparison uses the text exactly as entered, so
    // a difference in case or spaces counts as a change.
    if (code != entered || common::toDouble(cellText(row, QStringLiteral("qty"))) == 0)
        setCellText(row, QStringLiteral("qty"), QStringLiteral("0"));
    return true;
}

// Derives qty2 from the quantity just entered and the item's unit weight. With quantity 10, unit
// weight 250 and a divisor of 1000, qty2 becomes 10 * 250 / 1000 = 2.5. Grids without a qty2
// column skip it.
bool frmisrcprod::chkqtyValid()
{
    if (!m_columns.contains(QStringLiteral("qty2")))
        return true;
    const int row = MSHFlexGrid1->row();
    const double q = common::toDouble(m_editText ? *m_editText : cellText(row, QStringLiteral("qty")));
    const QString s0 = cellText(row, QStringLiteral("qty2"));
    double s = common::toDouble(s0);
    const double u = common::toDouble(gDbConnection->scalar(QStringLiteral("select unitwt from MediMast where code = ?"),
                                                            {cellText(row, QStringLiteral("icode")).trimmed()}));
    QString text = numberText(s);
    // The order of the tests matters: without a unit weight nothing is worked out, a zero qty2 is
    // filled without a question, and only a figure already there brings up the question. On No,
    // that figure is written back as it was.
    if (u > 0
        && (s == 0
            || ui::dialogs().msgBox(QStringLiteral("do you want to change main qty"), ui::MsgButtons::YesNo,
                                    ui::MsgIcon::Question)
                   == ui::MsgResult::Yes))
        text = vb::format(q * u / m_divisor, QStringLiteral("###########.###"));
    setCellText(row, QStringLiteral("qty2"), text);
    return true;
}

// The reverse of chkqtyValid: qty follows from qty2. With qty2 at 2.5, a divisor of 1000 and unit
// weight 250, it is 2.5 * 1000 / 250 = 10, rounded. A quantity other than zero is replaced only
// after the clerk agrees.
bool frmisrcprod::chkqty2Valid()
{
    const int row = MSHFlexGrid1->row();
    const double s = common::toDouble(m_editText ? *m_editText : cellText(row, QStringLiteral("qty2")));
    double q = common::toDouble(cellText(row, QStringLiteral("qty")));
    const double u = common::toDouble(gDbConnection->scalar(QStringLiteral("select unitwt from MediMast where code = ?"),
                                                            {cellText(row, QStringLiteral("icode")).trimmed()}));
    if (u > 0
        && (q == 0
            || ui::dialogs().msgBox(QStringLiteral("do you want to change other qty"), ui::MsgButtons::YesNo,
                                    ui::MsgIcon::Question)
                   == ui::MsgResult::Yes))
        q = vb::round(s * m_divisor / u);
    setCellText(row, QStringLiteral("qty"), numberText(q));
    return true;
}

// Works only on text being typed, and a blank source item is allowed. Whatever the lookup returns
// takes the place of the typed text, so the check itself refuses nothing.
bool frmisrcprod::chkvalidsitem()
{
    if (!m_editText || m_editText->trimmed().isEmpty())
        return true;
    common::LookupArgs a;
    a.value = m_editText->trimmed();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("MediMast");
    a.listQuery = QStringLiteral("select code,name from MediMast ");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Choose Source Item ");
    *m_editText = common::lookupCode(a);
    return true;
}

// Brings the line record and the figures up to date after an edit. The order counts: blank figures
// become 0 first, then rate and amount are written to the grid, and only then does updateitem copy
// the row into its record. The gross total and the produced costs come last because they build on
// those results.
void frmisrcprod::cellClosed(int row, int col)
{
    settleLine(MSHFlexGrid1, m_columns, row, col);
    const bool jr = tc == QLatin1String("JR");
    if (jr)
        setCellText(row, QStringLiteral("amt"), calamtrowwise(row));
    if (tc == QLatin1String("FI") || tc == QLatin1String("IA"))
        showIssueValue(row);
    // Blanking the item code drops the line's record, though the row itself stays in the grid. In
    // other columns, or with a code present, the record is read afresh.
    if (col == 0 && MSHFlexGrid1->textMatrix(row, 0).trimmed().isEmpty())
        deleteitemtr(row);
    else
        updateitem(row);
    if (jr)
        grosstot();
    if (tc == QLatin1String("FR"))
        showProducedCosts();
}

void frmisrcprod::showIssueValue(int row)
{
    const QString item = cellText(row, QStringLiteral("icode")).trimmed();
    const QString batch = cellText(row, QStringLiteral("codefld1")).trimmed();
    // Valued as the receipt from factory values what this issue sends out.
    const double rate = item.isEmpty() ? 0
                                       : vb::roundHalfUp(issuedBatchCost(*gDbConnection, gStoreGroup.trimmed(), item, batch), 4);
    setCellText(row, QStringLiteral("Rate"), numberText(rate));
    setCellText(row, QStringLiteral("amt"),
                numberText(vb::roundHalfUp(common::toDouble(cellText(row, QStringLiteral("qty"))) * rate, 2)));
}

// Refuses an expiry date later than the ceiling that productionCost finds for the document as it
// stands. The ceiling itself is allowed: with 31/03/2026 as ceiling that day passes and 01/04/2026
// is refused. A blank date passes, and so does any date when there is no ceiling.
bool frmisrcprod::chkexpiryValid()
{
    if (!m_editText || m_editText->trimmed().isEmpty())
        return true;
    // The save holds the rule; this only tells the clerk at once.
    const QDateTime typed = cellDate(*m_editText);
    try {
        const ProducedCost p = productionCost(gatherDocument(), *gDbConnection);
        if (p.expiryCeiling.isValid() && typed.date() > p.expiryCeiling.date()) {
            ui::dialogs().msgBox(QStringLiteral("Expiry date of item '")
                                     + cellText(MSHFlexGrid1->row(), QStringLiteral("icode")).trimmed()
                                     + QStringLiteral("' cannot be later than ")
                                     + p.expiryCeiling.date().toString(kDateShown)
                                     + QStringLiteral(", the earliest expiry of the material issued for it"),
                                 ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            return false;
        }
    } catch (const common::Refusal&) {
        // An issue number the save will refuse: nothing to hold the date against yet.
    }
    return true;
}

// Shows the production cost on the lines of an FR document. While the window is loading it does
// nothing, and when the cost cannot be worked out it leaves the figures already shown.
void frmisrcprod::showProducedCosts()
{
    if (tc != QLatin1String("FR") || m_loading)
        return;
    ProducedCost p;
    try {
        p = productionCost(gatherDocument(), *gDbConnection);
    } catch (const common::Refusal&) {
        return;   // the save says why
    }
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
        const int row = it.key();
        if (it->Icode.trimmed().isEmpty())
            continue;
        // Only a blank expiry is filled with the ceiling; a date the clerk typed is kept. Cell and
        // record are both set here, because the copying in updateitem has already taken place.
        if (cellText(row, QStringLiteral("ExpiryDt")).trimmed().isEmpty() && p.expiryCeiling.isValid()) {
            setCellText(row, QStringLiteral("ExpiryDt"), p.expiryCeiling.date().toString(kDateShown));
            it->ExpiryDt = QDateTime(p.expiryCeiling.date(), QTime(0, 0));
        }
        // The rate depends on the whole document, so an edit on one line can change it on others;
        // that is why each line with an item is written again.
        it->Rate = producedLineRate(p, it->Icode, *gDbConnection);
        setCellText(row, QStringLiteral("Rate"), numberText(it->Rate));
    }
}

QString frmisrcprod::calamtrowwise(int row) const
{
    const double rate = common::toDouble(cellText(row, QStringLiteral("Rate")));
    const double qty = common::toDouble(cellText(row, QStringLiteral("qty")));
    // Brings the rate to two decimals before multiplying: 12.346 becomes 1235 hundredths, then
    // 12.35, and with quantity 3 the amount is 37.05.
    const double r = vb::round(rate * 100) * 100 / 10000;
    return vb::format(qty * r, QStringLiteral("#########.#0"));
}

// Gives the record of a grid row, adding an empty one on first use. The reference points into
// m_lines, so it must not be kept past a deleteitemtr for the same row.
itemtr& frmisrcprod::getItemtr(int row)
{
    if (!m_lines.contains(row))
        m_lines.insert(row, itemtr());
    return m_lines[row];
}

void frmisrcprod::deleteitemtr(int row)
{
    m_lines.remove(row);
}

// Codes are trimmed and dates go through cellDate. A field without a column in this grid keeps the
// value its record already had.
void frmisrcprod::updateitem(int row)
{
    readLine(getItemtr(row), MSHFlexGrid1, m_columns, row, true, &cellDate);
}

// Stamps the values of the document head on each line record. They are not read from the grid, so
// a change to the bill number, party or date reaches the lines only when this runs.
void frmisrcprod::updatebillcoll()
{
    const bool issue = tc == QLatin1String("FI") || tc == QLatin1String("IA");
    for (itemtr& t : m_lines) {
        t.billno = bno->text().trimmed();
        t.acode = cno->text().trimmed();
        t.idate = QDateTime(zuDate1->date(), QTime(0, 0));
        t.tc = tc;
        t.ri = issue ? QStringLiteral("I") : QStringLiteral("R");
        // On an issue the source item is the item itself; on other documents the value read from
        // the grid stays.
        if (issue)
            t.sitem = t.Icode;
        t.narr = narration;
    }
}

double frmisrcprod::sumqty() const
{
    return sumColumn(MSHFlexGrid1, m_columns, QStringLiteral("qty"));
}

// Empties the current line after the clerk confirms and drops its record. The row stays in the
// grid, so the keys of the other records still match their rows. The cursor then goes to the start
// of the next row, if there is one.
void frmisrcprod::DELENTRY()
{
    const int row = MSHFlexGrid1->row();
    if (!deleteLine(MSHFlexGrid1, m_columns, row, cellText(row, QStringLiteral("descr"))))
        return;
    deleteitemtr(row);
    if (row < MSHFlexGrid1->rows() - 1) {
        MSHFlexGrid1->setRowCol(row + 1, 0);
        setFocusTo(MSHFlexGrid1);
    }
}

// Starts the next line. Normally it opens the item cell for typing; with multiple selection it
// takes a code from the picker and enters it for the clerk.
void frmisrcprod::add_Click()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!g->isEnabled())
        return;
    // The empty line at the foot of the grid takes the next item.
    const int row = freeLine(g);
    g->setRowCol(row, 0);
    setFocusTo(g);
    if (!m_multiSelect) {
        g->editCell(ui::FlexGrid::EditorKind::Text, 32);
        return;
    }
    QString code;
    // Codes left from an earlier selection are used up first, one for each press of Add, and the
    // picker opens again only when none is left.
    if (!m_picked.isEmpty()) {
        code = m_picked.takeFirst();
    } else {
        common::LookupArgs a;
        a.value = QStringLiteral("xxxx");
        a.codeColumn = QStringLiteral("CODE");
        a.table = QStringLiteral("MediMast");
        a.listQuery = QStringLiteral("select CODE, NAME, RATE from MediMast");
        a.extraCondition = QStringLiteral("1 = 2");
        a.order = QStringLiteral("NAME");
        a.orders = QStringLiteral("CODE`NAME");
        a.caption = QStringLiteral("Choose Items  ");
        a.addRoutine = QStringLiteral("addItem");
        a.multiSelect = true;
        if (m_groupWise) {
            common::LookupArgs grp = groupList(QStringLiteral("CODE`NAME"));
            grp.value = QStringLiteral("xxx");
            grp.extraCondition = QStringLiteral("1 = 2");
            const QString group = common::lookupCode(grp);
            a.listQuery += QStringLiteral(" where grp = '") + common::sqlEscape(group) + QLatin1Char('\'');
            a.caption = QStringLiteral("Choose Items from group ") + group;
        }
        code = common::lookupCode(a);
        // The returned code is entered now and the others wait. If A1, A2 and A3 were picked and
        // A1 is returned, A2 and A3 are queued in that order for the next two presses.
        if (a.results)
            for (const QString& c : *a.results)
                if (c.compare(code, Qt::CaseInsensitive) != 0)
                    m_picked << c;
    }
    g->setTextMatrix(row, 0, code);
    // Opening the cell and committing it sends the code through the editing cycle, so the item
    // check and cellClosed can do their work; setting the text alone would leave the line without
    // its record.
    g->editCell(ui::FlexGrid::EditorKind::Text, 13);
    g->commitEdit();
}

} // namespace production
