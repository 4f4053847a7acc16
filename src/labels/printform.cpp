/*
 * Lets the clerk choose a label layout, a table, a field range and an order, builds one select
 * from them and prints or previews labels over its rows. Table and column names are checked
 * against the catalog by columnsOf() and columnOf() before they enter a statement, while typed
 * values are bound. dataQuery() therefore builds two forms side by side: sql with placeholders,
 * which is executed, and text with the values written in, which is stored with the layout. Select
 * Records leaves a key column and keys in members that later queries add as a condition. A caller
 * that sets labname and labquery skips the boxes and prints on the first show.
 */
#include "labels/printform.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "labels/layout.h"
#include "labels/tagforms.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace labels {

namespace {

// Declared early because the checks set up in the constructor use them; the definitions stand
// further down in the same unnamed namespace.
QString columnOf(const QList<db::FieldInfo>& cols, const QString& name);
bool numericColumn(const QList<db::FieldInfo>& cols, const QString& name);

controls::zuTextBox* numberBox(QWidget* parent, const char* name, int decimals)
{
    auto* b = new controls::zuTextBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setNumeric(true, decimals);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Editable, so the text may be a name that is not in the list. This is why the names are
    // looked up in the catalog again before use.
    c->setEditable(true);
    return c;
}

// A box's figure as the nearest whole number, a half going to the even one.
int whole(const controls::zuTextBox* box)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(box->keptValue()));
}

// The quantity editor: only the label quantity column takes typing.
class QtyEditor : public ui::VqForm {
public:
    // Copies the rows into the grid from the current one to the end, which leaves the recordset at
    // its end. The quantity must be the last field of the query, since the class finds it by
    // position.
    QtyEditor(db::Recordset& rows, QWidget* parent)
        : ui::VqForm(parent)
    {
        setObjectName(QStringLiteral("frmcmdupdt"));
        setWindowTitle(QStringLiteral("Updating Data"));
        auto* v = new QVBoxLayout(this);
        // The grid gets its size before the rows are read, so the recordset must already know its
        // record count.
        grid = new QTableWidget(rows.recordCount(), rows.fieldCount(), this);
        grid->setObjectName(QStringLiteral("grid"));
        QStringList heads;
        for (int c = 0; c < rows.fieldCount(); ++c)
            heads << rows.fieldInfo(c).name;
        grid->setHorizontalHeaderLabels(heads);
        for (int r = 0; !rows.eof(); rows.moveNext(), ++r)
            for (int c = 0; c < rows.fieldCount(); ++c) {
                auto* it = new QTableWidgetItem(common::toText(rows.value(c)));
                // All columns but the last lose their edit flag; the code in column 0 must stay as
                // read because editQty() writes by it.
                if (c != rows.fieldCount() - 1)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                grid->setItem(r, c, it);
            }
        v->addWidget(grid);
        auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
        ok->setObjectName(QStringLiteral("cmdOk"));
        v->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        resize(480, 360);
    }
    // Public because editQty() reads the codes from it after the dialog has closed.
    QTableWidget* grid;

    // The quantity typed on a row: a whole number, never below zero.
    int quantity(int row) const
    {
        // Text that yields no figure counts as 0. accept() has checked the cells before editQty()
        // calls this.
        return int(std::nearbyint(ui::typedFigure(grid->item(row, grid->columnCount() - 1)->text()).value_or(0.0)));
    }

