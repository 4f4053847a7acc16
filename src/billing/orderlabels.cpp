/*
 * Turns an order into label rows in the session table lblcoirfoam and then into a tab-separated
 * file. exportOrderLabels() creates and fills the table, setLabelQuantities() changes the label
 * counts, and writeLabelFile() reads the rows back; newLabelFileName() only proposes a path. The
 * table is the link between the steps, so they have to run in that order on the same connection.
 * Failures are reported differently: the export shows a message and returns -1, the file writer
 * fills why, and setLabelQuantities() lets the error reach its caller.
 */
#include "billing/orderlabels.h"

#include "posting/approval/support.h"
#include "common/dataaccess.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/partyrate.h"
#include "posting/sqlwriter.h"
#include "platform/sys/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace billing {

namespace {

// One label row, written with bound values.
class LabelRow {
public:
    void add(const QString& column, const QVariant& value)
    {
        m_columns << column;
        m_values << value;
    }
    // Columns and values pair up by position, as add() appends to both. A column that was not
    // added is left out of the insert and so stays null. Column names go into the SQL text itself,
    // so they have to be fixed names, not input.
    void insertInto(db::Connection& c) const
    {
        QVariantList binds;
        for (const QVariant& v : m_values)
            binds << c.toBindValue(v);
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        approval::exec(c, QStringLiteral("insert into lblcoirfoam (") + m_columns.join(QStringLiteral(", "))
                              + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       binds);
    }

private:
    QStringList m_columns;
    QVariantList m_values;
};

} // namespace

// As wide as what fills them: the item master's 50-character name, and the
// reference of the order number, its date and the client's 100-character
// private mark.
QStringList labelTableColumns()
{
    // The text before the first comma is the bare column name, which setLabelQuantities() cuts out
    // to copy the rows. A column added here also needs a place in kColumns of writeLabelFile() to
    // appear in the file.
    return {QStringLiteral("grpname,grpname varchar(100) null"), QStringLiteral("grpcode,grpcode  varchar(20) null"),
            QStringLiteral("iname,iname varchar(50) null"),      QStringLiteral("size,size varchar(40) null"),
            QStringLiteral("code,code varchar(40) null"),        QStringLiteral("area,area varchar(40) null"),
            QStringLiteral("refno,refno varchar(140) null"),     QStringLiteral("fld1,fld1 varchar(10) null"),
            QStringLiteral("fld2,fld2 varchar(10) null"),        QStringLiteral("fld3,fld3 varchar(10) null"),
            QStringLiteral("mrp,mrp float null"),                QStringLiteral("barqty,barqty integer null"),
            QStringLiteral("rate,rate float null"),              QStringLiteral("barcode,barcode varchar(10) null"),
            QStringLiteral("orderno,orderno varchar(10) null"),  QStringLiteral("odate,odate datetime null"),
            QStringLiteral("acode,acode varchar(20) null")};
}

QString labelSizeText(double fld1, double fld2, double fld3)
{
    // The fraction is cut, not rounded: 190 / 2.54 is 74.8 and gives 74.
    auto part = [](double f) { return QString::number(qint64(std::floor(f / 2.54))); };
    return part(fld1) + QLatin1Char('x') + part(fld2) + QLatin1Char('x') + part(fld3) + QStringLiteral(" mm");
}

