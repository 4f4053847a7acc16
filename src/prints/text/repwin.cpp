/*
 * Builds a report twice over: as pages of text labels and pictures, and as raw lines for a
 * character printer. printLineForm feeds both; the window and the PDF show the pages, while the
 * draft print and its preview use collline. A report runs from startReport through printline,
 * which counts rows, breaks the page and prints the next heading, to endrepo, which finishes the
 * last page and shows or prints the result. m_current is the page being written and m_shown the
 * one on screen, and they move separately. Positions are kept in twips, 1440 to the inch.
 */
#include "prints/text/repwin.h"
#include "platform/ui/VqForm.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "labels/barcode.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "reports/DYNFUNC.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/fileName.h"
#include "reports/frmDosEDit.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QSaveFile>
#include <QFileInfo>
#include <QImageReader>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace textprint {

namespace {

// Twips from one text row to the next, a sixth of an inch: six rows to the inch.
constexpr int kRow = 240;
// Twips of one character of the fixed-pitch font at a size in points.
int charTwips(int size)
{
    // A character is 0.6 of its point size wide and a point is 20 twips. Size 10 gives 120 twips,
    // which is 12 characters to the inch.
    return size * 12;
}

// Rounds the setting to a whole number instead of cutting it off. In the default rounding mode a
// half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int settingInt(const char* code, const char* def)
{
    return int(std::nearbyint(common::toDouble(common::getTuningValue(QString::fromLatin1(code),
                                                                      QString::fromLatin1(def)))));
}

bool blank(const QString& line)
{
    return reports::stripLiteralMarks(line).trimmed().isEmpty();
}

// Reads the window's page list afresh on every paint, so a change to the pages needs no more than
// an update(). The window is not owned here; the view sits in that window's scroll area.
class PageView : public QWidget {
public:
    explicit PageView(repwin* w) : QWidget(nullptr), m_w(w) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const auto& pages = m_w->pages();
        // Before the first page exists there is nothing to draw, and the sheet stays white.
        if (m_w->shownPage() < 0 || m_w->shownPage() >= pages.size())
            return;
        const ReportPage& page = pages.at(m_w->shownPage());
        p.save();
        // Squeezes sideways only: a page whose widest line overruns the sheet gets narrower while
        // its rows keep their places. width() is in pixels of 15 twips each.
        p.scale(repwin::widthFit(page, width() * 15.0), 1.0);
        for (const PageLabel& l : page.labels) {
            p.setFont(repwin::labelFont(l, this, 15, false));
            // drawText wants the baseline, hence 200 twips on top of the row's upper edge at row *
            // 240 + 100. Row 1 lands at (240 + 300) / 15 = 36 pixels.
            p.drawText(QPoint(l.left / 15, (l.row * kRow + 100 + 200) / 15), l.caption);
        }
        p.restore();
        // Picture boxes are in twips, so the painter is scaled instead of each number. The
        // restore() above has taken the sideways squeeze off again, and pictures keep their width.
        p.scale(1.0 / 15, 1.0 / 15);
        repwin::paintImages(p, pages.at(m_w->shownPage()));
    }

private:
    repwin* m_w;
};

}  // namespace

// Gives a font whose characters all advance by charTwips, whatever the installed font measures.
// twipsPerUnit says how many twips one painter unit covers, 15 in the window. pixelSized is for a
// painter whose unit is a twip.
QFont repwin::labelFont(const PageLabel& l, const QPaintDevice* device, qreal twipsPerUnit, bool pixelSized)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    if (pixelSized)
        f.setPixelSize(l.size * 20);   // points in twips
    else
        f.setPointSize(l.size);
    f.setBold(l.bold);
    f.setUnderline(l.underline);
    // The gap between the font's own advance and the wanted one becomes letter spacing. At size 10
    // and 15 twips to the unit a character must take 120 / 15 = 8 units, so a natural 7.5 gets 0.5
    // added. Columns lined up with spaces, and the left edges worked out in printLineForm, depend
    // on this.
    const qreal natural = QFontMetricsF(f, device).horizontalAdvance(QLatin1Char('0'));
    f.setLetterSpacing(QFont::AbsoluteSpacing, charTwips(l.size) / twipsPerUnit - natural);
    return f;
}

qreal repwin::widthFit(const ReportPage& page, qreal widthTwips)
{
    // The right margin a line keeps, as the left one it starts after.
    constexpr int kMargin = 300;
    qreal widest = 0;
    for (const PageLabel& l : page.labels)
        widest = std::max(widest, qreal(l.left + l.caption.size() * charTwips(l.size)));
    // No squeeze for an empty page or for lines that fit with the margin. A sheet no wider than
    // the margin is left alone too, as it would give a zero or negative factor.
    if (widest <= 0 || widest + kMargin <= widthTwips || widthTwips <= kMargin)
        return 1.0;
    // A line of 100 characters at size 10 starting at 600 ends at 12600 twips. On a sheet of 11900
    // the factor is 11600 / 12600, about 0.92.
    return (widthTwips - kMargin) / widest;
}

