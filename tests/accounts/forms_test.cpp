// The ledger openers, the monthly and daily ledger and the balance chart,
// driven by keys as a clerk does.
#include "accounts_fixture.h"

#include "Keyboard.h"
#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/ledgerview.h"
#include "accounts/mdledger.h"
#include "accounts/openers.h"
#include "accounts/reports/tbalance.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QPointer>
#include <QTest>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

// Stands in for a ledger-type form: records the fields in the order set,
// and the item ledger's request.
class FieldRecorder : public QWidget, public session::TakesRequest<first::ItemLedgerRequest> {
public:
    QStringList order;
    first::ItemLedgerRequest ledger;
    void takeRequest(const first::ItemLedgerRequest& r) override { ledger = r; }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange)
            order << QString::fromLatin1(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName());
        return QWidget::event(e);
    }
};

class Forms : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        ui::formRegistry().add(QStringLiteral("iledger"), [this](QWidget*) -> QWidget* {
            auto* w = new FieldRecorder;
            opened << w;
            return w;
        });
        ui::formRegistry().add(QStringLiteral("Ledger"), [this](QWidget*) -> QWidget* {
            auto* w = new cmnform::Ledger;
            ledgers << w;
            return w;
        });
        ui::formRegistry().add(QStringLiteral("tbalance"), [this](QWidget* p) -> QWidget* {
            auto* w = new cmnform::tbalance(p);
            trials << w;
            return w;
        });
    }
    void TearDown() override
    {
        for (auto& w : opened)
            delete w.data();
        for (auto& w : trials)
            delete w.data();
        for (auto& w : ledgers)
            delete w.data();
        for (const char* name : {"Ledger", "iledger", "tbalance"})
            ui::formRegistry().remove(QString::fromLatin1(name));
        AccountsTest::TearDown();
    }
    QList<QPointer<FieldRecorder>> opened;
    QList<QPointer<cmnform::tbalance>> trials;
    QList<QPointer<cmnform::Ledger>> ledgers;
};

TEST_F(Forms, AccountLedgerOpener)
{
    // F2 in an empty party field, twice: two windows of their own.
    cmnform::showAccountLedgerOf(QString());
    cmnform::LedgerParams given;
    given.account = "PARTY";
    given.from = QDate(2014, 4, 5);
    given.to = QDate(2014, 4, 30);
    given.types = cmnform::TypeFilter().narrowedTo({"SA"});
    given.active = true;
    given.caption = "Ledger of PARTY";
    given.showEveryLine = false;
    cmnform::showAccountLedger(given);
    ASSERT_EQ(ledgers.size(), 2);
    const cmnform::LedgerParams first = ledgers[0]->params();
    EXPECT_EQ(first.caption, "Ledger Account of ");
    EXPECT_EQ(first.from, QDate(1900, 1, 1));
    EXPECT_FALSE(first.types.narrowed);
    EXPECT_TRUE(first.showEveryLine);
    const cmnform::LedgerParams second = ledgers[1]->params();
    EXPECT_EQ(second.account, "PARTY");
    EXPECT_EQ(second.from, QDate(2014, 4, 5));
    EXPECT_EQ(second.to, QDate(2014, 4, 30));
    EXPECT_EQ(second.types, given.types);
    EXPECT_TRUE(second.active);
    EXPECT_EQ(ledgers[1]->windowTitle(), "Ledger of PARTY");
}

