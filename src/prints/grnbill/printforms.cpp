#include "prints/grnbill/printforms.h"

#include "platform/reportdoc/ReportViewer.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Registry.h"
#include "prints/grnbill/A5BillPrint.h"
#include "prints/grnbill/GrnDocPrint.h"
#include "reports/DocPrintOpeners.h"

#include <QDir>
#include <QPrinter>
#include <QSaveFile>
#include <QVBoxLayout>

namespace grnbill {

DocPrintWindow::DocPrintWindow(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(this);
}

void DocPrintWindow::present(reportdoc::ReportDocument doc)
{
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

frmcrytsalA5::frmcrytsalA5(QWidget* parent) : DocPrintWindow(QStringLiteral("Crystal A5 Bill"), parent)
{
    setObjectName(QStringLiteral("frmcrytsalA5"));
}

void frmcrytsalA5::load()
{
    copyNotes = A5BillPrint::copyNotes(tc);
    A5BillPrint p(billno, tc);
    reportdoc::ReportDocument doc = p.build();
    // The report file of this program is the document's laid-out text.
    QSaveFile f(QDir(sys::programFolder()).filePath(QStringLiteral("report.rpt")));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(doc.dump().toUtf8());
        f.commit();
    }
    present(std::move(doc));
}

namespace {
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

void registerGrnBillPrints()
{
    reports::registerDocPrintOpener(QStringLiteral("first.printGrnCrystal"), openForm<frmCrystalGRNDOC>);
    ui::formRegistry().add(QStringLiteral("frmCrystalGRNDOC"),
                           [](QWidget* parent) -> QWidget* { return new frmCrystalGRNDOC(parent); });
    ui::formRegistry().add(QStringLiteral("frmcrytsalA5"),
                           [](QWidget* parent) -> QWidget* { return new frmcrytsalA5(parent); });
}

}  // namespace grnbill
