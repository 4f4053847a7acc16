// The item grid of the document form: line records, the columns' checks
// called by name, the commit of a cell, line amounts and the gross total.
#include "documents/production/bytc/frmTcDoc.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "documents/production/prodlines.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "store/batches/batchchooser.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace prodbytc {

namespace {
// Stands between the parts of a looked-up record's text; chkItemValid cuts the description out
// with it.
const QString kBackquote = QStringLiteral("`");

// An expiry cell as the line keeps it: the empty date when blank.
QDateTime expiryOf(const QString& text)
{
    return common::toDate(text, vb::zeroDateTime());
}
} // namespace

// Fills the table that validateCell and callRoutine search. Keys are kept in lower case because
// both lower the name before looking, so a name added in mixed case would not be found. A routine
// gets the cell's text by pointer and may rewrite it.
void frmTcDoc::registerRoutines()
{
    // These names accept whatever the cell holds and leave it as it is.
    auto yes = [](QString*) { return true; };
    for (const char* n : {"chkItemWhen", "chkdescWhen", "chkdescValid", "chkqtyWhen", "chkqty2When", "chkqty3When",
                          "chkqty2Valid", "chkqty3Valid", "chkrateWhen", "chkrateValid", "chkdiscpWhen", "chkdiscWhen",
                          "chkdiscValid", "chkqtyValid"})
        m_routines.insert(QString::fromLatin1(n).toLower(), yes);
    // The pointer is null when the call comes through callRoutine. There is then no cell to
    // rewrite, so the answer is true and no list is opened.
    m_routines.insert(QStringLiteral("chkitemvalid"), [this](QString* t) { return t ? chkItemValid(*t) : true; });
    m_routines.insert(QStringLiteral("chkvalidsitem"), [this](QString* t) { return t ? chkvalidsitem(*t) : true; });
}

bool frmTcDoc::callRoutine(const QString& name)
{
    const auto it = m_routines.constFind(name.trimmed().toLower());
    return it == m_routines.constEnd() ? true : (*it)(nullptr);
}

// Callers take a negative result to mean that the column is not in this document's set, and test
// for it before relying on the field.
int frmTcDoc::colOf(const QString& field) const
{
    return production::fieldCol(colGridBill, field);
}

QString frmTcDoc::cell(int row, const QString& field) const
{
    return MSHFlexGrid1->textOrEmpty(row, colOf(field));
}

// Does nothing when the column is not configured or the row is outside the grid, so the checks can
// set fields such as qty2 without asking first whether the document has them.
void frmTcDoc::setCell(int row, const QString& field, const QString& text)
{
    const int c = colOf(field);
    if (c >= 0 && row >= 0 && row < MSHFlexGrid1->rows())
        MSHFlexGrid1->setTextMatrix(row, c, text);
}

// Makes an empty record the first time a row is asked for, so a call made merely to look still
// adds one. The key is the row number as text, row 3 being "3". The reference is into the
// collection: do not hold it past deleteitemtr for that row.
itemtr& frmTcDoc::getItemtr(int row)
{
    const QString key = QString::number(row);
    if (!colItemTr.contains(key))
        colItemTr.add(itemtr{}, key);
    return colItemTr.item(key);
}

// The records can be reached by position or by key, but a position does not tell its key. The row
// is therefore found by comparing addresses: the row whose keyed record is the same object as the
// one at position i. Records made for row 3 and then row 1 give 3, 1. Positions count from 1.
QList<int> frmTcDoc::lineRows() const
{
    QList<int> rows;
    for (qsizetype i = 1; i <= colItemTr.count(); ++i)
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
            const QString key = QString::number(r);
            if (colItemTr.contains(key) && &colItemTr.item(key) == &colItemTr.item(i)) {
                rows << r;
                break;
            }
        }
    return rows;
}

void frmTcDoc::deleteitemtr(int row)
{
    // A row that never got a record is passed over quietly.
    const QString key = QString::number(row);
    if (colItemTr.contains(key))
        colItemTr.remove(key);
}

// Copies the row's cells into its record, so it has to run after the cells have their final text.
void frmTcDoc::updateitem(int row)
{
    production::readLine(getItemtr(row), MSHFlexGrid1, colGridBill, row, false, &expiryOf);
}

