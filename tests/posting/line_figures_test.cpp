// One rule for a line's figures, held by every line writer whatever window
// sends the line: a discount or a tax per cent within 0 to 100, an MRP,
// packets and a quantity per packet not below zero, each a number. A line
// outside it is refused naming its line and field, and nothing is written.
#include "posting_fixture.h"

#include "posting/stockguard.h"
#include "posting/stockwriter.h"

#include <functional>
#include <limits>

using namespace postingtest;

namespace {

class LineFiguresTest : public PostingTest {
protected:
    QStringList written()
    {
        return {QString::number(count("StoreBillTr"))};
    }
};

struct Writer {
    const char* name;
    std::function<void(itemtr)> write;
};

} // namespace

TEST_F(LineFiguresTest, EveryLineWriterRefusesAFigureOutOfRangeAndWritesNothing)
{
    giveStock({"I1"});
    const Writer writers[] = {
        {"stock receipt", [this](itemtr l) {
             l.tc = "PU";
             l.ri = "R";
             posting::StockDocument d;
             d.tc = l.tc;
             d.billNo = l.billno;
             d.lines = {l};
             posting::writeStockDocument(conn(), d);
         }},
        {"stock issue", [this](itemtr l) {
             l.tc = "DI";
             l.ri = "I";
             posting::StockDocument d;
             d.tc = l.tc;
             d.billNo = l.billno;
             d.lines = {l};
             posting::writeStockDocument(conn(), d);
         }},
        // The bill and order writers hold their lines to it before they write.
        {"bill and order lines", [](itemtr l) { posting::requireLineNumbers({l}); }},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double itemtr::*figure;
        double value;
        const char* field;
        const char* message;
    } cases[] = {{&itemtr::Discp, 150, "discount", "Discount % of item 'I1' cannot be more than 100"},
                 {&itemtr::Discp, -5, "discount", "Discount % of item 'I1' cannot be below zero"},
                 {&itemtr::Discp, nan, "discount", "Discount % of item 'I1' is not a number"},
                 {&itemtr::TaxP, -5, "tax", "Tax % of item 'I1' cannot be below zero"},
                 {&itemtr::TaxP, 100.01, "tax", "Tax % of item 'I1' cannot be more than 100"},
                 {&itemtr::MRP, -5, "mrp", "MRP of item 'I1' cannot be below zero"},
                 {&itemtr::qty2, -2, "qty2", "of item 'I1' cannot be below zero"},
                 {&itemtr::QtyPerPack, -1, "qtyperpack", "Qty/Pack of item 'I1' cannot be below zero"}};
    int n = 0;
    for (const Writer& w : writers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + " " + c.field + " " + std::to_string(c.value));
            itemtr l = line(QStringLiteral("LF%1").arg(++n), "PU", "R", "I1", 2, 5);
            l.Discp = 10;
            l.TaxP = 5;
            l.MRP = 8;
            l.QtyPerPack = 1;
            l.*c.figure = c.value;
            const QStringList before = written();
            try {
                w.write(l);
                ADD_FAILURE() << "saved";
            } catch (const posting::StockRefused& e) {
                EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.message))) << e.description().toStdString();
                EXPECT_EQ(e.place().line, 0);
                EXPECT_EQ(e.place().column, QString::fromLatin1(c.field));
            }
            EXPECT_EQ(written(), before);
        }

    // The edges are a line's own: no per cent, every per cent, nothing at all.
    for (const Writer& w : writers)
        for (const auto& [disc, tax] : {std::pair{0.0, 100.0}, std::pair{100.0, 0.0}}) {
            SCOPED_TRACE(std::string(w.name) + " edges");
            itemtr l = line(QStringLiteral("LF%1").arg(++n), "PU", "R", "I1", 2, 5);
            l.Discp = disc;
            l.TaxP = tax;
            l.qty2 = 0;
            EXPECT_NO_THROW(w.write(l));
        }
}
