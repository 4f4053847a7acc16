#include "reports/stock/StoreLookups.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "posting/billbase.h"
#include "reports/PrintReport.h"

namespace stockrep {

namespace {

const QDateTime kZeroDate(QDate(1899, 12, 30), QTime(0, 0));

db::Recordset open(const QString& sql, const QVariantList& binds = {})
{
    return gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

QString text(db::Recordset& rs, int i)
{
    return common::toText(rs.value(i));
}

QDateTime date(db::Recordset& rs, int i)
{
    const QVariant v = rs.value(i);
    return v.isNull() ? kZeroDate : common::toDate(v, kZeroDate);
}

} // namespace

QVector<ServiceRow> searchServices(const QString& codeLike, const QString& nameLike)
{
    // The fragments are data: they go in as binds, as typed.
    QString sql = QStringLiteral("select medimast.code, medimast.name, dmast.name as department from medimast "
                                 "left outer join dmast on medimast.grp = dmast.code where 2=2");
    QVariantList binds;
    if (!codeLike.trimmed().isEmpty()) {
        sql += QStringLiteral(" and medimast.code like ?");
        binds << QStringLiteral("%") + codeLike + QStringLiteral("%");
    }
    if (!nameLike.trimmed().isEmpty()) {
        sql += QStringLiteral(" and medimast.name like ?");
        binds << QStringLiteral("%") + nameLike + QStringLiteral("%");
    }
    sql += QStringLiteral(" order by medimast.name");
    QVector<ServiceRow> out;
    for (db::Recordset rs = open(sql, binds); !rs.eof(); rs.moveNext())
        out.push_back({text(rs, 0), text(rs, 1), text(rs, 2)});
    return out;
}

QVector<GodownRow> godownBalances(const QString& icode, const QDate& asOn, bool allGodowns)
{
    const QString sql = QStringLiteral("select godowncode, (select max(name) from GodownMast where GodownMast.code = "
                                       "billtr.godowncode) as GodownName, sum(billtr.qty * %1) as Balance from billtr "
                                       "where icode = ? and %2 < %3 group by godowncode")
                            .arg(common::riCondition(QString()), QStringLiteral("billtr.date"),
                                 // the whole day, its last minute included
                                 common::sqlDateTime(QDateTime(asOn.addDays(1), QTime(0, 0))));
    QVector<GodownRow> out;
    for (db::Recordset rs = open(sql, {icode}); !rs.eof(); rs.moveNext())
        out.push_back({text(rs, 0), text(rs, 1), common::toDouble(rs.value(2))});
    if (allGodowns) {
        for (db::Recordset rs = open(QStringLiteral("Select code,Name from Godownmast order by name")); !rs.eof();
             rs.moveNext()) {
            const QString code = text(rs, 0);
            bool listed = false;
            for (const GodownRow& g : out)
                listed = listed || g.code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0;
            if (!listed)
                out.push_back({code, text(rs, 1), 0});
        }
    }
    return out;
}

const QVector<CancelKind>& cancelKinds()
{
    static const QVector<CancelKind> kinds = {
        {"Goods Receipt Notes", "PU", false},        {"Issue to Department", "DI", false},
        {"Receive from Department", "DR", false},    {"Issue to Job Work", "FI", false},
        {"Receive from Job Work", "JR", false},      {"Purchase Return", "PR", false},
        {"Indent Issue to Store", "II", true},       {"Indent Issue from Department", "ID", true},
    };
    return kinds;
}

QVector<CancelRow> cancelledDocuments(const QString& store, int kind, const QDate& from, const QDate& to,
                                      bool byCancelDate)
{
    QVector<CancelRow> out;
    if (kind < 0 || kind >= cancelKinds().size())
        return out;
    const CancelKind& k = cancelKinds()[kind];
    const QString table = k.indent ? QStringLiteral("indentm") : QStringLiteral("StoreBill");
    const QString entry = k.indent ? QStringLiteral("bdate") : QStringLiteral("storedate");
    const QString basis = byCancelDate ? QStringLiteral("canceldate") : entry;
    // Whole days: from the first midnight up to the one after the To day.
    const QString sql = QStringLiteral("select billno, %1 as bdate, orgramt, canceldate, canceluser, cancelreason from %2 "
                                       "where billcancel = 1 and gcode = ? and tc = ? and %3 >= %4 and %3 < %5")
                            .arg(entry, table, basis, common::sqlDateTime(QDateTime(from, QTime(0, 0))),
                                 common::sqlDateTime(QDateTime(to.addDays(1), QTime(0, 0))));
    for (db::Recordset rs = open(sql, {store.trimmed(), QString::fromLatin1(k.tc)}); !rs.eof(); rs.moveNext())
        out.push_back({text(rs, 0), date(rs, 1), common::toDouble(rs.value(2)), text(rs, 4), date(rs, 3), text(rs, 5)});
    return out;
}

bool printCancellations(int outputType, const QVector<CancelRow>& rows, const CancelPrintWidths& w,
                        const QString& kindCaption, const QString& storeName, const QString& storeCode,
                        const QString& basisLine)
{
    db::Recordset rs;
    rs.appendField(QStringLiteral("BillNo"), db::FieldType::Char, 10);
    rs.appendField(QStringLiteral("BillDate"), db::FieldType::Date);
    rs.appendField(QStringLiteral("CanceledAmount"), db::FieldType::Double);
    rs.appendField(QStringLiteral("CanceledBy"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("CanceledDate"), db::FieldType::Date);
    rs.appendField(QStringLiteral("CanceledReason"), db::FieldType::VarChar, 250);
    rs.openInMemory();
    for (const CancelRow& r : rows) {
        if (r.billno.isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, r.billno);
        rs.setValue(1, r.entryDate);
        rs.setValue(2, r.originalAmount);
        rs.setValue(3, r.user);
        rs.setValue(4, r.cancelDate);
        rs.setValue(5, r.reason);
        rs.update();
    }
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("Id. no"), QStringLiteral("billno"), w.billno);
    common::addPrintColumn(cols, QStringLiteral("Entry date"), QStringLiteral("billdate"), w.billDate);
    common::addPrintColumn(cols, QStringLiteral("Original Amount"), QStringLiteral("CanceledAmount"), w.amount);
    common::addPrintColumn(cols, QStringLiteral("Canceled By"), QStringLiteral("CanceledBy"), w.user);
    common::addPrintColumn(cols, QStringLiteral("Cancellation Date"), QStringLiteral("CanceledDate"), w.cancelDate);
    common::addPrintColumn(cols, QStringLiteral("Reason"), QStringLiteral("CanceledReason"), w.reason);
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Data not found"));
        return false;
    }
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Cancellation Report for ") + kindCaption;
    def.repohd[1] = QStringLiteral("for store ") + storeName + QStringLiteral("(") + storeCode.trimmed() + QStringLiteral(")");
    def.repohd[2] = basisLine;
    rs.moveFirst();
    common::printReport(outputType, cols, rs, def);
    return true;
}

QVector<IndentRow> indentsOfOrder(const QString& store, const QString& order)
{
    QStringList numbers;
    for (db::Recordset rs = open(QStringLiteral("select distinct IndentCode from ordertr where billno = ?"), {order});
         !rs.eof(); rs.moveNext())
        numbers << text(rs, 0);
    QVector<IndentRow> out;
    // An order without indent numbers took in no indent.
    if (numbers.isEmpty())
        return out;
    QVariantList binds{store.trimmed()};
    QStringList marks;
    for (const QString& n : numbers) {
        marks << QStringLiteral("?");
        binds << n;
    }
    const QString sql = QStringLiteral(
        "select IndentM.billno, IndentM.bdate, IndentM.patno, IndentM.tc, IndentM.indentdesc, "
        "(select max(Patient.Name) from Patient where Patient.code = Bills.pcode) as patname, "
        "(select max(department.name) from department where department.code = IndentM.indto) as depname, "
        "(select max(VqStore.name) from VqStore where VqStore.code = IndentM.indto) as storename "
        "from IndentM left outer join Bills on IndentM.patno = Bills.patno "
        "where IndentM.tc in ('II','ID') and IndentM.gcode = ? and IndentM.billno in (%1)")
                            .arg(marks.join(QLatin1Char(',')));
    for (db::Recordset rs = open(sql, binds); !rs.eof(); rs.moveNext()) {
        const QString tc = text(rs, 3).trimmed().toUpper();
        out.push_back({text(rs, 0), date(rs, 1),
                       tc == QLatin1String("ID") ? text(rs, 6) : tc == QLatin1String("II") ? text(rs, 7) : QString(),
                       text(rs, 2), text(rs, 5), text(rs, 4)});
    }
    return out;
}

bool printIndentsOfOrder(int outputType, const QVector<IndentRow>& rows, const IndentPrintWidths& w,
                         const QString& order)
{
    db::Recordset rs;
    rs.appendField(QStringLiteral("Sno"), db::FieldType::Double);
    rs.appendField(QStringLiteral("IndentNo"), db::FieldType::Char, 50);
    rs.appendField(QStringLiteral("Date"), db::FieldType::Date);
    rs.appendField(QStringLiteral("Department"), db::FieldType::VarChar, 150);
    rs.appendField(QStringLiteral("IPDNo"), db::FieldType::Char, 50);
    rs.appendField(QStringLiteral("PatientName"), db::FieldType::VarChar, 150);
    rs.appendField(QStringLiteral("Remark"), db::FieldType::VarChar, 250);
    rs.openInMemory();
    int n = 0;
    for (const IndentRow& r : rows) {
        if (r.billno.isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, double(++n));
        rs.setValue(1, r.billno);
        rs.setValue(2, r.date);
        rs.setValue(3, r.department);
        rs.setValue(4, r.patno);
        rs.setValue(5, r.patient);
        rs.setValue(6, r.remark);
        rs.update();
    }
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("S No."), QStringLiteral("(sno)"), w.sno);
    common::addPrintColumn(cols, QStringLiteral("Indent No"), QStringLiteral("IndentNo"), w.indentNo);
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("Date"), w.date);
    common::addPrintColumn(cols, QStringLiteral("Department"), QStringLiteral("Department"), w.department);
    common::addPrintColumn(cols, QStringLiteral("IPD no."), QStringLiteral("ipdno"), w.ipdNo);
    common::addPrintColumn(cols, QStringLiteral("Patient Name"), QStringLiteral("PatientName"), w.patient);
    common::addPrintColumn(cols, QStringLiteral("Remark"), QStringLiteral("remark"), w.remark);
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Data not found"));
        return false;
    }
    QDateTime orderDate = kZeroDate;
    QString supplier;
    {
        db::Recordset o = open(QStringLiteral("select acode, storedate from orderm where billno = ? and tc = 'PE'"), {order});
        if (!o.eof()) {
            supplier = text(o, 0);
            orderDate = date(o, 1);
        }
    }
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("Purchase Order No. ") + order + QStringLiteral(" Dated ")
                    + vb::format(QVariant(orderDate.date()));
    def.repohd[1] = QStringLiteral("Vendor ") + common::getFieldByCode(supplier, QStringLiteral("client"))
                    + QStringLiteral("(") + supplier.trimmed() + QStringLiteral(")");
    rs.moveFirst();
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace stockrep
