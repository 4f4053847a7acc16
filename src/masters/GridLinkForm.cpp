/*
 * Runs three grid forms from one class: a GridFormConfig brings the captions, queries, editor kind
 * and save step, and GridLinkForm brings the flow. The header code is checked first, LoadData
 * fills the grid and enables OK, edits go through EditGrid, takeEdit and gridfocus, and saveData
 * passes the rows to the configured save inside a transaction. Two configurations edit
 * StoreItemLink from its two ends, item and store; the third keeps levels in StoreReorder for
 * gStoreGroup. Row 0 holds the captions and column 0 the code.
 */
#include "masters/GridLinkForm.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "common/text.h"
#include "masters/clsMediMast.h"
#include "masters/clsVqStore.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "session/launchers.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace masters {

namespace {

void plain(const QString& text)
{
    ui::dialogs().msgBox(text);
}

// The hourglass while a block runs.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so a set needs its restore; the destructor gives it on
    // early returns and exceptions too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Both link forms write through here: the item comes first and the store second, whichever of them
// is the header.
void insertLink(db::Connection& conn, const QString& icode, const QString& gcode)
{
    conn.execute(QStringLiteral("insert into StoreItemLink (icode, gcode) values (?, ?)"), {icode, gcode});
}

// Items typed whole are picked through the store's item picker; any other
// text chooses item groups and then items of them.
void pickItems(GridLinkForm& f, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    QString typed = text;
    clsMediMast picker;
    // False means that the text is an existing code in MediMast. The item picked then replaces the
    // current row; no item, or one already listed, leaves the grid unchanged.
    if (!common::isValueAbsent(QStringLiteral("S"), typed, QStringLiteral("code"), QStringLiteral("MediMast"))) {
        QString code = text;
        const auto item = picker.GetStoreItemByGroup(code);
        if (!item || f.hasCode(item->code))
            return;
        const int r = f.fg1->row();
        f.fg1->setTextMatrix(r, 0, item->code);
        f.fg1->setTextMatrix(r, 1, item->Name);
        const int last = f.fg1->rows() - 1;
        // A blank row is added only when the last one is in use. If row 2 of a grid with rows() 3
        // was just filled, rows() becomes 4 and row 3 is current; a change to row 1 above a blank
        // row 2 adds nothing.
        if (!f.fg1->textMatrix(last, 0).trimmed().isEmpty()) {
            f.fg1->setRows(f.fg1->rows() + 1);
            f.fg1->setRow(f.fg1->rows() - 1);
        }
        return;
    }
    common::LookupArgs g;
    g.value = text;
    g.codeColumn = QStringLiteral("code");
    g.table = QStringLiteral("igroup");
    g.listQuery = QStringLiteral("select code, name from igroup");
    g.order = QStringLiteral("name");
    g.orders = QStringLiteral("Code`Name");
    g.caption = QStringLiteral("Select Item Group");
    g.multiSelect = true;
    g.results = std::make_shared<common::CodeList>();
    const QString first = common::lookupCode(g);
    QStringList groups;
    if (!first.isEmpty())
        groups << first;
    for (int i = 1; i <= g.results->count(); ++i)
        if (!groups.contains(g.results->item(i)))
            groups << g.results->item(i);
    if (groups.isEmpty())
        return;
    clsMediMast::List chosen;
    QString none;
    picker.GetItemInGroup(none, groups, &chosen);
    // hasCode runs after the appends before it, so an item that comes twice in chosen is added
    // once.
    for (const clsMediMast& m : chosen)
        if (!f.hasCode(m.code))
            f.appendEntry(m.code, m.Name);
    f.fg1->setRow(f.fg1->rows() - 1);
}

// Unlike a single item in pickItems, a store is not written over the current row: the chosen
// stores go to the end of the grid, and those already listed are passed over.
void pickStores(GridLinkForm& f, const QString& text)
{
    QString code = text;
    clsVqStore::List stores;
    clsVqStore().GetVqStore(code, true, &stores);
    for (const clsVqStore& s : stores)
        if (!f.hasCode(s.code))
            f.appendEntry(s.code, s.Name);
    f.fg1->setRow(f.fg1->rows() - 1);
}

// The codes of the items of a group, as Show lists them.
const char* kGroupItems = "select m.code from MediMast m inner join igroup g on m.igrp = g.code where g.code = ?";

} // namespace

