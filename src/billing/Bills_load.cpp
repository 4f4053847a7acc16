// Loading a saved bill into the form: header, lines, heads, totals, locks.
#include "billing/Bills.h"

#include "billing/billwriter.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Rounding.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace billing {

// Fills the form from the stored bill named by bno and tc. The order matters: header boxes, then
// grid lines, then heads, then the totals worked out from them, and the lock last.
void Bills::loadprevdata()
{
    // Stays set until lines, heads and totals are in place, so code that checks it can tell
    // loading from typing.
    INSIDELOAD = true;
    m_newBill = false;
    cmddel->setVisible(true);
    BillDoc doc;
    if (!readDocument(doc))
        return;
    // A sale challan that already carries a bill number gets a notice; loading goes on after it.
    if (tc.trimmed().toUpper() == QLatin1String("CS")) {
        const QString ours = common::toText(gDbConnection->scalar(
                                                QStringLiteral("select OURBILLNO from bill where billno = ? and tc = ?"),
                                                {bno->text(), tc.trimmed()}))
                                 .trimmed();
        if (!ours.isEmpty())
            ui::dialogs().msgBox(QStringLiteral("This challan already issued against billno ") + ours);
    }
    cname->setText(doc.name);
    cno->setText(doc.acode);
    zuDate1->setDate(doc.date);
    if (isOrderEntry()) {
        txtterm->setText(doc.terms);
        // A date box cannot be empty, so 1 January 1900 stands for "no date".
        dtofdeliver->setDate(doc.deliveryDate.isValid() ? doc.deliveryDate : QDate(1900, 1, 1));
    }
    tamt->setText(common::toText(QVariant(doc.amt)));
    zulfinalamt->setText(common::toText(QVariant(doc.ramt)));
    tnet->setText(common::toText(QVariant(doc.ramt)));
    tpbillno->setText(doc.pbillno);
    sac->setText(doc.saleac);
    comments = doc.comments;
    narration = doc.narration;
    texdutyamt->setText(common::toText(QVariant(doc.exduty)));
    teducessamt->setText(common::toText(QVariant(doc.educess)));
    tsaletaxcatg->setText(doc.taxhead);
    tstaxperc->setText(common::toText(QVariant(doc.staxp)));
    tstaxamt->setText(common::toText(QVariant(doc.staxamt)));
    auto num = [](double v) { return common::toText(QVariant(v)); };
    texdutyon->setCurrentText(doc.exdutyOn);
    texdutyrate->setText(num(doc.exdutyRate));
    teducessrate->setText(num(doc.educessRate));
    // A form the list no longer offers still shows as stored.
    if (!doc.formType.isEmpty() && tagform->findText(doc.formType) < 0)
        tagform->addItem(doc.formType);
    // Index -1 leaves the combo without a choice, so a bill stored without a form type is also
    // gathered without one.
    tagform->setCurrentIndex(doc.formType.isEmpty() ? -1 : tagform->findText(doc.formType));
    showFrames(doc);
    txtpo->setEnabled(false);
    const BillDoc::ExciseDetails& x = doc.excise;
    tmcode->setText(x.mcode);
    tpinvno->setText(x.invno);
    tmdate->setDate(x.invdate.isValid() ? x.invdate : QDate(1900, 1, 1));
    tpqty->setText(num(x.qty));
    texrate->setText(num(x.dutyRate));
    tdutyut->setText(num(x.dutyPerUnit));
    texduty->setText(num(x.duty));
    taccess->setText(num(x.assessable));
    trg32d->setText(x.rg23d);
    trgentno->setText(x.rg23dEntry);
    tdescr->setText(x.goods);
    tiden->setText(x.marks);
    ttariff->setText(x.tariff);
    zumanCessRate->setText(num(x.cessRate));
    zuManCessAmt->setText(num(x.cessAmt));
    // Kept as the starting point for gatherBill, which overwrites just the fields that have a box.
    m_loaded = doc;

    // The grid is prepared before any line is written, because the loop below fills cells by the
    // column positions in m_columns.
    mshflexgridLoad();
    int row = 1;
    for (const itemtr& l : doc.lines) {
        // The record keeps every stored field; the grid shows its columns.
        m_records.insert(row, l);
        if (MSHFlexGrid1->rows() <= row)
            MSHFlexGrid1->setRows(row + 1);
        // The column collection counts from 1, and the target cell comes from ColIndex, not from
        // the loop counter.
        for (qsizetype i = 1; i <= m_columns.count(); ++i) {
            const common::GridBill& c = m_columns.item(i);
            MSHFlexGrid1->setTextMatrix(row, c.ColIndex, lineFieldText(l, c.Fname));
        }
        // The barcode is read from the item table by the line's item code, not from the stored
        // line.
        if (sygmbar == QLatin1String("Y") && gridCol(QStringLiteral("BARCODE")) >= 0)
            setCellText(row, QStringLiteral("BARCODE"),
                        common::toText(gDbConnection->scalar(QStringLiteral("select barcode from item where code = ?"),
                                                             {l.Icode})));
        updateitem(row);
        if (l.ISFREE)
            paintFreeLine(row);
        ++row;
        // Leaves one blank row below the lines: after three lines in rows 1 to 3, row is 4 and the
        // grid has 5 rows including the heading.
        MSHFlexGrid1->setRows(row + 1);
    }
    for (const BillHeadRow& r : doc.heads) {
        // Stored heads that the form no longer defines are passed over.
        if (!m_heads.contains(r.code))
            continue;
        billhd& h = m_heads.item(r.code);
        // A numeric head stored with a zero amount keeps the debit or credit side of the form's
        // definition; otherwise the stored side wins.
        if (h.typ != QLatin1String("N") || r.amount != 0)
            h.drcr = r.drcr;
        if (h.cntVal)
            h.cntVal->setText(r.valueText.trimmed());
        if (h.perc == QLatin1String("Y"))
            if (auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control()))
                p->setText(common::toText(QVariant(r.percent)));
    }
    // Gross comes before net, the same order checkBeforeSave uses.
    grosstot();
    updtNetAmt();
    INSIDELOAD = false;
    loading = false;

    bool locked = false;
    if (common::isYes(setting(QStringLiteral("sylkallprev"), QStringLiteral("N"))))
        locked = true;
    // The default of -1 switches the age lock off. With 30, a bill dated 31 days from today is
    // locked, in the past or in the future, since the distance is taken without its sign. With 0
    // only today's bills stay open.
    const double days = vb::round(common::toDouble(setting(QStringLiteral("sylklstnody"), QStringLiteral("-1"))));
    if (days >= 0 && std::fabs(double(doc.date.daysTo(QDate::currentDate()))) > days)
        locked = true;
    m_locked = locked;
    Label38->setText(QLocale::c().toString(doc.date, QStringLiteral("ddd")));
    lockscreen();
}

// The read step of loadprevdata, kept as a method of its own; it takes number and type from the
// form.
bool Bills::readDocument(BillDoc& doc)
{
    return readBill(bno->text(), tc.trimmed(), doc);
}

// Works in both directions: with m_locked false the same widgets are enabled again. Disabled
// buttons do not stop the function keys, so Command1_Click tests m_locked itself.
void Bills::lockscreen()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cno, cname, sac, zuDate1, txtterm, dtofdeliver, MSHFlexGrid1, addButton, cmddel,
                                                      Command1, saveprint})
        w->setEnabled(!m_locked);
}

} // namespace billing