QString ReportPage::rowText(int row) const
{
    // Pieces join in the order they were added, which for a line split by printLineForm is left to
    // right.
    QString out;
    for (const PageLabel& l : labels)
        if (l.row == row)
            out += l.caption;
    return out;
}

repwin::repwin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("repwin"));
    setWindowTitle(QStringLiteral("Report"));
    // Closing the window also deletes it, so an owning pointer must have let go of a window that
    // is left on screen for the user.
    setAttribute(Qt::WA_DeleteOnClose);
    m_runtime.setEnterMovesFocus(false);
    pglen = settingInt("synolpp", "65");
    // A length of 0 leaves no room for a line, and printline would break the page after each one.
    if (pglen == 0)
        pglen = 65;
    sytop = settingInt("sytop", "1");
    syleft = settingInt("syleft", "0");
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    auto* bl = new QHBoxLayout(panel);
    auto button = [&](const char* name, const QString& caption, auto fn) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, fn);
        bl->addWidget(b);
        return b;
    };
    button("Command4", QStringLiteral("&Back"), [this] { cmdBack(); });
    button("Command2", QStringLiteral("&Next"), [this] { cmdNext(); });
    button("cmdDraft", QStringLiteral("&Draft Printing"), [this] { cmdDraft(); });
    button("cmdDraftPrev", QStringLiteral("Draft Previe&w"), [this] { cmdDraftPrev(); });
    button("cmdPDF", QStringLiteral("F9: PDF"), [this] { convertToPDF(false); });
    button("cmdemail", QStringLiteral("F11:Email"), [this] { convertToPDF(true); });
    button("Command1", QStringLiteral("&Print Page"), [this] { cmdPrintPage(); });
    button("prntall", QStringLiteral("F2:Print &All"), [this] { cmdPrintAll(); });
    button("Command6", QStringLiteral("Printer Set&up"), [this] { cmdPrinterSetup(); });
    button("Command3", QStringLiteral("&Exit"), [this] { cmdExit(); });
    auto* copiesCaption = new QLabel(QStringLiteral("Copies"), panel);
    copiesCaption->setObjectName(QStringLiteral("Label1"));
    bl->addWidget(copiesCaption);
    m_copies = new QLineEdit(QStringLiteral("1"), panel);
    m_copies->setObjectName(QStringLiteral("txtnumcopies"));
    m_copies->setMaximumWidth(60);
    // A count of copies: digits only, a letter or a sign never gets in.
    m_copies->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_copies));
    // textEdited fires for the user's typing only. showPage can therefore put a page's copies into
    // the box without setCopies being called.
    connect(m_copies, &QLineEdit::textEdited, this, [this](const QString& t) { setCopies(t); });
    bl->addWidget(m_copies);
    m_panel = panel;
    m_caption = new QLabel(panel);
    bl->addWidget(m_caption);
    lay->addWidget(panel);
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    m_view = new PageView(this);
    scroll->setWidget(m_view);
    lay->addWidget(scroll);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(m_status);
    resize(900, 700);
    ui::keepWindowOnScreen(this);
    sizePage();
}

repwin::~repwin() = default;

int repwin::getcurrline() const
{
    // A negative m_current means that no page exists yet; indexing the list with it would be out
    // of range.
    return m_current >= 0 ? m_pages.at(m_current).currline : 1;
}

int repwin::getpageno() const
{
    return m_current >= 0 ? m_pages.at(m_current).pageno : 1;
}

void repwin::changecollitem(const QString& Iname, const QString& ival)
{
    valcoll->remove(Iname);
    valcoll->set(Iname, ival);
}

QString repwin::calldynfunc(const QString& ipstr)
{
    // valcoll is shared, not copied: a template sees the values as they stand at this moment.
    // Whatever a line shows, such as the page number, must be set before the line is printed.
    reports::DYNFUNC f;
    f.varcoll = valcoll;
    return common::evalPrintFunction(ipstr, nullptr, f, nullptr);
}

void repwin::setReportFontSize(int fsize)
{
    // A size outside 6 to 20 is ignored and the one set before stays. A size set here replaces the
    // fsz given to printLineForm, except for the main heading line.
    if (fsize >= 6 && fsize <= 20)
        definedfontsize = fsize;
}

