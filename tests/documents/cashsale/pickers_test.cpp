// The header's code lists (ledger, sales account, tax category, the add
// routine when no sales account exists) and the patient search's filters.
#include "cashsale_fixture.h"
#include "Keyboard.h"

#include "documents/cashsale/frmcashsale.h"
#include "documents/cashsale/frmpatientSearch.h"
#include "platform/ui/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using namespace cashsaletest;
using vqtest::Keyboard;
using cashsale::frmcashsale;
using cashsale::frmSaleReturn;

// One table of typed codes drives the header fields of a sale and a return, both kept open for the
// whole run. Every row types a code, leaves the field with Tab, and then checks the text, the
// captions of the lists that opened and where the focus went. The rows share the two forms, so a
// field still holds what an earlier row left in it.
TEST_F(CashSaleTest, HeaderCodesGoThroughTheirLists)
{
    // The group in sgrp decides which field takes an account: with these two set, SRET passes as
    // sales account on the return but not on the sale, and CASH is turned down there though it is
    // a good ledger.
    conn().execute("update CLIENT set sgrp = 'CASH' where code = 'CASH'");
    conn().execute("update CLIENT set sgrp = 'SALERETU' where code = 'SRET'");
    frmcashsale f;
    f.show();
    Keyboard::pressButton(&f, "cmdAdd");
    frmSaleReturn r;
    r.show();
    Keyboard::pressButton(&r, "cmdAdd");
    auto* cno = f.findChild<QLineEdit*>("cno");
    auto* cname = f.findChild<QLineEdit*>("cname");
    auto* sac = f.findChild<QLineEdit*>("sac");
    auto* tax = f.findChild<QLineEdit*>("tsaletaxcatg");

    struct Case {
        const char* name;
        frmcashsale* form;
        const char* field;
        const char* typed;
        // An empty string differs from nullptr here: the list does open, and is left without a
        // choice, which empties the field.
        const char* pick;       // queued answer; nullptr: no list may open
        const char* result;
        const char* caption;
        bool keepsFocus;
    };
    const Case cases[] = {
        // Any account is accepted as ledger, though the list offers only cash and parties.
        {"ledger of another group", &f, "cno", "sales", nullptr, "SALES", "", false},
        {"ledger from the list", &f, "cno", "zz", "CASH", "CASH", "Choose The Client Code", false},
        {"ledger list left with Esc", &f, "cno", "zz", "", "", "Choose The Client Code", false},
        {"ledger typed with a quote", &f, "cno", "x'; drop table CLIENT; --", "", "", "Choose The Client Code", false},
        {"sales account", &f, "sac", "sales", nullptr, "SALES", "", false},
        {"cash is no sales account", &f, "sac", "CASH", "SALES", "SALES", " Select Sale Account ", false},
        {"a return account on the sale", &f, "sac", "SRET", "", "", " Select Sale Account ", true},
        {"a return account on the return", &r, "sac", "sret", nullptr, "SRET", "", false},
        {"tax category", &f, "tsaletaxcatg", "vat5", nullptr, "VAT5", "", false},
        {"tax category from the list", &f, "tsaletaxcatg", "", "VAT5", "VAT5", "Search form", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer no list asked for would otherwise still be queued and could serve the next
        // row's list.
        picks.clear();
        listCaptions.clear();
        if (c.pick)
            picks << c.pick;
        auto* e = c.form->findChild<QLineEdit*>(c.field);
        if (!e->isVisible()) {
            // On the other page of the tabs: the clerk turns to it first.
            QWidget* w = e;
            // Climbs the parents until the enclosing tab widget; the loop ends on that or on null,
            // so the static_cast further down holds only after the assertion.
            while (w && !qobject_cast<QTabWidget*>(w))
                w = w->parentWidget();
            ASSERT_TRUE(w);
            Keyboard::focusOn(static_cast<QTabWidget*>(w)->tabBar());
            // One step to the right and never back: a row for a field on an earlier page, placed
            // after one on a later page, would stop at the next assertion.
            Keyboard::press(Qt::Key_Right);
            ASSERT_TRUE(e->isVisible());
        }
        Keyboard::fill(e, c.typed);   // typed and left with Tab: the field's check runs
        EXPECT_EQ(e->text(), QString(c.result));
        // Compares the whole record, so a list that opens where none may fails the row just as a
        // missing, wrong or second list does.
        EXPECT_EQ(listCaptions, c.pick ? QStringList{c.caption} : QStringList{});
        // Both sides are booleans: the row fails if the focus stays where it should move on, and
        // also if it moves on where it should stay.
        EXPECT_EQ(Keyboard::focused() == e, c.keepsFocus) << Keyboard::focusPath().toStdString();
        // The name follows the code: CASH shows "Ledger CASH", and a ledger emptied by Esc empties
        // the name as well.
        if (e == cno)
            EXPECT_EQ(cname->text(), QString(c.result).isEmpty() ? QString() : "Ledger " + QString(c.result));
        if (c.keepsFocus) {
            // The clerk puts a sales account there before going on.
            picks.clear();
            Keyboard::retype("SALES");
            Keyboard::tab();
            ASSERT_NE(Keyboard::focused(), e);
        }
    }
    // No row was added or lost: the code typed with a quote and a drop statement was taken as
    // plain text.
    EXPECT_EQ(count("CLIENT"), 5);
    (void)sac;
    (void)tax;

    // No sales account at all: the add-ledger routine runs at once with the
    // field to fill, and the field stays empty.
    conn().execute("update CLIENT set sgrp = 'GEN'");
    // Gets one entry per call, even when the third argument is missing or no widget (then
    // nullptr), so its size counts the calls and its entry tells which field was handed over.
    QList<QWidget*> targets;
    ui::callbackRegistry().remove("addClient");
    ui::callbackRegistry().add("addClient", [&](const QVariantList& a) -> QVariant {
        targets << (a.size() > 2 ? qobject_cast<QWidget*>(a.at(2).value<QObject*>()) : nullptr);
        return {};
    });
    listCaptions.clear();
    Keyboard::fill(sac, "NEW");
    // The lambda holds targets by reference, a local of this test, so it must not stay registered
    // after the test ends.
    ui::callbackRegistry().remove("addClient");
    EXPECT_TRUE(listCaptions.isEmpty());
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0], sac);
    EXPECT_EQ(sac->text(), "");
}

