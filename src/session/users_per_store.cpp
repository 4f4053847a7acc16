/*
 * Edits the list of users allowed for one store in a one-column grid and writes it back as a
 * whole. Show clears the grid, loads the names and locks the store field; OK commits the open
 * cell, collects the grid's rows and hands them to saveStoreUsers, which checks them and replaces
 * the store's rows. A successful save empties the grid and unlocks the field, while a refusal
 * leaves the names in place for correction. The two session functions do the database work and
 * touch no widget of the form.
 */
#include "session/users_per_store.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace session {

// The joins drop a StoreUserPer row whose user is not in UserRole or whose store is not in
// VqStore. No match gives an empty list; database errors go to the caller.
QStringList loadStoreUsers(const QString& storeCode)
{
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(
        QStringLiteral("select UserRole.username from UserRole, StoreUserPer, VqStore where "
                       "UserRole.UserName = StoreUserPer.Ucode and StoreUserPer.gcode = VqStore.code and "
                       "VqStore.Code = ? order by UserRole.username"),
        db::CursorType::Static, db::LockType::ReadOnly, {storeCode});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(0), QString());
    return out;
}

bool saveStoreUsers(const QString& storeCode, const QStringList& names)
{
    // Checked first, so a user who is not a manager gets no further and no row is touched.
    if (!common::isManagerUser(true))
        return false;
    if (storeCode.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Store field cannot be left blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        return false;
    }
    // Names are kept as given, outer blanks included; only the checks trim them.
    QStringList users;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty())
            users << n;
    // Refused before the delete below, so this routine cannot leave a store with an empty list.
    if (users.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Atleast one User must be selected"), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        return false;
    }
    // Compares each pair once, ignoring case and outer blanks: "abc" and "ABC " are duplicates,
    // reported as ABC.
    for (qsizetype i = 0; i < users.size(); ++i)
        for (qsizetype j = i + 1; j < users.size(); ++j)
            if (users.at(i).trimmed().toUpper() == users.at(j).trimmed().toUpper()) {
                ui::dialogs().msgBox(QStringLiteral("Please delete duplicate User ") + users.at(i).trimmed().toUpper(),
                                     ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
                return false;
            }

    db::Connection& conn = common::connectionOr(nullptr);
    try {
        // All rows of the store or none, on every engine.
        db::Transaction tx(conn);
        // Must come before the inserts, or it would take the new rows away again.
        conn.execute(QStringLiteral("delete from StoreUserPer where gcode = ?"), {storeCode});
        for (const QString& user : users) {
            common::UpdateColumns cols;
            common::addUpdateColumn(cols, QStringLiteral("ucode"), user);
            common::addUpdateColumn(cols, QStringLiteral("gcode"), storeCode);
            common::updateTable(QStringLiteral("StoreUserPer"), QStringLiteral("I"), cols);
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // tx is local to the try block, so it has ended before this message waits for the user.
        ui::dialogs().msgBox(QStringLiteral("Error while saving \n") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
}

} // namespace session

frmUserAuth::frmUserAuth(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmUserAuth"));
    setWindowTitle(QStringLiteral("User Permission..."));

    auto* storeFrame = new QGroupBox(this);
    auto* storeLabel = new QLabel(QStringLiteral("Store"), storeFrame);
    txtgcode = new QLineEdit(storeFrame);
    txtgcode->setObjectName(QStringLiteral("txtgcode"));
    cmdShow = new QPushButton(QStringLiteral("&Show"), storeFrame);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    lblStore = new QLabel(storeFrame);
    lblStore->setObjectName(QStringLiteral("lblStore"));
    auto* storeRow = new QHBoxLayout(storeFrame);
    storeRow->addWidget(storeLabel);
    storeRow->addWidget(txtgcode);
    storeRow->addWidget(cmdShow);
    storeRow->addWidget(lblStore, 1);

    auto* userFrame = new QGroupBox(this);
    fg1 = new ui::FlexGrid(userFrame);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    auto* userBox = new QHBoxLayout(userFrame);
    userBox->addWidget(fg1);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* hint = new QLabel(QStringLiteral("F6 = Delete current row"), this);

    auto* box = new QGridLayout(this);
    box->addWidget(storeFrame, 0, 0, 1, 3);
    box->addWidget(userFrame, 1, 0, 1, 3);
    box->addWidget(hint, 2, 0);
    box->addWidget(cmdOK, 2, 1);
    box->addWidget(cmdCancel, 2, 2);
    resize(480, 420);

    connect(cmdShow, &QPushButton::clicked, this, &frmUserAuth::cmdShow_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmUserAuth::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUserAuth::cmdCancel_Click);
    // Otherwise moving to Cancel would run validateStore, and a blank store code would keep the
    // user from closing the form.
    runtime().setCausesValidation(cmdCancel, false);
    onValidate(txtgcode, [this](bool& cancel) { validateStore(cancel); });

    // The key that opens the editor is the grid's: Enter left to the form
    // would press Show again over the names typed.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii >= 32 || keyAscii == 13 || keyAscii == 8 || keyAscii == 22 /* Ctrl+V */) {
            EditGrid(keyAscii);
            keyAscii = 0;
        }
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        // 117 is the key code of F6, the key named in the hint.
        if (keyCode == 117)
            deleteRow();
    });
    // The editor's name goes through the user lookup before it reaches the cell.
    connect(fg1, &ui::FlexGrid::ValidateEdit, this, [this](int, int, QString& text, bool& cancel) {
        // A blank skips the lookup, so a cell can be cleared; the save then leaves that user out.
        if (text.trimmed().isEmpty())
            return;
        try {
            text = common::lookupTextCode(text, {QStringLiteral("UserRole"), QStringLiteral("username"),
                                                 QStringLiteral("select userName from UserRole"),
                                                 QStringLiteral("userName"), QStringLiteral("UserName"),
                                                 QStringLiteral("Search form")});
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(common::scrubSecrets(e.description()));
            cancel = true;
        }
    });
    connect(fg1, &ui::FlexGrid::CellEdited, this, [this](int, int) { gridfocus(); });

    LoadFg1();
    cmdOK->setEnabled(false);
    // Deferred to the event loop, since the form is not yet shown while its constructor runs.
    QTimer::singleShot(0, this, [this] { common::safeSetFocus(txtgcode); });
}

