// The bill heads of the document form on the shared head page: built from
// billhduse and billhdma for the code, their formulas, the discount head,
// the rounding head and the net amount.
#include "documents/production/bytc/frmTcDoc.h"

#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/ui/FormRuntime.h"

#include <QLineEdit>

namespace prodbytc {

production::HeadLook frmTcDoc::headLook()
{
    production::HeadLook look;
    look.numberedNames = true;
    look.textWidth = 3500;
    look.numberBoxes = true;
    look.chainTabs = true;
    look.text = &common::plainNumber;
    look.textHeadAmounts = true;
    return look;
}

void frmTcDoc::buildHeads()
{
    production::HeadHooks hooks;
    hooks.amountGotFocus = [this](QLineEdit* b) { headGotFocus(b); };
    hooks.amountLostFocus = [this](QLineEdit* b) { headLostFocus(b); };
    // A blank routine name counts as success, so a head that names no routine goes on; a named one
    // answers with callRoutine's own result.
    hooks.routine = [this](const QString& name) { return name.trimmed().isEmpty() || callRoutine(name); };
    m_page.build(*this, headPage, tc, hooks);
}

QString frmTcDoc::evalformula(const QString& strform) const
{
    return m_page.evalformula(strform, m_grossTotal);
}

void frmTcDoc::UPDTDISCAMT()
{
    m_page.showDiscount(m_grossTotal, m_grossTotal, tamt);
}

void frmTcDoc::updtNetAmt()
{
    m_page.showNet(m_grossTotal, m_grossTotal, tamt, tnet);
}

void frmTcDoc::updtallamt()
{
    m_page.workOutAll(m_grossTotal);
}

void frmTcDoc::headGotFocus(QLineEdit* box)
{
    box->setText(box->text());
    const QString tag = ui::tag(box);
    // Tags come in two forms: a bare head code, or one starting with % that holds the code as
    // token 2 between backticks. Only the bare form is worked out on entry; the other waits for
    // headLostFocus.
    if (tag.startsWith(QLatin1Char('%')) || !colBillHead.contains(tag))
        return;
    if (m_page.workOut(colBillHead.item(tag), m_grossTotal) && tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

void frmTcDoc::headLostFocus(QLineEdit* box)
{
    const QString tag = ui::tag(box);
    if (tag.startsWith(QLatin1Char('%'))) {
        const QString code = common::getToken(2, tag, QStringLiteral("`"));
        // A code without a head, or a head that cannot be worked out, leaves before the totals are
        // touched.
        if (!colBillHead.contains(code) || !m_page.workOut(colBillHead.item(code), m_grossTotal))
            return;
    }
    // A bare code comes straight here, without another workOut. grosstot runs before updtNetAmt,
    // which hands m_grossTotal to the page.
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

} // namespace prodbytc
