// The keys the report windows share: F5 shows and hides the panel of print
// widths from wherever the focus is, and Esc closes the window.
#include "ReportsTestEnv.h"
#include "ledger/LedgerFixture.h"
#include "Keyboard.h"

#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/ui/Registry.h"
#include "reports/WindowParts.h"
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

// Every width box of every report's panel is a figure box of one rule:
// "1e1" and "0,500" are refused with the one message, the width held before
// stays the one printed, and no refused text is remembered; a text that an
// earlier release remembered and the box refuses is not shown again.
TEST_F(WidthMemoryTest, EveryWidthBoxRefusesWhatIsNoWidthAndRemembersNoneOfIt)
{
    reports::registerStockReports();
    reports::registerLedgerReports();
    reports::registerValuationReports();
    const struct {
        const char* form;
        const char* store;   // the store box the focus starts in, when it does
        const char* typedIn; // the box the widths are typed in
        int decimals;
        bool remembers;
    } cases[] = {{"frmcancelationReport", "txtstore", "zuCanceledAmount", 2, true},
                 {"frmPOreport", "txtStoreCode", "zuIndentno", 2, true},
                 {"frmstockinhand", nullptr, "zuclbal", 0, false},
                 {"frmiledger", nullptr, "zulbalance", 0, true},
                 {"frmsummaryledger", nullptr, "lentxtrbal", 0, true},
                 {"frmexpire", nullptr, "zuAmount", 0, true},
                 {"sihandSTORE", nullptr, "zulbal", 0, true},
                 {"sihand", nullptr, "zulbal", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QMap<QString, QString> firstValues;
        QStringList keys;
        {
            // What every box shows with nothing remembered.
            QPointer<QWidget> w = ui::createForm(QString::fromLatin1(c.form));
            ASSERT_TRUE(w);
            vqtest::Keyboard::activate(w);
            for (auto* box : w->findChildren<controls::zuTextBox*>())
                if (box->parentWidget() && box->parentWidget()->isHidden() && box->parentWidget() != w) {
                    firstValues[box->objectName()] = box->text();
                    keys << common::formTagKey(w, box);
                }
            delete w.data();
        }
        ASSERT_FALSE(keys.isEmpty());
        // An earlier release kept "1e1" for every width.
        for (const QString& key : keys) {
            gDbConnection->execute(QStringLiteral("delete from tagmemo where tagname = ?"), {key});
            gDbConnection->execute(QStringLiteral("insert into tagmemo (tagname, tagtype, tagval) values (?, 'T', '1e1')"), {key});
        }
        QPointer<QWidget> w = ui::createForm(QString::fromLatin1(c.form));
        ASSERT_TRUE(w);
        vqtest::Keyboard::activate(w);
        if (c.store && vqtest::Keyboard::focused() == w->findChild<QWidget*>(QString::fromLatin1(c.store)))
            vqtest::Keyboard::type(QStringLiteral("NS"));
        vqtest::Keyboard::press(Qt::Key_F5);
        for (auto it = firstValues.cbegin(); it != firstValues.cend(); ++it) {
            auto* box = w->findChild<controls::zuTextBox*>(it.key());
            ASSERT_TRUE(box) << it.key().toStdString();
            EXPECT_TRUE(box->numeric()) << it.key().toStdString();
            EXPECT_EQ(box->text(), it.value()) << it.key().toStdString();
        }
        for (const QString& key : keys)
            gDbConnection->execute(QStringLiteral("delete from tagmemo where tagname = ?"), {key});
        auto* box = w->findChild<controls::zuTextBox*>(QString::fromLatin1(c.typedIn));
        ASSERT_TRUE(box);
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->decimals(), c.decimals);
        // The Item Ledger hides its panel as the cursor goes on to the grid: F5 shows it again.
        auto reach = [&] {
            if (!box->isVisible())
                vqtest::Keyboard::press(Qt::Key_F5);
            vqtest::Keyboard::focusOn(box);
        };
        reach();
        vqtest::Keyboard::retype(QStringLiteral("20"));
        vqtest::Keyboard::tab();
        for (const char* typed : {"1e1", "0,500"}) {
            SCOPED_TRACE(typed);
            reach();
            vqtest::Keyboard::retype(QString::fromLatin1(typed));
            dialogs->script().clearRecords();
            vqtest::Keyboard::tab();
            EXPECT_EQ(dialogs->script().messages(), QStringList{QStringLiteral("'%1' is not a number").arg(QString::fromLatin1(typed))});
            EXPECT_EQ(vqtest::Keyboard::focused(), box);
            // The print takes the width held before: no column dropped.
            EXPECT_EQ(reports::parts::widthColumns(box), 20);
        }
        // Closed with "0,500" standing in the box.
        dialogs->script().clearRecords();
        const QString key = common::formTagKey(w, box);
        w->close();
        QCoreApplication::processEvents();
        delete w.data();
        dialogs->script().clearRecords();
        auto kept = [](const QString& k) {
            return gDbConnection->scalar(QStringLiteral("select count(*) from tagmemo where tagname = ?"), {k}).toInt();
        };
        EXPECT_EQ(kept(key), 0);
        for (const QString& k : keys)
            if (k != key)
                EXPECT_EQ(kept(k), c.remembers ? 1 : 0) << k.toStdString();
        QPointer<QWidget> again = ui::createForm(QString::fromLatin1(c.form));
        ASSERT_TRUE(again);
        vqtest::Keyboard::activate(again);
        EXPECT_EQ(again->findChild<controls::zuTextBox*>(QString::fromLatin1(c.typedIn))->text(),
                  firstValues.value(QString::fromLatin1(c.typedIn)));
        delete again.data();
        for (const QString& k : keys)
            gDbConnection->execute(QStringLiteral("delete from tagmemo where tagname = ?"), {k});
    }
}

} // namespace