void repwin::setpagelen(int cglen)
{
    // The flag makes printLineForm put the page length code in front of the next line, once. pglen
    // changes straight away, so page breaks follow the new length from the next printline on.
    ISPRINTERPAGELEN = true;
    PRINTERPAGELEN = cglen;
    pglen = cglen;
}

void repwin::setrepheader(const QStringList& lines, const std::optional<QStringList>& colladdheader,
                          const QString& line33)
{
    // Slots beyond the given lines are cleared, so a shorter heading leaves nothing of a longer
    // one before it. Lines after the 32nd are dropped, since the last slot belongs to line33.
    for (int i = 0; i < 32; ++i)
        repline[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
    repline[32] = line33;
    Collrepheader = colladdheader;
}

void repwin::setcustheader(const QStringList& lines)
{
    for (int i = 0; i < 24; ++i)
        custhd[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
    customhead = true;
}

void repwin::setpagefooter(int, const QStringList& lines, bool IsReportFooter, int RepFtLines)
{
    int filled = 0;
    for (int i = 0; i < 12; ++i) {
        pgft[size_t(i)] = i < lines.size() ? lines.at(i) : QString();
        // Counts just the lines that will print, because printPageFooter skips blank ones.
        // Reserving rows for blanks would end each page too early.
        if (!blank(pgft[size_t(i)]))
            ++filled;
    }
    haspagefooter = filled > 0;
    pagefooterlines = filled;
    Rflines = RepFtLines;
    RFexist = IsReportFooter;
    if (IsReportFooter) {
        // A report footer does not print at page breaks, so haspagefooter goes off and RFexist
        // lets endrepo print it on the last page. The larger count is kept free: 4 filled lines
        // with RepFtLines of 6 reserve 6 rows.
        pagefooterlines = std::max(RepFtLines, filled);
        haspagefooter = false;
    }
}

void repwin::refresh()
{
    if (m_shown >= 0 && m_shown < m_pages.size()) {
        const QString no = QString::number(m_pages.at(m_shown).pageno);
        // A heading line may be a template ("Page no. {'PAGENO'|r_getval}"):
        // the caption shows it filled for the page on screen, as it prints.
        auto vars = std::make_shared<reports::VarCollection>(*valcoll);
        // The number goes into a copy because the page on screen need not be the one being
        // written. Set in valcoll itself, it would turn up in headings that are still to be
        // printed.
        vars->set(QStringLiteral("pageno"), no);
        reports::DYNFUNC f;
        f.varcoll = vars;
        const QString first =
            reports::stripLiteralMarks(common::evalPrintFunction(repline[0], nullptr, f, nullptr)).trimmed();
        setWindowTitle(first.isEmpty() ? QStringLiteral("Report..........  Pageno (") + no + QStringLiteral(")")
                                       : QStringLiteral("Report for ") + first
                                             + QStringLiteral(" Pageno (") + no + QStringLiteral(")"));
    }
    if (m_view)
        m_view->update();
}

bool repwin::startReport(bool printhd, bool)
{
    // Only an empty report gets its first page here. Calling again keeps the pages printed so far,
    // though with printhd set it prints one more heading.
    if (m_pages.isEmpty()) {
        // The page takes the printer's size once the caller's settings are in.
        sizePage();
        m_pages.append(ReportPage{});
        m_current = 0;
        placeLogo(m_pages.first());
        // Has to come before Printhead, whose lines may be templates that read the page number.
        valcoll->set(QStringLiteral("pageno"), QStringLiteral("1"));
    }
    m_started = true;
    if (printhd)
        Printhead();
    refresh();
    show();
    return true;
}

void repwin::printheaderpart()
{
    // The heading follows below, so startReport is told to leave it out; otherwise the first page
    // would carry it twice.
    if (m_pages.isEmpty())
        startReport(false);
    Printhead();
    refresh();
}

// Prints the heading of the current page: the top rows, the head lines, the customer lines and
// then the report lines. Each line goes through printLineForm, so the heading uses up rows that
// printline counts when it looks for the page end.
void repwin::Printhead()
{
    for (int i = 0; i < sytop; ++i)
        printLineForm(m_current, QString());
    if (PRINHEADER) {
        int w1 = 60;
        int w2 = 78;
        if (centreForHeaderCharacters != 0) {
            w2 = centreForHeaderCharacters;
            // The first head line prints at size 12 and is centred over fewer characters than the
            // size 10 lines below it. A width of 117 gives it 117 * 60 / 78 = 90.
            w1 = int(std::nearbyint(centreForHeaderCharacters * 60.0 / 78.0));
        }
        // Tested last, so a defined font size fixes w1 at 78 even where centreForHeaderCharacters
        // has set another width.
        if (definedfontsize > 0)
            w1 = 78;
        printLineForm(m_current, common::padC(gHeadLines.value(0), w1), true, 12, false, false, false, true);
        // value() gives an empty text for a head line that is not set, and the row is printed all
        // the same, so the block keeps its four rows.
        for (int i = 1; i <= 3; ++i)
            printLineForm(m_current, common::padC(gHeadLines.value(i), w2));
    }
    if (customhead)
        for (const QString& line : custhd)
            if (!blank(line))
                printLineForm(m_current, line, false, 10, false, true, true);
    QStringList lines(repline.begin(), repline.end());
    if (Collrepheader)
        lines += *Collrepheader;
    bool first = true;
    for (const QString& line : lines) {
        if (blank(line))
            continue;
        // One empty row sets the report lines off from what stands above. It waits for the first
        // line that has text, so a heading of blank lines takes no row at all.
        if (first) {
            printLineForm(m_current, QString());
            first = false;
        }
        printLineForm(m_current, line, false, 10, false, true);
    }
    // The photo is the caller's page's own: later pages start without one.
    if (!blank(photofilename) && m_current == 0)
        showIMAGEADDPHOTO();
}

// Writes through printLineForm and not printline, whose page-end check would call this method
// again from within the footer.
void repwin::printPageFooter()
{
    for (const QString& line : pgft)
        if (!blank(line))
            printLineForm(m_current, line, false, 10, false, true);
}

QString repwin::replacesplchar(const QString& ntxt)
{
    // Captions are for the window and the PDF, where printer codes would show up as stray
    // characters. The codes stay in collline for the draft print.
    QString s = reports::stripLiteralMarks(ntxt);
    for (const QString* code : {&gPrnBigBoldOn, &gPrnBigBoldOff, &gPrnBigOn, &gPrnBigOff, &gPrnSB, &gPrnEB, &gPrnEXSB,
                                &gPrnEXEB, &gPrnCompress, &gPrnEnlarge, &gPrnNormal, &gPrnCancelEnlarge, &gPrnCPI96,
                                &gPrnDC4, &gPrnULStart, &gPrnULEnd})
        if (!code->isEmpty())
            s.remove(*code);
    return s;
}

// Turns one text into one entry of collline and at least one label, then moves currline down by
// one, even for an empty text. Templates are filled first, then the heading format is applied,
// then the left indent, so that the indent is not part of what gets evaluated.
void repwin::printLineForm(int page, const QString& txt, bool fbold, int fsz, bool undrline, bool calldyn,
                           bool callfline, bool mainHeaderLine)
{
    if (page < 0 || page >= m_pages.size())
        return;
    ReportPage& pg = m_pages[page];
    if (!mainHeaderLine && definedfontsize > 0)
        fsz = definedfontsize;
    QString work = txt;
    // A text with "@#" in it loses all its content but still takes up its row.
    if (txt.contains(QLatin1String("@#")))
        work.clear();
    // A line end inside the text would make the draft run longer than the rows counted for the
    // page.
    work.remove(QStringLiteral("\r\n"));
    if (calldyn || setdynamicprin)
        work = calldynfunc(work);
    if (callfline)
        work = common::formatHeading(work);
    work = common::spaces(syleft) + work;
    QString item = reports::stripLiteralMarks(work);
    if (ISPRINTERPAGELEN) {
        // ESC C with a count sets the page length in lines on ESC/P printers. It goes to the draft
        // alone, because the label text below is taken from work, and it is sent once.
        item = QString(QChar(27)) + QLatin1Char('C') + QChar(PRINTERPAGELEN) + item;
        ISPRINTERPAGELEN = false;
    }
    collline << item;
    const QString plain = reports::stripLiteralMarks(work);
    const QString enlarge = gPrnEnlarge;
    // A line that is bold throughout, or has no code to split at, becomes a single label. The
    // empty check on enlarge matters because contains() finds an empty string in every text, which
    // would send each line down the other branch.
    if (fbold || (!plain.contains(gBoldOn) && (enlarge.isEmpty() || !plain.contains(enlarge)))) {
        PageLabel l;
        l.row = pg.currline;
        l.bold = fbold;
        l.size = fsz;
        l.underline = undrline;
        // Underlined text is trimmed so that the line is not drawn under the padding as well.
        l.caption = replacesplchar(undrline ? plain.trimmed() : plain);
        pg.labels << l;
    } else {
        // Pieces of the line: bold and enlarged runs each get a label of their own.
        QString pending;
        bool enlarged = false;
        bool compressed = false;
        bool any = false;
        int left = 600;
        bool lastBold = false;
        auto draw = [&](bool bold, int size) {
            PageLabel l;
            l.row = pg.currline;
            l.left = left;
            l.bold = bold;
            l.size = size;
            l.underline = undrline;
            l.caption = replacesplchar(undrline ? pending.trimmed() : pending);
            // Moves on by the caption's length and not by pending's, since the codes taken out
            // need no room on the page. Ten characters at size 10 move left from 600 to 1800.
            left += int(l.caption.size()) * charTwips(size);
            pg.labels << l;
            any = true;
        };
        // A run is drawn when the code that ends it is met. In "Total ", gPrnSB, "500", gPrnEB the
        // first code draws "Total " plain at 600, and the second draws "500" bold at 600 + 6 * 120
        // = 1320. That is why bold is set at the end code and not at the start code.
        for (int i = 0; i < plain.size(); ++i) {
            bool brk = false;
            bool bold = false;
            if (plain.mid(i, 2) == gPrnSB) {
                brk = true;
                // The code is two characters long; this steps over its second one so that it does
                // not land in the next run.
                ++i;
            } else if (plain.at(i) == QChar(14)) {
                brk = true;
                enlarged = true;
            } else if (plain.at(i) == QChar(20)) {
                brk = true;
                bold = true;
                enlarged = true;
            } else if (plain.mid(i, 2) == gPrnEB) {
                brk = true;
                bold = true;
                ++i;
            } else {
                if (plain.at(i) == QChar(15))
                    compressed = true;
                pending += plain.at(i);
            }
            if (brk) {
                if (!pending.isEmpty())
                    draw(bold, !any ? (compressed ? 7 : enlarged ? 18 : fsz) : (enlarged ? 18 : compressed ? 7 : fsz));
                pending.clear();
                lastBold = bold;
            } else {
                lastBold = false;
            }
        }
        // Draws what follows the last code. It runs even with nothing pending, so the row has a
        // label in any case.
        draw(lastBold && pending.isEmpty(), enlarged ? 16 : fsz);
    }
    ++pg.currline;
}

void repwin::printline(const QString& pri, const reports::PrintLineOptions& o)
{
    // A line may come before startReport. It then gets a bare first page, with no heading and no
    // logo.
    if (m_pages.isEmpty()) {
        m_pages.append(ReportPage{});
        m_current = 0;
    }
    const bool formFeed = pri == QString(QChar(12));
    if (!formFeed) {
        // Without o.pl a blank text is dropped before it takes a row, and the page-end check is
        // skipped with it.
        if (!o.pl && reports::stripLiteralMarks(pri).trimmed().isEmpty())
            return;
        printLineForm(m_current, pri, false, 10, false, o.calldyn, o.callfline);
    }
    const int L = m_pages.at(m_current).currline;
    // Keeps one row free for the "Continued" notice, so the page breaks a row earlier when that is
    // wanted.
    const int c = reqContinuedtoNextPAge ? 1 : 0;
    bool due = formFeed;
    // A line that belongs to a footer must not start a new page, or the footer would be torn
    // apart. Even a form feed ends here.
    if (o.insidefooter)
        return;
    if (haspagefooter) {
        // L is the next free row. With pglen 65, 3 footer lines, a margin of 2 and c at 0 the
        // limit is 60: once L reaches 61 the footer prints on rows 61 to 63 and a new page
        // follows.
        if (L > pglen - pagefooterlines - bottommargin - c) {
            if (reqContinuedtoNextPAge)
                printLineForm(m_current, QStringLiteral("                Continued to Next Page.... "), true, 7);
            printPageFooter();
            due = true;
        }
    } else if (L > pglen - bottommargin - c) {
        if (reqContinuedtoNextPAge)
            printLineForm(m_current, QStringLiteral("                Continued to Next Page.... "), true, 7);
        due = true;
    }
    if (due)
        newPage(true);
}

void repwin::newPage(bool startnxtrep)
{
    // The form feed ends the old page in the draft, so it must be added before Printhead writes
    // the next page's first lines.
    collline << QString(QChar(12));
    ReportPage next;
    next.pageno = m_pages.at(m_current).pageno + 1;
    // Each page remembers the copies typed when it was begun, and showPage puts them back into the
    // box.
    next.copies = m_copies ? m_copies->text() : QStringLiteral("1");
    placeLogo(next);
    m_pages.append(next);
    m_current = int(m_pages.size()) - 1;
    // Updated before Printhead so that templates in the new heading show the new number.
    changecollitem(QStringLiteral("PAGENO"), QString::number(next.pageno));
    if (startnxtrep)
        Printhead();
}

void repwin::endrepo(bool printreportatend)
{
    // Deletes the logo file from disk. The picture was read into m_logo earlier, so the pages keep
    // it, but the path must not name a file that is needed after this report.
    if (isLogowithReport)
        deleteFile();
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist) && m_current >= 0) {
        const int limit = pglen - pagefooterlines - bottommargin;
        if (m_pages.at(m_current).currline <= limit) {
            // Blank lines push the footer towards the foot of the page: with limit 60, currline 20
            // and no "Continued" notice wanted, forty are printed. The loop relies on printline
            // letting blank lines through by default; a dropped one would leave currline unchanged
            // and the loop would never end.
            while (m_pages.at(m_current).currline < limit)
                printline(QString());
            printPageFooter();
        }
    }
    // The window opens on the first page, while m_current still points at the last one written.
    m_shown = 0;
    if (printreportatend) {
        // Straight to the printer: every page, then the report closes.
        cmdPrintAll();
        return;
    }
    // Ends the draft with a form feed, or with two empty lines when skippage is off. This goes to
    // collline alone, so the pages gain no row.
    if (skippage)
        collline << QString(QChar(12));
    else
        collline << QString() << QString();
    // The draft preview is modal and takes the window's place: the window closes as soon as the
    // preview is left.
    if (showDosView) {
        cmdDraftPrev();
        cmdExit();
        return;
    }
    refresh();
}