TEST_F(Forms, ItemLedgerAndGroupListOpeners)
{
    setSetting("sylmfnyrst", "01/04/2014");
    QDate from(1900, 1, 1);
    cmnform::showItemLedger("I1", "Item", from, QDate(2015, 3, 31), QString(), false, "S1", "L1");
    EXPECT_EQ(from, QDate(2014, 4, 1));
    EXPECT_EQ(opened.last()->ledger.from, QDate(2014, 4, 1));
    EXPECT_EQ(opened.last()->ledger.to, QDate(2015, 3, 31));
    EXPECT_EQ(opened.last()->ledger.item, "I1");
    QDate given(2014, 4, 5);
    cmnform::showItemLedger("I1", "Item", given, QDate(2015, 3, 31), QString(), false, "S1", "L1");
    EXPECT_EQ(given, QDate(2014, 4, 5));

    conn().execute("insert into pgroup (code, name, subgrp) values ('DEBT', 'Debtors', 'ASSET')");
    const QDate asOn(2014, 3, 31);
    EXPECT_EQ(cmnform::showGroupList("NONE", asOn, false), nullptr);
    EXPECT_EQ(cmnform::showGroupList("O'X", asOn, false), nullptr);
    cmnform::showGroupList("DEBT", asOn, true, {"PARTY"});
    ASSERT_EQ(trials.size(), 1);
    const cmnform::TrialParams& p = trials.last()->params();
    EXPECT_EQ(p.group, "");
    EXPECT_EQ(p.subGroup, "");
    EXPECT_EQ(p.accounts, QStringList{"PARTY"});
    EXPECT_TRUE(p.activeOnly);
    EXPECT_EQ(p.asOn, asOn);
    EXPECT_EQ(p.caption, "Active Debtors Wise List ");
    EXPECT_EQ(p.header, "Debtors Wise List As on");
    EXPECT_EQ(trials.last()->windowTitle(), "Active Debtors Wise List ");
    cmnform::showGroupList("DEBT", asOn, false);
    ASSERT_EQ(trials.size(), 2);
    EXPECT_EQ(trials.last()->params().group, "DEBT");
    EXPECT_EQ(trials.last()->params().subGroup, "ASSET");
}

TEST_F(Forms, MonthlyLedgerFiguresByHand)
{
    post("PARTY", "D", 1000, at(2013, 12, 5), "V1");
    post("PARTY", "C", 300, at(2013, 12, 20), "V2");
    post("PARTY", "C", 200.5, at(2014, 1, 3), "V3");
    post("PARTY", "d", 50, at(2014, 1, 9), "V4");   // not exactly "D": a credit
    db::Recordset rs;
    cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), false, false, true, 0);

    auto* f = new cmnform::mdledger;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<cmnform::mdledger> alive(f);
    f->Rs = std::move(rs);
    f->ACCNO = "PARTY";
    f->monthly = true;
    f->OpenBAL = 100;
    f->cCap = "Ledger Account of ";
    Keyboard::activate(f);
    EXPECT_EQ(f->Label1->text(), "Monthly Ledger");
    ui::FlexGrid* g = f->pgrid;
    ASSERT_EQ(g->rows(), 4);
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << g->textMatrix(r, c);
        return cells.join('|');
    };
    EXPECT_EQ(row(1), "||||||");
    EXPECT_EQ(row(2), "December 2013|100|1000|300|800|01/Dec/2013|31/Dec/2013");
    EXPECT_EQ(row(3), "January 2014|800|0|250.5|549.5|01/Jan/2014|31/Jan/2014");

    // A double click on a month opens the ledger of that month.
    Keyboard::doubleClickCell(g, 3, 1);
    ASSERT_EQ(ledgers.size(), 1);
    EXPECT_EQ(ledgers[0]->params().from, QDate(2014, 1, 1));
    EXPECT_EQ(ledgers[0]->params().to, QDate(2014, 1, 31));
    EXPECT_EQ(ledgers[0]->params().caption, "Ledger Account of PARTY");
    Keyboard::doubleClickCell(g, 1, 1);
    EXPECT_EQ(ledgers.size(), 1);

    // Esc closes the window.
    Keyboard::activate(f);
    Keyboard::esc();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(Forms, DailyLedgerHasARowPerDayWithEntries)
{
    post("PARTY", "D", 10, at(2014, 4, 5, 9), "V1");
    post("PARTY", "D", 5, at(2014, 4, 5, 17), "V2");
    post("PARTY", "C", 4, at(2014, 4, 7), "V3");
    db::Recordset rs;
    cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), false, false, true, 0);
    QList<cmnform::LedgerPeriod> p = cmnform::ledgerPeriods(rs, false, 0);
    ASSERT_EQ(p.size(), 2);
    // The database's sums give the same periods.
    const QList<cmnform::LedgerPeriod> q =
        cmnform::ledgerPeriodsOf("PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), {}, false, 0);
    ASSERT_EQ(q.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(q[i].caption, p[i].caption);
        EXPECT_DOUBLE_EQ(q[i].debit, p[i].debit);
        EXPECT_DOUBLE_EQ(q[i].credit, p[i].credit);
        EXPECT_DOUBLE_EQ(q[i].closing, p[i].closing);
    }
    const QList<cmnform::LedgerPeriod> months =
        cmnform::ledgerPeriodsOf("PARTY", QDate(2014, 4, 6), QDate(2014, 4, 30), {}, true, 15);
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months[0].caption, "April 2014");
    EXPECT_DOUBLE_EQ(months[0].closing, 11);
    EXPECT_EQ(months[0].to, QDate(2014, 4, 30));
    EXPECT_EQ(p[0].caption, "05 April 2014");
    EXPECT_EQ(p[1].caption, "07 April 2014");
    EXPECT_DOUBLE_EQ(p[1].opening, 15);
    EXPECT_DOUBLE_EQ(p[1].closing, 11);
    EXPECT_EQ(p[1].from, QDate(2014, 4, 7));
    EXPECT_EQ(p[1].to, QDate(2014, 4, 7));
}

