// The store register and the issue register over a known set of documents:
// every grouping against hand-computed totals, the edges of the period, a
// cancelled document, typed quotes, the saved layouts, the printed register
// and the windows driven from the keyboard, on both engines.
#include "../ReportsTestEnv.h"
#include "Keyboard.h"
#include "StatementPlans.h"

#include "common/amounts.h"
#include "common/dialect.h"
#include "common/refusal.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/registers/ISSUEREG.h"
#include "reports/registers/RegisterCore.h"
#include "reports/registers/salreg.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTest>

using namespace registers;

namespace regtest {

struct Doc {
    const char* billno;
    const char* tc;
    const char* when;
    const char* store;
    const char* party;
    double amt, ramt;
    int cancelled;
};
struct Line {
    const char* billno;
    const char* tc;
    const char* icode;
    double qty, rate, amt;
    int sno;
};

// April 2026, store CS.
const Doc kDocs[] = {
    {"PU01", "PU", "2026-04-01 00:00:00", "CS", "SUP1", 100, 110, 0},   // first moment of the period
    {"PU02", "PU", "2026-04-15 10:00:00", "CS", "SUP2", 200, 220, 0},
    {"PU03", "PU", "2026-04-30 23:59:30", "CS", "SUP1", 30, 33, 0},     // last half minute
    {"PU04", "PU", "2026-05-01 00:00:00", "CS", "SUP1", 9, 9, 0},       // after the period
    {"PU05", "PU", "2026-04-20 09:00:00", "CS", "SUP2", 0, 0, 1},       // cancelled: zeroed lines
    {"PU06", "PU", "2026-04-10 09:00:00", "WS", "SUP1", 7, 7, 0},       // another store
    {"RS01", "RS", "2026-04-12 09:00:00", "CS", "WS", 5, 5, 0},         // another kind
    {"DI01", "DI", "2026-04-02 08:00:00", "CS", "D1", 20, 20, 0},
    {"DI02", "DI", "2026-04-02 17:00:00", "CS", "D2", 5, 5, 0},
    {"DI03", "DI", "2026-04-30 22:00:00", "CS", "D1", 30, 30, 0},
};
const Line kLines[] = {
    {"PU01", "PU", "A001", 10, 5, 50, 1},  {"PU01", "PU", "B001", 5, 10, 50, 2}, {"PU02", "PU", "A001", 20, 10, 200, 1},
    {"PU03", "PU", "B001", 3, 10, 30, 1},  {"PU04", "PU", "A001", 9, 1, 9, 1},   {"PU05", "PU", "A001", 0, 12, 0, 1},
    {"PU06", "PU", "A001", 7, 1, 7, 1},    {"RS01", "RS", "A001", 5, 1, 5, 1},   {"DI01", "DI", "A001", 2, 10, 20, 1},
    {"DI02", "DI", "B001", 1, 5, 5, 1},    {"DI03", "DI", "A001", 3, 10, 30, 1},
};

QDateTime at(const char* s)
{
    return QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class RegistersTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        setSetting(QStringLiteral("synolpp"), QStringLiteral("60"));
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL STORES"));
        common::loadPageSettings();
        namespace s = first::schema;
        const std::pair<QStringList, const char*> tables[] = {
            {s::columns_StoreBillTr_1(), "StoreBillTr"}, {s::columns_StoreBill_1(), "StoreBill"},
            {s::columns_MediMast_1(), "MediMast"},       {s::columns_igroup_1(), "igroup"},
            {s::columns_VqStore_1(), "VqStore"},         {s::columns_department_1(), "department"},
            {s::columns_CLIENT_1(), "CLIENT"},           {s::columns_cstheadfoot_1(), "cstheadfoot"},
            {s::columns_tagmemo_1(), "tagmemo"},
        };
        for (const auto& t : tables)
            common::createOrAlterTable(t.first, QString::fromLatin1(t.second));
        common::createOrAlterTable(s::columns_SalergGrid_1(), QStringLiteral("SalergGrid"));
        first::addLaterColumns(*gDbConnection);
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
        c.execute(QStringLiteral("insert into igroup (code, name) values ('G1', 'DRUGS')"));
        c.execute(QStringLiteral("insert into igroup (code, name) values ('G2', 'SURGICAL')"));
        c.execute(QStringLiteral("insert into MediMast (code, name, grp, igrp) values ('A001', 'PARACETAMOL', 'G1', 'G1')"));
        c.execute(QStringLiteral("insert into MediMast (code, name, grp, igrp) values ('B001', 'GAUZE', 'G2', 'G2')"));
        c.execute(QStringLiteral("insert into CLIENT (code, name) values ('SUP1', 'ACME PHARMA')"));
        c.execute(QStringLiteral("insert into CLIENT (code, name) values ('SUP2', 'BETA SURGICALS')"));
        c.execute(QStringLiteral("insert into department (code, name) values ('D1', 'CASUALTY')"));
        c.execute(QStringLiteral("insert into department (code, name) values ('D2', 'THEATRE')"));
        for (const Doc& d : kDocs)
            c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, acode, amt, ramt, billcancel, storedate) "
                                     "values (?,?,?,?,?,?,?,%1)").arg(common::sqlDateTime(at(d.when))),
                      {d.billno, d.tc, d.store, d.party, d.amt, d.ramt, d.cancelled});
        for (const Line& l : kLines) {
            const Doc* d = nullptr;
            for (const Doc& x : kDocs)
                if (qstrcmp(x.billno, l.billno) == 0)
                    d = &x;
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, "
                                     "storedate, igrp, username, active) values (?,?,?,?,?,?,?,?,?,%1,?,?,?)")
                          .arg(common::sqlDateTime(at(d->when))),
                      {l.billno, l.tc, l.icode, l.qty, l.rate, l.amt, l.sno, d->store, d->party,
                       QString::fromLatin1(l.icode).startsWith('A') ? "G1" : "G2", "clerk",
                       qstrcmp(l.billno, "PU02") == 0 || qstrcmp(l.billno, "DI02") == 0 ? "N" : "Y"});
        }
    }

    static StoreParams april(const char* view)
    {
        StoreParams p;
        p.tc = QStringLiteral("PU");
        p.store = QStringLiteral("CS");
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 30);
        p.view = QString::fromLatin1(view);
        return p;
    }

    // Each group as "caption | qty amt [basic ramt]": the heading's text and its total row.
    static QStringList groups(const StoreResult& r)
    {
        QStringList out;
        QString cap;
        for (const GridRow& g : r.rows) {
            if (g.cells[21] == QLatin1String("H"))
                cap = (g.cells[0].isEmpty() ? g.cells[1] : g.cells[0]).trimmed();
            if (g.colour == kGreen)
                out << QStringLiteral("%1 | %2 %3 %4 %5").arg(cap, g.cells[4], g.cells[6], g.cells[17], g.cells[24]).trimmed();
        }
        return out;
    }

    // May 2026: thirty days of four receipts and four issues a day, three
    // lines each, one item on most lines: more lines than a first screen
    // holds, in groups of every view that run across many parts.
    static void addLongPeriod()
    {
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("insert into MediMast (code, name, grp, igrp) values ('C001', 'CEFIXIME', 'G1', 'G1'), "
                                 "('D001', 'DRESSING PAD', 'G2', 'G2'), ('E001', 'ETORICOXIB', 'G2', 'G2')"));
        c.execute(QStringLiteral("insert into CLIENT (code, name) values ('SUP3', 'GAMMA MEDICALS')"));
        c.execute(QStringLiteral("insert into department (code, name) values ('D3', 'WARD 3')"));
        static const char* const items[] = {"A001", "C001", "A001", "D001", "E001", "A001", "B001"};
        QStringList heads, lines;
        for (int day = 0; day < 30; ++day)
            for (int k = 0; k < 8; ++k) {
                const bool issue = k >= 4;
                const QString no = QStringLiteral("%1%2").arg(issue ? "DM" : "PM").arg(day * 4 + k % 4, 3, 10, QLatin1Char('0'));
                const QString tc = issue ? QStringLiteral("DI") : QStringLiteral("PU");
                const QString party = QStringLiteral("%1%2").arg(issue ? "D" : "SUP").arg(1 + (day + k) % 3);
                const QString when = common::sqlDateTime(QDateTime(QDate(2026, 5, 1 + day), QTime(8 + k, 0)));
                heads << QStringLiteral("('%1','%2','CS','%3',%4,%5,0,%6)").arg(no, tc, party).arg(30 + k).arg(33 + k).arg(when);
                for (int sno = 1; sno <= 3; ++sno) {
                    const QString item = QString::fromLatin1(items[(day + k + sno) % 7]);
                    const bool g2 = item != QLatin1String("A001") && item != QLatin1String("C001");
                    lines << QStringLiteral("('%1','%2','%3',%4,10,%5,%6,'CS','%7',%8,'%9','clerk','%10')")
                                 .arg(no, tc, item)
                                 .arg(sno + k)
                                 .arg(10 * (sno + k))
                                 .arg(sno)
                                 .arg(party, when, g2 ? "G2" : "G1", day % 3 ? "Y" : "N");
                }
            }
        c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, acode, amt, ramt, billcancel, storedate) values ")
                  + heads.join(QLatin1Char(',')));
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, storedate, "
                                 "igrp, username, active) values ")
                  + lines.join(QLatin1Char(',')));
    }

    // A register's rows as one text each: cells, colours, merge and size.
    static QStringList rowTexts(const QVector<GridRow>& rows)
    {
        QStringList out;
        for (const GridRow& g : rows)
            out << QStringList(g.cells.begin(), g.cells.end()).join(QLatin1Char('|'))
                       + QStringLiteral(" #%1 %2:%3 %4%5").arg(g.colour).arg(g.colourCol).arg(g.colourOfCell).arg(g.merge).arg(g.big);
        return out;
    }

    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/registers/golden")).filePath(name);
        const QString text = rtest::visible(bytes);
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
    }
};

