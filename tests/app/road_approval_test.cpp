// The manager's approval set-up on a new store, from the keyboard in the
// real main window on a database the program made itself: an approval type
// in the Store Approval Master, then the goods receipt's approval path with
// a role the new database's Role Master does not hold yet, made on the way.
#include "road_fixture.h"

#include "posting/approval/approval.h"

using roadtest::Road;
using vqtest::Keyboard;

namespace {

class RoadApproval : public Road {
protected:
    // The goods receipt's path of one step CHECK for a role made on the way,
    // with the manager "boss" its member, by keys.
    void makeReceiptPath()
    {
        ASSERT_NO_FATAL_FAILURE(openFirstStore());
        EXPECT_TRUE(rows(QStringLiteral("select code from RoleMaster")).isEmpty());
        addMaster({QStringLiteral("Master"), QStringLiteral("Store Approval Master")},
                  {QStringLiteral("CHECK"), QStringLiteral("Checked")});

        ASSERT_NO_FATAL_FAILURE(command({QStringLiteral("Master"), QStringLiteral("Approval Definition")}));
        QWidget* def = Keyboard::focused() ? Keyboard::focused()->window() : nullptr;
        ASSERT_NE(def, nullptr);
        ASSERT_EQ(def->windowTitle(), QStringLiteral("Approval Define"));
        // GRN is the first entry: Tab to Show and press it; the keyboard is then
        // on the first line's approval type.
        Keyboard::tab();
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAppDefine/CmdShow"));
        Keyboard::press(Qt::Key_Space);
        ASSERT_TRUE(Keyboard::focusPath().startsWith(QStringLiteral("frmAppDefine/fg1")))
            << Keyboard::focusPath().toStdString();
        Keyboard::typeEnter(QStringLiteral("CHECK"));
        script().clearRecords();
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::typeEnter(QStringLiteral("STOREKEEP"));
        EXPECT_EQ(messages(), QStringList{QStringLiteral(
                                  "The role STOREKEEP is not in the Role Master. Make it now, with you (boss) as its member?")});
        Keyboard::tab();
        Keyboard::type(QStringLiteral("Receipts"));
        Keyboard::tab();
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAppDefine/cmdSave"));
        script().clearRecords();
        Keyboard::press(Qt::Key_Space);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});

        EXPECT_EQ(rows(QStringLiteral("select code, name from RoleMaster")), QStringList{QStringLiteral("STOREKEEP|STOREKEEP")});
        EXPECT_TRUE(first::isUserInRole(QStringLiteral("boss"), QStringLiteral("STOREKEEP")));
        EXPECT_EQ(rows(QStringLiteral("select Appcode, Role, Apptype from Store_Appdeptr")),
                  QStringList{QStringLiteral("PU|STOREKEEP|CHECK")});
        EXPECT_EQ(rows(QStringLiteral("select code, description from Store_Appdefinition")),
                  QStringList{QStringLiteral("PU|Receipts")});
    }
    // Goods receipts of one batch each, saved by keys in one receipt window.
    void receive(const QList<QPair<const char*, const char*>>& batches)
    {
        command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
        for (const auto& [batch, qty] : batches) {
            key(Qt::Key_A, Qt::AltModifier);
            ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmGRNdocument/ucGRN1/zuDate1"));
            // Each with its own vendor bill number (the batch's).
            typeEach({"", "SUP1", "PURC"});
            Keyboard::typeEnter(QStringLiteral("V-") + QString::fromLatin1(batch));
            typeEach({"", "", ""});
            typeEach({"PCM500", batch, "31/12/2028", "1", qty, qty, "1.5"});
            script().clearRecords();
            key(Qt::Key_O, Qt::AltModifier);
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
        }
        key(Qt::Key_X, Qt::AltModifier);
    }
};

} // namespace

TEST_F(RoadApproval, TheApprovalPathIsMadeWithANewRoleByKeys)
{
    makeReceiptPath();
}

// Two receipts waiting on the path, approved one after the other in one
// Approve GRN window by the same keys each time: each is approved and posted.
TEST_F(RoadApproval, TwoReceiptsAreApprovedInOneWindowByTheSameKeys)
{
    ASSERT_NO_FATAL_FAILURE(makeReceiptPath());
    addFirstMasters();
    addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                QStringLiteral("2.5"));
    ASSERT_NO_FATAL_FAILURE(receive({{"B1", "100"}, {"B2", "40"}}));
    const QStringList pending = rows(QStringLiteral("select billno from VQStore_SBillDoc where tc = 'PU' and status = 0 "
                                                    "order by billno"));
    ASSERT_EQ(pending.size(), 2) << rows(QStringLiteral("select billno, status from VQStore_SBillDoc")).join(u' ').toStdString();

    ASSERT_NO_FATAL_FAILURE(command({QStringLiteral("Approve"), QStringLiteral("Approve GRN")}));
    ui::FlexGrid* list = gridOf("frmApprovedUnapprovedGrn", "fg1");
    ui::FlexGrid* steps = gridOf("frmApprovedUnapprovedGrn", "fg2");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(steps, nullptr);
    QWidget* window = list->window();
    auto* approve = window->findChild<QPushButton*>(QStringLiteral("CmdApproved"));
    ASSERT_NE(approve, nullptr);
    ASSERT_EQ(list->textMatrix(1, 0), pending[0]);
    ASSERT_EQ(list->textMatrix(2, 0), pending[1]);
    auto tabTo = [](QWidget* target) {
        for (int i = 0; i < 16 && Keyboard::focused() != target; ++i)
            Keyboard::tab();
        return Keyboard::focused() == target;
    };
    // The keys of the first approval, counted, are the keys of the second.
    int rights = -1;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(tabTo(list->view())) << Keyboard::focusPath().toStdString();
        if (n == 1)
            Keyboard::press(Qt::Key_Down);
        ASSERT_EQ(list->row(), n + 1);
        Keyboard::enter();
        ASSERT_TRUE(tabTo(steps->view())) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(steps->textMatrix(1, 0).trimmed(), "CHECK");
        // Each receipt's steps start on the grid's first cell, the step's
        // name: two Rights from there (past the hidden role code, over the
        // role's name) are the Approved cell.
        EXPECT_EQ(steps->row(), 1);
        EXPECT_EQ(steps->col(), 1);
        if (rights < 0) {
            rights = 0;
            for (; rights < 10 && steps->textMatrix(0, steps->col()) != "Approved"; ++rights)
                Keyboard::press(Qt::Key_Right);
        } else {
            for (int i = 0; i < rights; ++i)
                Keyboard::press(Qt::Key_Right);
        }
        ASSERT_EQ(steps->textMatrix(0, steps->col()), "Approved");
        EXPECT_EQ(rights, 2);
        Keyboard::enter();
        ASSERT_EQ(steps->textMatrix(1, steps->col()), "Y");
        ASSERT_TRUE(tabTo(approve)) << Keyboard::focusPath().toStdString();
        script().clearRecords();
        Keyboard::enter();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
        EXPECT_EQ(rows(QStringLiteral("select status from VQStore_SBillDoc where billno = '") + pending[n]
                       + QStringLiteral("'")),
                  QStringList{QStringLiteral("1")});
    }
    EXPECT_EQ(rows(QStringLiteral("select codefld1, qty from StoreBillTr where tc = 'PU' order by codefld1")),
              (QStringList{QStringLiteral("B1|100"), QStringLiteral("B2|40")}));
}