GridFormConfig storeWiseItemsConfig()
{
    GridFormConfig s;
    s.formName = QStringLiteral("frmStoreWiseItems");
    s.caption = QStringLiteral("Store Wise Items");
    s.headerCaption = QStringLiteral("Store Group");
    s.headerTable = QStringLiteral("VqStore");
    s.headerQuery = QStringLiteral("select code, name from VqStore");
    s.columns = {{QStringLiteral("Item Code"), 2000}, {QStringLiteral("Item Name"), 7000}};
    s.editableCols = {0};
    s.showQuery = [] {
        return QStringLiteral("select code, name from MediMast where code in "
                              "(select icode from StoreItemLink where gcode = ?) order by code");
    };
    s.showBinds = [](const QString& h) { return QVariantList{h}; };
    s.noDataMessage = QStringLiteral("No data found");
    s.pick = &pickItems;
    s.blankHeaderMessage = QStringLiteral("Store field cannot be left blank");
    // Deleting first makes the grid the full list for the store: a link whose row was removed is
    // gone, and a grid of blank rows leaves no links. Header S1 with rows A and B gives (A, S1)
    // and (B, S1).
    s.save = [](db::Connection& conn, const QString& header, const QList<QStringList>& rows) {
        conn.execute(QStringLiteral("delete from StoreItemLink where gcode = ?"), {header});
        for (const QStringList& r : rows)
            if (!r.value(0).trimmed().isEmpty())
                insertLink(conn, r.value(0), header);
    };
    return s;
}

GridFormConfig itemAppToStoreConfig()
{
    // The editable column, the bind, the no-data message and the flags are taken over, so a change
    // to them in storeWiseItemsConfig reaches this form too.
    GridFormConfig s = storeWiseItemsConfig();
    s.formName = QStringLiteral("frmItemAppToStore");
    s.caption = QStringLiteral("Item Applicable to Stores");
    s.headerCaption = QStringLiteral("Item");
    s.headerTable = QStringLiteral("MediMast");
    s.headerQuery = QStringLiteral("select code, name from MediMast");
    s.columns = {{QStringLiteral("Store Code"), 2000}, {QStringLiteral("Store Name"), 7000}};
    s.showQuery = [] {
        return QStringLiteral("select code, name from VqStore where code in "
                              "(select gcode from StoreItemLink where icode = ?) order by code");
    };
    s.pick = &pickStores;
    s.blankHeaderMessage = QStringLiteral("Item field cannot be left blank");
    // The same table from the item's side: the header is now icode and the rows give gcode. Header
    // A with rows S1 and S2 gives (A, S1) and (A, S2).
    s.save = [](db::Connection& conn, const QString& header, const QList<QStringList>& rows) {
        conn.execute(QStringLiteral("delete from StoreItemLink where icode = ?"), {header});
        for (const QStringList& r : rows)
            if (!r.value(0).trimmed().isEmpty())
                insertLink(conn, header, r.value(0));
    };
    return s;
}

