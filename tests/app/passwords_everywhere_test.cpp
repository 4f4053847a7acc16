// One password rule in every form that asks for one: a password set in the
// User master works at the login, in the security check and in the password
// re-check, typed in any letter case, and a blank typed in front of it is
// refused by all three alike.
#include "app_fixture.h"

#include "Keyboard.h"

#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "session/LoginFrm.h"
#include "session/frmsecchk.h"
#include "session/launchers.h"
#include "startup/passwdfrm.h"

#include "common/passwords.h"
#include "common/text.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class PasswordsEverywhere : public AppTest {
protected:
    // Types into the master's field, which holds the focus, and moves on with Enter.
    static void enter(masters::dbformgrid* f, const QString& column, const QString& text)
    {
        using vqtest::Keyboard;
        QWidget* c = f->fieldControl(column);
        ASSERT_NE(c, nullptr) << column.toStdString();
        QWidget* at = Keyboard::focused();
        ASSERT_TRUE(at && (at == c || c->isAncestorOf(at)))
            << column.toStdString() << " has no focus: " << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(text);
    }

    bool atLogin(const QString& typed)
    {
        LoginFrm f;
        vqtest::Keyboard::fill(f.Text1, QStringLiteral("nurse"));
        vqtest::Keyboard::fill(f.Text2, typed);
        vqtest::Keyboard::pressButton(f.Command1);
        return f.result() == QDialog::Accepted;
    }
    bool atSecurityCheck(const QString& typed)
    {
        frmsecchk f;
        vqtest::Keyboard::fill(f.Text1, QStringLiteral("NURSE"));
        vqtest::Keyboard::fill(f.Text2, typed);
        vqtest::Keyboard::pressButton(f.Command1);
        return f.result() == QDialog::Accepted;
    }
    bool atRecheck(const QString& typed)
    {
        gUserName = QStringLiteral("NURSE");
        passwdfrm f;
        vqtest::Keyboard::fill(f.Text1, typed);
        vqtest::Keyboard::pressButton(f.okbt);
        return f.result() == QDialog::Accepted;
    }
};

TEST_F(PasswordsEverywhere, ASetPasswordWorksInEveryFormThatAsks)
{
    // Set in the User master, as a manager does.
    const QVariant opened = session::callRoutine(QStringLiteral("first.showUserMaster"));
    auto* f = qobject_cast<masters::dbformgrid*>(masters::objectOf(opened));
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);   // &Add
    ASSERT_NO_FATAL_FAILURE(enter(f, QStringLiteral("code"), QStringLiteral("NURSE")));
    ASSERT_NO_FATAL_FAILURE(enter(f, QStringLiteral("name"), QStringLiteral("Ward Nurse")));
    ASSERT_NO_FATAL_FAILURE(enter(f, QStringLiteral("psw"), QStringLiteral("Ward 7a")));
    ASSERT_NO_FATAL_FAILURE(enter(f, QStringLiteral("role"), QStringLiteral("MANAGER")));
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &OK
    ASSERT_FALSE(f->inEntry()) << script().messages().join(u'|').toStdString();
    const QString hash = common::toText(conn().scalar(QStringLiteral("select psw from STOREUSERrole where code = 'NURSE'")),
                                        QString());
    ASSERT_TRUE(common::isPasswordHash(hash)) << hash.toStdString();
    // The same person's row in the hospital's user table holds the same hash.
    conn().execute(QStringLiteral("insert into userrole (username, lpass, role) values ('NURSE', ?, 'MANAGER')"), {hash});

    struct Case {
        const char* typed;
        bool opens;
    } cases[] = {
        {"Ward 7a", true},
        {"WARD 7A", true},
        {"ward 7a", true},
        {" Ward 7a", false},
        {"Ward 7a ", false},
        {"Ward7a", false},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        SCOPED_TRACE("'" + typed.toStdString() + "'");
        EXPECT_EQ(atLogin(typed), c.opens);
        EXPECT_EQ(atSecurityCheck(typed), c.opens);
        EXPECT_EQ(atRecheck(typed), c.opens);
    }
}

} // namespace
