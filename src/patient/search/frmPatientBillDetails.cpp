/*
 * Shows one patient's particulars above a grid with a row for each of the patient's bills. The
 * caller puts the patient's code in pcode first; loadOnce then hands over to load, which reads the
 * patient, sets up the grid and reads the bills, with both statements on the same connection. The
 * dialog only displays: the Exit button and Escape both end it as rejected, and no choice goes
 * back to the caller.
 */
#include "patient/search/frmPatientBillDetails.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

using ui::named;

frmPatientBillDetails::frmPatientBillDetails(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmPatientBillDetails"));
    setWindowTitle(QStringLiteral("Patient Previous Visit Details"));
    auto* frame = named(new QGroupBox(QStringLiteral("Patient Details"), this), "Frame1");
    auto* g = new QGridLayout(frame);
    lblCode = named(new QLabel(frame), "lblCode");
    lblName = named(new QLabel(frame), "lblName");
    lbladdress = named(new QLabel(frame), "lbladdress");
    lblPhone = named(new QLabel(frame), "lblPhone");
    int row = 0;
    // The pairs copy the label pointers, so the four labels must exist before this loop runs.
    for (auto [caption, value] : {std::pair{"Code", lblCode}, std::pair{"Name", lblName}, std::pair{"Address", lbladdress},
                                  std::pair{"Tel No", lblPhone}}) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), frame), row, 0, Qt::AlignTop);
        g->addWidget(value, row, 1);
        ++row;
    }
    g->setColumnStretch(1, 1);
    fg1 = named(new ui::FlexGrid(this), "fg1");
    Command1 = named(new QPushButton(QStringLiteral("&Exit"), this), "Command1");
    // Enter presses an auto-default button in a dialog; with this off, Enter elsewhere in the
    // window does not close it.
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* root = new QVBoxLayout(this);
    root->addWidget(frame);
    root->addWidget(fg1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    root->addLayout(buttons);
    resize(900, 560);
}

void frmPatientBillDetails::loadOnce()
{
    load();
}

bool frmPatientBillDetails::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return true;
    }
    return false;
}

void frmPatientBillDetails::load()
{
    db::Connection& c = common::connectionOr(nullptr);
    {
        // The inner block destroys this recordset before the bills are opened on the same
        // connection. When no patient has the code the labels stay empty, and the grid is still
        // set up and filled.
        db::Recordset rs = c.openRecordset(QStringLiteral("select * from patient where code = ?"), db::CursorType::Static,
                                           db::LockType::ReadOnly, {pcode});
        if (!rs.eof()) {
            auto text = [&](const char* f) { return common::toText(rs.value(QString::fromLatin1(f))); };
            lblCode->setText(text("code"));
            lblName->setText(text("pre").trimmed() + QLatin1Char(' ') + text("Name"));
            // Blank later parts are skipped, so "12 Hill Road", a blank addr2 and the city "Pune"
            // give two lines with no gap between them.
            QString addr = text("addr1").trimmed();
            for (const char* f : {"addr2", "City"})
                if (!text(f).trimmed().isEmpty())
                    addr += QStringLiteral("\r\n") + text(f).trimmed();
            lbladdress->setText(addr);
            QString phone = text("phone1").trimmed();
            for (const char* f : {"phone2", "mobile"})
                if (!text(f).trimmed().isEmpty())
                    phone += QLatin1Char(',') + text(f).trimmed();
            lblPhone->setText(phone);
        }
    }
    fg1->setCols(6);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    // The position in this list is the column number that the bill loop below writes to, so a
    // column moved here must be moved there too.
    const QList<QPair<const char*, int>> columns{{"Regd No.", 1500}, {"Bill No.", 1500}, {"Type", 1000},
                                                 {"Date", 1800},     {"Amount", 1800},   {"Consultant", 1800}};
    for (int i = 0; i < columns.size(); ++i) {
        fg1->setTextMatrix(0, i, QString::fromLatin1(columns[i].first));
        fg1->setColWidth(i, columns[i].second);
    }
    // Each max() brings its subquery down to a single value, which a column of the select list
    // needs; a bill with several billtr lines thus yields one consultant name, the last in sort
    // order.
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select Patno,Admission,typ,Billno,bdate,discharge,amt, (select max(name) from consmast where "
                       "bills.consinch=consmast.code) as consinchname, (select max(consmast.name) from billtr left outer "
                       "join consmast on billtr.icode=consmast.code where billtr.patno=bills.patno) as BilltrCons from "
                       "Bills where pcode = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {pcode});
    const QLocale english(QLocale::English);
    for (int n = 1; !rs.eof(); ++n, rs.moveNext()) {
        // The grid starts with the heading and one empty row. Bill 1 fills row 1; bill 2 finds n =
        // 2 above rows() - 1 = 1, so the grid grows to three rows.
        if (n > fg1->rows() - 1)
            fg1->setRows(n + 1);
        auto text = [&](const char* f) { return common::toText(rs.value(QString::fromLatin1(f))); };
        // "I" alone counts as indoor and takes its date from Admission; other types, blank ones
        // included, show as OPD with bdate.
        const bool ipd = text("typ").trimmed().toUpper() == QLatin1String("I");
        fg1->setTextMatrix(n, 0, text("Patno"));
        fg1->setTextMatrix(n, 1, text("Billno"));
        fg1->setTextMatrix(n, 2, ipd ? QStringLiteral("IPD") : QStringLiteral("OPD"));
        const QDateTime d =
            common::toDate(rs.value(ipd ? QStringLiteral("Admission") : QStringLiteral("bdate")), common::zeroDate());
        fg1->setTextMatrix(n, 3, english.toString(d.date(), QStringLiteral("dd/MMM/yyyy")));
        fg1->setTextMatrix(n, 4, common::formatAmount(common::toDouble(rs.value(QStringLiteral("amt"))), 2, false, true, 0));
        const QString cons = text("consinchname");
        // The bill's own consultant goes first; the name found through the bill's lines stands in
        // only when that one is blank.
        fg1->setTextMatrix(n, 5, cons.trimmed().isEmpty() ? text("BilltrCons") : cons);
    }
}

} // namespace vqCOMMON
