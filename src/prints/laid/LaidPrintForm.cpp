/*
 * Builds one document and sends it one of three ways: to the print sink if one is set, to a
 * QPrinter, or into a viewer inside the window. The form's members must be set before load(),
 * which reads them to build. openLaidPrint() does these steps in order and owns the window until
 * it is shown, while the registry's factories only construct it and leave load() to their caller.
 */
#include "prints/laid/LaidPrintForm.h"

#include "platform/reportdoc/ReportViewer.h"
#include "prints/laid/PrintRoutes.h"
#include "platform/ui/Registry.h"
#include "reports/DocPrintOpeners.h"

#include <QPrinter>
#include <QVBoxLayout>

namespace laidprints {

namespace {

PrintSink& sink()
{
    static PrintSink s;
    return s;
}

QString captionOf(PrintKind kind)
{
    return kind == PrintKind::Bill || kind == PrintKind::IssueReceipt ? QStringLiteral("Bill Printing.....") : QString();
}

}  // namespace

void setPrintSink(PrintSink s)
{
    sink() = std::move(s);
}

LaidPrintForm::LaidPrintForm(PrintKind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setWindowTitle(captionOf(kind));
    // Qt frees the window on close, which covers the preview; a window that only printed is never
    // shown, so openLaidPrint() deletes it itself.
    setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(this);
}

void LaidPrintForm::load()
{
    m_outcome = buildLaidPrint(m_kind, billno, tc);
    if (!prev) {
        if (sink()) {
            sink()(m_outcome.doc);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            m_outcome.doc.print(printer);
        }
        return;
    }
    m_viewer = new reportdoc::ReportViewer(m_outcome.doc, this);
    m_viewer->setZoom(75);
    layout()->addWidget(m_viewer);
    resize(1000, 750);
}

LaidPrintForm* openLaidPrint(PrintKind kind, const QString& billNo, const QString& tc, bool preview,
                             const QString& copyCaption)
{
    auto* form = new LaidPrintForm(kind);
    form->billno = billNo;
    form->tc = tc;
    form->COPYSTR = copyCaption;
    form->prev = preview;
    try {
        // A throw here finds the form without a parent or another holder, so it is deleted before
        // the error is passed on.
        form->load();
    } catch (...) {
        delete form;
        throw;
    }
    if (!preview) {
        delete form;
        return nullptr;
    }
    form->show();
    return form;
}

void registerLaidPrints()
{
    const struct {
        const char* form;
        const char* opener;
        PrintKind kind;
    } prints[] = {
        {"frmcrystalbill", "cmnform.printBillCrystal", PrintKind::Bill},
        {"frmIssueRecivedBillPrint", "first.printIssueReceiptCrystal", PrintKind::IssueReceipt},
        {"frmShowIndentPrint", "first.printIndentCrystal", PrintKind::Indent},
        {"frmCrysJobWorkIssueRecivedPrint", "first.printJobWorkCrystal", PrintKind::JobWork},
    };
    for (const auto& p : prints) {
        // Copied because the lambdas outlive this function and the array that p refers to.
        const PrintKind kind = p.kind;
        ui::formRegistry().add(QString::fromLatin1(p.form),
                               [kind](QWidget* parent) -> QWidget* { return new LaidPrintForm(kind, parent); });
        reports::registerDocPrintOpener(QString::fromLatin1(p.opener), [kind](const reports::DocPrintRequest& r) {
            openLaidPrint(kind, r.docNo, r.tc, r.preview, r.copyCaption);
        });
    }
    registerPrintRoutes();
}

}  // namespace laidprints
