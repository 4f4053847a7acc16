/*
 * Runs common::lookupCode and the dialogs it opens by script. A test registers a lambda under a
 * dialog's name with onModal; the lookup then shows that dialog and the lambda acts as the user,
 * its return value standing for the dialog's result. The lambda runs while lookupCode is still in
 * progress, so what it captures by reference can be checked once the call is back. Other tests
 * drive QueryPageModel directly and compare its prefix seeks with a plain scan of the same rows.
 * Tables other than item are created by the test that needs them, before its lookup.
 */
#include "controls_fixture.h"
#include "common/dataaccess.h"
#include "controls/MULSEL.h"
#include "controls/frmShortList.h"
#include "controls/TagMemo.h"
#include "controls/lISTfORM.h"
#include "Keyboard.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QWheelEvent>

using namespace ctest;

namespace {
// Messages are recorded in the same script, so the kind is compared; each match adds true as 1.
int modalCount(const ui::ScriptedDialogs& s)
{
    int n = 0;
    for (const auto& r : s.records())
        n += r.kind == ui::DialogKind::Modal;
    return n;
}
} // namespace

// The lookup ignores case and answers with the stored spelling: "b001" gives "B001". A count of
// zero modal shows proves that the list was never needed.
TEST_F(ControlsTest, ExistingCodeIsAcceptedSilently)
{
    auto a = itemLookup(QStringLiteral("b001"));
    EXPECT_EQ(common::lookupCode(a), "B001");   // as stored
    EXPECT_EQ(modalCount(dialogs.script()), 0);
    EXPECT_FALSE(a.escaped);
}

// No item has the code ZZZ, so the list opens. By name the rows run Amoxicillin, Aspirin, Bandage,
// Cotton Roll, Crepe Bandage, Dextrose: "c" alone would stop at Cotton Roll, and the "r" moves on
// to Crepe Bandage, whose code C002 is returned.
TEST_F(ControlsTest, MissingCodeOpensListUserNarrowsAndChooses)
{
    QString title;
    // The title is copied out because it is compared after lookupCode returns, when the lambda's
    // dialog pointer is no longer in reach.
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        title = d->windowTitle();
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblreccount"))->text(), "Total Entries: 6");
        EXPECT_EQ(f->orderNames(), QStringList({"CODE", "NAME"}));
        type(QStringLiteral("cr"));   // Crepe Bandage, by the current order NAME
        EXPECT_EQ(f->typedPrefix(), "cr");
        type(QStringLiteral("x"));    // no name starts with "crx": the row stays
        // The refused "x" must not stay in the prefix either, or the keys typed after it would be
        // matched against text that no row can begin with.
        EXPECT_EQ(f->typedPrefix(), "cr");
        key(Qt::Key_Return);
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("ZZZ"));
    EXPECT_EQ(common::lookupCode(a), "C002");
    EXPECT_EQ(title, "Search form");
    EXPECT_FALSE(a.escaped);
}

// Both ways out are tried with a row highlighted, so the empty result shows that leaving the list
// discards the highlight, and escaped lets the caller tell this from a choice.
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
    // The scripts above were each registered for one pass of the loop; this lookup has none, so
    // nothing plays the user and the result must equal a cancel.
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_TRUE(a.escaped);
}

TEST_F(ControlsTest, ReorderByButtonAndDescending)
{
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        // The order buttons share one object name, so the wanted one is picked by its caption.
        for (auto* b : f->findChildren<QPushButton*>(QStringLiteral("Command0")))
            if (b->text() == "&CODE")
                b->click();
        EXPECT_EQ(f->corder, "CODE");
        // In Qt a state set from code does not emit clicked, so the signal is invoked by name
        // right after the property is set; without it the form would not hear of the change of
        // direction.
        f->findChild<QWidget*>(QStringLiteral("opdesc"))->setProperty("checked", true);
        QMetaObject::invokeMethod(f->findChild<QWidget*>(QStringLiteral("opdesc")), "clicked");
        EXPECT_EQ(f->direction(), "DESC");
        // Descending by code puts D001 first, and the change of direction leaves that first row
        // current.
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "D001");
        // These keys go straight to the grid, not through the focus, so the step does not depend
        // on where the clicks before it left the focus. Typing must still search in descending
        // order: "b" finds B001, the single code with that letter.
        QTest::keyClicks(f->findChild<QTableView*>(QStringLiteral("DataGrid1")), QStringLiteral("b"));
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "B001");
        f->findChild<QPushButton*>(QStringLiteral("OK"))->click();
        return d->result();
    });
    auto a = itemLookup(QString());
    EXPECT_EQ(common::lookupCode(a), "B001");
}

