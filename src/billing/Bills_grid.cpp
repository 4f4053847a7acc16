// The item grid of the bill form: grid layout, the line record of each
// worked row, line amounts and the bill totals.
#include "billing/Bills.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace billing {

namespace {

QString plain(double v)
{
    return common::toText(QVariant(v));
}

// Dates up to 1 January 1900 count as no date, so the expiry column shows a blank instead of that
// day.
bool isZeroDate(const QDateTime& d)
{
    return !d.isValid() || d.date() <= QDate(1900, 1, 1);
}

// One grid column and the line record field it holds.
struct FieldMap {
    const char* fname;
    QString (*get)(const itemtr&);
    void (*set)(itemtr&, const QString&);
};

// F is the column name and M the record member. Each macro makes the getter and setter together,
// so both directions use the same member.
#define TEXT_FIELD(F, M) \
    {F, [](const itemtr& l) { return l.M; }, [](itemtr& l, const QString& t) { l.M = t; }}
#define NUM_FIELD(F, M) \
    {F, [](const itemtr& l) { return plain(l.M); }, [](itemtr& l, const QString& t) { l.M = common::toDouble(t); }}

// The single link between grid columns and line records. A column whose name is not listed here
// can be shown and typed in, but readRow passes it over and its text never reaches the record.
const FieldMap kFields[] = {
    TEXT_FIELD("icode", Icode),
    TEXT_FIELD("desc", desc),
    NUM_FIELD("rate", Rate),
    NUM_FIELD("qty", QTY),
    NUM_FIELD("amt", amt),
    NUM_FIELD("disc", disc),
    NUM_FIELD("discp", Discp),
    NUM_FIELD("addp", addp),
    TEXT_FIELD("fld1", fld1),
    TEXT_FIELD("fld2", fld2),
    TEXT_FIELD("fld3", fld3),
    TEXT_FIELD("codefld1", codefld1),
    TEXT_FIELD("codefld2", codefld2),
    TEXT_FIELD("codefld3", codefld3),
    TEXT_FIELD("saleac", saleac),
    NUM_FIELD("qty2", qty2),
    NUM_FIELD("qty3", qty3),
    {"sno", [](const itemtr& l) { return QString::number(l.Sno); },
     [](itemtr& l, const QString& t) { l.Sno = qint16(vb::round(common::toDouble(t))); }},
    TEXT_FIELD("igrp", igrp),
    {"expdt",
     [](const itemtr& l) {
         return isZeroDate(l.ExpiryDt) ? QString() : vb::format(l.ExpiryDt, QStringLiteral("dd/MMM/yyyy"));
     },
     [](itemtr& l, const QString& t) { l.ExpiryDt = common::toDate(t, vb::zeroDateTime()); }},
    NUM_FIELD("qtyperpack", QtyPerPack),
    TEXT_FIELD("typepack", TYPEPACK),
    TEXT_FIELD("purcbillno", purcbillno),
    TEXT_FIELD("FREEWITH", FREEWITH),
    {"ISFREE", [](const itemtr& l) { return l.ISFREE ? QStringLiteral("Y") : QString(); },
     [](itemtr& l, const QString& t) { l.ISFREE = common::isYes(t); }},
    TEXT_FIELD("orderno", ORDERNO),
    TEXT_FIELD("warranty", warranty),
    TEXT_FIELD("chlno", chlno),
    TEXT_FIELD("scheme", scheme),
    NUM_FIELD("taxp", TaxP),
    TEXT_FIELD("IndentCode", IndentNo),
};

#undef TEXT_FIELD
#undef NUM_FIELD

// Returns a pointer into the static table, which stays valid for the whole run, or null for an
// unknown name; callers test for that.
const FieldMap* fieldMap(const QString& fname)
{
    for (const FieldMap& f : kFields)
        if (fname.compare(QLatin1String(f.fname), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

QString lineFieldText(const itemtr& line, const QString& fname)
{
    const FieldMap* f = fieldMap(fname);
    return f ? f->get(line) : QString();
}

// Returns -1 when the bill is set up without that column. Many columns are optional, so code that
// depends on one tests for this first.
int Bills::gridCol(const QString& field) const
{
    return m_columns.contains(field) ? m_columns.item(field).ColIndex : -1;
}

QString Bills::cellText(int row, const QString& field) const
{
    return MSHFlexGrid1->textOrEmpty(row, gridCol(field));
}

void Bills::setCellText(int row, const QString& field, const QString& text)
{
    MSHFlexGrid1->setTextAddingRows(row, gridCol(field), text);
}

double Bills::cellValue(int row, const QString& field) const
{
    return common::toDouble(cellText(row, field));
}

void Bills::resetGridColumns()
{
    mshflexgridLoad();
}

// Empties the grid to a heading row and one blank line. m_columns must be filled beforehand, as it
// gives the number, captions and widths of the columns.
void Bills::mshflexgridLoad()
{
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    // Even with no columns set up the grid keeps one, so column 0 can still be selected below.
    MSHFlexGrid1->setCols(std::max<int>(1, int(m_columns.count())));
    MSHFlexGrid1->setFixedCols(0);
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        MSHFlexGrid1->setTextMatrix(1, c, QString());
    // The column collection counts from 1 while ColIndex is the grid's own position counted from
    // 0, so the loop index is never used as a grid column.
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        MSHFlexGrid1->setTextMatrix(0, c.ColIndex, c.cap);
        // The set length is scaled by 100: a length of 12 gives a width of 1200.
        MSHFlexGrid1->setColWidth(c.ColIndex, c.Length * 100);
    }
    MSHFlexGrid1->setRow(1);
    // With serial numbers on, the cursor starts past column 0 if there is a second column.
    MSHFlexGrid1->setCol(syisrqsno && MSHFlexGrid1->cols() > 1 ? 1 : 0);
    // Records are keyed by grid row, so once the rows are emptied the old ones would attach
    // themselves to new lines.
    m_records.clear();
}

// Creates an empty record when the row has none. That has an effect beyond memory, since
// rowHoldsLine may then count a row without a code as a line; to ask only whether a record exists,
// use contains. The reference must not be held across a removal or deleteLine.
itemtr& Bills::getItemtr(int row)
{
    auto it = m_records.find(row);
    if (it == m_records.end())
        it = m_records.insert(row, itemtr{});
    return it.value();
}

void Bills::readRow(int row, itemtr& l) const
{
    // Only the fields the grid shows are taken from it; whatever else the
    // record holds (a loaded line's other fields) stays as it is.
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        if (const FieldMap* f = fieldMap(c.Fname))
            f->set(l, MSHFlexGrid1->textMatrix(row, c.ColIndex));
    }
}

bool Bills::rowHoldsLine(int row) const
{
    if (row < 1 || row >= MSHFlexGrid1->rows())
        return false;
    // An item code alone makes the row a line, with or without a record.
    if (gridCol(QStringLiteral("icode")) >= 0 && !cellText(row, QStringLiteral("icode")).trimmed().isEmpty())
        return true;
    // A row without a code is a line only while a record stands for it and
    // the grid still shows something on it other than blanks and zeros.
    if (!m_records.contains(row))
        return false;
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const QString t = MSHFlexGrid1->textMatrix(row, m_columns.item(i).ColIndex).trimmed();
        // Made up of nothing but zeros and points, so 0.00 counts as nothing while 0.50 counts as
        // content. An empty text passes this test too, which is why emptiness is tested
        // separately.
        const bool zero = std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch == u'0' || ch == u'.'; });
        if (!t.isEmpty() && !zero)
            return true;
    }
    return false;
}

