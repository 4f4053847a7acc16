// The bill heads of the document form: built from billhduse and billhdma
// for the code, their formulas, the discount head, the rounding head and
// the net amount.
#include "documents/production/bytc/frmTcDoc.h"

#include "billing/billformula.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace prodbytc {

namespace {

const QString kPercentTag = QStringLiteral("%`");

int px(int twips)
{
    return ui::FlexGrid::twipsToPixels(twips);
}

} // namespace

void frmTcDoc::buildHeads()
{
    colBillHead.clear();
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select * from billhduse, billhdma where billhdma.code = billhduse.bcode and billhduse.tc = ? "
                       "order by pos"),
        db::CursorType::Static, db::LockType::ReadOnly, {tc});
    int labels = 1, texts = 1, amounts = 1;
    int top = 400;
    QWidget* last = nullptr;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(QStringLiteral("code"))).trimmed().toUpper();
        if (QStringLiteral("{STAX}{EXDUTYRT}{EXDUTYUT}{EXDUTY}{AFORM}{SFORM}").contains(QLatin1Char('{') + code + QLatin1Char('}')))
            continue;
        // A head named twice for the code is shown once.
        if (code.isEmpty() || colBillHead.contains(code))
            continue;
        billing::billhd h;
        h.typ = common::toText(rs.value(QStringLiteral("Type"))).trimmed().toUpper();
        h.code = code;
        h.nam = common::toText(rs.value(QStringLiteral("Name")));
        h.drcr = common::toText(rs.value(QStringLiteral("drcr"))).trimmed().toUpper();
        h.vcode = common::toText(rs.value(QStringLiteral("vcode"))).trimmed();
        h.validfunc = common::toText(rs.value(QStringLiteral("valid"))).trimmed();
        h.whenfunc = common::toText(rs.value(QStringLiteral("whenfunc"))).trimmed();
        h.perc = common::toText(rs.value(QStringLiteral("amtp"))) == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                         : QStringLiteral("N");
        h.roundoff = common::toText(rs.value(QStringLiteral("roundf"))).trimmed().toUpper() == QLatin1String("Y");
        auto* caption = new QLabel(h.nam, headPage);
        caption->setObjectName(QStringLiteral("lbbhead1_%1").arg(labels++));
        caption->setGeometry(px(400), px(top), px(2000), px(315));
        if (h.typ == QLatin1String("C")) {
            auto* b = new QLineEdit(headPage);
            b->setObjectName(QStringLiteral("Txbhead1_%1").arg(texts++));
            b->setGeometry(px(2500), px(top), px(3500), px(315));
            ui::setTag(b, code);
            h.cntVal = b;
            onGotFocus(b, [this, b] { runTextHead(b, false); });
            onValidate(b, [this, b](bool&) { runTextHead(b, true); });
        } else if (h.typ == QLatin1String("N")) {
            h.formula = common::toText(rs.value(QStringLiteral("formula")));
            auto makeBox = [&](int left, const QString& tag) {
                auto* b = new controls::zuTextBox(headPage);
                b->setObjectName(QStringLiteral("zubhead1_%1").arg(amounts++));
                b->setNumeric(true, 2, true);
                b->setGeometry(px(left), px(top), px(1500), px(315));
                b->setText(QStringLiteral("0.00"));
                ui::setTag(b, tag);
                onGotFocus(b, [this, b] { headGotFocus(b); });
                onLostFocus(b, [this, b] { headLostFocus(b); });
                return b;
            };
            if (h.perc == QLatin1String("Y")) {
                auto* pc = new QLabel(QStringLiteral("%"), headPage);
                pc->setObjectName(QStringLiteral("lbbhead1_%1").arg(labels++));
                pc->setGeometry(px(2500), px(top), px(250), px(315));
                h.cntPerc.assignControl(makeBox(2800, kPercentTag + code));
            }
            h.cntVal = makeBox(4500, code);
        }
        for (QWidget* w : {h.cntPerc.control(), static_cast<QWidget*>(h.cntVal.data())})
            if (w) {
                if (last)
                    QWidget::setTabOrder(last, w);
                last = w;
            }
        colBillHead.add(h, code);
        top += 400;
    }
    headPage->setMinimumHeight(px(top));
}

