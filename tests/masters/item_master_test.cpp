// The item master through its form: add, edit and delete, the twin service
// row of a billable item, deletes refused for items in use, and the copy of
// the login store's reorder level.
#include "store_masters_fixture.h"

#include <QApplication>
#include "FigureTexts.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "controls/zuTextBox.h"
#include "masters/frmMediMast.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// Puts in place the masters an item refers to, namely two groups, a unit, a department and a salt,
// so that typeItem can fill the looked-up boxes without being refused. The two groups are there
// because they treat the salt differently: under MED the salt box is open and its code is saved,
// under GEN it is shut. The tests work the form by its own buttons and boxes, then read MediMast
// and SERVICE back from the database.
class ItemMasterTest : public StoreMastersTest {
protected:
    void SetUp() override
    {
        StoreMastersTest::SetUp();
        addGroup(QStringLiteral("MED"));
        addGroup(QStringLiteral("GEN"), QStringLiteral("GENERAL"));
        exec(QStringLiteral("insert into UnitMast (code, name) values ('NOS', 'Numbers')"));
        // The table may be there already. It is created only when missing, as creating it twice
        // would be an SQL error.
        if (!conn().tableExists(QStringLiteral("dmast")))
            exec(QStringLiteral("create table dmast (Code varchar(10), Name varchar(50))"));
        // A table just created above has only Code and Name, so it takes this step; one that was
        // there before takes it only if it lacks TYPE. Either way the insert below can name all
        // three columns.
        if (!hasColumn(QStringLiteral("dmast"), QStringLiteral("TYPE")))
            exec(QStringLiteral("alter table dmast add TYPE varchar(2)"));
        exec(QStringLiteral("insert into dmast (Code, Name, TYPE) values ('PH', 'Pharmacy', '2')"));
        exec(QStringLiteral("insert into SaltMast (code, name) values ('PARA', 'Paracetamol')"));
    }
    // Compares without regard to case, since TYPE and type name the same column in SQL. A table
    // with no columns gives false.
    bool hasColumn(const QString& table, const QString& column)
    {
        for (const auto& c : conn().columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Goes through the menu entry, as a user would. The result can be null, so each test asserts
    // it before touching a box.
    frmMediMast* open() { return openFromMenu<frmMediMast>("mnuimast", "frmMediMast"); }

    // Adds an item through the form's fields.
    void typeItem(frmMediMast* f, const QString& code, const QString& group, bool billable)
    {
        // Fills the form in add mode but doesn't press OK. The caller does that, so it can first
        // change a box or clear the recorded messages.
        vqtest::Keyboard::pressButton(f->cmdAdd);
        // Code, group, unit, department and salt go through enter, so the check made on leaving
        // the box runs and a refusal ends the helper. An ASSERT returns from this function only,
        // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(enter(f, f->txtCode, code));
        f->txtName->setText(code + QStringLiteral(" tablets"));
        // The group comes before the salt because it decides whether the salt box is enabled.
        ASSERT_TRUE(enter(f, f->txtGrp, group));
        // Entry 1 is billable and entry 0 is not. A billable item gets a twin row in SERVICE on
        // saving, the other kind gets none.
        f->txtIsCon->setCurrentIndex(billable ? 1 : 0);
        f->txtSRate->setText(QStringLiteral("12.5"));
        ASSERT_TRUE(enter(f, f->txtUnit, QStringLiteral("NOS")));
        ASSERT_TRUE(enter(f, f->txtDcode, QStringLiteral("PH")));
        // Enabled for MED and disabled for GEN, so an item of GEN is typed without a salt.
        if (f->txtSalt->isEnabled())
            ASSERT_TRUE(enter(f, f->txtSalt, QStringLiteral("PARA")));
    }
};

// Follows one billable item, P500, through add, edit and delete on the same open form. After each
// save the rows are read from the database, so a figure that reached only the screen would not
// pass.
TEST_F(ItemMasterTest, AddEditAndDeleteAnItem)
{
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeItem(f, QStringLiteral("P500"), QStringLiteral("MED"), true));
    // Drops what was recorded while typing, so the check after OK sees the messages of the save
    // alone.
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_FALSE(f->addMode());
    EXPECT_EQ(scalar(QStringLiteral("select SaltCode from MediMast where code = 'P500'")).toString().trimmed(), QStringLiteral("PARA"));
    EXPECT_EQ(scalar(QStringLiteral("select rate from MediMast where code = 'P500'")).toDouble(), 12.5);
    // The twin's grp holds the department PH typed into txtDcode, not the item's group MED.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SERVICE where code = 'P500' and grp = 'PH'")), 1);

    // Edit: the name and the Not In Use tick reach both rows; billable stays billable.
    vqtest::Keyboard::pressButton(f->cmdEdit);
    // The billable choice is made when the item is added; in edit mode its box is locked.
    EXPECT_FALSE(f->txtIsCon->isEnabled());
    f->txtName->setText(QStringLiteral("Para 500"));
    f->chkNotinUse->setChecked(true);
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(scalar(QStringLiteral("select name from MediMast where code = 'P500'")).toString(), QStringLiteral("Para 500"));
    EXPECT_EQ(scalar(QStringLiteral("select NotInUse from SERVICE where code = 'P500'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select name from SERVICE where code = 'P500'")).toString(), QStringLiteral("Para 500"));

    // Delete after the question removes the item and its twin.
    script().clearRecords();
    // The answer is queued before the button is pressed, because the question is asked and
    // answered inside the press.
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(f->cmdDelete);
    // The whole list is compared: the question is the only message, so no refusal came with it.
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Are you sure you want to delete P500")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from MediMast where code = 'P500'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SERVICE where code = 'P500'")), 0);
}

