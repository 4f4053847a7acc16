#include "documents/orderedit/frmSapuOr.h"

#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/formservices.h"
#include "documents/indents/issuepulls.h"
#include "documents/orderedit/approvedorder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/partyrate.h"
#include "posting/storerates.h"
#include "session/launchers.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace orderedit {

namespace {

// Rates of an order are kept to two decimals, as the order entry keeps them.
constexpr int kRateDecimals = 2;
// What a date box shows for no date.
const QDate kNoDate(1900, 1, 1);

// Clears the working marks of the indent check whatever the save's end, so
// lines counted once are counted again at the next save.
class MarkClearer {
public:
    MarkClearer(ui::FlexGrid* grid, int col) : m_grid(grid), m_col(col) {}
    ~MarkClearer()
    {
        if (m_col < 0)
            return;
        for (int r = 1; r < m_grid->rows(); ++r)
            m_grid->setTextMatrix(r, m_col, QString());
    }

private:
    ui::FlexGrid* m_grid;
    int m_col;
};

} // namespace

frmSapuOr::frmSapuOr(QWidget* parent) : billing::Bills(parent)
{
    setObjectName(QStringLiteral("frmSapuOr"));
    setWindowTitle(QStringLiteral("Order"));
    ftype = QStringLiteral("SALEORDER");
    tc = QStringLiteral("PE");
    itemTable = QStringLiteral("MediMast");
    // The items of a group are listed by their item group; a line's Group
    // is the item's own grp, as the order entry keeps it, so the group
    // discount takes the order's lines and the lines added here together.
    itemGroupColumn = QStringLiteral("Igrp");
    lineGroupField = QStringLiteral("grp");
    absentAmongAll = true;
    foundItemListCaption = QStringLiteral("Choose Items from  ");
    groupListTag = QStringLiteral("frmpoitemvalid");
    groupItemListTag = QStringLiteral("frmpogrpitem");
    groupItemListOrders = QStringLiteral("NAME`CODE`IGRP");
    itemCondition = QStringLiteral("(NotInUse is null or NotInUse = 0)");
    itemListCaption = QStringLiteral("Choose MediMast  ");
    saleacListTag = QStringLiteral("frmposaleac");
    seriesListTag = QStringLiteral("frmpobno");
    savedListTag = QStringLiteral("frmpobnokdn");
    lblpbill->setText(QStringLiteral("Party Billno:"));
    buildCharges();
    bindOrderTax();
    buildTermsPage();
    addHelpLabel(QStringLiteral("Ctrl+F7 Pending Indent"));
    addHelpLabel(QStringLiteral("F10:Show items below Reorder Level"));
    // Shown from the start, so the window opens with room for them.
    Cmdlabels->setVisible(true);
    cmdlist->setVisible(true);
}

void frmSapuOr::showEvent(QShowEvent* e)
{
    if (!m_opened) {
        m_opened = true;
        if (billno.trimmed().isEmpty())
            billno = bno->text();
        open();
        // The order keeps no bill number of the vendor's: no box takes one.
        lblpbill->setVisible(false);
        tpbillno->setVisible(false);
        Cmdlabels->setVisible(true);
        cmdlist->setVisible(true);
        // The opener's number: an approved order shows at once.
        if (!billno.trimmed().isEmpty() && loadApprovedOrder(billno))
            loadprevdata();
        else
            loaddefaultsettings(QString(), true);   // a new order starts from the default terms
    }
    billing::Bills::showEvent(e);
    activateWindow();
    QApplication::setActiveWindow(window());
}

QString frmSapuOr::navigationCondition() const
{
    return QStringLiteral(" and gcode = '") + common::sqlEscape(gStoreGroup.trimmed()) + QLatin1Char('\'');
}

void frmSapuOr::loadnewform(const QString& t, const QString& selbillno)
{
    first::openOrderForm({}, false, selbillno, lastseries, lastsup, lastacode, lastbdate, lastsaleac, t);
}

