#pragma once
// The HTML report output: the export dialog (frmhtmlfile), the file writer
// (htmlprint), the pass over a report (printhtml) and the viewer
// (frmViewHTML). Report texts are escaped before they reach the file;
// the file is written under a temporary name and renamed into place.
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTextBrowser;

namespace reports {

// &, <, >, " and ' as entities.
QString htmlEscape(const QString& text);

class frmhtmlfile : public QDialog {
public:
    explicit frmhtmlfile(QWidget* parent = nullptr);
    QString filenam;
    long m_repExp = 0;

    void load();   // shows filenam; callers set it before showing
    QLineEdit* Text1 = nullptr;
    QRadioButton *opthtml = nullptr, *optexcel = nullptr, *optWord = nullptr, *optpdf = nullptr, *OPtmail = nullptr;

private:
    void chooseFile();
    void ok();
    QLabel* Label2 = nullptr;
};

class htmlprint {
public:
    QString filen;
    // Asks for the export type and the file; 5 when cancelled.
    long starthtml(const QString& proposed = {});
    void parastart(int align = 0);
    void endpara();
    void Tablestart();
    void Tableend();
    void Tablerowstart();
    void Tablerowend();
    void printline(QString line, int fontsize = 0);
    void Tablecolprint(QString line, double perc = -1, int align = 0, const QString& backcol = {}, bool colinperc = false,
                       const QString& repfontname = {}, int colspan = -1, bool MarkinStringFormat = false);
    // Writes the file (temporary name, then rename). False, after telling the
    // user which file and why, when it cannot be written.
    bool endhtml();
    const QByteArray& text() const { return m_out; }

private:
    void line(const QString& text);
    QByteArray m_out;
};

class frmViewHTML : public QWidget {
public:
    frmViewHTML(const QString& labcap, const QString& filen, QWidget* parent = nullptr);
    QString filen;
    QString labcap;
    QTextBrowser* WebBrowser1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class printhtml {
public:
    db::Recordset* Rs = nullptr;
    ColumnList Coll;
    LabelCollection labelcoll;
    ReportDefinition def;
    bool isDynamicPrint = false;
    // Runs the pass; returns the viewer it opened (nullptr when none).
    frmViewHTML* showreport(htmlprint* prc = nullptr);

private:
    long getCnt(int which) const;
    QString cellValue(const prnclass& c, bool noGrouping, QString& numstr) const;
    void totalRow(htmlprint& w, int level, bool noGrouping, const QString& label);
    bool sumonlymode = false;
    long serialno = 0;
};

}  // namespace reports

namespace common {
// Output type 4 of the dispatcher.
void printReportHtml(reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def);
}  // namespace common

namespace reports {
// Registers the outputs of this folder with the dispatcher (HTML, grid).
void registerReportOutputs();

// The PDF report that the export dialog's "Acrobat PDF" (into the file
// chosen there) and "Mail" (a file of its own, then the e-mail form) hand
// the report to. It lives with the prints, which set it at start-up.
using PdfReportEntry = std::function<void(ColumnList& columns, db::Recordset& rs, ReportDefinition& def,
                                          bool forMail, const QString& fileName)>;
void setPdfReportEntry(PdfReportEntry entry);
// Hands a report to the PDF report; without one in the program, says so.
void printPdfReport(ColumnList& columns, db::Recordset& rs, ReportDefinition& def);
}  // namespace reports
