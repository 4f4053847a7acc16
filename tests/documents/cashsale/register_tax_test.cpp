// A saved cash bill in both sale registers: the tax each shows is the bill's
// own tax, the lines' taxes summed and rounded once.
#include "cashsale_fixture.h"

#include "reports/salereg/RegisterBook.h"
#include "reports/salereg/SaleRegister.h"
#include "platform/vb/Rounding.h"

namespace cashsaletest {
namespace {

class SaleRegisterTaxTest : public CashSaleTest {
protected:
    void SetUp() override
    {
        CashSaleTest::SetUp();
        static const QSet<QString> wanted = {"BILLHDMA", "BILLHDUSE", "SREGGRID"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
    }
};

TEST_F(SaleRegisterTaxTest, RegistersShowTheBillsStoredTax)
{
    struct Case {
        const char* name;
        double rate;
        double storedTax;   // each of three lines at 5 %
    };
    // 3 x 3.50 = 10.50: the lines' taxes make 0.525, an exact half, which
    // goes up as the tax box shows it; 3 x 3.49 = 10.47: per-line taxes of
    // 0.17 would make 0.51 against 0.5235.
    const Case cases[] = {{"half", 3.50, 0.53}, {"below half", 3.49, 0.52}, {"above half", 3.51, 0.53}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cashsale::SaleBill s = sale({line("I1", "B1", 1, k.rate, 0, 5), line("I1", "B2", 1, k.rate, 0, 5),
                                     line("N1", "", 1, k.rate, 0, 5)});
        ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
        const double stored = number("select staxamt from StoreBill where billno = ?", {s.billNo});
        EXPECT_DOUBLE_EQ(stored, k.storedTax);

        // Bill-wise: the STaxamt cell and the 5 % pair's Tax cell.
        salereg::SaleRegisterParams p;
        p.from = p.to = billDate().date();
        p.billWise = true;
        p.fromBill = p.toBill = s.billNo;
        const salereg::SaleRegister r = salereg::runSaleRegister(p, conn());
        int taxCol = -1;
        for (int col = salereg::kFirstTaxCol; col + 1 < r.cols; col += 2)
            if (r.rows[1].cells[col] == "5")
                taxCol = col + 1;
        ASSERT_GE(taxCol, 0);
        ASSERT_GE(r.rows.size(), 3);
        const auto& bill = r.rows[2].cells;
        EXPECT_EQ(bill[salereg::cBillNo], s.billNo);
        const QString want = QString::number(k.storedTax, 'f', 2);
        EXPECT_EQ(bill[salereg::cSTax].trimmed(), want);
        EXPECT_EQ(bill[taxCol].trimmed(), want);

        // Tax-category-wise: the register book's tax amount of VAT5.
        salereg::RegisterBookParams b;
        b.tc = "SA";
        b.cap = "Sale Register";
        b.from = b.to = billDate().date();
        b.taxWise = true;
        b.wTaxCat = 9;
        b.wTaxAmt = 8;
        b.grid = salereg::loadColumnGrid("SA", conn());
        salereg::RegisterBook book = salereg::buildRegister(b, conn());
        ASSERT_EQ(book.taxCategories, QStringList{"VAT5"});
        bool found = false;
        for (book.rows.moveFirst(); !book.rows.eof(); book.rows.moveNext()) {
            if (common::toText(book.rows.value("billno")).trimmed() != s.billNo)
                continue;
            found = true;
            EXPECT_DOUBLE_EQ(vb::roundHalfUp(common::toDouble(book.rows.value("staxamt1")), 2), k.storedTax);
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace cashsaletest
