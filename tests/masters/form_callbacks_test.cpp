// Field callbacks by name and the common checks.
#include "form_fixture.h"

#include "masters/commfunc.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using masters::dbformgrid;

// A callback receives the form, the control and a parameter, in that order; a validate gets a
// fourth argument. Each one logs its name, control, parameter and argument count, so the log shows
// both the order of the calls and what was passed.
TEST_F(FormTest, CallbacksRunByNameOnEnterLeaveAndValidate)
{
    QStringList log;
    auto rec = [&](const char* what) {
        // The pointer what is copied because it is a parameter of the outer lambda, gone by the
        // time the callback runs. log is held by reference and outlives the calls.
        return [&log, what](const QVariantList& a) {
            auto* c = qobject_cast<QWidget*>(masters::objectOf(a.value(1)));
            log << QString("%1 %2 %3 n=%4").arg(what, c ? c->objectName() : "-", a.value(2).toString()).arg(a.size());
            return QVariant(true);
        };
    };
    // Registered in mixed case but named below as "testleave" and "TESTVALID": callbacks are found
    // whatever the case.
    registerCb("TestWhen", rec("when"));
    registerCb("TestLeave", rec("leave"));
    registerCb("TestValid", rec("valid"));
    form = std::make_unique<dbformgrid>();
    auto* f = form.get();
    // In the validate text the part before "{" is the callback name, and the rest is handed over
    // whole as its third argument.
    common::addFieldSpec(f->fldcoll, "Code", "code", true, true, {}, "testleave", 0, 0, {}, 0,
                         "TESTVALID{S||CODE|CLIENT|select * from CLIENT", "TestWhen");
    common::addFieldSpec(f->fldcoll, "Qty", "qty", false, true, {}, {}, 0, 0, {}, 0, "NoSuchCheck", "NoSuchWhen");
    common::addColumnCaption(f->rsFields, "*");
    f->TabName = "TMASTER";
    f->setTag("TMASTER");
    vqtest::Keyboard::pressButton(f->button("New"));   // the cursor goes to the code: its when runs
    f->leaveField("code");
    EXPECT_TRUE(f->validateField("code"));
    ASSERT_EQ(log.size(), 3);
    // The two blanks are the empty parameter between the control name and the count.
    EXPECT_EQ(log[0], "when Text0  n=3");
    EXPECT_EQ(log[1], "leave Text0  n=3");
    EXPECT_EQ(log[2], "valid Text0 S||CODE|CLIENT|select * from CLIENT n=4");
    // Missing callbacks: the when is skipped, the validate refuses.
    f->enterField("qty");
    EXPECT_FALSE(f->validateField("qty"));
    // Still three entries: nothing ran for qty, and the callbacks of the code field were not run
    // in their place.
    EXPECT_EQ(log.size(), 3);
}

// A check that breaks refuses the value and says why.
TEST_F(FormTest, ValidateThatFailsRefusesWithReason)
{
    // The exception must not get out of validateField; it comes back as false with the error text
    // in a message.
    registerCb("BrokenCheck", [](const QVariantList&) -> QVariant { throw vb::Error(3021, "No current record"); });
    form = std::make_unique<dbformgrid>();
    common::addFieldSpec(form->fldcoll, "Code", "code", true, true, {}, {}, 0, 0, {}, 0, "BrokenCheck");
    common::addColumnCaption(form->rsFields, "*");
    form->TabName = "TMASTER";
    form->setTag("TMASTER");
    vqtest::Keyboard::pressButton(form->button("New"));
    EXPECT_FALSE(form->validateField("code"));
    EXPECT_TRUE(script().lastMessage().text.contains("No current record"));
}

// The validate runs when the focus leaves the field: a refusal keeps it there.
TEST_F(FormTest, FocusStaysInRefusedField)
{
    auto* f = openTest();
    // Only an active window can hold the focus widget that is compared at the end.
    f->activateWindow();
    vqtest::Keyboard::pressButton(f->button("New"));
    auto* code = qobject_cast<QLineEdit*>(f->fieldControl("code"));
    code->setFocus();
    // The event loop turns after each focus change, so that queued focus work is finished before
    // the next step and before the result is read.
    QApplication::processEvents();
    f->fieldControl("name")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(script().lastMessage().text, "Cannot enter blank value here ");
    EXPECT_EQ(QApplication::focusWidget(), code);
}

