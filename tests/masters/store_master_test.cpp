// The store master through its form: adding a store with its prefixes, the
// prefix checks, and deletes refused while the store is in use.
#include "store_masters_fixture.h"

#include "Keyboard.h"
#include "masters/frmStoreMast.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

class StoreMasterTest : public StoreMastersTest {
protected:
    frmStoreMast* open() { return openFromMenu<frmStoreMast>("mnuStoreGroup", "frmStoreMast"); }

    // Adds a store through the form, typing every prefix as prefix + letter.
    bool typeStore(frmStoreMast* f, const QString& code, const QString& prefix)
    {
        vqtest::Keyboard::pressButton(f->cmdAdd);
        if (!enter(f, f->txtCode, code))
            return false;
        f->txtName->setText(code + QStringLiteral(" name"));
        // In the tab order: a box left blank would keep the focus.
        for (int p : {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 15, 16})
            if (!enter(f, f->prefixBox(p), prefix + QChar('A' + p - 1)))
                return false;
        return true;
    }
};

TEST_F(StoreMasterTest, AddsAStoreWithItsPrefixesAndRefusesAClash)
{
    addStore(QStringLiteral("S01"), QStringLiteral("X"));
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtCode->text().trimmed(), QStringLiteral("S01"));

    ASSERT_TRUE(typeStore(f, QStringLiteral("S02"), QStringLiteral("Y")));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select DR from VqStore where code = 'S02'")).toString().trimmed(), QStringLiteral("YD"));
    EXPECT_EQ(scalar(QStringLiteral("select name from VqStore where code = 'S02'")).toString(), QStringLiteral("S02 name"));
    EXPECT_FALSE(f->addMode());

    // S01 holds XD as its DR prefix: typed in lower case as another store's CS prefix it is refused.
    vqtest::Keyboard::pressButton(f->cmdAdd);
    ASSERT_TRUE(enter(f, f->txtCode, QStringLiteral("S03")));
    script().clearRecords();
    EXPECT_FALSE(enter(f, f->prefixBox(15), QStringLiteral("xd")));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Name(xd) already exist in code S01")});

    // The same prefix twice on one store names the box that has it first.
    f->prefixBox(15)->setText(QStringLiteral("ZZ"));
    f->prefixBox(1)->setText(QStringLiteral("ab"));
    script().clearRecords();
    EXPECT_FALSE(enter(f, f->prefixBox(2), QStringLiteral("AB ")));
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Counter value ab same as (Purchase order) Please enter unique counter value")});

    // OK checks the box the cursor is in, then the remembered prefixes: the
    // untouched boxes still carry S02's, so it stops there.
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("Counter value ab same as (Purchase order) Please enter unique counter value")});
    vqtest::Keyboard::retype(QStringLiteral("QQ"));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().first().contains(QStringLiteral("already exist in code S02")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore where code = 'S03'")), 0);

    // Cancel goes back to the store shown before Add.
    vqtest::Keyboard::pressButton(f->cmdCancel);
    EXPECT_EQ(f->txtCode->text().trimmed(), QStringLiteral("S02"));
}

// Alt+O with the cursor still in a prefix box, nothing pressed after typing
// it: what the box holds is saved (before, the value it had when last left,
// or the blank-number message when it had none).
TEST_F(StoreMasterTest, OkByItsLetterTakesTheBoxTheCursorIsIn)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(typeStore(f, QStringLiteral("S05"), QStringLiteral("K")));
    vqtest::Keyboard::focusOn(f->prefixBox(1));
    vqtest::Keyboard::retype(QStringLiteral("KLA"));
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select PO from VqStore where code = 'S05'")).toString().trimmed(),
              QStringLiteral("KLA"));
    EXPECT_FALSE(f->addMode());
}

TEST_F(StoreMasterTest, BlankPrefixAndBlankNameAreRefused)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(typeStore(f, QStringLiteral("S09"), QStringLiteral("Q")));
    script().clearRecords();
    EXPECT_FALSE(enter(f, f->prefixBox(9), QStringLiteral("  ")));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please enter data in (Issue to Store) ")});
    ASSERT_TRUE(enter(f, f->prefixBox(9), QStringLiteral("QI")));

    f->txtName->clear();
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Name cannot be left blank")});
    EXPECT_TRUE(f->addMode());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore")), 0);
}

// A first store: the blank starting number is named, and each box says how
// much of a typed number it keeps.
TEST_F(StoreMasterTest, OkNamesTheBlankStartingNumberAndTheBoxesTheirLimit)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdAdd);
    ASSERT_TRUE(enter(f, f->txtCode, QStringLiteral("S07")));
    f->txtName->setText(QStringLiteral("S07 name"));
    for (int p : {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 17, 15, 16})
        ASSERT_TRUE(enter(f, f->prefixBox(p), QStringLiteral("W") + QChar('A' + p - 1)));
    // OK by its letter from the name box, as a clerk who typed the name last
    // (leaving the blank box on the way says so once, as it always has).
    vqtest::Keyboard::focusOn(f->txtName);
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please enter the starting number of Indent to/from Store")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore")), 0);
    // The cursor waits in the box the message names.
    EXPECT_EQ(QApplication::focusWidget(), f->prefixBox(10));

    EXPECT_EQ(f->prefixBox(10)->placeholderText(), QStringLiteral("3 characters"));
    vqtest::Keyboard::retype(QStringLiteral("20001"));
    EXPECT_EQ(f->prefixBox(10)->text(), QStringLiteral("200"));
}