// Resets the grid to the header and one blank row, the state LoadData counts on.
void frmUserAuth::LoadFg1()
{
    fg1->setCols(1);
    fg1->setFixedCols(0);
    fg1->setColWidth(0, 3000);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->clear();
    fg1->setTextMatrix(0, 0, QStringLiteral("User"));
    fg1->setRowCol(1, 0);
}

void frmUserAuth::EditGrid(int keyAscii)
{
    if (fg1->row() > 0)
        fg1->editCell(ui::FlexGrid::EditorKind::Text, keyAscii);
}

// After an edit in row 1 of a two-row grid there are three rows and row 2 is current. Editing a
// middle row adds a blank one too; saveStoreUsers skips the surplus.
void frmUserAuth::gridfocus()
{
    // Every committed edit leaves a blank row at the end for the next user.
    if (fg1->rows() > 1)
        fg1->setRows(fg1->rows() + 1);
    if (fg1->row() + 1 < fg1->rows())
        fg1->setRow(fg1->row() + 1);
}

// Expects the grid as LoadFg1 leaves it. After an error or an empty list it returns early, with
// Show still enabled.
void frmUserAuth::LoadData(const QString& storeCode)
{
    QStringList users;
    try {
        users = session::loadStoreUsers(storeCode);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
        return;
    }
    if (users.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Record not found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    cmdShow->setEnabled(false);
    for (int i = 0; i < users.size(); ++i) {
        // Keeps a blank row below the names: three users take the grid from 2 rows to 5, with
        // names in rows 1 to 3 and row 4 free.
        fg1->setRows(fg1->rows() + 1);
        fg1->setTextMatrix(i + 1, 0, users.at(i));
    }
}

bool frmUserAuth::saveData()
{
    // Text still being typed is in the editor, not in the cell, and the loop below reads only
    // cells.
    if (fg1->activeEditor())
        fg1->commitEdit();
    QStringList names;
    for (int r = 1; r < fg1->rows(); ++r)
        names << fg1->textMatrix(r, 0);
    return session::saveStoreUsers(txtgcode->text(), names);
}

void frmUserAuth::cmdShow_Click()
{
    LoadFg1();
    LoadData(txtgcode->text());
    // Enabled also when no users were found, so a store without a list can be given its first one.
    cmdOK->setEnabled(true);
    // Locked until a save succeeds, so the names go to the store they were shown for.
    txtgcode->setEnabled(false);
}

void frmUserAuth::cmdOK_Click()
{
    if (!saveData())
        return;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    cmdShow->setEnabled(true);
    cmdOK->setEnabled(false);
    txtgcode->setEnabled(true);
    LoadFg1();
}

void frmUserAuth::cmdCancel_Click()
{
    close();
}

// Writes the looked-up code back to the field, because Show and the save read it from there. A
// blank result or an error sets cancel, which rejects the entry.
void frmUserAuth::validateStore(bool& cancel)
{
    try {
        const QString code = common::lookupTextCode(
            txtgcode->text(), {QStringLiteral("VqStore"), QStringLiteral("code"), QStringLiteral("select * from VqStore"),
                               QStringLiteral("code"), QStringLiteral("Code`Name"), QStringLiteral("Search form")});
        txtgcode->setText(code);
        if (code.trimmed().isEmpty()) {
            cancel = true;
            return;
        }
        lblStore->setText(common::getFieldByCode(code, QStringLiteral("VqStore")));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
        cancel = true;
    }
}

void frmUserAuth::deleteRow()
{
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, QString(), 2)
        != ui::MsgResult::Yes)
        return;
    // With only the header and one row left, the row is blanked instead of removed, so there is
    // still a cell to type in.
    if (fg1->rows() < 3) {
        for (int c = 0; c < fg1->cols(); ++c)
            fg1->setTextMatrix(1, c, QString());
    } else if (fg1->row() > 0) {
        // Row 0 is the header and is not removed.
        fg1->removeItem(fg1->row());
    }
}