// The value handed in would end the statement and drop the table if it were pasted into SQL. It
// has to come through as plain text in the form, and the table must still exist afterwards.
TEST_F(ControlsTest, TypedTextWithQuotesAndWildcardsIsData)
{
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        EXPECT_EQ(f->prevvalue, "x'; drop table item --");
        // The find box takes its text literally: "%" is no pattern.
        f->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
        // No item contains a percent sign, so a literal search has to report failure. Read as a
        // pattern it would match all the rows and the message would not appear.
        f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("%"));
        f->findChild<QPushButton*>(QStringLiteral("seek"))->click();
        EXPECT_EQ(dialogs->lastMessage().text, "Value not found");
        // Case is ignored in this search too: "dex" finds Dextrose, D001.
        f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("dex"));
        f->findChild<QPushButton*>(QStringLiteral("seek"))->click();
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "D001");
        return QDialog::Rejected;
    });
    auto a = itemLookup(QStringLiteral("x'; drop table item --"));
    EXPECT_EQ(common::lookupCode(a), "");
    // A cancelled lookup returns an empty string but leaves the caller's own text as it was typed.
    EXPECT_EQ(a.value, "x'; drop table item --");
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("item")));
}

// Several choices come back in two parts: lookupCode returns the first code, and a.results holds
// the rest, counted from 1. Here the rows stand by code, so Return marks A001 and moves to A002,
// Down goes on to B001, and Return marks that. A001 is returned and B001 is left as item 1.
TEST_F(ControlsTest, MultiSelectHandsBackSeveralCodes)
{
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        auto* w = static_cast<controls::MULSEL*>(d);
        EXPECT_EQ(d->windowTitle(), "Select Item");
        // The keys below go to the focused widget, so the grid has to have the focus before Return
        // can mark a row.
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
    // The checks below dereference results, so the test stops here if the lookup did not fill it
    // in.
    ASSERT_TRUE(a.results);
    ASSERT_EQ(a.results->count(), 1);
    EXPECT_EQ(a.results->item(1), "B001");
    // The next lookup with the list hands out the next code without a window.
    const int shown = modalCount(dialogs.script());
    // The code handed out is also taken off the list, so a caller can repeat the lookup until
    // results is empty. The unchanged count of modal shows proves that the stored list answered.
    EXPECT_EQ(common::lookupCode(a), "B001");
    EXPECT_EQ(modalCount(dialogs.script()), shown);
    EXPECT_TRUE(a.results->isEmpty());
}

TEST_F(ControlsTest, MultiSelectCloseBoxKeepsTheChoicesEscapeDropsThem)
{
    // The close box ends as Ok does: the rows chosen so far come back.
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        auto* w = static_cast<controls::MULSEL*>(d);
        w->grid()->setFocus();
        // Return marks the current row and steps down, so pressing it twice marks two neighbouring
        // rows without an arrow key between them.
        key(Qt::Key_Return);   // A001
        key(Qt::Key_Return);   // A002
        d->close();
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("nothing"));
    a.multiSelect = true;
    a.order = QStringLiteral("code");
    EXPECT_EQ(common::lookupCode(a), "A001");
    ASSERT_EQ(a.results->count(), 1);
    EXPECT_EQ(a.results->item(1), "A002");
    EXPECT_FALSE(a.escaped);

    // Esc leaves without a choice, whatever was marked.
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        // With all six rows marked, an empty result can come only from Esc dropping the marks, not
        // from there being nothing to hand back.
        static_cast<controls::MULSEL*>(d)->selectAll();
        key(Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    auto b = itemLookup(QStringLiteral("nothing"));
    b.multiSelect = true;
    b.order = QStringLiteral("code");
    EXPECT_EQ(common::lookupCode(b), "");
    EXPECT_TRUE(b.results->isEmpty());
}

