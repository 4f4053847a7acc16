#pragma once
// The print layout of one layout code: its storepageset row (the columns the
// page settings form edits) and its printed column list (billpos rows).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace layouts {

// How a column moves between the row and the form.
enum class FieldKind {
    Text,      // text box, Null shows blank
    Flag,      // check box, 0 or 1
    Number,    // number box, stored as a number
    NumText,   // number box, stored as a number from its text
    Rich,      // rich text box
    Choice,    // option groups and the print-style list
};

struct LayoutField {
    const char* column;    // storepageset column
    const char* control;   // objectName of its control on the form ("" for choices)
    const char* caption;   // caption of the control
    FieldKind kind;
};

// The 132 columns of the row that the form writes, in one table.
const QList<LayoutField>& layoutFields();
// Flag columns declared char(1): they take the text "0" or "1".
bool isCharFlag(const QString& column);

// One printed column of the list, in position order.
struct PrintedColumn {
    QString key;        // billpos.code, at most 15 characters
    double cwidth = 0;  // editing-grid width in twips
    double ln = 0;      // the length typed by the user
};

struct PrintLayout {
    QString code;
    bool found = false;                // a storepageset row was there
    QVariantMap values;                // column name (as in layoutFields) -> value
    QList<PrintedColumn> columns;      // billpos rows by pos

    QVariant value(const QString& column) const { return values.value(column); }
};

// Reads the first row of the code and its printed columns. Missing row:
// found false and no values.
PrintLayout loadLayout(const QString& code);

// Writes the row and the printed column list in one transaction: inserts the
// row when the code has none, updates it otherwise; where the code has more
// than one row (written before the key existed) the first keeps its other
// columns and is the one row left. The printed columns replace the code's
// rows. Any failure raises vb::Error and leaves the old layout whole.
void saveLayout(const PrintLayout& layout);

}  // namespace layouts
