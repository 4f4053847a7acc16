/*
 * Builds a printable receipt from the lines of accounts and shows it in a viewer. The opener sets
 * the selecting fields (code, vcode, rectno, vchrcode, tc) before the first showing, which runs
 * load once. load picks a variant, build reads the page layout and the voucher lines and places
 * everything in m_report, and the viewer is then made from that report. blocksOf folds the lines
 * into one block per account, and each block becomes one receipt, stacked down the page header
 * section. Positions and heights are in twips, 1440 to the inch.
 */
#include "accounts/frmReceiptW.h"

#include "common/amounts.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Dialogs.h"
#include "reports/WordWrap.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>

namespace cmnform {

namespace {

// Height of one text row, about 0.18 inch; rows are mostly set 560 apart.
constexpr int kTextHeight = 260;

// Used to see whether a heading or footer has any visible words: RTF that holds only markup comes
// out blank and counts as none.
QString plainOf(const QString& rich)
{
    if (rich.trimmed().startsWith(QLatin1String("{\\rtf")))
        return rtf::toPlainText(rich);
    return rich;
}

QString htmlOf(const QString& rich)
{
    QTextDocument doc;
    if (rich.trimmed().startsWith(QLatin1String("{\\rtf")))
        rtf::read(rich, doc);
    else
        doc.setPlainText(rich);
    return doc.toHtml();
}

int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// One party block: consecutive lines of one account.
struct Block {
    QString acode;
    QDateTime date;
    double amount = 0;
    QString chqno;
    QDateTime chqdt;
    QString bank;
    QString narr;
    QStringList refs;
};

// Needs the rows sorted by acode, since an account that came back after another would open a
// second block. Amounts are added up and every refno is collected; the date is that of the block's
// first line, while cheque, bank and narration are those of its last. Lines A 100, A 50, B 70 give
// two blocks, of 150 and 70.
QList<Block> blocksOf(db::Recordset& rs)
{
    QList<Block> out;
    QString current;
    for (; !rs.eof(); rs.moveNext()) {
        const QString acode = common::toText(rs.value(QStringLiteral("acode")));
        // The isEmpty test opens a block for a first row with a blank acode too, which equals the
        // initial value of current.
        if (out.isEmpty() || acode != current) {
            current = acode;
            Block b;
            b.acode = acode;
            b.date = common::toDate(rs.value(QStringLiteral("vdate")), common::zeroDate());
            out << b;
        }
        // Taken anew for each row, as appending to the list can move its elements.
        Block& b = out.last();
        b.amount += common::toDouble(rs.value(QStringLiteral("amt")));
        b.chqno = common::toText(rs.value(QStringLiteral("chqno")));
        b.chqdt = common::toDate(rs.value(QStringLiteral("chqdt")), common::zeroDate());
        b.bank = common::toText(rs.value(QStringLiteral("bank")));
        b.narr = common::toText(rs.value(QStringLiteral("narr")));
        b.refs << common::toText(rs.value(QStringLiteral("refno")));
    }
    return out;
}

} // namespace

frmReceiptW::frmReceiptW(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmReceiptW"));
    setWindowTitle(QStringLiteral("Form2"));
    // Its opener owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Command2 = addCommand("Command2", QStringLiteral("&Print"));
    Command3 = addCommand("Command3", QStringLiteral("E&xit"));
    reportLayout();
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    // Prints from m_report, so the page does not depend on the viewer's zoom or position.
    connect(Command2, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        if (ui::dialogs().printDialog(&printer))
            m_report.print(printer);
    });
}

void frmReceiptW::firstShown()
{
    if (!m_loaded)
        load();
}