// The 120 rows added to the six of item fill the window several times over. That matters for the
// measuring below, because rowAt answers -1 where no row is drawn.
TEST_F(ControlsTest, MultiSelectWheelMovesTheGridAPagePerNotch)
{
    for (int i = 0; i < 120; ++i)
        gDbConnection->execute(QStringLiteral("insert into item (code, name, igrp, rate) values (?, ?, 'X', 1)"),
                               {QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Wheel %1").arg(i, 3, 10, QLatin1Char('0'))});
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        auto* w = static_cast<controls::MULSEL*>(d);
        // With the focus in the search box, the test shows that the wheel moves the grid without
        // the grid having the focus.
        w->findChild<QLineEdit*>(QStringLiteral("txtSearchText"))->setFocus();   // the focus is elsewhere
        QTableView* g = w->grid();
        QWidget* vp = g->viewport();
        auto turn = [&](int delta) {
            const QPoint local(10, 10);
            QWheelEvent e(local, vp->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            // Qt delivers wheel events of a scroll area to its viewport, so the event is sent
            // there. sendEvent returns after the event has been handled, and the position can be
            // checked at once.
            QApplication::sendEvent(vp, &e);
        };
        EXPECT_EQ(g->rowAt(0), 0);
        const int last = g->rowAt(vp->height() - 1);
        // Three lines is Qt's usual step for a notch; with more than three rows in view, a page
        // cannot be mistaken for that step.
        EXPECT_GT(last, 3);
        // A negative delta turns towards the end of the list. If rows 0 to 9 are in view, last is
        // 9: the first turn puts row 9 on top, the double turn row 18, and the three turns back
        // give 9, 0 and again 0.
        turn(-120);
        EXPECT_EQ(g->rowAt(0), last);   // the row last in view is now on top
        turn(-240);                     // a bigger turn is still one page
        EXPECT_EQ(g->rowAt(0), 2 * last);
        turn(120);
        turn(120);
        turn(120);
        EXPECT_EQ(g->rowAt(0), 0);      // never above the first row
        key(Qt::Key_F5);
        return d->result();
    });
    auto a = itemLookup(QStringLiteral("nothing"));
    a.multiSelect = true;
    a.order = QStringLiteral("code");
    common::lookupCode(a);
}

// Each form is opened twice under one tag. In the first pass the name column is set to 211 pixels;
// the second pass only reads the width, so 211 there can only have come from the stored value.
TEST_F(ControlsTest, ListsRememberColumnWidthsPerTag)
{
    // The remembered widths and orders live in this table. The fixture makes only item, so the
    // test has to create it before the first lookup with a tag.
    common::createOrAlterTable({QStringLiteral("tagname,tagname varchar(30) null"), QStringLiteral("tagtype,tagtype char(1) null"),
                                QStringLiteral("tagval,tagval varchar(30) null")},
                               QStringLiteral("tagmemo"));
    // Indexed by multi: the single list names its grid differently from the multiple choice.
    const QString gridName[] = {QStringLiteral("DataGrid1"), QStringLiteral("MSHFlexGrid1")};
    for (int multi = 0; multi < 2; ++multi) {
        const QString form = multi ? QStringLiteral("MULSEL") : QStringLiteral("lISTfORM");
        const QString tag = multi ? QStringLiteral("frmmulwidth") : QStringLiteral("frmlistwidth");
        for (int pass = 0; pass < 2; ++pass) {
            int width = -1;
            dialogs->onModal(form, [&](QDialog* d) {
                open(d);
                auto* g = d->findChild<QTableView*>(gridName[multi]);
                if (pass == 0)
                    g->setColumnWidth(1, 211);   // the user widens the name column
                width = g->columnWidth(1);
                // The single list is left by Esc and the multiple choice by F5, so a width has to
                // be kept after a cancelled list as well.
                key(multi ? Qt::Key_F5 : Qt::Key_Escape);
                return d->result();
            });
            auto a = itemLookup(QStringLiteral("nothing"));
            a.multiSelect = multi;
            a.tagName = tag;
            common::lookupCode(a);
            EXPECT_EQ(width, 211) << form.toStdString() << " pass " << pass;   // the second opening restores it
        }
        // Each column has a row of its own, named by the tag, a backquote and the column's number,
        // such as frmlistwidth`1. The value is text and holds fifteen times the pixel width: 211
        // is stored as 3165.
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {tag + QStringLiteral("`1")})
                      .toString(),
                  QString::number(211 * 15))
            << form.toStdString();
    }

    // An order too wide for the memory is not remembered: the one stored before stays.
    controls::rememberOrder(QStringLiteral("frmlistwidth"), QStringLiteral("NAME"), gDbConnection.get());
    // tagval holds 30 characters and this order has 31. It must be skipped, not cut to fit, since
    // a shortened order would name no column.
    controls::rememberOrder(QStringLiteral("frmlistwidth"), QString(31, QLatin1Char('x')), gDbConnection.get());
    EXPECT_EQ(controls::rememberedOrder(QStringLiteral("frmlistwidth"), gDbConnection.get()), "NAME");
}

namespace {
// The first row of the list, as it shows, whose field starts with prefix
// (without regard to case and trailing blanks).
int firstShownRow(const controls::QueryPageModel& m, int field, const QString& prefix)
{
    // The yardstick for seekPrefix: it walks the rows from the top through text() and uses no
    // seek, so it shows where the first match really stands. The prefix is trimmed as well, so "ab
    // " counts as "ab". With no match the answer is -1, the same as the seek gives.
    for (int r = 0; r < m.rows(); ++r) {
        QString t = m.text(r, field);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        if (t.startsWith(prefix.trimmed(), Qt::CaseInsensitive))
            return r;
    }
    return -1;
}
} // namespace

