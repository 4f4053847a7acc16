/*
 * Drives two sets of shortcut buttons: services the patient had recently and the user's four
 * favourite departments. Recent rows arrive as name then code, and the code travels in the
 * button's tag while the name is its text. A picked service goes through the duplicate test in
 * RETCOLL before the grid is refreshed and its row marked. Favourites are read from the table both
 * for the buttons and for the editing panel, and a successful save reloads the buttons from the
 * table.
 */
#include "patient/services/VQServiceSelection.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "patient/services/fastaccess.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The service selection's favourite departments and the patient's recent services.
namespace vqCOMMON {

// --- recent services and favourites -------------------------------------------

void VQServiceSelection::getrecusedserv(const QString& qry)
{
    db::Recordset rs;
    common::openRecordset(rs, qry);
    // Without rows the buttons all go and the grid gets the focus; with rows the focus is left
    // where it is.
    if (rs.eof()) {
        for (QPushButton* b : lblrus)
            b->hide();
        focusGrid();
        return;
    }
    // Buttons and rows advance together: with 2 rows the first two buttons show and the others
    // hide. Rows beyond the last button are not read.
    for (QPushButton* b : lblrus) {
        if (rs.eof()) {
            b->hide();
            continue;
        }
        b->setText(common::toText(rs.value(0)).trimmed());
        ui::setTag(b, common::toText(rs.value(1)));
        b->show();
        rs.moveNext();
    }
}

void VQServiceSelection::addrustosel(const QString& code, const QString& name)
{
    // Both sides are trimmed, so "101 " counts as 101, and a duplicate leaves the selection
    // unchanged.
    for (const QString& c : *RETCOLL)
        if (c.trimmed() == code.trimmed()) {
            ui::dialogs().msgBox(QStringLiteral("Service ") + name + QStringLiteral("  is alredyadded "));
            return;
        }
    RETCOLL->add(code, code);
    setfgslserv();
    // Row 0 holds the headings. A code that the grid does not list stays in RETCOLL but marks no
    // row.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (codeAt(r).trimmed() == code.trimmed()) {
            MSHFlexGrid1->setRow(r);
            markRow(r, true);
            break;
        }
    focusGrid();
    // In single selection the first service added also ends the dialog.
    if (!MultiSel)
        done(QDialog::Accepted);
}

void VQServiceSelection::loadfstaccdep()
{
    const FastAccessDepts f = loadFastAccessDepts(gUserName);
    for (int i = 0; i < 4; ++i) {
        // Positions never shift: with only favourites 1 and 3 filled, buttons 1 and 3 show and the
        // others stay hidden.
        const bool set = !f[size_t(i)].code.trimmed().isEmpty();
        if (set) {
            ui::setTag(cmdfs[i], f[size_t(i)].code.trimmed());
            cmdfs[i]->setText(f[size_t(i)].name);
        }
        cmdfs[i]->setVisible(set);
    }
}

void VQServiceSelection::openFastAccess()
{
    frmfadpt->show();
    // The boxes are filled from the table each time, so text typed before a Cancel does not come
    // back.
    const FastAccessDepts f = loadFastAccessDepts(gUserName);
    for (int i = 0; i < 4; ++i) {
        txtdp[i]->setText(f[size_t(i)].code);
        lbldp[i]->setText(f[size_t(i)].name);
    }
    setFocusTo(txtdp[0]);
}

void VQServiceSelection::lookupPosition(int i)
{
    QLineEdit* box = txtdp[i];
    if (box->text().trimmed().isEmpty()) {
        // An emptied code takes its name with it, so both are saved blank.
        lbldp[i]->clear();
        return;
    }
    common::LookupArgs la;
    la.value = box->text();
    la.codeColumn = QStringLiteral("Code");
    la.table = QStringLiteral("DMAST");
    // alloweddepts enters the SQL as it stands, so it must already be a quoted list; when empty
    // the clause is dropped, as "in ()" is not valid SQL. visitCondition always returns a
    // condition, which keeps the last "and" complete.
    la.listQuery = QStringLiteral("Select * from dmast where ")
        + (m_q.alloweddepts.isEmpty() ? QString() : QStringLiteral(" code in (") + m_q.alloweddepts + QStringLiteral(") and "))
        + QStringLiteral("(discard='N' or discard is null or discard='') and ") + m_q.visitCondition();
    la.order = QStringLiteral("Name");
    la.orders = QStringLiteral("Code`Name");
    la.caption = QStringLiteral("Search form");
    box->setText(common::lookupCode(la));
    lbldp[i]->setText(common::getFieldWhere(QStringLiteral("CODE"), box->text(), QStringLiteral("dmast"),
                                            QStringLiteral("name")));
}

void VQServiceSelection::saveFastAccess()
{
    FastAccessDepts f;
    for (int i = 0; i < 4; ++i)
        f[size_t(i)] = {txtdp[i]->text(), lbldp[i]->text()};
    try {
        saveFastAccessDepts(gUserName, f);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QString::fromUtf8(e.what()));
        // After a failed save the panel stays open with the typed values.
        return;
    }
    frmfadpt->hide();
    loadfstaccdep();
    focusGrid();
}

void VQServiceSelection::cancelFastAccess()
{
    frmfadpt->hide();
    focusGrid();
}

} // namespace vqCOMMON