TEST_F(ItemMasterTest, SaveChecksAndTheSaltOfOtherGroups)
{
    // A service with no item behind it. The new item takes the same code and is refused even
    // though it is not billable and would write no twin.
    exec(QStringLiteral("insert into SERVICE (code, name, grp, rate) values ('SV1', 'X-ray', 'PH', 10)"));
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeItem(f, QStringLiteral("SV1"), QStringLiteral("GEN"), false));
    // Under GEN the salt box is shut, so typeItem has left it alone.
    EXPECT_FALSE(f->txtSalt->isEnabled());
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Sorry this Code already exist as another Service in the Databse")});
    // The refusal leaves the form in add mode with its boxes filled; the rounds below go on from
    // there.
    EXPECT_TRUE(f->addMode());

    // One required box and the message expected when it is blank.
    struct Case {
        QLineEdit* box;
        const char* message;
    } cases[] = {
        {f->txtCode, "Code cannot be left blank"},
        {f->txtUnit, "Unit cannot be left blank"},
        {f->txtDcode, "VQ Department cannot be left blank when Is Billable to Patient set to Y"},
    };
    for (const Case& c : cases) {
        // The text is put back at the end of the round, so only one box is blank at a time. Spaces
        // are used to show that they count as blank. In the unit and department rounds the code is
        // still SV1, yet the blank box is the only thing reported, so these checks come before the
        // clash with SERVICE.
        const QString kept = c.box->text();
        c.box->setText(QStringLiteral("   "));
        script().clearRecords();
        vqtest::Keyboard::pressButton(f->cmdOK);
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.message)});
        c.box->setText(kept);
    }
    // No service is called G1, so this time the save gets past the clash.
    f->txtCode->setText(QStringLiteral("G1"));
    // setText works on a disabled box too, so a salt now sits in the form of an item whose group
    // takes none. The save must leave it out.
    f->txtSalt->setText(QStringLiteral("PARA"));
    vqtest::Keyboard::pressButton(f->cmdOK);
    // A null SaltCode and a blank one both read as an empty string here.
    EXPECT_EQ(scalar(QStringLiteral("select SaltCode from MediMast where code = 'G1'")).toString().trimmed(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SERVICE where code = 'G1'")), 0);
}

TEST_F(ItemMasterTest, AnItemInUseIsNotDeleted)
{
    addItem(QStringLiteral("A1"), QStringLiteral("MED"));
    // The table is named in the refusal and emptied at the end of the round; the insert adds one
    // row there that refers to A1.
    struct Case {
        const char* table;
        const char* insert;
    } cases[] = {
        {"StoreBillTr", "insert into StoreBillTr (billno, icode, tc, gcode) values ('B1', 'A1', 'DI', 'S01')"},
        // Pending documents name it too: a receipt awaiting approval, an indent line.
        {"VQStore_SbillDoctr", "insert into VQStore_SbillDoctr (billno, icode, tc, gcode) values ('G1', 'A1', 'PU', 'S01')"},
        {"INDENTTR_DOCUMENT", "insert into INDENTTR_DOCUMENT (BillNo, icode, gcode, tc) values ('IN1', 'A1', 'S01', 'II')"},
    };
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    // The form opens on the only item there is, so Delete acts on A1 without picking it from a
    // list.
    ASSERT_EQ(f->txtCode->text().trimmed(), QStringLiteral("A1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        exec(QString::fromLatin1(c.insert));
        script().clearRecords();
        // No answer is queued, as none is needed: the refusal comes before the question whether to
        // delete. In the first round the message reads "This item is referred in Transactions
        // (StoreBillTr) so cannot be deleted".
        vqtest::Keyboard::pressButton(f->cmdDelete);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This item is referred in Transactions (")
                                                   + QString::fromLatin1(c.table)
                                                   + QStringLiteral(") so cannot be deleted")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from MediMast where code = 'A1'")), 1);
        // Takes the reference away again, so the next round's message can name only its own table.
        exec(QStringLiteral("delete from ") + QString::fromLatin1(c.table));
    }
}

// Each store's level is a row of StoreReorder, and MediMast.reorder holds one copy. The save may
// refresh that copy only from a level of the store logged in to.
TEST_F(ItemMasterTest, ReorderLevelShownAndCopiedForTheLoginStoreOnly)
{
    addItem(QStringLiteral("A1"), QStringLiteral("MED"));
    // The save needs a unit, so the bare row gets one. The reorder of 7 is the same figure as the
    // Qty of S02 below, as if S02 had saved last.
    exec(QStringLiteral("update MediMast set unit = 'NOS', grp = 'PH', reorder = 7 where code = 'A1'"));
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A1', 'S02', 7, 20, 1)"));

    // Logged in to S01, which keeps no level: the form shows 0 and the save keeps S02's copy.
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    // The box shows the level of S01, which is none, and not the 7 kept in MediMast.
    EXPECT_EQ(f->txtReorder->value(), 0.0);
    vqtest::Keyboard::pressButton(f->cmdEdit);
    f->txtName->setText(QStringLiteral("renamed"));
    vqtest::Keyboard::pressButton(f->cmdOK);
    // Had the save written the box, the copy would now be 0.
    EXPECT_EQ(scalar(QStringLiteral("select reorder from MediMast where code = 'A1'")).toDouble(), 7.0);

    // With its own level S01's is shown and copied; S02's row stays as it was.
    exec(QStringLiteral("insert into StoreReorder (icode, gcode, Qty, mQty, minQty) values ('A1', 'S01', 4, 9, 0)"));
    // The row for S01 went in while the form was open, so pressing Edit has to read StoreReorder
    // afresh. Its Qty of 4 appears in txtReorder and its mQty of 9 in txtReorderupper.
    vqtest::Keyboard::pressButton(f->cmdEdit);
    EXPECT_EQ(f->txtReorder->value(), 4.0);
    EXPECT_EQ(f->txtReorderupper->value(), 9.0);
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(scalar(QStringLiteral("select reorder from MediMast where code = 'A1'")).toDouble(), 4.0);
    EXPECT_EQ(scalar(QStringLiteral("select Qty from StoreReorder where icode = 'A1' and gcode = 'S02'")).toDouble(), 7.0);
    // Still one row for each store: saving S01's level updates its row and does not add another.
    EXPECT_EQ(count(QStringLiteral("select count(*) from StoreReorder")), 2);
}

TEST_F(ItemMasterTest, SaleRateFollowsMrpAndTaxWhenTheSettingSaysSo)
{
    // Stored before the form is opened, so it is in force whenever the form reads it.
    first::saveTuningValue(QStringLiteral("mdmstsrtmrp"), QStringLiteral("Y"));
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdAdd);
    f->txtMRP->setText(QStringLiteral("100"));
    // Leaving the tax box works out the sale rate: 100 plus 5 percent of 100 is 105, shown with
    // two decimals.
    ASSERT_TRUE(enter(f, f->txtTaxp, QStringLiteral("5")));
    EXPECT_EQ(f->txtSRate->text(), QStringLiteral("105.00"));
}

// A refused figure stays selected, so the figure typed next replaces it
// ("5-" then "1300" is 1300, never "5-1300"); a figure pasted with a line
// break is the figure pasted; the save writes the figures on the screen.
TEST_F(ItemMasterTest, AFigureBoxTakesTheFigureTypedAfterARefusal)
{
    using vqtest::Keyboard;
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeItem(f, QStringLiteral("P600"), QStringLiteral("MED"), false));
    // Three texts that look like figures but are not taken as such: a sign at the end, an
    // exponent, and a comma in place of the point.
    const std::pair<controls::zuTextBox*, const char*> refused[] = {{f->txtMRP, "5-"}, {f->txtMRP, "1e3"},
                                                                   {f->txtTaxp, "12,50"}};
    for (const auto& [box, typed] : refused) {
        SCOPED_TRACE(typed);
        Keyboard::focusOn(box);
        Keyboard::retype(QString::fromLatin1(typed));
        script().clearRecords();
        Keyboard::tab();
        EXPECT_EQ(script().messages().join('|').toStdString(), "'" + std::string(typed) + "' is not a number");
        // The refusal has to hold the focus as well as give its message, or the next keys would
        // land in another box.
        EXPECT_EQ(Keyboard::focused(), box);
        EXPECT_EQ(box->selectedText().toStdString(), typed);
        // Left as it stands, it would be refused again: the figure typed
        // next replaces it.
        Keyboard::type(QStringLiteral("5"));
        // Forgets the refusal just checked, so the list after the second Tab shows whether 5 was
        // taken. The last round leaves 5 in the tax box, which the final check reads from the
        // table.
        script().clearRecords();
        Keyboard::tab();
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    }
    // From here the messages are not cleared until the purchase rate has been left. The single
    // refusal of "5-" found then also shows that 1300 and the pasted 7 raised none.
    Keyboard::focusOn(f->txtMRP);
    Keyboard::retype(QStringLiteral("5-"));
    Keyboard::tab();
    Keyboard::type(QStringLiteral("1300"));
    Keyboard::tab();
    EXPECT_EQ(f->txtMRP->text().toStdString(), "1300");
    Keyboard::focusOn(f->txtPRate);
    // Empties the box first, so the paste is all it holds.
    Keyboard::retype(QString());
    Keyboard::paste(QStringLiteral("7\n"));
    Keyboard::tab();
    EXPECT_EQ(script().messages().join('|').toStdString(), "'5-' is not a number");
    script().clearRecords();
    Keyboard::pressButton(f->cmdOK);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    // All three figures come from text that replaced or followed something else: 1300 after the
    // refused "5-", 7 from the paste with its line break, and 5 from the last round of the loop.
    EXPECT_EQ(scalar(QStringLiteral("select mrp from MediMast where code = 'P600'")).toDouble(), 1300.0);
    EXPECT_EQ(scalar(QStringLiteral("select prate from MediMast where code = 'P600'")).toDouble(), 7.0);
    EXPECT_EQ(scalar(QStringLiteral("select taxp from MediMast where code = 'P600'")).toDouble(), 5.0);
}

// Every text of the one table on the item's figure boxes (two decimals, no
// figure below zero), left by Enter, Tab or a click elsewhere.
TEST_F(ItemMasterTest, EachTextTypedWholeIsThatFigureOrRefusedOnItsBox)
{
    frmMediMast* f = open();
    ASSERT_NE(f, nullptr);
    // The other boxes are filled with good values, and nothing is saved in this test.
    ASSERT_NO_FATAL_FAILURE(typeItem(f, QStringLiteral("P700"), QStringLiteral("MED"), false));
    const figureboxes::PlainBox boxes[] = {
        {"MRP", f->txtMRP, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
        {"Qty/Packets", f->zuTxtPacket, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    figureboxes::PlainBoxes keys(script());
    // Each box is left in all three ways, since a check tied to one of them would miss the other
    // two.
    for (const auto& b : boxes)
        keys.everyText(b, {figureboxes::Commit::Enter, figureboxes::Commit::Tab, figureboxes::Commit::Click}, f->txtName);
}

// A store running without the hospital's departments: the item master takes
// the departments of the store's own Department Master, and an empty master
// is named with the offer to open it.
class NewStoreItemMasterTest : public StoreMastersTest {};

TEST_F(NewStoreItemMasterTest, OwnDepartmentsAreAcceptedAndEmptyMastersAreNamed)
{
    addGroup(QStringLiteral("MED"));
    // The condition this test stands on: dmast is there but has no rows, so a department can only
    // come from the store's own table.
    ASSERT_EQ(count(QStringLiteral("select count(*) from dmast")), 0);
    auto* f = openFromMenu<frmMediMast>("mnuimast", "frmMediMast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdAdd);
    ASSERT_TRUE(enter(f, f->txtCode, QStringLiteral("N1")));
    f->txtName->setText(QStringLiteral("Gauze"));
    ASSERT_TRUE(enter(f, f->txtGrp, QStringLiteral("MED")));

    const QString unitOffer =
        QStringLiteral("The Unit Master has no entries yet: make one there first.\nOpen the Unit Master now?");
    const QString deptOffer = QStringLiteral(
        "The Department Master has no entries yet: make one there first.\nOpen the Department Master now?");
    script().clearRecords();
    // Answering No leaves the Unit Master unopened, so the test stays on this form.
    script().answerMsg(ui::MsgResult::No);
    // The result is not looked at; what counts here is that the offer was made.
    enter(f, f->txtUnit, QStringLiteral("BOX"));
    EXPECT_TRUE(script().messages().contains(unitOffer)) << script().messages().join('|').toStdString();

    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    // An empty pick, so no row of a lookup list can fill the box in place of WARD.
    pickInList(QString());
    EXPECT_FALSE(enter(f, f->txtDcode, QStringLiteral("WARD")));
    EXPECT_TRUE(script().messages().contains(deptOffer)) << script().messages().join('|').toStdString();

    // Once the Department Master has the row, the item master takes it.
    exec(QStringLiteral("insert into department (code, name) values ('WARD', 'General ward')"));
    script().clearRecords();
    // dmast is still empty at this point, so the row in department alone is enough for the code to
    // be taken.
    EXPECT_TRUE(enter(f, f->txtDcode, QStringLiteral("WARD")));
    EXPECT_EQ(f->txtDcode->text().trimmed(), QStringLiteral("WARD"));
    EXPECT_FALSE(script().messages().contains(deptOffer));
}

// The Unit Master opened from the Unit box: the unit typed waits in its box,
// and once the master holds it, leaving the box takes it.
TEST_F(NewStoreItemMasterTest, TheUnitTypedWaitsWhileTheUnitMasterIsOpened)
{
    addGroup(QStringLiteral("MED"));
    auto* f = openFromMenu<frmMediMast>("mnuimast", "frmMediMast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdAdd);
    ASSERT_TRUE(enter(f, f->txtCode, QStringLiteral("N1")));
    f->txtName->setText(QStringLiteral("Gauze"));
    ASSERT_TRUE(enter(f, f->txtGrp, QStringLiteral("MED")));
    const QString unitOffer =
        QStringLiteral("The Unit Master has no entries yet: make one there first.\nOpen the Unit Master now?");
    script().clearRecords();
    // Yes opens the Unit Master while the item form is still in the middle of its entry.
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::fill(f->txtUnit, QStringLiteral("BOX"));
    EXPECT_TRUE(script().messages().contains(unitOffer)) << script().messages().join('|').toStdString();
    // BOX is not a unit yet, but the text must not be wiped, or it would have to be typed again
    // after the master is closed.
    EXPECT_EQ(f->txtUnit->text(), QStringLiteral("BOX"));
    QWidget* unitMaster = nullptr;
    // The test has no pointer to the window the form opened, so it looks for a visible one with
    // "Unit" in its title. If none is found the pointer stays null and the assertion stops the
    // test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().contains(QStringLiteral("Unit")))
            unitMaster = w;
    ASSERT_NE(unitMaster, nullptr);
    // The unit made there, the master closed: the box still holds it and takes it.
    exec(QStringLiteral("insert into UnitMast (code, name) values ('BOX', 'Box')"));
    unitMaster->close();
    // Lets the events that follow the closing be handled before the box is looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->txtUnit->text(), QStringLiteral("BOX"));
    script().clearRecords();
    // The Unit Master was the window in front. The item form is made active again first, so that
    // the focus and the Tab reach its box.
    vqtest::Keyboard::activate(f->window());
    f->setFocusTo(f->txtUnit);
    vqtest::Keyboard::tab();
    // A refused box keeps the focus, so having moved on shows that BOX was accepted. On failure
    // the focus path is printed.
    EXPECT_NE(vqtest::Keyboard::focused(), f->txtUnit) << vqtest::focusPathText();
    EXPECT_EQ(f->txtUnit->text().trimmed(), QStringLiteral("BOX"));
    EXPECT_FALSE(script().messages().contains(unitOffer));
}

TEST_F(NewStoreItemMasterTest, NoItemGroupYetIsNamedWithTheOfferToOpenItsMaster)
{
    // Unlike the other tests of this fixture, this one adds no group, and the offer depends on the
    // table being empty.
    ASSERT_EQ(count(QStringLiteral("select count(*) from igroup")), 0);
    auto* f = openFromMenu<frmMediMast>("mnuimast", "frmMediMast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdAdd);
    ASSERT_TRUE(enter(f, f->txtCode, QStringLiteral("N1")));
    f->txtName->setText(QStringLiteral("Gauze"));

    const QString groupOffer = QStringLiteral(
        "The Item Group Master has no entries yet: make one there first.\nOpen the Item Group Master now?");
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    // The group is left blank on purpose: the offer has to come even when no code was typed.
    EXPECT_FALSE(enter(f, f->txtGrp, QString()));
    EXPECT_TRUE(script().messages().contains(groupOffer)) << script().messages().join('|').toStdString();
}

} // namespace
