/*
 * Builds a bill's head rows from the database and keeps their boxes, formulas and totals in step.
 * build() fills heads with the boxes it makes, and the later methods read their figures back out
 * of those boxes, so the text on screen is the working state. showNet() drives the sums: it calls
 * showDiscount(), adds and subtracts the number heads, sets the RO box and lastly has the formula
 * heads worked out. show() puts stored rows into the boxes, and rows() gathers them again for a
 * save.
 */
#include "documents/production/billheadpage.h"

#include "billing/billformula.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/VqForm.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "posting/sqlwriter.h"

#include <QLabel>
#include <QLineEdit>

namespace production {

namespace {

// The head codes whose boxes the bill form keeps elsewhere: no row here.
const QString kTaxTags = QStringLiteral("{STAX}{EXDUTYRT}{EXDUTYUT}{EXDUTY}{AFORM}{SFORM}");
// Goes before the code in a percentage box's tag. The amount box of the same head carries the bare
// code, so DISC and %`DISC tell the two apart.
const QString kPercentTag = QStringLiteral("%`");

int px(double twips)
{
    return ui::FlexGrid::twipsToPixels(int(twips));
}

// A look without a text function falls back to the common conversion, so the pointer may stay
// null.
QString text(const HeadLook& look, double v)
{
    return look.text ? look.text(v) : common::toText(QVariant(v));
}

} // namespace

// The old widgets are deleted together with the heads that refer to them, before the database is
// asked for, so a missing connection leaves an empty page. The hooks are copied into the handlers,
// so the caller's HeadHooks need not outlive the call.
void BillHeadPage::build(ui::VqForm& form, QWidget* page, const QString& tc, const HeadHooks& hooks)
{
    qDeleteAll(m_made);
    m_made.clear();
    heads.clear();
    if (!gDbConnection)
        return;
    db::Recordset rs = posting::query(
        *gDbConnection,
        QStringLiteral("select * from billhduse, billhdma where billhdma.code = billhduse.bcode and billhduse.tc = ? "
                       "order by pos"),
        {tc.trimmed()});
    // The counters run on across rows. A percentage box draws from the same counter as the amounts
    // and is made first: if the first number head has a percentage, its boxes are zubhead1_1 for
    // the percentage and zubhead1_2 for the amount.
    int labels = 1, texts = 1, amounts = 1;
    double top = 400;
    QWidget* last = nullptr;
    for (; !rs.eof(); rs.moveNext()) {
        // The code is looked up with its braces, so it must equal a whole entry of the list: TAX
        // is not taken for STAX.
        const QString code = common::toText(rs.value(QStringLiteral("bcode"))).trimmed().toUpper();
        // A head named twice for one code takes its first row.
        if (code.isEmpty() || kTaxTags.contains(QLatin1Char('{') + code + QLatin1Char('}')) || heads.contains(code))
            continue;
        billing::billhd h;
        h.code = code;
        h.typ = common::toText(rs.value(QStringLiteral("Type"))).trimmed().toUpper();
        h.nam = common::toText(rs.value(QStringLiteral("Name")));
        h.drcr = common::toText(rs.value(QStringLiteral("drcr"))).trimmed().toUpper();
        h.vcode = common::toText(rs.value(QStringLiteral("vcode"))).trimmed();
        h.validfunc = common::toText(rs.value(QStringLiteral("valid"))).trimmed();
        h.whenfunc = common::toText(rs.value(QStringLiteral("whenfunc"))).trimmed();
        // Reduced to Y or N here, so later code need only compare with Y.
        h.perc = common::toText(rs.value(QStringLiteral("amtp"))) == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                      : QStringLiteral("N");
        h.roundoff = common::toText(rs.value(QStringLiteral("roundf"))).trimmed().toUpper() == QLatin1String("Y");
        // Widgets added to a page that is already visible stay hidden until shown, hence the
        // show(). m_made is what the next build() deletes from, so a widget placed any other way
        // would be left behind.
        auto place = [&](QWidget* w, double left, int width) {
            w->setParent(page);
            w->setGeometry(px(left), px(top), px(width), px(315));
            w->show();
            m_made << w;
        };
        auto label = [&](const QString& caption, double left, int width) {
            auto* l = new QLabel(caption);
            if (m_look.numberedNames)
                l->setObjectName(QStringLiteral("lbbhead1_%1").arg(labels++));
            place(l, left, width);
        };
        label(h.nam, 400, 2000);
        auto numberBox = [&](const QString& name, const QString& tag, double left) {
            QLineEdit* b = nullptr;
            if (m_look.numberBoxes) {
                auto* z = new controls::zuTextBox;
                z->setNumeric(true, 2, true);
                b = z;
            } else {
                b = new QLineEdit;
                b->setAlignment(Qt::AlignRight);
            }
            b->setObjectName(m_look.numberedNames ? QStringLiteral("zubhead1_%1").arg(amounts++) : name);
            b->setText(QStringLiteral("0.00"));
            ui::setTag(b, tag);
            place(b, left, 1500);
            // Either hook may be empty, so it is tested at each call.
            form.onGotFocus(b, [f = hooks.amountGotFocus, b] {
                if (f)
                    f(b);
            });
            form.onLostFocus(b, [f = hooks.amountLostFocus, b] {
                if (f)
                    f(b);
            });
            return b;
        };
        if (h.typ == QLatin1String("C")) {
            auto* b = new QLineEdit;
            b->setObjectName(m_look.numberedNames ? QStringLiteral("Txbhead1_%1").arg(texts++)
                                                  : QStringLiteral("Txbhead1_") + code);
            ui::setTag(b, code);
            place(b, 2500, m_look.textWidth);
            h.cntVal = b;
            // Looks the head up by code when the event comes, because h is a local of this loop
            // pass. The routine's answer is dropped, so a failed check does not hold the focus in
            // the box.
            auto run = [this, routine = hooks.routine, code](bool valid) {
                if (routine && heads.contains(code)) {
                    const billing::billhd& x = heads.item(code);
                    routine(valid ? x.validfunc : x.whenfunc);
                }
            };
            form.onGotFocus(b, [run] { run(false); });
            form.onValidate(b, [run](bool&) { run(true); });
        } else if (h.typ == QLatin1String("N")) {
            // Read for number heads only. A text head keeps an empty formula, and workOut() passes
            // it by.
            h.formula = common::toText(rs.value(QStringLiteral("formula")));
            if (h.perc == QLatin1String("Y")) {
                label(QStringLiteral("%"), 2500, 250);
                h.cntPerc.assignControl(numberBox(QStringLiteral("zubheadp_") + code, kPercentTag + code, 2800));
            }
            h.cntVal = numberBox(QStringLiteral("zubhead1_") + code, code, 4500);
        }
        // The percentage comes before the amount, and last carries over from row to row, so the
        // chain runs through the whole page.
        if (m_look.chainTabs)
            for (QWidget* w : {h.cntPerc.control(), static_cast<QWidget*>(h.cntVal.data())})
                if (w) {
                    if (last)
                        QWidget::setTabOrder(last, w);
                    last = w;
                }
        heads.add(h, code);
        // Rows are 400 twips apart and boxes 315 high, which leaves a gap of 85. Skipped heads
        // never get here and leave no hole.
        top += 400;
    }
    if (m_look.chainTabs)
        page->setMinimumHeight(px(top));
}

double BillHeadPage::amount(const billing::billhd& h)
{
    return h.cntVal ? controls::figureIn(h.cntVal) : 0;
}

double BillHeadPage::percent(const billing::billhd& h)
{
    const auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control());
    return p ? controls::figureIn(p) : 0;
}

