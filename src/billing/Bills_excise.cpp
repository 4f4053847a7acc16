// The smaller header fields of the bill: excise duty and cess, the excise
// details with the manufacturer account, the party's own bill number and
// the GR date.
#include "billing/Bills.h"
#include "billing/headfigurebox.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace billing {

// Runs once texdutyamt, teducessamt and tpbillno exist, because the handlers hooked up at the end
// hang on them although they are made elsewhere. The layout of top must be a QGridLayout, as the
// cast is not checked.
void Bills::buildExcise(QWidget* top)
{
    auto* grid = static_cast<QGridLayout*>(top->layout());
    // Read before anything is added: the duty frame takes row r and the details frame row r + 1,
    // below whatever the page already holds.
    const int r = grid->rowCount();
    frmexduty = new QGroupBox(QStringLiteral("Excise duty details"), top);
    frmexduty->setObjectName(QStringLiteral("frmexduty"));
    auto* ex = new QGridLayout(frmexduty);
    // Lays fields out three to a row, each taking a label column and a box column. Slot 4 gives
    // row 1, columns 2 and 3.
    auto add = [&](QGridLayout* g, QWidget* w, const char* name, const char* caption, int at) {
        w->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), w->parentWidget()), at / 3, (at % 3) * 2);
        g->addWidget(w, at / 3, (at % 3) * 2 + 1);
    };
    texdutyon = new QComboBox(frmexduty);
    // texdutyamt_GotFocus compares the chosen text with QTY, so rewording the first entry would
    // send every bill down the percentage path.
    texdutyon->addItems({QStringLiteral("Qty"), QStringLiteral("Amount")});
    add(ex, texdutyon, "texdutyon", "Excise on", 0);
    // The rates on a row of their own, each wide enough for its figure.
    texdutyrate = new HeadFigureBox(frmexduty);
    add(ex, texdutyrate, "texdutyrate", "Excise Rate", 3);
    teducessrate = new HeadFigureBox(frmexduty);
    add(ex, teducessrate, "teducessrate", "Cess %", 4);
    for (QLineEdit* b : {texdutyrate, teducessrate})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("99,99,999.99")) + 12);
    grid->addWidget(frmexduty, r, 0, 1, 6);
    // The excise and cess amount boxes live with the totals; the frame shows
    // only on sites that enter excise details.
    frmexduty->setVisible(false);

    frmpdetails = new QGroupBox(QStringLiteral("Excise Details"), top);
    frmpdetails->setObjectName(QStringLiteral("frmpdetails"));
    auto* pd = new QGridLayout(frmpdetails);
    tmcode = new QLineEdit(frmpdetails);
    add(pd, tmcode, "tmcode", "Manufacturer", 0);
    lblmname = new QLabel(frmpdetails);
    lblmname->setObjectName(QStringLiteral("lblmname"));
    pd->addWidget(lblmname, 0, 2);
    // Slot 1 is skipped because lblmname sits in column 2 of the first row, where the label of
    // that slot would go. The lambdas below advance this counter, so the order of their calls is
    // the order on screen.
    int at = 2;
    auto box = [&](QLineEdit*& b, const char* name, const char* caption) {
        b = new QLineEdit(frmpdetails);
        add(pd, b, name, caption, at++);
    };
    // The figures of the details are figure boxes: a text they refuse is
    // never saved as 0.
    auto figure = [&](QLineEdit*& b, const char* name, const char* caption) {
        b = new HeadFigureBox(frmpdetails);
        add(pd, b, name, caption, at++);
    };
    figure(texrate, "texrate", "Duty Rate");
    figure(taccess, "taccess", "Assessable Value");
    box(tpinvno, "tpinvno", "Invoice No.");
    tmdate = new QDateEdit(QDate(1900, 1, 1), frmpdetails);
    tmdate->setMinimumDate(QDate(1900, 1, 1));
    tmdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    add(pd, tmdate, "tmdate", "Invoice Date", at++);
    figure(tpqty, "tpqty", "Quantity");
    figure(tdutyut, "tdutyut", "Duty per Unit");
    box(trg32d, "trg32d", "RG23D No.");
    box(trgentno, "trgentno", "RG23D Entry No.");
    box(tdescr, "tdescr", "Description of Goods");
    box(tiden, "tiden", "Identification Marks");
    box(ttariff, "ttariff", "Tariff");
    figure(texduty, "texduty", "Excise");
    figure(zumanCessRate, "zumanCessRate", "Cess Rate");
    figure(zuManCessAmt, "zuManCessAmt", "Cess Amount");
    grid->addWidget(frmpdetails, r + 1, 0, 1, 6);
    // Hidden when the form opens and shown by no key: its boxes carry the
    // details a loaded bill had, and the save writes them back.
    frmpdetails->setVisible(false);


    // The amounts are worked out when their box gets the focus and the net amount is brought up to
    // date when it is left, so tabbing through duty and then cess fills both.
    onGotFocus(texdutyamt, [this] { texdutyamt_GotFocus(); });
    onGotFocus(teducessamt, [this] { teducessamt_GotFocus(); });
    onValidate(texdutyamt, [this](bool&) { updtNetAmt(); });
    onValidate(teducessamt, [this](bool&) { updtNetAmt(); });
    onGotFocus(texduty, [this] { texduty_GotFocus(); });
    onValidate(tmcode, [this](bool& cancel) { tmcode_Validate(cancel); });
    onValidate(tpbillno, [this](bool& cancel) { tpbillno_Validate(cancel); });
}

