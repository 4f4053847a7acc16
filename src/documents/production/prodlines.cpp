/*
 * Holds the steps that windows with a line grid share: setting up the grid from a column list,
 * reading a row into a record, emptying a line, and placing the cursor on a refused cell. It also
 * builds the arguments for the pick lists and runs the lookups that show a name beside a code. The
 * functions keep no state of their own; grid, columns and records come from the caller. Columns
 * are found by field name through the column list, so the same code serves grids with different
 * layouts.
 */
#include "documents/production/prodlines.h"

#include "common/globals.h"
#include "common/text.h"
#include "common/managercheck.h"
#include "controls/formservices.h"
#include "documents/production/billheadpage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VqForm.h"

#include <QDateEdit>
#include <QLineEdit>

#include <tuple>

namespace production {

void loadLineGrid(ui::FlexGrid* g, const common::GridBillColumns& cols)
{
    // An open editor belongs to a cell that is about to go, so it is closed before the grid is
    // cleared and resized.
    g->cancelEdit();
    int visible = 0;
    for (const common::GridBill& c : cols)
        if (c.visible)
            ++visible;
    g->clear();
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    // The grid has as many columns as are visible, so the ColIndex of a visible column must lie
    // below that count. With none visible one column remains, and it is given width 0 further
    // down.
    g->setCols(std::max(visible, 1));
    for (const common::GridBill& c : cols) {
        if (!c.visible)
            continue;
        g->setColWidth(c.ColIndex, c.Length * 100);
        g->setTextMatrix(0, c.ColIndex, c.cap);
        g->setColAlignment(c.ColIndex, c.typ == QLatin1String("N") ? 1 : 0);
    }
    if (visible == 0)
        g->setColWidth(0, 0);
    g->setRowCol(1, 0);
}

// The result -1 stands for a field without a column; callers must test for it before using it as a
// grid column.
int fieldCol(const common::GridBillColumns& cols, const QString& field)
{
    return cols.contains(field) ? cols.item(field).ColIndex : -1;
}

double sumColumn(const ui::FlexGrid* g, const common::GridBillColumns& cols, const QString& field)
{
    const int c = fieldCol(cols, field);
    double s = 0;
    if (c >= 0)
        for (int r = 1; r < g->rows(); ++r)
            s += common::toDouble(g->textMatrix(r, c));
    return s;
}

// Looks only at the last row: if its item cell is blank that row is used, otherwise one is added.
// With rows 0 to 3 and an item in row 3, the grid grows to five rows and 4 is returned. Blank rows
// higher up are not reused.
int freeLine(ui::FlexGrid* g)
{
    int row = g->rows() - 1;
    if (row < 1 || !g->textMatrix(row, 0).trimmed().isEmpty()) {
        g->setRows(g->rows() + 1);
        row = g->rows() - 1;
    }
    return row;
}

// Copies a grid row into a record by matching column names in capitals. Fields that no column
// names are left untouched, so a record can carry values that the grid does not show. The caller
// chooses how dates are read and whether codes are trimmed.
void readLine(itemtr& t, const ui::FlexGrid* g, const common::GridBillColumns& cols, int row, bool trimCodes,
              QDateTime (*readDate)(const QString&))
{
    // The text fields (codes marked), the number fields, by column name.
    struct Text {
        const char* name;
        QString itemtr::*field;
        bool code;
    };
    // A new text or number field needs only an entry here and its member in itemtr; the name must
    // be in capitals, because the column name is raised before the comparison.
    static const Text texts[] = {
        {"ICODE", &itemtr::Icode, true}, {"DESCR", &itemtr::desc, false}, {"CODEFLD1", &itemtr::codefld1, true},
        {"CODEFLD2", &itemtr::codefld2, true}, {"CODEFLD3", &itemtr::codefld3, true}, {"FLD1", &itemtr::fld1, false},
        {"FLD2", &itemtr::fld2, false}, {"SITEM", &itemtr::sitem, true}};
    static const std::pair<const char*, double itemtr::*> numbers[] = {
        {"QTY", &itemtr::QTY}, {"QTY2", &itemtr::qty2}, {"QTY3", &itemtr::qty3}, {"RATE", &itemtr::Rate},
        {"AMT", &itemtr::amt}};
    for (const common::GridBill& c : cols) {
        const QString v = g->textMatrix(row, c.ColIndex);
        const QString f = c.Fname.toUpper();
        for (const Text& x : texts)
            if (f == QLatin1String(x.name))
                t.*x.field = x.code && trimCodes ? v.trimmed() : v;
        for (const auto& [name, field] : numbers)
            if (f == QLatin1String(name))
                t.*field = common::toDouble(v);
        if (f == QLatin1String("EXPIRYDT") || f == QLatin1String("EXPDT"))
            t.ExpiryDt = readDate(v);
    }
}

// Turns blank figures into 0 after an edit. An edit in the item column also clears the row's
// colours, which takes away the red that deleteLine painted once the row is used again.
void settleLine(ui::FlexGrid* g, const common::GridBillColumns& cols, int row, int col)
{
    for (const common::GridBill& c : cols)
        if (c.typ == QLatin1String("N") && g->textMatrix(row, c.ColIndex).trimmed().isEmpty())
            g->setTextMatrix(row, c.ColIndex, QStringLiteral("0"));
    if (col == 0)
        for (int c = 0; c < g->cols(); ++c)
            g->setCellBackColorAt(row, c, QColor());
}

// Asks first and returns true only when the line was emptied, which tells the caller to drop its
// own record. The header row is refused without a question. The row is blanked and painted red,
// not removed, so the rows below keep their numbers.
bool deleteLine(ui::FlexGrid* g, const common::GridBillColumns& cols, int row, const QString& desc)
{
    if (row < 1
        || ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete the entry ") + desc,
                                ui::MsgButtons::YesNo, ui::MsgIcon::Question)
               != ui::MsgResult::Yes)
        return false;
    for (const common::GridBill& c : cols) {
        g->setTextMatrix(row, c.ColIndex, c.typ == QLatin1String("N") ? QStringLiteral("0") : QString());
        g->setCellBackColorAt(row, c.ColIndex, QColor(255, 0, 0));
    }
    return true;
}