TEST_F(ControlsTest, TypedJumpFollowsTheDatabaseOrder)
{
    // On PostgreSQL a linguistic collation puts punctuation in another order
    // than the character codes do ("_" before "-" before "."), as a server
    // set up with a national locale does.
    if (vqtest::onPostgres())
        gDbConnection->execute(QStringLiteral("create table jumplist (code varchar(10), name ") + gDbConnection->textColumnType(40)
                               + QStringLiteral(" collate \"und-x-icu\")"));
    else
        common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                                   QStringLiteral("jumplist"));
    // Names that differ only in case or in trailing blanks are ties or near ties, and the
    // punctuation after "a" is where collations disagree most. The codes are the positions in this
    // list, from 1.
    const QStringList names = {"A_3", "A-1", "A.2", "A/4", "Ab", "aB-x", "ab  ", "b'q", "B(z)", "bz", "Bz  y", "C#", "c!", "~"};
    int i = 0;
    for (const QString& n : names)
        gDbConnection->execute(QStringLiteral("insert into jumplist (code, name) values (?, ?)"), {QString::number(++i), n});
    // A row without a name must neither stop a seek nor shift the rows around it, in either
    // direction.
    gDbConnection->execute(QStringLiteral("insert into jumplist (code, name) values ('99', null)"));

    // Several of these begin no name, such as "zz", "a-9" and "'"; for them both the scan and the
    // seek have to answer -1.
    const QStringList prefixes = {"a-", "A.", "a_", "a/", "ab", "AB-", "ab ", "b'", "B(", "bz", "bz ", "BZ Y", "c", "c!", "c#",
                                  "~", "a", "zz", "a-9", "'"};
    // Descending needs its own pass: the first row shown for a prefix is then the last one in
    // ascending order, so the seek has to look for the other end of the matching rows.
    for (const bool ascending : {true, false}) {
        controls::QueryPageModel m;
        m.openQuery(*gDbConnection, QStringLiteral("select code, name from jumplist"),
                    ascending ? QStringLiteral("name ASC") : QStringLiteral("name DESC"), 4);
        // The added one is the row with the null name. A wrong count would make the row by row
        // comparisons below meaningless, so the test stops here.
        ASSERT_EQ(m.rows(), names.size() + 1);
        for (const QString& p : prefixes) {
            const int want = firstShownRow(m, 1, p);
            EXPECT_EQ(m.seekPrefix(1, p, ascending), want) << p.toStdString() << (ascending ? " asc" : " desc");
        }
        // The punctuation keys all find their rows.
        for (const QString& p : {QStringLiteral("a-"), QStringLiteral("a."), QStringLiteral("a_"), QStringLiteral("a/")})
            EXPECT_GE(m.seekPrefix(1, p, ascending), 0) << p.toStdString();
        // The rows a jump reads from its key stand where the pages put them,
        // ties and nulls included, read backwards and forwards.
        controls::QueryPageModel jumped;
        // The model above has already been walked by firstShownRow, so its rows may be in memory.
        // This one is fresh: its jumps have to fetch their rows themselves, and the rows so
        // fetched are then compared with the walked ones.
        jumped.openQuery(*gDbConnection, QStringLiteral("select code, name from jumplist"),
                         ascending ? QStringLiteral("name ASC") : QStringLiteral("name DESC"), 4);
        for (const QString& p : prefixes)
            EXPECT_EQ(jumped.seekPrefix(1, p, ascending), m.seekPrefix(1, p, ascending)) << p.toStdString();
        // Taken before the loops below, which read pages of their own and would hide how many the
        // jumps needed.
        const int readByJumps = jumped.pagesRead();
        // The codes are unique, so comparing them shows whether tied names kept the same order in
        // both models; the names alone could not tell.
        for (int r = m.rows() - 1; r >= 0; --r)
            EXPECT_EQ(jumped.text(r, 0), m.text(r, 0)) << r << (ascending ? " asc" : " desc");
        for (int r = 0; r < m.rows(); ++r)
            EXPECT_EQ(jumped.text(r, 1), m.text(r, 1)) << r << (ascending ? " asc" : " desc");
        EXPECT_GT(readByJumps, 1);   // the jumps read rows of their own
    }

    // A query with two columns of one name still jumps (PostgreSQL cannot name the column outside it).
    controls::QueryPageModel twice;
    twice.openQuery(*gDbConnection, QStringLiteral("select code, name, name from item"), QStringLiteral("name ASC"));
    // The seek gives a row number, and field 0 of that row is the code: "cr" leads to Crepe
    // Bandage, C002.
    EXPECT_EQ(twice.text(twice.seekPrefix(1, QStringLiteral("cr"), true), 0), "C002");

    // Typed in the list: each key moves to the first row that starts with the keys so far.
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        type(QStringLiteral("a-"));
        EXPECT_EQ(f->typedPrefix(), "a-");
        EXPECT_EQ(f->currentValue(QStringLiteral("name")).toString(), "A-1");
        // Two Backspaces empty the typed prefix. Without them "b'" would be added to "a-" and
        // refused, as no name begins with "a-b".
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type(QStringLiteral("b'"));
        EXPECT_EQ(f->currentValue(QStringLiteral("name")).toString(), "b'q");
        key(Qt::Key_Return);
        return d->result();
    });
    common::LookupArgs a;
    a.value = QStringLiteral("nothing");
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("jumplist");
    a.listQuery = QStringLiteral("select code, name from jumplist");
    a.order = QStringLiteral("name");
    a.orders = QStringLiteral("code`name");
    // "b'q" is the eighth name inserted, and the codes are the positions.
    EXPECT_EQ(common::lookupCode(a), "8");
}