void frmSapuOr::addTypeColumns(const QString& t)
{
    const QString none;
    addColumn(QStringLiteral("Item no"), QStringLiteral("icode"), 15, QStringLiteral("chkItemValid"),
              QStringLiteral("chkItemWhen"), QStringLiteral("C"), true, none, -1);
    addColumn(QStringLiteral("Description"), QStringLiteral("desc"), 40, none, QStringLiteral("chkDescWhen"),
              QStringLiteral("C"), false, none, -1);
    billing::Bills::addTypeColumns(t);
    // The indent a line came from, and the working mark of the indent check.
    addColumn(QStringLiteral("Indent"), QStringLiteral("IndentCode"), 10, none, none, QStringLiteral("C"), false, none,
              -1, false);
    addColumn(QStringLiteral("Select"), QStringLiteral("IsSelected"), 0, none, none, QStringLiteral("C"), false, none,
              -1, false);
    // Each line's own tax; the excise and sales-tax frames are always shown,
    // on the Other Information page, placed in twips like every frame.
    addColumn(QStringLiteral("Tax%"), QStringLiteral("taxp"), 14, QStringLiteral("chktaxpValid"), none,
              QStringLiteral("N"), true, none, 1);
    syisexdtl = true;
    staxreq = true;
    // A code the item master does not hold opens the groups, then the
    // chosen group's items to mark; no bill type's group-wise setting rules
    // this form.
    grpwise = true;
}

std::optional<double> frmSapuOr::ruledItemRate(const QString& code, bool replaced, bool freeItem)
{
    const QString supplier = cno->text();
    if (replaced)
        return first::getOrderItemRate(code, supplier);
    double groupDiscount = 0;
    return first::getPartyItemRate(code, supplier, syisntcatat, groupDiscount, QString(), freeItem);
}

bool frmSapuOr::readDocument(billing::BillDoc& doc)
{
    const std::optional<indents::OrderDoc> o = loadApprovedOrder(bno->text());
    if (!o)
        return false;
    m_loaded = *o;
    doc.tc = tc;
    doc.billno = o->billNo;
    doc.isNew = false;
    doc.acode = o->acode;
    doc.name = o->name;
    doc.date = o->date;
    doc.amt = o->amt;
    doc.ramt = o->ramt;
    doc.gtot = o->amt;
    doc.staxp = o->staxp;
    doc.staxamt = o->staxamt;
    doc.taxhead = o->taxhead;
    doc.formType = o->form;
    doc.exduty = o->exduty;
    doc.educess = o->cess;
    doc.exdutyOn = o->exdutyOn.isEmpty() ? QStringLiteral("Qty") : o->exdutyOn;
    doc.exdutyRate = o->exdutyRate;
    doc.educessRate = o->cessRate;
    showCharges(o->packgood, o->cartage, o->mischarge);
    txtterm->setText(o->terms);
    doc.deliveryDate = o->deliver;
    dtofdeliver->setDate(o->deliver.isValid() ? o->deliver : kNoDate);
    doc.lines.clear();
    for (const indents::OrderLine& l : o->lines) {
        itemtr t;
        t.Icode = l.icode;
        t.desc = l.descr;
        t.unit = l.unit;
        t.igrp = l.igrp;
        t.IndentNo = l.indentCode;
        t.QTY = l.qty;
        t.Rate = l.rate;
        t.discper = l.discp;
        t.Discp = l.discp;
        t.TaxP = l.taxp;
        t.saleac = l.saleac;
        t.ISFREE = l.isFree;
        t.FREEWITH = l.freeWith;
        t.amt = l.net;
        t.tc = tc;
        t.billno = o->billNo;
        doc.lines << t;
    }
    return true;
}