bool placeRefusal(ui::VqForm& form, ui::FlexGrid* g, const common::GridBillColumns& cols,
                  const common::RefusalPlace& at, const QList<int>& rows, const QList<itemtr>& lines)
{
    int row = -1;
    for (int n = 0; n < rows.size() && n < lines.size(); ++n) {
        const itemtr& l = lines[n];
        // A line number decides alone. Without one the item must match, and the batch too if one
        // is given, both ignoring case; where several lines fit, the last one is taken.
        if (at.line >= 0 ? n == at.line
                         : !at.item.isEmpty() && l.Icode.trimmed().compare(at.item, Qt::CaseInsensitive) == 0
                               && (at.batch.isEmpty() || l.codefld1.trimmed().compare(at.batch, Qt::CaseInsensitive) == 0))
            row = rows[n];
    }
    if (row < 1)
        return false;
    const int named = at.field.isEmpty() ? -1 : fieldCol(cols, at.field);
    // Without a known field the cursor goes to the quantity, and to column 0 when there is no
    // quantity column.
    common::placeGridCursor(g, row, named >= 0 ? named : std::max(0, fieldCol(cols, QStringLiteral("qty"))));
    form.setFocusTo(g);
    return true;
}

bool checkDocDate(ui::VqForm& form, QDateEdit* box)
{
    const QDate d = box->date();
    // The limit applies only when it is set, and the limit day itself passes. It is tested before
    // the period, and either refusal puts the focus back on the date box.
    if (gMaxDocDate.isValid() && d > gMaxDocDate) {
        form.setFocusTo(box);
        return false;
    }
    if (common::isDateInPeriod(QVariant(QDateTime(d, QTime(0, 0)))))
        return true;
    ui::dialogs().msgBox(common::datePeriodMessage());
    form.setFocusTo(box);
    return false;
}

void focusPageStart(ui::VqForm& form, ui::FlexGrid* g, const BillHeadPage& heads, int page)
{
    if (page == 0) {
        if (g->rows() > 1)
            g->setRowCol(1, 0);
        form.setFocusTo(g);
        return;
    }
    if (QWidget* first = heads.firstBox())
        form.setFocusTo(first);
}

