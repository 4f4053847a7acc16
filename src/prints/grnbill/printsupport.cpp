/*
 * Turns database rows into values the print code can read without worrying about missing fields or
 * Null, and stages document lines in a work table. RowValues copies a row by upper-case field
 * name, so its getters still work after the recordset has moved on or closed. PrintTables creates
 * the work tables and keeps their names, so it has to outlive every use of them: its destructor
 * drops them. fillLineTable reads source lines through RowValues and writes them, numbered and
 * with derived columns, into such a table.
 */
#include "prints/grnbill/printsupport.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"

#include <QDateTime>
#include <cmath>

namespace grnbill {

RowValues::RowValues(db::Recordset& rs)
{
    // An empty result or a recordset past its end leaves the map empty and exists() false; the
    // getters then answer as for Null fields.
    if (rs.eof() || rs.bof())
        return;
    m_exists = true;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldInfo(i).name.toUpper();
        // The first of two columns with the same name wins, so in a join the order of the selected
        // columns decides which value is kept.
        if (!m_values.count(name))
            m_values[name] = rs.value(i);
    }
}

QVariant RowValues::value(const QString& field) const
{
    const auto it = m_values.find(field.toUpper());
    return it == m_values.end() ? QVariant() : it->second;
}

double RowValues::number(const QString& field) const { return common::toDouble(value(field)); }

// Rounds first, then clamps: 2.5 gives 2, 3.5 gives 4 and 40000 gives 32767.
int RowValues::whole(const QString& field) const
{
    const int v = roundEven(number(field));
    return std::clamp(v, -32768, 32767);
}

QString RowValues::text(const QString& field) const { return common::toText(value(field)); }

QString RowValues::textOr(const QString& field, const QString& whenNull) const
{
    const QVariant v = value(field);
    return v.isNull() ? whenNull : common::toText(v);
}

// Half an inch gives 720. Anything above about 22.75 inches is held at 32767.
int RowValues::twips(const QString& field) const
{
    return std::clamp(roundEven(number(field) * 1440.0), -32768, 32767);
}

RowValues readRow(const QString& sql, const QVariantList& binds)
{
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    return RowValues(rs);
}

int roundEven(double v)
{
    return int(std::nearbyint(v));   // the default rounding mode sends halves to the even number
}

// Leading blanks are ignored only for the RTF test; a plain text comes back with its blanks, so
// callers trim where it matters.
QString plainOfRich(const QString& rich)
{
    if (rich.trimmed().startsWith(QLatin1String("{\\rtf")))
        return rtf::toPlainText(rich);
    return rich;
}

bool richIsBlank(const QString& rich) { return plainOfRich(rich).trimmed().isEmpty(); }

PrintTables::~PrintTables()
{
    // Each drop has its own try, so one failure does not keep the remaining tables, and no
    // exception leaves the destructor, which would end the program.
    for (const QString& name : m_names) {
        try {
            gDbConnection->execute(QStringLiteral("DROP TABLE ") + name);
        } catch (...) {
            // the print has already failed or the session is gone; the table dies with it
        }
    }
}

QString PrintTables::create(const QString& base, const QStringList& columns)
{
    static int serial = 0;
    // The time alone could repeat within a millisecond; the serial, which counts on across all
    // prints of the process, keeps names apart. Base "x" at 14:05:09.123 as first table gives
    // x_140509123_1.
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(base, QDateTime::currentDateTime().toString(QStringLiteral("hhmmsszzz")))
                             .arg(++serial);
    gDbConnection->execute(common::createTableStatement(columns, name, gDbType, false, true, gDbConnection.get()));
    // Recorded only after the statement succeeded, so a table that could not be created is not
    // dropped later.
    m_names << name;
    return name;
}

