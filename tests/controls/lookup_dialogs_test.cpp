#include "controls_fixture.h"
#include "controls/MULSEL.h"
#include "controls/frmShortList.h"
#include "controls/lISTfORM.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace ctest;

namespace {
int modalCount(const ui::ScriptedDialogs& s)
{
    int n = 0;
    for (const auto& r : s.records())
        n += r.kind == ui::DialogKind::Modal;
    return n;
}
} // namespace

TEST_F(ControlsTest, ExistingCodeIsAcceptedSilently)
{
    auto a = itemLookup(QStringLiteral("b001"));
    EXPECT_EQ(common::lookupCode(a), "B001");   // as stored
    EXPECT_EQ(modalCount(dialogs.script()), 0);
    EXPECT_FALSE(a.escaped);
}

TEST_F(ControlsTest, MissingCodeOpensListUserNarrowsAndChooses)
{
    QString title;
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        title = d->windowTitle();
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblreccount"))->text(), "Total Entries: 6");
        EXPECT_EQ(f->orderNames(), QStringList({"CODE", "NAME"}));
        type(QStringLiteral("cr"));   // Crepe Bandage, by the current order NAME
        EXPECT_EQ(f->typedPrefix(), "cr");
        type(QStringLiteral("x"));    // no name starts with "crx": the row stays
        EXPECT_EQ(f->typedPrefix(), "cr");
        key(Qt::Key_Return);
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("ZZZ"));
    EXPECT_EQ(common::lookupCode(a), "C002");
    EXPECT_EQ(title, "Search form");
    EXPECT_FALSE(a.escaped);
}

TEST_F(ControlsTest, EscapeAndCloseBoxCancelTheList)
{
    for (bool closeBox : {false, true}) {
        dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
            open(d);
            type(QStringLiteral("d"));   // the highlighted row is Dextrose
            if (closeBox)
                d->close();
            else
                key(Qt::Key_Escape);
            return d->result();
        });
        auto a = itemLookup(QStringLiteral("Q9"));
        EXPECT_EQ(common::lookupCode(a), "") << closeBox;
        EXPECT_TRUE(a.escaped) << closeBox;
    }
    // A window that was never shown counts as cancelled too.
    auto a = itemLookup(QStringLiteral("Q9"));
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_TRUE(a.escaped);
}

TEST_F(ControlsTest, ReorderByButtonAndDescending)
{
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        for (auto* b : f->findChildren<QPushButton*>(QStringLiteral("Command0")))
            if (b->text() == "&CODE")
                b->click();
        EXPECT_EQ(f->corder, "CODE");
        f->findChild<QWidget*>(QStringLiteral("opdesc"))->setProperty("checked", true);
        QMetaObject::invokeMethod(f->findChild<QWidget*>(QStringLiteral("opdesc")), "clicked");
        EXPECT_EQ(f->direction(), "DESC");
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "D001");
        QTest::keyClicks(f->findChild<QTableView*>(QStringLiteral("DataGrid1")), QStringLiteral("b"));
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "B001");
        f->findChild<QPushButton*>(QStringLiteral("OK"))->click();
        return d->result();
    });
    auto a = itemLookup(QString());
    EXPECT_EQ(common::lookupCode(a), "B001");
}

TEST_F(ControlsTest, TypedTextWithQuotesAndWildcardsIsData)
{
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->prevvalue, "x`; drop table item --");
        // The find box takes its text literally: "%" is no pattern.
        f->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
        f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("%"));
        f->findChild<QPushButton*>(QStringLiteral("seek"))->click();
        EXPECT_EQ(dialogs->lastMessage().text, "Value not found");
        f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("dex"));
        f->findChild<QPushButton*>(QStringLiteral("seek"))->click();
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "D001");
        return QDialog::Rejected;
    });
    auto a = itemLookup(QStringLiteral("x'; drop table item --"));
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_EQ(a.value, "x`; drop table item --");
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("item")));
}

TEST_F(ControlsTest, MultiSelectHandsBackSeveralCodes)
{
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        auto* w = static_cast<controls::MULSEL*>(d);
        EXPECT_EQ(d->windowTitle(), "Select Item");
        w->grid()->setFocus();
        key(Qt::Key_Return);   // row 1 chosen, the next becomes current
        key(Qt::Key_Down);
        key(Qt::Key_Return);   // row 3
        EXPECT_EQ(w->shownNames(), "Aspirin , Bandage");
        key(Qt::Key_F5);
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("nothing"));
    a.multiSelect = true;
    a.order = QStringLiteral("code");
    a.caption = QStringLiteral("Select Item");
    EXPECT_EQ(common::lookupCode(a), "A001");
    ASSERT_TRUE(a.results);
    ASSERT_EQ(a.results->count(), 1);
    EXPECT_EQ(a.results->item(1), "B001");
    // The next lookup with the list hands out the next code without a window.
    const int shown = modalCount(dialogs.script());
    EXPECT_EQ(common::lookupCode(a), "B001");
    EXPECT_EQ(modalCount(dialogs.script()), shown);
    EXPECT_TRUE(a.results->isEmpty());
}

TEST_F(ControlsTest, MultiSelectCloseBoxChoosesNothing)
{
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        static_cast<controls::MULSEL*>(d)->selectAll();
        d->close();
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("nothing"));
    a.multiSelect = true;
    a.order = QStringLiteral("code");
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_TRUE(a.results->isEmpty());
}

