// The rate basis window: the options offered per kind, what it reads and
// what it stores, where the issue-rate routine finds it at once.
#include "storedocs_fixture.h"
#include "Keyboard.h"

#include "documents/storedocs/frmRateSetting.h"
#include "posting/lookups.h"
#include "posting/storerates.h"
#include "startup/tuning.h"

#include <QPushButton>
#include <QRadioButton>

using namespace storedoctest;
using storedocs::frmRateSetting;

namespace {

class RateSettingTest : public StoreDocTest {
protected:
    // The default rows go into the table before the tuning is loaded from it, so each test starts
    // from the same settings. Messages from this preparation are dropped.
    void SetUp() override
    {
        StoreDocTest::SetUp();
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        script().clearRecords();
    }
    // Gives the object name of the checked option, or an empty string when none is checked, which
    // the tests use as a result of its own.
    static QString chosen(frmRateSetting& f)
    {
        for (const char* n : {"optmrp", "optPurchase", "optAvgPurc", "opteffectiverate"})
            if (f.findChild<QRadioButton*>(n)->isChecked())
                return QString::fromLatin1(n);
        return {};
    }
    // Reads the table itself, apart from getTunVal, so a save can be checked in both places.
    QString stored(const QString& key)
    {
        return common::toText(conn().scalar("select value from storesystun where code = ?", {key})).trimmed();
    }
};

} // namespace

TEST_F(RateSettingTest, OptionsFollowTheKindAndSaveReachesTheRateRoutine)
{
    // An empty key marks a kind without a setting: its window opens with no option checked, and
    // after the save no stored value is looked up.
    struct Case {
        const char* tc;
        bool effective;
        QString key;
    };
    for (const Case& c : QList<Case>{{"DI", true, "syiRinDep"}, {"si", true, "syiRinStor"}, {"DR", false, "syiRinRFD"},
                                     {"JR", false, "syiRinreJ"}, {"RD", false, ""}}) {
        SCOPED_TRACE(c.tc);
        frmRateSetting f;
        f.tc = c.tc;
        vqtest::Keyboard::activate(&f);
        // Asked relative to the window, so the answer is whether the option itself is hidden and
        // does not depend on the window being on screen.
        EXPECT_EQ(f.findChild<QRadioButton*>("opteffectiverate")->isVisibleTo(&f), c.effective);
        EXPECT_EQ(chosen(f), c.key.isEmpty() ? "" : "optmrp");
        vqtest::Keyboard::focusOn(f.findChild<QRadioButton*>("optAvgPurc"));
        vqtest::Keyboard::press(Qt::Key_Space);
        EXPECT_TRUE(f.findChild<QRadioButton*>("optAvgPurc")->isChecked());
        vqtest::Keyboard::pressButton(f.findChild<QPushButton*>("Cmdsave"));
        EXPECT_FALSE(f.isVisible());   // saved: the window is put away
        if (!c.key.isEmpty()) {
            EXPECT_EQ(stored(c.key), "2");
            // The fallback is "N", so a setting that was not found cannot pass for the saved 2.
            EXPECT_EQ(vqCOMMON::getTunVal(c.key, "N").trimmed(), "2");
        }
    }
    // Read back on the next opening; an unknown stored value selects nothing.
    frmRateSetting again;
    // The kind is set before the window is activated, because the option expected on opening
    // depends on it.
    again.tc = "DI";
    vqtest::Keyboard::activate(&again);
    EXPECT_EQ(chosen(again), "optAvgPurc");
    // No option stands for 7, so the window opens with none checked. Saving it like that still
    // closes the window and replaces the 7 with 0.
    conn().execute("update storesystun set value = '7' where code = 'syiRinDep'");
    frmRateSetting odd;
    odd.tc = "DI";
    vqtest::Keyboard::activate(&odd);
    EXPECT_EQ(chosen(odd), "");
    vqtest::Keyboard::pressButton(odd.findChild<QPushButton*>("Cmdsave"));
    EXPECT_FALSE(odd.isVisible());
    EXPECT_EQ(stored("syiRinDep"), "0");
}
