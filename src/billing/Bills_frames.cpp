// The order, transport, challan and payment-mode frames of the Other
// Information page: built hidden, placed by the page set-up when their
// settings ask for them, and read by the save only when placed. Also the
// amount scaling and supplier frames that float over the form, and what
// the save takes from the header boxes each bill type shows.
#include "billing/Bills.h"

#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace billing {

// Every frame is built whether or not it will be placed, so showFrames can fill all the boxes
// without testing for null. framePlaced later tells which of them count.
void Bills::buildFrames(QWidget* top)
{
    // The layout is not kept in a variable: constructed with the group box as parent, it becomes
    // that box's layout, and add fetches it from there.
    auto frame = [&](const char* name, const char* caption) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), top);
        f->setObjectName(QString::fromLatin1(name));
        new QGridLayout(f);
        f->setVisible(false);
        return f;
    };
    // Finds the next place from what the layout already holds. Each field adds a label and a box,
    // so half the item count is the field's index; with two fields to a row, the third sees 4
    // items, gets index 2 and lands on row 1, column 0.
    auto add = [](QWidget* f, QWidget* w, const char* name, const char* caption) {
        auto* g = static_cast<QGridLayout*>(f->layout());
        const int at = g->count() / 2;
        w->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), f), at / 2, (at % 2) * 2);
        g->addWidget(w, at / 2, (at % 2) * 2 + 1);
    };
    // Starts at today, so a frame that is placed but left alone yields the current date, not a
    // missing one.
    auto date = [](QWidget* f) {
        auto* d = new QDateEdit(QDate::currentDate(), f);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // 01/01/1900 stands for a bill saved without that date.
        d->setMinimumDate(QDate(1900, 1, 1));
        return d;
    };

    frameorder = frame("frameorder", "Order");
    torder = new QLineEdit(frameorder);
    add(frameorder, torder, "torder", "Order No.");
    todate = date(frameorder);
    add(frameorder, todate, "todate", "Order Date");

    Frameothedetails = frame("Frameothedetails", "");
    tpvtmark = new QLineEdit(Frameothedetails);
    add(Frameothedetails, tpvtmark, "tpvtmark", "Pvt. Mark");
    ttransport = new QLineEdit(Frameothedetails);
    add(Frameothedetails, ttransport, "ttransport", "Transport");
    tgirno = new QLineEdit(Frameothedetails);
    add(Frameothedetails, tgirno, "tgirno", "GR No.");
    tgdate = date(Frameothedetails);
    add(Frameothedetails, tgdate, "tgdate", "GR Date");
    twt = new QLineEdit(Frameothedetails);
    add(Frameothedetails, twt, "twt", "Weight");
    tvehicle = new QLineEdit(Frameothedetails);
    add(Frameothedetails, tvehicle, "tvehicle", "Vehicle No.");

    framechallan = frame("framechallan", "Challan No");
    tchallan = new QLineEdit(framechallan);
    add(framechallan, tchallan, "tchallan", "Challan No.");
    tchdate = date(framechallan);
    add(framechallan, tchdate, "tchdate", "Challan Date");

    fRMmODEOFPAYMENT = frame("fRMmODEOFPAYMENT", "Payment Mode");
    // The two buttons share a parent, which makes them exclude each other; checking one clears the
    // other. Credit is the starting choice.
    tcash = new QRadioButton(QStringLiteral("Cas&h"), fRMmODEOFPAYMENT);
    tcash->setObjectName(QStringLiteral("tcash"));
    tcredit = new QRadioButton(QStringLiteral("C&redit"), fRMmODEOFPAYMENT);
    tcredit->setObjectName(QStringLiteral("tcredit"));
    tcredit->setChecked(true);
    // Placed directly and not through add, since radio buttons carry their own caption and need no
    // label.
    auto* pay = static_cast<QGridLayout*>(fRMmODEOFPAYMENT->layout());
    pay->addWidget(tcash, 0, 0);
    pay->addWidget(tcredit, 0, 1);

    onGotFocus(tgdate, [this] { tgdate_GotFocus(); });
}

