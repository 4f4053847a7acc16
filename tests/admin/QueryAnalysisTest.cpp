// Analyze Query: the first command starts a recording, the second ends it
// and opens the viewer on what was recorded, newest first, slow ones red.
#include "AdminToolsFixture.h"

#include "admin/console/frmQryAnalyse.h"
#include "common/querylog.h"
#include "common/settings.h"
#include "platform/ui/FlexGrid.h"
#include "session/menus.h"

#include <QPointer>

namespace {

// Runs the same menu command twice, with timings logged in between, and checks the viewer that the
// second run opens. The switch gQueryAnalysisOn carries the state between the two commands, and
// the rows shown come from the table qynQueryAnalyse.
class QueryAnalysisTest : public AdminToolsTest {
protected:
    frmQryAnalyse* viewer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmQryAnalyse*>(w); v && v->isVisible())
                return v;
        return nullptr;
    }
};

TEST_F(QueryAnalysisTest, TheSecondCommandShowsWhatWasRecorded)
{
    session::runMenuCommand(QStringLiteral("mnuanalquery"));
    ASSERT_TRUE(gQueryAnalysisOn);
    EXPECT_EQ(viewer(), nullptr);
    common::logQueryTiming(QStringLiteral("select 'slow'"), 2.01, 0);
    // Exactly 2 is not slow: only the 2.01 above it turns red.
    common::logQueryTiming(QStringLiteral("select 'just fast'"), 2, 0);
    // Reading a tuning value is recorded too, but it is listed in fg2 apart from the queries.
    common::getTuningValue(QStringLiteral("sytop"));
    session::runMenuCommand(QStringLiteral("mnuanalquery"));
    EXPECT_FALSE(gQueryAnalysisOn);
    QPointer<frmQryAnalyse> v = viewer();
    ASSERT_TRUE(v);
    Keys::activate(v);
    // The heading and the two queries; the one logged last stands in row 1.
    ASSERT_EQ(v->fg1->rows(), 3);
    EXPECT_EQ(v->fg1->textMatrix(0, 1), QStringLiteral("Query"));
    EXPECT_EQ(v->fg1->textMatrix(1, 1), QStringLiteral("select 'just fast'"));
    EXPECT_EQ(v->fg1->textMatrix(1, 2), QStringLiteral("2.00"));
    EXPECT_NE(v->fg1->cellForeColorAt(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(v->fg1->textMatrix(2, 1), QStringLiteral("select 'slow'"));
    EXPECT_EQ(v->fg1->cellForeColorAt(2, 1), QColor(255, 0, 0));
    ASSERT_GE(v->fg2->rows(), 2);
    EXPECT_TRUE(v->fg2->textMatrix(1, 1).startsWith(QStringLiteral("Tunning sytop")));
    Keys::press(Qt::Key_F5);
    EXPECT_TRUE(v->Frame1->isVisible());
    EXPECT_EQ(v->txtdesc->text(), QStringLiteral("100"));
    // Escape closes the viewer and keeps the rows for the next recording.
    Keys::esc();
    // Deletion of the closed window is deferred, so it is forced here before the QPointer is
    // expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    // The filter on qyncmdtype leaves out the tuning reads, so just the two logged queries count.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from qynQueryAnalyse where qyncmdtype = 0")).toInt(), 2);
}

} // namespace
