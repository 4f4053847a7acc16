/*
 * Checks the dialog layer from the caller's side: a test puts a scripted backend in place for the
 * life of a ScriptedDialogsScope, queues answers, calls dialogs(), and compares both the returned
 * value and the record kept of the call. Answers have to be queued before the call that uses them.
 * Records are read by index in the order the dialogs were shown, so a call added in the middle of
 * a test shifts the later indexes. The last tests need no script: they cover filter conversion, a
 * service built on its own, and the widths of real Qt boxes.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace ui;

TEST(UiDialogs, MessageBoxAnswersAndRecords)
{
    ScriptedDialogsScope scope;
    auto& s = scope.script();
    // One answer for three boxes: the first call uses it up and the other two fall back to their
    // default buttons.
    s.answerMsg(MsgResult::No);

    EXPECT_EQ(dialogs().msgBox("Delete the item?", MsgButtons::YesNo, MsgIcon::Question, "Item", 2), MsgResult::No);
    // Nothing queued: the default button answers, and the record says so.
    EXPECT_EQ(dialogs().msgBox("Save changes?", MsgButtons::YesNoCancel, MsgIcon::Exclamation, {}, 2), MsgResult::No);
    EXPECT_EQ(dialogs().msgBox("Entries Saved"), MsgResult::OK);

    ASSERT_EQ(s.records().size(), 3u);
    const DialogRecord& first = s.records()[0];
    EXPECT_EQ(first.kind, DialogKind::Message);
    EXPECT_EQ(first.text, "Delete the item?");
    EXPECT_EQ(first.title, "Item");
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_EQ(first.answer, "No");
    // The queued answer and default button 2 are both No, so this flag is what tells that the
    // queue was used.
    EXPECT_FALSE(first.defaulted);

    const DialogRecord& second = s.records()[1];
    EXPECT_TRUE(second.defaulted);
    EXPECT_EQ(second.icon, MsgIcon::Exclamation);
    EXPECT_EQ(second.title, defaultTitle()) << "a blank title takes the program's";
    EXPECT_FALSE(second.title.isEmpty());

    EXPECT_EQ(s.messages(), QStringList({"Delete the item?", "Save changes?", "Entries Saved"}));
    EXPECT_EQ(s.lastMessage().text, "Entries Saved");
    EXPECT_EQ(s.pendingAnswers(), 0);
}

TEST(UiDialogs, DefaultButtonCountsListedButtons)
{
    // def counts from 1 along the buttons of the set: for YesNoCancel, 1 is Yes and 3 is Cancel. A
    // number past the end gives the last button, and 0 gives the first.
    struct Case { MsgButtons buttons; int def; MsgResult expected; };
    const Case cases[] = {
        {MsgButtons::OK, 1, MsgResult::OK},
        {MsgButtons::OK, 3, MsgResult::OK},               // clamped to the one button
        {MsgButtons::OKCancel, 2, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore, 3, MsgResult::Ignore},
        {MsgButtons::YesNoCancel, 1, MsgResult::Yes},
        {MsgButtons::YesNoCancel, 3, MsgResult::Cancel},
        {MsgButtons::YesNo, 0, MsgResult::Yes},            // out of range below
        {MsgButtons::RetryCancel, 2, MsgResult::Cancel},
    };
    ScriptedDialogsScope scope;
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs().msgBox("x", c.buttons, MsgIcon::None, {}, c.def), c.expected)
            << int(c.buttons) << " default " << c.def;
        // Nothing is queued in this test, so each result has to come from the default button.
        EXPECT_TRUE(scope.script().lastMessage().defaulted);
    }
}

TEST(UiDialogs, InputFileColourFontPrint)
{
    ScriptedDialogsScope scope;
    auto& s = scope.script();
    s.answerInput("42");
    s.cancelInput();
    EXPECT_EQ(dialogs().inputBox("Quantity", "Issue", "1"), "42");
    // inputBox turns a cancel into an empty text, which a caller can't tell from an empty entry;
    // the record still says "cancel".
    EXPECT_EQ(dialogs().inputBox("Quantity", "Issue", "1"), "") << "cancel gives an empty text";
    EXPECT_EQ(dialogs().inputBoxEx("Quantity", {}, "7"), std::optional<QString>("7")) << "nothing queued: OK with the default";
    EXPECT_EQ(s.records()[1].answer, "cancel");
    // For an input box, detail holds the text offered at the start, not the "42" that was
    // answered.
    EXPECT_EQ(s.records()[0].detail, "1");
    EXPECT_TRUE(s.records()[2].defaulted);

    // Open and save take their answers from one queue: the path goes to the first openFile and the
    // cancel to saveFile.
    s.answerFile("/tmp/a.mdb");
    s.cancelFile();
    FileDialogRequest req{"Open", "MDB FILES (*.MDB)|*.MDB", {}, {}};
    EXPECT_EQ(dialogs().openFile(req), std::optional<QString>("/tmp/a.mdb"));
    EXPECT_EQ(dialogs().saveFile(req), std::nullopt);
    EXPECT_EQ(dialogs().openFile(req), std::nullopt) << "nothing queued: cancel";
    // The three input boxes hold records 0 to 2, so the file dialogs start at 3.
    EXPECT_EQ(s.records()[3].kind, DialogKind::OpenFile);
    EXPECT_EQ(s.records()[3].detail, "MDB FILES (*.MDB)|*.MDB");
    EXPECT_EQ(s.records()[4].kind, DialogKind::SaveFile);

    s.answerColor(QColor(Qt::red));
    s.answerFont(std::nullopt);
    s.answerPrint(true);
    EXPECT_EQ(dialogs().chooseColor(), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_EQ(dialogs().chooseFont(), std::nullopt);
    // The null printer is turned down without using the queued answer, which is still there for
    // the real printer below.
    EXPECT_FALSE(dialogs().printDialog(nullptr)) << "no printer, no dialog";
    QPrinter printer;
    EXPECT_TRUE(dialogs().printDialog(&printer));
    EXPECT_FALSE(dialogs().printDialog(&printer)) << "nothing queued: not printed";
    EXPECT_EQ(s.pendingAnswers(), 0);
}

TEST(UiDialogs, ModalFormsByNameClassAndOrder)
{
    ScriptedDialogsScope scope;
    auto& s = scope.script();
    QDialog lookup;
    lookup.setObjectName("frmLookup");
    QDialog other;
    other.setObjectName("frmOther");

    QStringList seen;
    // Registered first but used last: a handler without a name waits until no name or class
    // matches.
    s.onModal([&](QDialog* d) { seen << "queued:" + d->objectName(); return int(QDialog::Accepted); });
    // The form is called "frmLookup", so the capitals show that names match whatever their case.
    s.onModal("FRMLOOKUP", [&](QDialog* d) { seen << "named:" + d->objectName(); d->accept(); return d->result(); });
    // Both forms are plain QDialogs. This handler serves one call, so the third showModal, again
    // with frmOther, goes on to the queue.
    s.onModal("QDialog", [&](QDialog* d) { seen << "class:" + d->objectName(); return 5; });

    EXPECT_EQ(dialogs().showModal(&other), 5) << "class name matches before the queue";
    EXPECT_EQ(dialogs().showModal(&lookup), int(QDialog::Accepted));
    EXPECT_EQ(dialogs().showModal(&other), int(QDialog::Accepted));
    EXPECT_EQ(dialogs().showModal(&other), int(QDialog::Rejected)) << "no handler left: rejected";
    EXPECT_EQ(seen, QStringList({"class:frmOther", "named:frmLookup", "queued:frmOther"}));
    EXPECT_TRUE(s.records().back().defaulted);
    EXPECT_EQ(s.records().back().kind, DialogKind::Modal);
    EXPECT_EQ(s.records().back().text, "frmOther");
    EXPECT_EQ(other.result(), int(QDialog::Rejected));
}

TEST(UiDialogs, MessagesShownInsideAModalFormComeAfterIt)
{
    ScriptedDialogsScope scope;
    QDialog form;
    form.setObjectName("frmAsk");
    scope->onModal([](QDialog*) {
        dialogs().msgBox("inside");
        return 1;
    });
    dialogs().showModal(&form);
    ASSERT_EQ(scope->records().size(), 2u);
    EXPECT_EQ(scope->records()[0].kind, DialogKind::Modal);
    // The modal form keeps its place ahead of the message shown from its handler, though its
    // answer, 1, is known only once that handler returns.
    EXPECT_EQ(scope->records()[0].answer, "1");
    EXPECT_EQ(scope->records()[1].text, "inside");
}

TEST(UiDialogs, ScopesNestAndRestore)
{
    DialogBackend* before = &dialogs().backend();
    {
        ScriptedDialogsScope outer;
        EXPECT_EQ(&dialogs().backend(), &outer.script());
        {
            ScriptedDialogsScope inner;
            dialogs().msgBox("inner");
            EXPECT_EQ(inner->messages(), QStringList{"inner"});
        }
        // Leaving the inner block brings back the outer script, not the backend that stood before
        // both.
        EXPECT_EQ(&dialogs().backend(), &outer.script());
        dialogs().msgBox("outer");
        // The list holds "outer" alone: the message shown in the inner scope stayed with the inner
        // script.
        EXPECT_EQ(outer->messages(), QStringList{"outer"});
    }
    EXPECT_EQ(&dialogs().backend(), before);
}

TEST(UiDialogs, FileFilterConversion)
{
    // The bar-separated form pairs a description with its patterns. Semicolons between patterns
    // become spaces, a pattern already in the description isn't added twice, and a bar at the end
    // makes no empty entry.
    const std::pair<QString, QString> cases[] = {
        {"MDB FILES (*.MDB)|*.MDB", "MDB FILES (*.MDB)"},
        {"Text Files|*.txt|All Files|*.*", "Text Files (*.txt);;All Files (*.*)"},
        {"Pictures|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"Excel|*.xls|", "Excel (*.xls)"},
        {"Files (*.x);;Other (*.y)", "Files (*.x);;Other (*.y)"},   // already Qt's form
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toQtFileFilter(in), out) << in.toStdString();
}

TEST(UiDialogs, InteractiveBackendNeverBlocksWithoutADisplay)
{
    // The suite runs offscreen: a test that forgot to script its dialogs
    // gets the default answer instead of hanging.
    DialogService service;
    // Default button 2 gives No, where taking the first button would give Yes.
    EXPECT_EQ(service.msgBox("Proceed?", MsgButtons::YesNo, MsgIcon::Question, {}, 2), MsgResult::No);
    EXPECT_EQ(service.inputBox("Name", {}, "abc"), "abc");
    QDialog d;
    EXPECT_EQ(service.showModal(&d), int(QDialog::Rejected));
}

TEST(UiDialogs, MessageAndInputBoxesShowTheirTitleWhole)
{
    // A short text and a long title: the box is as wide as the title bar needs.
    for (const QString& title : {QStringLiteral("VQ Store"),
                                 QStringLiteral("Approval path of the goods receipt notes of the main store")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("Saved"), QMessageBox::Ok);
        ui::keepTitleWhole(box);
        box.show();
        // At least, not exactly: the box's contents may need more room than its title.
        EXPECT_GE(box.width(), ui::titleBarRoom(title));
        QInputDialog input;
        input.setWindowTitle(title);
        input.setLabelText(QStringLiteral("Qty"));
        // The call is given only the dialog, so the title has to be set before it.
        ui::keepTitleWhole(input);
        input.show();
        EXPECT_GE(input.width(), ui::titleBarRoom(title));
    }
}