// Copies the row into its record, creating one if need be. Row 0 holds the captions and never gets
// a record.
void Bills::updateitem(int row)
{
    if (row < 1)
        return;
    readRow(row, getItemtr(row));
    if (syisrqsno && gridCol(QStringLiteral("sno")) >= 0)
        setCellText(row, QStringLiteral("sno"), QString::number(row));
}

// Drops the record alone; the grid text and the rows below stay put. deleteLine is the one that
// closes the gap.
void Bills::deleteitemtr(int row)
{
    m_records.remove(row);
}

// Brings the records level with the grid and stamps the header's values on each line.
void Bills::updatebillcoll()
{
    const QString t = tc.trimmed().toUpper();
    // Gives the letter stored for each bill type. A type not listed yields an empty text.
    static const QHash<QString, QString> ri{{"SA", "I"}, {"PU", "R"}, {"SR", "R"}, {"PR", "I"},
                                           {"CG", "R"}, {"CS", "I"}, {"OS", "X"}};
    const QDateTime day(zuDate1->date(), QTime(0, 0));
    // The grid is what is saved: every row showing a line has its record
    // brought up to what the row shows, and no record outlives its line.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (rowHoldsLine(r))
            readRow(r, getItemtr(r));
    // Erasing returns the next entry, so the loop steps forward itself only when a record is kept.
    // Records whose row is no longer in the grid go too, because rowHoldsLine refuses rows out of
    // range.
    for (auto it = m_records.begin(); it != m_records.end();)
        it = rowHoldsLine(it.key()) ? std::next(it) : m_records.erase(it);
    for (itemtr& l : m_records) {
        l.billno = bno->text();
        l.acode = cno->text();
        l.idate = day;
        l.tc = tc;
        // An account set on the line wins; the header's account only fills a blank.
        if (l.saleac.trimmed().isEmpty())
            l.saleac = sac->text();
        l.ri = ri.value(t);
        if (t == QLatin1String("PU"))
            l.prvbillno.clear();
        l.narr = narration;
        // Has to follow the lookup above, because it overrides it: an SA line that carries a
        // challan number ends with O, not I.
        if (flag(QStringLiteral("syischbase")) && !l.chlno.trimmed().isEmpty())
            l.ri = QStringLiteral("O");
    }
}

