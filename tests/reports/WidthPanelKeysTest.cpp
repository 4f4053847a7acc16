// The keys the report windows share: F5 shows and hides the panel of print
// widths from wherever the focus is, and Esc closes the window.
#include "ReportsTestEnv.h"
#include "ledger/LedgerFixture.h"
#include "Keyboard.h"

#include "platform/ui/Registry.h"
#include "reports/ledger/register_ledger.h"
#include "reports/stock/register_stock.h"
#include "reports/valuation/register_valuation.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

class WidthPanelKeysTest : public rtest::ReportsTest {};
// With the tables the windows read and remember their values in.
class WidthMemoryTest : public ledgertest::LedgerTest {};

TEST_F(WidthPanelKeysTest, F5TogglesTheWidthPanelAndEscCloses)
{
    reports::registerStockReports();
    reports::registerValuationReports();
    const struct {
        const char* form;
        const char* panel;
    } cases[] = {{"frmcancelationReport", "lblAdjustWidth"},
                 {"frmPOreport", "lblAdjustWidth"},
                 {"frmstockinhand", "adjustWidthframe"},
                 {"frmexpire", "adjustWidthFrame"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<QWidget> w = ui::createForm(QString::fromLatin1(c.form));
        ASSERT_TRUE(w);
        vqtest::Keyboard::activate(w);
        auto* panel = w->findChild<QWidget*>(QString::fromLatin1(c.panel));
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->isVisible());
        vqtest::Keyboard::press(Qt::Key_F5);
        EXPECT_TRUE(panel->isVisible());
        vqtest::Keyboard::press(Qt::Key_F5);
        EXPECT_FALSE(panel->isVisible());
        vqtest::Keyboard::esc();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        delete w.data();
    }
}

// Every print width typed into the panel comes back when the window is
// opened again after Esc closed it.
TEST_F(WidthMemoryTest, EveryWidthComesBackAtTheNextOpening)
{
    reports::registerStockReports();
    reports::registerLedgerReports();
    const struct {
        const char* form;
        const char* store;   // the store box the focus starts in, when it does
        QStringList boxes;
    } cases[] = {{"frmcancelationReport", "txtstore",
                  {"zuBillNo", "zuBillDate", "zuCanceledAmount", "zuCanceledBy", "zuCanceledDAte", "zuCancelResion"}},
                 {"frmExpiredMedicineReport", nullptr,
                  {"Icode", "Iname", "BatchNo", "ExpiryDt", "Rate", "BalQty", "amount", "expSt", "rateSt"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QStringList typed;
        {
            QPointer<QWidget> w = ui::createForm(QString::fromLatin1(c.form));
            ASSERT_TRUE(w);
            vqtest::Keyboard::activate(w);
            if (c.store) {   // a blank store opens the store list when left
                ASSERT_EQ(vqtest::Keyboard::focused(), w->findChild<QWidget*>(QString::fromLatin1(c.store)));
                vqtest::Keyboard::type(QStringLiteral("NS"));
            }
            vqtest::Keyboard::press(Qt::Key_F5);
            int width = 21;
            for (const QString& name : c.boxes) {
                auto* box = w->findChild<QLineEdit*>(name);
                ASSERT_TRUE(box) << name.toStdString();
                vqtest::Keyboard::fill(box, QString::number(width));
                EXPECT_EQ(box->text().toDouble(), width++) << name.toStdString();
                typed << box->text();
            }
            vqtest::Keyboard::esc();
            QCoreApplication::processEvents();
            ASSERT_TRUE(w.isNull() || !w->isVisible());
            delete w.data();
        }
        QPointer<QWidget> again = ui::createForm(QString::fromLatin1(c.form));
        ASSERT_TRUE(again);
        vqtest::Keyboard::activate(again);
        QStringList back;
        for (const QString& name : c.boxes)
            back << again->findChild<QLineEdit*>(name)->text();
        EXPECT_EQ(back, typed);
        delete again.data();
    }
}

} // namespace