// Patients and visits are laid out so that each filter has someone to find and someone to leave
// out. P1 is not inserted here but is expected in the results as a woman already on file.
TEST_F(CashSaleTest, PatientSearchFilters)
{
    const QDateTime now = common::getServerDate();
    const QDate today = now.date();
    auto at = [](QDate d, int h, int m) { return QDateTime(d, QTime(h, m)); };
    // The sex is stored as a small "m" on purpose: the rows that ask for "M" must still find P2.
    conn().execute("insert into patient (code, name, age, sex, addr1, phone1) values "
                   "('P2', 'RAVI KUMAR', 41, 'm', '12 O''Hara Lane', '555')");
    conn().execute("insert into patient (code, name, age, sex, addr1) values ('P3', 'RAVINA', 41, 'F', 'Hill Rd')");
    conn().execute("insert into patient (code, name, age, sex) values ('P4', 'SUNIL', 50, 'M')");
    conn().execute("insert into patient (code, name, age, sex) values ('P5', 'RAVI TEJA', 30, 'M')");
    conn().execute("insert into bills (patno, pcode, typ, bdate) values ('V2', 'P2', 'O', ?)", {at(today, 9, 0)});
    // V3 has an admission and no bdate, so only a search by admission can place it in a period.
    conn().execute("insert into bills (patno, pcode, typ, admission) values ('V3', 'P3', 'I', ?)",
                   {at(today.addDays(-3), 10, 0)});
    // At 23:30 on the last day of the period from 11 to 10 days ago: an end taken as that day's
    // midnight would miss it.
    conn().execute("insert into bills (patno, pcode, typ, bdate) values ('V5', 'P5', 'G', ?)",
                   {at(today.addDays(-10), 23, 30)});

    struct Case {
        const char* name;
        const char* sex;
        const char* dates;   // "today", "from", "none"
        int fromDaysAgo, toDaysAgo;
        const char* kind;    // "any", "ipd", "opd"
        std::function<void(cashsale::frmpatientSearch&)> fill;
        QStringList codes;
    };
    // The expected codes stand in sorted order, as the lists they are compared with are sorted. In
    // the row for the last day "RAVI" also fits P2 and P3, but their visits are today and three
    // days ago, so the period alone leaves P5. The name with a quote must find nobody; read as
    // part of the SQL condition it could match everyone.
    const QList<Case> cases{
        {"men with an outpatient bill today", "M", "today", 0, 0, "opd", {}, {"P2"}},
        {"every sex, no visit", "", "none", 0, 0, "any", {}, {"P1", "P2", "P3", "P4", "P5"}},
        {"visit kind ignored without dates", "M", "none", 0, 0, "ipd", {}, {"P2", "P4", "P5"}},
        {"last day counts to its end", "", "from", 11, 10, "any",
         [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("txtPatNameLike")->setText("RAVI"); }, {"P5"}},
        {"admissions in the period", "", "from", 3, 3, "ipd", {}, {"P3"}},
        {"no outpatient bill in that period", "", "from", 3, 3, "opd", {}, {}},
        {"address with a quote", "", "none", 0, 0, "any",
         [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("txtAddress")->setText("O'Hara"); }, {"P2"}},
        {"age", "", "none", 0, 0, "any", [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("zuAge")->setText("41"); },
         {"P2", "P3"}},
        {"age 0 is no filter", "f", "none", 0, 0, "any",
         [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("zuAge")->setText("0"); }, {"P1", "P3"}},
        {"phone", "", "none", 0, 0, "any", [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("txtPhone")->setText("555"); },
         {"P2"}},
        {"name with a quote", "", "none", 0, 0, "any",
         [](cashsale::frmpatientSearch& s) { s.findChild<QLineEdit*>("txtPatNameLike")->setText("x' or '1'='1"); }, {}},
    };
    // F2, then the codes the grid lists, sorted.
    auto listed = [](cashsale::frmpatientSearch& s) {
        ui::FlexGrid* g = s.grid();
        QStringList codes;
        // Row 0 is the heading, and the blank row at the end is skipped by its empty code.
        for (int r = 1; r < g->rows(); ++r)
            if (!g->textMatrix(r, 0).isEmpty())
                codes << g->textMatrix(r, 0);
        codes.sort();
        return codes;
    };
    auto found = [&](cashsale::frmpatientSearch& s) {
        QTest::keyClick(&s, Qt::Key_F2);
        return listed(s);
    };
    // As it opens: "M", "OPD" and "Today". F2 at once finds the men with an
    // outpatient bill today; clearing the sex by keys widens it to every sex.
    {
        conn().execute("insert into patient (code, name, age, sex) values ('P6', 'MEERA', 28, 'F')");
        conn().execute("insert into bills (patno, pcode, typ, bdate) values ('V6', 'P6', 'G', ?)", {at(today, 11, 0)});
        cashsale::frmpatientSearch s;
        Keyboard::activate(&s);
        EXPECT_EQ(s.findChild<QComboBox*>("cmbsex")->currentText(), "M");
        EXPECT_TRUE(s.findChild<QRadioButton*>("Optopd")->isChecked());
        EXPECT_TRUE(s.findChild<QRadioButton*>("optToday")->isChecked());
        EXPECT_EQ(Keyboard::focusPath().section('/', -1), "txtPatNameLike") << Keyboard::focusPath().toStdString();
        Keyboard::press(Qt::Key_F2);
        // P6 has a bill today too, and is held back only by the "M" the window opens with.
        EXPECT_EQ(listed(s), (QStringList{"P2"}));
        Keyboard::focusOn(s.findChild<QComboBox*>("cmbsex"));
        Keyboard::retype("");
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(listed(s), (QStringList{"P2", "P6"}));
        // P6 must be gone before the table runs, or the row for every sex would list one code too
        // many.
        conn().execute("delete from bills where patno = 'V6'");
        conn().execute("delete from patient where code = 'P6'");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each row, so no filter set by one row reaches the next.
        cashsale::frmpatientSearch s;
        s.show();
        s.findChild<QComboBox*>("cmbsex")->setEditText(c.sex);
        s.findChild<QRadioButton*>(QString(c.kind) == "any" ? "Optany" : QString(c.kind) == "ipd" ? "OptIpd" : "Optopd")
            ->setChecked(true);
        if (QString(c.dates) == "from") {
            s.findChild<QRadioButton*>("OptFromtoDate")->click();
            s.findChild<QDateTimeEdit*>("zufromdate")->setDate(today.addDays(-c.fromDaysAgo));
            s.findChild<QDateTimeEdit*>("zutodate")->setDate(today.addDays(-c.toDaysAgo));
        } else if (QString(c.dates) == "none") {
            s.findChild<QRadioButton*>("OptDontRemember")->setChecked(true);
        } else {
            s.findChild<QRadioButton*>("optToday")->setChecked(true);
        }
        // Rows without an extra filter hold an empty std::function, and calling that would throw.
        if (c.fill)
            c.fill(s);
        EXPECT_EQ(found(s), c.codes);
        EXPECT_EQ(s.grid()->textMatrix(s.grid()->rows() - 1, 0), "");   // one empty row after the last
    }

    // Choosing: the empty last row does nothing, a patient's row hands back the code.
    cashsale::frmpatientSearch s;
    s.show();
    s.findChild<QRadioButton*>("OptDontRemember")->setChecked(true);
    // Fills the grid directly, without F2; with no dates and no name every man is listed, so row 1
    // is a patient.
    s.Report();
    ui::FlexGrid* g = s.grid();
    s.choose(g->rows() - 1);
    EXPECT_TRUE(s.selpcode.isEmpty());
    EXPECT_TRUE(s.isVisible());
    s.choose(1);
    EXPECT_EQ(s.selpcode, g->textMatrix(1, 0));
}