TEST_F(FormTest, ChkuniqueRefusesBlankQuoteAndDuplicate)
{
    addRow("A1", "First");
    addRow("B1", "Second");
    auto* f = openTest();
    // Moving off the first row matters for the Yes answer below: the name "First" can then only
    // appear because the form went to the duplicate's row.
    vqtest::Keyboard::pressButton(f->button("Next"));   // on B1
    vqtest::Keyboard::pressButton(f->button("New"));
    struct Case { const char* code; const char* message; bool ok; };
    const Case cases[] = {
        {"   ", "Cannot enter blank value here ", false},
        {"A'B", "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May Cause Fatal "
                "Errors", false},
        {"Z9", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        script().clearRecords();
        f->setFieldText("code", c.code);
        EXPECT_EQ(f->validateField("code"), c.ok);
        if (c.message)
            EXPECT_EQ(script().lastMessage().text, c.message);
        else
            EXPECT_TRUE(script().messages().isEmpty());
    }
    EXPECT_EQ(script().records().size(), 0u);

    // Duplicate " a1" (trimmed, any case): No refuses; Yes leaves the entry and shows that row.
    f->setFieldText("code", " a1");
    // The question is put inside validateField, so its answer has to be queued before the call.
    script().answerMsg(ui::MsgResult::No);
    EXPECT_FALSE(f->validateField("code"));
    // The message quotes the value as typed, leading blank included, though the comparison trims
    // it.
    EXPECT_EQ(script().lastMessage().text, "This value  a1 already exists. Do you want to view Details");
    script().answerMsg(ui::MsgResult::Yes);
    // After Yes the check returns true although the code is a duplicate. A true result alone is
    // therefore no leave to save: a caller must also see that the entry is still open.
    EXPECT_TRUE(f->validateField("code"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(f->fieldText("name"), "First");

    // While editing any code is accepted.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    // B1 belongs to the other row, yet no question comes up, because the check for duplicates
    // applies to new entries only.
    f->setFieldText("code", "B1");
    script().clearRecords();
    EXPECT_TRUE(f->validateField("code"));
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(FormTest, ChecksNeedTheMasterForm)
{
    QLineEdit box;
    // The first argument should be the form. Given a text box instead, the call ends as Failed,
    // which is different from a check that ran and answered no.
    const QVariantList args{masters::objectArg(&box), masters::objectArg(&box), QVariant(), QVariant()};
    EXPECT_EQ(masters::callByName("chkunique", args).outcome, masters::CallResult::Failed);
}

TEST_F(FormTest, FixedWordChecks)
{
    auto* f = openTest();
    QLineEdit box(f);
    const QVariantList args{masters::objectArg(f), masters::objectArg(&box), QVariant(), QVariant()};
    struct Case { const char* fn; const char* in; bool enabled; bool ok; const char* after; };
    // The cases pin the odd corners. chkYesNo raises "y" to "Y" but does not trim, so " Y" is
    // refused and left as typed. It refuses a blank even in a disabled box, where chkfontbold lets
    // one through; in an enabled box chkfontbold refuses it too.
    const Case cases[] = {
        {"chkYesNo", "y", true, true, "Y"},       {"chkYesNo", " Y", true, false, " Y"},
        {"chkYesNo", "", false, false, ""},       {"chkfontbold", "", false, true, ""},
        {"chkfontbold", "", true, false, ""},     {"chklabtype", "line", true, true, "LINE"},
        {"chkcaptype", "value", true, true, "VALUE"}, {"chGrpArea", "anything", true, true, "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " '" + c.in + "'");
        box.setText(c.in);
        box.setEnabled(c.enabled);
        const masters::CallResult r = masters::callByName(c.fn, args);
        // Done only says that the check ran; its verdict is in r.value.
        ASSERT_EQ(r.outcome, masters::CallResult::Done);
        EXPECT_EQ(r.value.toBool(), c.ok);
        EXPECT_EQ(box.text(), c.after);
    }
}

TEST_F(FormTest, TableExistTest)
{
    EXPECT_TRUE(commfunc::chkTableexist("TMASTER"));
    EXPECT_FALSE(commfunc::chkTableexist("NOSUCHTABLE"));
    // The whole text is taken as one table name, which does not exist. The last line asks for
    // TMASTER again to show that the table was not dropped.
    EXPECT_FALSE(commfunc::chkTableexist("TMASTER; drop table TMASTER"));
    EXPECT_TRUE(commfunc::chkTableexist("TMASTER"));
}

// chkfd hands its pieces to the code lookup: a code the table holds comes back as stored.
TEST_F(FormTest, ChkfdLooksTheCodeUp)
{
    conn().execute("insert into department (code, name) values ('DPT1', 'Dept')");
    auto* f = openTest();
    vqtest::Keyboard::pressButton(f->button("New"));
    QLineEdit box(f);
    // Typed in small letters on purpose: the box must end up with the stored spelling, DPT1.
    box.setText("dpt1");
    const QVariantList args{masters::objectArg(f), masters::objectArg(&box),
                            QString("S||code|department|select * from department|name|code`name|||Pick"), QVariant()};
    const masters::CallResult r = masters::callByName("CHKFD", args);
    ASSERT_EQ(r.outcome, masters::CallResult::Done) << r.error.toStdString();
    EXPECT_TRUE(r.value.toBool());
    EXPECT_EQ(box.text().trimmed(), "DPT1");
}

// F3 puts its marker "..x" whole into a box shorter than it and moves on, so
// the check sees the marker and not a cut ".." that could be a real code.
TEST_F(FormTest, F3MarkerReachesTheCheckWhole)
{
    // The code column is 2 characters long, so its box is one shorter than the three of "..x".
    common::createOrAlterTable({"code,code varchar(2)", "name,name varchar(20)"}, "TSHORT");
    QStringList seen;
    registerCb("ShortCheck", [&](const QVariantList& a) {
        // The text is read at the moment the check runs, since the box may change afterwards.
        seen << masters::controlText(masters::controlOf(a));
        return QVariant(true);
    });
    form = std::make_unique<dbformgrid>();
    auto* f = form.get();
    common::addFieldSpec(f->fldcoll, "Code", "code", true, true, {}, {}, 0, 0, {}, 0, "ShortCheck");
    common::addFieldSpec(f->fldcoll, "Name", "name", false, true);
    common::addColumnCaption(f->rsFields, "*");
    f->TabName = "TSHORT";
    f->setTag("TSHORT");
    f->show();
    f->activateWindow();
    // Without an active window the focus checks below would fail for reasons that have nothing to
    // do with F3.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    vqtest::Keyboard::pressButton(f->button("New"));
    QWidget* code = f->fieldControl("code");
    ASSERT_EQ(QApplication::focusWidget(), code);
    QTest::keyClick(code, Qt::Key_F3);
    // One entry exactly: the marker arrives uncut and the check runs once for the key press.
    EXPECT_EQ(seen, QStringList{"..x"});
    // The check answered true, so the focus may leave the code.
    EXPECT_EQ(QApplication::focusWidget(), f->fieldControl("name"));
}
