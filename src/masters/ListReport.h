#pragma once
// A list report of a master form: a query, its bound values, the columns
// (caption, field, length) and a title, handed to the report writer with an
// output type. The report writer lives in a higher layer and installs the
// printer at start-up; until it does, the form says the output is not
// available.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace masters {

struct ListReport {
    struct Column {
        QString caption;
        QString field;
        int length = 0;
    };
    int outputType = 0;
    QString title;
    QString sql;
    QVariantList binds;
    QList<Column> columns;   // columns of length 0 are left out before printing
};

using ListReportPrinter = std::function<void(const ListReport&)>;
void setListReportPrinter(ListReportPrinter printer);
// Drops the columns of length 0 and hands the report to the printer.
void printListReport(ListReport report);

} // namespace masters