GridFormConfig storeReorderConfig()
{
    GridFormConfig s;
    s.formName = QStringLiteral("frmStoreReorder");
    s.caption = QStringLiteral("Reorder Level");
    s.headerCaption = QStringLiteral("Item Group");
    s.headerTable = QStringLiteral("igroup");
    s.headerQuery = QStringLiteral("select * from igroup");
    s.columns = {{QStringLiteral("Item Code"), 1500},
                 {QStringLiteral("Item Name"), 4000},
                 {QStringLiteral("Reorder Level"), 1500},
                 {QStringLiteral("Max. Level"), 1500},
                 {QStringLiteral("Min. Level"), 2000}};
    s.editableCols = {2, 3, 4};
    s.numberEditor = true;
    s.leftAligned = false;
    // max() gives one value for each item and null where the store has no row yet, so items
    // without levels are still listed.
    s.showQuery = [] {
        return QStringLiteral(
            "select m.code, m.name, "
            "(select max(r.Qty) from StoreReorder r where r.icode = m.code and r.gcode = ?), "
            "(select max(r.mQty) from StoreReorder r where r.icode = m.code and r.gcode = ?), "
            "(select max(r.minQty) from StoreReorder r where r.icode = m.code and r.gcode = ?) "
            "from MediMast m inner join igroup g on m.igrp = g.code where g.code = ? order by m.code");
    };
    // The binds follow the question marks: the store for the three subqueries, then the item
    // group. gStoreGroup is read when Show runs, not when the configuration is built.
    s.showBinds = [](const QString& h) { return QVariantList{gStoreGroup, gStoreGroup, gStoreGroup, h}; };
    s.blankRowAfterShow = false;
    s.blankHeaderMessage = QStringLiteral("Item Group field cannot be left blank");
    s.save = [](db::Connection& conn, const QString& header, const QList<QStringList>& rows) {
        // Limited to the chosen store and this group's items, so levels of other stores and other
        // groups stay.
        conn.execute(QStringLiteral("delete from StoreReorder where gcode = ? and icode in (") +
                         QString::fromLatin1(kGroupItems) + QLatin1Char(')'),
                     {gStoreGroup, header});
        // Only the group's own items are written, each once: rows left in the
        // grid from another group, or listed twice, never give an item a
        // second row for the store.
        QSet<QString> groupItems;
        db::Recordset rs = conn.openRecordset(QString::fromLatin1(kGroupItems), db::CursorType::Static,
                                              db::LockType::ReadOnly, {header});
        for (; !rs.eof(); rs.moveNext())
            groupItems.insert(common::toText(rs.value(0), QString()).trimmed().toUpper());
        QSet<QString> written;
        for (const QStringList& r : rows) {
            const QString key = r.value(0).trimmed().toUpper();
            const double qty = common::toDouble(r.value(2));
            // A reorder level of 0 or less drops the whole row, maximum and minimum included. As
            // the old row is already deleted, levels 10, 50, 5 are stored again, while 0, 50, 5
            // leaves the item without levels. Of two rows with the same code, the first with a
            // level above 0 counts.
            if (key.isEmpty() || qty <= 0 || !groupItems.contains(key) || written.contains(key))
                continue;
            written.insert(key);
            conn.execute(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values (?, ?, ?, ?, ?)"),
                         {r.value(0), gStoreGroup, qty, common::toDouble(r.value(3)), common::toDouble(r.value(4))});
        }
    };
    s.clearAfterSave = false;
    s.f6DeletesRow = false;
    return s;
}

GridLinkForm::GridLinkForm(GridFormConfig config, QWidget* parent)
    : ui::VqForm(parent)
    , m_config(std::move(config))
{
    setObjectName(m_config.formName);
    setWindowTitle(m_config.caption);

    auto* header = new QGroupBox(this);
    Label1 = new QLabel(m_config.headerCaption, header);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtIGrp = new QLineEdit(header);
    txtIGrp->setObjectName(QStringLiteral("txtIGrp"));
    lblIGrp = new QLabel(header);
    lblIGrp->setObjectName(QStringLiteral("lblIGrp"));
    cmdShow = new QPushButton(QStringLiteral("&Show"), header);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    auto* headRow = new QHBoxLayout(header);
    headRow->addWidget(Label1);
    headRow->addWidget(txtIGrp);
    headRow->addWidget(lblIGrp, 1);
    headRow->addWidget(cmdShow);

    auto* gridFrame = new QGroupBox(this);
    fg1 = new ui::FlexGrid(gridFrame);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    auto* gridBox = new QHBoxLayout(gridFrame);
    gridBox->addWidget(fg1);

    CMDOK = new QPushButton(QStringLiteral("&OK"), this);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    CMDCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    CMDCancel->setObjectName(QStringLiteral("CMDCancel"));
    auto* hint = new QLabel(QStringLiteral("F6 = Delete current row"), this);
    hint->setObjectName(QStringLiteral("Label2"));

    auto* box = new QGridLayout(this);
    box->addWidget(header, 0, 0, 1, 3);
    box->addWidget(gridFrame, 1, 0, 1, 3);
    box->addWidget(hint, 2, 0);
    box->addWidget(CMDOK, 2, 1);
    box->addWidget(CMDCancel, 2, 2);
    resize(720, 480);

    connect(cmdShow, &QPushButton::clicked, this, &GridLinkForm::LoadData);
    connect(CMDOK, &QPushButton::clicked, this, &GridLinkForm::cmdOK_Click);
    connect(CMDCancel, &QPushButton::clicked, this, &QWidget::close);
    // Otherwise a click on Cancel would first run validateHeader, which holds the focus while the
    // header is blank.
    runtime().setCausesValidation(CMDCancel, false);
    onGotFocus(txtIGrp, [this] { cmdShow->setEnabled(true); });
    onValidate(txtIGrp, [this](bool& cancel) { validateHeader(cancel); });

    // Printable keys, Enter and Ctrl+V go to EditGrid and are then zeroed, so that the grid does
    // not act on them as well. Lower codes such as Escape (27) and Backspace (8) pass through.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii >= 32 || keyAscii == 13 || keyAscii == 22 /* Ctrl+V */) {
            EditGrid(keyAscii);
            keyAscii = 0;
        }
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int col, QString& text, bool&) { takeEdit(row, col, text); });
    connect(fg1, &ui::FlexGrid::CellEdited, this, [this](int, int) { gridfocus(); });

    fg1->setFixedCols(0);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    LoadFg1();
    fg1->setRowCol(1, 0);
    // Show becomes available when the header gets the focus or passes its check, and OK after
    // LoadData.
    cmdShow->setEnabled(false);
    CMDOK->setEnabled(false);
    // Runs from the event loop, after the constructor has returned.
    QTimer::singleShot(0, this, [this] { common::safeSetFocus(txtIGrp); });
}