common::LookupArgs pickList(const QString& table, const QString& codeColumn, const QString& listQuery,
                            const QString& order, const QString& orders, const QString& caption)
{
    common::LookupArgs a;
    // Both lists must name the values in the same order; they are all strings, so a swapped pair
    // would compile and fill the wrong members.
    std::tie(a.table, a.codeColumn, a.listQuery, a.order, a.orders, a.caption) =
        std::tie(table, codeColumn, listQuery, order, orders, caption);
    return a;
}

common::LookupArgs storeBillList(const QString& tc, const QString& columns, const QString& caption)
{
    // The document type is escaped because it stands inside an SQL literal; the columns go in as
    // given and must be a valid select list.
    common::LookupArgs a = pickList(QStringLiteral("StoreBill"), QStringLiteral("billno"),
                                    QStringLiteral("select ") + columns + QStringLiteral(" from StoreBill where tc = '")
                                        + common::escapeQuotes(tc) + QStringLiteral("'"),
                                    QStringLiteral("billno"), QStringLiteral("billno`StoreDate"), caption);
    a.value = QStringLiteral("XX");
    return a;
}

common::LookupArgs billSeriesList()
{
    common::LookupArgs a = pickList(QStringLiteral("billseries"), QStringLiteral("code"),
                                    QStringLiteral("select * from billseries"), QStringLiteral("code"), QString(),
                                    QStringLiteral("Search form"));
    a.value = QStringLiteral("xxxx");
    return a;
}

common::LookupArgs groupList(const QString& orders)
{
    return pickList(QStringLiteral("IGROUP"), QStringLiteral("CODE"), QStringLiteral("select * from IGROUP"),
                    QStringLiteral("NAME"), orders, QStringLiteral("Choose Group "));
}

namespace {

// The pick list of a master by its code and name columns.
common::LookupArgs namedList(QLineEdit* box, const QString& table, const QString& codeColumn,
                             const QString& nameColumn, const QString& listQuery, const QString& caption,
                             QVariantList* fields)
{
    common::LookupArgs a =
        pickList(table, codeColumn, listQuery, nameColumn, codeColumn + QLatin1Char('`') + nameColumn, caption);
    a.value = box->text().trimmed();
    a.wantFields = true;
    // The lookup writes into the caller's list through this pointer, so that list must live until
    // lookupCode has returned.
    a.fields = fields;
    return a;
}

} // namespace

// Puts the code from the lookup into the box in any case, and returns the name only if one was
// found. The list starts with one field name, so a size of two means that the lookup added its
// value.
std::optional<QString> lookUpNamed(QLineEdit* box, const QString& table, const QString& codeColumn,
                                   const QString& nameColumn, const QString& listQuery, const QString& caption)
{
    QVariantList fields{nameColumn};
    common::LookupArgs a = namedList(box, table, codeColumn, nameColumn, listQuery, caption, &fields);
    box->setText(common::lookupCode(a));
    if (fields.size() != 2)
        return std::nullopt;
    return fields.last().toString();
}

void lookUpClient(QLineEdit* code, QLineEdit* name, const QString& listQuery, QObject* callingForm)
{
    // Three field names go in, so the found values are the fourth entry, joined by backticks; the
    // name is taken from them as token 2.
    QVariantList fields{QStringLiteral("name"), QStringLiteral("grp"), QStringLiteral("balance")};
    common::LookupArgs a = namedList(code, QStringLiteral("CLIENT"), QStringLiteral("CODE"), QStringLiteral("NAME"),
                                     listQuery, QStringLiteral("Choose The Client Code"), &fields);
    a.addRoutine = QStringLiteral("addClient");
    if (callingForm)
        a.callingForm = QVariant::fromValue(callingForm);
    a.returnControl = code;
    const QString found = common::lookupCode(a);
    code->setText(found);
    // No client found or chosen: no name rather than a column's name.
    name->setText(found.isEmpty() || fields.size() < 4
                      ? QString()
                      : common::getToken(2, common::toText(fields.last()), QStringLiteral("`")));
}

} // namespace production
