// The administrator's windows fit a 1366x768 screen, their buttons inside.
#include "AdminToolsFixture.h"

#include "platform/ui/Registry.h"

#include <memory>

namespace {

class AdminScreenFit : public AdminToolsTest {};

TEST_F(AdminScreenFit, EveryWindowFitsTheSmallScreen)
{
    QStringList faults;
    for (const char* name : {"systune", "frmVqStoreSysTun", "frmbillsset", "frmdistune", "frmtunsettings", "runcmd",
                             "frmImportSettings", "frmDetailError", "frmQryAnalyse"}) {
        std::unique_ptr<QWidget> w(ui::createForm(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QCoreApplication::processEvents();
        for (const QString& f : vqtest::screenFitFaults(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + f;
        for (const QString& c : vqtest::shortcutClashes(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + c;
        w->hide();
    }
    EXPECT_EQ(faults, QStringList());
}

} // namespace
