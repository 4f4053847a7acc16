#pragma once
// The windows of the laid-out document prints. An opener sets the document
// number, the transaction code, the copy caption and the preview flag, then
// loads the window: it builds the document and either prints it at once or
// shows it in its viewer at 75 percent.
#include "prints/laid/LaidBuilder.h"

#include <QDialog>
#include <functional>

namespace reportdoc { class ReportViewer; }

namespace laidprints {

class LaidPrintForm : public QDialog {
public:
    LaidPrintForm(PrintKind kind, QWidget* parent = nullptr);

    QString billno;
    QString tc;
    QString COPYSTR;            // handed over by the openers; not printed
    bool prev = true;
    bool inAdditionalFormat = false;

    // Builds the document; prints it (prev false) or shows it in the viewer.
    void load();
    const reportdoc::ReportDocument& document() const { return m_outcome.doc; }
    bool built() const { return m_outcome.built; }
    reportdoc::ReportViewer* viewer() const { return m_viewer; }
    PrintKind kind() const { return m_kind; }

private:
    PrintKind m_kind;
    BuildOutcome m_outcome;
    reportdoc::ReportViewer* m_viewer = nullptr;
};

// Where a print without preview goes: the default printer unless a sink is
// set (tests write the pages to a file instead). An empty function restores
// the printer.
using PrintSink = std::function<void(const reportdoc::ReportDocument&)>;
void setPrintSink(PrintSink sink);

// Opens the print of one document the way the openers do: a new window,
// its members set, loaded; closed at once after printing, left open as the
// preview otherwise. Returns the preview window (nullptr after printing).
LaidPrintForm* openLaidPrint(PrintKind kind, const QString& billNo, const QString& tc, bool preview,
                             const QString& copyCaption = QString());

// Registers the windows by class name and the openers by routine name.
void registerLaidPrints();

}  // namespace laidprints
