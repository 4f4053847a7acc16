/*
 * Does the work on receipt boxes that does not depend on a window's grid layout, through pointers
 * the derived window must fill before calling in. Values flow from the boxes through readHeader
 * into a GrnDocument built by boxDocument, to which the window adds its lines. Moving and
 * cancelling an entry go back to the window through its virtual LoadData, MoveData, blank and
 * disable. The state shared with the window is the new-entry flag, the previous bill number, the
 * comments and the line total, which the window keeps current.
 */
#include "documents/grn/ReceiptBoxes.h"

#include "billing/billdialogs.h"
#include "common/codelookup.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/DocPrintOpeners.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

namespace grn {

// The method is const because it changes only the widgets pointed to, not the pointers. The fixed
// boxes must all exist, while extras may be null and are then skipped.
void ReceiptBoxes::setBoxesEnabled(bool on, std::initializer_list<QWidget*> extra) const
{
    for (QWidget* w : std::initializer_list<QWidget*>{bno, zuDate1, cno, tpbillno, billdate, sac, txtpo, txtgateno,
                                                      gentrydate, MSHFlexGrid1, zutxtPacForw, zutxtcartage,
                                                      zutxtmiscCharge})
        w->setEnabled(on);
    for (QWidget* w : extra)
        if (w)
            w->setEnabled(on);
    // Comes last so that the supplier name stays off even when on is true or the name is among the
    // extras.
    cname->setEnabled(false);
}

// Fills only what the boxes hold; code, store, narration, comments and line total are set by
// boxDocument. With trimRefs off, " 12 " stays as typed in the gate entry box but becomes "12" in
// the bill number.
void ReceiptBoxes::readHeader(GrnHeader& h, bool trimRefs) const
{
    // The text boxes, trimmed but for the references when trimRefs is off.
    struct Text {
        QString GrnHeader::*field;
        QLineEdit* box;
        bool trim;
    };
    // Each row pairs a header field with its box, so a new text field needs only a row here.
    const Text texts[] = {
        {&GrnHeader::billno, bno, true}, {&GrnHeader::acode, cno, true}, {&GrnHeader::name, cname, true},
        {&GrnHeader::saleac, sac, true}, {&GrnHeader::taxhead, tsaletaxcatg, true},
        {&GrnHeader::gateno, txtgateno, trimRefs}, {&GrnHeader::pbillno, tpbillno, trimRefs},
        {&GrnHeader::orderno, txtpo, trimRefs}};
    for (const Text& t : texts)
        h.*t.field = t.trim ? t.box->text().trimmed() : t.box->text();
    h.form = tagform->currentText();
    h.exdutyut = texdutyon->currentText();
    h.storeDate = zuDate1->date();
    h.gentrydt = gentrydate->date();
    h.bdate = billdate->date();
    // The amounts, box by box.
    const std::pair<double GrnHeader::*, QLineEdit*> amounts[] = {
        {&GrnHeader::amt, tamt}, {&GrnHeader::ramt, tnet}, {&GrnHeader::exduty, texdutyamt},
        {&GrnHeader::exdutyRT, texdutyrate}, {&GrnHeader::educess, teducessamt}, {&GrnHeader::educessRT, teducessrate},
        {&GrnHeader::packgood, zutxtPacForw}, {&GrnHeader::cartage, zutxtcartage},
        {&GrnHeader::mischarge, zutxtmiscCharge}, {&GrnHeader::staxp, tstaxperc}, {&GrnHeader::staxamt, tstaxamt}};
    // A figure box gives its figure; the worked totals give what the window wrote.
    for (const auto& [field, box] : amounts)
        h.*field = controls::figureIn(box);
}

void ReceiptBoxes::moveBy(bool back)
{
    MoveData(bno->text(), back ? QStringLiteral("<") : QStringLiteral(">"));
}

// The entry flag is cleared and the boxes emptied before the earlier document is loaded, since
// blanking afterwards would wipe it. With no previous number the window stays empty.
void ReceiptBoxes::returnToPrevious()
{
    m_isNew = false;
    disable();
    blank();
    if (!m_previousBillNo.trimmed().isEmpty()) {
        bno->setText(m_previousBillNo);
        LoadData(m_previousBillNo);
    }
    // Locked last, so the number is off whatever loading did to the boxes.
    bno->setEnabled(false);
}

bool ReceiptBoxes::refused(const QString& message, const std::optional<CheckFailure>& at)
{
    if (!message.isEmpty())
        ui::dialogs().msgBox(message, ui::MsgButtons::OK, at ? ui::MsgIcon::Information : ui::MsgIcon::None);
    // The cursor moves after the message box has closed. Without a place to go, the focus stays
    // where it was.
    if (at)
        focusFailure(*at);
    return false;
}

bool ReceiptBoxes::supplierGiven() const
{
    if (!cno->text().isEmpty())
        return true;
    ui::dialogs().msgBox(QStringLiteral("Cannot leave the client field blank"), ui::MsgButtons::OK,
                         ui::MsgIcon::Critical);
    common::safeSetFocus(cno);
    return false;
}

void ReceiptBoxes::printBill(const QString& route, const QString& tc, bool preview, const QString& missing) const
{
    reports::DocPrintRequest r;
    r.docNo = bno->text().trimmed();
    r.tc = tc;
    r.preview = preview;
    // The message given by the caller is shown when the route could not be opened.
    if (!reports::openDocPrint(route, r))
        ui::dialogs().msgBox(missing);
}

GrnDocument ReceiptBoxes::boxDocument(const QString& tc, const QString& store, const QString& narration,
                                      bool trimRefs) const
{
    GrnDocument doc;
    readHeader(doc.h, trimRefs);
    // A code such as " pu " is stored as "PU".
    doc.h.tc = tc.trimmed().toUpper();
    doc.h.gcode = store;
    doc.h.narration = narration;
    doc.h.comments = m_comments;
    doc.h.gtot = m_lineTotal;
    return doc;
}

// The dialog works on its own copy; text changes only when editable is true, and then receives
// plain text, unlike the comments.
void ReceiptBoxes::editNarration(QWidget* parent, QString& text, bool editable)
{
    billing::frmbillnarr dlg(parent);
    dlg.textrtf = text;
    dlg.load();
    dlg.Text1->setEnabled(editable);
    ui::dialogs().showModal(&dlg);
    if (editable)
        text = dlg.Text1->toPlainText();
}

void ReceiptBoxes::editComments(QWidget* parent, QString& text, bool keep)
{
    billing::frmbillcomm dlg(parent);
    dlg.textrtf = text;
    dlg.load();
    ui::dialogs().showModal(&dlg);
    if (keep)
        text = dlg.TextRTF();
}

std::optional<QString> ReceiptBoxes::chooseReceipt(const QString& tc, const QString& table, const QString& order,
                                                   const QString& caption)
{
    const QString code = tc.trimmed().toUpper();
    // Only two fixed codes get past this point, so the code can be placed in the condition text
    // below.
    if (code != QLatin1String("PU") && code != QLatin1String("PR"))
        return std::nullopt;
    common::PickListSource src;
    src.table = table;
    src.codeColumn = QStringLiteral("billno");
    // The store group is escaped because it stands inside quotes. Passing both values to one arg
    // call replaces them in a single pass, so a percent sign in the store group is not taken for a
    // placeholder.
    const QString cond = QStringLiteral("tc='%1' AND gcode='%2'").arg(code, common::escapeQuotes(gStoreGroup));
    src.listQuery = QStringLiteral("select * from ") + table + QStringLiteral(" WHERE ") + cond;
    // An empty order or caption leaves the pick list's own default in place.
    if (!order.isEmpty()) {
        src.order = order;
        src.orders = order;
    }
    if (!caption.isEmpty())
        src.caption = caption;
    return common::lookupTextCode(QStringLiteral("$#%#$%$"), src, cond);
}

// The checks run in a fixed order and stop at the first failure with one message: blank number,
// the caller's refusal, already cancelled. The manager check comes last, so it is reached only for
// a bill that can be cancelled.
bool ReceiptBoxes::mayCancelBill(const QString& word, bool cancelled, const QString& refusal) const
{
    if (bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" Mandatory field ") + word
                             + QStringLiteral(" no is empty hence,Unable to process request"));
        return false;
    }
    if (!refusal.isEmpty()) {
        ui::dialogs().msgBox(refusal);
        return false;
    }
    if (cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This bill no is already canceled"));
        return false;
    }
    return common::isManagerUser(true);
}

} // namespace grn
