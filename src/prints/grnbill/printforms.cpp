/*
 * Holds the windows that show or print the finished documents. A caller sets billno, tc, COPYSTR
 * and prev on a form and then calls load, which builds the document and passes it to present; prev
 * decides there between a preview and printing straight away. The A5 window adds a toolbar for
 * reprinting, copy notes and saving as HTML, and reopens bills through the document print openers.
 * Windows delete themselves on close, so code that closes one first copies what it still needs.
 */
#include "prints/grnbill/printforms.h"

#include "platform/reportdoc/ReportViewer.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Registry.h"
#include "prints/grnbill/A5BillPrint.h"
#include "prints/grnbill/GrnDocPrint.h"
#include "reports/DocPrintOpeners.h"

#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPrinter>
#include <QSaveFile>
#include <QVBoxLayout>

namespace grnbill {

DocPrintWindow::DocPrintWindow(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout belongs to the window; present and the A5 toolbar reach it through layout().
    new QVBoxLayout(this);
}

// Takes over the document. Without prev it goes to a default QPrinter with no dialog, and no
// viewer is made, so the window stays hidden.
void DocPrintWindow::present(reportdoc::ReportDocument doc)
{
    // Stored first because printing, the viewer and later document() calls all work on m_doc.
    m_doc = std::move(doc);
    if (!prev) {
        QPrinter printer;
        m_doc.print(printer);
        return;
    }
    m_viewer = new reportdoc::ReportViewer(m_doc, this);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    m_viewer->setZoom(75);
    layout()->addWidget(m_viewer);
    showMaximized();
    // The keys of the preview (Esc, Page Down) go to the viewer.
    m_viewer->setFocus();
}

frmCrystalGRNDOC::frmCrystalGRNDOC(QWidget* parent) : DocPrintWindow(QStringLiteral("Good Receipt Note"), parent)
{
    setObjectName(QStringLiteral("frmCrystalGRNDOC"));
}

void frmCrystalGRNDOC::load()
{
    GrnDocPrint p(billno, tc);
    present(p.build());
}

// Builds the toolbar. It enters the layout here, before present adds the viewer, and so sits above
// the preview.
frmcrytsalA5::frmcrytsalA5(QWidget* parent) : DocPrintWindow(QStringLiteral("Crystal A5 Bill"), parent)
{
    setObjectName(QStringLiteral("frmcrytsalA5"));
    auto* bar = new QHBoxLayout;
    const auto label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        bar->addWidget(l);
    };
    const auto button = [&](const char* name, const char* caption, void (frmcrytsalA5::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    };
    label("Label1", "F5 TO PRINT");
    label("Label2", "F6 TO EXIT");
    label("Label5", "Copy Note");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable, so the user can type a copy note that is not in the list.
    Combo1->setEditable(true);
    bar->addWidget(Combo1);
    button("Command3", "&Refresh", &frmcrytsalA5::refresh);
    button("Command1", "&Print", &frmcrytsalA5::printWithDialog);
    button("Command4", "Print Al&l", &frmcrytsalA5::printAll);
    {
        // Made by hand because QWidget::close returns bool and does not fit the slot type that the
        // button helper takes.
        auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
        exit->setObjectName(QStringLiteral("Command2"));
        connect(exit, &QPushButton::clicked, this, &QWidget::close);
        bar->addWidget(exit);
    }
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("Save as HTML"), QStringLiteral("Save as Word File")});
    // Nothing is chosen at first, and go does nothing until an entry is picked.
    Combo2->setCurrentIndex(-1);
    bar->addWidget(Combo2);
    button("Command5", "&Go", &frmcrytsalA5::go);
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

// present gives the focus to the viewer, so these keys arrive here only when the viewer leaves
// them unhandled.
void frmcrytsalA5::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5)
        printWithDialog();
    else if (e->key() == Qt::Key_F6)
        close();
    else
        DocPrintWindow::keyPressEvent(e);
}

void frmcrytsalA5::printWithDialog()
{
    QPrinter printer;
    if (ui::dialogs().printDialog(&printer))
        document().print(printer);
}

namespace {
// The bill prints of the billing base are reached by name; one nobody has
// registered tells the user so.
void printBill(const QString& billno, const QString& tc, bool preview, const QString& note)
{
    reports::DocPrintRequest r;
    r.docNo = billno;
    r.tc = tc;
    r.preview = preview;
    r.copyCaption = note;
    if (!reports::openDocPrint(QStringLiteral("cmnform.printBillCrystal"), r))
        ui::dialogs().msgBox(QStringLiteral("The bill print is not available in this version."));
}
}  // namespace

// Replaces this window with a new preview carrying the note now in the combo box. The values are
// copied first because close() schedules this window for deletion.
void frmcrytsalA5::refresh()
{
    const QString b = billno, t = tc, note = Combo1->currentText();
    close();
    printBill(b, t, true, note);
}