TEST_F(ControlsTest, ShortListChoosesRowsByColumnAndComparison)
{
    struct Case {
        QString field, op, value;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"igrp", "=", "sur", {"B001", "C001", "C002"}},
        {" NAME ", ">=", "c", {"C001", "C002", "D001"}},
        {"name", "<", "b", {"A001", "A002"}},
        {"name", "=", "", {"A001", "A002", "B001", "C001", "C002", "D001"}},
        {"nosuch", "=", "", {}},
        {"name", "like", "a", {}},
    };
    for (const auto& c : cases) {
        dialogs->onModal(QStringLiteral("frmShortList"), [&](QDialog* d) {
            open(d);
            d->findChild<QComboBox*>(QStringLiteral("txtfld"))->setEditText(c.field);
            d->findChild<QComboBox*>(QStringLiteral("txoperator"))->setEditText(c.op);
            d->findChild<QLineEdit*>(QStringLiteral("txval"))->setText(c.value);
            d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return d->result();
        });
        dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
            open(d);
            key(Qt::Key_F6);
            key(Qt::Key_F5);
            return d->result();
        });
        auto a = itemLookup(QStringLiteral("nothing"));
        a.multiSelect = true;
        a.order = QStringLiteral("code");
        QStringList got;
        const QString first = common::lookupCode(a);
        if (!first.isEmpty())
            got << first;
        for (const QString& s : *a.results)
            got << s;
        EXPECT_EQ(got, c.codes) << c.field.toStdString() << c.op.toStdString();
    }
}

TEST_F(ControlsTest, ShortListBackOrCloseBoxGivesQuit)
{
    for (bool closeBox : {false, true}) {
        controls::frmShortList sl;
        sl.rsdata = QStringList{"code", "name"};
        dialogs->onModal(QStringLiteral("frmShortList"), [&](QDialog* d) {
            open(d);
            d->findChild<QComboBox*>(QStringLiteral("txtfld"))->setEditText(QStringLiteral("name"));
            if (closeBox)
                d->close();
            else
                d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            return d->result();
        });
        ui::dialogs().showModal(&sl);
        EXPECT_TRUE(sl.quit);
    }
    controls::frmsrchstr s;
    dialogs->onModal(QStringLiteral("frmsrchstr"), [&](QDialog* d) {
        open(d);
        type(QStringLiteral("  abc "));
        key(Qt::Key_Escape);
        return d->result();
    });
    ui::dialogs().showModal(&s);
    EXPECT_EQ(s.text(), "");
    controls::frmsrchstr s2;
    dialogs->onModal(QStringLiteral("frmsrchstr"), [&](QDialog* d) {
        open(d);
        type(QStringLiteral("  abc "));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        return d->result();
    });
    EXPECT_EQ(ui::dialogs().showModal(&s2), QDialog::Accepted);
    EXPECT_EQ(s2.text(), "  abc ");
}

TEST_F(ControlsTest, LargeListOpensAtOnceAndSeeksByPages)
{
    const QString fill = vqtest::onPostgres()
        ? QStringLiteral("insert into big (code, name) select 'C' || lpad(g::text, 6, '0'), 'Name ' || lpad(g::text, 6, '0') "
                         "from generate_series(1, 100000) g")
        : QStringLiteral("with recursive n(g) as (select 1 union all select g + 1 from n where g < 100000) "
                         "insert into big (code, name) select 'C' || substr('000000' || g, -6), 'Name ' || substr('000000' || g, -6) from n");
    common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                               QStringLiteral("big"));
    gDbConnection->execute(fill);
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->model().rows(), 100000);
        EXPECT_LE(f->model().pagesRead(), 25);   // the count, the first page and the pages the seek probed
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "C050000");
        EXPECT_EQ(f->typedPrefix(), "C0500");
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Backspace);
        const int before = f->model().pagesRead();
        type(QStringLiteral("c0777"));
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "C077700");
        EXPECT_LE(f->model().pagesRead() - before, 5 * 20);
        key(Qt::Key_Return);
        return d->result();
    });
    common::LookupArgs a;
    a.value = QStringLiteral("C0500");   // opens on the first code that starts with it
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("big");
    a.listQuery = QStringLiteral("select code, name from big");
    a.order = QStringLiteral("code");
    a.orders = QStringLiteral("code`name");
    EXPECT_EQ(common::lookupCode(a), "C077700");
}

TEST_F(ControlsTest, ListOpensOnTypedPrefixAndRemembersOrder)
{
    common::createOrAlterTable({QStringLiteral("tagname,tagname varchar(30) null"), QStringLiteral("tagtype,tagtype char(1) null"),
                                QStringLiteral("tagval,tagval varchar(30) null")},
                               QStringLiteral("tagmemo"));
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "A002");   // "am" typed in the field
        for (auto* b : f->findChildren<QPushButton*>(QStringLiteral("Command0")))
            if (b->text() == "&CODE")
                b->click();
        key(Qt::Key_Escape);
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("am"));
    a.tagName = QStringLiteral("frmtest");
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select tagval from tagmemo where tagname = 'frmtest'")).toString(), "CODE");

    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        EXPECT_EQ(static_cast<controls::lISTfORM*>(d)->corder, "CODE");
        return QDialog::Rejected;
    });
    auto b = itemLookup(QStringLiteral("q"));
    b.tagName = QStringLiteral("frmtest");
    common::lookupCode(b);
}