void frmReceiptW::load()
{
    // Set before the work starts, so a later showing does not build a second viewer, even if this
    // attempt stopped at a message.
    m_loaded = true;
    m_report = reportdoc::ReportDocument::blankReport();
    if (code == QLatin1String("M")) {
        // Report files of the old designer cannot be read here.
        ui::dialogs().msgBox(QStringLiteral("The report file RECEIPT.RPT cannot be read by this version; the receipt "
                                            "is not shown."),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    } else if (vcode.trimmed().isEmpty()) {
        buildReceipt();
    } else {
        buildVoucherReceipt();
    }
    // Made in every case: when the build returns early, the viewer shows the report as far as it
    // got, which may be a blank page.
    CRViewer1 = new reportdoc::ReportViewer(m_report, this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setZoom(100);
    reportLayout()->insertWidget(0, CRViewer1, 1);
}

void frmReceiptW::buildReceipt()
{
    build(false);
}

void frmReceiptW::buildVoucherReceipt()
{
    build(true);
}

// The voucher variant prints the debit lines of vcode with layout XJ. The other prints the credit
// lines of a receipt number or voucher with layout RP, or SR when tc is SD, which makes it a
// security deposit.
void frmReceiptW::build(bool voucherVariant)
{
    db::Connection& c = *gDbConnection;
    const bool deposit = !voucherVariant && tc == QLatin1String("SD");
    QString depositNo;
    QString layoutCode = voucherVariant ? QStringLiteral("XJ") : QStringLiteral("RP");
    if (deposit) {
        layoutCode = QStringLiteral("SR");
        // The hospital's deposit table; a database without it has no number to show.
        if (c.tableExists(QStringLiteral("Hire_Sec_Deposit")))
            depositNo = common::toText(
                c.scalar(QStringLiteral("select code from Hire_Sec_Deposit where vcode=?"), {vchrcode}));
    }
    db::Recordset layout = c.openRecordset(QStringLiteral("select * from pageset where code=?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {layoutCode});
    const bool hasLayout = !layout.eof();
    // A missing layout row or column reads as 0 here and as empty text in txt, so each setting is
    // optional. Both read the open recordset and cannot be used after layout.close().
    auto num = [&](const char* col) {
        return hasLayout && layout.hasField(QString::fromLatin1(col))
                   ? common::toDouble(layout.value(QString::fromLatin1(col)))
                   : 0.0;
    };
    auto txt = [&](const char* col) {
        return hasLayout && layout.hasField(QString::fromLatin1(col))
                   ? common::toText(layout.value(QString::fromLatin1(col)))
                   : QString();
    };
    const QString headRich = txt("cryhead");
    const QString footRich = txt("cryfoot");
    const QString headPlain = plainOf(headRich);
    const QString footPlain = plainOf(footRich);
    const double headHt = num("HeadHT");
    const double footHt = num("FootHT");
    // Heights are inches in the layout row, for both receipts.
    if (headHt > 4) {
        ui::dialogs().msgBox(QStringLiteral("Please Set the Header Height Correctly in Inches"));
        return;
    }
    if (footHt > 4) {
        ui::dialogs().msgBox(QStringLiteral("Please Set the Footer Height Correctly in Inches"));
        return;
    }
    // Inches to twips: a height of 1.5 becomes 2160.
    const int headTwips = roundEven(headHt * 1440);
    const int footTwips = roundEven(footHt * 1440);
    const bool hideRect = !voucherVariant && num("hiderect") != 0;
    const bool circle = num("circleamt") == 1;
    const bool border = num("Border") == 1;
    if (!voucherVariant)
        m_report.marginLeft = roundEven(num("lmargin") * 1440);
    layout.close();

    reportdoc::Section& ph = m_report.section(QStringLiteral("PH"), 1);
    // A heading with words but no height stops the receipt, as the body would be printed over it.
    // A height without words is accepted and keeps that space free, because the body starts below
    // headTwips either way.
    if (!headPlain.trimmed().isEmpty()) {
        if (headTwips == 0) {
            ui::dialogs().msgBox(QStringLiteral("You have not specified any header height. Please set header height "
                                                "before proceeding"));
            return;
        }
        reportdoc::ReportObject& o = ph.addRichText(htmlOf(headRich), 0, 100, 11000, headTwips);
        o.canGrow = true;
        o.name = QStringLiteral("cryhead");
    }

    auto text = [&](const QString& t, int left, int top, int width, bool bold = false, bool underline = false) {
        reportdoc::ReportObject& o = ph.addText(t, left, top, width, kTextHeight);
        o.font.name = QStringLiteral("Arial");
        o.font.size = 10;
        o.font.bold = bold;
        o.font.underline = underline;
        return &o;
    };

    QString sql;
    QVariantList binds;
    // The sort by acode is what blocksOf relies on; REFNO puts the references in order within a
    // block. A receipt number, when given, takes precedence over vchrcode and may gather lines of
    // several vouchers.
    if (voucherVariant) {
        sql = QStringLiteral("select * from accounts where vcode = ? and drcr = 'D' order by acode,REFNO");
        binds << vcode;
    } else if (!rectno.trimmed().isEmpty()) {
        sql = QStringLiteral("select * from accounts where  accounts.rectno =?   and drcr = 'C' order by acode,REFNO");
        binds << rectno;
    } else {
        sql = QStringLiteral("select * from accounts where  accounts.vcode =?   and drcr = 'C' order by acode,REFNO");
        binds << vchrcode;
    }
    db::Recordset lines = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    const QList<Block> blocks = blocksOf(lines);
    lines.close();

    const bool ddOnly = common::isYes(common::getTuningValue(QStringLiteral("syrqddonly")));
    // Running position of the next block. With a 1 inch heading the first starts at 1540; given an
    // address, one row of words, a cheque row and no narration, the words stand at 3260, the
    // cheque at 3820, the settlement at 4380 and the amount at 4940, so the next block starts at
    // 5220.
    int top = headTwips + 100;
    for (const Block& b : blocks) {
        const int t = top;
        // hideRect leaves out the receipt number and moves the date to the left margin; a deposit
        // shows its number regardless.
        if (!hideRect || deposit) {
            text(deposit ? QStringLiteral("Security Deposit No. ") : QStringLiteral("Receipt No. "), 150, t, 1800);
            text(deposit ? depositNo : rectno, 1950, t, 5000, true);
            text(QStringLiteral("Dated : "), 6950, t, 1000);
            text(QLocale::c().toString(b.date, QStringLiteral("dd/MMM/yyyy")), 7950, t, 3200, true);
        } else {
            text(QStringLiteral("Dated : "), 150, t, 1000);
            text(QLocale::c().toString(b.date, QStringLiteral("dd/MMM/yyyy")), 1150, t, 3200, true);
        }
        ph.addLine(20, t + 280, 11000, t + 280).lineWidth = 20;

        db::Recordset party = c.openRecordset(
            voucherVariant ? QStringLiteral("select code,name,addr1,addr2,addr3 from client where code = ?")
                           : QStringLiteral("select PRE,code,name,addr1,addr2,addr3 from client where code = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {b.acode});
        // An account without a client row still gets its receipt, with name and address blank.
        const bool found = !party.eof();
        auto pv = [&](const char* col) { return found ? common::toText(party.value(QString::fromLatin1(col))) : QString(); };
        QString name;
        QString address;
        if (voucherVariant) {
            name = pv("name");
            address = (pv("addr1") + QLatin1Char(' ') + pv("addr2") + QLatin1Char(' ') + pv("addr3")).toUpper();
            text(QStringLiteral("Received with thanks from M/s "), 150, t + 600, 3000);
            text(name, 3150, t + 600, 7500, true);
        } else {
            name = found ? (pv("PRE").trimmed() + QLatin1Char(' ') + pv("name")).toUpper() : QString();
            address = (pv("addr1").trimmed() + QLatin1Char(' ') + pv("addr2").trimmed() + QLatin1Char(' ')
                       + pv("addr3").trimmed())
                          .toUpper();
            text(QStringLiteral("Received with thanks from  "), 1000, t + 600, 3000);
            text(name, 4150, t + 600, 6500, true);
        }
        // Two blank parts joined by spaces are not empty, hence the trim. Without an address the
        // rows below move up by 560.
        const bool addressShown = !address.trimmed().isEmpty();
        if (addressShown)
            text(address, 150, t + 1160, 10650, true);

        QString subUnit = QStringLiteral("Paise");
        bool indian = true;
        const QString words = QStringLiteral("A sum of ") + common::currencyName()
                              + common::amountInWords(b.amount, subUnit, indian) + QStringLiteral(" only.");
        const int r = addressShown ? t + 1720 : t + 1160;
        // The amount in words is cut into rows of 70 characters; a second row, when there is one,
        // pushes the rest down by 560.
        const QString line1 = common::getWrappedLine(words, 1, 70, true);
        const QString line2 = common::getWrappedLine(words, 2, 70, true);
        text(line1.trimmed(), 150, r, 10650, true);
        const bool second = !line2.trimmed().isEmpty();
        if (second)
            text(line2.trimmed(), 150, r + 560, 10650, true);
        const int r2 = second ? r + 1120 : r + 560;

        // Only a receipt with tc CR goes without the cheque row; it says "vide cash" in the
        // settlement row instead.
        const bool cheque = voucherVariant || tc != QLatin1String("CR");
        if (cheque) {
            const QString row = voucherVariant
                                    ? QStringLiteral("vide Cheque/DD No.") + b.chqno.trimmed()
                                          + QStringLiteral(" drawn on ") + b.bank
                                    : (ddOnly ? QStringLiteral("vide DD No. ") : QStringLiteral("vide Cheque/DD No. "))
                                          + b.chqno.trimmed() + QStringLiteral(" drawn on ") + b.bank.trimmed()
                                          + QStringLiteral(" dated ")
                                          + b.chqdt.date().toString(QStringLiteral("dd/MM/yyyy"));
            text(row, 150, r2, 10650);
        }
        const int r3 = cheque ? r2 + 560 : r2;
        const QString refs = b.refs.join(QStringLiteral(", "));
        // References R1 and R2 give "on account of REFNO R1, R2"; without references the row ends
        // in a full stop.
        const QString settle = (tc == QLatin1String("CR") ? QStringLiteral("vide cash") : QString())
                               + (refs.trimmed().isEmpty() ? QStringLiteral(".")
                                                           : QStringLiteral(" on account of REFNO ") + refs);
        text(settle, 150, r3, 10650);
        const bool narration = !b.narr.trimmed().isEmpty();
        if (narration)
            text(b.narr, 150, r3 + 560, 10650);
        const int a = narration ? r3 + 1120 : r3 + 560;
        text(common::currencySymbol() + QStringLiteral(". ") + common::formatAmount(b.amount, 2), 150, a, 10650, true,
             true);
        if (circle)
            ph.addBox(50, a, 2150, 280);
        // The last argument is a height, so the frame's lower edge falls at a + 380, below the
        // amount row.
        if (border)
            ph.addBox(20, headTwips + 50, 10980, a + 380 - (headTwips + 50));
        top = a + 280;
    }
    // The section has to reach past its lowest object and past the last block; with no lines at
    // all, top still covers the heading.
    ph.height = qMax(ph.extent(), top);

    // Unlike the heading, a footer without a height only brings a message: the receipt is already
    // laid out and stays, without its footer.
    if (!footPlain.trimmed().isEmpty()) {
        if (footTwips > 0) {
            reportdoc::Section& rf = m_report.section(QStringLiteral("RF"), 1);
            reportdoc::ReportObject& o = rf.addRichText(htmlOf(footRich), 0, 0, 11000, footTwips);
            o.canGrow = true;
            o.name = QStringLiteral("cryfoot");
            rf.height = footTwips;
        } else {
            ui::dialogs().msgBox(QStringLiteral("You have not specified any footer height, so footer cannot be printed"));
        }
    }
}

} // namespace cmnform