// XAMT is tested before the head codes, so a head of that name cannot hide it. Other heads count
// with what their boxes hold at this moment, and an unknown term is left to the evaluator.
QString BillHeadPage::evalformula(const QString& formula, double xamt) const
{
    const billing::FormulaValue v = billing::evalFormula(formula, [&](const QString& term) -> std::optional<double> {
        if (term == QLatin1String("XAMT"))
            return xamt;
        if (heads.contains(term))
            return amount(heads.item(term));
        return std::nullopt;
    });
    return text(m_look, v.value);
}

// The formula's result passes through the look's text and back, so digits which that text drops
// are gone before the percentage applies. With a result of 250 and 4.5 percent the figure is
// 11.25, or 11 when the head rounds.
double BillHeadPage::workedOut(const billing::billhd& h, double xamt) const
{
    double v = common::toDouble(evalformula(h.formula, xamt));
    if (h.perc == QLatin1String("Y")) {
        v = v * percent(h) / 100;
        // A percentage of money is money: whole units when the head rounds.
        if (h.roundoff)
            v = vb::round(v);
        else if (m_look.centsRound)
            v = vb::roundHalfUp(v, 2);
    }
    return v;
}

bool BillHeadPage::workOut(billing::billhd& h, double xamt)
{
    if (h.formula.trimmed().isEmpty() || !h.cntVal)
        return false;
    h.cntVal->setText(text(m_look, workedOut(h, xamt)));
    return true;
}