// Goes by the set of placed frames and not by visibility, because a widget on a page that is not
// in front is not visible though it is in use. A null frame counts as not placed.
bool Bills::framePlaced(const QWidget* frame) const
{
    return frame && m_placedFrames.contains(frame);
}

// Copies the party's usual private mark and transport into the boxes, replacing both even when the
// party's are blank. With the setting off, no connection or an unknown code, the boxes stay as
// they are.
void Bills::fillTransportFromParty()
{
    if (!flag(QStringLiteral("sytransdetl")) || !gDbConnection)
        return;
    // The column order matters: value 0 is read as the private mark and value 1 as the transport.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select pvtmark, transport from client where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {cno->text().trimmed()});
    if (rs.eof())
        return;
    tpvtmark->setText(common::toText(rs.value(0)));
    ttransport->setText(common::toText(rs.value(1)));
}

// Returns true when the bill may go on. The fields are demanded only if the frame is placed and
// syistrman is set, so a user is never asked for a box that is not on the page.
bool Bills::checkTransportFields()
{
    if (!framePlaced(Frameothedetails) || !syistrman)
        return true;
    QString message;
    bool blank = false;
    const std::pair<QLineEdit*, const char*> fields[] = {{tgirno, "GIR No cannot be empty "},
                                                          {tpvtmark, "Pvt Mark cannot be empty "},
                                                          {twt, "Wt. cannot be empty "},
                                                          {ttransport, "Transport cannot be empty "},
                                                          {tvehicle, "Vehicle cannot be empty "}};
    // Goes through every field before speaking, so one message names all the blanks at once. Text
    // of spaces alone counts as blank.
    for (const auto& [box, text] : fields) {
        if (!box->text().trimmed().isEmpty())
            continue;
        if (box != tgirno)
            message += QStringLiteral("\r\n");
        message += QString::fromLatin1(text);
        blank = true;
    }
    if (blank)
        ui::dialogs().msgBox(message);
    return !blank;
}

// Dates of the frames: 01/01/1900 (the control's floor) is no date.
static QDate frameDate(const QDateEdit* d)
{
    // Strictly later than the floor: 01/01/1900 comes back as a null date, 02/01/1900 as itself.
    return d->date() > QDate(1900, 1, 1) ? d->date() : QDate();
}

// The reverse of frameDate. A date edit cannot hold an invalid date, so a missing one is shown as
// the floor and read back as missing.
static void showDate(QDateEdit* d, const QDate& v)
{
    d->setDate(v.isValid() ? v : QDate(1900, 1, 1));
}

// Only placed frames overwrite their fields. The document has to arrive with the stored values in
// it, since the fields of a frame that is not placed are left as they came.
void Bills::gatherFrames(BillDoc& d) const
{
    // Typed in the PO box or the Order frame, the order number is kept.
    d.orderNo = txtpo->text().trimmed();
    if (framePlaced(frameorder)) {
        // The PO box wins: with A1 there and B2 in the Order frame, A1 is kept. The frame's number
        // counts only when the PO box is blank.
        if (d.orderNo.isEmpty())
            d.orderNo = torder->text().trimmed();
        d.orderDate = frameDate(todate);
    }
    if (framePlaced(Frameothedetails)) {
        d.pvtMark = tpvtmark->text();
        d.transport = ttransport->text();
        d.girNo = tgirno->text();
        d.girDate = frameDate(tgdate);
        d.weight = twt->text();
        d.vehicleNo = tvehicle->text();
    }
    if (framePlaced(framechallan)) {
        d.challanNo = tchallan->text();
        d.challanDate = frameDate(tchdate);
    }
    // The flag goes along with the document because cash on its own cannot tell credit chosen from
    // a frame that was not there to choose in.
    d.paymentModeShown = framePlaced(fRMmODEOFPAYMENT);
    if (d.paymentModeShown)
        d.cash = tcash->isChecked();
    // Boxes the bill type hides keep what the bill was stored with.
    d.pbillnoShown = !tpbillno->isHidden();
    // isHidden is true only for a box that was itself hidden, so one on a page behind another
    // still counts as shown.
    if (d.pbillnoShown)
        d.partyBillDate = frameDate(billdate);
    // The one label answers for both gate boxes, so it must be shown and hidden together with
    // them.
    if (!Label12->isHidden()) {
        d.gateNo = txtgateno->text();
        d.gateEntryDate = frameDate(gentrydate);
    }
    // Read without a visibility test: the supplier frame is normally closed at save time, and its
    // boxes hold what was loaded or typed before it was hidden.
    d.supplName = TXTSUPPLNAME->text();
    d.add1 = TXTADD1->text();
    d.add2 = TXTADD2->text();
    d.add3 = TXTADD3->text();
    d.despThru = TXTDESP->text();
    d.destination = TXTDEST->text();
}

