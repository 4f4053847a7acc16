// Issue to Factory saved with an item code box open: the code's list left
// with Esc stops the save there, nothing stored, whether OK was pressed by
// its key or clicked; the line the list blanked is shown blank, and the next
// OK saves every line the grid shows, no other.
#include "production_fixture.h"

#include "GridKeys.h"
#include "KeySequences.h"

#include <QTest>

namespace productiontest {
namespace {

class ProductionCodeOpenSave : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        // Stock for every case's issue.
        receive("GRA0000002", {{"I1", "B1", 1000, 20}, {"I1", "B2", 1000, 20}, {"M2", "C1", 1000, 30}});
        script().clearRecords();
    }
};

TEST_F(ProductionCodeOpenSave, TheListsEscStopsTheSaveAndTheNextSavesTheLinesShown)
{
    using vqtest::Keyboard;
    const struct {
        const char* typed;
        bool click;
    } cases[] = {{"N", false}, {"ZZ", false}, {"N", true}, {"ZZ", true}};
    int docNo = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.typed) + (k.click ? " OK clicked" : " OK by its key"));
        frmisrcprod* f = openForm("FI");
        ASSERT_TRUE(f);
        keyInHeader(f, QStringLiteral("FI%1").arg(++docNo, 4, 10, QLatin1Char('0')));
        const struct {
            const char* item;
            const char* batch;
            double qty;
        } lines[] = {{"I1", "B1", 4}, {"I1", "B2", 2}, {"M2", "C1", 3}};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                nextLine(f);
            keyInLine(QString::fromLatin1(lines[i].item), QString::fromLatin1(lines[i].batch), lines[i].qty);
        }
        ui::FlexGrid* g = f->MSHFlexGrid1;
        ASSERT_EQ(f->cellText(3, "qty"), "3") << messages().join('|').toStdString();
        const long before = count("StoreBill", "tc = 'FI'");
        const long linesBefore = count("StoreBillTr", "tc = 'FI'");
        script().clearRecords();
        Keyboard::clickCell(g, 2, 0);
        vqtest::clerkPause();
        Keyboard::type(QString::fromLatin1(k.typed));
        ASSERT_TRUE(vqtest::focusedLineEdit()) << Keyboard::focusPath().toStdString();
        Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::esc(); });
        if (k.click) {
            QTest::mouseClick(f->CMDOK, Qt::LeftButton);
            QApplication::processEvents();
        } else {
            Keyboard::pressButton(f->CMDOK);
        }
        EXPECT_FALSE(messages().contains("Entries saved")) << messages().join('|').toStdString();
        EXPECT_EQ(count("StoreBill", "tc = 'FI'"), before);
        EXPECT_EQ(count("StoreBillTr", "tc = 'FI'"), linesBefore);
        EXPECT_TRUE(f->isEntering());
        // The list left without an item: the line shows no item.
        EXPECT_EQ(g->textMatrix(2, 0).trimmed(), "");

        script().clearRecords();
        Keyboard::pressButton(f->CMDOK);
        ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
        const QString no = common::toText(conn().scalar("select max(billno) from StoreBill where tc = 'FI'")).trimmed();
        QStringList saved;
        for (const vqtest::SequenceLine& l : vqtest::savedStockLines(conn(), QStringLiteral("FI"), no))
            saved << QStringLiteral("%1 %2").arg(l.code).arg(l.qty);
        EXPECT_EQ(saved, (QStringList{"I1 4", "M2 3"}));
    }
}

} // namespace
} // namespace productiontest
