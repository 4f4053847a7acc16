/*
 * Runs the item master screen over the MediMast table, with a small form for its tuning settings.
 * The screen moves between browse, add and edit: LoadData fills the boxes, the Add and Edit
 * buttons open them, validators check what was entered, and saveData writes it on OK. The flags
 * m_addMode, m_wasBillable and m_storeHasLevel carry over between these steps and decide whether
 * rows are inserted or updated and whether the reorder level is saved. A billable item also has a
 * row in SERVICE under the same code, which saving and deleting keep in step.
 */
#include "masters/frmMediMast.h"
#include "masters/usage.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "masters/FldProps.h"
#include "masters/dbformgrid.h"
#include "posting/stockledger.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "session/launchers.h"
#include "startup/tuning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void info(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Information);
}

void plain(const QString& text)
{
    ui::dialogs().msgBox(text);
}

QString q(const char* t)
{
    return QString::fromLatin1(t);
}

// A missing table counts as not holding the code, so an installation without SERVICE finds no
// clash there. The table name is joined into the statement and must come from the program; the
// code is bound as a parameter.
bool exists(const QString& table, const QString& code)
{
    db::Connection& conn = common::connectionOr(nullptr);
    if (!conn.tableExists(table))
        return false;
    return conn.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where code = ?"), {code})
               .toInt() > 0;
}

// A missing table and an empty one both answer false; offerEmptyMaster and the department
// validator rely on that.
bool masterHasRows(const QString& table)
{
    db::Connection& conn = common::connectionOr(nullptr);
    return conn.tableExists(table)
        && conn.scalar(QStringLiteral("select count(*) from ") + table).toInt() > 0;
}

