// Add, edit, save, delete, cancel, the action hook and Esc.
#include "form_fixture.h"

#include "masters/master_hooks.h"

#include <QLineEdit>
#include <QPushButton>

using masters::dbformgrid;

TEST_F(FormTest, AddEditAndDeleteRefusedForReadOnlyList)
{
    addRow("A1", "First");
    auto* f = openTest();
    f->New_Click();
    EXPECT_TRUE(f->inEntry());
    EXPECT_TRUE(f->addnew);
    EXPECT_EQ(f->fieldText("code"), "");
    EXPECT_EQ(f->fieldText("rate"), "0");
    EXPECT_TRUE(f->fieldControl("code")->isEnabled());
    f->setFieldText("code", "N1");
    f->setFieldText("name", "New one");
    f->setFieldText("rate", "12.25");
    ASSERT_TRUE(f->validateField("code"));
    f->OK_Click();
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->statusText(), "Record Added");
    EXPECT_EQ(conn().scalar("select rate from TMASTER where code = 'N1'").toDouble(), 12.25);
    EXPECT_FALSE(f->fieldControl("name")->isEnabled());

    // Edit: the key stays disabled and only the edited row changes.
    f->showRecord("A1");
    f->Edit_Click();
    EXPECT_TRUE(f->inEntry());
    EXPECT_FALSE(f->addnew);
    EXPECT_FALSE(f->fieldControl("code")->isEnabled());
    EXPECT_TRUE(f->fieldControl("name")->isEnabled());
    f->setFieldText("name", "Renamed");
    f->OK_Click();
    EXPECT_EQ(nameOf("A1"), "Renamed");
    EXPECT_EQ(nameOf("N1"), "New one");
    EXPECT_EQ(f->statusText(), "Record Added");

    // A plain master deletes only through its own delete callback.
    script().answerMsg(ui::MsgResult::Yes);
    f->Delete_Click();
    EXPECT_EQ(script().lastMessage().text, "Sorry this entry cannot be deleted from here, Please contact vendor. ");
    EXPECT_NE(f->statusText(), "Record Deleted");
    EXPECT_EQ(count("1=1"), 2);
}

TEST_F(FormTest, CancelShowsRecordAgainAndKeepsRemovePrevEntry)
{
    addRow("A1", "First");
    auto* f = openTest();
    f->removepreventry = false;
    f->New_Click();
    EXPECT_EQ(f->fieldText("name"), "First");
    f->setFieldText("name", "typed");
    f->cancel_Click();
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->fieldText("name"), "First");
    EXPECT_EQ(count("1=1"), 1);
}

TEST_F(FormTest, HookAnswersRefuseStopOrDelegate)
{
    addRow("A1", "First");
    QString answer = "R";
    int calls = 0;
    registerCb("chkOKTMASTER", [&](const QVariantList& a) {
        ++calls;
        EXPECT_EQ(a.size(), 2);
        EXPECT_NE(qobject_cast<dbformgrid*>(masters::objectOf(a.at(0))), nullptr);
        return QVariant(answer);
    });
    auto* f = openTest();
    f->New_Click();
    f->setFieldText("code", "R1");
    f->OK_Click();   // "R": still entering, nothing written
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "R1");
    EXPECT_EQ(f->statusText(), "Saving  record .. ");
    EXPECT_EQ(count("code = 'R1'"), 0);

    answer = "E";
    f->OK_Click();
    EXPECT_EQ(script().lastMessage().text, "Sorry there is some error, Changes are not saved, Pls try later");
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(count("code = 'R1'"), 0);

    answer = "X";   // the callback saves itself
    f->New_Click();
    f->setFieldText("code", "X1");
    f->OK_Click();
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->statusText(), "Record Saved");
    EXPECT_EQ(count("code = 'X1'"), 0);
    EXPECT_EQ(calls, 3);
}

// A save hook that writes and then fails leaves nothing behind, and the
// form does not write its own row on top; the typed values stay.
TEST_F(FormTest, FailingSaveHookRollsBackItsWrites)
{
    registerCb("chkOKTMASTER", [&](const QVariantList&) -> QVariant {
        conn().execute("insert into TMASTER (code, name) values ('HALF', 'written by hook')");
        throw vb::Error(1122, "ledger missing");
    });
    auto* f = openTest();
    f->New_Click();
    f->setFieldText("code", "H1");
    f->OK_Click();
    EXPECT_TRUE(script().lastMessage().text.contains("ledger missing"));
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "H1");
    EXPECT_EQ(count("1=1"), 0);
}

