// The bill heads of the production window (its second page) on the shared
// head page, and the totals of a receipt from job work.
#include "documents/production/frmisrcprod.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/Format.h"

#include <QLabel>
#include <QLineEdit>

namespace production {

HeadLook frmisrcprod::headLook()
{
    HeadLook look;
    look.textWidth = 3000;
    look.centsRound = true;
    return look;
}

// The checks named by the heads go through callRoutine, so they share one table of routines with
// the grid columns. The hooks hold this window by pointer and must not be called after it is gone.
void frmisrcprod::buildHeads()
{
    HeadHooks hooks;
    hooks.amountGotFocus = [this](QLineEdit* b) { zubhead_GotFocus(b); };
    hooks.amountLostFocus = [this](QLineEdit* b) { zubhead_LostFocus(b); };
    hooks.routine = [this](const QString& name) { return callRoutine(name); };
    m_page.build(*this, headPage, tc, hooks);
}

QString frmisrcprod::evalformula(const QString& strform) const
{
    return m_page.evalformula(strform, m_xamt);
}

// The key joins the head code and the document type, both trimmed and in capitals: head ab1 on a
// JR document looks for AB1JR.
QString frmisrcprod::GETBILLHDFORMULA(const QString& hcode) const
{
    const QString code = hcode.trimmed().toUpper() + tc.trimmed().toUpper();
    return common::toText(
        gDbConnection->scalar(QStringLiteral("select formula from billhdma where code = ?"), {code}));
}

void frmisrcprod::zubhead_GotFocus(QLineEdit* box)
{
    // A tag that starts with a percent sign is left for zubhead_LostFocus; other tags are the head
    // code itself.
    const QString t = ui::tag(box);
    if (t.startsWith(QLatin1Char('%')) || !m_heads.contains(t))
        return;
    if (!m_page.workOut(m_heads.item(t), m_xamt))
        return;
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

// For a percent tag the head code is the second token, and the amount is worked out once the box
// is left. Leaving an amount box does no such work, so a typed amount stands and only the totals
// follow.
void frmisrcprod::zubhead_LostFocus(QLineEdit* box)
{
    const QString t = ui::tag(box);
    if (t.startsWith(QLatin1Char('%'))) {
        const QString code = common::getToken(2, t, QStringLiteral("`"));
        if (!m_heads.contains(code) || !m_page.workOut(m_heads.item(code), m_xamt))
            return;
    }
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

// Adds up the amounts below the header row, skipping blanks: 100.50, blank and 20 give 120.50.
// m_xamt must restart from this gross before the discount and net steps, which both receive it.
void frmisrcprod::grosstot()
{
    m_grossTotal = 0;
    const int amt = gridCol(QStringLiteral("amt"));
    if (amt >= 0)
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
            if (!MSHFlexGrid1->textMatrix(r, amt).trimmed().isEmpty())
                m_grossTotal += common::toDouble(MSHFlexGrid1->textMatrix(r, amt));
    lblgtot->setText(vb::format(m_grossTotal, QStringLiteral("##,##0.00")));
    m_xamt = m_grossTotal;
    UPDTDISCAMT();
    updtNetAmt();
}

void frmisrcprod::UPDTDISCAMT()
{
    m_page.showDiscount(m_grossTotal, m_xamt, tamt);
}

void frmisrcprod::updtNetAmt()
{
    m_netTotal = m_page.showNet(m_grossTotal, m_xamt, tamt, tnet);
}

void frmisrcprod::updtallamt()
{
    m_page.workOutAll(m_xamt);
}

} // namespace production