// PU01 (1 Apr 00:00) A001 10/50 B001 5/50; PU02 A001 20/200; PU05 cancelled
// A001 0/0; PU03 (30 Apr 23:59:30) B001 3/30. PU04 (1 May) and PU06 (other
// store) stay out. Totals 38 and 330 in every view.
TEST_F(RegistersTest, EveryViewGroupsAndTotalsTheKnownDocuments)
{
    const struct { const char* view; QStringList expected; } cases[] = {
        {"DATE WISE", {"01/Apr/2026 | 15 100 100 110", "15/Apr/2026 | 20 200 200 220", "20/Apr/2026 | 0 0 0 0",
                       "30/Apr/2026 | 3 30 30 33"}},
        {"bill wise ", {"PU01 | 15 100 100 110", "PU02 | 20 200 200 220", "PU03 | 3 30 30 33", "PU05 | 0 0 0 0"}},
        {"ITEM WISE", {"PARACETAMOL | 30 250", "GAUZE | 8 80"}},
        {"BILLNO ITEM GROUP WISE", {"PU01 DRUGS | 10 50", "PU01 SURGICAL | 5 50", "PU02 DRUGS | 20 200",
                                    "PU03 SURGICAL | 3 30", "PU05 DRUGS | 0 0"}},
        {"ITEM GROUP WISE", {"DRUGS | 30 250", "SURGICAL | 8 80"}},
        {"PARTY WISE", {"ACME PHARMA | 18 130 130 143", "BETA SURGICALS | 20 200 200 220"}},
        {"PARTY+ITEM WISE", {"ACME PHARMA PARACETAMOL | 10 50", "ACME PHARMA GAUZE | 8 80",
                             "BETA SURGICALS PARACETAMOL | 20 200"}},
        {"ITEM+PARTY WISE", {"PARACETAMOL ACME PHARMA | 10 50", "PARACETAMOL BETA SURGICALS | 20 200",
                             "GAUZE ACME PHARMA | 8 80"}},
        // Offered by the list and now grouped by the document's party; it ends.
        {"DEPARTMENT WISE", {"ACME PHARMA | 18 130 130 143", "BETA SURGICALS | 20 200 200 220"}},
    };
    for (const auto& c : cases) {
        const StoreResult r = runStoreRegister(april(c.view));
        EXPECT_EQ(groups(r), c.expected) << c.view << "\n" << groups(r).join('\n').toStdString();
        EXPECT_EQ(r.totQty, 38) << c.view;
        EXPECT_EQ(r.totAmt, 330) << c.view;
    }
    // A text that is no view still lists every line, one group each, and ends.
    const StoreResult other = runStoreRegister(april("SOMETHING ELSE"));
    EXPECT_EQ(other.totQty, 38);
    EXPECT_EQ(other.lines, 5);
}

TEST_F(RegistersTest, SummaryRangesMarksAndTypedQuotes)
{
    StoreParams p = april("PARTY WISE");
    p.summary = true;
    StoreResult r = runStoreRegister(p);
    ASSERT_EQ(r.rows.size(), 2);   // one green row per group, no detail lines
    EXPECT_EQ(r.rows[0].cells[21], QStringLiteral("H"));
    EXPECT_EQ(r.rows[0].colour, kGreen);
    EXPECT_EQ(r.rows[0].cells[24], QStringLiteral("143"));   // the bill amounts count in a summary too

    p = april("DATE WISE");
    p.mark = Mark::Marked;
    r = runStoreRegister(p);
    EXPECT_EQ(r.totAmt, 200);   // PU02's line alone is marked
    EXPECT_EQ(r.markcap, QStringLiteral(" for marked "));

    p = april("DATE WISE");
    p.byBill = true;
    p.fromBill = QStringLiteral("PU02");
    p.toBill = QStringLiteral("PU04");   // PU04 lies after the period
    r = runStoreRegister(p);
    EXPECT_EQ(r.totAmt, 230);
    EXPECT_EQ(r.rangecap, QStringLiteral("From Billno PU02 to PU04"));

    const struct { const char* from; const char* to; bool all; const char* cap; double amt; } items[] = {
        {"", "A001", false, " upto item A001", 250}, {"B001", "", false, "From Item B001", 80},
        {"A001", "B001", false, "From Item A001 to B001", 330}, {"", "", false, "All Items", 330},
        {"B001", "B001", true, "All items", 330},
        {"A'1", "A'1' or 'x'='x", false, "From Item A'1 to A'1' or 'x'='x", 0},   // quotes are data
    };
    for (const auto& i : items) {
        p = april("ITEM WISE");
        p.fromItem = QString::fromLatin1(i.from);
        p.toItem = QString::fromLatin1(i.to);
        p.allItems = i.all;
        r = runStoreRegister(p);
        EXPECT_EQ(r.itemcap, QString::fromLatin1(i.cap));
        EXPECT_EQ(r.totAmt, i.amt) << i.cap;
    }
    p = april("DATE WISE");
    p.store = QStringLiteral("C'S");
    EXPECT_EQ(runStoreRegister(p).lines, 0);
}

