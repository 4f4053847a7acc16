/*
 * Turns database tables into XML text and reads such text back into tables. An export resolves the
 * table names, builds the whole text in memory and then saves it beside the program; the reader
 * parses a file into lists of tables, rows and fields without touching the database. The import
 * takes those lists, checks the numbers first, then writes table after table inside one
 * transaction. The column types of the receiving database decide how a field's text is converted,
 * not the type number in the file. The export commands turn a vb::Error into a message, while the
 * import lets it reach the caller.
 */
#include "admin/settingsxml/settingsxml.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/refusal.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cmath>

namespace settingsxml {

namespace {

const QString kSource = QStringLiteral("settingsxml");
const QString kCrLf = QStringLiteral("\r\n");

// Escapes a text for an attribute in single quotes. The ampersand goes first: done later, it would
// escape the ampersands of the other replacements again, and a less-than sign would come back as
// the four characters of its own entity.
QString attr(QString text)
{
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// A value inside CDATA, an end marker split over two sections. A value
// holding a carriage return (which a reader turns into a line feed inside
// CDATA) is written as escaped text instead, the return as a reference.
QString cdata(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        text.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
        return text;
    }
    // The end marker is cut after its two brackets, the first section closed there and a new one
    // opened for the greater-than sign. The reader joins the text of both sections, so the value
    // comes back whole.
    text.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// Midnight is written as the date alone, so 5 March 2024 gives 2024-03-05, and half past two that
// day gives 2024-03-05 14:30:00. columnValue tries exactly these two patterns, so a change here
// needs the same change there.
QString dateText(const QVariant& v)
{
    const QDateTime d = common::toDate(v, common::zeroDate());
    if (d.time() == QTime(0, 0))
        return d.date().toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A null value is written empty whatever the type, so that it comes back null.
QString valueText(const QVariant& v, db::FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (db::isDateType(type))
        return dateText(v);
    if (db::isNumericType(type))
        return common::plainNumber(common::toDouble(v));
    return vb::textOf(v);
}

// The database's own name of a table, without regard to case; error 5 when
// it has none of that name.
QString databaseTable(const QString& name, db::Connection& conn)
{
    // The name becomes part of the SQL text, where it cannot be bound as a value. What is returned
    // is therefore the spelling the database lists, not the one passed in.
    const QString wanted = name.trimmed();
    common::checkIdentifier(wanted);
    for (const QString& t : conn.tableNames())
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("Table ") + wanted + QStringLiteral(" does not exist"),
                    kSource);
}

void tell(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::None);
}

} // namespace

QString settingsText(const QStringList& tables, db::Connection& conn)
{
    QString out = QStringLiteral("<Tables>") + kCrLf;
    for (const QString& name : tables) {
        // Resolved before the query is built, so an unknown name ends the export with an error
        // instead of being passed over like a table without rows.
        const QString table = databaseTable(name, conn);
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from ") + table, db::CursorType::Static,
                              db::LockType::ReadOnly, &conn);
        if (rs.eof())
            continue;
        out += QStringLiteral("<Table Name='") + attr(name) + QStringLiteral("'>") + kCrLf;
        // Row ids start at 1 again in each table. The reader ignores them; rows keep their order
        // by position alone.
        int id = 0;
        for (; !rs.eof(); rs.moveNext()) {
            out += QStringLiteral("<Row id='") + QString::number(++id) + QStringLiteral("'>") + kCrLf;
            for (int f = 0; f < rs.fieldCount(); ++f) {
                // Long binary columns are left out of the file. As the import writes only columns
                // that the file names, such a column is not mentioned in its insert or update
                // statements either.
                const db::FieldInfo& fi = rs.fieldInfo(f);
                if (fi.type == db::FieldType::LongVarBinary)
                    continue;
                const QVariant v = rs.value(f);
                // The mark keeps a null apart from an empty text, since both have the same empty
                // value in the file.
                const bool null = !v.isValid() || v.isNull();
                out += QStringLiteral("<Fld Name='") + attr(fi.name) + QStringLiteral("' Type='")
                       + QString::number(int(fi.type)) + (null ? QStringLiteral("' Null='1'>") : QStringLiteral("'>"))
                       + cdata(valueText(v, fi.type)) + QStringLiteral("</Fld>");
            }
            out += QStringLiteral("</Row>") + kCrLf;
        }
        out += QStringLiteral("</Table>") + kCrLf;
    }
    out += QStringLiteral("</Tables>") + kCrLf;
    return out;
}