// Works the line amount in one of two ways, depending on whether the document has a disc column.
// The result is text ready for the amt cell.
QString frmTcDoc::calamtrowwise(int row) const
{
    // A column the document does not have counts as 0, so without discp or addp the percentage
    // simply has no effect.
    auto num = [&](const QString& f) { return colOf(f) < 0 ? 0.0 : common::toDouble(cell(row, f)); };
    const double rate = num(QStringLiteral("rate"));
    const double qty = num(QStringLiteral("qty"));
    double amount = 0;
    if (colOf(QStringLiteral("disc")) >= 0) {
        // Here disc is an amount taken once from the whole line, not per unit: rate 50, qty 3,
        // disc 10 gives 140.
        amount = rate * qty - num(QStringLiteral("disc"));
    } else {
        // The rate after its discount is kept to whole hundredths first.
        const double r = vb::round(rate * (100 - num(QStringLiteral("discp"))));
        // r is still a hundred times the discounted rate and the addition is a percentage, hence
        // the division by 10000. Rate 12.345 less 10 is 1111.05, kept as 1111; with qty 2 and addp
        // 5 that is 2 * 1111 * 105 / 10000 = 23.331, shown as 23.33.
        amount = qty * r * (100 + num(QStringLiteral("addp"))) / 10000;
    }
    return vb::format(amount, QStringLiteral("#########.#0"));
}

void frmTcDoc::grosstot()
{
    // The total is summed afresh from the cells each time, from row 1 on, so it depends on the amt
    // cells being up to date. It stays 0 when there is no amt column.
    m_grossTotal = 0;
    if (colOf(QStringLiteral("amt")) >= 0)
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
            if (!cell(r, QStringLiteral("amt")).trimmed().isEmpty())
                m_grossTotal += common::toDouble(cell(r, QStringLiteral("amt")));
    lblgtot->setText(common::formatAmount(m_grossTotal, 2, false, true, 0, false, true, -1, false, false));
    // Called only once m_grossTotal holds the new sum, discount before net.
    UPDTDISCAMT();
    updtNetAmt();
}

double frmTcDoc::sumqty() const
{
    return production::sumColumn(MSHFlexGrid1, colGridBill, QStringLiteral("qty"));
}

double frmTcDoc::getpurrate(const QDate& upTo, const QString& item, const QDate& from) const
{
    return purchaseRate(upTo, item, from);
}

// Runs the check named by the column's settings on the text being entered. The check may replace
// that text, and a refusal holds the user in the cell only in columns of type N.
void frmTcDoc::validateCell(int row, int col, QString& text, bool& cancel)
{
    if (col < 0 || col >= colGridBill.count())
        return;
    // Grid columns count from 0 and the collection from 1.
    const common::GridBill& g = colGridBill.item(col + 1);
    // This name is looked for in cwhen, not cvalid, and ends the work for the column: a cvalid set
    // beside it is not run.
    if (g.cwhen.trimmed().compare(QLatin1String("chkvalidsitem"), Qt::CaseInsensitive) == 0) {
        // The source item is looked up as the cell is left.
        chkvalidsitem(text);
        return;
    }
    if (g.cvalid.trimmed().isEmpty())
        return;
    // A check name with no routine lets the entry through.
    const auto it = m_routines.constFind(g.cvalid.trimmed().toLower());
    if (it != m_routines.constEnd() && !(*it)(&text) && g.typ == QLatin1String("N"))
        cancel = true;
    Q_UNUSED(row);
}

// Brings the rest of the line into step with a changed cell. The order matters: the line is
// settled, then the amount worked from it, and only then is the record read, so that it takes the
// new amount.
void frmTcDoc::afterCellEdit(int row, int col)
{
    production::settleLine(MSHFlexGrid1, colGridBill, row, col);
    if (colOf(QStringLiteral("amt")) >= 0 && colOf(QStringLiteral("rate")) >= 0)
        setCell(row, QStringLiteral("amt"), calamtrowwise(row));
    // Only an edit that leaves the code cell itself blank drops the record. An edit in another
    // column refreshes it, or makes one if the row has none.
    if (col == 0 && MSHFlexGrid1->textMatrix(row, 0).trimmed().isEmpty())
        deleteitemtr(row);
    else
        updateitem(row);
    // Past the last column the next line is begun from the Add button.
    if (col == MSHFlexGrid1->cols() - 1)
        QTimer::singleShot(0, this, [this] {
            // Runs after the current event is finished, so the button's state is tested at that
            // moment and not when the cell was committed.
            if (add->isEnabled())
                add->setFocus(Qt::OtherFocusReason);
        });
    if (tc == QLatin1String("JR"))
        grosstot();
}

