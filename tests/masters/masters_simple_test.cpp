// The simple masters (departments, units, salts, users, approval types,
// companies): opened from the menu, a row added, found, edited and not
// deleted; codes refused as the common checks refuse them.
#include "masters_fixture.h"

#include "Keyboard.h"

#include "masters/commfunc.h"
#include "masters/simple_masters.h"
#include "common/passwords.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

QString deptName(MastersTest* t, const QString& code)
{
    return t->scalar(QStringLiteral("select name from department where code = ?"), {code}).toString().trimmed();
}

} // namespace

TEST_F(MastersTest, DepartmentFromMenuAddFindEditAndNoDelete)
{
    masters::dbformgrid* f = openFromMenu("mnudeptmast");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Department");
    EXPECT_FALSE(f->inEntry());

    // Add D1.
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(f->inEntry());
    ASSERT_TRUE(enterField(f, "code", "D1"));
    ASSERT_TRUE(enterField(f, "name", "Surgery"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(deptName(this, "D1"), "Surgery");

    // Refusals of the code field, with the texts the users know.
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("New"));
    EXPECT_FALSE(enterField(f, "code", "D'1"));
    EXPECT_EQ(script().lastMessage().text, commfunc::singleQuoteMessage());
    EXPECT_FALSE(enterField(f, "code", "   "));
    EXPECT_EQ(script().lastMessage().text, "Cannot enter blank value here ");
    script().answerMsg(ui::MsgResult::No);
    EXPECT_FALSE(enterField(f, "code", "D1"));
    EXPECT_EQ(script().lastMessage().text, "This value D1 already exists. Do you want to view Details");
    vqtest::Keyboard::pressButton(f->button("Cancel"));
    EXPECT_EQ(scalar("select count(*) from department where code = 'D1'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from department where code like 'D''%'").toInt(), 0);

    // The next opening shows the new row in the side list and in the search list.
    delete f;
    f = openFromMenu("mnudeptmast");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(sideCodes(f).contains("D1"));
    pickInList("D1");
    vqtest::Keyboard::pressButton(f->button("List"));
    EXPECT_EQ(f->fieldText("code").trimmed(), "D1");
    EXPECT_EQ(f->fieldText("name").trimmed(), "Surgery");

    // Edit: the key stays, the name changes.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    EXPECT_FALSE(f->fieldControl("code")->isEnabled());
    ASSERT_TRUE(enterField(f, "name", "General Surgery"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(deptName(this, "D1"), "General Surgery");

    // Delete asks, then refuses: nothing goes.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(f->button("Delete"));
    EXPECT_EQ(script().messages(),
              QStringList({"Are you sure you want to delete this record",
                           "Sorry this entry cannot be deleted from here, Please contact vendor. "}));
    EXPECT_EQ(scalar("select count(*) from department where code = 'D1'").toInt(), 1);
}

// Every menu item opens its master browsing, with its caption and tag.
TEST_F(MastersTest, MenuItemsOpenTheirMastersBrowsing)
{
    struct Case {
        const char* menu;
        const char* caption;
        const char* tag;
        const char* table;
    };
    const Case cases[] = {
        {"mnudeptmast", "Department", "Department", "department"},
        {"mnuUnitMast", "Unit Master", "UnitMast", "UnitMast"},
        {"mnuSaltMast", "Salt Master", "SaltMast", "SaltMast"},
        {"mnustoreAppMas", "Store Approvel Master", "", "Store_Apptype"},
        {"mnucompanymaster", "Company Master", "CompanyMast", "CompanyMast"},
        {"mnuigrpmast", "Item Group Master", "IGROUP", "igroup"},
        {"mnuclientmast", "Client Master", "CLIENT", "client"},
        {"mnucgrpmast", "Group Master", "PGROUP", "PGROUP"},
        {"mnuSaleTaxCat", "Sale Tax", "STAX", "STAX"},
        {"mnuSaleTaxFormMast", "Sale Tax Form Master", "SALEMASTER", "SALEMASTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        masters::dbformgrid* f = openFromMenu(c.menu);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->tag(), c.tag);
        EXPECT_EQ(f->TabName, c.table);
        EXPECT_FALSE(f->inEntry());
        EXPECT_FALSE(f->NewEntry);
        delete f;
    }
    // The User master's menu item is hidden; its launcher opens it.
    masters::dbformgrid* u = openByName("first.showUserMaster");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->windowTitle(), "USER Master");
    EXPECT_EQ(u->tag(), "USER");
}

// New-entry mode: the master starts adding, and the saved code goes back
// into the caller's box; a cancel hands back ".".
TEST_F(MastersTest, NewEntryHandsTheCodeBack)
{
    QLineEdit caller;
    masters::dbformgrid* f = openByName("first.showUnitMaster", true, &caller);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->inEntry());
    EXPECT_TRUE(f->addnew);
    ASSERT_TRUE(enterField(f, "code", "BOX"));
    ASSERT_TRUE(enterField(f, "name", "Box of ten"));
    QPointer<masters::dbformgrid> guard = f;
    vqtest::Keyboard::pressButton(f->button("OK"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(caller.text(), "BOX");
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(scalar("select count(*) from UnitMast where code = 'BOX'").toInt(), 1);

    QLineEdit other;
    f = openByName("first.showSaltMaster", true, &other);
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("Cancel"));
    EXPECT_EQ(other.text(), ".");
}

// Passwords of the store's users are kept as salted hashes: never the text,
// never twice the same, never on the screen; an edit that leaves the field
// blank keeps the stored hash.
TEST_F(MastersTest, UserMasterStoresSaltedHashesAndNeverShowsThem)
{
    masters::dbformgrid* f = openByName("first.showUserMaster");
    ASSERT_NE(f, nullptr);
    auto* pswBox = qobject_cast<QLineEdit*>(f->fieldControl("psw"));
    ASSERT_NE(pswBox, nullptr);
    EXPECT_EQ(pswBox->echoMode(), QLineEdit::Password);

    for (const char* code : {"U1", "U2"}) {
        vqtest::Keyboard::pressButton(f->button("New"));
        ASSERT_TRUE(enterField(f, "code", code));
        ASSERT_TRUE(enterField(f, "name", QStringLiteral("User ") + code));
        ASSERT_TRUE(enterField(f, "psw", "Secret1"));
        ASSERT_TRUE(enterField(f, "role", "CLERK"));
        vqtest::Keyboard::pressButton(f->button("OK"));
        EXPECT_FALSE(f->inEntry());
    }
    const QString h1 = scalar("select psw from STOREUSERrole where code = 'U1'").toString();
    const QString h2 = scalar("select psw from STOREUSERrole where code = 'U2'").toString();
    EXPECT_TRUE(common::isPasswordHash(h1)) << h1.toStdString();
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains("Secret1"));
    EXPECT_TRUE(common::verifyPassword("Secret1", h1, false));

    // Shown: no password in the field, none in the record list.
    pickInList("U1");
    vqtest::Keyboard::pressButton(f->button("List"));
    EXPECT_EQ(f->fieldText("code").trimmed(), "U1");
    EXPECT_TRUE(f->fieldText("psw").isEmpty());
    auto* model = f->sideList()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_FALSE(model->index(r, c).data().toString().startsWith("pbkdf2"));

    // Edit of the name only keeps the hash.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    ASSERT_TRUE(enterField(f, "name", "Renamed"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(scalar("select psw from STOREUSERrole where code = 'U1'").toString(), h1);
    EXPECT_EQ(scalar("select name from STOREUSERrole where code = 'U1'").toString().trimmed(), "Renamed");
    // A new password replaces it.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    ASSERT_TRUE(enterField(f, "psw", "Other2"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    const QString h3 = scalar("select psw from STOREUSERrole where code = 'U1'").toString();
    EXPECT_TRUE(common::verifyPassword("Other2", h3, false));
    EXPECT_EQ(scalar("select count(*) from STOREUSERrole").toInt(), 2);
}

// A unit added from the keyboard counts at once, in an empty master and in a
// filled one, and Back and Next reach it without opening the master again.
TEST_F(MastersTest, AddedUnitCountsAndIsReachedAtOnce)
{
    using vqtest::Keyboard;
    for (const char* code : {"KG", "BOX"}) {
        SCOPED_TRACE(code);
        const int before = scalar("select count(*) from UnitMast").toInt();
        masters::dbformgrid* f = openFromMenu("mnuUnitMast");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->countText(), QStringLiteral("Total Entries: %1").arg(before));
        Keyboard::press(Qt::Key_A, Qt::AltModifier);   // &Add
        ASSERT_TRUE(f->inEntry());
        Keyboard::typeEnter(QString::fromLatin1(code));
        Keyboard::typeEnter(QStringLiteral("Unit ") + QString::fromLatin1(code));
        Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &OK
        ASSERT_FALSE(f->inEntry()) << messages().join(u'|').toStdString();
        EXPECT_EQ(f->countText(), QStringLiteral("Total Entries: %1").arg(before + 1));
        EXPECT_TRUE(sideCodes(f).contains(QString::fromLatin1(code)));
        QStringList seen;
        Keyboard::press(Qt::Key_B, Qt::AltModifier);   // &Back to the first row
        for (int i = 0; i <= before; ++i) {
            seen << f->fieldText("code").trimmed();
            Keyboard::press(Qt::Key_N, Qt::AltModifier);   // &Next
        }
        EXPECT_TRUE(seen.contains(QString::fromLatin1(code))) << seen.join(u',').toStdString();
        EXPECT_EQ(f->countText(), QStringLiteral("Total Entries: %1").arg(before + 1));
        delete f;
    }
}