// A ledger without the mark (a site's table inheriting it held the column
// back): All reads as before, the marked and unmarked choices are refused in
// the register's words, never in the server's.
TEST_F(RegistersTest, MarkChoicesOverALedgerWithoutTheMarkAreRefusedInTheRegistersWords)
{
    db::Connection& c = *gDbConnection;
    c.execute(vqtest::onPostgres() ? QStringLiteral("alter table only StoreBillTr drop column active")
                                   : QStringLiteral("alter table StoreBillTr drop column active"));
    c.forgetColumns();
    StoreParams p = april("DATE WISE");
    EXPECT_EQ(runStoreRegister(p).totAmt, 330);
    for (const Mark m : {Mark::Marked, Mark::Unmarked}) {
        p.mark = m;
        try {
            runStoreRegister(p);
            ADD_FAILURE() << "read without the mark";
        } catch (const common::Refusal& r) {
            EXPECT_TRUE(r.description().contains(QStringLiteral("the column active of StoreBillTr is missing"))) << r.description().toStdString();
            EXPECT_TRUE(r.description().contains(QStringLiteral("Choose All"))) << r.description().toStdString();
        }
        IssueParams ip;
        ip.tc = QStringLiteral("DI");
        ip.store = QStringLiteral("CS");
        ip.from = QDate(2026, 4, 1);
        ip.to = QDate(2026, 4, 30);
        ip.mark = m;
        EXPECT_THROW(runIssueRegister(ip), common::Refusal);
    }
    // The window, which reads on a link of its own, tells the same words.
    gStoreGroup = QStringLiteral("CS");
    auto* f = new salreg;
    f->setKind(QStringLiteral("PU"));
    vqtest::Keyboard::activate(f);
    f->fdate->setDate(QDate(2026, 4, 1));
    f->tdate->setDate(QDate(2026, 4, 30));
    f->Fgrid->setFocus();
    vqtest::Keyboard::press(Qt::Key_F7);
    f->Optunmarked->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    ASSERT_EQ(dialogs->script().messages().size(), 1);
    EXPECT_TRUE(dialogs->script().lastMessage().text.contains(QStringLiteral("the column active of StoreBillTr is missing")))
        << dialogs->script().lastMessage().text.toStdString();
    EXPECT_TRUE(f->tottext->text().isEmpty());
    EXPECT_EQ(f->Fgrid->rows(), 2);   // the caption row and the empty row alone
    f->close();
}

TEST_F(RegistersTest, IssueRegisterViewsAndTheWholeLastDay)
{
    IssueParams p;
    p.tc = QStringLiteral("DI");
    p.store = QStringLiteral("CS");
    p.from = QDate(2026, 4, 1);
    p.to = QDate(2026, 4, 30);
    auto totals = [](const IssueResult& r) {
        QStringList out;
        for (const GridRow& g : r.rows)
            if (g.cells[0] == QLatin1String("Total") || g.cells[1] == QLatin1String("Total"))
                out << g.cells[4] + QLatin1Char(' ') + g.cells[6];
        return out;
    };
    // Date wise: the two lines of 2 April are one day; DI03 at 22:00 on the last day is in.
    IssueResult r = runIssueRegister(p);
    EXPECT_EQ(totals(r), (QStringList{"3 25", "3 30"}));
    EXPECT_EQ(r.totAmt, 55);
    p.view = IssueView::Item;
    EXPECT_EQ(totals(runIssueRegister(p)), (QStringList{"5 50", "1 5"}));
    p.view = IssueView::Dept;
    r = runIssueRegister(p);
    EXPECT_EQ(totals(r), (QStringList{"5 50", "1 5"}));
    EXPECT_TRUE(r.deptCaption);
    p.summary = true;
    r = runIssueRegister(p);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].cells[3], QStringLiteral("CASUALTY"));
    EXPECT_EQ(r.rows[0].cells[8], QStringLiteral("D1"));
    EXPECT_EQ(r.deptcap, QStringLiteral("All Departments"));
    p.summary = false;
    p.fromDept = QStringLiteral("D2");
    EXPECT_EQ(runIssueRegister(p).totAmt, 5);
}

// Lines whose item code or bill number differs from the line before only in
// case belong to its group: a group ends on another key, not on another text.
TEST_F(RegistersTest, KeysDifferingOnlyInCaseStayInOneGroup)
{
    db::Connection& c = *gDbConnection;
    const auto line = [&](const char* billno, const char* tc, const char* icode, double qty, double rate, int sno,
                          const char* when, const char* party, const char* igrp) {
        vqtest::fixture(c)->execute(
            QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, storedate, igrp, "
                           "username, active) values (?,?,?,?,?,?,?,'CS',?,%1,?,'clerk','Y')")
                .arg(common::sqlDateTime(at(when))),
            {billno, tc, icode, qty, rate, qty * rate, sno, party, igrp});
    };
    line("pu01", "PU", "b001", 2, 10, 3, "2026-04-01 00:00:00", "SUP1", "G2");
    line("DI01", "DI", "a001", 4, 10, 2, "2026-04-02 08:00:00", "D1", "G1");

    const auto storeTotals = [](const StoreResult& r) {
        QStringList out;
        for (const GridRow& g : r.rows)
            if (g.colour == kGreen)
                out << g.cells[4] + QLatin1Char(' ') + g.cells[6];
        return out;
    };
    EXPECT_EQ(storeTotals(runStoreRegister(april("ITEM WISE"))), (QStringList{"30 250", "10 100"}));
    EXPECT_EQ(storeTotals(runStoreRegister(april("BILL WISE"))), (QStringList{"17 120", "20 200", "3 30", "0 0"}));

    IssueParams p;
    p.tc = QStringLiteral("DI");
    p.store = QStringLiteral("CS");
    p.from = QDate(2026, 4, 1);
    p.to = QDate(2026, 4, 30);
    p.view = IssueView::Item;
    QStringList totals;
    for (const GridRow& g : runIssueRegister(p).rows)
        if (g.cells[0] == QLatin1String("Total"))
            totals << g.cells[4] + QLatin1Char(' ') + g.cells[6];
    EXPECT_EQ(totals, (QStringList{"9 90", "1 5"}));
}

