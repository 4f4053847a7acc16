/*
 * Lists the pending documents of one transaction code and lets the user open one for approval. The
 * form's tc must be set before it loads, since it selects the list and is handed on to both the
 * document view and the approval control. Choosing a row loads the document into the view, then
 * gives its number and cancel flag to the approval control and has that refresh itself. The view
 * queries the database on its own and shares just tc and the number with the form.
 */
#include "approval/frmApprovedUnapprovedGrn.h"

#include "posting/approval/support.h"
#include "approval/ucApprovalAuthorization.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/sqlwriter.h"
#include "platform/vb/Rounding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace approval {

GrnDocumentView::GrnDocumentView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucGRN1"));
    auto* lay = new QVBoxLayout(this);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("lblCancel"));
    m_lines = new ui::FlexGrid(this);
    m_lines->setObjectName(QStringLiteral("fg"));
    lay->addWidget(m_header);
    lay->addWidget(m_notice);
    lay->addWidget(m_lines, 1);
    loadfg();
}

// Lays out the headings and one blank row. LoadData calls it again after clearing the grid, to put
// the headings back.
void GrnDocumentView::loadfg()
{
    static const char* const heads[] = {"Code", "Item Name", "Batch", "Expiry", "Qty", "Rate", "Amount"};
    m_lines->setCols(7);
    m_lines->setRows(2);
    m_lines->setFixedRows(1);
    m_lines->setFixedCols(0);
    for (int c = 0; c < 7; ++c)
        m_lines->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    m_lines->setColWidth(1, 2500);
}

void GrnDocumentView::disable()
{
    m_lines->setEnabled(false);
}

void GrnDocumentView::gridenabled(bool on)
{
    m_lines->setEnabled(on);
}

QString GrnDocumentView::headerText() const
{
    return m_header->text();
}

void GrnDocumentView::LoadData(const QString& billNo)
{
    // A blank number is refused before anything is cleared, so the document shown before stays in
    // view.
    if (billNo.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot open empty GRN No"));
        return;
    }
    db::Connection& c = connOr(nullptr);
    // The number alone does not choose the document: tc is part of the key here and in the query
    // of the lines, so it must be set before this call.
    db::Recordset h = posting::query(c, QStringLiteral("select * from VQStore_SBillDoc where billno = ? and tc = ?"),
                                     {billNo, tc});
    // The old lines go before the result is tested, so a number that is not found leaves an empty
    // view and not the previous document.
    m_lines->clear();
    m_lines->setRows(2);
    loadfg();
    m_notice->clear();
    if (h.eof()) {
        m_header->clear();
        return;
    }
    // This form of arg() fills all the places in one pass, so a party name that contains a text
    // such as %5 is not expanded again.
    m_header->setText(QStringLiteral("No. %1   Date %2   Party %3 %4   Amount %5")
                          .arg(fieldText(h, QStringLiteral("billno")).trimmed(),
                               fieldDate(h, QStringLiteral("StoreDate")).toString(QStringLiteral("dd/MMM/yyyy")),
                               fieldText(h, QStringLiteral("acode")).trimmed(), fieldText(h, QStringLiteral("Name")).trimmed(),
                               vb::fixedText(fieldNumber(h, QStringLiteral("ramt")), 2)));
    // The notice does not end the load: the lines of a cancelled document are still shown.
    if (int(fieldNumber(h, QStringLiteral("billcancel"))) == 1) {
        m_notice->setText(QStringLiteral("This bill is canceled"));
        ui::dialogs().msgBox(QStringLiteral("This bill is canceled"));
    }
    // The outer join keeps a line whose item code is missing from MediMast.
    db::Recordset l = posting::query(c,
                                     QStringLiteral("select VQStore_SbillDoctr.*, MediMast.name as itemname from "
                                                    "VQStore_SbillDoctr left outer join MediMast on MediMast.code = "
                                                    "VQStore_SbillDoctr.icode where billno = ? and tc = ? order by sno"),
                                     {billNo, tc});
    int row = 1;
    for (; !l.eof(); l.moveNext(), ++row) {
        const QDateTime exp = fieldDate(l, QStringLiteral("expdt"));
        m_lines->setTextMatrix(row, 0, fieldText(l, QStringLiteral("icode")).trimmed());
        m_lines->setTextMatrix(row, 1, fieldText(l, QStringLiteral("itemname")).trimmed());
        m_lines->setTextMatrix(row, 2, fieldText(l, QStringLiteral("codefld1")).trimmed());
        // Expiry years before 1980 are shown as blank: 31 December 1979 gives an empty cell, 1
        // January 1980 is printed. An invalid date has year 0 and so is blank too.
        m_lines->setTextMatrix(row, 3, exp.date().year() >= 1980 ? exp.toString(QStringLiteral("dd/MMM/yyyy")) : QString());
        m_lines->setTextMatrix(row, 4, QString::number(fieldNumber(l, QStringLiteral("qty"))));
        m_lines->setTextMatrix(row, 5, vb::fixedText(fieldNumber(l, QStringLiteral("rate")), 2));
        m_lines->setTextMatrix(row, 6, vb::fixedText(fieldNumber(l, QStringLiteral("amt")), 2));
        // The grid grows after each line, so the next has a row to go to: 2 lines end with 4 rows,
        // the last one blank.
        m_lines->setRows(m_lines->rows() + 1);
    }
}