// Looks an item up in MediMast, offering the list of one group or of all items. A null group means
// no group condition; the caller must pass a group that is not null to get the narrowed list.
QString frmTcDoc::itemLookup(const QString& value, const QString& group, QVariantList* fields)
{
    common::LookupArgs a;
    a.value = value;
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("MediMast");
    QString list = isJob() ? QStringLiteral("select code,name,balance,unitwt,grp from MediMast ")
                           : QStringLiteral("select code,name,balance,unitwt,grp,rate from MediMast ");
    if (!group.isNull()) {
        // A quote within the group's name would otherwise end the SQL text early.
        list += QStringLiteral(" where grp='") + common::escapeQuotes(group) + QStringLiteral("'");
        a.order = QStringLiteral("code");
        a.orders = QStringLiteral("CODE`NAME");
        a.caption = QStringLiteral("Choose Items from group ") + group;
    } else {
        a.order = isJob() ? QStringLiteral("code") : QStringLiteral("name");
        a.orders = isJob() ? QStringLiteral("CODE`NAME") : QStringLiteral("Name`Code");
        a.caption = QStringLiteral("Choose MediMast  ");
        if (!isJob())
            a.tagName = QStringLiteral("frmstoreitem");
    }
    a.listQuery = list;
    a.wantFields = true;
    a.fields = fields;
    a.addRoutine = QStringLiteral("addItem");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    return common::lookupCode(a);
}

// Settles the item code and fills the cells that depend on it. The row is the grid's current one,
// not an argument, so the cursor must be on the line being checked. It answers true in every case;
// the outcome is the code left in text.
bool frmTcDoc::chkItemValid(QString& text)
{
    const int row = MSHFlexGrid1->row();
    QVariantList fields{QStringLiteral("name"), QStringLiteral("grp")};
    if (!isJob())
        fields << QStringLiteral("rate");
    // The list goes in holding field names. An entry beyond this count after the lookup is what it
    // brought back.
    const int listed = int(fields.size());
    const QString typed = text;
    // Clearing the code empties the line's description and quantities and opens no list.
    if (typed.trimmed().isEmpty()) {
        setCell(row, QStringLiteral("descr"), QString());
        setCell(row, QStringLiteral("qty"), QStringLiteral("0"));
        setCell(row, QStringLiteral("qty2"), QStringLiteral("0"));
        return true;
    }
    QString probe = typed;
    const bool absent = common::isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("CODE"),
                                              QStringLiteral("MediMast"));
    bool fromList = absent;
    if (absent && isGroupWise) {
        common::LookupArgs g = production::groupList(isJob() ? QStringLiteral("CODE`NAME") : QStringLiteral("NAME`code"));
        if (!isJob())
            g.tagName = QStringLiteral("frmstoreitemgrp");
        const QString group = common::lookupCode(g);
        // A null group would make itemLookup offer all items, so it is replaced before the call.
        text = itemLookup(QString(), group.isNull() ? QStringLiteral("") : group, &fields);
    } else {
        text = itemLookup(absent ? QString() : typed, QString(), &fields);
    }
    const QString icode = text.trimmed();
    // The line's item changed when the cell held another code before: a
    // new line typed by its exact code gets its rate as a picked one does.
    const bool changed = fromList || text != typed || text != MSHFlexGrid1->textMatrix(row, 0);
    // Batches are asked for only on department issues, for items marked with IsBatch, and only
    // while the batch cell is blank, so a batch already entered is not asked for again.
    if (!isJob() && tc == QLatin1String("DI") && !icode.isEmpty()) {
        const double isBatch = vb::round(common::toDouble(
            common::getFieldWhere(QStringLiteral("code"), icode, QStringLiteral("MediMast"), QStringLiteral("IsBatch"))));
        if (isBatch > 0 && MSHFlexGrid1->textMatrix(row, 2).trimmed().isEmpty()) {
            const BatchDetail b = vqCOMMON::chooseBatch(icode, tc, bno->text(), QString(), false, this);
            MSHFlexGrid1->setTextMatrix(row, 2, b.BatchNo.trimmed());
            // No batch, or an expiry up to 1 January 1910, leaves the cell blank. The English
            // locale keeps month names the same on every machine: 05/Mar/2024.
            MSHFlexGrid1->setTextMatrix(row, 3, b.BatchNo.trimmed().isEmpty() || b.Expiry.date() <= QDate(1910, 1, 1)
                                                    ? QString()
                                                    : QLocale(QLocale::English).toString(b.Expiry.date(),
                                                                                         QStringLiteral("dd/MMM/yyyy")));
            MSHFlexGrid1->setTextMatrix(row, 4, common::plainNumber(b.QTY));
        }
    }
    if (colOf(QStringLiteral("descr")) >= 0)
        setCell(row, QStringLiteral("descr"),
                fields.size() > listed ? common::getToken(2, common::toText(fields.last()), kBackquote) : QString());
    if (!isJob() && colOf(QStringLiteral("IGRP")) >= 0)
        setCell(row, QStringLiteral("IGRP"),
                common::getFieldWhere(QStringLiteral("CODE"), icode, QStringLiteral("MediMast"), QStringLiteral("GRP")));
    // A quantity belongs to the item it was entered for. Confirming the same code keeps a quantity
    // of 5; another code sets it to 0.
    if (changed || common::toDouble(cell(row, QStringLiteral("qty"))) == 0)
        setCell(row, QStringLiteral("qty"), QStringLiteral("0"));
    // On the Production form a rate changed by hand survives confirming the same code. On the Job
    // Work form it is fetched again at each check. The rate is the one up to the document's date.
    if ((changed || isJob()) && colOf(QStringLiteral("rate")) >= 0)
        setCell(row, QStringLiteral("rate"),
                vb::format(getpurrate(zuDate1->date(), icode), QStringLiteral("#######.###")));
    return true;
}