ItemLines Bills::lines() const
{
    // Read from the grid at the time of asking, so no edit that ended
    // without its row being copied (a list left with Esc, a key the check
    // refused) can make the lines differ from what the grid shows.
    ItemLines out;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        if (!rowHoldsLine(r))
            continue;
        // Works on a copy, or on a blank record if the row has none, so the stored records are
        // untouched. The header's values in it are as fresh as the last updatebillcoll.
        itemtr l = m_records.value(r);
        readRow(r, l);
        out << l;
    }
    return out;
}

// Uses the same test as lines, so the count agrees with the number of lines that one returns.
int Bills::lineCount() const
{
    int n = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        n += rowHoldsLine(r) ? 1 : 0;
    return n;
}

// Returns the line amount as text and leaves the amount cell for the caller to fill. In one case
// it does rewrite the rate cell.
QString Bills::calamtrowwise(int row, int colno)
{
    const int amtCol = gridCol(QStringLiteral("amt"));
    double amount = 0;
    // Where amounts may be edited, one just typed is taken as it stands instead of being worked
    // out again. The test for a column not below 0 keeps a missing amount column, which is -1,
    // from matching a caller that names no column.
    if (flag(QStringLiteral("syiseditamt")) && colno >= 0 && colno == amtCol) {
        amount = cellValue(row, QStringLiteral("amt"));
        return vb::format(amount, QStringLiteral("#########.#0"));
    }
    const double discp = cellValue(row, QStringLiteral("discp"));
    const double addp = cellValue(row, QStringLiteral("addp"));
    double rate = cellValue(row, QStringLiteral("rate"));
    // The setting picks which quantity is multiplied by the rate. If the second or third is asked
    // for but has no column, the first is used.
    const QString mul = m_texts.value(QStringLiteral("syppamtmul")).trimmed();
    QString qtyField = QStringLiteral("qty");
    if (mul == QLatin1String("2") && gridCol(QStringLiteral("qty2")) >= 0)
        qtyField = QStringLiteral("qty2");
    else if (mul == QLatin1String("3") && gridCol(QStringLiteral("qty3")) >= 0)
        qtyField = QStringLiteral("qty3");
    const double qty = cellValue(row, qtyField);
    const QString mode = dprnd;
    double t = 0;
    // The modes differ in where the discount is rounded. For 10 units at 99.99 less 5 percent, N
    // gives 49.995 with no rounding, D cuts 499.95 to 499 and gives 49.90, and otherwise the
    // 4.9995 per unit becomes 5.00 and gives 50.00.
    if (mode == QLatin1String("N"))
        t = qty * discp * rate / 100;
    else if (mode == QLatin1String("D"))
        t = qty * std::floor(discp * rate) / 100;
    else
        t = qty * vb::roundHalfUp(discp * rate / 100, 2);
    const bool hasDisc = gridCol(QStringLiteral("disc")) >= 0;
    // A discount typed on the line is an amount for the whole line and replaces the one from the
    // percentage. A typed 0 counts as typed; only a blank falls back.
    const double discount = hasDisc && !cellText(row, QStringLiteral("disc")).trimmed().isEmpty()
                                ? cellValue(row, QStringLiteral("disc"))
                                : t;
    if (syisbilltype == QLatin1String("2")) {
        // The units are taken from the fourth column by position, not by field name, so for this
        // bill type the column order matters.
        const double units = MSHFlexGrid1->cols() > 3 ? common::toDouble(MSHFlexGrid1->textMatrix(row, 3)) : 0;
        // Part units are charged as whole ones: 2.3 units at 100 come to 300 before the discount.
        amount = rate * std::ceil(units) - discount;
    } else if (hasDisc) {
        // With a discount column in the grid the addition percentage plays no part in the amount.
        amount = qty * rate - discount;
    } else if (mode == QLatin1String("N")) {
        if (m_texts.value(QStringLiteral("syprogtype")) == QLatin1String("QYNOTA") && addp < 0) {
            // The typed rate includes the addition: keep the amount at that
            // rate and store the base rate.
            const double base = rate * 100 / (std::fabs(addp) + 100);
            // A typed rate of 110 with an addition of -10 stores 110 * 100 / 110 = 100, while two
            // units still come to 220 before discount, because rate keeps the typed figure.
            setCellText(row, QStringLiteral("rate"), vb::format(base, QStringLiteral("############0.#0")));
            amount = qty * rate - qty * discp * rate / 100;
        } else {
            // The addition is taken on the discounted amount: 2 at 100 less 10 percent is 180, and
            // 5 percent more makes 189.
            amount = (qty * rate - qty * discp * rate / 100) * (addp + 100) / 100;
        }
    } else if (mode == QLatin1String("D")) {
        // The discounted unit price is cut, not rounded, to hundredths: 95 * 99.99 = 9499.05
        // becomes 9499, and 10 units give 949.90. No addition is applied in this mode.
        amount = qty * std::floor((100 - discp) * rate) / 100;
    } else {
        // Rounding the product of percentage and rate rounds the unit price to hundredths.
        // Dividing by 10000 undoes both percentages: 10 * 9499 * 105 / 10000 = 997.395 with an
        // addition of 5.
        amount = qty * vb::round((100 - discp) * rate) * (addp + 100) / 10000;
    }
    // Comes last so that the whole line is rounded once, after discount and addition.
    if (flag(QStringLiteral("syisroiamt")))
        amount = vb::round(amount);
    return vb::format(amount, QStringLiteral("#########.#0"));
}

