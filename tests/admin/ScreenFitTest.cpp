// The administrator's windows fit a 1366x768 screen, their buttons inside.
#include "AdminToolsFixture.h"

#include "platform/ui/Registry.h"

#include <QGroupBox>
#include <memory>

namespace {

class AdminScreenFit : public AdminToolsTest {};

TEST_F(AdminScreenFit, EveryWindowFitsTheSmallScreen)
{
    // Misfits from all the windows gather in one list, so one run names them all; a name that
    // creates no form stops the test at once.
    QStringList faults;
    for (const char* name : {"systune", "frmVqStoreSysTun", "frmbillsset", "frmdistune", "frmtunsettings", "runcmd",
                             "frmImportSettings", "frmDetailError", "frmQryAnalyse", "frmdbformPrint"}) {
        std::unique_ptr<QWidget> w(ui::createForm(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        // The unique_ptr owns the window. If closing deleted it too, it would be destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Events run once after showing and again after the frames open, so that pending layout
        // work is done before anything is measured.
        QCoreApplication::processEvents();
        // The designer with its three clause frames open at once.
        for (QGroupBox* frame : w->findChildren<QGroupBox*>())
            if (frame->objectName().startsWith(QLatin1String("frame")))
                frame->show();
        QCoreApplication::processEvents();
        for (const QString& f : vqtest::screenFitFaults(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + f;
        for (const QString& c : vqtest::shortcutClashes(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + c;
        w->hide();
    }
    // Comparing with an empty list, not testing for emptiness, makes a failure print the faults
    // themselves.
    EXPECT_EQ(faults, QStringList());
}

} // namespace