frmApprovedUnapprovedGrn::frmApprovedUnapprovedGrn(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmApprovedUnapprovedGrn"));
    setWindowTitle(QStringLiteral("Approvel GRN"));
    auto* lay = new QHBoxLayout(this);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    ucGRN1 = new GrnDocumentView(this);
    ucApprovalAuthorization1 = new ucApprovalAuthorization(this);
    ucApprovalAuthorization1->setObjectName(QStringLiteral("ucApprovalAuthorization1"));
    auto* right = new QVBoxLayout;
    right->addWidget(ucGRN1, 3);
    right->addWidget(ucApprovalAuthorization1, 2);
    lay->addWidget(fg1, 1);
    lay->addLayout(right, 4);
    resize(1000, 700);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmApprovedUnapprovedGrn::chooseCurrent);
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        // Enter (13) acts like a double click; the key is set to 0 as it has been used.
        if (keyAscii == 13) {
            keyAscii = 0;
            chooseCurrent();
        }
    });
}

// The load cannot run in the constructor, because tc is still empty there and the opener sets it
// afterwards.
void frmApprovedUnapprovedGrn::loadOnce()
{
    Form_Load();
}

void frmApprovedUnapprovedGrn::resizeEvent(QResizeEvent* e)
{
    const int twipsHigh = height() * ui::FlexGrid::kTwipsPerPixel;
    const int twipsWide = width() * ui::FlexGrid::kTwipsPerPixel;
    // The flag is false only when both sizes exceed their limits; a height of exactly 8670 twips
    // sets it to true. This method just records it, and others can read it as a property.
    unloadform = !(twipsHigh > 8670 && twipsWide > 12120);
    ui::VqForm::resizeEvent(e);
}

void frmApprovedUnapprovedGrn::Form_Load()
{
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("PU"))
        setWindowTitle(QStringLiteral("  Approve GRN"));
    else if (code == QLatin1String("PR"))
        setWindowTitle(QStringLiteral("Approve Purchase Return"));
    // The view gets its tc before a row can be chosen, as its queries depend on it.
    ucGRN1->tc = tc;
    ucGRN1->colinit();
    ucGRN1->disable();
    ucGRN1->loadfg();
    loadUnApprovalgrid();
    loadDataUnApprovalgrid();
    // Nothing has been chosen yet, so at first the approval control receives the code with an
    // empty number and a cancel flag of 0.
    loadApprovedAuthorition();
    ucGRN1->gridenabled(true);
}

void frmApprovedUnapprovedGrn::loadUnApprovalgrid()
{
    const QString code = tc.trimmed().toUpper();
    layOutPendingList(fg1);
    QString heading = QStringLiteral("Unapproved ");
    if (code == QLatin1String("PU"))
        heading += QStringLiteral("GRN");
    else if (code == QLatin1String("PR"))
        heading += QStringLiteral("Purchase Return");
    fg1->setTextMatrix(0, 0, heading);
    fg1->setColWidth(0, 1000);
    // Column 1 has no width: it carries the cancel flag of each row for chooseCurrent without
    // showing it.
    fg1->setColWidth(1, 0);
    fg1->setRowHeight(0, 750);
}

void frmApprovedUnapprovedGrn::loadDataUnApprovalgrid()
{
    // Cancelled documents are not filtered out; their flag travels with the number. The list is
    // limited to status 0 and the group in gStoreGroup.
    db::Recordset rs = posting::query(connOr(nullptr),
                                      QStringLiteral("select billno, billcancel from VQStore_SBillDoc where status = 0 "
                                                     "and tc = ? and gcode = ? order by billno"),
                                      {tc, gStoreGroup});
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        fg1->setTextMatrix(row, 0, fieldText(rs, QStringLiteral("billno")).trimmed());
        fg1->setTextMatrix(row, 1, QString::number(int(fieldNumber(rs, QStringLiteral("billcancel")))));
        // The column is widened from 1000 to 3000 only if at least one document is listed.
        fg1->setColWidth(0, 3000);
        fg1->setRows(fg1->rows() + 1);
    }
}

void frmApprovedUnapprovedGrn::loadApprovedAuthorition()
{
    ucApprovalAuthorization1->setDocument(tc, m_billno, m_billcancel);
}

void frmApprovedUnapprovedGrn::chooseCurrent()
{
    const int row = fg1->row();
    if (row < 1)
        return;
    const QString number = fg1->textMatrix(row, 0).trimmed();
    // The list ends with a blank row; choosing it changes nothing, and the document chosen before
    // stays current.
    if (number.isEmpty())
        return;
    m_billno = number;
    ucGRN1->LoadData(number);
    // Both members must be set before loadApprovedAuthorition, which passes them on; the two
    // refresh calls follow, so that they work on the new document.
    m_billcancel = int(common::toDouble(fg1->textMatrix(row, 1)));
    loadApprovedAuthorition();
    ucApprovalAuthorization1->AppRoleLoadData();
    ucApprovalAuthorization1->AppEnabled();
}

bool frmApprovedUnapprovedGrn::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace approval