void GridLinkForm::LoadFg1()
{
    fg1->setCols(int(m_config.columns.size()));
    for (int c = 0; c < m_config.columns.size(); ++c) {
        fg1->setTextMatrix(0, c, m_config.columns.at(c).caption);
        fg1->setColWidth(c, m_config.columns.at(c).width);
        if (m_config.leftAligned)
            fg1->setColAlignment(c, ui::FlexGrid::flexAlignLeftCenter);
    }
}

void GridLinkForm::EditGrid(int keyAscii)
{
    if (fg1->row() < 1 || !m_config.editableCols.contains(fg1->col()))
        return;
    fg1->editCell(m_config.numberEditor ? ui::FlexGrid::EditorKind::Number : ui::FlexGrid::EditorKind::Text, keyAscii);
}

void GridLinkForm::takeEdit(int row, int col, QString& text)
{
    if (m_config.numberEditor) {
        text = common::toText(common::toDouble(text));
        return;
    }
    // The code editor picks entries; its own text never reaches the cell.
    const QString typed = text;
    // With the old text put back first, a pick that fails or chooses nothing leaves the cell as it
    // was.
    text = fg1->textMatrix(row, col);
    if (!m_config.pick)
        return;
    try {
        m_config.pick(*this, typed);
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
    // The pick may have written to this very row, so the cell is read again; otherwise the old
    // text would replace the new code when the editor closes. The row is checked because a pick
    // can change the grid's size.
    if (row < fg1->rows())
        text = fg1->textMatrix(row, col);
}

void GridLinkForm::gridfocus()
{
    if (!m_config.numberEditor) {
        fg1->setCol(0);
    } else {
        // Levels: reorder, maximum, minimum, then the next row's reorder level.
        const int c = fg1->col();
        if (c == 2 || c == 3) {
            fg1->setCol(c + 1);
        } else {
            // Leaving column 4 of the last row needs a row to go to: with rows() 4 and row 3
            // current, rows() becomes 5 and the cell is row 4, column 2. A row without a code is
            // skipped by the save.
            if (fg1->row() == fg1->rows() - 1)
                fg1->setRows(fg1->rows() + 1);
            fg1->setRowCol(fg1->row() + 1, 2);
        }
    }
    // The grid takes the focus back from the closing editor after this; the
    // cell moved to is made current again once it has.
    const int r = fg1->row();
    const int c = fg1->col();
    // The grid may have shrunk before the timer fires, so the remembered cell is checked again.
    QTimer::singleShot(0, this, [this, r, c] {
        if (r < fg1->rows() && c < fg1->cols())
            fg1->setRowCol(r, c);
    });
}

void GridLinkForm::validateHeader(bool& cancel)
{
    try {
        const QString code = common::lookupTextCode(
            txtIGrp->text(), {m_config.headerTable, QStringLiteral("code"), m_config.headerQuery, m_config.headerOrder,
                              QStringLiteral("Code`Name"), QStringLiteral("Search form")});
        txtIGrp->setText(code);
        if (code.trimmed().isEmpty())
            cancel = true;
        lblIGrp->setText(common::getFieldByCode(code, m_config.headerTable));
        cmdShow->setEnabled(true);
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        cancel = true;
    }
}

void GridLinkForm::LoadData()
{
    WaitCursor wait;
    try {
        // The query runs before the grid is touched, so an error here leaves the rows on view
        // unchanged.
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(
            m_config.showQuery(), db::CursorType::Static, db::LockType::ReadOnly, m_config.showBinds(txtIGrp->text()));
        if (rs.eof()) {
            if (!m_config.noDataMessage.isEmpty())
                ui::dialogs().msgBox(m_config.noDataMessage, ui::MsgButtons::OK, ui::MsgIcon::Information);
        } else {
            const QVector<QVector<QVariant>> rows = rs.rows();
            fg1->clear();
            // One row more than the records, for the captions: 3 records give rows() 4, or 5 with
            // the blank row, and then row 4 becomes current.
            fg1->setRows(int(rows.size()) + 1);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows.at(r).size() && c < fg1->cols(); ++c)
                    fg1->setTextMatrix(r + 1, c, common::toText(rows.at(r).at(c), QString()).trimmed());
            cmdShow->setEnabled(false);
            // The header is locked because the save writes the grid's rows under the code in
            // txtIGrp; cmdOK_Click opens it again.
            txtIGrp->setEnabled(false);
            if (m_config.blankRowAfterShow)
                fg1->setRows(fg1->rows() + 1);
        }
        LoadFg1();
        // Also reached when the query finds nothing, so a header without links can be given its
        // first ones.
        CMDOK->setEnabled(true);
        if (m_config.blankRowAfterShow)
            fg1->setRowCol(fg1->rows() - 1, 0);
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}

QList<QStringList> GridLinkForm::dataRows() const
{
    // Blank rows are included; the save functions skip rows without a code.
    QList<QStringList> out;
    for (int r = 1; r < fg1->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < fg1->cols(); ++c)
            row << fg1->textMatrix(r, c);
        out << row;
    }
    return out;
}