void frmcrytsalA5::printAll()
{
    const QString b = billno, t = tc;
    const QStringList notes = copyNotes;
    close();
    // One direct print per note, skipping blanks: "Original", "" and "Duplicate" give two prints.
    for (const QString& note : notes)
        if (!note.trimmed().isEmpty())
            printBill(b, t, false, note);
}

void frmcrytsalA5::go()
{
    if (Combo2->currentIndex() < 0)
        return;
    // Follows the order of the entries in Combo2: 0 is HTML, 1 the Word file.
    const bool html = Combo2->currentIndex() == 0;
    const QString path = QDir(sys::programFolder()).filePath(html ? QStringLiteral("Bill.html") : QStringLiteral("Bill.doc"));
    // Both are HTML, which word processors open as a document: the bill's
    // texts page by page, top to bottom.
    QString body;
    for (const reportdoc::Page& page : document().layout()) {
        std::vector<const reportdoc::PlacedItem*> items;
        for (const reportdoc::PlacedItem& it : page.items)
            if (it.kind == reportdoc::ObjectKind::Text || it.kind == reportdoc::ObjectKind::RichText)
                items.push_back(&it);
        // Puts the texts in reading order, by height and then from left to right; texts at the
        // same spot keep their order in the page.
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
            return a->top != b->top ? a->top < b->top : a->left < b->left;
        });
        body += QStringLiteral("<div class=\"page\">\n");
        int lastTop = -1;
        for (const reportdoc::PlacedItem* it : items) {
            // Texts with exactly the same top share a paragraph. A and B at 300 and C at 590 give
            // one paragraph with A and B, and a second with C.
            if (it->top != lastTop)
                body += lastTop < 0 ? QStringLiteral("<p>") : QStringLiteral("</p>\n<p>");
            else
                body += QStringLiteral(" &nbsp; ");
            // Escaping comes first; the other way round, the inserted <br> would itself be escaped
            // and show as text.
            body += it->text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            lastTop = it->top;
        }
        body += QStringLiteral("</p>\n</div>\n");
    }
    // QSaveFile replaces the target only on commit, so a failed save leaves an earlier file as it
    // was. The names are fixed, and each successful save overwrites the last.
    QSaveFile f(path);
    if (!sys::openPrivate(f, QIODevice::WriteOnly)) {
        ui::dialogs().msgBox(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return;
    }
    f.write((QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Bill</title></head><body>\n") + body +
             QStringLiteral("</body></html>\n"))
                .toUtf8());
    if (!f.commit()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("saved to ") + path);
}

void frmcrytsalA5::load()
{
    copyNotes = A5BillPrint::copyNotes(tc);
    Combo1->clear();
    Combo1->addItems(copyNotes);
    // value(0) gives an empty text when the type has no copy notes. A note passed in COPYSTR takes
    // precedence over the first of the list.
    Combo1->setEditText(copyNotes.value(0));
    if (!COPYSTR.trimmed().isEmpty())
        Combo1->setEditText(COPYSTR);
    A5BillPrint p(billno, tc);
    reportdoc::ReportDocument doc = p.build();
    // The report file of this program is the document's laid-out text.
    QSaveFile f(QDir(sys::programFolder()).filePath(QStringLiteral("report.rpt")));
    // This copy is a by-product: if the file cannot be opened, the bill is still shown or printed.
    // It has to be written before doc is moved into present.
    if (sys::openPrivate(f, QIODevice::WriteOnly)) {
        f.write(doc.dump().toUtf8());
        f.commit();
    }
    present(std::move(doc));
}

namespace {
// Opens a form for a print request. The fields are set before load, which reads them. The form has
// no parent: a preview lives until the user closes it, and a direct print is closed here, which
// frees it through WA_DeleteOnClose.
template <class Form>
void openForm(const reports::DocPrintRequest& r)
{
    auto* form = new Form;
    form->billno = r.docNo;
    form->tc = r.tc;
    form->COPYSTR = r.copyCaption;
    form->prev = r.preview;
    form->load();
    if (!r.preview)
        form->close();
}
}  // namespace

// Must run before a print or form is asked for by these names. The form factories only construct a
// window; setting its fields and calling load is left to whoever asks for it.
void registerGrnBillPrints()
{
    reports::registerDocPrintOpener(QStringLiteral("first.printGrnCrystal"), openForm<frmCrystalGRNDOC>);
    ui::formRegistry().add(QStringLiteral("frmCrystalGRNDOC"),
                           [](QWidget* parent) -> QWidget* { return new frmCrystalGRNDOC(parent); });
    ui::formRegistry().add(QStringLiteral("frmcrytsalA5"),
                           [](QWidget* parent) -> QWidget* { return new frmcrytsalA5(parent); });
}

}  // namespace grnbill
