// The keys the report windows share: F5 shows and hides the panel of print
// widths from wherever the focus is, and Esc closes the window.
#include "ReportsTestEnv.h"
#include "Keyboard.h"

#include "platform/ui/Registry.h"
#include "reports/stock/register_stock.h"
#include "reports/valuation/register_valuation.h"

#include <QApplication>
#include <QPointer>

namespace {

class WidthPanelKeysTest : public rtest::ReportsTest {};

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

} // namespace