bool GridLinkForm::hasCode(const QString& code) const
{
    // A blank code matches the blank entry row, so while there is one, an entry without a code
    // counts as already present.
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, 0).trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void GridLinkForm::appendEntry(const QString& code, const QString& name)
{
    // The last row is overwritten, so it must be blank on entry; the row added below restores that
    // for the next call. With rows() 3 the entry goes to row 2 and rows() becomes 4.
    const int last = fg1->rows() - 1;
    fg1->setTextMatrix(last, 0, code);
    fg1->setTextMatrix(last, 1, name);
    fg1->setRows(fg1->rows() + 1);
}

bool GridLinkForm::saveData()
{
    // An open editor may hold text that is not yet in its cell, where dataRows reads it.
    if (fg1->activeEditor())
        fg1->commitEdit();
    if (!first::checkStoreGroupChosen(true))
        return false;
    const QString header = txtIGrp->text();
    if (header.trimmed().isEmpty()) {
        ui::dialogs().msgBox(m_config.blankHeaderMessage, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return false;
    }
    db::Connection& conn = common::connectionOr(nullptr);
    try {
        // Both guards are local to the try block, so on an error the cursor is restored and the
        // transaction object is gone before the message appears.
        WaitCursor wait;
        // The old rows go and the new ones come in one transaction: a failure
        // on the way leaves the old rows in place.
        db::Transaction tx(conn);
        m_config.save(conn, header, dataRows());
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Error while saving data\n") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
}

void GridLinkForm::cmdOK_Click()
{
    // After a failed save the grid, the header and OK stay as they are, so the user can try again.
    if (!saveData())
        return;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    CMDOK->setEnabled(false);
    if (m_config.clearAfterSave)
        ClearAll();
    else
        LoadFg1();
    // A new header can be chosen now. In the levels form the old group's rows are still in the
    // grid, which is why its save checks each code against the group.
    txtIGrp->setEnabled(true);
}

void GridLinkForm::ClearAll()
{
    fg1->setRows(2);
    fg1->clear();
    LoadFg1();
    fg1->setRowCol(1, 0);
    txtIGrp->clear();
    lblIGrp->clear();
    common::safeSetFocus(txtIGrp);
}

void GridLinkForm::deleteRow()
{
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, QString(), 2)
        == ui::MsgResult::Yes) {
        // A single data row is emptied instead of removed, so that a row to type in remains. The
        // tables change only at the next save.
        if (fg1->rows() <= 2) {
            for (int c = 0; c < fg1->cols(); ++c)
                fg1->setTextMatrix(1, c, QString());
        } else if (fg1->row() > 0) {
            fg1->removeItem(fg1->row());
        }
    }
    common::safeSetFocus(fg1);
}

bool GridLinkForm::formKeyDown(QKeyEvent* event)
{
    // True reports the key as handled; with f6DeletesRow off, F6 is treated like other keys.
    if (event->key() == Qt::Key_F6 && m_config.f6DeletesRow) {
        deleteRow();
        return true;
    }
    return false;
}

} // namespace masters
