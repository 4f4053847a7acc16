/*
 * Turns a report's columns and records into an HTML page, saves it under the name picked in an
 * export dialog and opens it in a viewer window. The entry point at the end fills a pass object,
 * which writes headings, rows and totals through the file writer. That writer gathers the page in
 * memory and touches the disk only when it is closed, so starthtml comes first and endhtml last.
 * HTML, Word and Excel output share this one page format, while PDF and mail leave early through a
 * registered function. Running totals sit in one collection that the row loop adds to and group
 * changes reset.
 */
#include "reports/htmlexport.h"

#include "common/dataaccess.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "reports/DYNFUNC.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace reports {

// Works one character at a time, so the ampersands it inserts are not escaped again. The writer
// does not escape cell or line text itself: callers pass texts through here first and add their
// own markup afterwards.
QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case kLiteralOpen:
        case kLiteralClose: break;   // the writer's own marks are never shown
        default: out += c;
        }
    }
    return out;
}

namespace {

// Bold applies to the whole text or not at all. One code anywhere, even in the middle, removes all
// the codes and wraps the complete string, so "a", gPrnSB, "b" comes out as a bold "ab".
QString boldConvert(QString text)
{
    const QString codes[] = {gPrnSB, gPrnEB, gPrnEnlarge};
    bool found = false;
    // The empty test matters because contains() is true for an empty string; without it an unset
    // printer code would make each text bold.
    for (const QString& c : codes)
        if (!c.isEmpty() && text.contains(c, Qt::CaseInsensitive))
            found = true;
    if (!found)
        return text;
    for (const QString& c : codes)
        if (!c.isEmpty())
            text.remove(c, Qt::CaseInsensitive);
    return QStringLiteral("<B>") + text + QStringLiteral(" </B>");
}

// Values outside 0 to 2 give no attribute at all; the footer paragraph uses -1 for that.
QString alignText(int a)
{
    switch (a) {
    case 0: return QStringLiteral(" Align=left ");
    case 1: return QStringLiteral(" Align=RIGHT ");
    case 2: return QStringLiteral(" Align=Center ");
    default: return {};
    }
}

// Up to 15 significant digits without trailing zeros: 250.0 becomes "250" and 100/3 becomes
// "33.3333333333333".
QString number(double d)
{
    return QString::number(d, 'g', 15);
}

// A name that is not in the record set gives type 0 instead of an error.
int fieldType(db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name.trimmed());
    return i < 0 ? 0 : int(rs.fieldInfo(i).type);
}

// A missing field reads as empty text. As a group key it is therefore the same for each record and
// never causes a group change.
QString fieldText(db::Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name.trimmed());
    return i < 0 ? QString() : common::toText(rs.value(i));
}

}  // namespace

// ---- export dialog

