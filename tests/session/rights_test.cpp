// Transaction rights by role.
#include "menu_fixture.h"

#include "session/rights.h"

using namespace menutest;

namespace {

// Fixture that seeds four small tables before each test. The tests choose the user by setting
// gUserName, so one set of rows serves users with different roles, or with none.
class Rights : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Each string holds a column name, a comma, and then the full column definition, name
        // included.
        common::createOrAlterTable({QStringLiteral("transcode,transcode float null"),
                                    QStringLiteral("Value,Value float null")},
                                   QStringLiteral("VQ_Role_Right_Mast"));
        common::createOrAlterTable({QStringLiteral("transcode,transcode float null"),
                                    QStringLiteral("role,role varchar(10) null")},
                                   QStringLiteral("VQ_Role_Right_tr"));
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) null")}, QStringLiteral("RoleMaster"));
        common::createOrAlterTable({QStringLiteral("Rolecode,Rolecode varchar(10) null"),
                                    QStringLiteral("Usercode,Usercode varchar(20) null")},
                                   QStringLiteral("UserInRole"));
        // GHOST is left out on purpose: ben's membership and the grant of right 50 both name it,
        // so that pair tests a role without a master row.
        for (const char* r : {"NURSE", "DOC", "ACC"})
            exec(QStringLiteral("insert into RoleMaster (code) values ('%1')").arg(QString::fromLatin1(r)));
        exec(QStringLiteral("insert into UserInRole values ('NURSE', 'anna')"));
        exec(QStringLiteral("insert into UserInRole values ('DOC', 'anna')"));
        exec(QStringLiteral("insert into UserInRole values ('GHOST', 'ben')"));
        exec(QStringLiteral("insert into UserInRole values ('ACC', 'ABCDEFGHIJ')"));
        // 19 for all; 42 for doctors; 50 to a role that does not exist; 60 for accounts.
        exec(QStringLiteral("insert into VQ_Role_Right_Mast values (19, 1)"));
        // A Value of 1 grants the right to everybody, even a user with no role. With 0 here, or
        // null for 50, the role rows below decide.
        exec(QStringLiteral("insert into VQ_Role_Right_Mast values (42, 0)"));
        exec(QStringLiteral("insert into VQ_Role_Right_Mast values (50, null)"));
        exec(QStringLiteral("insert into VQ_Role_Right_tr values (42, 'DOC')"));
        exec(QStringLiteral("insert into VQ_Role_Right_tr values (50, 'GHOST')"));
        // Right 60 has no row in VQ_Role_Right_Mast, yet ACC members are expected to hold it: a
        // role row is enough alone.
        exec(QStringLiteral("insert into VQ_Role_Right_tr values (60, 'ACC')"));
    }
};

TEST_F(Rights, WhoHoldsWhat)
{
    struct Case {
        const char* user;
        int right;
        bool held;
    } cases[] = {
        {"zed", 19, true},          // granted to every user
        {"anna", 42, true},         // her second role is listed
        {"zed", 42, false},
        {"ben", 50, false},         // the role has no RoleMaster row
        {"anna", 94, false},        // no rows at all
        {"ABCDEFGHIJ", 60, true},
        {"ABCDEFGHIJK", 60, false}, // a longer name is not cut to another user's
        {"x' or '1'='1", 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.right));
        gUserName = QString::fromLatin1(c.user);
        // Clears what the previous case recorded, so the check for no messages concerns this case
        // only.
        script().clearRecords();
        // With false as second argument a refusal must stay silent; the next test passes true and
        // expects a message. The last user name contains quotes and must be compared as plain
        // text: read as SQL, its or '1'='1' would be true for any row.
        EXPECT_EQ(vqCOMMON::chkTransRight(c.right, false), c.held);
        EXPECT_TRUE(script().messages().isEmpty());
    }
    EXPECT_TRUE(vqCOMMON::isUserInRole(QStringLiteral("anna"), QStringLiteral("NURSE")));
    // ben does have a GHOST row in UserInRole, but membership counts only if the role is in
    // RoleMaster too.
    EXPECT_FALSE(vqCOMMON::isUserInRole(QStringLiteral("ben"), QStringLiteral("GHOST")));
}

// zed holds neither right, so both calls refuse. Right 94 has a caption to put between the quotes;
// 113 has none, so the quotes stay empty.
TEST_F(Rights, RefusalMessageNamesTheRight)
{
    gUserName = QStringLiteral("zed");
    EXPECT_FALSE(vqCOMMON::chkTransRight(94, true));
    const QString text = script().lastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("You are not allow to perform this transaction 'Allow To Transfer Room in Back date '")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("mark you under the group who is allowed this transaction ")));
    EXPECT_FALSE(vqCOMMON::chkTransRight(113, true));
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("You are not allow to perform this transaction '' ")));
}

// Captions run up to 112. The numbers just outside, 0 and 113, give an empty string rather than an
// error.
TEST_F(Rights, Captions)
{
    EXPECT_EQ(vqCOMMON::getRightCaption(1), QStringLiteral("Allow to Modify Discharge Patient"));
    EXPECT_EQ(vqCOMMON::getRightCaption(42), QStringLiteral("Allow to Choose Panel Services from All Departments"));
    EXPECT_EQ(vqCOMMON::getRightCaption(105),
              QStringLiteral("Allow to Book OutSource Test in Panel If Panel is marked for\nnon Booking Outsource Test"));
    EXPECT_EQ(vqCOMMON::getRightCaption(112), QStringLiteral("Allow To Hide IPD Bill Message"));
    EXPECT_EQ(vqCOMMON::getRightCaption(0), QString());
    EXPECT_EQ(vqCOMMON::getRightCaption(113), QString());
}

} // namespace
