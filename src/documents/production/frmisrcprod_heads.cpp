// The bill heads of the production window (its second page): their rows,
// the formula of an amount head, and the totals of a receipt from job work.
#include "documents/production/frmisrcprod.h"

#include "billing/billformula.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "posting/sqlwriter.h"

#include <QLabel>
#include <QLineEdit>

namespace production {

namespace {

// The head codes whose boxes the bill form keeps elsewhere: no row here.
const QString kTaxTags = QStringLiteral("{STAX}{EXDUTYRT}{EXDUTYUT}{EXDUTY}{AFORM}{SFORM}");
const QString kPercentTag = QStringLiteral("%`");

// A number as plain text (no grouping, no trailing zeros).
QString headText(double v)
{
    return common::toText(QVariant(v));
}

int headPx(double twips)
{
    return ui::FlexGrid::twipsToPixels(int(twips));
}

} // namespace

void frmisrcprod::buildHeads()
{
    for (QWidget* w : m_headRows)
        delete w;
    m_headRows.clear();
    m_heads.clear();
    if (!gDbConnection)
        return;
    db::Recordset rs = posting::query(*gDbConnection, 
        QStringLiteral("select * from billhduse, billhdma where billhdma.code = billhduse.bcode and billhduse.tc = ? "
                       "order by pos"),
        {tc.trimmed()});
    double top = 400;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(QStringLiteral("bcode"))).trimmed().toUpper();
        if (code.isEmpty() || kTaxTags.contains(QLatin1Char('{') + code + QLatin1Char('}')))
            continue;
        // A head named twice for one kind takes its first row.
        if (m_heads.contains(code))
            continue;
        billing::billhd h;
        h.code = code;
        h.typ = common::toText(rs.value(QStringLiteral("Type"))).trimmed().toUpper();
        h.nam = common::toText(rs.value(QStringLiteral("Name")));
        h.drcr = common::toText(rs.value(QStringLiteral("drcr"))).trimmed().toUpper();
        h.vcode = common::toText(rs.value(QStringLiteral("vcode"))).trimmed();
        h.validfunc = common::toText(rs.value(QStringLiteral("valid"))).trimmed();
        h.whenfunc = common::toText(rs.value(QStringLiteral("whenfunc"))).trimmed();
        h.perc = common::toText(rs.value(QStringLiteral("amtp"))) == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                      : QStringLiteral("N");
        h.roundoff = common::toText(rs.value(QStringLiteral("roundf"))).trimmed().toUpper() == QLatin1String("Y");
        auto place = [&](QWidget* w, double left, int width) {
            w->setParent(headPage);
            w->setGeometry(headPx(left), headPx(top), headPx(width), headPx(315));
            w->show();
            m_headRows << w;
        };
        auto* label = new QLabel(h.nam);
        place(label, 400, 2000);
        auto numberBox = [&](const QString& name, const QString& tag, double left) {
            auto* b = new QLineEdit;
            b->setObjectName(name);
            b->setText(QStringLiteral("0.00"));
            b->setAlignment(Qt::AlignRight);
            ui::setTag(b, tag);
            place(b, left, 1500);
            onGotFocus(b, [this, b] { zubhead_GotFocus(b); });
            onLostFocus(b, [this, b] { zubhead_LostFocus(b); });
            return b;
        };
        if (h.typ == QLatin1String("C")) {
            auto* b = new QLineEdit;
            b->setObjectName(QStringLiteral("Txbhead1_") + code);
            ui::setTag(b, code);
            place(b, 2500, 3000);
            h.cntVal = b;
            onGotFocus(b, [this, code] {
                if (m_heads.contains(code))
                    callRoutine(m_heads.item(code).whenfunc);
            });
            onValidate(b, [this, code](bool&) {
                if (m_heads.contains(code))
                    callRoutine(m_heads.item(code).validfunc);
            });
        } else if (h.typ == QLatin1String("N")) {
            h.formula = common::toText(rs.value(QStringLiteral("formula")));
            if (h.perc == QLatin1String("Y")) {
                place(new QLabel(QStringLiteral("%")), 2500, 250);
                h.cntPerc.assignControl(numberBox(QStringLiteral("zubheadp_") + code, kPercentTag + code, 2800));
            }
            h.cntVal = numberBox(QStringLiteral("zubhead1_") + code, code, 4500);
        }
        m_heads.add(h, code);
        top += 400;
    }
}