QStringList lineTableColumns()
{
    // The insert in fillLineTable names these same columns; a column added or renamed here needs
    // the same change there.
    return {QStringLiteral("billno,billno varchar(20) null"), QStringLiteral("igrp,igrp char(10) null"),
            QStringLiteral("icode,icode char(20) null"),       QStringLiteral("qty,qty float null"),
            QStringLiteral("qty2,qty2 float null"),            QStringLiteral("descr,descr varchar(4000) null"),
            QStringLiteral("mrp,mrp float null"),              QStringLiteral("expirydate,expirydate varchar(20) null"),
            QStringLiteral("tax,tax float null"),              QStringLiteral("batch,batch varchar(20) null"),
            QStringLiteral("rate,rate float null"),            QStringLiteral("disc,disc float null"),
            QStringLiteral("addp,addp float null"),            QStringLiteral("amt,amt float null"),
            QStringLiteral("sno,sno integer null"),            QStringLiteral("tc,tc char(2) null"),
            QStringLiteral("unit,unit char(8) null"),          QStringLiteral("grpname,grpname varchar(100) null"),
            QStringLiteral("effrate,effrate float null"),      QStringLiteral("orderno,orderno varchar(30) null")};
}

void fillLineTable(const QString& table, const QString& statement, const QVariantList& binds)
{
    db::Connection& c = *gDbConnection;
    db::Recordset rs = c.openRecordset(statement, db::CursorType::Static, db::LockType::ReadOnly, binds);
    // Clearing first makes a second fill of the same table replace the lines instead of appending
    // to them.
    c.execute(QStringLiteral("delete from ") + table);
    int serial = 0;
    const QString insert = QStringLiteral(
        "insert into %1 (billno, igrp, icode, qty, qty2, descr, mrp, expirydate, tax, batch, rate, disc, addp, amt, "
        "sno, tc, unit, grpname, effrate, orderno) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(table);
    while (!rs.eof()) {
        RowValues r(rs);
        ++serial;
        // A line without an expiry (the zero date, or none) prints blank.
        const QDateTime expiry = common::toDate(r.value(QStringLiteral("expdt")), QDateTime(QDate(1899, 12, 30), QTime()));
        // The limit is 2 January 1900, so both 30 December 1899 and 1 January 1900 count as no
        // expiry.
        const QString expiryText = expiry.date() < QDate(1900, 1, 2) ? QString()
                                                                     : expiry.date().toString(QStringLiteral("MMM/yyyy"));
        const QString group = r.text(QStringLiteral("igrp"));
        const QString groupName = common::getFieldWhere(QStringLiteral("code"), group, QStringLiteral("igroup"),
                                                        QStringLiteral("name"));
        const double qty = r.number(QStringLiteral("qty"));
        const double amt = r.number(QStringLiteral("amt"));
        // The values are bound by position and must follow the column list of the insert. The
        // effective rate is amount over quantity, 250 over 10 giving 25; a zero quantity would
        // divide by zero, so the amount itself is stored.
        c.execute(insert, {r.text(QStringLiteral("billno")), group, r.text(QStringLiteral("icode")), qty,
                           r.number(QStringLiteral("qty2")), r.text(QStringLiteral("name")),
                           r.number(QStringLiteral("mrp")), expiryText,
                           r.number(QStringLiteral("taxp")), r.text(QStringLiteral("codefld1")),
                           r.number(QStringLiteral("rate")), r.number(QStringLiteral("discp")),
                           r.number(QStringLiteral("addp")), amt, serial, r.text(QStringLiteral("tc")),
                           r.text(QStringLiteral("unit")), groupName, qty == 0 ? amt : amt / qty,
                           r.text(QStringLiteral("orderno"))});
        rs.moveNext();
    }
}

reportdoc::ValueFormat richFieldFormat()
{
    return [](const QVariant& v) { return plainOfRich(common::toText(v)).trimmed(); };
}

QString amountText(double amount) { return common::formatAmount(amount, 2, false, true, 0); }

}  // namespace grnbill
