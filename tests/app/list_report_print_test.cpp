// The list reports of the master forms reach the report writer once the
// program's registration has run: the text output holds the title, the
// captions and the rows of the query with its bound value.
#include "app_fixture.h"

#include "common/globals.h"
#include "masters/ListReport.h"
#include "platform/db/Connection.h"

#include <QFile>

namespace {

class ListReportPrintTest : public AppTest {
protected:
    QString reportText() const
    {
        QFile f(home.file(QStringLiteral("report.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(ListReportPrintTest, VendorRateListIsWrittenByTheTextReport)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, NotInUse) values ('A1', 'ASPIRIN', 'G1', 4, 0)"));
    c.execute(QStringLiteral("insert into MediMast (code, name, igrp, prate, NotInUse) values ('B2', 'BANDAGE', 'G1', 7, 0)"));
    c.execute(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('V1', 'A1', 3.5)"));
    c.execute(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('V2', 'B2', 6.25)"));

    masters::ListReport rep;
    rep.outputType = 3;   // the text output with its draft preview
    rep.title = QStringLiteral("Rate list for Vendor One (V1)");
    rep.sql = QStringLiteral("select VendorItemRate.icode, MediMast.name, MediMast.prate, VendorItemRate.rate from VendorItemRate "
                             "left outer join MediMast on VendorItemRate.icode = MediMast.code where VendorItemRate.acode = ? "
                             "order by VendorItemRate.icode");
    rep.binds = {QStringLiteral("V1'; drop table MediMast --")};
    rep.columns = {{QStringLiteral("Item Code"), QStringLiteral("icode"), 10},
                   {QStringLiteral("Item Name"), QStringLiteral("name"), 20},
                   {QStringLiteral("Base Price"), QStringLiteral("prate"), 0},
                   {QStringLiteral("Vendor Price"), QStringLiteral("rate"), 12}};

    // A quote in the bound value is data: no rows, nothing dropped.
    masters::printListReport(rep);
    EXPECT_TRUE(c.tableExists(QStringLiteral("MediMast")));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("Sorry No data found"))) << script().messages().join('|').toStdString();

    script().clearRecords();
    rep.binds = {QStringLiteral("V1")};
    masters::printListReport(rep);
    for (const QString& m : script().messages())
        EXPECT_FALSE(m.contains(QLatin1String("not available"), Qt::CaseInsensitive)) << m.toStdString();
    const QString text = reportText();
    EXPECT_TRUE(text.contains(QLatin1String("Rate list for Vendor One (V1)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Item Name"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("ASPIRIN"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("3.5"))) << text.toStdString();
    // Only the vendor asked for, and the column of length 0 is left out.
    EXPECT_FALSE(text.contains(QLatin1String("BANDAGE"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Base Price"))) << text.toStdString();
}

} // namespace