// Puts the duty in its box afresh on each visit, replacing what stood there. On quantity the rate
// is money per unit, on amount it is a percentage.
void Bills::texdutyamt_GotFocus()
{
    const double rate = figureIn(texdutyrate);
    const bool onQty = texdutyon->currentText().toUpper() == QLatin1String("QTY");
    // With this setting the duty is charged on the second quantity instead of the first. A rate of
    // 2.5 on a second quantity of 40 gives 100.
    if (onQty && flag(QStringLiteral("syimclexqty"))) {
        texdutyamt->setText(vb::format(rate * sumqty2(), QStringLiteral("##########.#0")));
        return;
    }
    if (onQty) {
        texdutyamt->setText(vb::format(rate * sumqty(), QStringLiteral("########.#0")));
        return;
    }
    // A formula set for EXAMT decides what the percentage is taken on; a blank one falls back to
    // the sum of the line amounts. Ten percent on a base of 2000 gives 200.
    const QString formula = GETBILLHDFORMULA(QStringLiteral("EXAMT"));
    const double base = formula.trimmed().isEmpty() ? sumamt() : common::toDouble(evalformula(formula));
    texdutyamt->setText(vb::format(rate * base / 100, QStringLiteral("########.#0")));
}

// Cess is a percentage of the duty, not of the goods: a duty of 200 at 3 percent gives 6. The duty
// box must therefore be filled first; a typed 0 counts as filled, a blank does not.
void Bills::teducessamt_GotFocus()
{
    if (texdutyamt->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Enter excise duty details first"));
        return;
    }
    teducessamt->setText(vb::format(figureIn(texdutyamt) * figureIn(teducessrate) / 100,
                                    QStringLiteral("##########.#0")));
}

void Bills::texduty_GotFocus()
{
    // Unlike the header duty, a figure already here is kept, so a loaded or typed duty survives a
    // visit. Only a zero is replaced: rate 8 on an assessable value of 5000 gives 400.
    if (figureIn(texduty) != 0)
        return;
    texduty->setText(common::toText(QVariant(figureIn(texrate) * figureIn(taccess) / 100)));
}

// Swaps the typed text for the code the lookup returns and shows the name beside it. It never sets
// cancel, so the focus can always move on.
void Bills::tmcode_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    // Goes in naming the column wanted and is filled by the lookup through the pointer in
    // a.fields, so it has to outlive the call.
    QVariantList fields{QStringLiteral("name")};
    common::LookupArgs a;
    a.value = tmcode->text();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("client");
    a.listQuery = QStringLiteral("select * from client");
    a.order = QStringLiteral("Name");
    a.orders = QStringLiteral("Name`code");
    a.wantFields = true;
    a.fields = &fields;
    a.caption = QStringLiteral("Select Manufacture Code ");
    a.tagName = QStringLiteral("frmbillmcode");
    tmcode->setText(common::lookupCode(a));
    // The list starts with one entry, so more than one means the lookup added to it; the last
    // entry is the name, less one leading backquote.
    if (fields.size() > 1) {
        QString name = common::toText(fields.last());
        if (name.startsWith(QLatin1Char('`')))
            name.remove(0, 1);
        lblmname->setText(name);
    }
}

// Warns when the party's number is already on another bill of the same account. Only types PU and
// SR are checked, and a blank number passes.
void Bills::tpbillno_Validate(bool& cancel)
{
    const QString t = tc.trimmed().toUpper();
    if ((t != QLatin1String("PU") && t != QLatin1String("SR")) || tpbillno->text().trimmed().isEmpty())
        return;
    QString value = tpbillno->text();
    // The bill being edited is left out by its own number, otherwise saving it again would find
    // itself as the duplicate.
    const QString others = QStringLiteral("acode = '") + common::sqlEscape(cno->text()) + QStringLiteral("' and billno <> '")
                           + common::sqlEscape(bno->text()) + QStringLiteral("'");
    if (common::isValueAbsent(QStringLiteral("S"), value, QStringLiteral("pbillno"), QStringLiteral("bill"), others))
        return;
    // A duplicate is allowed if the user insists. Any answer but Yes holds the focus in the box.
    if (ui::dialogs().msgBox(QStringLiteral("This Party Billno already in use, Do you want to enter this again "),
                             ui::MsgButtons::YesNo, ui::MsgIcon::None, {}, 2)
        != ui::MsgResult::Yes) {
        cancel = true;
        setFocusTo(tpbillno);
    }
}

void Bills::tgdate_GotFocus()
{
    // A new bill takes the bill date as its GR date on each visit to the box; a loaded bill keeps
    // the date it was stored with.
    if (m_newBill)
        tgdate->setDate(zuDate1->date());
}

} // namespace billing
