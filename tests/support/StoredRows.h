#pragma once
// The stored rows of a document, as a re-save must keep them.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace vqtest {

// Every column of the document's lines in table (by line number) but the
// user's name, each value as text.
inline QList<QMap<QString, QString>> lineColumns(db::Connection& c, const QString& table, const QString& billNo)
{
    QList<QMap<QString, QString>> out;
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from ") + table
                                           + QStringLiteral(" where billno = ? order by sno"),
                                       db::CursorType::Static, db::LockType::ReadOnly, {billNo});
    for (; !rs.eof(); rs.moveNext()) {
        QMap<QString, QString> row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString name = rs.fieldInfo(i).name.toLower();
            const QVariant v = rs.value(i);
            if (name != QLatin1String("username"))
                row.insert(name, v.isNull() ? QString() : v.toString().trimmed());
        }
        out << row;
    }
    return out;
}

// The rows the statements read, in their order, each row's cells as
// trimmed text joined by '|': what a failed save must leave as it was.
inline QStringList storedRows(db::Connection& c, std::initializer_list<const char*> statements)
{
    QStringList out;
    for (const char* sql : statements) {
        db::Recordset rs = c.openRecordset(QString::fromLatin1(sql));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.value(i).toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

} // namespace vqtest