void repwin::pictureFailure(const QString& message, const QString& description)
{
    ui::dialogs().msgBox(message + description);
    // The details form is looked up by name and is simply left out when nothing is registered
    // under it.
    if (auto details = ui::callbackRegistry().find(QStringLiteral("common.showErrorDetails")))
        (*details)({description, QString(), QVariant::fromValue(static_cast<QWidget*>(this))});
}

void repwin::SetLogoDetails(double logoleft, double logotop, double logoht, double logowd, const QString& logopath,
                            bool isLogo)
{
    isLogowithReport = isLogo;
    // Inches come in and twips are kept, in spite of the field names: 1.5 inches is stored as
    // 2160.
    logo_LeftinInches = logoleft * 1440;
    logo_TopinInches = logotop * 1440;
    logo_widthinInches = logowd * 1440;
    logo_Height_inInches = logoht * 1440;
    logo_picture_path = logopath;
    showLogoonForm();
}

void repwin::showLogoonForm()
{
    PageImage logo;
    logo.kind = PageImage::Logo;
    logo.box = QRect(int(std::lround(logo_LeftinInches)), int(std::lround(logo_TopinInches)),
                     int(std::lround(logo_widthinInches)), int(std::lround(logo_Height_inInches)));
    // A missing file leaves the logo empty; one that cannot be read is a failure.
    if (!logo_picture_path.trimmed().isEmpty() && QFileInfo::exists(logo_picture_path)) {
        QImageReader reader(logo_picture_path);
        logo.picture = reader.read();
        if (logo.picture.isNull()) {
            pictureFailure(QStringLiteral("Error while showing Logo "),
                           QStringLiteral("The picture ") + logo_picture_path
                               + QStringLiteral(" cannot be read: ") + reader.errorString());
            // Without m_logo, placeLogo adds nothing, so pages begun after a failed read have no
            // logo.
            m_logo.reset();
            return;
        }
    }
    m_logo = logo;
    // A page already begun gets the logo at once; later pages get it from newPage.
    if (m_current >= 0 && m_current < m_pages.size())
        placeLogo(m_pages[m_current]);
    refresh();
}