    // A quantity that is no whole figure is refused on its cell; nothing is written.
    void accept() override
    {
        const int c = grid->columnCount() - 1;
        // A grid without columns makes c -1; the loop is then skipped and the dialog simply
        // accepts.
        for (int r = 0; c >= 0 && r < grid->rowCount(); ++r) {
            const QString typed = grid->item(r, c)->text();
            const QString why = ui::figureRefusal(typed, 0, false);
            // When figureRefusal() gives no reason, a blank cell passes, but any other text must
            // still read as a figure.
            if (!why.isEmpty() || (!typed.trimmed().isEmpty() && !ui::readsAsFigure(typed))) {
                ui::dialogs().msgBox(why.isEmpty() ? QStringLiteral("Please enter a valid numeric value") : why);
                // The first refused cell gets the cursor, and the return before the base accept()
                // keeps the dialog open with the other entries intact.
                grid->setCurrentCell(r, c);
                grid->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        ui::VqForm::accept();
    }

protected:
    bool formKeyDown(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            // Rejecting makes editQty() return before it writes anything.
            reject();
            return true;
        }
        return ui::VqForm::formKeyDown(e);
    }
};

} // namespace

newlprn::newlprn(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("newlprn"));
    setWindowTitle(QStringLiteral("LAbel Printing Form"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Puts the caption in column c and its box in c + 1, so a second pair on the same row starts
    // at column 2. The buddy link makes the caption's Alt key move to the box.
    auto row = [&](int r, int c, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(box);
        g->addWidget(l, r, c);
        g->addWidget(box, r, c + 1);
    };
    labsel = new QLineEdit(this);
    labsel->setObjectName(QStringLiteral("labsel"));
    ttabname = combo(this, "ttabname");
    tfield = combo(this, "tfield");
    tfldfrom = new QLineEdit(this);
    tfldfrom->setObjectName(QStringLiteral("tfldfrom"));
    tfldto = new QLineEdit(this);
    tfldto->setObjectName(QStringLiteral("tfldto"));
    torderby = combo(this, "torderby");
    // The positions and the pause take any number, taken to the nearest whole one.
    tstartrow = numberBox(this, "tstartrow", 2);
    tstartcol = numberBox(this, "tstartcol", 2);
    twaitpage = numberBox(this, "twaitpage", 2);
    tnoitem = numberBox(this, "tnoitem", 0);
    row(0, 0, QStringLiteral("&Label"), labsel);
    row(1, 0, QStringLiteral("&Data Table"), ttabname);
    row(2, 0, QStringLiteral("F&ield"), tfield);
    row(3, 0, QStringLiteral("&From"), tfldfrom);
    row(3, 2, QStringLiteral("&To"), tfldto);
    row(4, 0, QStringLiteral("Order &by"), torderby);
    row(5, 0, QStringLiteral("Starting ro&w"), tstartrow);
    row(5, 2, QStringLiteral("Starting &col"), tstartcol);
    row(6, 0, QStringLiteral("Wait after Pa&ges"), twaitpage);
    row(6, 2, QStringLiteral("No. of labels per ite&m"), tnoitem);
    v->addLayout(g);
    Frame1 = new QGroupBox(QStringLiteral("Additional Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* fl = new QHBoxLayout(Frame1);
    txtzerobalance = new QLineEdit(Frame1);
    txtzerobalance->setObjectName(QStringLiteral("txtzerobalance"));
    auto* zl = new QLabel(QStringLiteral("Show Items with more than Zero Balance only"), Frame1);
    zl->setBuddy(txtzerobalance);
    fl->addWidget(zl);
    fl->addWidget(txtzerobalance);
    // Hidden until F6 shows it, see formKeyDown().
    Frame1->hide();
    v->addWidget(Frame1);
    v->addWidget(new QLabel(QStringLiteral("F6: Additonal Options"), this));
    labelprcap = new QLabel(this);
    labelprcap->setObjectName(QStringLiteral("labelprcap"));
    v->addWidget(labelprcap);
    auto* b = new QHBoxLayout;
    auto button = [&](QPushButton*& p, const char* name, const QString& caption) {
        p = new QPushButton(caption, this);
        p->setObjectName(QString::fromLatin1(name));
        b->addWidget(p);
    };
    button(BtnSelrecords, "BtnSelrecords", QStringLiteral("Select Records"));
    button(Command4, "Command4", QStringLiteral("Edit &Qty"));
    button(Command1, "Command1", QStringLiteral("&Print"));
    button(Command2, "Command2", QStringLiteral("Pre&view"));
    button(Command3, "Command3", QStringLiteral("&Show Printer"));
    button(cmdexit, "cmdexit", QStringLiteral("&Exit"));
    v->addLayout(b);
    twaitpage->setText(QStringLiteral("1"));
    onValidate(labsel, [this](bool&) {
        // A blank code may be left here; run() is the one that insists on a label.
        if (labsel->text().trimmed().isEmpty())
            return;
        common::LookupArgs a;
        a.type = QStringLiteral("S");
        a.value = labsel->text();
        a.codeColumn = QStringLiteral("code");
        a.table = QStringLiteral("labelmast");
        a.listQuery = QStringLiteral("select code,name from labelmast");
        a.order = QStringLiteral("code");
        a.orders = QStringLiteral("Code`Name");
        a.caption = QStringLiteral("PLease select label to print");
        labsel->setText(common::lookupCode(a));
        // The layout's own table is only a suggestion: it fills a blank table box and never
        // replaces a name already there. tableChosen() then loads the field and order lists for it
        // at once.
        if (std::optional<LabelLayout> l = loadLayout(labsel->text()); l && !l->sheet.tablename.trimmed().isEmpty()
                                                                            && ttabname->currentText().trimmed().isEmpty()) {
            ttabname->setCurrentText(l->sheet.tablename.trimmed());
            tableChosen();
        }
    });
    onValidate(ttabname, [this](bool&) { tableChosen(); });
    onValidate(twaitpage, [this](bool&) {
        // Zero or less becomes 1. A figure such as 0.4 passes this test but rounds to 0, which
        // request() raises to 1.
        if (twaitpage->keptValue() <= 0)
            twaitpage->setText(QStringLiteral("1"));
        pagewait = whole(twaitpage);
    });
    // The box overwrites the start position a caller may have set. run() sets both members to 1
    // afterwards, and request() prefers a positive member, so a figure in the box counts again
    // only once the box has been validated anew.
    onValidate(tstartrow, [this](bool&) { strow = whole(tstartrow); });
    onValidate(tstartcol, [this](bool&) { stcol = whole(tstartcol); });
    for (QLineEdit* bound : {tfldfrom, tfldto}) {
        onGotFocus(bound, [this] { askTableAndField(); });
        // On a number column a bound is a figure ("1e1" or "12,50" no bound of it).
        ui::addOwnCheck(bound, [this, bound] {
            const QString table = ttabname->currentText().trimmed();
            // Without a table and a field the column's type is unknown, so there is nothing to
            // check the text against.
            if (table.isEmpty() || tfield->currentText().trimmed().isEmpty())
                return QString();
            const QList<db::FieldInfo> cols = columnsOf(table);
            const QString field = columnOf(cols, tfield->currentText());
            // An unknown field is let through here; checkBound() reports it.
            return !field.isEmpty() && numericColumn(cols, field) ? ui::figureRefusal(bound->text()) : QString();
        });
        onValidate(bound, [this, bound](bool&) { checkBound(bound); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { run(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { run(true); });
    // The printer chosen earlier stays in force when the dialog ends without a selection in
    // clsprn.
    connect(Command3, &QPushButton::clicked, this, [this] {
        frmSelectPrinter choose(this);
        ui::dialogs().showModal(&choose);
        if (choose.clsprn)
            printerName = choose.clsprn->printerName;
    });
    connect(BtnSelrecords, &QPushButton::clicked, this, &newlprn::BtnSelrecords_Click);
    connect(Command4, &QPushButton::clicked, this, &newlprn::editQty);
    connect(cmdexit, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 380);
}

void newlprn::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // The set-up and the caller's print happen on the first show only; showing the form again must
    // not print a second time.
    if (m_loaded)
        return;
    m_loaded = true;
    // The table list is needed only when the clerk chooses, so a caller's labname skips it.
    if (gDbConnection && labname.trimmed().isEmpty()) {
        // Adding items to an empty combo box selects the first one. The text is saved and put back
        // so that no table appears chosen by itself.
        const QString preset = ttabname->currentText();
        ttabname->addItems(gDbConnection->tableNames());
        ttabname->setCurrentText(preset);
        if (!preset.trimmed().isEmpty())
            tableChosen();
    }
    if (labelqty > 0)
        tnoitem->setText(QString::number(labelqty));
    // Both the label and the query are needed for the caller's print; with either one blank the
    // form waits for the clerk.
    if (labname.trimmed().isEmpty() || labquery.trimmed().isEmpty())
        return;
    // The caller's print runs while the form loads.
    m_outcome = printLabels(request(labname, labquery, forPreview, pagewait));
}

// A run from the members and boxes: a start position the caller set wins
// over the boxes, labels per record from the box when it holds a number.
PrintRequest newlprn::request(const QString& code, const QString& query, bool preview, int wait) const
{
    PrintRequest r;
    r.labname = code;
    r.labquery = query;
    r.printerName = printerName;
    r.forPreview = preview;
    // With the member at 0 and the box at 4 the run starts at row 4; with both at 0 it starts at
    // row 1.
    r.strow = strow > 0 ? strow : std::max(1, whole(tstartrow));
    r.stcol = stcol > 0 ? stcol : std::max(1, whole(tstartcol));
    // A box of 3 wins over a labelqty of 5; a box of 0 gives 5, and with both at 0 one label is
    // printed per record.
    r.labelqty = whole(tnoitem) > 0 ? whole(tnoitem) : std::max(1, labelqty);
    r.pagewait = std::max(1, wait);
    r.quantityColumn = quantityColumn;
    // Holds only the label's pointer, so the request must not be used after this form, which owns
    // the label, is gone.
    r.progress = [label = labelprcap](const QString& text) { label->setText(text); };
    return r;
}

// An empty list is the answer for a missing connection, an unknown table or a failed query.
// Callers take it as "no such table" and build no statement.
QList<db::FieldInfo> newlprn::columnsOf(const QString& table) const
{
    QList<db::FieldInfo> out;
    // Only a name the catalog knows goes into a statement.
    if (!gDbConnection || !common::isIdentifier(table) || !gDbConnection->tableExists(table))
        return out;
    try {
        // The condition is never true, so no rows are fetched, yet the recordset still carries the
        // names and types of the columns.
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2"));
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldInfo(i);
    } catch (const vb::Error&) {
    }
    return out;
}

namespace {

QStringList namesOf(const QList<db::FieldInfo>& cols)
{
    QStringList out;
    for (const db::FieldInfo& c : cols)
        out << c.name;
    return out;
}

} // namespace

// Reloads the field and order lists for the current table; an unknown table leaves them empty.
void newlprn::tableChosen()
{
    const QStringList cols = namesOf(columnsOf(ttabname->currentText().trimmed()));
    // clear() also wipes the typed text and addItems() selects the first column, so both texts are
    // saved first and put back last. They may therefore name columns the new table lacks, which
    // dataQuery() checks.
    const QString field = tfield->currentText();
    const QString order = torderby->currentText();
    tfield->clear();
    torderby->clear();
    tfield->addItems(cols);
    torderby->addItems(cols);
    tfield->setCurrentText(field);
    torderby->setCurrentText(order);
}

namespace {

const QString kNotTheDatabases = QStringLiteral("The table, the field or the order is not one of the database's");

// The catalog's spelling of a column of cols; empty when it is none of them.
QString columnOf(const QList<db::FieldInfo>& cols, const QString& name)
{
    // Outer blanks and case are ignored: " code " finds CODE and returns it as the catalog spells
    // it. Statements use this result, not the typed text.
    for (const db::FieldInfo& c : cols)
        if (c.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return c.name;
    return {};
}

bool hasColumn(const QList<db::FieldInfo>& cols, const QString& name)
{
    return !columnOf(cols, name).isEmpty();
}

bool numericColumn(const QList<db::FieldInfo>& cols, const QString& name)
{
    for (const db::FieldInfo& c : cols)
        if (c.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return db::isNumericType(c.type);
    // An unknown name also gives false, so callers look it up with columnOf() first.
    return false;
}

// One condition on a typed value: bound in sql, written in (escaped) in text.
void addCondition(newlprn::DataQuery& q, QStringList& sqlWhere, QStringList& textWhere, const QString& column,
                  const QString& op, const QString& value, bool numeric)
{
    // For column RATE, operator >= and value 5 on a number column, sql gets "RATE >= ?", text gets
    // "RATE >= '5'" and the figure 5 is bound. Each call adds one placeholder and one bind, which
    // keeps the two in step.
    sqlWhere << column + QLatin1Char(' ') + op + QStringLiteral(" ?");
    textWhere << column + QLatin1Char(' ') + op + QStringLiteral(" '") + common::sqlEscape(value) + QLatin1Char('\'');
    // A bound of a number column is a figure: its box refused any other text.
    q.binds << (numeric ? QVariant(ui::typedFigure(value).value_or(0)) : QVariant(value));
}

} // namespace

// Puts the From and To conditions into q, which should come in fresh because the binds are
// appended. False means that a bound was typed but the field is not a column of the table. The ok
// flag is left to dataQuery().
bool newlprn::rangeConditions(const QList<db::FieldInfo>& cols, DataQuery& q) const
{
    // With no bounds the field does not matter, so it is not checked and q stays empty.
    if (tfldfrom->text().trimmed().isEmpty() && tfldto->text().trimmed().isEmpty())
        return true;
    const QString field = columnOf(cols, tfield->currentText());
    if (field.isEmpty())
        return false;
    const bool numeric = numericColumn(cols, field);
    QStringList sqlWhere, textWhere;
    // Either bound may stand alone and gives a range open at the other end. From comes before To
    // in both the conditions and the binds, since placeholders are filled by position.
    if (!tfldfrom->text().trimmed().isEmpty())
        addCondition(q, sqlWhere, textWhere, field, QStringLiteral(">="), tfldfrom->text(), numeric);
    if (!tfldto->text().trimmed().isEmpty())
        addCondition(q, sqlWhere, textWhere, field, QStringLiteral("<="), tfldto->text(), numeric);
    q.sql = sqlWhere.join(QStringLiteral(" and "));
    q.text = textWhere.join(QStringLiteral(" and "));
    return true;
}

// Builds the select for printing, for getquery() and for the quantity editor. The result is usable
// only when ok is set, which happens at the very end; the early returns leave a query that must
// not be run. The columns argument enters the statement as it is, so it must come from code and
// not from a box.
newlprn::DataQuery newlprn::dataQuery(const QString& columns) const
{
    DataQuery q;
    const QString table = ttabname->currentText().trimmed();
    const QList<db::FieldInfo> cols = columnsOf(table);
    if (cols.isEmpty())
        return q;
    const QString order = torderby->currentText().trimmed();
    const QString orderColumn = columnOf(cols, order);
    // A blank order is fine and adds no clause, but a typed one that is no column stops the query
    // and is not just dropped.
    if (!order.isEmpty() && orderColumn.isEmpty())
        return q;
    DataQuery range;
    if (!rangeConditions(cols, range))
        return q;
    QStringList sqlWhere, textWhere;
    if (!range.sql.isEmpty()) {
        sqlWhere << range.sql;
        textWhere << range.text;
        // The range's binds go in first because its condition comes first in the where clause.
        q.binds = range.binds;
    }
    // The keys hand-picked by Select Records come last.
    if (!m_keyColumn.isEmpty()) {
        // Two keys A1 and B2 on CODE give "CODE in (?,?)" in sql and "CODE in ('A1','B2')" in
        // text.
        QStringList marks, quoted;
        for (const QString& k : m_keys) {
            marks << QStringLiteral("?");
            quoted << QLatin1Char('\'') + common::sqlEscape(k) + QLatin1Char('\'');
            q.binds << k;
        }
        sqlWhere << m_keyColumn + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        textWhere << m_keyColumn + QStringLiteral(" in (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // From here on sql and text grow alike; they differ only in how the values appear.
    const QString head = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table;
    q.sql = head;
    q.text = head;
    if (!sqlWhere.isEmpty()) {
        q.sql += QStringLiteral(" where ") + sqlWhere.join(QStringLiteral(" and "));
        q.text += QStringLiteral(" where ") + textWhere.join(QStringLiteral(" and "));
    }
    if (!orderColumn.isEmpty()) {
        q.sql += QStringLiteral(" order by ") + orderColumn;
        q.text += QStringLiteral(" order by ") + orderColumn;
    }
    q.ok = true;
    return q;
}

QString newlprn::getquery(const QString& columns) const
{
    // Hands out the form with the values written in, because a caller that gets only a string has
    // no binds to go with placeholders.
    const DataQuery q = dataQuery(columns);
    return q.ok ? q.text : QString();
}

// Runs when a bound box gets the focus, since a bound means nothing until a table and a field are
// chosen.
void newlprn::askTableAndField()
{
    // Unchecked: the box is only being entered, nothing typed in it yet.
    if (ttabname->currentText().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select table name"));
        runtime().setFocusUnchecked(ttabname);
    }
    if (tfield->currentText().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select field name"));
        runtime().setFocusUnchecked(tfield);
    }
}

// Looks a typed bound up in the chosen table when its box is left, and replaces the text with the
// value the lookup returns.
void newlprn::checkBound(QLineEdit* box)
{
    // Silent here, because askTableAndField() has already asked when the box was entered.
    if (ttabname->currentText().trimmed().isEmpty() || tfield->currentText().trimmed().isEmpty())
        return;
    const QString table = ttabname->currentText().trimmed();
    const QList<db::FieldInfo> cols = columnsOf(table);
    const QString field = columnOf(cols, tfield->currentText());
    if (field.isEmpty()) {
        ui::dialogs().msgBox(kNotTheDatabases);
        return;
    }
    // The typed value is bound by the lookup; a value the field does not
    // hold (a blank one too) opens the list of the table's rows.
    common::LookupArgs a;
    a.type = numericColumn(cols, field) ? QStringLiteral("N") : QStringLiteral("S");
    a.value = box->text();
    a.codeColumn = field;
    a.table = table;
    a.listQuery = QStringLiteral("select * from ") + table;
    a.order = field;
    a.orders = field;
    a.caption = QStringLiteral("Select from");
    try {
        // If the lookup throws, the assignment is not reached and the box keeps what was typed.
        box->setText(common::lookupCode(a));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

// Lets the clerk pick single records within the typed range. The outcome is not a query but
// m_keyColumn and m_keys, which dataQuery() turns into an "in" condition for later prints and for
// the quantity editor.
void newlprn::BtnSelrecords_Click()
{
    m_keys.clear();
    if (!allowprin())
        return;
    const QString table = ttabname->currentText().trimmed();
    const QList<db::FieldInfo> cols = columnsOf(table);
    const QString field = columnOf(cols, tfield->currentText());
    const QString typedOrder = torderby->currentText().trimmed();
    const QString order = columnOf(cols, typedOrder);
    DataQuery range;
    // Stricter than dataQuery(): the field must be a real column even without bounds, because it
    // serves as a sort choice and, in a table without CODE, as the key.
    if (cols.isEmpty() || field.isEmpty() || (!typedOrder.isEmpty() && order.isEmpty()) || !rangeConditions(cols, range)) {
        ui::dialogs().msgBox(kNotTheDatabases, ui::MsgButtons::OK);
        return;
    }
    QStringList sqlWhere, textWhere;
    if (!range.sql.isEmpty()) {
        sqlWhere << range.sql;
        textWhere << range.text;
    }
    const QString balance = columnOf(cols, QStringLiteral("BALANCE"));
    // Only Y, in either case, switches this on, and a table without a BALANCE column ignores it.
    // The condition narrows the pick list alone; dataQuery() sees its effect only through the keys
    // picked.
    if (txtzerobalance->text().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 && !balance.isEmpty()) {
        sqlWhere << balance + QStringLiteral(" > 0");
        textWhere << balance + QStringLiteral(" > 0");
    }
    QString head = QStringLiteral("select * from ") + table;
    try {
        db::Recordset rs;
        // Opened first with bound values, just to learn whether there is a row to show.
        common::openRecordset(rs,
                              sqlWhere.isEmpty() ? head : head + QStringLiteral(" where ") + sqlWhere.join(QStringLiteral(" and ")),
                              range.binds);
        // Nothing to choose from: no list, and the run is not narrowed further.
        if (rs.recordCount() == 0) {
            m_keyColumn.clear();
            return;
        }
        // The pick list reads its own rows from a text: the typed bounds
        // stand in it escaped.
        const QString list = textWhere.isEmpty() ? head : head + QStringLiteral(" where ") + textWhere.join(QStringLiteral(" and "));
        const QString code = columnOf(cols, QStringLiteral("CODE"));
        const bool byCode = !code.isEmpty();
        // CODE identifies a record when the table has it; otherwise the chosen field does, and one
        // picked value then stands for all rows that share it.
        const QString key = byCode ? code : field;
        // Collects the sort choices of the list. Field NAME and order RATE in a table with BARCODE
        // give "NAME`RATE`BARCODE".
        QStringList orders{field};
        if (!order.isEmpty())
            orders << order;
        if (const QString barcode = columnOf(cols, QStringLiteral("BARCODE")); !barcode.isEmpty())
            orders << barcode;
        common::LookupArgs a;
        a.type = QStringLiteral("S");
        // A value no row has, so that the list always opens.
        a.value = byCode ? QStringLiteral("GFG.HF") : QStringLiteral("GDFHG.H");
        a.codeColumn = key;
        a.table = table;
        a.listQuery = list;
        a.order = order.isEmpty() ? field : order;
        a.orders = orders.join(QLatin1Char('`'));
        a.caption = QStringLiteral("Select from list");
        a.multiSelect = true;
        const QString first = common::lookupCode(a);
        // The picked values are numbered from 1, not 0. The lookup's return value is added after
        // them; a key that appears twice does no harm in an "in" list.
        if (a.results)
            for (qsizetype i = 1; i <= a.results->count(); ++i)
                m_keys << a.results->item(i);
        // A list closed without a choice leaves one empty key: the run then
        // prints only records whose key is empty.
        m_keys << first;
        m_keyColumn = key;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK);
    }
}

// Tests only that a table and a field are filled in. Whether they exist is left to the catalog
// checks of the callers.
bool newlprn::allowprin()
{
    bool chosen = true;
    if (ttabname->currentText().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select table name"));
        setFocusTo(ttabname);
        chosen = false;
    }
    if (tfield->currentText().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select field name"));
        setFocusTo(tfield);
        chosen = false;
    }
    return chosen;
}

// Checks the boxes, builds the query, loads the layout, stores the query with it, opens the data
// and then prints or previews. Each step that fails tells the clerk and returns, so nothing is
// printed from a half-valid form.
void newlprn::run(bool preview)
{
    // Alt+P leaves no box: a bound that is no figure is refused in its box.
    if (!ui::focusedBoxTakesItsText(this))
        return;
    if (!allowprin())
        return;
    const DataQuery query = dataQuery();
    if (!query.ok) {
        ui::dialogs().msgBox(kNotTheDatabases);
        return;
    }
    const QString code = labsel->text().trimmed();
    std::optional<LabelLayout> l;
    db::Recordset data;
    try {
        // A blank code is not looked up; it joins the "not found" path and only the message
        // differs.
        l = code.isEmpty() ? std::nullopt : loadLayout(code);
        if (!l) {
            // Nothing to print on: the clerk is told, and the cursor goes
            // where the layout is chosen.
            ui::dialogs().msgBox(code.isEmpty() ? QStringLiteral("Please select label to print")
                                                : QStringLiteral("There is no label layout ") + code);
            setFocusTo(labsel);
            return;
        }
        // The layout keeps the query of its last print.
        db::Transaction tx(*gDbConnection);
        // Stored before printing starts, and for a preview as well. The text form is used because
        // placeholders would be useless without their binds.
        gDbConnection->execute(QStringLiteral("update labelmast set lquery = ? where code = ?"), {query.text, code});
        tx.commit();
        // The dialog's own statement (names from the catalog, typed values
        // bound) reads on the desk's connection, which holds the session's
        // tables (an order's label rows).
        common::openRecordset(data, query.sql, query.binds);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // Outside the try block: only database errors from the steps above are reported there, while
    // the print reports through its outcome.
    m_outcome = printLayout(*l, data, request(code, query.text, preview, pagewait));
    // Later runs from this dialog start at the first label.
    strow = stcol = 1;
    // A preview shows its own window, so only a real print ends with the label count or the reason
    // it failed.
    if (!preview)
        ui::dialogs().msgBox(m_outcome.printed ? QStringLiteral("%1 labels printed").arg(m_outcome.labels)
                                               : m_outcome.message);
}

// Edits barqty for the rows the current boxes and picked keys select, the same rows a print would
// take.
void newlprn::editQty()
{
    const QString table = ttabname->currentText().trimmed();
    const QList<db::FieldInfo> cols = columnsOf(table);
    auto has = [&](const char* name) { return hasColumn(cols, QLatin1String(name)); };
    // An unknown table has no columns, so it ends here too, without a message.
    if (!has("code") || !has("barqty"))
        return;
    // The order matters: column 0 is the key of the update and the last column is the editable
    // quantity. Without a barcode column the code is shown twice, which keeps three columns.
    const DataQuery query = dataQuery(has("barcode") ? QStringLiteral("CODE,barcode,barqty") : QStringLiteral("CODE,code,barqty"));
    if (!query.ok)
        return;
    db::Recordset rows;
    try {
        // A static cursor lets the editor size its grid from the record count; the recordset is
        // read only because the changes go through separate updates.
        rows = gDbConnection->openRecordset(query.sql, db::CursorType::Static, db::LockType::ReadOnly, query.binds);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    QtyEditor editor(rows, this);
    if (ui::dialogs().showModal(&editor) != QDialog::Accepted)
        return;
    // Only the label quantity is written, row by row by its code.
    try {
        // The commit comes after the last row, so an error part way skips it and the clerk is told
        // that nothing was saved.
        db::Transaction tx(*gDbConnection);
        // Writes each row of the grid, whether or not its quantity was changed.
        for (int r = 0; r < editor.grid->rowCount(); ++r) {
            const QString code = editor.grid->item(r, 0)->text();
            const int qty = editor.quantity(r);
            gDbConnection->execute(QStringLiteral("update ") + table + QStringLiteral(" set barqty = ? where code = ?"),
                                   {qty, code});
        }
        tx.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The quantities were not saved: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
    }
}

bool newlprn::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (e->key() == Qt::Key_F6) {
        // The same key shows and hides the additional options.
        Frame1->setVisible(!Frame1->isVisible());
        return true;
    }
    // Enter moves on to the next box, except on a button, where the key is passed on so that it
    // can press the button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
        common::enterAsTab(runtime(), 13);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// Differs from newlprn in name and title only. The base constructor has already set its own, so
// these lines replace them.
frmLabelPrintinDraftMode::frmLabelPrintinDraftMode(QWidget* parent)
    : newlprn(parent)
{
    setObjectName(QStringLiteral("frmLabelPrintinDraftMode"));
    setWindowTitle(QStringLiteral("Print Label in draft mode"));
}

} // namespace labels
