#pragma once
// Label rows of an order (lblcoirfoam): one row per order line with an item
// code, from the line, the order's header, the item master, the supplier
// and the supplier's rate for the item. The table is private to the
// session, so two desks exporting at once never empty or read each other's
// rows; each export replaces the session's rows in one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace billing {

struct LabelLine {
    QString icode;
    QString igrp;
    double qty = 0;
    double rate = 0;
};

struct LabelOrder {
    QString billNo;
    QDate date;
    QString acode;
    QList<LabelLine> lines;   // lines with a blank item code give no row
};

// The column texts of lblcoirfoam ("name,definition").
QStringList labelTableColumns();

// "74x35x5 mm" from the item's three size fields: each field's whole part
// after division by 2.54.
QString labelSizeText(double fld1, double fld2, double fld3);

// Replaces the session's label rows by the order's; the number of rows
// written, -1 when the export failed (told to the user, nothing kept).
int exportOrderLabels(const LabelOrder& order, db::Connection* conn = nullptr);

// Sets the number of labels (barqty) of the session's label rows, one number
// per row in the order the rows are read, in one transaction. Rows are
// taken by their place, so two rows of the same item keep their own numbers.
void setLabelQuantities(const QList<qint64>& quantities, db::Connection* conn = nullptr);

// A label file name in the program folder that no earlier export of this
// run used and no file holds: the order's number, the time and a count.
QString newLabelFileName(const QString& billNo);

// Writes the session's label rows to path, tab-separated: a line of the
// column names, then one line per row with its number of labels (barqty).
// The text goes to a temporary file beside path that takes path's place
// only when it is complete, so path holds the whole export or stays as it
// was. False, with the reason in why, when it could not be written.
bool writeLabelFile(const QString& path, QString& why, db::Connection* conn = nullptr);

} // namespace billing
