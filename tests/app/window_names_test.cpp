// The store document windows' tables of names hold true: each row's menu
// command stands in the menu under the row's caption, and run from the main
// window it opens the row's class, of the row's kind, under the row's
// registry key.
#include "app_fixture.h"

#include "documents/grn/register_grn.h"
#include "documents/jobwork/register_jobwork.h"
#include "documents/production/bytc/frmTcDoc.h"
#include "documents/production/register_production.h"
#include "documents/purchase/register_purchase.h"
#include "documents/storedocs/windownames.h"
#include "documents/transfers/transferforms.h"
#include "platform/ui/Registry.h"
#include "session/menus.h"

#include <QMdiSubWindow>

namespace {

class WindowNames : public AppTest {};

TEST_F(WindowNames, EveryRowLeadsFromItsMenuCaptionToItsClass)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    QList<storedocs::WindowName> rows = storedocs::storeDocWindows();
    rows << transfers::transferWindows() << jobwork::jobWorkWindows() << production::productionWindows()
         << prodbytc::tcDocWindows() << grn::grnWindows() << purchase::purchaseWindows();
    for (const storedocs::WindowName& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        const QString cls = QString::fromLatin1(row.className);
        SCOPED_TRACE(key.toStdString() + " " + row.command);
        // The key builds the row's class.
        std::unique_ptr<QWidget> made(ui::createForm(key));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), cls);
        made.reset();
        if (!*row.command)
            continue;
        const session::MenuEntry* entry = session::findMenuEntry(QString::fromLatin1(row.command));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(QString::fromLatin1(entry->caption).remove(QLatin1Char('&')), QString::fromLatin1(row.caption));
        // The command, from a main window of its own, opens one window of the class.
        auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
        ASSERT_NE(main, nullptr);
        main->show();
        script().clearRecords();
        session::runMenuCommand(QString::fromLatin1(row.command), main);
        QCoreApplication::processEvents();
        QList<QWidget*> opened;
        for (QWidget* w : QApplication::allWidgets())
            if (QString::fromLatin1(w->metaObject()->className()) == cls)
                opened << w;
        ASSERT_EQ(opened.size(), 1) << script().messages().join(" | ").toStdString();
        if (*row.tc)
            EXPECT_EQ(opened.first()->property("tc").toString().trimmed().toUpper(), QString::fromLatin1(row.tc));
        closeAllWindows();
    }
}

} // namespace