// A formula naming another head reads that head's box as it stands, so the order of this loop
// affects the result.
void BillHeadPage::workOutAll(double xamt)
{
    for (billing::billhd& h : heads)
        workOut(h, xamt);
}

// For a percentage discount the formula only has to be present: the percentage is taken of gross,
// then subtracted from xamt. With gross 1000, xamt 980 and 5 percent, the box gets 50 and tamt
// 930. Otherwise the amount already in the box is subtracted.
void BillHeadPage::showDiscount(double gross, double xamt, QLineEdit* tamt)
{
    const QString disc = QStringLiteral("DISC");
    if (!heads.contains(disc)) {
        tamt->setText(vb::format(xamt, QStringLiteral("#####################.##")));
        return;
    }
    const billing::billhd& h = heads.item(disc);
    double d = amount(h);
    if (!h.formula.trimmed().isEmpty() && h.perc == QLatin1String("Y")) {
        d = gross * percent(h) / 100;
        if (h.roundoff)
            d = vb::round(d);
        else if (m_look.centsRound)
            d = vb::roundHalfUp(d, 2);
        if (h.cntVal)
            h.cntVal->setText(text(m_look, d));
    }
    tamt->setText(vb::format(xamt - d, QStringLiteral("###############.##")));
}

double BillHeadPage::showNet(double gross, double xamt, QLineEdit* tamt, QLineEdit* tnet)
{
    // Comes first because the discount's box is among the heads summed below.
    showDiscount(gross, xamt, tamt);
    // A head adds to the net on the debit side and takes from it on the credit side.
    auto total = [&](bool withRo) {
        double net = xamt;
        for (const billing::billhd& h : heads) {
            if (h.typ != QLatin1String("N") || (!withRo && h.code == QLatin1String("RO")))
                continue;
            if (h.drcr == QLatin1String("D"))
                net += amount(h);
            else if (h.drcr == QLatin1String("C"))
                net -= amount(h);
        }
        return net;
    };
    // RO is left out of the first sum, or the previous rounding would enter the new one. A sum of
    // 950.40 puts -0.40 into the RO box, and with RO on the debit side the second sum is 950.
    double net = total(false);
    if (heads.contains(QStringLiteral("RO"))) {
        const billing::billhd& ro = heads.item(QStringLiteral("RO"));
        if (ro.cntVal)
            ro.cntVal->setText(vb::format(vb::round(net) - net, QStringLiteral("###.##")));
        net = total(true);
    }
    tnet->setText(text(m_look, net));
    workOutAll(xamt);
    return net;
}

// Rows whose code has no head on this page are passed over. The side comes from the stored row, so
// a document keeps the side it was saved with even if the head's own setting has changed.
void BillHeadPage::show(const QList<billing::BillHeadRow>& stored)
{
    for (const billing::BillHeadRow& r : stored) {
        if (!heads.contains(r.code))
            continue;
        billing::billhd& h = heads.item(r.code);
        h.drcr = r.drcr;
        if (h.cntVal)
            h.cntVal->setText(r.valueText.trimmed());
        if (h.perc == QLatin1String("Y"))
            if (auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control()))
                p->setText(text(m_look, r.percent));
    }
}

// Gives a row for each head, filled or not. A text head's amount is 0 unless the look asks for its
// text as a number.
QList<billing::BillHeadRow> BillHeadPage::rows() const
{
    QList<billing::BillHeadRow> out;
    for (const billing::billhd& h : heads) {
        billing::BillHeadRow r = billing::headRowOf(h);
        r.amount = h.typ == QLatin1String("N") || m_look.textHeadAmounts ? amount(h) : 0;
        r.percent = percent(h);
        out << r;
    }
    return out;
}

// Heads and widgets stay in place, so the page can be filled again without another build().
void BillHeadPage::clear()
{
    for (billing::billhd& h : heads) {
        h.cntAmt.assignValue(0);
        if (auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control()))
            p->setText(QStringLiteral("0"));
        if (h.cntVal)
            h.cntVal->clear();
    }
}

QWidget* BillHeadPage::firstBox() const
{
    if (heads.isEmpty())
        return nullptr;
    // A number asks for a head by position, counted from 1.
    const billing::billhd& h = heads.item(1);
    if (h.typ == QLatin1String("N") && h.perc == QLatin1String("Y") && h.cntPerc.control())
        return h.cntPerc.control();
    return h.cntVal;
}

} // namespace production