// A code typed into a list sorted by name finds its row (a ledger chosen by
// its code, never the name nearest the code's letters); names still lead
// while what is typed begins one.
TEST_F(ControlsTest, ACodeTypedIntoAListSortedByNameFindsItsRow)
{
    // The codes and names pull apart on purpose: SUP1 is named MEDICO PHARMA, while the name
    // closest to the letters SUP is SUNRISE DRUGS, which belongs to SUP2.
    common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                               QStringLiteral("ledgers"));
    for (const auto& [code, name] : {std::pair{"CASH", "CASH"}, std::pair{"SALE", "SALE A/C"},
                                     std::pair{"SUP1", "MEDICO PHARMA"}, std::pair{"SUP2", "SUNRISE DRUGS"},
                                     std::pair{"sup_3", "ZEN TRADERS"}})
        gDbConnection->execute(QStringLiteral("insert into ledgers (code, name) values (?, ?)"),
                               {QString::fromLatin1(code), QString::fromLatin1(name)});
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("ledgers");
    a.listQuery = QStringLiteral("select code, name from ledgers");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("CODE`NAME");
    a.caption = QStringLiteral("Choose Ledger Code..");
    // For "SUP1", "S" and "SU" still begin names, but no name begins with "SUP", so from there the
    // codes are searched and SUP1 is found. "SUN" begins SUNRISE DRUGS and stays with the names,
    // giving SUP2. "SUP_" must reach sup_3: the underscore is a plain character here, for as a
    // wildcard it would also fit SUP1.
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {{"SUP1", "SUP1"}, {"sup2", "SUP2"}, {"SUN", "SUP2"}, {"sa", "SALE"}, {"me", "SUP1"}, {"SUP_", "sup_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
            open(d);
            type(QString::fromLatin1(c.typed));
            key(Qt::Key_Return);
            return d->result();
        });
        // One request serves all the cases and lookupCode writes to it, so the value and the order
        // are set again before each lookup.
        a.value = QStringLiteral("nothing");
        a.order = QStringLiteral("NAME");
        EXPECT_EQ(common::lookupCode(a), QString::fromLatin1(c.code));
    }
}

// A seek can be bounded above by the prefix with its last character raised by one: names beginning
// "bz" lie before "b{". The names are chosen to stand just inside and just outside such stops,
// such as bz1 and B{a for "bz", so a stop that is off by one would change the row found.
TEST_F(ControlsTest, TypedJumpStopsAtTheNextPrefix)
{
    // Names at either side of each prefix's next one ("bz" stops at "b{",
    // "c9" at "c:", "d~" at "d\x7f", "e@" at "ea"), and keys that begin none
    // with those last characters and with a letter outside ASCII.
    const QStringList names = {"Ay", "a{b", "b8", "B:x", "By", "bz1", "B{a", "c8", "C9x", "c:b", "c}", "d}", "D~q",
                               "e?", "E@w", "eA", "fe", QString::fromUtf8("f\u00c9te"), QString::fromUtf8("f\u00eaz"), "g~"};
    // Each of these begins at least one name and none of the keys in the next list does; the loop
    // below checks that against the rows themselves.
    const QStringList begin = {"bz", "BZ", "c9", "d~", "E@", "g~", "a", "B", QString::fromUtf8("f\u00e9")};
    const QStringList none = {"az", "b9", "c~", "d@", "g~~", "zz", QString::fromUtf8("f\u00e8")};
    // On PostgreSQL the database's own collation (C.UTF-8 on the test
    // server: by bytes) and a linguistic one, which keeps the unbounded seek.
    struct Table {
        // bounded tells whether the seek on this table is expected to carry the stop, which is
        // right only where text sorts by its bytes.
        QString name, collate;
        bool bounded;
    };
    QList<Table> tables{{QStringLiteral("nextjump"), QString(), true}};
    if (vqtest::onPostgres()) {
        // The count of three values expected for the first table rests on this, so the test ends
        // here if the database sorts in another way.
        ASSERT_TRUE(common::ordersTextByBytes(*gDbConnection));
        tables << Table{QStringLiteral("nextjumpicu"), QStringLiteral(" collate \"und-x-icu\""), false};
    }
    for (const Table& t : tables) {
        if (vqtest::onPostgres())
            gDbConnection->execute(QStringLiteral("create table %1 (code varchar(10), name ").arg(t.name)
                                   + gDbConnection->textColumnType(40) + t.collate + QStringLiteral(")"));
        else
            common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                                       t.name);
        int i = 0;
        for (const QString& n : names)
            gDbConnection->execute(QStringLiteral("insert into %1 (code, name) values (?, ?)").arg(t.name),
                                   {QString::number(++i), n});
        // The seek's statement: its values tell whether it has the stop.
        int seekBinds = 0;
        // Only the seek uses min( or max(, so the observer picks it out by those words and keeps
        // the number of its bound values. It writes to seekBinds through a reference.
        gDbConnection->setStatementObserver([&](const QString& sql, const QVariantList& binds) {
            if (sql.contains(QLatin1String("min(")) || sql.contains(QLatin1String("max(")))
                seekBinds = int(binds.size());
        });
        for (const bool ascending : {true, false}) {
            controls::QueryPageModel m;
            m.openQuery(*gDbConnection, QStringLiteral("select code, name from ") + t.name,
                        ascending ? QStringLiteral("name ASC") : QStringLiteral("name DESC"), 4);
            ASSERT_EQ(m.rows(), names.size());
            for (const QStringList* keys : {&begin, &none})
                for (const QString& p : *keys) {
                    const std::string what = t.name.toStdString() + " " + p.toStdString() + (ascending ? " asc" : " desc");
                    const int want = firstShownRow(m, 1, p);
                    // Guards the lists of keys: a key in begin without a row, or one in none that
                    // has a row, would leave its case untested.
                    EXPECT_EQ(want < 0, keys == &none) << what;
                    // Cleared before each seek, so a count left from the previous key cannot pass
                    // for this one.
                    seekBinds = 0;
                    EXPECT_EQ(m.seekPrefix(1, p, ascending), want) << what;
                    const bool ascii = p.back().unicode() < 0x80;
                    // The stop is one more bound value: three with it, two without.
                    EXPECT_EQ(seekBinds, t.bounded && ascii ? 3 : 2) << what;
                }
        }
        // The observer refers to seekBinds, which ends with this pass of the loop, so it is taken
        // off first.
        gDbConnection->setStatementObserver({});
    }
}