TEST_F(RegistersTest, LayoutsAreWrittenOnceAndSavedWhole)
{
    const QVector<LayoutRow> first = loadStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"));
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(first[0].colno, 1);
    EXPECT_EQ(loadStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE")).size(), 6);   // nothing rewritten
    EXPECT_EQ(loadStoreLayout(QStringLiteral("PU"), QStringLiteral("odd view")).size(), 2);
    // A save replaces the layout whole.
    QVector<LayoutRow> rows = first;
    rows[0].colno = 8;
    rows[0].printsize = 12;
    saveStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"), rows);
    const QVector<LayoutRow> saved = loadStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"));
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved.last().colno, 8);   // ordered by column
    EXPECT_EQ(common::toDouble(saved.last().printsize), 12);
    // A save that fails part way leaves the stored layout as it was.
    db::Connection& c = *gDbConnection;
    if (vqtest::onPostgres()) {
        c.execute(QStringLiteral("create function refuse99() returns trigger as $$ begin if new.colno = 99 then "
                                 "raise exception 'refused'; end if; return new; end $$ language plpgsql"));
        c.execute(QStringLiteral("create trigger refuse99 before insert on SalergGrid for each row execute "
                                 "procedure refuse99()"));
    } else {
        c.execute(QStringLiteral("create trigger refuse99 before insert on SalergGrid when new.colno = 99 "
                                 "begin select raise(abort, 'refused'); end"));
    }
    QVector<LayoutRow> bad = saved;
    bad.append({99, 1500, 5});
    EXPECT_ANY_THROW(saveStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"), bad));
    const QVector<LayoutRow> kept = loadStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"));
    ASSERT_EQ(kept.size(), 6);
    EXPECT_EQ(kept.last().colno, 8);
    // The other views of the code keep theirs.
    EXPECT_EQ(loadStoreLayout(QStringLiteral("PU"), QStringLiteral("odd view")).size(), 2);
    resetStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"));
    EXPECT_EQ(loadStoreLayout(QStringLiteral("PU"), QStringLiteral("DATE WISE"))[0].colno, 1);
    // The issue register's six defaults.
    const QVector<LayoutRow> issue = loadIssueLayout(QStringLiteral("DI"));
    ASSERT_EQ(issue.size(), 6);
    EXPECT_EQ(issue[1].width, 3000);
    EXPECT_EQ(common::toDouble(issue[5].printsize), 12);
}

TEST_F(RegistersTest, StoreRegisterWindowShowsPrintsAndOpensTheDocument)
{
    QStringList opened;
    ui::formRegistry().add(QStringLiteral("frmGRN"), [&](QWidget*) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmGRN"));
        opened << QStringLiteral("GRN");
        return w;
    });
    gStoreGroup = QStringLiteral("CS");
    gUserRole = QStringLiteral("STORE");
    auto* f = new salreg;
    f->setKind(QStringLiteral("PU"));
    vqtest::Keyboard::activate(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Register"));
    // F7 toggles the settings panel.
    f->fdate->setFocus();
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_TRUE(f->frmdec->isVisibleTo(f));
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_FALSE(f->frmdec->isVisibleTo(f));
    f->fdate->setDate(QDate(2026, 4, 1));
    f->tdate->setDate(QDate(2026, 4, 30));
    f->cmborder->setCurrentText(QStringLiteral("BILL WISE"));
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    ui::FlexGrid* g = f->Fgrid;
    EXPECT_EQ(f->tottext->text(), QStringLiteral("330"));
    EXPECT_EQ(f->TXTQTY->text(), QStringLiteral("38"));
    EXPECT_EQ(g->textMatrix(2, 0), QStringLiteral("PU01"));
    EXPECT_EQ(g->textMatrix(3, 1), QStringLiteral("PU01"));
    EXPECT_EQ(g->textMatrix(3, 24), QStringLiteral("110"));   // the bill's amounts on its first line only
    EXPECT_EQ(g->textMatrix(4, 24), QString());

    // Enter on a line opens its document for a clerk of the same store; on a group row nothing.
    g->setFocus();
    g->setRowCol(3, 2);
    vqtest::Keyboard::enter();
    EXPECT_EQ(opened.size(), 1);
    g->setRowCol(2, 2);
    vqtest::Keyboard::enter();
    EXPECT_EQ(opened.size(), 1);

    // Print widths come from the chooser; the words line goes into the footing.
    f->cmbAmtwords->setCurrentText(QStringLiteral("Yes"));
    QVector<short> args{short(reports::TextPreview)};
    f->printreport(args);
    expectGoldenHere(QStringLiteral("store_register_billwise.txt"), readFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(readFile(QStringLiteral("report.txt")).contains("Three Hundred Sixty Three"));
    // A print width typed into the chooser and saved shows its column after the next Show.
    EXPECT_EQ(g->colWidth(8), 0);
    f->frmAdditional->show();
    vqtest::Keyboard::activate(f);
    f->PurSaleGrid->setFocus();
    f->PurSaleGrid->setRowCol(9, 4);   // "Party Code"
    vqtest::Keyboard::typeEnter(QStringLiteral("12"));
    EXPECT_EQ(f->PurSaleGrid->textMatrix(9, 4), QStringLiteral("12"));
    f->cmdSettings->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(dialogs->script().messages().contains(QStringLiteral("Settings has been saved....")));
    f->refbuton->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(g->colWidth(8), 1500);
    EXPECT_EQ(f->PurSaleGrid->textMatrix(9, 4), QStringLiteral("12"));

    // A summary prints one row per group under the view's caption.
    f->Chksum->setChecked(true);
    f->cmborder->setCurrentText(QStringLiteral("PARTY WISE"));
    vqtest::Keyboard::activate(f);
    f->refbuton->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(f->Fgrid->textMatrix(0, 0), QStringLiteral("Group Field"));
    EXPECT_EQ(f->Fgrid->textMatrix(0, 1), QStringLiteral("PARTY WISE"));
    f->printreport(args);
    expectGoldenHere(QStringLiteral("store_register_party_summary.txt"), readFile(QStringLiteral("report.txt")));

    // The next window restores the view and the wrap, not the store or the summary print.
    f->cmbWrap->setCurrentText(QStringLiteral("N"));
    f->cmbSummary->setCurrentText(QStringLiteral("Yes"));
    f->txtStoreCode->setText(QStringLiteral("WS"));
    f->close();
    auto* g2 = new salreg;
    g2->setKind(QStringLiteral("JR"));
    vqtest::Keyboard::activate(g2);
    EXPECT_EQ(g2->windowTitle(), QString());
    EXPECT_EQ(g2->cmborder->currentText(), QStringLiteral("PARTY WISE"));
    EXPECT_EQ(g2->cmbWrap->currentText(), QStringLiteral("N"));
    EXPECT_EQ(g2->cmbSummary->currentText(), QStringLiteral("No"));
    EXPECT_EQ(g2->txtStoreCode->text(), QStringLiteral("CS"));
    g2->close();
    ui::formRegistry().remove(QStringLiteral("frmGRN"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmGRN"))
            delete w;
}

TEST_F(RegistersTest, IssueRegisterWindowShowsAndPrints)
{
    gStoreGroup = QStringLiteral("CS");
    auto* f = new ISSUEREG;
    f->setKind(QStringLiteral("DI"));
    vqtest::Keyboard::activate(f);
    EXPECT_TRUE(f->txtfdept->isVisibleTo(f));
    f->fdate->setDate(QDate(2026, 4, 1));
    f->tdate->setDate(QDate(2026, 4, 30));
    f->opitem->setChecked(true);
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(f->Fgrid->textMatrix(1, 3), QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(f->TXTQTY->text(), QStringLiteral("6"));
    // F11 marks "Unit" in the chooser; it then prints.
    f->frmAdditional->show();
    vqtest::Keyboard::activate(f);
    f->PurSaleGrid->setFocus();
    f->PurSaleGrid->setRowCol(10, 0);
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(f->PurSaleGrid->textMatrix(10, 1), QStringLiteral("*"));
    QVector<short> args{short(reports::TextPreview)};
    f->printreport(args);
    expectGoldenHere(QStringLiteral("issue_register_itemwise.txt"), readFile(QStringLiteral("report.txt")));
    f->close();
}

// Every choice of both register windows, shown by keys: All, Marked and
// Unmarked with each view, the summary and the bill range of the store
// register, and with each option and the summary of the issue register. The
// window reads on a link of its own; its grid holds the rows the register
// reads on the test's link, and the totals are those of the lines the mark
// chooses: PU02 (DI02) alone marked, an empty mark unmarked, a line without
// any mark under All only.
TEST_F(RegistersTest, EveryChoiceOfBothWindowsShowsTheLinesOfItsMark)
{
    db::Connection& c = *gDbConnection;
    c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode, acode, amt, ramt, billcancel, storedate) "
                             "values ('PU07','PU','CS','SUP2',10,10,0,%1)")
                  .arg(common::sqlDateTime(at("2026-04-16 09:00:00"))));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, "
                                               "storedate, igrp, username, active) values "
                                               "('PU07','PU','A001',1,4,4,1,'CS','SUP2',%1,'G1','clerk',''), "
                                               "('PU07','PU','B001',2,3,6,2,'CS','SUP2',%1,'G2','clerk',null)")
                                    .arg(common::sqlDateTime(at("2026-04-16 09:00:00"))));
    if (vqtest::withSiteHeirs())   // the site's heir holds lines of its own, which no register shows
        ASSERT_GT(c.scalar(QStringLiteral("select count(*) from only zz_site_storebilltr")).toInt(), 0);
    gStoreGroup = QStringLiteral("CS");
    using Keys = vqtest::Keyboard;
    // The grid from firstRow against a read's rows: the first cell that differs.
    auto difference = [](ui::FlexGrid* g, const QVector<GridRow>& rows, int firstRow, int cols) -> QString {
        if (g->rows() < firstRow + rows.size())
            return QStringLiteral("%1 grid rows for %2").arg(g->rows()).arg(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            for (int col = 0; col < cols; ++col)
                if (g->textMatrix(firstRow + i, col) != rows[i].cells[col])
                    return QStringLiteral("row %1 col %2: %3 against %4")
                        .arg(firstRow + i).arg(col).arg(g->textMatrix(firstRow + i, col), rows[i].cells[col]);
        return QString();
    };
    // Shows the mark chosen in the F7 panel, by keys, and reads to the end.
    auto show = [](RegisterWindow* f, Mark m) {
        Keys::activate(f);
        f->Fgrid->setFocus();
        Keys::press(Qt::Key_F7);
        QRadioButton* choice = m == Mark::Marked ? f->Optmarked : m == Mark::Unmarked ? f->Optunmarked : f->Optall;
        choice->setFocus();
        Keys::press(Qt::Key_Space);
        EXPECT_TRUE(choice->isChecked());
        Keys::press(Qt::Key_F7);
        f->Command1->setFocus();
        Keys::press(Qt::Key_Space);
    };
    struct Totals {
        const char* amt;
        const char* qty;
    };
    const Mark marks[] = {Mark::All, Mark::Marked, Mark::Unmarked};
    auto markName = [](Mark m) { return m == Mark::Marked ? "Marked" : m == Mark::Unmarked ? "Unmarked" : "All"; };

    auto* f = new salreg;
    f->setKind(QStringLiteral("PU"));
    Keys::activate(f);
    f->fdate->setDate(QDate(2026, 4, 1));
    f->tdate->setDate(QDate(2026, 4, 30));
    struct StoreChoice {
        QString view;
        bool summary;
        bool byBill;
    };
    QVector<StoreChoice> storeChoices;
    for (const QString& v : storeViewNames())
        storeChoices.append({v, false, false});
    storeChoices.append({QStringLiteral("PARTY WISE"), true, false});
    storeChoices.append({QStringLiteral("BILL WISE"), false, true});
    const Totals storeTotals[] = {{"340", "41"}, {"200", "20"}, {"134", "19"}};
    const Totals billRangeTotals[] = {{"230", "23"}, {"200", "20"}, {"30", "3"}};   // PU02 to PU05
    for (const StoreChoice& ch : storeChoices)
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(ch.view.toStdString() + (ch.summary ? " summary " : " ") + (ch.byBill ? "bills " : "")
                         + markName(marks[m]));
            f->cmborder->setCurrentText(ch.view);
            f->Chksum->setChecked(ch.summary);
            (ch.byBill ? f->Optbill : f->Optdate)->click();
            f->Txtfbill->setText(ch.byBill ? QStringLiteral("PU02") : QString());
            f->Txttbill->setText(ch.byBill ? QStringLiteral("PU05") : QString());
            dialogs->script().clearRecords();
            show(f, marks[m]);
            while (f->reading())
                QApplication::processEvents();
            EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
            StoreParams p = april(ch.view.toLatin1().constData());
            p.mark = marks[m];
            p.summary = ch.summary;
            p.byBill = ch.byBill;
            p.fromBill = f->Txtfbill->text();
            p.toBill = f->Txttbill->text();
            const StoreResult read = runStoreRegister(p);
            const Totals& t = (ch.byBill ? billRangeTotals : storeTotals)[m];
            EXPECT_EQ(f->tottext->text(), QString::fromLatin1(t.amt));
            EXPECT_EQ(f->TXTQTY->text(), QString::fromLatin1(t.qty));
            EXPECT_EQ(read.totAmt, f->tottext->text().toDouble());
            EXPECT_EQ(difference(f->Fgrid, read.rows, 2, kStoreCols).toStdString(), "");
        }
    f->close();

    auto* i = new ISSUEREG;
    i->setKind(QStringLiteral("DI"));
    Keys::activate(i);
    i->fdate->setDate(QDate(2026, 4, 1));
    i->tdate->setDate(QDate(2026, 4, 30));
    const std::pair<QRadioButton*, IssueView> options[] = {
        {i->opDate, IssueView::Date},       {i->opitem, IssueView::Item},         {i->optdept, IssueView::Dept},
        {i->Opparitem, IssueView::DeptItem}, {i->Opitparty, IssueView::ItemDept}, {i->opDate, IssueView::Date},
    };
    const Totals issueTotals[] = {{"55.00", "6"}, {"5.00", "1"}, {"50.00", "5"}};
    for (int o = 0; o < 6; ++o) {
        const bool summary = o == 5;   // the last: the date option's summary
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(options[o].first->text().toStdString() + (summary ? " summary " : " ") + markName(marks[m]));
            options[o].first->click();
            i->Chksum->setChecked(summary);
            dialogs->script().clearRecords();
            show(i, marks[m]);
            while (i->reading())
                QApplication::processEvents();
            EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
            IssueParams p;
            p.tc = QStringLiteral("DI");
            p.store = QStringLiteral("CS");
            p.from = QDate(2026, 4, 1);
            p.to = QDate(2026, 4, 30);
            p.view = options[o].second;
            p.mark = marks[m];
            p.summary = summary;
            const IssueResult read = runIssueRegister(p);
            EXPECT_EQ(i->tottext->text(), QString::fromLatin1(issueTotals[m].amt));
            EXPECT_EQ(i->TXTQTY->text(), QString::fromLatin1(issueTotals[m].qty));
            EXPECT_EQ(read.totAmt, i->tottext->text().toDouble());
            EXPECT_EQ(difference(i->Fgrid, read.rows, 1, kIssueCols).toStdString(), "");
        }
    }
    i->close();
}