frmhtmlfile::frmhtmlfile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmhtmlfile"));
    setWindowTitle(QStringLiteral("Export Report"));
    auto* frame = new QGroupBox(QStringLiteral("Repor Export Options"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fl = new QVBoxLayout(frame);
    // The button is taken by reference to its pointer, so the call also fills the member that ok()
    // and chooseFile() test later.
    auto option = [&](QRadioButton*& b, const char* name, const QString& caption, const QString& file) {
        b = new QRadioButton(caption, frame);
        b->setObjectName(QLatin1String(name));
        fl->addWidget(b);
        // The file name is captured by value, since the argument is a temporary that is gone once
        // option() returns. The signal is clicked, which setChecked() does not send: the default
        // choice below is set while Text1 is still null.
        connect(b, &QRadioButton::clicked, this, [this, file] { Text1->setText(sys::besideProgram(file)); });
    };
    option(opthtml, "opthtml", QStringLiteral("&HTML"), QStringLiteral("report.html"));
    option(optexcel, "optexcel", QStringLiteral("&Excel"), QStringLiteral("report.xls"));
    option(optWord, "optWord", QStringLiteral("&Word"), QStringLiteral("report.doc"));
    option(optpdf, "optpdf", QStringLiteral("Acrobat &PDF"), QStringLiteral("report.pdf"));
    option(OPtmail, "OPtmail", QStringLiteral("&Mail"), QStringLiteral("report.pdf"));
    opthtml->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Save As:"), this));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    row->addWidget(Text1);
    auto* sel = new QPushButton(QStringLiteral("..."), this);
    sel->setObjectName(QStringLiteral("cmdSelect"));
    row->addWidget(sel);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* okb = new QPushButton(QStringLiteral("&Ok"), this);
    okb->setObjectName(QStringLiteral("Command1"));
    auto* exitb = new QPushButton(QStringLiteral("Exit"), this);
    exitb->setObjectName(QStringLiteral("cmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okb);
    buttons->addWidget(exitb);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(frame);
    lay->addLayout(row);
    lay->addWidget(Label2);
    lay->addLayout(buttons);
    connect(sel, &QPushButton::clicked, this, &frmhtmlfile::chooseFile);
    connect(okb, &QPushButton::clicked, this, &frmhtmlfile::ok);
    connect(exitb, &QPushButton::clicked, this, [this] {
        // 5 is the cancel code. starthtml also gives 5 for any other way of leaving the dialog
        // without accepting.
        m_repExp = 5;
        reject();
    });
}

// Copies filenam into the edit field one way; ok() copies it back. A change to filenam after this
// call is not shown and is overwritten on Ok.
void frmhtmlfile::load()
{
    Label2->setText(QStringLiteral("Current Path ") + sys::programFolder());
    Text1->setText(filenam);
}

// Offers the name now in the field as the start value. Cancelling the file dialog leaves that name
// as it was.
void frmhtmlfile::chooseFile()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Save File");
    req.fileName = Text1->text();
    req.filter = optexcel->isChecked() ? QStringLiteral("Excel Files (*.xls)|*.*|AllFiles (*.*)|*.*")
               : optWord->isChecked()  ? QStringLiteral("Word Files (*.doc)|*.*|AllFiles (*.*)|*.*")
               : optpdf->isChecked()   ? QStringLiteral("PDF Files (*.pdf)|*.*|AllFiles (*.*)|*.*")
               : OPtmail->isChecked()  ? QStringLiteral("Text File (*.txt)|*.*|AllFiles (*.*)|*.*")
                                       : QStringLiteral("HTML Files (*.html)|*.*|AllFiles (*.*)|*.*");
    const std::optional<QString> f = ui::dialogs().saveFile(req);
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("Cancelled"));
        return;
    }
    Text1->setText(*f);
}

void frmhtmlfile::ok()
{
    // A blank name does not close the dialog. A default name is filled in, so that a second Ok
    // accepts it.
    if (Text1->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please specify file name"));
        Text1->setText(QStringLiteral("report.html"));
        return;
    }
    filenam = Text1->text();
    // Codes: 0 HTML, 1 Word, 2 Excel, 3 PDF, 4 mail. They do not follow the order of the buttons,
    // and showreport branches on these numbers.
    m_repExp = opthtml->isChecked() ? 0 : optexcel->isChecked() ? 2 : optWord->isChecked() ? 1 : optpdf->isChecked() ? 3 : 4;
    accept();
}

// ---- file writer

long htmlprint::starthtml(const QString& proposed)
{
    // filenam has to be set before load(), which is what puts it on screen.
    frmhtmlfile dlg;
    dlg.filenam = proposed.isEmpty() ? sys::besideProgram(QStringLiteral("Report.html")) : proposed;
    dlg.load();
    const int code = ui::dialogs().showModal(&dlg);
    // Closing the dialog by its frame is a cancel: nothing is written.
    const long type = code == QDialog::Accepted ? dlg.m_repExp : 5;
    if (type == 5)
        return 5;
    // Set before the early return, because showreport passes this name on for a PDF even though
    // nothing is written here.
    filen = dlg.filenam;
    if (type == 3 || type == 4)
        return type;
    // Starting from an empty buffer lets one writer object serve several reports.
    m_out.clear();
    // The style block is for spreadsheets: the br rule keeps a line break inside one cell, and
    // class xl34 marks a cell as text, so that a code such as 007 keeps its zeros. Tablecolprint
    // refers to xl34 by name.
    for (const char* l : {"<HTML>", "<style>", "<!--table", "br", "    {mso-data-placement:same-cell;}", ".xl34",
                          "{mso-style-parent:style0;", "mso-number-format:\"\\@\";", "mso-pattern:auto none;",
                          "white-space:normal;}", "-->", "</style>", "<TITLE> </TITLE>", "<BODY>"})
        line(QLatin1String(l));
    return type;
}

