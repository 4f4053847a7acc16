// The tables of window names hold true: each row's key builds the row's
// class, its menu command stands in the menu under the row's caption, and
// run from a main window the command opens one window of the row's class,
// of the row's kind, under the row's registry key.
#include "app_fixture.h"

#include "Keyboard.h"

#include "accounts/register_accounts.h"
#include "accounts/reports/register_trial.h"
#include "documents/grn/register_grn.h"
#include "documents/indents/register_indents.h"
#include "documents/orderedit/register_orderedit.h"
#include "documents/jobwork/register_jobwork.h"
#include "documents/patientissue/register_patientissue.h"
#include "documents/production/bytc/frmTcDoc.h"
#include "documents/production/register_production.h"
#include "documents/purchase/register_purchase.h"
#include "documents/storedocs/windownames.h"
#include "documents/transfers/transferforms.h"
#include "masters/register_store_masters.h"
#include "platform/ui/Registry.h"
#include "reports/graphic/register_graphic.h"
#include "reports/ledger/register_ledger.h"
#include "reports/registers/register_registers.h"
#include "reports/salereg/register_salereg.h"
#include "reports/stock/register_stock.h"
#include "reports/valuation/register_valuation.h"
#include "session/menus.h"
#include "store/tags/tagforms.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

namespace {

using Keys = vqtest::Keyboard;

class WindowNames : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        gUserName = QStringLiteral("BOSS");
        gUserRole = QStringLiteral("MANAGER");
        gStoreGroup = QStringLiteral("CS");
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    }

    // A window the forms registry made while a command ran.
    struct Made {
        QString key;
        QString className;
        QPointer<QWidget> window;
    };

    // What the clerk answers first, for the commands that ask before they open.
    using Prepare = std::function<void(const QString& command)>;

    void checkRows(const QList<session::WindowName>& rows, const Prepare& prepare = {})
    {
        // Each key's factory is watched, so what a command opens is known by
        // the key it asked for, a modal form closed again included.
        QList<Made> made;
        QHash<QString, std::pair<QString, ui::FormFactory>> originals;   // by the key folded
        // The registry gets its own factories back however the check ends.
        struct Restore {
            const QHash<QString, std::pair<QString, ui::FormFactory>>& originals;
            ~Restore()
            {
                for (const auto& [key, factory] : originals)
                    ui::formRegistry().add(key, factory);
            }
        } restore{originals};
        for (const session::WindowName& row : rows) {
            const QString key = QString::fromLatin1(row.key);
            if (originals.contains(key.toLower()))
                continue;
            const auto original = ui::formRegistry().find(key);
            ASSERT_TRUE(original.has_value()) << row.key;
            originals.insert(key.toLower(), {key, *original});
            ui::formRegistry().add(key, [&made, key, f = *original](QWidget* parent) -> QWidget* {
                QWidget* w = f(parent);
                made.append({key, w ? QString::fromLatin1(w->metaObject()->className()) : QString(), w});
                return w;
            });
        }
        for (const session::WindowName& row : rows) {
            const QString key = QString::fromLatin1(row.key);
            const QString cls = QString::fromLatin1(row.className);
            const QString command = QString::fromLatin1(row.command);
            SCOPED_TRACE(key.toStdString() + " " + row.command);
            // The key builds the row's class.
            std::unique_ptr<QWidget> built(ui::createForm(key));
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(QString::fromLatin1(built->metaObject()->className()), cls);
            built.reset();
            if (command.isEmpty())
                continue;
            const session::MenuEntry* entry = session::findMenuEntry(command);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(QString::fromLatin1(entry->caption).remove(QLatin1Char('&')), QString::fromLatin1(row.caption));
            // The command, from a main window of its own, opens one window of the class.
            auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
            ASSERT_NE(main, nullptr);
            main->show();
            script().clearRecords();
            if (prepare)
                prepare(command);
            made.clear();
            session::runMenuCommand(command, main);
            QCoreApplication::processEvents();
            QList<Made> opened;
            for (const Made& m : made)
                if (m.key.compare(key, Qt::CaseInsensitive) == 0)
                    opened << m;
            ASSERT_EQ(opened.size(), 1) << script().messages().join(" | ").toStdString();
            EXPECT_EQ(opened.first().className, cls);
            // A window that says its kind is asked; the other windows keep it as tc.
            if (*row.tc && opened.first().window) {
                const auto* kinded = dynamic_cast<const session::KindShown*>(opened.first().window.data());
                const QString tc = kinded ? kinded->shownKind() : opened.first().window->property("tc").toString();
                EXPECT_EQ(tc.trimmed().toUpper(), QString::fromLatin1(row.tc));
            }
            closeAllWindows();
        }
    }
};

TEST_F(WindowNames, EveryRowLeadsFromItsMenuCaptionToItsClass)
{
    QList<storedocs::WindowName> rows = storedocs::storeDocWindows();
    rows << transfers::transferWindows() << jobwork::jobWorkWindows() << production::productionWindows()
         << prodbytc::tcDocWindows() << grn::grnWindows() << purchase::purchaseWindows()
         << patientissue::patientIssueWindows() << orderedit::orderEditWindows() << store::tagWindows();
    checkRows(rows);
}

// Every table of the report windows and of the windows the report menu opens.
QList<session::WindowName> allReportRows()
{
    QList<session::WindowName> rows = reports::ledgerReportWindows();
    rows << reports::stockReportWindows() << reports::valuationReportWindows() << reports::saleRegisterWindows()
         << registers::registerReportWindows() << cmnform::trialReportWindows() << cmnform::accountWindows()
         << patientissue::patientReportWindows() << indents::indentWindows() << masters::storeMasterReportWindows()
         << graphic::graphicWindows();
    return rows;
}

// Each command of the report menu that the layout shows stands in exactly
// one row of the tables (which the test below runs from the menu).
TEST_F(WindowNames, EveryReportMenuCommandHasOneRow)
{
    QList<session::WindowName> rows = allReportRows();
    rows << orderedit::orderEditWindows() << store::tagWindows() << storedocs::storeDocWindows()
         << transfers::transferWindows() << jobwork::jobWorkWindows() << production::productionWindows()
         << prodbytc::tcDocWindows() << grn::grnWindows() << purchase::purchaseWindows()
         << patientissue::patientIssueWindows();
    QStringList missing;
    int commands = 0;
    for (const session::MenuEntry& entry : session::menuEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        if (entry.depth == 0 || entry.layoutHidden || session::isSubmenu(name))
            continue;
        QString top = name;
        while (!session::parentEntry(top).isEmpty())
            top = session::parentEntry(top);
        if (top != QLatin1String("mnureports"))
            continue;
        ++commands;
        int found = 0;
        for (const session::WindowName& row : rows)
            if (name.compare(QString::fromLatin1(row.command), Qt::CaseInsensitive) == 0)
                ++found;
        if (found != 1)
            missing << QStringLiteral("%1 (%2 rows)").arg(name).arg(found);
    }
    EXPECT_GT(commands, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(WindowNames, EveryReportRowLeadsFromItsMenuCaptionToItsClass)
{
    QList<session::WindowName> rows = allReportRows();
    // The outstanding bills are of a ledger chosen from the list first.
    conn().execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp) values ('SUP9', 'Supplier Nine', "
                                  "'SUNDRY', 'CREDITORS')"));
    checkRows(rows, [this](const QString& command) {
        if (command == QLatin1String("mnuoutstanding"))
            Keys::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keys::typeEnter(QStringLiteral("Supplier")); });
    });
}

} // namespace