// Read in small parts (a few groups each, or one group larger than a
// part), every view of both registers gives the rows and totals of the
// whole read.
TEST_F(RegistersTest, ReadInPartsEveryViewIsTheWholeRead)
{
    addLongPeriod();
    db::Connection& c = *gDbConnection;
    // A line filed under another group than its item's, a line of an item
    // the master lacks (no group at all) and a line with no item: the item
    // views' first groups must come in the lines' own order.
    const QString when = common::sqlDateTime(QDateTime(QDate(2026, 5, 2), QTime(8, 0)));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, storedate, "
                             "igrp, username, active) values ('DM004','DI','E001',1,10,10,9,'CS','D1',%1,'G0','clerk','Y'), "
                             "('PM004','PU','Z009',2,10,20,9,'CS','SUP1',%1,'G0','clerk','Y'), "
                             "('PM004','PU',null,3,10,30,10,'CS','SUP1',%1,null,'clerk','Y')")
                  .arg(when));
    auto may = [](StoreParams p) {
        p.from = QDate(2026, 5, 1);
        p.to = QDate(2026, 5, 30);
        return p;
    };
    // The rows of a run's first part against the whole read: the same first
    // rows, but for a summary's last header row, whose group may go on.
    auto expectFirstRowsOf = [](const auto& part, const auto& whole, bool summary, const std::string& what) {
        QVector<GridRow> rows = part.rows;
        if (summary && !rows.isEmpty())
            rows.removeLast();
        ASSERT_LE(rows.size(), whole.rows.size()) << what;
        EXPECT_EQ(rowTexts(rows), rowTexts(whole.rows.mid(0, rows.size()))) << what;
    };
    // Every view; a summary and a range of documents (marked lines only) for
    // a view of each way of cutting the statement.
    struct Case {
        QString view;
        int variant;   // 0 plain, 1 summary, 2 range
    };
    QVector<Case> cases;
    QStringList views = storeViewNames();
    views << QStringLiteral("SOMETHING ELSE");
    for (const QString& view : views)
        cases.append({view, 0});
    for (const char* view : {"DATE WISE", "BILL WISE", "PARTY WISE", "ITEM WISE", "ITEM GROUP WISE", "ITEM+PARTY WISE"})
        cases.append({QString::fromLatin1(view), 1});
    for (const char* view : {"DATE WISE", "BILLNO ITEM GROUP WISE"})
        cases.append({QString::fromLatin1(view), 2});
    // Views led by the item: their first part stops inside a group of more
    // lines than it, which goes on in the rest.
    const QStringList itemLed = {QStringLiteral("ITEM WISE"), QStringLiteral("ITEM GROUP WISE"),
                                 QStringLiteral("ITEM+PARTY WISE")};
    for (int part : {7, 40})
        for (const Case& k : cases) {
            StoreParams p = may(april(k.view.toLatin1().constData()));
            p.summary = k.variant == 1;
            if (k.variant == 2) {
                p.byBill = true;
                p.fromBill = QStringLiteral("PM010");
                p.toBill = QStringLiteral("PM080");
                p.mark = Mark::Marked;
            }
            const StoreResult whole = runStoreRegister(p);
            StoreRegisterRun run(p);
            const std::string what = k.view.toStdString() + " " + std::to_string(k.variant) + " by " + std::to_string(part);
            ASSERT_TRUE(run.readMore(c, part)) << what;
            expectFirstRowsOf(run.result(), whole, p.summary, what);
            if (itemLed.contains(k.view))
                EXPECT_EQ(run.result().lines, part) << what;
            while (run.readMore(c, part)) {
            }
            const StoreResult& r = run.result();
            EXPECT_EQ(rowTexts(r.rows), rowTexts(whole.rows)) << what;
            EXPECT_EQ(r.totQty, whole.totQty) << what;
            EXPECT_EQ(r.totAmt, whole.totAmt) << what;
            EXPECT_EQ(r.lines, whole.lines) << what;
            EXPECT_FALSE(run.readMore(c, part));
        }
    for (int part : {7, 40})
        for (IssueView v : {IssueView::None, IssueView::Date, IssueView::Item, IssueView::DeptItem, IssueView::ItemDept,
                            IssueView::Dept})
            for (bool sum : {false, true}) {
                if (sum && (v == IssueView::None || v == IssueView::DeptItem || v == IssueView::ItemDept))
                    continue;   // no groups: a summary is empty
                IssueParams p;
                p.tc = QStringLiteral("DI");
                p.store = QStringLiteral("CS");
                p.from = QDate(2026, 5, 1);
                p.to = QDate(2026, 5, 30);
                p.view = v;
                p.summary = sum;
                const IssueResult whole = runIssueRegister(p);
                IssueRegisterRun run(p);
                const std::string what = std::to_string(int(v)) + (sum ? " summary" : "") + " by " + std::to_string(part);
                ASSERT_TRUE(run.readMore(c, part)) << what;
                expectFirstRowsOf(run.result(), whole, sum, what);
                while (run.readMore(c, part)) {
                }
                const IssueResult& r = run.result();
                EXPECT_EQ(rowTexts(r.rows), rowTexts(whole.rows)) << what;
                EXPECT_EQ(r.widths, whole.widths) << what;
                EXPECT_EQ(r.totQty, whole.totQty) << what;
                EXPECT_EQ(r.totAmt, whole.totAmt) << what;
            }
}