// Each piece of the page goes through here, which keeps the buffer in one code page with CRLF line
// ends. The viewer decodes with the same code page.
void htmlprint::line(const QString& text)
{
    QStringEncoder enc("windows-1252");
    // Characters outside the code page become character references.
    QString safe;
    for (const QChar c : text) {
        const QByteArray b = enc.encode(QString(c));
        // The encoder may report an error or put a question mark in place of a character it lacks,
        // so both are tested. The limit of 127 keeps a real question mark out of this branch.
        // Greek alpha, U+03B1, becomes the reference 945, while an accented e stays a single byte.
        if (c.unicode() > 127 && (enc.hasError() || b == "?")) {
            // The error state stays set until it is cleared; without this, later accented letters
            // that do fit would become references too.
            enc.resetState();
            safe += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            safe += c;
        }
    }
    // A fresh encoder for the real output, free of any state left by the trial encoding above.
    QStringEncoder out("windows-1252");
    m_out += out.encode(safe);
    m_out += "\r\n";
}

void htmlprint::parastart(int align) { line(QStringLiteral("<P ") + alignText(align) + QStringLiteral(">")); }
void htmlprint::endpara() { line(QStringLiteral("</P>")); }
void htmlprint::Tablestart() { line(QStringLiteral("<TABLE  >")); }
void htmlprint::Tableend() { line(QStringLiteral("</TABLE>")); }
void htmlprint::Tablerowstart() { line(QStringLiteral("<TR>")); }
// line() adds its own line end, so an empty line follows each row in the source of the page.
void htmlprint::Tablerowend() { line(QStringLiteral("</TR> \r\n")); }

// Expects text that is already escaped and may hold markup. A fontsize of 0 leaves out the font
// element, opening and closing parts alike.
void htmlprint::printline(QString text, int fontsize)
{
    text.remove(QStringLiteral("@#"));
    if (fontsize > 0)
        line(QStringLiteral("<font size=%1 >").arg(fontsize));
    text = boldConvert(text);
    if (text.contains(QLatin1String("<DOSFONT>"), Qt::CaseInsensitive)) {
        text.remove(QStringLiteral("<DOSFONT>"));
        text = QStringLiteral("<span style='font-family:\"Courier New\"'>") + text + QStringLiteral(" </span>");
    }
    line(text);
    if (fontsize > 0)
        line(QStringLiteral("</font>"));
}

