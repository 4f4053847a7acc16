// The order, transport, challan and payment-mode frames of the Other
// Information page: built hidden, placed by the page set-up when their
// settings ask for them, and read by the save only when placed.
#include "billing/Bills.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace billing {

void Bills::buildFrames(QWidget* top)
{
    auto frame = [&](const char* name, const char* caption) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), top);
        f->setObjectName(QString::fromLatin1(name));
        new QGridLayout(f);
        f->setVisible(false);
        return f;
    };
    auto add = [](QWidget* f, QWidget* w, const char* name, const char* caption) {
        auto* g = static_cast<QGridLayout*>(f->layout());
        const int at = g->count() / 2;
        w->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), f), at / 2, (at % 2) * 2);
        g->addWidget(w, at / 2, (at % 2) * 2 + 1);
    };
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
    tcash = new QRadioButton(QStringLiteral("Cas&h"), fRMmODEOFPAYMENT);
    tcash->setObjectName(QStringLiteral("tcash"));
    tcredit = new QRadioButton(QStringLiteral("C&redit"), fRMmODEOFPAYMENT);
    tcredit->setObjectName(QStringLiteral("tcredit"));
    tcredit->setChecked(true);
    auto* pay = static_cast<QGridLayout*>(fRMmODEOFPAYMENT->layout());
    pay->addWidget(tcash, 0, 0);
    pay->addWidget(tcredit, 0, 1);

    onGotFocus(tgdate, [this] { tgdate_GotFocus(); });
}

bool Bills::framePlaced(const QWidget* frame) const
{
    return frame && m_placedFrames.contains(frame);
}

void Bills::fillTransportFromParty()
{
    if (!flag(QStringLiteral("sytransdetl")) || !gDbConnection)
        return;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select pvtmark, transport from client where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {cno->text().trimmed()});
    if (rs.eof())
        return;
    tpvtmark->setText(common::toText(rs.value(0)));
    ttransport->setText(common::toText(rs.value(1)));
}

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
    return d->date() > QDate(1900, 1, 1) ? d->date() : QDate();
}

static void showDate(QDateEdit* d, const QDate& v)
{
    d->setDate(v.isValid() ? v : QDate(1900, 1, 1));
}

void Bills::gatherFrames(BillDoc& d) const
{
    // Typed in the PO box or the Order frame, the order number is kept.
    d.orderNo = txtpo->text().trimmed();
    if (framePlaced(frameorder)) {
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
    d.paymentModeShown = framePlaced(fRMmODEOFPAYMENT);
    if (d.paymentModeShown)
        d.cash = tcash->isChecked();
}

void Bills::showFrames(const BillDoc& d)
{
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
    if (framePlaced(fRMmODEOFPAYMENT))
        (d.cash ? tcash : tcredit)->setChecked(true);
}

} // namespace billing