TEST_F(ControlsTest, CtrlEndAndCtrlHomeReachTheEndsOfALongList)
{
    // Longer than a page of the list (250 rows) and than the window shows.
    common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                               QStringLiteral("longlist"));
    // One transaction for the 5000 inserts spares a commit for each row.
    gDbConnection->beginTrans();
    for (int i = 1; i <= 5000; ++i)
        gDbConnection->execute(QStringLiteral("insert into longlist (code, name) values (?, ?)"),
                               {QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("name %1").arg(i, 4, 10, QLatin1Char('0'))});
    gDbConnection->commitTrans();
    common::LookupArgs a;
    a.value = QStringLiteral("nothing");
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("longlist");
    a.listQuery = QStringLiteral("select code, name from longlist");
    a.order = QStringLiteral("name");
    a.orders = QStringLiteral("code`name");
    // The current row of the focused grid and its name.
    auto current = [](QTableView* grid) {
        const QModelIndex at = grid->currentIndex();
        QString name;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString().compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                name = grid->model()->index(at.row(), c).data().toString();
        return std::make_pair(at.row(), name);
    };
    // Run for both dialogs and, in the single list, again after a jump. The Up from the end checks
    // that the row before the last is also the right one, with the right number.
    auto endsByKeys = [&](QDialog* d) {
        auto* grid = qobject_cast<QTableView*>(QApplication::focusWidget());
        EXPECT_TRUE(grid && d->isAncestorOf(grid));
        if (!grid)
            return;
        key(Qt::Key_End, Qt::ControlModifier);
        // Rows count from 0, so the last of 5000 is row 4999.
        EXPECT_EQ(current(grid), std::make_pair(4999, QStringLiteral("name 5000")));
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(current(grid), std::make_pair(0, QStringLiteral("name 0001")));
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Up);
        EXPECT_EQ(current(grid), std::make_pair(4998, QStringLiteral("name 4999")));
    };
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        endsByKeys(d);
        // After a typed jump into the middle, where the rows' numbers are
        // estimated until read from an end.
        auto* grid = qobject_cast<QTableView*>(QApplication::focusWidget());
        key(Qt::Key_Home, Qt::ControlModifier);
        type(QStringLiteral("name 25"));
        // Only the name is compared here, since the row number may still be an estimate. The
        // numbers are padded to four digits, so "name 25" begins 2500 to 2599 and the first of
        // them is 2500.
        if (grid)
            EXPECT_EQ(current(grid).second, "name 2500");
        endsByKeys(d);
        key(Qt::Key_Return);
        return d->result();
    });
    // endsByKeys leaves the row above the last one current, name 4999, and Return takes it.
    EXPECT_EQ(common::lookupCode(a), "L4999");

    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        static_cast<controls::MULSEL*>(d)->grid()->setFocus();
        endsByKeys(d);
        key(Qt::Key_Escape);
        return d->result();
    });
    a.multiSelect = true;
    common::lookupCode(a);
}

TEST_F(ControlsTest, ShortListChoosesRowsByColumnAndComparison)
{
    // One setting of the short list's three boxes and the codes that should be marked by it, in
    // the list's order.
    struct Case {
        QString field, op, value;
        QStringList codes;
    };
    // Column names are matched without regard to case and surrounding blanks, and values without
    // regard to case: "sur" finds the three SUR rows. By name, ">=" with "c" takes Cotton Roll,
    // Crepe Bandage and Dextrose. An empty value on a known column takes all the rows; an unknown
    // column, or an operator such as "like", takes none.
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
        // F6 opens the short list from inside this dialog, so its script runs to the end within
        // that key press. F5 then hands back the rows it marked, which is why both scripts are
        // registered before the lookup.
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
        // The first code is returned apart from the others, so the two parts are joined again to
        // compare the whole choice. With nothing chosen both are empty.
        const QString first = common::lookupCode(a);
        if (!first.isEmpty())
            got << first;
        for (const QString& s : *a.results)
            got << s;
        EXPECT_EQ(got, c.codes) << c.field.toStdString() << c.op.toStdString();
    }
}

// A column is entered before leaving, so quit has to be set even though the form was partly filled
// in.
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
    // The same dialog is left by Esc and then by Return: Esc drops what was typed, while Return
    // keeps it with its blanks, "  abc " untrimmed.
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
    // One statement fills all 100000 rows on either database. The numbers are padded to six digits
    // so that text order equals number order; for 42, '000000' joined with 42 is cut to its last
    // six characters, 000042.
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
        // "C0500" begins C050000 to C050099, and the list opens on the first of them with the text
        // already counted as typed.
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "C050000");
        EXPECT_EQ(f->typedPrefix(), "C0500");
        // Five Backspaces clear the five characters of "C0500", so the next keys start a new
        // prefix.
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Backspace);
        // Read after the Backspaces, so the limit below covers the typing alone.
        const int before = f->model().pagesRead();
        type(QStringLiteral("c0777"));
        EXPECT_EQ(f->currentValue(QStringLiteral("code")).toString(), "C077700");
        // Five keys with at most 20 pages each. Reading on through the rows from C050000 to
        // C077700 would take more than that, so each key has to seek.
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

