/*
 * Takes one print request to its output. printLabels loads the stored layout and opens its query,
 * then hands both to printLayout, which callers holding their own layout and rows can call
 * directly. printLayout sends draft layouts to draft as text and the others to the label preview
 * or, through a PrinterTarget, to runLabels. The result travels back in a PrintOutcome, whose
 * message explains a print that did not take place or did not complete.
 */
#include "labels/labelprint.h"

#include "common/globals.h"
#include "labels/draftrun.h"
#include "labels/layout.h"
#include "labels/preview.h"
#include "labels/printrun.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/PagePrinter.h"
#include "reports/printclass.h"

#include <QPrinterInfo>
#include <QWidget>

namespace labels {

// A given path is returned untrimmed. Cancelling the dialog and entering a blank name both end as
// an empty string, which printLayout takes as the sign not to print.
QString labelPdfPath(const QString& given, const QString& sheetCode)
{
    if (!given.trimmed().isEmpty())
        return given;
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Save the labels as");
    req.filter = QStringLiteral("PDF files (*.pdf)");
    req.initialDir = sys::programFolder();
    req.fileName = sheetCode.trimmed() + QStringLiteral(".pdf");
    const std::optional<QString> chosen = ui::dialogs().saveFile(req);
    return chosen && !chosen->trimmed().isEmpty() ? *chosen : QString();
}

QStringList labelPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Appended last, so the list has an entry even where no printer is installed.
    names << kPdfPrinter;
    return names;
}

namespace {

PrintOutcome draft(const LabelLayout& layout, db::Recordset& data, const PrintRequest& r)
{
    PrintOutcome out;
    std::unique_ptr<reports::PagePrinter> printer = r.forPreview ? reports::createReportWindow() : nullptr;
    // A second, non-owning pointer to the text printer. It is needed after the unique_ptr has
    // become a PagePrinter, for the two-argument startReport and for failed; it stays null when a
    // report window is used.
    reports::printclass* text = nullptr;
    // Reached for a real print, and also for a preview when createReportWindow gives no window;
    // forPreview is then passed on to startReport.
    if (!printer) {
        auto pc = std::make_unique<reports::printclass>();
        text = pc.get();
        text->breakpage = false;
        text->skipline = 0;
        text->skippage = false;
        printer = std::move(pc);
    }
    printer->sytop = 0;
    printer->syleft = 0;
    printer->PRINHEADER = false;
    const bool started = text ? text->startReport(false, r.forPreview) : printer->startReport(false);
    if (!started) {
        out.message = QStringLiteral("The labels were not printed");
        return out;
    }
    DraftOptions o;
    o.strow = r.strow;
    o.stcol = r.stcol;
    o.perRecord = r.labelqty;
    out.labels = runDraft(layout.sheet, data, o, *printer);
    printer->endrepo();
    // The report window stays on the screen for the user and closes itself.
    if (auto* window = dynamic_cast<QWidget*>(printer.get())) {
        // Ownership passes to the window here: it deletes itself when closed, so the unique_ptr
        // has to let go or it would destroy the window on return.
        window->setAttribute(Qt::WA_DeleteOnClose);
        printer.release();
    }
    // text is tested before failed is called because it is null when a report window was used.
    out.printed = !r.forPreview && text && !text->failed();
    return out;
}

// A field of the layout that the data rows lack prints blank: the clerk is
// told once a run for each such field, with the query that gave the rows.
void tellMissingFields(const LabelLayout& layout, const db::Recordset& data, const QString& query)
{
    // With no data rows there is nothing to print blank, so no message is shown.
    if (data.eof())
        return;
    QStringList told;
    for (const LabelElement& e : layout.elements) {
        const QString tag = e.tag.trimmed();
        // Tags are compared without regard to case, so elements tagged Name and NAME lead to one
        // message. Elements without a tag print their caption and need no field.
        if (tag.isEmpty() || data.hasField(tag) || told.contains(tag, Qt::CaseInsensitive))
            continue;
        told << tag;
        ui::dialogs().msgBox(QStringLiteral("Follwoing field doenot exists ") + tag + QLatin1Char('\n')
                             + QStringLiteral("Query for Label is  ") + QLatin1Char('\n') + query);
    }
}

} // namespace

PrintOutcome printLabels(const PrintRequest& r)
{
    PrintOutcome out;
    std::optional<LabelLayout> layout;
    db::Recordset data;
    try {
        // Loading the layout and running the query share one try block, so a vb::Error from either
        // becomes the outcome's message and does not reach the caller.
        layout = loadLayout(r.labname);
        if (!layout) {
            out.message = QStringLiteral("There is no label layout ") + r.labname.trimmed();
            return out;
        }
        if (!r.labquery.trimmed().isEmpty())
            openLabelData(r.labquery, data, nullptr, r.binds);
    } catch (const vb::Error& e) {
        out.message = e.description();
        return out;
    }
    // A blank query leaves the recordset closed. An in-memory one with a single field and no rows
    // added stands in, so that printLayout receives an open recordset.
    if (!data.isOpen()) {
        data.appendField(QStringLiteral("code"), db::FieldType::VarChar);
        data.openInMemory();
    }
    return printLayout(*layout, data, r);
}

PrintOutcome printLayout(const LabelLayout& layout, db::Recordset& data, const PrintRequest& r)
{
    PrintOutcome out;
    // Draft layouts branch off before the check for lacking fields, and draft does not read
    // printerName, pdfPath or quantityColumn from the request.
    if (layout.sheet.draftmode == 1)
        return draft(layout, data, r);
    tellMissingFields(layout, data, r.labquery);
    // The outcome of a preview keeps its defaults: not printed, 0 labels and no message. Callers
    // therefore can't take a false printed alone as a failure.
    if (r.forPreview) {
        showLabelPreview(layout, data, r.strow, r.stcol, r.labelqty, r.printerName, r.pdfPath);
        return out;
    }
    std::unique_ptr<PrinterTarget> target;
    // Trimmed and compared without regard to case, so "pdf file " also selects the PDF output.
    if (r.printerName.trimmed().compare(kPdfPrinter, Qt::CaseInsensitive) == 0) {
        const QString path = labelPdfPath(r.pdfPath, layout.sheet.code);
        if (path.isEmpty()) {
            out.message = QStringLiteral("The labels were not printed");
            return out;
        }
        target = PrinterTarget::toPdf(path);
    } else {
        target = PrinterTarget::toPrinter(r.printerName);
    }
    RunOptions o;
    o.strow = r.strow;
    o.stcol = r.stcol;
    o.perRecord = r.labelqty;
    o.pagewait = r.pagewait;
    o.quantityColumn = r.quantityColumn;
    o.progress = r.progress;
    o.continueAfterSheets = [] {
            return ui::dialogs().msgBox(QStringLiteral("Some pages are in memory. Please let them print and then "
                                                       "contiue.Do you want to continue"),
                                        ui::MsgButtons::YesNo)
                   == ui::MsgResult::Yes;
        };
    const RunResult run = runLabels(layout, data, o, *target);
    out.labels = run.labels;
    // A run can be ok and still have been stopped, so both are checked; labels keeps the run's
    // count in either case.
    out.printed = run.ok && !run.stopped;
    if (!run.ok)
        out.message = run.error.isEmpty() ? QStringLiteral("The labels could not be printed") : run.error;
    else if (run.stopped)
        out.message = QStringLiteral("The print was stopped before all labels were printed");
    return out;
}

} // namespace labels