// Counterpart of gatherFrames. It fills the boxes of frames that are not placed too, which does no
// harm as those are not read back.
void Bills::showFrames(const BillDoc& d)
{
    // The order number goes to both boxes because gatherFrames may take it from either.
    txtpo->setText(d.orderNo);
    torder->setText(d.orderNo);
    showDate(todate, d.orderDate);
    tpvtmark->setText(d.pvtMark);
    ttransport->setText(d.transport);
    tgirno->setText(d.girNo);
    showDate(tgdate, d.girDate);
    twt->setText(d.weight);
    tvehicle->setText(d.vehicleNo);
    tchallan->setText(d.challanNo);
    showDate(tchdate, d.challanDate);
    // The choice is set by checking the wanted button, as unchecking one of an exclusive pair does
    // not select the other.
    if (framePlaced(fRMmODEOFPAYMENT))
        (d.cash ? tcash : tcredit)->setChecked(true);
    showDate(billdate, d.partyBillDate);
    txtgateno->setText(d.gateNo);
    showDate(gentrydate, d.gateEntryDate);
    TXTSUPPLNAME->setText(d.supplName);
    TXTADD1->setText(d.add1);
    TXTADD2->setText(d.add2);
    TXTADD3->setText(d.add3);
    TXTDESP->setText(d.despThru);
    TXTDEST->setText(d.destination);
}

// Two frames that float over the form where their keys put them.
void Bills::buildFloatingFrames()
{
    // The parent is the form and no layout takes the frame in, which leaves toggleAt free to move
    // it. The filled background keeps the boxes underneath from showing through.
    auto frame = [&](const char* name, const char* caption) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), this);
        f->setObjectName(QString::fromLatin1(name));
        f->setAutoFillBackground(true);
        new QGridLayout(f);
        f->hide();
        return f;
    };
    // Adds each field below the last. An empty QGridLayout already reports one row, so the first
    // field goes to row 1 and row 0 stays free, where the multiply frame has its combo box.
    auto row = [](QWidget* f, QWidget* w, const char* name, const char* caption) {
        auto* g = static_cast<QGridLayout*>(f->layout());
        const int r = g->rowCount();
        w->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), f), r, 0);
        g->addWidget(w, r, 1);
    };
    // With autoDefault on, Enter in a dialog could press the button while a figure is being typed.
    auto button = [](QWidget* f, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), f);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };

    frmmultdiv = frame("frmmultdiv", "Modify Bill Amounts");
    combmultdiv = new QComboBox(frmmultdiv);
    // cmdmultok_Click recognises these entries by their text, so a new wording has to be changed
    // there as well.
    combmultdiv->addItems({QStringLiteral("Multiply By"), QStringLiteral("Divide By")});
    combmultdiv->setObjectName(QStringLiteral("combmultdiv"));
    static_cast<QGridLayout*>(frmmultdiv->layout())->addWidget(combmultdiv, 0, 0, 1, 2);
    // The factor is a figure above zero: a refused text never reaches the rates.
    auto* factor = new controls::zuTextBox(frmmultdiv);
    factor->setNumeric(true, 4, false);
    // cmdmultok_Click casts this pointer back to zuTextBox without a check, so the box must remain
    // of that type.
    zuBillmult = factor;
    row(frmmultdiv, zuBillmult, "zuBillmult", "Make Bill Amounts");
    cmdmultok = button(frmmultdiv, "cmdmultok", "&Ok");
    cmdBAckMult = button(frmmultdiv, "cmdBAckMult", "&Back");
    auto* g = static_cast<QGridLayout*>(frmmultdiv->layout());
    const int r = g->rowCount();
    g->addWidget(cmdmultok, r, 0);
    g->addWidget(cmdBAckMult, r, 1);
    connect(cmdmultok, &QPushButton::clicked, this, [this] { cmdmultok_Click(); });
    connect(cmdBAckMult, &QPushButton::clicked, this, [this] { cmdBAckMult_Click(); });

    frmSUPPLIERDETAILS = frame("frmSUPPLIERDETAILS", "Supplier Details");
    TXTSUPPLNAME = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTSUPPLNAME, "TXTSUPPLNAME", "Name");
    TXTADD1 = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTADD1, "TXTADD1", "Address");
    TXTADD2 = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTADD2, "TXTADD2", "");
    TXTADD3 = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTADD3, "TXTADD3", "");
    TXTDESP = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTDESP, "TXTDESP", "Despatch through");
    TXTDEST = new QLineEdit(frmSUPPLIERDETAILS);
    row(frmSUPPLIERDETAILS, TXTDEST, "TXTDEST", "Destination");
    CMDHIDE = button(frmSUPPLIERDETAILS, "CMDHIDE", "Hide");
    // The row count is asked for after the last field is in, which puts the button beneath them
    // all.
    static_cast<QGridLayout*>(frmSUPPLIERDETAILS->layout())
        ->addWidget(CMDHIDE, static_cast<QGridLayout*>(frmSUPPLIERDETAILS->layout())->rowCount(), 1);
    connect(CMDHIDE, &QPushButton::clicked, this, [this] { cmdhide_Click(); });
}