double Bills::sumColumn(const QString& field) const
{
    double total = 0;
    if (gridCol(field) < 0)
        return 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        total += cellValue(r, field);
    return total;
}

// Adds up what the cells show, so the amount cells must be up to date before the call; nothing is
// recalculated here.
void Bills::grosstot()
{
    double gross = 0, qty = 0, free = 0;
    std::vector<LineTax> taxes;
    const bool hasTax = gridCol(QStringLiteral("taxp")) >= 0 && gridCol(QStringLiteral("icode")) >= 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        const double amt = cellValue(r, QStringLiteral("amt"));
        gross += amt;
        qty += cellValue(r, QStringLiteral("qty"));
        // Free pieces are counted separately but stay in the total quantity: a 10 and a free 2
        // give 12 in all and 2 free.
        if (syschcor && cellText(r, QStringLiteral("ISFREE")).trimmed().toUpper() == QLatin1String("Y"))
            free += cellValue(r, QStringLiteral("qty"));
        // Only rows with an item code give a tax entry, whereas the gross takes in the amount of
        // every row.
        if (hasTax && !cellText(r, QStringLiteral("icode")).trimmed().isEmpty())
            taxes.push_back(LineTax{amt, cellValue(r, QStringLiteral("taxp"))});
    }
    if (syschcor) {
        LBLFQT->setVisible(true);
        LBLFQT->setText(plain(free));
    }
    // Rounds the sum, not its parts, so the amounts in the tax entries may differ from the gross
    // by the rounding.
    if (syisrgamt)
        gross = vb::round(gross);
    lblgtot->setText(vb::format(gross, QStringLiteral("#,##0.00")));
    setGridTotals(gross, qty, taxes);
}

void Bills::add_Click()
{
    // The heading is counted among the rows, so the old count is the index of the row about to be
    // added.
    const int row = MSHFlexGrid1->rows();
    MSHFlexGrid1->setRows(row + 1);
    MSHFlexGrid1->setRow(row);
    const int icodeCol = gridCol(QStringLiteral("icode"));
    const int barCol = gridCol(QStringLiteral("BARCODE"));
    // The bar code column is the starting point only when no chosen codes are waiting; those have
    // to go into the code column.
    if (sygmbar == QLatin1String("Y") && pendsel.isEmpty() && barCol >= 0)
        MSHFlexGrid1->setCol(barCol);
    else
        MSHFlexGrid1->setCol(icodeCol >= 0 ? icodeCol : 0);
    // The third and fourth characters of the setting become part of another setting's name: from
    // abcdef the name would be sycdcodereq.
    const QString infix = roundSetting().mid(2, 2);
    if (icodeCol >= 0 && !pendsel.isEmpty() && flag(QStringLiteral("sy") + infix + QStringLiteral("codereq"))) {
        // The next code of the last multiple choice goes on the new row and
        // is checked as if typed.
        const QString code = pendsel.takeFirst();
        MSHFlexGrid1->setTextMatrix(row, icodeCol, code);
        // The editor is opened on the new cell first, then given the code, then left, because
        // leaving it is what sets off the check of a typed code.
        MSHFlexGridEdit(Text1, 13, false, QStringLiteral("N"));
        Text1->setText(code);
        leaveEditor();
        return;
    }
    setFocusTo(MSHFlexGrid1);
}

