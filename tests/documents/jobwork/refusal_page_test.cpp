// The job-work window's own check before the save, from either page: the
// refusal brings the Items page forward with the named cell current and the
// grid focused, so the figure typed next replaces the quantity.
#include "jobwork_fixture.h"

#include "DocumentPages.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include <QTabWidget>

using namespace jobworktest;
using jobwork::frmFactRI;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;
using vqtest::clerkTypes;

TEST_F(JobWorkTest, StockRefusalFromEitherPageLandsTheNextKeyInTheQuantity)
{
    for (const auto& p : vqtest::kDocumentPages) {
        SCOPED_TRACE(p.page);
        frmFactRI f;
        startByKeys(f, "FI");
        batchByKeys(0);
        Keyboard::typeEnter("I1");
        walkTo(f, frmStoreDoc::cQty);
        clerkTypes("11");
        Keyboard::enter();
        Keyboard::press(p.key);
        auto* tabs = f.findChild<QTabWidget*>("tab1");
        ASSERT_EQ(tabs->currentIndex(), p.index);
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
        EXPECT_TRUE(messages().at(0).startsWith("Item Code = 'I1'")) << messages().at(0).toStdString();
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(std::pair(f.grid()->row(), f.grid()->col()), std::pair(1, int(frmStoreDoc::cQty)));
        EXPECT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
        clerkTypes("2");
        Keyboard::enter();
        EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cQty), "2");
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(messages(), QStringList{"Entries saved"});
        EXPECT_EQ(savedLines(text(f, "bno")).size(), 1);
        EXPECT_TRUE(savedLines(text(f, "bno")).value(0).startsWith("I1|B1|I|2|")) << savedLines(text(f, "bno")).join(";").toStdString();
        f.close();
    }
}