namespace {

// Moves a floating frame to its place (twips) and shows or hides it.
bool toggleAt(QWidget* frame, int leftTwips, int topTwips)
{
    // Fifteen twips make a pixel at 96 dpi and the division drops the rest: 1000 and 5000 become
    // 66 and 333.
    frame->move(leftTwips / 15, topTwips / 15);
    // Showing when hidden and hiding when shown lets the same key open and close the frame. The
    // result is true only when it has just opened, so callers move the focus into it only then.
    frame->setVisible(frame->isHidden());
    if (frame->isHidden())
        return false;
    // The size is fitted to the contents on opening, and the frame is raised or its sibling
    // widgets could cover it.
    frame->adjustSize();
    frame->raise();
    return true;
}

} // namespace

void Bills::showMultDivFrame()
{
    if (toggleAt(frmmultdiv, 1000, 5000))
        setFocusTo(combmultdiv);
}

// Checks the typed factor and passes it to the overload that does the scaling. Every refusal
// returns before the frame is hidden, so the user can correct the figure in place.
void Bills::cmdmultok_Click()
{
    // A factor typed and refused stays in its box to be corrected; nothing changes.
    if (!ui::focusedBoxTakesItsText(frmmultdiv))
        return;
    auto* box = static_cast<controls::zuTextBox*>(zuBillmult);
    // An empty message means the box accepts its text. Otherwise the text is selected, so that
    // typing replaces it.
    if (const QString why = ui::ownCheckMessage(box); !why.isEmpty()) {
        ui::dialogs().msgBox(why);
        setFocusTo(box);
        box->selectAll();
        return;
    }
    const double factor = box->value();
    if (factor == 0) {
        // The first argument has no effect here, as the overload returns on a zero factor before
        // looking at it.
        cmdmultok_Click(true, 0);   // says why and changes nothing
        return;
    }
    frmmultdiv->hide();
    // The direction comes from the chosen text; if it matches neither entry, nothing is scaled.
    const QString op = combmultdiv->currentText().toUpper();
    if (op == QLatin1String("MULTIPLY BY") || op == QLatin1String("DIVIDE BY"))
        cmdmultok_Click(op == QLatin1String("MULTIPLY BY"), factor);
}

void Bills::cmdBAckMult_Click()
{
    frmmultdiv->hide();
}

void Bills::showSupplierFrame()
{
    if (toggleAt(frmSUPPLIERDETAILS, 4000, 4000))
        setFocusTo(TXTSUPPLNAME);
}

// Only closes the frame. What was typed stays in the boxes and still reaches the document through
// gatherFrames.
void Bills::cmdhide_Click()
{
    frmSUPPLIERDETAILS->hide();
}

} // namespace billing
