/*
 * Moves label layouts between the database and the LabelLayout structures, and supplies the values
 * that go on a label. loadLayout reads the sheet row first and then its elements, using small
 * readers that turn a column the table lacks into an empty text or zero. saveLayout writes the
 * same columns back by deleting and inserting inside one transaction. elementValue and fitToChars
 * produce the text of an element, while openLabelData admits a query and runs it for the data
 * rows.
 */
#include "labels/layout.h"

#include "common/dataaccess.h"
#include "common/tablebuilder.h"
#include "common/globals.h"
#include "common/readonlyquery.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <cmath>

namespace labels {

namespace {

const QString kSource = QStringLiteral("labels");

// A column that the table lacks reads as an empty text, so loadLayout can select * from tables
// that do not have the column.
QString text(const db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return rs.hasField(n) ? common::toText(rs.value(n)) : QString();
}

double number(const db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return rs.hasField(n) ? common::toDouble(rs.value(n)) : 0.0;
}

int whole(const db::Recordset& rs, const char* name)
{
    return int(std::nearbyint(number(rs, name)));
}

// top and left are reserved words: quoted as the database's kind quotes them.
QString positionName(const char* name)
{
    const QString n = QString::fromLatin1(name);
    // In PostgreSQL a quoted name is case-sensitive, so the columns must be named in lower case
    // there, as the callers pass them.
    if (common::isSqlite(gDbType) || common::isPgsql(gDbType))
        return QLatin1Char('"') + n + QLatin1Char('"');
    return common::quoteName(n);
}

QString positionOrder()
{
    return positionName("top") + QStringLiteral(", ") + positionName("left");
}

} // namespace

// For type L the caption decides: a caption that is not blank makes the element Text, even with a
// tag set. The type is trimmed and its case ignored, so " l" counts as L. isbarcode plays no role
// here; printsBarcode looks at that.
ElementKind LabelElement::kind() const
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("L"))
        return scaption.trimmed().isEmpty() ? ElementKind::Field : ElementKind::Text;
    if (t == QLatin1String("I"))
        return ElementKind::Barcode;
    return ElementKind::None;
}

// Database errors leave as exceptions; nullopt stands for an unknown code alone. A sheet without
// elements is still returned, with an empty list.
std::optional<LabelLayout> loadLayout(const QString& code, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    db::Recordset m = c.openRecordset(QStringLiteral("select * from labelmast where code = ?"), db::CursorType::Static,
                                      db::LockType::ReadOnly, {code.trimmed()});
    if (m.eof())
        return std::nullopt;
    LabelLayout l;
    LabelSheet& s = l.sheet;
    s.code = text(m, "code").trimmed();
    s.name = text(m, "name");
    s.lquery = text(m, "lquery");
    s.tablename = text(m, "tablename");
    s.width = number(m, "width");
    s.height = number(m, "height");
    s.topmargin = number(m, "topmargin");
    s.leftMargin = number(m, "leftMargin");
    s.horzdiff = number(m, "horzdiff");
    s.vertdiff = number(m, "vertdiff");
    s.horzlnum = whole(m, "horzlnum");
    s.vertlnum = whole(m, "vertlnum");
    s.numlabel = whole(m, "numlabel");
    s.draftmode = whole(m, "draftmode");
    s.draftmodefont = whole(m, "draftmodefont");
    s.labeldraftSett = text(m, "labeldraftSett");
    // Looks the elements up by the trimmed code taken from the sheet row, the same form that
    // saveLayout writes into mcode. The order by clause gives the list its order, which
    // LabelLayout promises.
    db::Recordset e = c.openRecordset(QStringLiteral("select * from minilabel where mcode = ? order by ") + positionOrder(),
                                      db::CursorType::Static, db::LockType::ReadOnly, {s.code});
    for (; !e.eof(); e.moveNext()) {
        LabelElement el;
        el.code = text(e, "code").trimmed();
        el.type = text(e, "type").trimmed();
        el.scaption = text(e, "scaption");
        el.tag = text(e, "tag").trimmed();
        el.top = number(e, "top");
        el.left = number(e, "left");
        el.width = number(e, "width");
        el.height = number(e, "height");
        el.fontname = text(e, "fontname").trimmed();
        el.fontsize = whole(e, "fontsize");
        el.nochar = whole(e, "nochar");
        // NULL leaves the optional empty, which keeps "not set" apart from a stored 0. saveLayout
        // turns the empty optional back into NULL.
        if (!e.value(QStringLiteral("nbarwidth")).isNull())
            el.nbarwidth = number(e, "nbarwidth");
        el.symb = whole(e, "symb");
        el.isbarcode = whole(e, "isbarcode");
        l.elements << el;
    }
    return l;
}