double frmTcDoc::headAmount(const billing::billhd& h) const
{
    return h.cntVal ? common::toDouble(h.cntVal->text()) : 0;
}

QString frmTcDoc::evalformula(const QString& strform) const
{
    const billing::FormulaValue v = billing::evalFormula(strform, [this](const QString& term) -> std::optional<double> {
        if (term == QLatin1String("XAMT"))
            return m_grossTotal;
        if (colBillHead.contains(term))
            return headAmount(colBillHead.item(term));
        return std::nullopt;
    });
    return common::plainNumber(v.value);
}

bool frmTcDoc::workOutHead(billing::billhd& h)
{
    if (h.formula.trimmed().isEmpty() || !h.cntVal)
        return false;
    double v = common::toDouble(evalformula(h.formula));
    if (h.perc == QLatin1String("Y")) {
        const auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control());
        v = v * (p ? common::toDouble(p->text()) : 0) / 100;
        if (h.roundoff)
            v = vb::round(v);
    }
    h.cntVal->setText(common::plainNumber(v));
    return true;
}

void frmTcDoc::UPDTDISCAMT()
{
    if (!colBillHead.contains(QStringLiteral("DISC"))) {
        tamt->setText(vb::format(m_grossTotal, QStringLiteral("#####################.##")));
        return;
    }
    billing::billhd& disc = colBillHead.item(QStringLiteral("DISC"));
    double d = headAmount(disc);
    if (!disc.formula.trimmed().isEmpty() && disc.perc == QLatin1String("Y")) {
        const auto* p = qobject_cast<QLineEdit*>(disc.cntPerc.control());
        d = m_grossTotal * (p ? common::toDouble(p->text()) : 0) / 100;
        if (disc.roundoff)
            d = vb::round(d);
        if (disc.cntVal)
            disc.cntVal->setText(common::plainNumber(d));
    }
    tamt->setText(vb::format(m_grossTotal - d, QStringLiteral("###############.##")));
}

void frmTcDoc::updtNetAmt()
{
    UPDTDISCAMT();
    auto net = [this](bool withRo) {
        double n = m_grossTotal;
        for (const billing::billhd& h : colBillHead) {
            if (h.typ != QLatin1String("N") || (!withRo && h.code == QLatin1String("RO")))
                continue;
            if (h.drcr == QLatin1String("D"))
                n += headAmount(h);
            else if (h.drcr == QLatin1String("C"))
                n -= headAmount(h);
        }
        return n;
    };
    double n = net(false);
    if (colBillHead.contains(QStringLiteral("RO"))) {
        billing::billhd& ro = colBillHead.item(QStringLiteral("RO"));
        if (ro.cntVal)
            ro.cntVal->setText(vb::format(vb::round(n) - n, QStringLiteral("###.##")));
        n = net(true);
    }
    tnet->setText(common::plainNumber(n));
    updtallamt();
}

void frmTcDoc::updtallamt()
{
    for (billing::billhd& h : colBillHead)
        workOutHead(h);
}

void frmTcDoc::headGotFocus(QLineEdit* box)
{
    box->setText(box->text());
    const QString tag = ui::tag(box);
    if (tag.startsWith(QLatin1Char('%')) || !colBillHead.contains(tag))
        return;
    if (workOutHead(colBillHead.item(tag)) && tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

void frmTcDoc::headLostFocus(QLineEdit* box)
{
    const QString tag = ui::tag(box);
    if (tag.startsWith(QLatin1Char('%'))) {
        const QString code = common::getToken(2, tag, QStringLiteral("`"));
        if (!colBillHead.contains(code) || !workOutHead(colBillHead.item(code)))
            return;
    }
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
    }
}

void frmTcDoc::runTextHead(QLineEdit* box, bool valid)
{
    const QString tag = ui::tag(box);
    if (!colBillHead.contains(tag))
        return;
    const billing::billhd& h = colBillHead.item(tag);
    const QString name = (valid ? h.validfunc : h.whenfunc).trimmed();
    if (!name.isEmpty())
        callRoutine(name);
}

} // namespace prodbytc