void repwin::placeLogo(ReportPage& page) const
{
    // Taking out the old logo first allows a second call for the same page without showing two.
    // With isLogowithReport off, the call just removes it.
    page.images.erase(std::remove_if(page.images.begin(), page.images.end(),
                                     [](const PageImage& i) { return i.kind == PageImage::Logo; }),
                      page.images.end());
    if (isLogowithReport && m_logo)
        page.images.prepend(*m_logo);
}

void repwin::showIMAGEADDPHOTO(int)
{
    // A photo that is not set or not found is no failure: the page prints without it and no
    // message comes up.
    if (photofilename.trimmed().isEmpty() || !QFileInfo::exists(photofilename) || m_current < 0)
        return;
    QImageReader reader(photofilename);
    PageImage photo;
    photo.kind = PageImage::Photo;
    photo.picture = reader.read();
    if (photo.picture.isNull()) {
        pictureFailure(QStringLiteral("Error while showing Logo "),
                       QStringLiteral("The picture ") + photofilename + QStringLiteral(" cannot be read: ")
                           + reader.errorString());
        return;
    }
    photo.box = QRect(photoLeft, phototop, photowidth, photoheight);
    m_pages[m_current].images << photo;
    refresh();
}

// The argument is ignored: the file removed is the one named by logo_picture_path.
void repwin::deleteFile(const QString&)
{
    if (logo_picture_path.trimmed().isEmpty() || !QFileInfo::exists(logo_picture_path))
        return;
    QFile file(logo_picture_path);
    if (!file.remove())
        pictureFailure(QStringLiteral("Error while cleaning logo "), file.errorString());
}