TEST_F(StoreMasterTest, CancelWithNoStoreBeforeLeavesAnEmptyForm)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(typeStore(f, QStringLiteral("S05"), QStringLiteral("P")));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdCancel);
    // The abandoned entry is neither saved nor left on screen as if it were a store.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(f->txtCode->text().trimmed().isEmpty());
    EXPECT_TRUE(f->txtName->text().trimmed().isEmpty());
    EXPECT_FALSE(f->addMode());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore")), 0);
}

TEST_F(StoreMasterTest, NamesAndCodesWithQuotesAreStoredAsTyped)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(typeStore(f, QStringLiteral("O'S"), QStringLiteral("K")));
    f->txtName->setText(QStringLiteral("x'; drop table t--"));
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(scalar(QStringLiteral("select name from VqStore where code = ?"), {QStringLiteral("O'S")}).toString(),
              QStringLiteral("x'; drop table t--"));
}

TEST_F(StoreMasterTest, DeleteIsRefusedWhileTheStoreIsInUse)
{
    addStore(QStringLiteral("S01"), QStringLiteral("X"));
    addStore(QStringLiteral("S02"), QStringLiteral("Y"));
    addGroup(QStringLiteral("G1"));
    addItem(QStringLiteral("I1"), QStringLiteral("G1"));
    struct Case {
        const char* table;
        const char* insert;
    } cases[] = {
        {"StoreItemLink", "insert into StoreItemLink (icode, gcode) values ('I1', 'S01')"},
        {"StoreReorder", "insert into StoreReorder (icode, gcode, Qty) values ('I1', 'S01', 3)"},
        {"StoreBillTr", "insert into StoreBillTr (billno, icode, tc, gcode) values ('B1', 'I1', 'DI', 'S01')"},
        {"StoreUserPer", "insert into StoreUserPer (ucode, gcode) values ('u1', 'S01')"},
        // A pending indent raised by another store to this one.
        {"INDENTM_DOCUMENT", "insert into INDENTM_DOCUMENT (BillNo, IndTo, gcode, userid, tc) "
                             "values ('IN1', 'S01', 'S02', 'u1', 'II')"},
        {"DocOrder", "insert into DocOrder (BillNo, tc, gcode) values ('PO1', 'PE', 'S01')"},
        {"Store_Returnmast", "insert into Store_Returnmast (StoreBillno, tc, ri, Gcode, Vdate) "
                             "values ('R1', 'RB', 1, 'S01', '2024-01-01')"},
        // Another store's transfer to this one, pending and posted.
        {"VQStore_SBillDoc", "insert into VQStore_SBillDoc (billno, tc, gcode, acode) values ('T1', 'SI', 'S02', 'S01')"},
        {"StoreBill", "insert into StoreBill (billno, tc, gcode, acode) values ('T2', 'SI', 'S02', 'S01')"},
    };
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        exec(QString::fromLatin1(c.insert));
        f->LoadData(QStringLiteral("S01"));
        script().clearRecords();
        vqtest::Keyboard::activate(f);
        vqtest::Keyboard::press(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This store is referred in ") + QString::fromLatin1(c.table) +
                                                   QStringLiteral(" so cannot be deleted")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore where code = 'S01'")), 1);
        exec(QStringLiteral("delete from ") + QString::fromLatin1(c.table));
    }
    // Unused now: deleted after the question, and the first store left is shown.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VqStore where code = 'S01'")), 0);
    EXPECT_EQ(f->txtCode->text().trimmed(), QStringLiteral("S02"));
}

TEST_F(StoreMasterTest, BrowsingStopsAtTheEnds)
{
    addStore(QStringLiteral("S01"), QStringLiteral("X"));
    addStore(QStringLiteral("S02"), QStringLiteral("Y"));
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->cmdNext);
    EXPECT_EQ(f->txtCode->text().trimmed(), QStringLiteral("S02"));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdNext);
    vqtest::Keyboard::pressButton(f->cmdBack);
    vqtest::Keyboard::pressButton(f->cmdBack);
    EXPECT_EQ(script().messages(), (QStringList{QStringLiteral("This is the last record"), QStringLiteral("This is the first record")}));
    EXPECT_EQ(f->txtCode->text().trimmed(), QStringLiteral("S01"));
}

TEST_F(StoreMasterTest, PrefixCaptionsShowNoAccessKeyMarks)
{
    frmStoreMast* f = open();
    ASSERT_NE(f, nullptr);
    const QLabel* po = f->findChild<QLabel*>(QStringLiteral("lbltxtPO"));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->text(), QStringLiteral("Purchase Order"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbltxtSI"))->text(), QStringLiteral("Issue to Store"));
    for (const QLabel* l : f->findChildren<QLabel*>()) {
        EXPECT_FALSE(l->text().contains(QLatin1Char('&'))) << l->text().toStdString();
        EXPECT_EQ(l->buddy(), nullptr) << l->text().toStdString();   // no Alt key beside the buttons'
    }
}

} // namespace