TEST_F(ControlsTest, MultiSelectOverALongListKeepsRowsMarksAndChoices)
{
    // Long enough that a jump to the middle numbers its rows by an estimate,
    // and the codes crowd at one end so that the estimate is far off.
    const int n = 24000;
    const QString fill = vqtest::onPostgres()
        ? QStringLiteral("insert into wide (code, name) select case when g <= 20000 then 'A' else 'Z' end || lpad(g::text, 6, '0'), "
                         "'Name ' || lpad(g::text, 6, '0') from generate_series(1, %1) g").arg(n)
        : QStringLiteral("with recursive n(g) as (select 1 union all select g + 1 from n where g < %1) "
                         "insert into wide (code, name) select case when g <= 20000 then 'A' else 'Z' end || substr('000000' || g, -6), "
                         "'Name ' || substr('000000' || g, -6) from n")
              .arg(n);
    common::createOrAlterTable({QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null")},
                               QStringLiteral("wide"));
    gDbConnection->execute(fill);
    // Mirrors the SQL above: code(12000) is A012000 and code(20001) is Z020001. The codes
    // therefore sort in number order, and the row of code(i) is i - 1.
    auto code = [](int i) { return QLatin1Char(i <= 20000 ? 'A' : 'Z') + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); };
    dialogs->onModal(QStringLiteral("MULSEL"), [&](QDialog* d) {
        open(d);
        auto* w = static_cast<controls::MULSEL*>(d);
        auto& m = w->model();
        auto current = [&] { return m.text(w->currentRow(), 0); };
        auto mark = [&] { return m.data(m.index(w->currentRow(), m.markColumn())).toString(); };
        w->grid()->setFocus();
        type(QStringLiteral("A012"));
        EXPECT_EQ(current(), code(12000));
        // This row number may be an estimate, so the checks up to Ctrl+End compare distances from
        // it: the row k places below must show code(12000 + k), whatever number the jump gave.
        const int at = w->currentRow();
        key(Qt::Key_Return);   // chosen; the next row becomes current
        EXPECT_EQ(current(), code(12001));
        // Paging shows the rows that follow and precede, numbered alike.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_PageDown);
        EXPECT_GT(w->currentRow(), at + 3);
        EXPECT_EQ(current(), code(12000 + w->currentRow() - at));
        // Three of the six pages undo the ones above, and the other three go to rows before the
        // jump, which the list has to read backwards.
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_PageUp);
        EXPECT_LT(w->currentRow(), at);
        EXPECT_EQ(current(), code(12000 + w->currentRow() - at));
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(w->currentRow(), n - 1);
        EXPECT_EQ(current(), code(n));
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(w->currentRow(), 0);
        EXPECT_EQ(current(), code(1));
        // The mark stays with its row, wherever the list reads it from.
        type(QStringLiteral("A012"));
        // The list has been to both ends since the mark was set, and the second jump finds the row
        // again. A mark kept by row number alone could have moved to another row.
        EXPECT_EQ(current(), code(12000));
        EXPECT_EQ(mark(), "*");
        key(Qt::Key_Down);
        EXPECT_EQ(mark(), "");
        key(Qt::Key_Return);   // A012001 chosen too
        vqtest::Keyboard::pressButton(d, "Command3");   // Un Select All
        // The codes above 20000 begin with Z, so "A0200" fits A020000 alone.
        type(QStringLiteral("A0200"));
        EXPECT_EQ(current(), code(20000));
        // After Un Select All the mark reads as a blank, while a row that was never marked gave an
        // empty string above; neither counts as chosen.
        EXPECT_EQ(mark(), " ");
        vqtest::Keyboard::pressButton(d, "Command2");   // Select All
        // Marking all the rows must not move the current one.
        EXPECT_EQ(current(), code(20000));
        EXPECT_EQ(mark(), "*");
        key(Qt::Key_F5);
        return d->result();
    });
    common::LookupArgs a;
    a.value = QStringLiteral("nothing");
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("wide");
    a.listQuery = QStringLiteral("select code, name from wide");
    a.order = QStringLiteral("code");
    a.orders = QStringLiteral("code`name");
    a.multiSelect = true;
    // Every row chosen once, in the list's order.
    EXPECT_EQ(common::lookupCode(a), code(1));
    ASSERT_TRUE(a.results);
    ASSERT_EQ(a.results->count(), n - 1);
    EXPECT_EQ(a.results->item(1), code(2));
    EXPECT_EQ(a.results->item(11999), code(12000));
    EXPECT_EQ(a.results->item(n - 1), code(n));

    // Read on from such a jump, the rows take their true numbers once the
    // reads meet the end of the list; the jumped row keeps its row.
    controls::QueryPageModel m;
    m.openQuery(*gDbConnection, QStringLiteral("select code, name from wide"), QStringLiteral("code ASC"), 50);
    // A persistent index follows its row when the model renumbers it; a plain number taken here
    // would point at another row once the estimate is corrected.
    const QPersistentModelIndex at(m.index(m.seekPrefix(0, QStringLiteral("a012"), true), 0));
    EXPECT_EQ(m.text(at.row(), 0), code(12000));
    EXPECT_FALSE(m.exact());
    // The row is asked for again on each turn, as reading can change it. The loop ends when the
    // numbers are exact, or at the last row if they never become so, and the check after it tells
    // the two apart.
    for (int i = 1; !m.exact() && at.row() + i < m.rows(); ++i)
        m.text(at.row() + i, 0);
    EXPECT_TRUE(m.exact());
    // Exact now, the row of the 12000th code is 11999, counted from 0.
    EXPECT_EQ(at.row(), 11999);
    EXPECT_EQ(m.text(at.row(), 0), code(12000));
    EXPECT_EQ(m.text(n - 1, 0), code(n));
    EXPECT_EQ(m.text(0, 0), code(1));
}

