#pragma once
// One label print: a stored layout, its data query and a printer. Layouts
// in draft mode go to the text printer (or its preview) line by line; the
// others are drawn on a system printer, into a PDF file, or shown in the
// label preview.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace db { class Recordset; }

namespace labels {

struct LabelLayout;

// The printer choice that writes a PDF file (asked for when printing).
inline const QString kPdfPrinter = QStringLiteral("PDF file");
// The PDF file labels of the sheet go to: given, else asked for (empty when
// the clerk gives none).
QString labelPdfPath(const QString& given, const QString& sheetCode);

// The printers a label can go to: the installed ones, then the PDF file.
QStringList labelPrinters();

struct PrintRequest {
    QString labname;        // layout code
    QString labquery;       // its data rows (a SELECT)
    QVariantList binds;     // values of the query's placeholders
    QString printerName;    // blank: the current printer
    QString pdfPath;        // with kPdfPrinter: the file, asked for when blank
    bool forPreview = false;
    int strow = 1;
    int stcol = 1;
    int labelqty = 1;
    int pagewait = 1;
    // Labels per record from this column of the data (at least one), when it has it.
    QString quantityColumn;
    // The progress text of each element printed ("Printing row r col c of page no p tag").
    std::function<void(const QString&)> progress;
};

struct PrintOutcome {
    bool printed = false;   // the whole output completed (a preview counts as not printed)
    int labels = 0;
    QString message;        // why not, when it was not
};

// Prints or previews; asks nothing while a transaction is open.
PrintOutcome printLabels(const PrintRequest& request);
// The same for a layout and data rows in hand (the request's layout code
// and query are not read).
PrintOutcome printLayout(const LabelLayout& layout, db::Recordset& data, const PrintRequest& request);

} // namespace labels