int exportOrderLabels(const LabelOrder& order, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    const QString acode = order.acode.trimmed();
    try {
        common::createSessionTable(labelTableColumns(), QStringLiteral("lblcoirfoam"), &c);
        db::Transaction tx(c);
        // Clears what an earlier export of the session left. It belongs to the transaction, so the
        // old rows go only when the new ones are committed.
        approval::exec(c, QStringLiteral("delete from lblcoirfoam"), {});
        const QString pvtmark =
            common::getFieldWhere(QStringLiteral("code"), acode, QStringLiteral("CLIENT"), QStringLiteral("pvtmark"),
                                  {}, {}, &c)
                .trimmed();
        const QString area =
            common::getFieldWhere(QStringLiteral("code"), acode, QStringLiteral("CLIENT"), QStringLiteral("category"),
                                  {}, {}, &c);
        // Order 12 with the mark ABC gives 12/, the date as yy/MM/dd, then /ABC; a client without
        // a mark leaves the slash at the end.
        const QString refno = order.billNo.trimmed() + QLatin1Char('/') + order.date.toString(QStringLiteral("yy/MM/dd"))
                              + QLatin1Char('/') + pvtmark;
        int written = 0;
        for (const LabelLine& l : order.lines) {
            const QString code = l.icode.trimmed();
            if (code.isEmpty())
                continue;
            LabelRow r;
            r.add(QStringLiteral("grpname"), common::getFieldByCode(l.igrp.trimmed(), QStringLiteral("igroup"), &c));
            r.add(QStringLiteral("grpcode"), l.igrp);
            r.add(QStringLiteral("iname"), common::getFieldByCode(code, QStringLiteral("MediMast"), &c));
            r.add(QStringLiteral("rate"), l.rate);
            r.add(QStringLiteral("code"), l.icode);
            db::Recordset m = posting::query(c, QStringLiteral("select * from MediMast where code = ?"), {code});
            // An item missing from MediMast still gets its row; size, fld1 to fld3 and barcode
            // then stay null.
            if (!m.eof()) {
                const QString f1 = common::toText(m.value(QStringLiteral("fld1"))).trimmed();
                const QString f2 = common::toText(m.value(QStringLiteral("fld2"))).trimmed();
                const QString f3 = common::toText(m.value(QStringLiteral("fld3"))).trimmed();
                r.add(QStringLiteral("size"),
                      labelSizeText(common::toDouble(f1), common::toDouble(f2), common::toDouble(f3)));
                r.add(QStringLiteral("fld1"), f1);
                r.add(QStringLiteral("fld2"), f2);
                r.add(QStringLiteral("fld3"), f3);
                r.add(QStringLiteral("barcode"), common::toText(m.value(QStringLiteral("BARCODE"))).trimmed());
            }
            r.add(QStringLiteral("area"), area);
            r.add(QStringLiteral("refno"), refno);
            double discount = 0;
            // mrp is the rate looked up for this party and item, while rate above comes from the
            // order line.
            r.add(QStringLiteral("mrp"), first::getPartyItemRate(code, acode, true, discount, {}, false, {}, {}, &c));
            // A whole number of labels, rounded as a whole-number column takes it.
            r.add(QStringLiteral("barqty"), qint64(std::nearbyint(l.qty)));
            r.add(QStringLiteral("orderno"), order.billNo);
            r.add(QStringLiteral("odate"), QDateTime(order.date, QTime(0, 0)));
            r.add(QStringLiteral("acode"), order.acode);
            r.insertInto(c);
            ++written;
        }
        tx.commit();
        // 0 is a valid result, not a failure: no line had an item code and the table is now empty.
        return written;
    } catch (const vb::Error& e) {
        // tx was already destroyed without a commit when the error left the try block, so it is
        // not held while the message box waits.
        ui::dialogs().msgBox(QStringLiteral("The labels could not be prepared: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return -1;
    }
}

void setLabelQuantities(const QList<qint64>& quantities, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    QStringList names;
    for (const QString& column : labelTableColumns())
        names << column.section(QLatin1Char(','), 0, 0);
    db::Transaction tx(c);
    QList<LabelRow> rows;
    // All rows are read into memory first, because the delete below empties the table they come
    // from.
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from lblcoirfoam"));
    for (qsizetype i = 0; !rs.eof(); rs.moveNext(), ++i) {
        LabelRow r;
        // Numbers are matched by place: with three rows and the numbers 5 and 0, the third row
        // keeps its barqty. Surplus numbers are ignored.
        for (const QString& n : names)
            r.add(n, n == QLatin1String("barqty") && i < quantities.size() ? QVariant(quantities.at(i)) : rs.value(n));
        rows << r;
    }
    // The table has no key: the rows are written again in their order.
    approval::exec(c, QStringLiteral("delete from lblcoirfoam"), {});
    for (const LabelRow& r : rows)
        r.insertInto(c);
    tx.commit();
}

QString newLabelFileName(const QString& billNo)
{
    static int exports = 0;
    QString stem = billNo.trimmed();
    // Keeps path separators out of the file name: A/12 becomes A_12. It also removes any % from
    // the stem, which the second arg() call could otherwise mistake for a place marker.
    for (QChar& ch : stem)
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('-'))
            ch = QLatin1Char('_');
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path;
    do {
        // The count rises on each try, also for names that turn out to be taken, so two calls
        // within one second differ. The file itself is not created here.
        path = sys::besideProgram(QStringLiteral("labels-%1-%2-%3.txt")
                                      .arg(stem.isEmpty() ? QStringLiteral("order") : stem, stamp)
                                      .arg(++exports));
    } while (QFileInfo::exists(path));
    return path;
}

bool writeLabelFile(const QString& path, QString& why, db::Connection* conn)
{
    db::Connection& c = approval::connOr(conn);
    static const QStringList kColumns = {
        QStringLiteral("code"),  QStringLiteral("iname"), QStringLiteral("grpcode"), QStringLiteral("grpname"),
        QStringLiteral("size"),  QStringLiteral("fld1"),  QStringLiteral("fld2"),    QStringLiteral("fld3"),
        QStringLiteral("barcode"), QStringLiteral("barqty"), QStringLiteral("mrp"),  QStringLiteral("rate"),
        QStringLiteral("refno"), QStringLiteral("orderno"), QStringLiteral("odate"), QStringLiteral("acode"),
        QStringLiteral("area")};
    // A value never breaks the line or the column it stands in.
    auto cell = [](QString v) {
        for (QChar& ch : v)
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
        return v.trimmed();
    };
    // The text is completed in memory before the file is opened, so a database error returns
    // without touching path.
    QByteArray text = kColumns.join(QLatin1Char('\t')).toUtf8() + "\r\n";
    try {
        db::Recordset rs = c.openRecordset(QStringLiteral("select * from lblcoirfoam"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (const QString& col : kColumns) {
                const QVariant v = rs.value(col);
                // The date and the label count are formatted here and can hold no tab or line
                // break, so only the other columns pass through cell().
                if (col == QLatin1String("odate"))
                    values << (v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
                else if (col == QLatin1String("barqty"))
                    values << QString::number(qint64(std::nearbyint(common::toDouble(v))));
                else
                    values << cell(common::toText(v));
            }
            text += values.join(QLatin1Char('\t')).toUtf8() + "\r\n";
        }
    } catch (const vb::Error& e) {
        why = e.description();
        return false;
    }
    QSaveFile f(path);
    if (!sys::openPrivate(f, QIODevice::WriteOnly)) {
        why = f.errorString();
        return false;
    }
    // write() may take fewer bytes than asked or return -1; both count as failure. The reason is
    // read before cancelWriting() drops the temporary file.
    if (f.write(text) != text.size()) {
        why = f.errorString();
        f.cancelWriting();
        return false;
    }
    // Errors of the final flush and rename show up only here, so a complete write() is not yet
    // success.
    if (!f.commit()) {
        why = f.errorString();
        return false;
    }
    return true;
}

} // namespace billing
