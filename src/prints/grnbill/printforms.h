#pragma once
// The windows of the goods receipt document print and the A5 bill: each
// builds its document when it loads, then prints it at once or shows it in
// the viewer at 75 %.
#include "platform/reportdoc/ReportDocument.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QKeyEvent;
namespace reportdoc { class ReportViewer; }

namespace grnbill {

class DocPrintWindow : public QWidget {
public:
    explicit DocPrintWindow(const QString& caption, QWidget* parent = nullptr);
    QString billno, tc, COPYSTR;
    bool prev = true;
    const reportdoc::ReportDocument& document() const { return m_doc; }
    reportdoc::ReportViewer* viewer() const { return m_viewer; }

protected:
    // Builds, then shows the viewer (prev) or prints on the current printer.
    void present(reportdoc::ReportDocument doc);

private:
    reportdoc::ReportDocument m_doc;
    reportdoc::ReportViewer* m_viewer = nullptr;
};

class frmCrystalGRNDOC : public DocPrintWindow {
public:
    explicit frmCrystalGRNDOC(QWidget* parent = nullptr);
    void load();
};

class frmcrytsalA5 : public DocPrintWindow {
public:
    explicit frmcrytsalA5(QWidget* parent = nullptr);
    void load();   // also writes report.rpt beside the program
    QStringList copyNotes;

    // The commands of the window.
    void printWithDialog();   // "&Print", F5
    void refresh();           // "&Refresh": the bill again, in preview, with the copy note of the box
    void printAll();          // "Print Al&l": one print a copy note
    void go();                // "&Go": the bill as an HTML or Word file beside the program

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The openers of the document prints and the forms by class name.
void registerGrnBillPrints();

}  // namespace grnbill