// Fills a row from code as if it had been entered: cells first, then amount, record and totals,
// each step reading what the one before it wrote.
void Bills::setLine(int row, const QString& icode, double qty, double rate, const QString& batch)
{
    if (MSHFlexGrid1->rows() <= row)
        MSHFlexGrid1->setRows(row + 1);
    setCellText(row, QStringLiteral("sno"), QString::number(row));
    setCellText(row, QStringLiteral("icode"), icode);
    // The table name is joined into the text because SQL takes no parameter for it; the code
    // itself is bound.
    if (!icode.isEmpty() && gDbConnection)
        setCellText(row, QStringLiteral("desc"),
                    common::toText(gDbConnection->scalar(QStringLiteral("select name from ") + itemTable + QStringLiteral(" where code = ?"), {icode})));
    setCellText(row, QStringLiteral("qty"), plain(qty));
    setCellText(row, QStringLiteral("rate"), plain(rate));
    if (!batch.isEmpty())
        setCellText(row, QStringLiteral("codefld1"), batch);
    // Must come after quantity and rate, since the calculation reads them back from the cells.
    setCellText(row, QStringLiteral("amt"), calamtrowwise(row));
    updateitem(row);
    // Keeps a blank row under the last line for the next entry: filling row 4 of 5 rows makes 6.
    if (row == MSHFlexGrid1->rows() - 1 && !icode.isEmpty())
        MSHFlexGrid1->setRows(row + 2);
    grosstot();
}

void Bills::deleteLine(int row)
{
    // Removes the row itself: the lines below move up with their records.
    if (row < 1 || row >= MSHFlexGrid1->rows())
        return;
    for (int r = row; r < MSHFlexGrid1->rows() - 1; ++r)
        for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
            MSHFlexGrid1->setTextMatrix(r, c, MSHFlexGrid1->textMatrix(r + 1, c));
    // The grid never falls below the heading and one row, so a sole line is blanked instead of
    // removed.
    if (MSHFlexGrid1->rows() > 2)
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() - 1);
    else
        for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
            MSHFlexGrid1->setTextMatrix(1, c, QString());
    // Rebuilt in a new map because the keys are row numbers. Deleting row 3 drops its record and
    // moves those of rows 4 and 5 to 3 and 4, in step with the text moved above.
    QMap<int, itemtr> moved;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        if (it.key() != row)
            moved.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    m_records = moved;
    // The serial number follows the row, so it is renewed in the record and in the cell alike.
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        it->Sno = qint16(it.key());
        setCellText(it.key(), QStringLiteral("sno"), QString::number(it.key()));
    }
    grosstot();
}

void Bills::cmdmultok_Click(bool multiply, double factor)
{
    if (factor == 0) {
        ui::dialogs().msgBox(QStringLiteral("Multiply/Divide cannot be Zero"));
        return;
    }
    const int rateCol = gridCol(QStringLiteral("rate"));
    const int amtCol = gridCol(QStringLiteral("amt"));
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        // Rate and amount are both scaled as they stand, and the amount is not worked out again.
        // Multiplying by 2 turns 12.5 and 125 into 25 and 250. A column the grid lacks is skipped.
        for (int c : {rateCol, amtCol}) {
            if (c < 0)
                continue;
            const double v = common::toDouble(MSHFlexGrid1->textMatrix(r, c));
            MSHFlexGrid1->setTextMatrix(r, c,
                                        vb::format(multiply ? v * factor : v / factor, QStringLiteral("###########.##")));
        }
        // Blank rows are passed over, because updateitem would create a record for them.
        if (m_records.contains(r) || !cellText(r, QStringLiteral("icode")).isEmpty())
            updateitem(r);
    }
    grosstot();
    for (qsizetype i = 1; i <= m_heads.count(); ++i) {
        billhd& h = m_heads.item(i);
        // Only heads of type N that have a box are scaled.
        if (h.typ != QLatin1String("N") || !h.cntVal)
            continue;
        const double v = figureIn(h.cntVal);
        h.cntVal->setText(common::toText(QVariant(multiply ? v * factor : v / factor)));
        // Read back from the box, so the stored amount is the figure shown there and not the
        // unrounded product.
        h.cntAmt.assignValue(figureIn(h.cntVal));
    }
    // Comes after the gross and the heads have been scaled, so the net amount is worked out from
    // the new figures.
    updtNetAmt();
}

} // namespace billing