// The order picked in the first list is stored under the tag although the list is then cancelled.
// The second lookup asks for NAME again, as itemLookup does, but has to open in the stored order
// CODE.
TEST_F(ControlsTest, ListOpensOnTypedPrefixAndRemembersOrder)
{
    common::createOrAlterTable({QStringLiteral("tagname,tagname varchar(30) null"), QStringLiteral("tagtype,tagtype char(1) null"),
                                QStringLiteral("tagval,tagval varchar(30) null")},
                               QStringLiteral("tagmemo"));
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        auto* f = static_cast<controls::lISTfORM*>(d);
        // No code is "am", so the list opens by name and the text leads to Amoxicillin.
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

// Opened over a blank box the list has no row chosen: Enter alone takes
// nothing; Down chooses the first row, a typed letter the row it finds. No
// box of the form's own ("Text2") shows over the list.
TEST_F(ControlsTest, ListOverABlankBoxTakesNothingUntilARowIsChosen)
{
    // The capitals D and E stand for keys, so text to be typed is given in small letters. Down
    // from no row lands on the first by name, A002, and "c" on Cotton Roll, C001, not on Crepe
    // Bandage.
    const struct {
        const char* keys;   // "D" Down, "E" Enter, else typed
        const char* code;
    } cases[] = {{"E", ""}, {"DE", "A002"}, {"cE", "C001"}};   // by name: Amoxicillin first, Cotton Roll
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QStringList strayBoxes;
        dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
            open(d);
            // Names of stray boxes are gathered, not just counted, so that a failure says which
            // one showed.
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                if (e->isVisible() && e->text() == QLatin1String("Text2"))
                    strayBoxes << e->objectName();
            for (const char* k = c.keys; *k; ++k) {
                if (*k == 'D')
                    key(Qt::Key_Down);
                else if (*k == 'E')
                    key(Qt::Key_Return);
                else
                    type(QString(QChar(*k)));
            }
            return d->result();
        });
        auto a = itemLookup(QString());
        EXPECT_EQ(common::lookupCode(a), c.code);
        EXPECT_TRUE(strayBoxes.isEmpty()) << strayBoxes.join(',').toStdString();
    }
}

// A Return that reaches a list as it opens (typed ahead with the key that
// opened it and still queued, or that key held down) chooses nothing; the
// clerk's Return once the list is shown chooses the highlighted row at once.
TEST_F(ControlsTest, AStrayReturnAsTheListOpensChoosesNothing)
{
    // Takes the focus before the lookup, as the field does from which a list is opened, so the
    // queued Return starts out with a real target.
    QLineEdit box;
    vqtest::Keyboard::activate(&box);
    bool shownAfterStray = false;
    dialogs->onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        open(d);
        // Cut to 32 bits for use as an event time; the presses below are stamped relative to it.
        const ulong now = ulong(QDateTime::currentMSecsSinceEpoch() & 0xffffffff);
        // Held down, its repeats flagged, and as the window system sends them unflagged.
        vqtest::Keyboard::pressAt(Qt::Key_Return, now, "\r", true);
        vqtest::Keyboard::pressAt(Qt::Key_Enter, now, "\r", true);
        vqtest::Keyboard::holdAt(Qt::Key_Return, now, 3, "\r");
        // Read before the last Return, which closes the list, and so proves that none of the stray
        // ones did.
        shownAfterStray = d->isVisible();
        // Stamped 200 milliseconds after the others and not flagged as a repeat, this one counts
        // as meant and takes the highlighted row.
        vqtest::Keyboard::pressAt(Qt::Key_Return, now + 200, "\r");
        return d->result();
    });
    vqtest::Keyboard::queue(Qt::Key_Return, "\r");   // typed ahead: in the queue before the list shows
    auto a = itemLookup(QStringLiteral("ZZZ"));
    EXPECT_EQ(common::lookupCode(a), "A002");   // the first row by name: Amoxicillin
    EXPECT_TRUE(shownAfterStray);
    EXPECT_FALSE(a.escaped);
}