void repwin::printBarcode(const QString& barcap, double rightininches, double)
{
    // A barcode that comes first starts the report itself, without a heading.
    if (m_current < 0)
        startReport(false);
    ++imagecoun;
    PageImage bar;
    bar.kind = PageImage::Barcode;
    bar.barcode = barcap;
    ReportPage& page = m_pages[m_current];
    // The box stands on the row to be printed next: row 5 gives a top of 5 * 240 + 100 = 1300
    // twips. rightininches is its left edge. currline does not move, so the next line prints
    // beside the bars, and the draft lines get nothing.
    bar.box = QRect(int(std::lround(rightininches * 1440)), page.currline * kRow + 100, 2200, 240);
    page.images << bar;
    refresh();
}

void repwin::showPage(int index)
{
    // An index outside the list is ignored, which makes Next on the last page and Back on the
    // first do nothing.
    if (index < 0 || index >= m_pages.size())
        return;
    m_shown = index;
    if (m_copies)
        m_copies->setText(m_pages.at(index).copies);
    refresh();
}

void repwin::cmdNext()
{
    showPage(m_shown + 1);
}

void repwin::cmdBack()
{
    showPage(m_shown - 1);
}

void repwin::cmdExit()
{
    close();
}

QByteArray repwin::draftBytes() const
{
    QString text;
    for (int i = 0; i < collline.size(); ++i) {
        text += collline.at(i);
        // The closing form feed ends the job without a line end.
        if (!(i + 1 == collline.size() && collline.at(i) == QString(QChar(12))))
            text += QStringLiteral("\r\n");
    }
    return reports::toPrinterBytes(text);
}