QString exportTablesToXml(bool oneTable, const QString& tableName, const QStringList* tables)
{
    QStringList chosen;
    QString file;
    // A blank name counts as no choice: it falls through to the list, and without one to the
    // message that asks for a table.
    if (oneTable && !tableName.trimmed().isEmpty()) {
        chosen << tableName.trimmed();
        file = tableName.trimmed() + QStringLiteral(".xml");
    }
    if (tables) {
        if (chosen.isEmpty())
            chosen = *tables;
        file = QStringLiteral("TestSetting.xml");
    }
    if (chosen.isEmpty()) {
        tell(QStringLiteral("Please select atleast one table in export"));
        return QString();
    }
    const QString path = QDir::toNativeSeparators(QFileInfo(sys::besideProgram(file)).absoluteFilePath());
    try {
        // The text is complete before the file is opened, so a table that cannot be read leaves an
        // earlier export on disk untouched.
        const QString text = settingsText(chosen, common::connectionOr(nullptr));
        // QSaveFile writes to a temporary file and puts it in place of the target only on commit.
        // When a step fails, the exception leaves the block before a successful commit and the old
        // file stays.
        QSaveFile out(path);
        if (!sys::openPrivate(out, QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
            throw vb::Error(vb::err::DbFailure, QStringLiteral("The file ") + path
                                                    + QStringLiteral(" could not be written: ") + out.errorString(),
                            kSource);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Nothing was exported. ") + common::failureText(e), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return QString();
    }
    tell(QStringLiteral("Data exported to ") + path);
    return path;
}

// Passes no list, so a blank name ends in the message and an empty result.
QString exportSettings(const QString& tableName)
{
    return exportTablesToXml(true, tableName, nullptr);
}

bool readSettingsFile(const QString& path, QList<Table>& tables)
{
    // Cleared ahead of the first possible failure, so a caller that reuses its list does not keep
    // the tables of the file read before.
    tables.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(f.readAll()))
        return false;
    // Only the outer element is looked up by name. Below it, child elements are taken by depth:
    // the first level as tables, the next as rows, the third as fields. A well-formed file without
    // the outer element gives true and an empty list.
    const QDomNodeList roots = doc.elementsByTagName(QStringLiteral("Tables"));
    for (int i = 0; i < roots.size(); ++i) {
        for (QDomElement t = roots.at(i).firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
            Table table;
            table.name = t.attribute(QStringLiteral("Name"));
            for (QDomElement r = t.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
                Row row;
                // A missing or unreadable type number becomes 0, which does no harm to the import
                // because it goes by the column's own type. A missing null mark means not null.
                for (QDomElement fe = r.firstChildElement(); !fe.isNull(); fe = fe.nextSiblingElement())
                    row.push_back({fe.attribute(QStringLiteral("Name")), fe.attribute(QStringLiteral("Type")).toInt(),
                                   fe.text(), fe.attribute(QStringLiteral("Null")) == QLatin1String("1")});
                table.rows.push_back(row);
            }
            tables.push_back(table);
        }
    }
    return true;
}

QStringList missingColumns(const Table& table, db::Connection& conn)
{
    // Runs even for a table without rows, so an unknown table raises its error here too.
    const QString name = databaseTable(table.name, conn);
    QSet<QString> have;
    for (const db::ColumnInfo& c : conn.columns(name))
        have.insert(c.name.toUpper());
    QStringList missing;
    // The first row stands for the whole table, as it does in importTable, which takes its set of
    // writable columns from that row. A field repeated in the row is reported once.
    if (!table.rows.isEmpty())
        for (const Field& f : table.rows.first())
            if (!have.contains(f.name.trimmed().toUpper()) && !missing.contains(f.name.trimmed(), Qt::CaseInsensitive))
                missing << f.name.trimmed();
    return missing;
}

namespace {

// The file's text as a value of the column: numbers and dates read the same
// on every computer; a null, or an empty number or date, is null where the
// column allows it.
QVariant columnValue(const Field& field, const db::ColumnInfo& col)
{
    const QString& text = field.value;
    // A null meant for a column that refuses nulls goes on to the conversions below, with its
    // empty text.
    if (field.null && col.nullable)
        return QVariant();
    const bool blank = text.trimmed().isEmpty();
    if (db::isNumericType(col.type)) {
        if (blank && col.nullable)
            return QVariant();
        const double v = common::toDouble(text);
        switch (col.type) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::TinyInt:
        case db::FieldType::BigInt:
            // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
            // becomes -3. checkValues has by then refused figures too large for the column.
            return QVariant(qlonglong(std::llround(v)));
        default:
            return QVariant(v);
        }
    }
    if (db::isDateType(col.type)) {
        if (blank)
            return col.nullable ? QVariant() : QVariant(common::zeroDate());
        // The longer pattern comes first, but the order is not critical: fromString needs the
        // whole text to match, so a date with a time does not pass as a date alone.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime d = QDateTime::fromString(text.trimmed(), QString::fromLatin1(f));
            if (d.isValid())
                return d;
        }
        return common::toDate(text, common::zeroDate());
    }
    // Any figure other than zero counts as true, so 1 and -1 both do.
    if (col.type == db::FieldType::Boolean)
        return blank && col.nullable ? QVariant() : QVariant(common::toDouble(text) != 0);
    return text;
}