// Rows are deleted and written anew, not updated, so elements taken out of the layout disappear
// and a code not stored before is simply created. If a statement throws, the commit at the end is
// not reached.
void saveLayout(const LabelLayout& layout, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const LabelSheet& s = layout.sheet;
    const QString code = s.code.trimmed();
    db::Transaction tx(c);
    c.execute(QStringLiteral("delete from minilabel where mcode = ?"), {code});
    const QString top = positionName("top");
    const QString left = positionName("left");
    for (const LabelElement& e : layout.elements) {
        // An element of type L keeps its own flag, so one with isbarcode 1 is still printed as a
        // barcode after saving and loading.
        const int isbarcode = e.kind() == ElementKind::Barcode ? 1 : e.isbarcode;
        // The fifteen columns, placeholders and bound values must stay in the same order. A new
        // element field has to be added in these three places and in loadLayout, or it is lost on
        // the next save.
        c.execute(QStringLiteral("insert into minilabel (mcode, code, type, scaption, tag, ") + top + QStringLiteral(", ")
                      + left
                      + QStringLiteral(", width, height, fontname, fontsize, nochar, nbarwidth, symb, isbarcode) "
                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {code, e.code.trimmed(), e.type.trimmed(), e.scaption, e.tag.trimmed(), e.top, e.left, e.width,
                   e.height, e.fontname.trimmed(), e.fontsize, e.nochar,
                   e.nbarwidth ? QVariant(*e.nbarwidth) : QVariant(QMetaType(QMetaType::Double)), e.symb, isbarcode});
    }
    c.execute(QStringLiteral("delete from labelmast where code = ?"), {code});
    // The same rule holds for the sixteen sheet columns: names, placeholders and values match by
    // position.
    c.execute(QStringLiteral("insert into labelmast (code, name, lquery, tablename, width, height, topmargin, leftmargin, "
                             "horzdiff, vertdiff, horzlnum, vertlnum, numlabel, draftmode, draftmodefont, labeldraftSett) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {code, s.name, s.lquery, s.tablename, s.width, s.height, s.topmargin, s.leftMargin, s.horzdiff, s.vertdiff,
               s.horzlnum, s.vertlnum, s.numlabel, s.draftmode, s.draftmodefont, s.labeldraftSett});
    tx.commit();
}

// The values are read by position, so code must stay first and name second in the select list.
QList<QPair<QString, QString>> storedLayouts(db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QList<QPair<QString, QString>> out;
    db::Recordset rs = c.openRecordset(QStringLiteral("select code, name from labelmast order by code"));
    for (; !rs.eof(); rs.moveNext())
        out << qMakePair(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed());
    return out;
}

// A tag wins over the caption. With a tag set, a null recordset, an unknown field or rows past
// their end give an empty text and not the caption, so a label shows a blank where its data is
// absent.
QString elementValue(const LabelElement& e, const db::Recordset* data)
{
    const QString tag = e.tag.trimmed();
    if (tag.isEmpty())
        return e.scaption.trimmed();
    if (!data || !data->hasField(tag) || data->eof())
        return QString();
    return common::toText(data->value(tag)).trimmed();
}

// "ABCDE" with nochar 3 becomes "ABC"; with nochar 0 or 5 it stays whole.
QString fitToChars(const QString& value, int nochar)
{
    if (nochar > 0 && value.size() > nochar)
        return value.left(nochar);
    return value;
}

// Looks at the start of the text: blanks and opening parentheses may come before select or with,
// so "(select 1)" passes. The word boundary refuses "selection", and a text that opens with an SQL
// comment is refused too.
bool isSelectStatement(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*\\(*\\s*(select|with)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(sql).hasMatch();
}

void openLabelData(const QString& sql, db::Recordset& rows, db::Connection* conn, const QVariantList& binds)
{
    // Tested before a connection is looked up, so a refused text never reaches the database. What
    // follows the first word is not examined here; that is left to the read-only run.
    if (!isSelectStatement(sql))
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("The label query must be a SELECT statement"),
                        kSource);
    common::runReadOnly(sql, common::connectionOr(conn), rows, binds, kSource);
}

} // namespace labels