void repwin::cmdDraft()
{
    reports::fileName dlg;
    dlg.filname = QStringLiteral("lpt1");
    if (ui::dialogs().showModal(&dlg) != QDialog::Accepted)
        return;
    const QString name = dlg.filname.trimmed();
    const QByteArray data = draftBytes();
    // The name picks the way out: lpt1, with or without the colon and in any case, goes to the raw
    // printer, while another name is written as a file unless alternatefile is set.
    const bool port = name.compare(QLatin1String("lpt1"), Qt::CaseInsensitive) == 0
                      || name.compare(QLatin1String("lpt1:"), Qt::CaseInsensitive) == 0;
    if (dlg.alternatefile || port) {
        QFile f(sys::besideProgram(QStringLiteral("Report.txt")));
        // Report.txt is an extra copy. If it cannot be opened, the job still goes on to the
        // printer.
        if (sys::openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(data);
        f.close();
        std::unique_ptr<reports::RawPrintSink> sink = reports::rawPrintSink();
        QString error;
        if (!sink) {
            ui::dialogs().msgBox(reports::noPrinterText());
            return;
        }
        if (!sink->submit(data, reports::textJobName(), &error))
            ui::dialogs().msgBox(QStringLiteral("NO FILE NAME") + error);
        return;
    }
    // Written aside and put in place whole: a write that fails leaves a file
    // of that name as it was, and the report stays open to try again.
    const QString path = QFileInfo(QFileInfo(name).isRelative() ? sys::besideProgram(name) : name).absoluteFilePath();
    QSaveFile f(path);
    // A full disk may take just part of the data, so the written count is compared with the size.
    // The tests stop at the first failure, so commit() is not reached and a short file cannot
    // replace the old one.
    if (!sys::openPrivate(f, QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        ui::dialogs().msgBox(QStringLiteral("NO FILE NAME")
                             + QStringLiteral(" %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
        return;
    }
    tellWritten(QStringLiteral("The draft"), path);
    ui::dialogs().msgBox(QStringLiteral("File saved Path Is : ") + QDir::toNativeSeparators(path));
}

void repwin::tellWritten(const QString& what, const QString& path)
{
    if (m_status)
        m_status->setText(QStringLiteral("%1 is written to %2")
                              .arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void repwin::cmdDraftPrev()
{
    reports::frmDosEDit preview;
    preview.Coll = collline;
    ui::dialogs().showModal(&preview);
}

bool repwin::convertToPDF(bool isformail)
{
    const QString path = sys::besideOutputs(QStringLiteral("Report.pdf"));
    QFile file(path);
    if (!sys::openPrivate(file, QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::dialogs().msgBox(QStringLiteral("Report.pdf cannot be written to %1: %2")
                                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    QPdfWriter pdf(&file);
    // At 1440 dots to the inch one PDF unit is one twip, so positions go in as the pages hold
    // them.
    pdf.setResolution(1440);
    // The paper is the page as the window shows it, landscape included.
    pdf.setPageSize(QPageSize(QSizeF(m_pageTwips.width() / 1440.0, m_pageTwips.height() / 1440.0), QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after pdf and file, so on an early return the painter is destroyed before the
    // device it draws on.
    QPainter p;
    if (!p.begin(&pdf)) {
        ui::dialogs().msgBox(QStringLiteral("Report.pdf cannot be written"));
        return false;
    }
    p.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiY() / 1440.0);
    for (int i = 0; i < m_pages.size(); ++i) {
        // The writer starts with a page open; asking for one before the first would leave a blank
        // sheet in front.
        if (i > 0)
            pdf.newPage();
        paintPage(p, m_pages.at(i));
    }
    // Ending the painter completes the PDF, so it has to come before file.close(), and a failure
    // at this point still counts as not written.
    if (!p.end()) {
        ui::dialogs().msgBox(QStringLiteral("Report.pdf cannot be written"));
        return false;
    }
    file.close();
    tellWritten(QStringLiteral("Report.pdf"), path);
    if (!isformail) {
        reports::openDocument(path);   // no viewer: the clerk is told where it is, the window stays
        return true;
    }
    // The mail forms live above the prints: the e-mail form is opened by name.
    std::unique_ptr<QWidget> form(ui::createForm(QStringLiteral("frmEmailCommonReport"), this));
    // The cast gives null both when no form was created and when the form is not a dialog, and
    // both end in the message. The method still returns true, as the PDF itself has been written.
    if (auto* dlg = qobject_cast<QDialog*>(form.get()))
        ui::dialogs().showModal(dlg);
    else
        ui::dialogs().msgBox(QStringLiteral("Sending reports by e-mail is not available."));
    return true;
}

void repwin::keyPressEvent(QKeyEvent* e)
{
    // Alt with an arrow moves the page a little, Page Up / Page Down a lot;
    // Up shows more of the page's top, Down more of its foot.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        // The keypad flag is masked out above because arrow keys carry it on some platforms, where
        // Alt would otherwise not be recognised.
        switch (e->key()) {
        case Qt::Key_Up: movePage(0, 100); return;
        case Qt::Key_Down: movePage(0, -100); return;
        case Qt::Key_Left: movePage(100, 0); return;
        case Qt::Key_Right: movePage(-100, 0); return;
        default: break;
        }
    }
    switch (e->key()) {
    case Qt::Key_Escape: cmdExit(); return;
    case Qt::Key_F9: convertToPDF(false); return;
    case Qt::Key_F11: convertToPDF(true); return;
    case Qt::Key_F2: cmdPrintAll(); return;
    case Qt::Key_F5:
        if (m_panel)
            m_panel->setVisible(m_panel->isHidden());
        return;
    case Qt::Key_PageUp: movePage(0, 1000); return;
    case Qt::Key_PageDown: movePage(0, -1000); return;
    default: QWidget::keyPressEvent(e);
    }
}

QPoint repwin::pageOffset() const
{
    if (!m_scroll)
        return {};
    const auto axis = [](const QScrollBar* bar, int offset) {
        // The kept twips count only while the bar stands where they put it; if it was dragged, its
        // pixels are converted instead. With 100 kept, a bar at 7 gives 100 and a bar at 20 gives
        // 300.
        return int(std::lround(offset / 15.0)) == bar->value() ? offset : bar->value() * 15;
    };
    return {axis(m_scroll->horizontalScrollBar(), m_offsetTwips.x()),
            axis(m_scroll->verticalScrollBar(), m_offsetTwips.y())};
}

void repwin::movePage(int dxTwips, int dyTwips)
{
    if (!m_scroll)
        return;
    // The offset is kept in twips so that moves add up exactly; a scroll
    // bar the user dragged since is taken as it stands.
    const auto axis = [](QScrollBar* bar, int& offset, int d) {
        if (int(std::lround(offset / 15.0)) != bar->value())
            offset = bar->value() * 15;
        // d is how far the page moves, so the scroll offset goes the other way and stops at either
        // end. Three moves of -100 from 0 give 300 twips or 20 pixels; rounding each move to 7
        // pixels would give 21.
        offset = std::clamp(offset - d, 0, bar->maximum() * 15);
        bar->setValue(int(std::lround(offset / 15.0)));
    };
    axis(m_scroll->horizontalScrollBar(), m_offsetTwips.rx(), dxTwips);
    axis(m_scroll->verticalScrollBar(), m_offsetTwips.ry(), dyTwips);
}

void registerReportWindow()
{
    // Each call makes a new window and hands over ownership. It travels as a PagePrinter, so
    // deleting it through that pointer relies on a virtual destructor there.
    reports::registerReportWindow([]() -> std::unique_ptr<reports::PagePrinter> { return std::make_unique<repwin>(); });
}

}  // namespace textprint