// The largest magnitude a number column holds: its integer type's range,
// or the digits before the point of a numeric(p, s); 0 when unbounded.
double columnLimit(const db::ColumnInfo& col)
{
    switch (col.type) {
    case db::FieldType::TinyInt: return 255;
    case db::FieldType::SmallInt: return 32767;
    case db::FieldType::Integer: return 2147483647.0;
    // Kept below 2 to the power 63, about 9.22e18, so that a figure that passes still fits the
    // 64-bit integer llround returns.
    case db::FieldType::BigInt: return 9.2e18;
    default: break;
    }
    // A numeric(8, 2) has six digits before the point, which gives 1000000: 999999.99 passes and
    // 1000000 is refused, because the caller compares with greater or equal.
    if (col.precision > 0 && col.precision >= col.scale)
        return std::pow(10.0, col.precision - col.scale);
    return 0;
}

// The refusal of a number field's text: not a number, not finite, or too
// large for its column. Empty when it passes.
QString numberRefusal(const Field& field, const db::ColumnInfo& col)
{
    const QString text = field.value.trimmed();
    // The same cases in which columnValue binds a null without reading the number. The two
    // conditions must stay in step, or a value would be refused that the import could write.
    if ((field.null && col.nullable) || (text.isEmpty() && col.nullable))
        return QString();
    std::optional<double> v;
    try {
        v = vb::parseNumber(text);
    } catch (const vb::Error&) {
        // A figure beyond a double (1e400) is no number a column can hold.
    }
    // The finite test is needed besides the limit: a comparison with NaN is false, so NaN would
    // slip past the check below.
    if (!v || !std::isfinite(*v))
        return QStringLiteral("the field ") + col.name + QStringLiteral(" holds '") + field.value
               + QStringLiteral("', which is not a number");
    const double limit = columnLimit(col);
    if (limit > 0 && std::fabs(*v) >= limit)
        return QStringLiteral("the field ") + col.name + QStringLiteral(" holds ") + text
               + QStringLiteral(", which is too large for it");
    return QString();
}

// Names the one column by which a table's rows are matched with rows already there. A table not
// listed gets an insert for every row that is written.
struct KeyRule {
    const char* table;
    const char* key;
};
const KeyRule kKeyed[] = {{"BILLS", "PATNO"}, {"PAYMENT", "RECTNO"}, {"PATIENT", "CODE"}};

