// The printable heads of a bill in tmpbillprn, in print order.
#include "accounts_fixture.h"

#include "accounts/billprinttable.h"
#include "reports/DocPrintOpeners.h"

using namespace accountstest;

namespace {

class BillPrintTable : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("billhd"))
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable(first::schema::columns_billhdma_1(), "billhdma");
        common::createOrAlterTable(first::schema::columns_billhduse_1(), "billhduse");
        conn().execute("insert into billhdma (code, name) values ('FRT', 'Freight')");
        conn().execute("insert into billhdma (code, name) values ('EXDUTY', 'Excise')");
        cmnform::createBillPrintTable();
    }
    void head(const char* tc, const char* code, double amt, int pos = 0)
    {
        conn().execute("insert into billhd (billno, tc, hcode, amtval, amtp, drcr) values ('B1', ?, ?, ?, 2, 'D')",
                       {QString::fromLatin1(tc), QString::fromLatin1(code), amt});
        if (pos != 0)
            conn().execute("insert into billhduse (bcode, tc, POS) values (?, ?, ?)",
                           {QString::fromLatin1(code), QString::fromLatin1(tc), pos});
    }
    QStringList rows(const char* tc)
    {
        cmnform::fillBillPrintTable("B1", QString::fromLatin1(tc));
        db::Recordset rs = conn().openRecordset("select *  from tmpbillprn order by pos");
        return rowsOf(rs, {"hcode", "name", "amtval", "pos"});
    }
};

TEST_F(BillPrintTable, HeadsInPrintOrder)
{
    head("SA", "DISC", 50, 5);
    head("SA", "FRT", 20, 2);
    head("SA", "PACK", 7);
    head("SA", "INS", 3);
    head("SA", "NIL", 0, 1);
    head("SA", " exduty", 120);
    head("SA", "EXDUTYRT", 12);
    // Freight under its name, others under their codes; no excise on a sale by default.
    EXPECT_EQ(rows("SA"), (QStringList{"FRT|Freight|20|2", "DISC|DISC|50|5", "PACK|PACK|7|6", "INS|INS|3|7"}));
    setSetting("syisaddexam", "Y");
    EXPECT_EQ(rows("SA").filter("exduty").size(), 1);
    EXPECT_EQ(rows("SA").filter("EXDUTYRT").size(), 0);
}

TEST_F(BillPrintTable, NegativePlacesAndExciseOfOtherKinds)
{
    head("PU", "FRT", 20, -2);
    head("PU", "PACK", 7);
    head("PU", "INS", 3);
    head("PU", "EXDUTY", 9);
    // Heads without a place follow the highest place of the table, which counts their own 0.
    EXPECT_EQ(rows("PU"), (QStringList{"FRT|Freight|20|-2", "PACK|PACK|7|1", "INS|INS|3|2", "EXDUTY|Excise|9|3"}));
    head("CS", "EXDUTY", 9);
    setSetting("syisaddexam", "Y");
    EXPECT_TRUE(rows("CS").isEmpty());
}

TEST_F(BillPrintTable, OneCopyPerNonBlankCaption)
{
    QStringList printed;
    reports::registerDocPrintOpener("cmnform.printBillCrystal", [&](const reports::DocPrintRequest& r) {
        printed << r.docNo + "/" + r.copyCaption + (r.preview ? "/preview" : "");
    });
    cmnform::printBillCopies("B1", "SA", {"Original", "  ", "", "Duplicate", "Triplicate"});
    EXPECT_EQ(printed, (QStringList{"B1/Original", "B1/Duplicate", "B1/Triplicate"}));
    reports::registerDocPrintOpener("cmnform.printBillCrystal", {});
}

} // namespace