// Writes one complete cell. A perc of -1 means no width; otherwise 25 means 25% with colinperc and
// 25 pixels without it. A colspan of -1 leaves that attribute out. The text must arrive escaped,
// but the font name is escaped here.
void htmlprint::Tablecolprint(QString text, double perc, int align, const QString& backcol, bool colinperc,
                              const QString& repfontname, int colspan, bool MarkinStringFormat)
{
    QString a = alignText(align);
    QString fo, fc;
    if (!repfontname.trimmed().isEmpty()) {
        fo = QStringLiteral("<font face=\"") + htmlEscape(repfontname) + QStringLiteral("\">");
        fc = QStringLiteral("</font>");
    }
    // The font element is joined on before the bold conversion, so a bold cell has the bold
    // outside and the font inside, whatever the place of the codes in the text.
    text = boldConvert(fo + QLatin1Char(' ') + text + QLatin1Char(' ') + fc);
    if (MarkinStringFormat)
        a += QStringLiteral(" class=xl34 ");
    const QString span = colspan != -1 ? QStringLiteral(" colspan=\"%1\" ").arg(colspan) : QString();
    if (perc == -1)
        line(QStringLiteral("<TD ") + a + QLatin1Char(' ') + backcol + span + QStringLiteral(" >") + text + QStringLiteral("</TD>"));
    else if (colinperc)
        line(QStringLiteral("<TD ") + a + span + QLatin1Char(' ') + backcol + QStringLiteral(" style=\"WIDTH: ") + number(perc) +
             QStringLiteral("%\" width=\"") + number(perc) + QStringLiteral("%\" >") + text + QStringLiteral("</TD>"));
    else
        line(QStringLiteral("<TD ") + a + span + QLatin1Char(' ') + backcol + QStringLiteral(" style=\"WIDTH: ") + number(perc) +
             QStringLiteral("px\" width=\"") + number(perc) + QStringLiteral("\" >") + text + QStringLiteral("</TD>"));
}