void importTable(const Table& file, bool insertOnly, db::Connection& conn)
{
    // Returns ahead of the delete, so a table without rows in the file keeps its content even when
    // replacing.
    if (file.rows.isEmpty())
        return;
    const QString table = databaseTable(file.name, conn);
    QHash<QString, db::ColumnInfo> columns;
    for (const db::ColumnInfo& c : conn.columns(table)) {
        common::checkIdentifier(c.name);
        columns.insert(c.name.toUpper(), c);
    }
    // Only columns that the first row names and the table has are written. A field that first
    // appears in a later row is passed over.
    QSet<QString> updatable;
    for (const Field& f : file.rows.first()) {
        const QString n = f.name.trimmed().toUpper();
        if (columns.contains(n))
            updatable.insert(n);
    }
    const QString upper = table.toUpper();
    QString keyColumn;
    for (const KeyRule& k : kKeyed)
        if (upper == QLatin1String(k.table) && columns.contains(QLatin1String(k.key)))
            keyColumn = QString::fromLatin1(k.key);

    // Empties the table without a condition. Only the transaction opened by importTables can bring
    // the rows back, so this must not run outside one.
    if (!insertOnly)
        conn.execute(QStringLiteral("delete from ") + table);
    // Clears the lines stored under the first row's PATNO, so that adding the same file twice does
    // not double them. When replacing, the table is already empty and this finds nothing.
    if (upper == QLatin1String("BILLTR") && columns.contains(QStringLiteral("PATNO")))
        for (const Field& f : file.rows.first())
            if (f.name.trimmed().compare(QLatin1String("PATNO"), Qt::CaseInsensitive) == 0) {
                const db::ColumnInfo& c = columns.value(QStringLiteral("PATNO"));
                conn.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + c.name
                                 + QStringLiteral(" = ?"),
                             {columnValue(f, c)});
                break;
            }

    for (const Row& row : file.rows) {
        QStringList names;
        QVariantList values;
        QVariant key;
        bool haveKey = false;
        QSet<QString> seen;
        for (const Field& f : row) {
            const QString n = f.name.trimmed().toUpper();
            // The skip comes ahead of the duplicate test, so a repeated field that is not written
            // anyway does not stop the import.
            if (n == QLatin1String("BILLTRIDEN") || !updatable.contains(n))
                continue;
            // Two fields that differ only in case or outer blanks, such as Code and CODE, would
            // name one column twice in the statement. The refusal ends the whole import, not just
            // this row.
            if (seen.contains(n))
                throw common::Refusal(QStringLiteral("Error: Following code is duplicatd in updation ") + f.name.trimmed());
            seen.insert(n);
            const db::ColumnInfo& c = columns.value(n);
            names << c.name;
            values << columnValue(f, c);
            if (!keyColumn.isEmpty() && n == keyColumn) {
                // Takes the converted value, so the lookup compares in the column's own type and
                // not with the file's text.
                key = values.last();
                haveKey = true;
            }
        }
        // A row with nothing to write would otherwise yield an insert with an empty column list.
        if (names.isEmpty())
            continue;
        bool update = false;
        const QString keyName = haveKey ? columns.value(keyColumn).name : QString();
        // The count also sees rows written earlier in this transaction. If a file holds the same
        // PATNO twice for BILLS, the first row is inserted and the second updates it, even when
        // replacing.
        if (haveKey)
            update = conn.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + keyName
                                     + QStringLiteral(" = ?"),
                                 {key})
                         .toLongLong()
                     > 0;
        if (update) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            // The marks are filled by position: first the set values in the order of names, then
            // the key for the condition. Two columns thus need three values.
            QVariantList binds = values;
            binds << key;
            conn.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','))
                             + QStringLiteral(" where ") + keyName + QStringLiteral(" = ?"),
                         binds);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            conn.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                             + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                         values);
        }
    }
}

} // namespace

// Goes through the rows of the chosen tables before anything is written, so a bad figure in the
// last row is found while the database is still unchanged. Fields that match no numeric column are
// passed over.
void checkValues(const QList<const Table*>& tables, db::Connection& conn)
{
    for (const Table* t : tables) {
        if (t->rows.isEmpty())
            continue;
        QHash<QString, db::ColumnInfo> numbers;
        for (const db::ColumnInfo& c : conn.columns(databaseTable(t->name, conn)))
            if (db::isNumericType(c.type))
                numbers.insert(c.name.toUpper(), c);
        for (int r = 0; r < t->rows.size(); ++r)
            for (const Field& f : t->rows.at(r)) {
                const auto col = numbers.constFind(f.name.trimmed().toUpper());
                if (col == numbers.constEnd())
                    continue;
                // Rows are counted from 1 in the message, as the export numbers them.
                if (const QString m = numberRefusal(f, *col); !m.isEmpty())
                    throw common::Refusal(QStringLiteral("Table ") + t->name.trimmed() + QStringLiteral(", row ")
                                          + QString::number(r + 1) + QStringLiteral(": ") + m);
            }
    }
}

void importTables(const QList<const Table*>& tables, bool insertOnly, db::Connection& conn)
{
    // Must stay ahead of the transaction: a refusal here costs no rollback, and the conversions in
    // importTable rely on the figures having passed.
    checkValues(tables, conn);
    db::Transaction tx(conn);
    // Any failure undoes the whole import: no statement needs its own savepoint.
    db::StatementFenceOff fenceOff(conn);
    // Tables are written in the order of the list. An exception leaves the loop before the commit,
    // and the transaction object then undoes the tables already done.
    for (const Table* t : tables)
        importTable(*t, insertOnly, conn);
    tx.commit();
}

} // namespace settingsxml