// Show on a long period: the first days at once, the rest as the event
// loop turns, the totals last; a second Show starts again, a print reads
// the rest first, and closing the window stops the reading.
TEST_F(RegistersTest, StoreRegisterShowsTheFirstDaysAndTheRestAsItArrives)
{
    addLongPeriod();
    gStoreGroup = QStringLiteral("CS");
    StoreParams p = april("DATE WISE");
    p.from = QDate(2026, 5, 1);
    p.to = QDate(2026, 5, 30);
    const StoreResult whole = runStoreRegister(p);
    ASSERT_GT(whole.lines, 3 * kFirstScreenLines);

    auto* f = new salreg;
    f->setKind(QStringLiteral("PU"));
    vqtest::Keyboard::activate(f);
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01May2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("30May2026"));
    vqtest::Keyboard::press(Qt::Key_Tab);
    ASSERT_EQ(f->tdate->date(), QDate(2026, 5, 30));
    auto show = [&] {
        vqtest::Keyboard::activate(f);
        f->Command1->setFocus();
        vqtest::Keyboard::press(Qt::Key_Space);
    };
    ui::FlexGrid* g = f->Fgrid;
    // The grid against the whole read: the first cell that differs.
    auto firstDifference = [&]() -> QString {
        const int rows = std::max(2 + int(whole.rows.size()), whole.lines + 5);
        if (g->rows() != rows)
            return QStringLiteral("rows %1 against %2").arg(g->rows()).arg(rows);
        for (int i = 0; i < whole.rows.size(); ++i)
            for (int col = 0; col < kStoreCols; ++col)
                if (g->textMatrix(2 + i, col) != whole.rows[i].cells[col])
                    return QStringLiteral("row %1 col %2: %3 against %4")
                        .arg(2 + i).arg(col).arg(g->textMatrix(2 + i, col), whole.rows[i].cells[col]);
        return QString();
    };
    show();
    ASSERT_TRUE(f->reading());
    const int first = int(f->lastRun().rows.size());
    EXPECT_LT(first, int(whole.rows.size()));
    EXPECT_GE(f->lastRun().lines, kFirstScreenLines);
    EXPECT_EQ(g->textMatrix(2, 1), QStringLiteral("01/May/2026"));
    EXPECT_EQ(g->textMatrix(3, 1), whole.rows[1].cells[1]);
    EXPECT_TRUE(f->tottext->text().isEmpty());
    // The last row of the first part is a day's total: no day is split.
    EXPECT_EQ(f->lastRun().rows.last().colour, kGreen);
    // The clerk's keys are handled while the rest arrives.
    f->Fgrid->setFocus();
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_TRUE(f->frmdec->isVisibleTo(f));
    vqtest::Keyboard::press(Qt::Key_F7);
    while (f->reading())
        QApplication::processEvents();
    EXPECT_EQ(firstDifference().toStdString(), "");
    EXPECT_EQ(f->tottext->text(), QString::number(whole.totAmt, 'g', 15));
    EXPECT_EQ(f->TXTQTY->text(), QString::number(whole.totQty, 'g', 15));
    QVector<short> args{short(reports::TextPreview)};
    f->printreport(args);
    const QByteArray wholePrint = readFile(QStringLiteral("report.txt"));
    EXPECT_TRUE(wholePrint.contains("30/May/2026"));

    // A second Show while the first is reading starts again; a print then
    // reads the rest at once and prints the whole register.
    show();
    ASSERT_TRUE(f->reading());
    show();
    ASSERT_TRUE(f->reading());
    EXPECT_EQ(int(f->lastRun().rows.size()), first);
    EXPECT_TRUE(f->tottext->text().isEmpty());
    f->printreport(args);
    EXPECT_FALSE(f->reading());
    EXPECT_EQ(readFile(QStringLiteral("report.txt")), wholePrint);
    EXPECT_EQ(firstDifference().toStdString(), "");
    // The same once the rest's statement is under way aside.
    show();
    QTest::qWait(int(reports::kFirstScreenPauseMs) + 20);
    f->printreport(args);
    EXPECT_FALSE(f->reading());
    EXPECT_EQ(readFile(QStringLiteral("report.txt")), wholePrint);
    EXPECT_EQ(firstDifference().toStdString(), "");

    // Exit while the rest is still to come (its statement under way on a
    // link of its own, or not yet begun): the window goes, the reading stops.
    show();
    ASSERT_TRUE(f->reading());
    QTest::qWait(int(reports::kFirstScreenPauseMs) + 20);
    QPointer<salreg> gone(f);
    f->Command3->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    QTest::qWait(int(reports::kFirstScreenPauseMs) + 50);
    QApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
}