bool frmTcDoc::chkvalidsitem(QString& text)
{
    common::LookupArgs a;
    a.value = text;
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("MediMast");
    a.listQuery = QStringLiteral("select code,name from MediMast ");
    a.order = QStringLiteral("NAME");
    a.orders = isJob() ? QStringLiteral("CODE`NAME") : QStringLiteral("NAME`code");
    a.caption = QStringLiteral("Choose Source Item ");
    if (!isJob())
        a.tagName = QStringLiteral("frmstoreitemvalid");
    // The answer of the lookup replaces what was typed; no other cell of the line is touched.
    text = common::lookupCode(a);
    return true;
}

// Begins a new line and opens its code cell. With multiple choice, the picked codes wait in
// colPickedItems and each click uses one: after picking A, B and C this click takes A, and the
// next takes B without showing the list.
void frmTcDoc::add_Click()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (colGridBill.isEmpty())
        return;
    // An open editor must hand over its text first, or the search for a free line would not see
    // it.
    g->commitEdit();
    // An empty last line is taken rather than a second one made below it.
    const int row = production::freeLine(g);
    g->setRowCol(row, 0);
    g->setFocus(Qt::OtherFocusReason);
    // Group-wise, the group comes first; without the multiple choice it
    // only shows the groups, the item is then typed.
    QString group;
    // Kept apart from the group itself, so that the item list is narrowed whenever the group was
    // asked for.
    bool byGroup = false;
    if (colPickedItems.isEmpty() && isGroupWise) {
        common::LookupArgs g = production::groupList(isJob() ? QStringLiteral("CODE`NAME") : QStringLiteral("NAME`code"));
        if (!isJob())
            g.tagName = QStringLiteral("frmstoregrpgrid");
        group = common::lookupCode(g);
        byGroup = true;
    }
    if (!colPickedItems.isEmpty() || isMultiSel) {
        if (colPickedItems.isEmpty()) {
            common::LookupArgs a;
            a.codeColumn = QStringLiteral("CODE");
            a.table = QStringLiteral("MediMast");
            a.listQuery = byGroup ? QStringLiteral("select CODE,NAME,RATE from MediMast where grp='")
                                        + common::escapeQuotes(group) + QStringLiteral("'")
                                  : QStringLiteral("select CODE,NAME,RATE from MediMast ");
            a.order = QStringLiteral("NAME");
            a.orders = isJob() ? QStringLiteral("CODE`NAME") : QStringLiteral("NAME`code");
            a.caption = byGroup ? QStringLiteral("Choose Items from group ") + group : QStringLiteral("Choose Items  ");
            a.addRoutine = QStringLiteral("addItem");
            a.multiSelect = true;
            if (!isJob())
                a.tagName = QStringLiteral("frmstoreitemgrid");
            common::lookupCode(a);
            if (a.results)
                for (const QString& c : *a.results)
                    colPickedItems << c;
        }
        // When nothing was picked, the cell opens blank for typing.
        const QString first = colPickedItems.isEmpty() ? QString() : colPickedItems.takeFirst();
        g->setTextMatrix(row, 0, first);
        // The picked code is taken as if typed: its check runs on Enter.
        g->editCell(ui::FlexGrid::EditorKind::Text, 13);
        return;
    }
    g->editCell(ui::FlexGrid::EditorKind::Text, 13);
}

void frmTcDoc::DELENTRY()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int row = g->row();
    // When the line is not deleted, its record and the cursor stay as they were.
    if (!production::deleteLine(g, colGridBill, row, cell(row, QStringLiteral("descr"))))
        return;
    deleteitemtr(row);
    // On the last row there is no next line to go to, so the cursor is left alone.
    if (row < g->rows() - 1)
        g->setRowCol(row + 1, 0);
}

} // namespace prodbytc