// A taller window gives the height to the item grid; the key help stays at the foot.
TEST_F(CashSaleTest, GrowingWindowStretchesTheGrid)
{
    frmcashsale f;
    f.resize(900, 420);
    f.show();
    // The layout is settled and pending events are handled before measuring, here and after the
    // second resize; otherwise the heights could be those from before the resize.
    f.layout()->activate();
    QApplication::processEvents();
    const int gridBefore = f.grid()->height(), windowBefore = f.height();
    // Taller, within the screen (a window past it is made to fit).
    f.resize(1300, 740);
    f.layout()->activate();
    QApplication::processEvents();
    // The screen may hold the window below 740, so the growth is measured, not assumed; under 150
    // the comparison of the grid would prove little.
    ASSERT_GE(f.height(), windowBefore + 150);
    // The grid must take all the added height but 20 pixels: if the window goes from 420 to 740,
    // the grid has to gain at least 300.
    EXPECT_GE(f.grid()->height(), gridBefore + (f.height() - windowBefore) - 20);
    auto* help = f.findChild<QWidget*>("framehelpcaptions");
    // Both positions are mapped to the form, as the two widgets may have different parents: the
    // top of the help lies below the grid's bottom edge, and its own bottom edge inside the
    // window.
    EXPECT_GT(help->mapTo(&f, QPoint(0, 0)).y(), f.grid()->mapTo(&f, QPoint(0, f.grid()->height())).y());
    EXPECT_LT(help->mapTo(&f, QPoint(0, help->height())).y(), f.height());
}