// Many items with lines in another store only, before the first of this
// store: the first part stops after a few items' probes, with what it found,
// and the rest brings the others; read whole, the register is the same.
TEST_F(RegistersTest, FirstPartsPastManyItemsOfOtherStores)
{
    addLongPeriod();
    db::Connection& c = *gDbConnection;
    const QString when = common::sqlDateTime(QDateTime(QDate(2026, 5, 2), QTime(8, 0)));
    QStringList lines;
    for (int i = 1; i <= 70; ++i)
        for (const char* tc : {"PU", "DI"})
            lines << QStringLiteral("('WS01','%1','%2',1,10,10,1,'WS','D1',%3,null,'clerk','Y')")
                         .arg(QLatin1String(tc))
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .arg(when);
    lines << QStringLiteral("('PM004','PU','0000',1,10,10,9,'CS','SUP1',%1,null,'clerk','Y')").arg(when);
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, storedate, "
                             "igrp, username, active) values ")
              + lines.join(QLatin1Char(',')));
    for (bool sum : {false, true}) {
        StoreParams p = april("ITEM+PARTY WISE");
        p.from = QDate(2026, 5, 1);
        p.to = QDate(2026, 5, 30);
        p.summary = sum;
        const StoreResult whole = runStoreRegister(p);
        StoreRegisterRun run(p);
        ASSERT_TRUE(run.readMore(c, 40));
        EXPECT_EQ(run.result().lines, 1);   // the one line of 0000, its group still open
        while (run.readMore(c, 40)) {
        }
        EXPECT_EQ(rowTexts(run.result().rows), rowTexts(whole.rows)) << sum;
        EXPECT_EQ(run.result().totAmt, whole.totAmt);
    }
    IssueParams ip;
    ip.tc = QStringLiteral("DI");
    ip.store = QStringLiteral("CS");
    ip.from = QDate(2026, 5, 1);
    ip.to = QDate(2026, 5, 30);
    ip.view = IssueView::ItemDept;
    const IssueResult whole = runIssueRegister(ip);
    IssueRegisterRun run(ip);
    while (run.readMore(c, 40)) {
    }
    EXPECT_EQ(rowTexts(run.result().rows), rowTexts(whole.rows));
}

// Items without a group in the master, lines of items it lacks and a line
// without an item: the item views' first parts and the whole read agree
// (their null group comes first on some engines and last on others).
TEST_F(RegistersTest, ItemViewsWithoutGroups)
{
    addLongPeriod();
    db::Connection& c = *gDbConnection;
    const QString when = common::sqlDateTime(QDateTime(QDate(2026, 5, 2), QTime(8, 0)));
    vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, icode, qty, rate, amt, sno, gcode, acode, storedate, "
                             "igrp, username, active) values ('PM004','PU','Z009',2,10,20,9,'CS','SUP1',%1,'G0','clerk','Y'), "
                             "('PM004','PU',null,3,10,30,10,'CS','SUP1',%1,null,'clerk','Y')")
                  .arg(when));
    c.execute(QStringLiteral("update MediMast set grp = null where code <> 'B001'"));
    for (const char* view : {"ITEM WISE", "ITEM GROUP WISE"})
        for (bool sum : {false, true}) {
            StoreParams p = april(view);
            p.from = QDate(2026, 5, 1);
            p.to = QDate(2026, 5, 30);
            p.summary = sum;
            const StoreResult whole = runStoreRegister(p);
            StoreRegisterRun run(p);
            const std::string what = std::string(view) + (sum ? " summary" : "");
            ASSERT_TRUE(run.readMore(c, 7)) << what;
            EXPECT_EQ(run.result().lines, 7) << what;
            while (run.readMore(c, 7)) {
            }
            EXPECT_EQ(rowTexts(run.result().rows), rowTexts(whole.rows)) << what;
            EXPECT_EQ(run.result().totAmt, whole.totAmt) << what;
        }
}

// A ledger with no lines: every view's first part is empty, the run done.
TEST_F(RegistersTest, FirstPartsOfAnEmptyLedger)
{
    vqtest::fixture(*gDbConnection)->execute(QStringLiteral("delete from StoreBillTr"));
    for (const QString& view : storeViewNames()) {
        StoreRegisterRun run(april(view.toLatin1().constData()));
        EXPECT_FALSE(run.readMore(*gDbConnection, kFirstScreenLines)) << view.toStdString();
        EXPECT_TRUE(run.result().rows.isEmpty()) << view.toStdString();
    }
    for (IssueView v : {IssueView::Date, IssueView::Item, IssueView::DeptItem, IssueView::ItemDept, IssueView::Dept}) {
        IssueParams p;
        p.tc = QStringLiteral("DI");
        p.store = QStringLiteral("CS");
        p.from = QDate(2026, 4, 1);
        p.to = QDate(2026, 4, 30);
        p.view = v;
        IssueRegisterRun run(p);
        EXPECT_FALSE(run.readMore(*gDbConnection, kFirstScreenLines)) << int(v);
        EXPECT_TRUE(run.result().rows.isEmpty()) << int(v);
    }
}