// The codes a ledger is narrowed to reach its statements as quoted values:
// a code with a quote finds its own lines, an injection attempt none.
TEST_F(Forms, NarrowedCodesAreValuesInTheLedgerStatements)
{
    post("PARTY", "D", 10, at(2014, 4, 5), "V1", "SA");
    post("PARTY", "D", 20, at(2014, 4, 6), "V2", "PU");
    post("PARTY", "D", 40, at(2014, 4, 7), "V3", "'A");
    const cmnform::TypeFilter all;
    struct Case {
        const char* name;
        cmnform::TypeFilter types;
        double debits;
    } cases[] = {
        {"every code", all, 70},
        {"two codes", all.narrowedTo({"SA", "PU"}), 30},
        {"a quote", all.narrowedTo({"'A"}), 40},
        {"injection", all.narrowedTo({"x') or 1=1 --"}), 0},
        {"injection in a pair", all.narrowedTo({"SA') or ('1'='1"}), 0},
        {"narrowed again", all.narrowedTo({"SA", "PU"}).narrowedTo({"PU", "'A"}), 20},
        {"narrowed to none", all.narrowedTo({"SA"}).narrowedTo({"PU"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double debits = 0;
        for (const cmnform::LedgerPeriod& p :
             cmnform::ledgerPeriodsOf("PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), c.types, true, 0))
            debits += p.debit;
        EXPECT_DOUBLE_EQ(debits, c.debits);
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", c.types.condition(), false,
                                  false, true, 0);
        double lines = 0;
        for (; !rs.eof(); rs.moveNext())
            lines += rs.value("amt").toDouble();
        EXPECT_DOUBLE_EQ(lines, c.debits);
    }
    EXPECT_EQ(conn().scalar("select count(*) from accounts").toInt(), 3);
}

TEST_F(Forms, BalanceChartDrawsAndChangesType)
{
    post("PARTY", "D", 10, at(2014, 4, 5), "V1");
    post("PARTY", "C", 4, at(2014, 4, 7), "V2");
    db::Recordset rs;
    cmnform::buildLedgerTable(rs, "PARTY", QDate(1900, 1, 1), QDate(2099, 1, 1), "ASC", QString(), false, false, true, 0);
    cmnform::fgraph f;
    f.Rs = std::move(rs);
    f.varxaxis = "vdate";
    f.varyaxis = "amt";
    f.ccount = 5;   // more than there are rows: never read past the last one
    f.vcharttype = 3;
    Keyboard::activate(&f);
    EXPECT_EQ(f.drawnType(), 3);
    EXPECT_EQ(f.labels(), (QStringList{"05/Apr/2014", "07/Apr/2014"}));
    ASSERT_EQ(f.values().size(), 2);
    EXPECT_DOUBLE_EQ(*f.values()[1], 4);

    // The drop-down: filled once on focus, a listed text sets the type on leaving.
    f.Combobox->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f.Combobox->count(), 12);
    Keyboard::type("VtchChartType2dPie");
    Keyboard::tab();
    QApplication::processEvents();
    EXPECT_EQ(f.drawnType(), 14);
    f.Combobox->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.Combobox->count(), 12);
    f.Combobox->setEditText(QString());
    Keyboard::type("nonsense");
    Keyboard::tab();
    QApplication::processEvents();
    EXPECT_EQ(f.drawnType(), 14);
}

} // namespace