// The name is compared without regard to case, and a missing dmast answers false as well.
bool hasTypeColumn()
{
    db::Connection& conn = common::connectionOr(nullptr);
    if (!conn.tableExists(QStringLiteral("dmast")))
        return false;
    for (const auto& c : conn.columns(QStringLiteral("dmast")))
        if (c.name.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool yes(const QComboBox* box)
{
    return box->currentText().trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

frmMediMast::frmMediMast(QWidget* parent)
    : masters::CodeMaster(QStringLiteral("MediMast"), parent)
{
    setObjectName(QStringLiteral("frmMediMast"));
    setWindowTitle(QStringLiteral("Item Master"));

    auto line = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(q(name));
        return b;
    };
    auto number = [this](const char* name) {
        auto* b = new controls::zuTextBox(this);
        b->setObjectName(q(name));
        b->setNumeric(true, 2);
        return b;
    };
    // N is added before Y, so index 0 is N and 1 is Y. LoadData and saveData use that index as the
    // stored IsBillable and IsBatch values; changing the order would swap their meaning.
    auto yesNo = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(q(name));
        b->addItems({QStringLiteral("N"), QStringLiteral("Y")});
        return b;
    };
    txtCode = line("txtCode");
    txtName = line("txtName");
    txtGrp = line("txtGrp");
    txtIsCon = yesNo("txtIsCon");
    txtSRate = number("txtSRate");
    txtPRate = number("txtPRate");
    txtMRP = number("txtMRP");
    txtTaxp = number("txtTaxp");
    txtUnit = line("txtUnit");
    txtDcode = line("txtDcode");
    cboIsBatch = yesNo("cboIsBatch");
    txtSalt = line("txtSalt");
    zuTxtPacket = number("zuTxtPacket");
    txtReorder = number("txtReorder");
    txtReorderupper = number("txtReorderupper");
    chkNotinUse = new QCheckBox(QStringLiteral("Not In Use"), this);
    chkNotinUse->setObjectName(QStringLiteral("chkNotinUse"));
    chkReqTag = new QCheckBox(this);
    chkReqTag->setObjectName(QStringLiteral("chkReqTag"));
    // The two levels are for display: they are disabled here and not handed to the runtime as data
    // controls below.
    txtReorder->setEnabled(false);
    txtReorderupper->setEnabled(false);

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Code"), txtCode);
    form->addRow(QStringLiteral("Name"), txtName);
    form->addRow(QStringLiteral("Group"), txtGrp);
    form->addRow(QStringLiteral("Is Billable to Patient"), txtIsCon);
    form->addRow(QStringLiteral("Sale Rate"), txtSRate);
    form->addRow(QStringLiteral("Purchase Rate"), txtPRate);
    form->addRow(QStringLiteral("MRP"), txtMRP);
    form->addRow(QStringLiteral("Tax (%)"), txtTaxp);
    form->addRow(QStringLiteral("Unit"), txtUnit);
    form->addRow(QStringLiteral("VQ Department"), txtDcode);
    form->addRow(QStringLiteral("Batch Wise"), cboIsBatch);
    form->addRow(QStringLiteral("Salt"), txtSalt);
    form->addRow(QStringLiteral("Qty/Packets"), zuTxtPacket);
    form->addRow(QStringLiteral("Reorder Level"), txtReorder);
    form->addRow(QStringLiteral("Maximum Level"), txtReorderupper);
    form->addRow(QString(), chkNotinUse);
    form->addRow(QStringLiteral("Required Tag"), chkReqTag);

    buildButtons({"cmdAdd", "cmdEdit", "cmdDelete", "cmdList", "cmdNext", "cmdBack", "cmdPrint", "cmdExit"});
    auto* settingRow = new QHBoxLayout();
    cmdSetting = addButton(this, settingRow, "cmdSetting", "&Setting");

    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(m_browseFrame);
    box->addWidget(m_confirmFrame);
    box->addLayout(settingRow);

    // txtSalt is not registered here or in the list below; EnableDisableCon and enableDisable
    // switch it directly.
    runtime().addDataControl(txtCode, true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtName, txtGrp, txtIsCon, txtSRate, txtMRP, txtPRate, txtUnit,
                                                       txtTaxp, txtDcode, cboIsBatch, chkNotinUse, zuTxtPacket,
                                                       chkReqTag})
        runtime().addDataControl(w);

    connect(cmdAdd, &QPushButton::clicked, this, &frmMediMast::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmMediMast::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMediMast::cmdDelete_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMediMast::cmdPrint_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMediMast::cmdOK_Click);
    connect(cmdSetting, &QPushButton::clicked, this, &frmMediMast::cmdSetting_Click);

    auto editing = [this] { return mode() != ui::FormMode::Browse; };
    // Add mode alone is checked, since in edit mode the code is bound to exist. saveData checks
    // again before writing.
    onValidate(txtCode, [this, editing](bool& cancel) {
        if (mode() == ui::FormMode::Add && exists(QStringLiteral("MediMast"), txtCode->text())) {
            info(QStringLiteral("Code already exists"));
            cancel = true;
        }
    });
    onValidate(txtGrp, [this, editing](bool& cancel) {
        if (!editing())
            return;
        // The lookup comes first because it may replace the typed text; enableDisable must see the
        // final code to decide on the salt box.
        const bool ok = lookupField(txtGrp, QStringLiteral("igroup"), QStringLiteral("select * from IGroup"),
                                    QStringLiteral("code"), QStringLiteral("Search form"));
        enableDisable(txtGrp->text());
        // A blank after a lookup that worked can mean there are no groups yet, so the group master
        // is offered. The box is refused while blank in either case.
        if (ok && txtGrp->text().trimmed().isEmpty())
            offerEmptyMaster(QStringLiteral("igroup"), QStringLiteral("Item Group Master"),
                             QStringLiteral("first.showItemGroupMaster"));
        if (!ok || txtGrp->text().trimmed().isEmpty())
            cancel = true;
    });
    onValidate(txtDcode, [this, editing](bool& cancel) {
        if (!editing())
            return;
        // Departments that bill items carry TYPE 2; a department table without
        // the column offers every department. A store running without the
        // hospital's departments offers those of its own Department Master.
        bool ok = false;
        // A dmast that exists but is empty counts as no departments, and the store's own table is
        // used.
        if (masterHasRows(QStringLiteral("dmast"))) {
            const bool typed = hasTypeColumn();
            ok = lookupField(txtDcode, QStringLiteral("dmast"),
                             typed ? QStringLiteral("select * from DMast WHERE TYPE='2'") : QStringLiteral("select * from DMast"),
                             QStringLiteral("Name"), QStringLiteral("Select Department"),
                             typed ? QStringLiteral("TYPE='2'") : QString());
        } else {
            ok = lookupField(txtDcode, QStringLiteral("department"), QStringLiteral("select * from department"),
                             QStringLiteral("Name"), QStringLiteral("Select Department"));
            if (ok && txtDcode->text().trimmed().isEmpty())
                offerEmptyMaster(QStringLiteral("department"), QStringLiteral("Department Master"),
                                 QStringLiteral("first.showDepartmentMaster"));
        }
        if (!ok || txtDcode->text().trimmed().isEmpty())
            cancel = true;
    });
    onValidate(txtUnit, [this, editing](bool& cancel) {
        if (!editing())
            return;
        // Kept before the lookup, which overwrites the box with its answer.
        const QString typed = txtUnit->text().trimmed();
        if (!lookupField(txtUnit, QStringLiteral("UnitMast"), QStringLiteral("select * from UnitMast"),
                         QStringLiteral("code"), QStringLiteral("Search Unit"))) {
            cancel = true;
        } else if (!typed.isEmpty() && txtUnit->text().trimmed().isEmpty()
                   && offerEmptyMaster(QStringLiteral("UnitMast"), QStringLiteral("Unit Master"),
                                       QStringLiteral("first.showUnitMaster"))) {
            // The unit typed waits in its box while the clerk makes it in the
            // Unit Master: leaving the box again looks it up there.
            txtUnit->setText(typed);
            cancel = true;
        }
    });
    // Salt is optional: a blank passes without a lookup, and a lookup that comes back blank does
    // not hold the clerk in the box.
    onValidate(txtSalt, [this, editing](bool& cancel) {
        if (!editing() || txtSalt->text().trimmed().isEmpty())
            return;
        if (!lookupField(txtSalt, QStringLiteral("SaltMast"), QStringLiteral("select * from SaltMast"),
                         QStringLiteral("code"), QStringLiteral("Search Salt")))
            cancel = true;
        else if (txtSalt->text().trimmed().isEmpty())
            offerEmptyMaster(QStringLiteral("SaltMast"), QStringLiteral("Salt Master"), QStringLiteral("first.showSaltMaster"));
    });
    // The sale rate depends on both MRP and tax, so validating either one recalculates it.
    onValidate(txtMRP, [this, editing](bool&) {
        if (editing())
            saleRateRule();
    });
    onValidate(txtTaxp, [this, editing](bool&) {
        if (editing())
            saleRateRule();
    });

    // Opening: lengths from the columns, browse mode, the first item.
    try {
        // The condition 1=2 matches no row, so the query brings back just the column definitions.
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from MediMast where 1=2"));
        // A column that is missing or reports no size gives the fallback, so txtCode would then
        // take 8 characters.
        auto size = [&rs](const char* col, int fallback) {
            const int i = rs.fieldIndex(q(col));
            const int n = i < 0 ? 0 : rs.fieldInfo(i).definedSize;
            return n > 0 ? n : fallback;
        };
        txtCode->setMaxLength(size("code", 8));
        txtName->setMaxLength(size("name", 50));
        txtGrp->setMaxLength(size("igrp", 10));
        // The column grp holds the department, while igrp holds the item group; LoadData and
        // saveData use the same pairing.
        txtDcode->setMaxLength(size("grp", 10));
        showConfirm(false);
        EnableDisableCon(false);
        showFirst();
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}

// Replaces the box text with the code the lookup answers. False means the lookup failed, the error
// was shown and the box kept its text. A blank answer still returns true, so callers test the box
// themselves.
bool frmMediMast::lookupField(QLineEdit* box, const QString& table, const QString& query, const QString& order,
                              const QString& caption, const QString& extra)
{
    try {
        box->setText(common::lookupTextCode(box->text(), {table, QStringLiteral("code"), query, order,
                                                           QStringLiteral("Code`Name"), caption},
                                            extra));
        return true;
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        return false;
    }
}

// True means the table has no rows, the clerk agreed and the routine for that master was called.
// When the table has rows it returns false without asking, since a blank then has another cause.
bool frmMediMast::offerEmptyMaster(const QString& table, const QString& master, const QString& routine)
{
    if (masterHasRows(table))
        return false;
    const QString text = QStringLiteral("The ") + master
                       + QStringLiteral(" has no entries yet: make one there first.\nOpen the ") + master
                       + QStringLiteral(" now?");
    if (ui::dialogs().msgBox(text, ui::MsgButtons::YesNo, ui::MsgIcon::Question) != ui::MsgResult::Yes)
        return false;
    session::callRoutine(routine);
    return true;
}

// Reads m_addMode to tell Add from Edit, so the flag must be set before the call. With ch false
// the result is Browse whatever the flag says.
void frmMediMast::EnableDisableCon(bool ch)
{
    setMode(!ch ? ui::FormMode::Browse : m_addMode ? ui::FormMode::Add : ui::FormMode::Edit);
    txtSalt->setEnabled(ch);
}

// Shows one item by its code. An unknown code leaves the boxes as they were, though m_addMode has
// been switched off by then.
void frmMediMast::LoadData(const QString& strcode)
{
    m_addMode = false;
    db::Connection& conn = common::connectionOr(nullptr);
    db::Recordset rs = conn.openRecordset(QStringLiteral("select * from MediMast where code = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {strcode});
    if (rs.eof())
        return;
    auto text = [&rs](const char* c) { return common::toText(rs.value(q(c)), QString()); };
    auto num = [&rs](const char* c) { return common::toDouble(rs.value(q(c))); };
    txtCode->setText(text("code"));
    txtName->setText(text("name"));
    txtGrp->setText(text("igrp"));
    txtIsCon->setCurrentIndex(num("IsBillable") == 1 ? 1 : 0);
    cboIsBatch->setCurrentIndex(num("IsBatch") == 1 ? 1 : 0);
    txtDcode->setText(text("grp"));
    txtSRate->setValue(num("rate"));
    txtMRP->setValue(num("mrp"));
    txtPRate->setValue(num("prate"));
    txtUnit->setText(text("unit"));
    // The levels shown are the login store's only.
    db::Recordset lv = conn.openRecordset(
        QStringLiteral("select max(Qty), max(mQty), count(*) from StoreReorder where icode = ? and gcode = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {strcode, gStoreGroup});
    // The query returns one row even when nothing matches, with null maximums and a count of 0.
    // The count therefore tells a store without a level from one whose level is 0; several
    // matching rows give the highest value of each column.
    m_storeHasLevel = !lv.eof() && lv.value(2).toInt() > 0;
    txtReorder->setValue(m_storeHasLevel ? common::toDouble(lv.value(0)) : 0);
    txtReorderupper->setValue(m_storeHasLevel ? common::toDouble(lv.value(1)) : 0);
    chkNotinUse->setChecked(num("NotInUse") == 1);
    txtTaxp->setValue(num("taxp"));
    txtSalt->setText(text("SaltCode"));
    zuTxtPacket->setValue(num("Packet"));
    chkReqTag->setChecked(num("reqtag") == 1);
}

// A new item starts as batch wise (index 1, Y) and not billable (index 0, N). The level flag is
// dropped too, so that of the item shown before does not carry over.
void frmMediMast::ClearCon()
{
    for (QLineEdit* b : {txtCode, txtName, txtGrp, txtUnit, txtDcode, txtSalt})
        b->clear();
    txtIsCon->setCurrentIndex(0);
    cboIsBatch->setCurrentIndex(1);
    txtSRate->clear();
    for (controls::zuTextBox* b : {txtMRP, txtPRate, txtReorder, txtTaxp, zuTxtPacket})
        b->setValue(0);
    txtReorderupper->setValue(0);
    m_storeHasLevel = false;
    chkNotinUse->setChecked(false);
    chkReqTag->setChecked(false);
}

// Salt belongs to groups whose typegrp is MEDICINE in either case. For another group the box is
// disabled and a salt already entered is cleared.
void frmMediMast::enableDisable(const QString& code)
{
    const QString type = common::getFieldWhere(QStringLiteral("code"), code, QStringLiteral("igroup"),
                                               QStringLiteral("typegrp"))
                             .trimmed()
                             .toUpper();
    if (type == QLatin1String("MEDICINE")) {
        txtSalt->setEnabled(true);
    } else {
        txtSalt->setEnabled(false);
        txtSalt->clear();
    }
}

void frmMediMast::saleRateRule()
{
    const double r = first::getMrpWithTax(txtMRP->value(), txtTaxp->value());
    if (r > 0)
        txtSRate->setText(vb::format(r, QStringLiteral("#########.#0")));
}

void frmMediMast::cmdAdd_Click()
{
    showConfirm(true);
    m_addMode = true;
    EnableDisableCon(true);
    // Taken before ClearCon, which wipes the code of the item shown.
    m_remembered = txtCode->text();
    ClearCon();
    setFocusTo(txtCode);
}

void frmMediMast::cmdEdit_Click()
{
    LoadData(txtCode->text());
    // Read from the freshly loaded row, before the clerk can change the box. saveData needs it to
    // tell an item that already has a SERVICE row from one that becomes billable now.
    m_wasBillable = txtIsCon->currentText().trimmed().toUpper() != QLatin1String("N");
    m_addMode = false;
    showConfirm(true);
    EnableDisableCon(true);
    m_remembered = txtCode->text();
    setFocusTo(txtName);
    // A billable item stays billable.
    if (yes(txtIsCon))
        txtIsCon->setEnabled(false);
    // EnableDisableCon has just enabled the salt box, so this must follow it to disable the box
    // again for groups other than medicines.
    enableDisable(txtGrp->text());
}

// Checks the boxes, decides what happens to the SERVICE row, then writes inside one transaction.
// True is returned after the commit; a refusal or a database error is shown and gives false.
bool frmMediMast::saveData()
{
    db::Connection& conn = common::connectionOr(nullptr);
    const QString code = txtCode->text();
    // Blank for a group that is not a medicine, and an empty SaltCode is then saved whatever the
    // salt box holds.
    const QString type = conn.scalar(QStringLiteral("select typegrp from igroup where code = ? and typegrp = 'MEDICINE'"),
                                     {txtGrp->text()})
                             .toString();
    const struct {
        QLineEdit* box;
        const char* message;
    } required[] = {
        {txtCode, "Code cannot be left blank"},
        {txtName, "Name cannot be left blank"},
        {txtGrp, "Group cannot be left blank"},
        {txtUnit, "Unit cannot be left blank"},
        {txtDcode, "VQ Department cannot be left blank when Is Billable to Patient set to Y"},
    };
    // The first blank box in list order stops the save and gets the focus; spaces alone count as
    // blank.
    for (const auto& r : required)
        if (r.box->text().trimmed().isEmpty()) {
            info(q(r.message));
            setFocusTo(r.box);
            return false;
        }

    const bool billable = yes(txtIsCon);
    // The action for the SERVICE row: none for an item that is not billable, insert for one that
    // is new or becomes billable now, update for one that was billable before this edit.
    enum class Twin { None, Insert, Update } twin = Twin::None;
    if (m_addMode) {
        if (exists(QStringLiteral("MediMast"), code)) {
            plain(QStringLiteral("Sorry this Code already exist in this Table"));
            return false;
        }
        // Items and services share one range of codes, so a new item may not take a service's code
        // even when it is not billable.
        if (exists(QStringLiteral("SERVICE"), code)) {
            plain(QStringLiteral("Sorry this Code already exist as another Service in the Databse"));
            return false;
        }
        if (billable)
            twin = Twin::Insert;
    } else if (billable) {
        // For an item that was billable, the SERVICE row under this code is its own and no clash.
        // Otherwise a row found there belongs to another service.
        if (m_wasBillable) {
            twin = Twin::Update;
        } else if (exists(QStringLiteral("SERVICE"), code)) {
            plain(QStringLiteral("Sorry this Code already exist as another Service in the Databse"));
            return false;
        } else {
            twin = Twin::Insert;
        }
    }

    // The condition is passed as plain text, so quotes in the code are escaped; a code such as A'1
    // would otherwise end the literal early. It serves both tables, as both are keyed by code.
    const QString where = QStringLiteral("code = '") + common::sqlEscape(code) + QLatin1Char('\'');
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("code"), code);
    common::addUpdateColumn(cols, QStringLiteral("name"), txtName->text());
    common::addUpdateColumn(cols, QStringLiteral("grp"), txtDcode->text());
    common::addUpdateColumn(cols, QStringLiteral("igrp"), txtGrp->text());
    common::addUpdateColumn(cols, QStringLiteral("IsBillable"), txtIsCon->currentIndex());
    common::addUpdateColumn(cols, QStringLiteral("IsBatch"), cboIsBatch->currentIndex());
    common::addUpdateColumn(cols, QStringLiteral("Ispack"), 0);
    common::addUpdateColumn(cols, QStringLiteral("rate"), txtSRate->value());
    common::addUpdateColumn(cols, QStringLiteral("mrp"), txtMRP->value());
    common::addUpdateColumn(cols, QStringLiteral("prate"), txtPRate->value());
    common::addUpdateColumn(cols, QStringLiteral("unit"), txtUnit->text());
    // The item keeps a copy of a reorder level; only the login store's own
    // level is copied, so saving from a store without one never replaces the
    // copy another store wrote.
    if (m_addMode || m_storeHasLevel)
        common::addUpdateColumn(cols, QStringLiteral("reorder"), txtReorder->value());
    common::addUpdateColumn(cols, QStringLiteral("taxp"), txtTaxp->value());
    common::addUpdateColumn(cols, QStringLiteral("NotInUse"), chkNotinUse->isChecked() ? 1 : 0);
    common::addUpdateColumn(cols, QStringLiteral("Packet"), zuTxtPacket->value());
    common::addUpdateColumn(cols, QStringLiteral("reqtag"), chkReqTag->isChecked() ? 1 : 0);
    common::addUpdateColumn(cols, QStringLiteral("SaltCode"),
                            type.trimmed().toUpper() == QLatin1String("MEDICINE") ? txtSalt->text() : QString());

    try {
        // The item row is written before the service row; the commit is reached after both, and an
        // error in either leaves the block before it.
        db::Transaction tx(conn);
        if (m_addMode)
            common::updateTable(QStringLiteral("MediMast"), QStringLiteral("I"), cols);
        else
            common::updateTable(QStringLiteral("MediMast"), QStringLiteral("U"), cols, where);
        if (twin != Twin::None) {
            // Name, department, rate and the not-in-use mark come from the same boxes as the item
            // row, so the two rows agree after a save.
            common::UpdateColumns sv;
            common::addUpdateColumn(sv, QStringLiteral("code"), code);
            common::addUpdateColumn(sv, QStringLiteral("name"), txtName->text());
            common::addUpdateColumn(sv, QStringLiteral("grp"), txtDcode->text());
            common::addUpdateColumn(sv, QStringLiteral("rate"), txtSRate->value());
            common::addUpdateColumn(sv, QStringLiteral("NotInUse"), chkNotinUse->isChecked() ? 1 : 0);
            common::addUpdateColumn(sv, QStringLiteral("type"), QStringLiteral("2"));
            common::addUpdateColumn(sv, QStringLiteral("perc"), 0);
            common::addUpdateColumn(sv, QStringLiteral("pdcode"), QString());
            common::updateTable(QStringLiteral("SERVICE"), twin == Twin::Insert ? QStringLiteral("I") : QStringLiteral("U"),
                                sv, twin == Twin::Update ? where : QString());
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        return false;
    }
}

// After a failed save m_addMode and the mode stay as they are, so pressing OK again still inserts
// or updates as before.
void frmMediMast::cmdOK_Click()
{
    if (saveData()) {
        showConfirm(false);
        m_addMode = false;
        EnableDisableCon(false);
    }
    common::safeSetFocus(cmdAdd);
}

bool frmMediMast::isvaliddelete()
{
    db::Connection& conn = common::connectionOr(nullptr);
    const QString code = txtCode->text();
    // Patient bill lines are looked at below, for billable items.
    QList<masters::CodeReference> refs = masters::itemReferences();
    // billtr is taken out of the general list because its check applies to billable items and has
    // its own message.
    refs.removeIf([](const masters::CodeReference& r) { return QLatin1String(r.table) == QLatin1String("billtr"); });
    const QString table = masters::firstTableHolding(code, refs, &conn);
    if (!table.isEmpty()) {
        plain(QStringLiteral("This item is referred in Transactions (") + table
              + QStringLiteral(") so cannot be deleted"));
        return false;
    }
    // tableExists is asked before counting, so an installation without billtr does not fail on the
    // query.
    if (yes(txtIsCon) && conn.tableExists(QStringLiteral("billtr")) &&
        conn.scalar(QStringLiteral("select count(*) from billtr where icode = ?"), {code}).toInt() > 0) {
        plain(QStringLiteral("This item is referred in Transactions in Patients Bill, so it cannot be deleted."));
        return false;
    }
    return true;
}

// Hands deleteShown a check and an action. The check refuses an empty code or one still in use;
// the action removes the SERVICE row, the opening lines and last the item, all on the connection
// it is given.
void frmMediMast::cmdDelete_Click()
{
    deleteShown([this](const QString& code) { return !code.isEmpty() && isvaliddelete(); },
                [this](db::Connection& conn, const QString& code) {
                    if (yes(txtIsCon))
                        conn.execute(QStringLiteral("delete from SERVICE where code = ?"), {code});
                    // The item's opening lines go with it (the check above leaves none in practice).
                    vqCOMMON::deleteItemVoucher(QString(), QStringLiteral("IO"), code, &conn);
                    conn.execute(QStringLiteral("delete from MediMast where code = ?"), {code});
                });
}

void frmMediMast::cmdPrint_Click()
{
    try {
        // This recordset holds no rows; it supplies the column definitions that addTextFieldProps
        // reads, while the print runs its own query.
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from MediMast where 1=2"));
        masters::TxCollection fields;
        // Each pair is a heading and its column. A name missing here is not offered to the print.
        const char* columns[][2] = {{"Code", "code"},        {"Name", "name"},          {"Group", "igrp"},
                                    {"VQ Department", "grp"}, {"Rate", "rate"},          {"MRP", "mrp"},
                                    {"Purchase Rate", "prate"}, {"Is Billable", "IsBillable"}, {"Is Batch", "IsBatch"},
                                    {"Is Pack", "Ispack"},    {"Salt Code", "saltcode"}, {"Unit", "unit"},
                                    {"Reorder Level", "reorder"}, {"Tax Percentage", "taxp"}, {"Not In Use", "NotInUse"},
                                    {"Qty/Packets", "PACKET"}};
        for (const auto& c : columns)
            common::addTextFieldProps(fields, rs, q(c[0]), q(c[1]));
        common::showMasterPrint(QStringLiteral("select * from medimast"), fields, QString(), QStringLiteral("Name"),
                                QStringLiteral("Item Master"));
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}

void frmMediMast::cmdSetting_Click()
{
    if (!common::isManagerUser(true))
        return;
    session::openScreen(QStringLiteral("frmMediMastSetting"));
}

// --- item setting ------------------------------------------------------------

frmMediMastSetting::frmMediMastSetting(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmMediMastSetting"));
    setWindowTitle(QStringLiteral("Item Setting"));
    Check1 = new QCheckBox(QStringLiteral("Calculate Sale rate based on MRP + Tax %"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The tag names the tuning value behind the box. LoadData and saveData go through the tagged
    // check boxes, so another setting needs a tagged box and no change there.
    ui::setTag(Check1, QStringLiteral("mdmstsrtmrp"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(Check1);
    auto* row = new QHBoxLayout();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    box->addLayout(row);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        saveData();
        close();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // Called last because it finds the boxes through findChildren, so they must exist and carry
    // their tags by now.
    LoadData();
}

void frmMediMastSetting::LoadData()
{
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (!ui::tag(c).trimmed().isEmpty())
            c->setChecked(common::isYes(common::getTuningValue(ui::tag(c), QString())));
}

// Writes Y or N under each tag and reloads the tuning once after the loop, when the new values are
// stored. An error ends the loop, skips the reload and is shown.
void frmMediMastSetting::saveData()
{
    try {
        for (QCheckBox* c : findChildren<QCheckBox*>())
            if (!ui::tag(c).trimmed().isEmpty())
                first::saveTuningValue(ui::tag(c), c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        first::reloadSystemTuning();
        info(QStringLiteral("Data saved"));
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}