// Item-wise in summary, the first screen stops inside the first item (of
// more lines than a screen): its header row, which holds the item's
// figures, gets them when the item's last line comes in with the rest.
TEST_F(RegistersTest, ItemWiseSummaryHeadersGetTheirFiguresWhenTheRestArrives)
{
    addLongPeriod();
    gStoreGroup = QStringLiteral("CS");
    auto typeMay = [](RegisterWindow* f) {
        vqtest::Keyboard::activate(f);
        vqtest::Keyboard::focusOn(f->fdate);
        vqtest::Keyboard::type(QStringLiteral("01May2026"));
        vqtest::Keyboard::focusOn(f->tdate);
        vqtest::Keyboard::type(QStringLiteral("30May2026"));
        vqtest::Keyboard::tab();
        vqtest::Keyboard::focusOn(f->Chksum);
        vqtest::Keyboard::press(Qt::Key_Space);
    };
    // Show, then the screen after the first part and after the rest.
    auto showAndCheck = [](RegisterWindow* f, ui::FlexGrid* g, const QVector<GridRow>& whole, int firstRow, int cols,
                           auto lastRun) {
        ASSERT_TRUE(f->Chksum->isChecked());
        vqtest::Keyboard::pressButton(f->Command1);
        ASSERT_TRUE(f->reading());
        ASSERT_EQ(lastRun().rows.size(), 1);   // the first item, its lines still coming
        EXPECT_TRUE(g->textMatrix(firstRow, 4).isEmpty());
        while (f->reading())
            QApplication::processEvents();
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(g->textMatrix(firstRow, 4).isEmpty());
        for (int i = 0; i < whole.size(); ++i)
            for (int col = 0; col < cols; ++col)
                ASSERT_EQ(g->textMatrix(firstRow + i, col), whole[i].cells[col]) << i << " " << col;
    };

    StoreParams sp = april("ITEM WISE");
    sp.from = QDate(2026, 5, 1);
    sp.to = QDate(2026, 5, 30);
    sp.summary = true;
    const StoreResult store = runStoreRegister(sp);
    auto* s = new salreg;
    s->setKind(QStringLiteral("PU"));
    typeMay(s);
    vqtest::Keyboard::focusOn(s->cmborder);
    vqtest::Keyboard::retype(QStringLiteral("ITEM WISE"));
    showAndCheck(s, s->Fgrid, store.rows, 2, kStoreCols, [s]() -> const StoreResult& { return s->lastRun(); });
    s->close();

    IssueParams ip;
    ip.tc = QStringLiteral("DI");
    ip.store = QStringLiteral("CS");
    ip.from = QDate(2026, 5, 1);
    ip.to = QDate(2026, 5, 30);
    ip.view = IssueView::Item;
    ip.summary = true;
    const IssueResult issue = runIssueRegister(ip);
    auto* i = new ISSUEREG;
    i->setKind(QStringLiteral("DI"));
    typeMay(i);
    vqtest::Keyboard::focusOn(i->opitem);
    vqtest::Keyboard::press(Qt::Key_Space);
    ASSERT_TRUE(i->opitem->isChecked());
    showAndCheck(i, i->Fgrid, issue.rows, 1, kIssueCols, [i]() -> const IssueResult& { return i->lastRun(); });
    i->close();
}

TEST_F(RegistersTest, IssueRegisterShowsTheFirstGroupsAndTheRestAsItArrives)
{
    addLongPeriod();
    gStoreGroup = QStringLiteral("CS");
    IssueParams p;
    p.tc = QStringLiteral("DI");
    p.store = QStringLiteral("CS");
    p.from = QDate(2026, 5, 1);
    p.to = QDate(2026, 5, 30);
    p.view = IssueView::Dept;
    const IssueResult whole = runIssueRegister(p);

    auto* f = new ISSUEREG;
    f->setKind(QStringLiteral("DI"));
    vqtest::Keyboard::activate(f);
    f->fdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("01May2026"));
    f->tdate->setFocus();
    vqtest::Keyboard::type(QStringLiteral("30May2026"));
    vqtest::Keyboard::press(Qt::Key_Tab);
    f->optdept->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    ASSERT_TRUE(f->optdept->isChecked());
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    // Department-wise the first part is the whole first department.
    ASSERT_TRUE(f->reading());
    EXPECT_EQ(f->Fgrid->textMatrix(1, 2), QStringLiteral("CASUALTY"));
    EXPECT_EQ(f->Fgrid->textMatrix(0, 3), QStringLiteral("Department"));
    EXPECT_TRUE(f->TXTQTY->text().isEmpty());
    while (f->reading())
        QApplication::processEvents();
    EXPECT_EQ(f->lastRun().totAmt, whole.totAmt);
    ASSERT_EQ(f->Fgrid->rows(), int(whole.rows.size()) + 5);
    for (int i = 0; i < whole.rows.size(); ++i)
        for (int col = 0; col < kIssueCols; ++col)
            ASSERT_EQ(f->Fgrid->textMatrix(1 + i, col), whole.rows[i].cells[col]) << i << " " << col;
    EXPECT_EQ(f->tottext->text(), common::formatAmount(whole.totAmt, 2, false, true, 0, false, true, -1, false, false));
    // Esc while reading closes the window; the reading stops with it.
    f->Command1->setFocus();
    vqtest::Keyboard::press(Qt::Key_Space);
    ASSERT_TRUE(f->reading());
    QPointer<ISSUEREG> gone(f);
    f->Fgrid->setFocus();
    vqtest::Keyboard::esc();
    QTest::qWait(int(reports::kFirstScreenPauseMs) + 50);
    QApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
}

// SQLite reads the first days of a date-wise register by the lines' date
// index, and the whole period without it: its planner takes a plain index
// of the lines by date for whole-period reads too, which then grow many
// times slower.
TEST_F(RegistersTest, FirstDaysSeekTheirLinesByDateAndTheWholePeriodDoesNot)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's planner weighs its plain date index by the period";
    addLongPeriod();
    db::Connection& c = *gDbConnection;
    first::createStockIndexes();
    c.execute(QStringLiteral("analyze"));
    const QStringList lines{QStringLiteral("storebilltr")};
    const auto byDate = [](const vqtest::PlannedStatement& s) {
        return s.plan.contains(QLatin1String("StoreBillTr_TC_StoreDate_Days"), Qt::CaseInsensitive);
    };
    // The first screen's read, then the whole read, of a register of May.
    const auto check = [&](auto p, auto wholeRead) {
        using Params = decltype(p);
        using Result = decltype(wholeRead(p, nullptr));
        p.store = QStringLiteral("CS");
        p.from = QDate(2026, 5, 1);
        p.to = QDate(2026, 5, 30);
        vqtest::StatementLog log(c);
        RegisterRun<Params, Result> run(p);
        EXPECT_TRUE(run.readMore(c, kFirstScreenLines));
        log.pause();
        const auto first = vqtest::planFilteredStatements(c, log.sent(), lines);
        log.clear();
        log.resume();
        EXPECT_FALSE(wholeRead(p, nullptr).rows.isEmpty());
        log.pause();
        const auto whole = vqtest::planFilteredStatements(c, log.sent(), lines);
        ASSERT_FALSE(first.empty()) << p.tc.toStdString();
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), byDate)) << first.back().plan.toStdString();
        ASSERT_FALSE(whole.empty()) << p.tc.toStdString();
        for (const vqtest::PlannedStatement& s : whole)
            EXPECT_FALSE(byDate(s)) << s.sql.toStdString() << "\n" << s.plan.toStdString();
    };
    IssueParams issues;
    issues.tc = QStringLiteral("DI");
    issues.view = IssueView::Date;
    check(issues, runIssueRegister);
    StoreParams receipts;
    receipts.tc = QStringLiteral("PU");
    receipts.view = QStringLiteral("DATE WISE");
    check(receipts, runStoreRegister);
}

}  // namespace regtest