indents::OrderDoc frmSapuOr::orderFromBill(const billing::BillDoc& doc) const
{
    // What the form has no box for stays as it was loaded.
    indents::OrderDoc o = m_loaded;
    o.billNo = doc.billno.trimmed();
    o.date = doc.date;
    // The delivery date as its box shows it; a box left at no date keeps
    // the stored one (a new order: the order date).
    if (dtofdeliver->date() > kNoDate)
        o.deliver = dtofdeliver->date();
    else if (isNewBill() && !o.deliver.isValid())
        o.deliver = doc.date;
    o.acode = doc.acode.trimmed();
    o.name = doc.name.trimmed();
    o.taxhead = doc.taxhead;
    o.form = doc.formType;
    o.staxp = doc.staxp;
    o.exdutyOn = doc.exdutyOn;
    o.exdutyRate = doc.exdutyRate;
    o.cessRate = doc.educessRate;
    // The amounts are saved as the form worked them out.
    o.amountsGiven = true;
    o.exduty = doc.exduty;
    o.cess = doc.educess;
    o.packgood = charge(zutxtPacForw);
    o.cartage = charge(zutxtcartage);
    o.mischarge = charge(zutxtmiscCharge);
    // The terms as the third page shows them.
    o.terms = txtterm->text();
    o.lines.clear();
    for (const itemtr& t : doc.lines) {
        if (t.Icode.trimmed().isEmpty())
            continue;
        indents::OrderLine l;
        l.icode = t.Icode.trimmed();
        l.descr = t.desc;
        l.unit = t.unit;
        l.igrp = t.igrp;
        l.indentCode = t.IndentNo;
        l.qty = t.QTY;
        l.rate = t.Rate;
        l.discp = t.Discp;
        l.net = t.amt;
        l.taxp = t.TaxP;
        l.saleac = t.saleac.trimmed();
        l.isFree = t.ISFREE;
        l.freeWith = t.FREEWITH.trimmed();
        o.lines << l;
    }
    return o;
}

bool frmSapuOr::checkIndents()
{
    return indents::checkPendingIndentQty(bno->text().trimmed(), cno->text().trimmed(), MSHFlexGrid1,
                                          gridCol(QStringLiteral("icode")), gridCol(QStringLiteral("qty")),
                                          gridCol(QStringLiteral("IndentCode")), gridCol(QStringLiteral("IsSelected")),
                                          2);
}

billing::SaveResult frmSapuOr::writeDocument(billing::BillDoc& doc)
{
    const MarkClearer marks(MSHFlexGrid1, gridCol(QStringLiteral("IsSelected")));
    if (!checkIndents() || !checkTaxCategory())
        return billing::SaveResult::Refused;
    indents::OrderDoc o = orderFromBill(doc);
    // A new order is entered as any other: numbered and sent for approval.
    const indents::SaveOutcome out = isNewBill() ? saveNewOrder(o, kRateDecimals)
                                                 : saveApprovedOrder(o, kRateDecimals, nullptr, &m_loaded);
    if (out.result != indents::SaveResult::Saved) {
        // The refusal has been told; the cursor goes where it names, so the
        // next key typed goes into that cell.
        common::RefusalPlace place = out.place;
        if (place.field.compare(QLatin1String("txtcno"), Qt::CaseInsensitive) == 0)
            place.field = cno->objectName();
        common::LineGrid lines = refusalLines();
        lines.rowOfLine = common::LineGrid::rowsWithCode(MSHFlexGrid1, lines.codeCol);
        common::showFailure(this, QString(), place, lines);
        return billing::SaveResult::Refused;
    }
    doc.billno = o.billNo;
    m_savedApproved = out.approved;
    if (!out.approved)
        ui::dialogs().msgBox(QStringLiteral("Order ") + o.billNo + QStringLiteral(" has gone for approval"));
    return billing::SaveResult::Saved;
}

bool frmSapuOr::mayDelete()
{
    return first::checkStoreGroupChosen(true) && first::checkSameStoreGroup(m_loaded.store, true)
           && mayChangeApprovedOrder(true);
}

bool frmSapuOr::deleteDocument()
{
    m_deleted = deleteApprovedOrder(bno->text());
    return m_deleted;
}

bool frmSapuOr::holdsUnsavedEntry()
{
    if (isNewBill())
        return billing::Bills::holdsUnsavedEntry();
    if (m_deleted || !lastSavedBillNo().isEmpty())
        return false;
    // A cell still being typed in counts as a change.
    return visibleEditor() || orderChanged(m_loaded, orderFromBill(gatherBill()));
}

} // namespace orderedit
