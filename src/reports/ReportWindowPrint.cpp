// The print of a report window: the grid's lines into a print table of the
// session, through the report writer's outputs.
#include "reports/ReportWindow.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"

namespace reports {

// A print asked for while a long report is still loading first reads the rest into the grid; if
// that read is cancelled or fails, nothing is printed, so a partial report never reaches paper.
void ReportWindow::printreport(QVector<short>& args)
{
    // The print holds the whole report.
    if (!readRest())
        return;
    // The first argument goes on as the call type, and an empty list counts as 1.
    printGrid(objectName(), args.isEmpty() ? 1 : args.at(0), ReportDefinition());
}

QString ReportWindow::uniqueTableName(const QString& prefix)
{
    // Two prints in one second would otherwise share (and empty) one table.
    static int serial = 0;
    // The serial is shared by all report windows and only grows, so two calls with one prefix in
    // the same second end in, say, _1 and _2.
    return common::makeTempName(prefix, QString()) + QStringLiteral("_") + QString::number(++serial);
}

QString ReportWindow::printGrid(const QString& prefix, int calltype, ReportDefinition def) const
{
    const QString table = uniqueTableName(prefix);
    db::Connection& c = *gDbConnection;
    QStringList defs, names, marks;
    QList<int> printed;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ReportColumn& col = m_columns[i];
        if (col.printWidth <= 0)
            continue;
        // The fallback name uses the column's grid index, not its place in the print: with columns
        // 0 and 2 printed, the fields are c0 and c2. The print columns built below must follow the
        // same rule to find their fields.
        const QString name = col.printName.isEmpty() ? QStringLiteral("c%1").arg(i) : col.printName;
        const bool number = col.total || col.print.total;
        defs << name + QLatin1Char(',') + name
                    + (number ? QStringLiteral(" FLOAT null ") : QStringLiteral(" varchar(254) null "));
        names << name;
        marks << QStringLiteral("?");
        printed << i;
    }
    common::createSessionTable(defs, table, &c);
    c.execute(QStringLiteral("delete from ") + table);
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                        + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // Captions, blank rows and the totals row are no lines of the report.
    const int last = m_grid->rows() - (m_hasTotalsRow ? 1 : 0);
    // With 10 grid rows, one of them captions and the last the totals, this takes rows 1 to 8.
    for (int r = m_grid->fixedRows(); r < last; ++r) {
        bool blank = true;
        // Every grid column counts here, so a row whose only text is in an unprinted column is
        // still inserted.
        for (int col = 0; col < m_grid->cols() && blank; ++col)
            blank = m_grid->textMatrix(r, col).trimmed().isEmpty();
        if (blank)
            continue;
        QVariantList values;
        for (int i : printed) {
            // The print gets the text as the grid shows it, so a number rounded by its column's
            // format is stored and summed rounded.
            const QString text = m_grid->textMatrix(r, i);
            const ReportColumn& col = m_columns[i];
            values << ((col.total || col.print.total) ? QVariant(common::toDouble(text)) : QVariant(text.trimmed()));
        }
        c.execute(sql, values);
    }
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from ") + table, db::CursorType::Static,
                                       db::LockType::ReadOnly);
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return table;
    }
    ColumnList cols;
    for (int i : printed) {
        const ReportColumn& col = m_columns[i];
        common::addPrintColumn(cols, col.caption, col.printName.isEmpty() ? QStringLiteral("c%1").arg(i) : col.printName,
                               col.printWidth, col.print);
    }
    // The session's print table goes with the report.
    def.DELTABNAME = table;
    common::printReport(calltype, cols, rs, def);
    return table;
}

}  // namespace reports