// The page reaches the disk only here. The name may belong to an earlier export, which stays
// intact unless the commit succeeds.
bool htmlprint::endhtml()
{
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    QSaveFile f(filen);
    // The order counts: each step runs only if the one before succeeded, and a short write counts
    // as a failure. Without a commit, QSaveFile discards its temporary file.
    if (!sys::openPrivate(f, QIODevice::WriteOnly) || f.write(m_out) != m_out.size() || !f.commit()) {
        ui::dialogs().msgBox(QStringLiteral("The report could not be written to %1: %2")
                                 .arg(QFileInfo(filen).absoluteFilePath(), f.errorString()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

// ---- viewer

frmViewHTML::frmViewHTML(const QString& cap, const QString& file, QWidget* parent)
    : QWidget(parent, Qt::Window), filen(file), labcap(cap)
{
    setObjectName(QStringLiteral("frmViewHTML"));
    // The window deletes itself when closed, so the pointer that showreport returns is good only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View Report"));
    auto* label = new QLabel(labcap, this);
    label->setObjectName(QStringLiteral("Label1"));
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    QFile f(filen);
    // A file that cannot be opened leaves the viewer empty; the window still appears.
    if (f.open(QIODevice::ReadOnly)) {
        QStringDecoder dec("windows-1252");
        // The file names its colours bare (bgcolor=E9E9E9), as spreadsheets
        // and browsers read them; the viewer takes a colour only with its
        // "#" and would paint the headings black.
        static const QRegularExpression bare(QStringLiteral("(bgcolor=)([0-9A-Fa-f]{6})\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Colours that already have their "#" do not match, as six hex digits must follow the
        // equals sign directly, so none gets a second one.
        WebBrowser1->setHtml(QString(dec.decode(f.readAll())).replace(bare, QStringLiteral("\\1#\\2")));
    }
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("Command1"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addWidget(WebBrowser1);
    lay->addWidget(back, 0, Qt::AlignLeft);
    resize(900, 640);
}

void frmViewHTML::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- the pass

long printhtml::getCnt(int which) const
{
    // The first column with subtotal "Y" supplies the record count for the whole total row, at the
    // grand total level too. With no such column the result is 0 and the label shows no count.
    for (const ColumnPtr& c : Coll)
        if (c->subtotal == QLatin1String("Y")) {
            const labelTot& t = const_cast<LabelCollection&>(labelcoll).item(c->varname);
            return long(which == 1 ? t.cntsubtot1 : which == 2 ? t.cntSUBTOT : t.cntGtot);
        }
    return 0;
}

QString printhtml::cellValue(const prnclass& c, bool noGrouping, QString& numstr) const
{
    // Gives back the cell text ready for the page. numstr is filled for numeric columns only,
    // which helps the caller tell numbers from text.
    db::Recordset& rs = *Rs;
    const int type = fieldType(rs, c.varname);
    const int idx = rs.fieldIndex(c.varname.trimmed());
    const QVariant v = idx < 0 ? QVariant() : rs.value(idx);
    if (common::isDateType(type)) {
        // Null dates and day serials below 3 count as "no date" and give a blank cell.
        if (v.isNull() || svc::dateSerial(v) < 3.0)
            return {};
        const auto d = svc::toDate(v);
        const QString pattern = c.showtime ? common::dateFormatForWidth(true, 11)
                                           : common::dateFormatForWidth(false, c.Length > 10 ? 11 : 8);
        return d ? htmlEscape(svc::formatDate(*d, pattern)) : QString();
    }
    if (common::isNumericType(type)) {
        const int kind = common::isDecimalType(type) || c.showdrcr ? 2 : 1;
        numstr = svc::formatAmount(v, kind, c.showdrcr, false, 0, c.showunit, -1, noGrouping);
        return numstr;
    }
    // With a masttabname the cell shows what getFieldWhere returns for the stored value instead of
    // the value itself. The call is made for each row.
    QString text = c.masttabname.trimmed().isEmpty()
                       ? common::toText(v)
                       : svc::getFieldWhere(c.mastfldname, common::toText(v), c.masttabname, c.masteretcoll);
    // Escaping has to come first; done the other way round, the inserted line breaks would show up
    // as text.
    return htmlEscape(text).replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
}

// Writes one cell for each column, so the totals stay under their captions. Level 1 is the inner
// group, 2 the outer group and 3 the whole report. It only prints: resetting the sums is left to
// the caller, afterwards.
void printhtml::totalRow(htmlprint& w, int level, bool noGrouping, const QString& label)
{
    w.Tablerowstart();
    for (size_t k = 0; k < Coll.size(); ++k) {
        prnclass& c = *Coll[k];
        // The grand total covers each totalled column, the group levels only those with subtotal
        // "Y".
        const bool has = level == 3 ? c.isTotalled() : c.subtotal == QLatin1String("Y");
        if (has) {
            labelTot& t = labelcoll.item(c.varname);
            const double v = level == 1 ? t.SUBTOT1 : level == 2 ? t.subtot : t.gtot;
            w.Tablecolprint(svc::formatAmount(v, 2, false, true, 0, c.showunit, -1, noGrouping), -1, 1,
                            level == 3 ? QStringLiteral("bgcolor=#98fb98") : QStringLiteral("bgcolor=#ffdead"));
        } else if (k == 0) {
            // The label goes into the first column only when that column has no total of its own.
            // With 12 records it reads "Sub total (12)".
            const long n = getCnt(level);
            w.Tablecolprint(gPrnSB + label + (n > 0 ? QStringLiteral("(%1)").arg(n) : QString()) + gPrnEB, -1, 0,
                            level == 3 ? QStringLiteral("bgcolor=#98fb98") : QStringLiteral("bgcolor=#ffdead"));
        } else {
            w.Tablecolprint(QString(), -1, 0, level == 3 ? QStringLiteral("bgcolor=#98fb98") : QStringLiteral("bgcolor=#ffdead"));
        }
    }
    w.Tablerowend();
}

namespace {
PdfReportEntry& pdfReportEntry()
{
    // Built on first use, so the entry can be registered during start-up whatever the order in
    // which static objects are set up.
    static PdfReportEntry entry;
    return entry;
}
}  // namespace

// A later call replaces the entry. An empty function takes it away again, and both callers test
// for that.
void setPdfReportEntry(PdfReportEntry entry)
{
    pdfReportEntry() = std::move(entry);
}

void printPdfReport(ColumnList& columns, db::Recordset& rs, ReportDefinition& def)
{
    if (!pdfReportEntry()) {
        ui::dialogs().msgBox(QStringLiteral("PDF reports are not available in this version."), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return;
    }
    // Direct calls are not for mail and name no file, unlike the export dialog's route in
    // showreport.
    pdfReportEntry()(columns, rs, def, false, QString());
}

frmViewHTML* printhtml::showreport(htmlprint* given)
{
    htmlprint own;
    htmlprint& w = given ? *given : own;
    db::Recordset& rs = *Rs;
    // Step 1: footers.
    QStringList footers(def.repfoot.begin(), def.repfoot.end());
    if (def.Additionalfooter)
        footers += *def.Additionalfooter;
    // Step 2: the export choice.
    serialno = 0;
    // Besides asking, this writes the head of the page for types 0 to 2, so nothing may be written
    // before it.
    const long type = w.starthtml();
    if (type == 5)
        return nullptr;
    if (type == 3 || type == 4) {
        // "Acrobat PDF" writes the file chosen in the dialog; "Mail" one of its own.
        if (!pdfReportEntry()) {
            ui::dialogs().msgBox(QStringLiteral("PDF reports are not available in this version."),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            return nullptr;
        }
        // Mail passes an empty name, so the name in the dialog counts for PDF only.
        pdfReportEntry()(Coll, rs, def, type == 4, type == 3 ? w.filen : QString());
        return nullptr;
    }
    // Applies to Excel output only, and only when the setting says yes; the flag travels to
    // formatAmount through cellValue and totalRow.
    const bool noGrouping = type == 2 && svc::isYes(svc::tuningValue(QStringLiteral("syhdcommxl"), QStringLiteral("N")));
    // Step 3: add-on heading value.
    const bool firstSumOnly = !Coll.empty() && Coll[0]->sumonly;
    // The first column with an addhead decides, even if its field is blank. The value comes from
    // the current record, so it must be read before the row loop moves on.
    QString addon;
    for (const ColumnPtr& c : Coll)
        if (!c->addhead.trimmed().isEmpty()) {
            addon = fieldText(rs, c->addhead);
            break;
        }
    // Step 4: headings.
    const QString margin(std::max(0, gLeftMargin), QLatin1Char(' '));
    w.parastart(2);
    if (!isDynamicPrint) {
        w.printline(htmlEscape(gHeadLines.value(0)), 5);
        w.printline(QStringLiteral("<BR>"));
        w.printline(htmlEscape(gHeadLines.value(1)) + QStringLiteral("<BR>"));
        for (int i = 2; i <= 3; ++i)
            if (!gHeadLines.value(i).trimmed().isEmpty())
                w.printline(htmlEscape(gHeadLines.value(i)) + QStringLiteral("<BR>"));
    }
    // The first heading line is printed even when blank, with the add-on value behind it; the
    // other heading lines are skipped when blank.
    w.printline(margin + htmlEscape(def.repohd[0] + addon));
    QStringList heads(def.repohd.begin() + 1, def.repohd.end());
    if (def.AdditionalHeader)
        heads += *def.AdditionalHeader;
    for (const QString& h : heads)
        if (!h.trimmed().isEmpty())
            w.printline(margin + htmlEscape(h) + QStringLiteral("<BR>"));
    w.endpara();
    // Step 5: widths.
    int total = 0;
    for (const ColumnPtr& c : Coll)
        total += c->Length;
    // Up to a total of 100 the lengths become shares: 10, 30 and 40 add up to 80 and give 12.5,
    // 37.5 and 50 percent. Above that, each unit counts 10 pixels, so 30 gives 300.
    const bool inPercent = total < 101;
    for (const ColumnPtr& c : Coll)
        c->perc = inPercent ? double(c->Length) / total * 100 : c->Length * 10.0;
    // Step 6: captions.
    w.Tablestart();
    w.Tablerowstart();
    for (const ColumnPtr& c : Coll) {
        // The flag stays on once set: that column and those to its right lose their captions,
        // except numeric ones with gtotal "Y".
        if (c->sumonly)
            sumonlymode = true;
        int align = 0;
        bool show = !sumonlymode;
        if (!common::isSnoField(c->varname) && common::isNumericType(fieldType(rs, c->varname))) {
            align = 1;
            show = !sumonlymode || c->gtotal.trimmed().toUpper() == QLatin1String("Y");
        }
        // Only the caption cells carry widths; data and total cells pass -1 and follow them.
        w.Tablecolprint(show ? gPrnSB + htmlEscape(c->caption) + gPrnEB : QString(), c->perc, align,
                        QStringLiteral("bgcolor=E9E9E9"), inPercent);
    }
    w.Tablerowend();
    // Step 8: group state.
    const QString outerField = Coll.empty() ? QString() : Coll.back()->grpfl.trimmed();
    const QString innerField = def.group.trimmed();
    // Keys are compared trimmed and in upper case, so "North " and "NORTH" are one group. The
    // first keys come from the current record, which therefore belongs to the first group.
    auto key = [&](const QString& f) { return fieldText(rs, f).trimmed().toUpper(); };
    QString outerKey = outerField.isEmpty() ? QString() : key(outerField);
    QString innerKey = innerField.isEmpty() ? QString() : key(innerField);
    // Starts as due, so the first record prints its inner heading; later each group change sets it
    // again.
    bool innerDue = !innerField.isEmpty();
    bool outerShown = false;
    DYNFUNC library;
    // One cell across all columns.
    auto heading = [&](const QString& text) {
        w.Tablerowstart();
        w.Tablecolprint(gPrnSB + htmlEscape(text) + gPrnEB, -1, 0, QStringLiteral("bgcolor=#e0ffff"), false, {},
                        int(Coll.size()));
        w.Tablerowend();
    };
    // Step 9 onwards.
    while (!rs.eof()) {
        // With an outer field, both keys must match. A record that does not belong is not used up:
        // totals are printed, the keys are taken from it, and the loop meets it again as the first
        // of its new group.
        const bool belongs = outerField.isEmpty() ||
                             (key(outerField) == outerKey && (innerField.isEmpty() || key(innerField) == innerKey));
        if (belongs) {
            // Numbers run through the whole report and do not restart with a group.
            ++serialno;
            if (!outerShown && !outerField.isEmpty()) {
                QString text = fieldText(rs, outerField).trimmed();
                // A caption expression, evaluated on the group's first record, takes the place of
                // the plain field value.
                if (!def.GRPCAP.isEmpty())
                    text = common::evalPrintFunction(def.GRPCAP, &rs, library, nullptr);
                heading(text);
                outerShown = true;
            }
            if (innerDue) {
                innerDue = false;
                QString text = fieldText(rs, innerField).trimmed();
                if (!def.SUBGRPCAP.trimmed().isEmpty())
                    text = common::evalPrintFunction(def.SUBGRPCAP, &rs, library, nullptr);
                heading(text);
                outerShown = true;
            }
            // In a sums-only report no rows are written, but the records still count towards the
            // totals below.
            if (!firstSumOnly) {
                w.Tablerowstart();
                for (const ColumnPtr& c : Coll) {
                    if (common::isSnoField(c->varname)) {
                        w.Tablecolprint(svc::formatAmount(double(serialno), 1, false, true, 0, false), -1, 1);
                        continue;
                    }
                    QString numstr;
                    const QString v = cellValue(*c, noGrouping, numstr);
                    const bool isNum = !numstr.isEmpty() || common::isNumericType(fieldType(rs, c->varname));
                    // Cells that are not numeric are marked as text, so a spreadsheet does not
                    // turn codes into numbers.
                    w.Tablecolprint(v, -1, isNum ? 1 : 0, {}, false, c->repfontname, -1, !isNum);
                }
            }
            for (const ColumnPtr& c : Coll)
                if (c->isTotalled()) {
                    labelTot& t = labelcoll.item(c->varname);
                    const int idx = rs.fieldIndex(c->varname.trimmed());
                    // A missing field adds 0, yet the record still raises the counts.
                    const double d = idx < 0 ? 0 : common::toDouble(rs.value(idx));
                    // Each level is added to directly rather than rolled up from the one below, so
                    // a level can be reset without losing anything. Inner groups of 10 and 20
                    // leave subtot at 30.
                    t.SUBTOT1 += d;
                    t.subtot += d;
                    t.gtot += d;
                    t.cntsubtot1 += 1;
                    t.cntSUBTOT += 1;
                    t.cntGtot += 1;
                }
            if (!firstSumOnly) {
                w.Tablerowend();
                if (def.extralinespace) {
                    w.Tablerowstart();
                    w.Tablerowend();
                }
            }
            // The only step to the next record; the group-change branch leaves the cursor where it
            // is.
            rs.moveNext();
            continue;
        }
        // Step 13: the group changes.
        if (!innerField.isEmpty()) {
            // The inner group ends when either key changes, since a new outer group starts a new
            // inner one too.
            innerDue = true;
            // The row has to be printed before the sums are cleared. The current record already
            // belongs to the next group but has not been added yet.
            totalRow(w, 1, noGrouping, QStringLiteral("Sub total "));
            for (const ColumnPtr& c : Coll)
                if (c->subtotal == QLatin1String("Y")) {
                    labelcoll.item(c->varname).SUBTOT1 = 0;
                    labelcoll.item(c->varname).cntsubtot1 = 0;
                }
            // Without fresh keys the same record would never belong and the loop would not end.
            innerKey = key(innerField);
        }
        // When only the inner key changed, the outer group carries on and keeps its sums and
        // heading.
        if (!outerField.isEmpty() && (key(outerField) != outerKey || innerField.isEmpty())) {
            outerShown = false;
            totalRow(w, 2, noGrouping, QStringLiteral("Total "));
            for (const ColumnPtr& c : Coll)
                if (c->subtotal == QLatin1String("Y")) {
                    labelcoll.item(c->varname).subtot = 0;
                    labelcoll.item(c->varname).cntSUBTOT = 0;
                }
            outerKey = key(outerField);
            w.printline(QString());
        }
    }
    // Steps 14 and 15.
    if (!innerField.isEmpty())
        totalRow(w, 1, noGrouping, QStringLiteral("Sub total "));
    // The last group sees no key change, so its totals are printed after the loop, inner before
    // outer.
    if (!outerField.isEmpty())
        totalRow(w, 2, noGrouping, QStringLiteral("Total "));
    // Printed with or without groups; gtot is never reset during the pass.
    totalRow(w, 3, noGrouping, QStringLiteral("Grand total "));
    // Step 16.
    w.Tableend();
    w.parastart(-1);
    for (const QString& f : footers)
        if (!f.trimmed().isEmpty())
            w.printline(htmlEscape(common::formatHeading(f)) + QStringLiteral("<BR>"));
    QString note;
    if (!def.reportID.trimmed().isEmpty())
        note = QStringLiteral("Report ID ") + def.reportID + QStringLiteral("    ");
    // The run date appears only when this setting says yes, and it comes from serverNow().
    if (svc::isYes(svc::tuningValue(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        note += QStringLiteral("Run Date : ") + svc::formatDate(svc::serverNow(), QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!note.trimmed().isEmpty())
        w.printline(htmlEscape(note) + QStringLiteral("<BR>"));
    w.endpara();
    // endhtml has already told the user about the failure, so no viewer is opened and no second
    // message follows.
    if (!w.endhtml())
        return nullptr;
    // The viewer reads the page back from disk, so it can be created only after the file is
    // committed. It has no parent and cleans itself up on closing.
    auto* viewer = new frmViewHTML(def.repohd[0], w.filen);
    viewer->show();
    return viewer;
}

}  // namespace reports

namespace common {

void printReportHtml(reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def)
{
    using namespace reports;
    // Held from the start, so it is destroyed on each way out, the no-data return included, and
    // only after the pass object has gone.
    WorkTableGuard dropAfter(def.DELTABNAME);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    printhtml pass;
    pass.Coll = columns;
    // Built anew for each run, so sums of an earlier export do not carry over.
    pass.labelcoll = buildRunningTotals(columns);
    pass.Rs = &rs;
    pass.def = def;
    pass.isDynamicPrint = def.setdynamicprin;
    // showreport does not rewind, and it takes the add-on heading and the first group keys from
    // the current record.
    rs.moveFirst();
    pass.showreport();
}

}  // namespace common