TEST_F(FormTest, FailingDeleteHookRollsBackAndXDeletes)
{
    addRow("A1", "First");
    addRow("B1", "Second");
    bool fail = true;
    registerCb("chkDELTMASTER", [&](const QVariantList& a) -> QVariant {
        auto* f = masters::masterFormOf(a);
        conn().execute("delete from TMASTER where code = ?", {f->fieldText("code")});
        if (fail)
            throw vb::Error(5, "link check broke");
        return QString("X");
    });
    auto* f = openTest();
    f->Delete_Click();
    EXPECT_TRUE(script().lastMessage().text.contains("link check broke"));
    EXPECT_EQ(count("1=1"), 2);
    fail = false;
    f->Delete_Click();
    EXPECT_EQ(f->statusText(), "Record Deleted");
    EXPECT_EQ(count("code = 'A1'"), 0);
}

TEST_F(FormTest, RunGridMasterHookNamesAndMissingCallbacks)
{
    auto* f = openTest(" TMASTER ");
    QString seen;
    registerCb("chkEDITTMASTER", [&](const QVariantList&) { seen = "edit"; return QVariant("E"); });
    EXPECT_EQ(first::runGridMasterHook(f, " edit "), "E");
    EXPECT_EQ(seen, "edit");
    EXPECT_EQ(first::runGridMasterHook(f, "OK"), "C");
    registerCb("chkPrintTMASTER", [](const QVariantList&) -> QVariant { throw vb::Error(5, "x"); });
    EXPECT_EQ(first::runGridMasterHook(f, "Print"), "C");
    const first::HookAnswer h = first::runGridMasterHookEx(f, "Print");
    EXPECT_TRUE(h.failed);
    EXPECT_EQ(first::emptyGridHook(f), "");
    EXPECT_FALSE(first::isCodeFreeInMasters("   "));
}

TEST_F(FormTest, EscapeAnsweredYesKeepsFormOpenWhenSaveRefused)
{
    registerCb("chkOKTMASTER", [](const QVariantList&) { return QVariant("R"); });
    auto* f = openTest();
    f->New_Click();
    f->setFieldText("code", "K1");
    script().answerMsg(ui::MsgResult::Yes);
    f->escapeKey();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->fieldText("code"), "K1");

    script().answerMsg(ui::MsgResult::No);
    f->escapeKey();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->isClosed());
}

TEST_F(FormTest, EscapeWhileBrowsingClosesWithoutQuestion)
{
    auto* f = openTest();
    f->escapeKey();
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_TRUE(f->isClosed());
}

TEST_F(FormTest, NewEntryReturnsCodeOrDot)
{
    QLineEdit caller;
    {
        auto* f = openTest("TMASTER", false);
        f->NewEntry = true;
        f->newret = &caller;
        f->show();
        f->doNewEntry();
        f->cancel_Click();
        EXPECT_EQ(caller.text(), ".");
        EXPECT_TRUE(f->isClosed());
    }
    auto* f = openTest("TMASTER", false);
    f->NewEntry = true;
    f->newret = &caller;
    f->show();
    f->doNewEntry();
    EXPECT_TRUE(f->inEntry());
    f->setFieldText("code", "NE1");
    f->OK_Click();
    EXPECT_EQ(caller.text(), "NE1");
    EXPECT_TRUE(f->isClosed());
    EXPECT_EQ(count("code = 'NE1'"), 1);
}

// Names and codes with quotes are written as data.
TEST_F(FormTest, SaveWritesQuotesAsData)
{
    addRow("A1", "First");
    auto* f = openTest();
    f->Edit_Click();
    f->setFieldText("name", "O'Brien'; drop table TMASTER; --");
    f->OK_Click();
    EXPECT_EQ(nameOf("A1"), "O'Brien'; drop table TMASTER; --");
}

// The ledger account save comes later: its hook says so and refuses, so the
// form writes nothing in its place.
TEST_F(FormTest, PendingSaveHookRefusesAndSaysSo)
{
    if (ui::callbackRegistry().contains("chkOKCLIENT")) {
        const masters::CallResult probe = masters::callByName("chkOKCLIENT", {QVariant(), QVariant()});
        if (probe.value.toString() != "E")
            GTEST_SKIP() << "the ledger save is registered";
    }
    auto* f = openTest("CLIENT");
    f->New_Click();
    f->setFieldText("code", "P1");
    script().clearRecords();
    f->OK_Click();
    ASSERT_GE(script().messages().size(), 2);
    EXPECT_EQ(script().messages().at(0), "chkOKCLIENT is not available yet");
    EXPECT_EQ(script().messages().at(1), "Sorry there is some error, Changes are not saved, Pls try later");
    EXPECT_EQ(count("1=1"), 0);
}