QString frmisrcprod::evalformula(const QString& strform) const
{
    const billing::FormulaValue v = billing::evalFormula(strform, [this](const QString& term) -> std::optional<double> {
        if (term == QLatin1String("XAMT"))
            return m_xamt;
        if (m_heads.contains(term))
            return boxNumber(m_heads.item(term).cntVal);
        return std::nullopt;
    });
    return headText(v.value);
}

double frmisrcprod::headValue(const billing::billhd& h) const
{
    double v = common::toDouble(evalformula(h.formula));
    if (h.perc == QLatin1String("Y")) {
        v = v * boxNumber(qobject_cast<QLineEdit*>(h.cntPerc.control())) / 100;
        // A percentage of money is money: whole units when the head rounds,
        // else the currency's hundredths.
        v = h.roundoff ? vb::round(v) : vb::round(v, 2);
    }
    return v;
}

QString frmisrcprod::GETBILLHDFORMULA(const QString& hcode) const
{
    const QString code = hcode.trimmed().toUpper() + tc.trimmed().toUpper();
    return common::toText(
        gDbConnection->scalar(QStringLiteral("select formula from billhdma where code = ?"), {code}));
}

void frmisrcprod::zubhead_GotFocus(QLineEdit* box)
{
    const QString t = ui::tag(box);
    if (t.startsWith(QLatin1Char('%')) || !m_heads.contains(t))
        return;
    const billing::billhd& h = m_heads.item(t);
    if (h.formula.trimmed().isEmpty())
        return;
    box->setText(headText(headValue(h)));
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

void frmisrcprod::zubhead_LostFocus(QLineEdit* box)
{
    const QString t = ui::tag(box);
    if (t.startsWith(QLatin1Char('%'))) {
        const QString code = common::getToken(2, t, QStringLiteral("`"));
        if (!m_heads.contains(code) || m_heads.item(code).formula.trimmed().isEmpty())
            return;
        const billing::billhd& h = m_heads.item(code);
        if (h.cntVal)
            h.cntVal->setText(headText(headValue(h)));
    }
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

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
    const QString disc = QStringLiteral("DISC");
    if (!m_heads.contains(disc)) {
        tamt->setText(vb::format(m_xamt, QStringLiteral("#####################.##")));
        return;
    }
    billing::billhd& h = m_heads.item(disc);
    double d = boxNumber(h.cntVal);
    if (!h.formula.trimmed().isEmpty() && h.perc == QLatin1String("Y")) {
        d = m_grossTotal * boxNumber(qobject_cast<QLineEdit*>(h.cntPerc.control())) / 100;
        d = h.roundoff ? vb::round(d) : vb::round(d, 2);
        if (h.cntVal)
            h.cntVal->setText(headText(d));
    }
    tamt->setText(vb::format(m_xamt - d, QStringLiteral("###############.##")));
}

void frmisrcprod::updtNetAmt()
{
    UPDTDISCAMT();
    // A head adds to the net on the debit side and takes from it on the credit side.
    auto total = [this](bool withRo) {
        double net = m_xamt;
        for (const billing::billhd& h : m_heads) {
            if (h.typ != QLatin1String("N") || (!withRo && h.code == QLatin1String("RO")))
                continue;
            if (h.drcr == QLatin1String("D"))
                net += boxNumber(h.cntVal);
            else if (h.drcr == QLatin1String("C"))
                net -= boxNumber(h.cntVal);
        }
        return net;
    };
    double net = total(false);
    if (m_heads.contains(QStringLiteral("RO"))) {
        billing::billhd& ro = m_heads.item(QStringLiteral("RO"));
        if (ro.cntVal)
            ro.cntVal->setText(vb::format(vb::round(net) - net, QStringLiteral("###.##")));
        net = total(true);
    }
    m_netTotal = net;
    tnet->setText(headText(net));
    updtallamt();
}

void frmisrcprod::updtallamt()
{
    for (billing::billhd& h : m_heads)
        if (!h.formula.trimmed().isEmpty() && h.cntVal)
            h.cntVal->setText(headText(headValue(h)));
}

} // namespace production
