// The rate basis of a job-work kind, chosen with the window's Setting
// button, is what the next line is valued at: the and the
// receipt's each their own.
#include "jobwork_fixture.h"

#include "documents/storedocs/register_storedocs.h"
#include "startup/tuning.h"

#include <QDialog>
#include <QRadioButton>

using namespace jobworktest;

namespace {

class RateBasisTest : public JobWorkTest {
protected:
    void SetUp() override
    {
        JobWorkTest::SetUp();
        // The settings rows a new database has.
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        storedocs::registerStoreDocs();
        script().clearRecords();
    }
    // Setting, the option picked by keys, Save.
    void chooseBasis(frmFactRI& f, const char* option)
    {
        Keyboard::answerByKeysOn(script(), "frmRateSetting", [option](QDialog* d) {
            Keyboard::focusOn(d->findChild<QRadioButton*>(QString::fromLatin1(option)));
            Keyboard::press(Qt::Key_Space);
            Keyboard::pressButton(d, "Cmdsave");
        });
        Keyboard::pressButton(&f, "cmdSetting");
    }
    QString stored(const char* key)
    {
        return common::toText(conn().scalar("select value from storesystun where code = ?", {QString::fromLatin1(key)}))
            .trimmed();
    }
};

} // namespace

TEST_F(RateBasisTest, SettingChoosesTheRateOfTheKindsNextLines)
{
    frmFactRI f;
    f.tc = "FI";
    Keyboard::activate(&f);
    chooseBasis(f, "optPurchase");
    EXPECT_EQ(stored("syiRinIsJ"), "1");
    EXPECT_EQ(stored("syiRinreJ"), "0");
    startByKeys(f, "FI");
    batchByKeys(0);
    Keyboard::typeEnter("I1");
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cRate), "5");   // the batch's purchase value, not its MRP 15

    // A receipt keeps its own basis, the MRP.
    frmFactRI r;
    startByKeys(r, "JR");
    Keyboard::typeEnter("N1");
    EXPECT_EQ(r.grid()->textMatrix(1, frmStoreDoc::cRate), "3");
}
