// Eight desks saving and cancelling documents of every kind at once, over
// the same items: copies of the test program are the desks, each on its own
// connection. No save is refused with a database error, no number is given
// twice (job work and production issues share the "JIA" series), and the
// kept stock balances equal the ledger's lines.
#include "app_fixture.h"

#include "RaceProcess.h"

#include "common/text.h"
#include "documents/cashsale/cashbill.h"
#include "documents/jobwork/jobwork.h"
#include "documents/production/bytc/tcdoc.h"
#include "documents/storedocs/storedoc.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/approval/cancellation.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <cstdio>

namespace {

const QStringList kItems = {QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3"), QStringLiteral("I4"),
                            QStringLiteral("I5")};

void fillStore(db::Connection& c)
{
    c.execute("insert into VqStore (code, name, DI, DR, JI, CS, CR) values ('S1', 'Main store', 'DIS', 'DRS', 'JIA', "
              "'CSA', 'CRA')");
    for (const QString& item : kItems)
        c.execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values (?, ?, 'G1', 'TAB', 0, 20, 20)",
                  {item, QStringLiteral("Item ") + item});
    c.execute("insert into department (code, name) values ('D1', 'Casualty')");
    for (const char* code : {"CASH", "SALES", "TAXAC", "JOB"})
        if (c.scalar("select count(*) from CLIENT where code = ?", {QString::fromLatin1(code)}).toInt() == 0)
            c.execute("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'SALE', 0)",
                  {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
    c.execute("insert into STAX (CODE, NAME, SLCODE) values ('VAT5', 'Vat 5', 'TAXAC')");
    c.execute("insert into Store_CashSetting (Stax, Ledger, saleac) values ('VAT5', 'CASH', 'SALES')");
    c.execute("insert into patient (code, name, age, sex) values ('P1', 'ASHA RAO', 34, 'F')");
    c.execute("insert into bills (patno, pcode) values ('V100', 'P1')");
    ItemLines opening;
    for (const QString& item : kItems) {
        itemtr t;
        t.billno = QStringLiteral("GRN1");
        t.tc = QStringLiteral("PU");
        t.ri = QStringLiteral("R");
        t.gcode = QStringLiteral("S1");
        t.Icode = item;
        t.QTY = 100000;
        t.Rate = 10;
        t.amt = t.QTY * t.Rate;
        t.acode = QStringLiteral("CASH");
        t.idate = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
        opening << t;
    }
    QString tc = QStringLiteral("PU");
    vqCOMMON::postItemVoucher(opening, tc, &c);
}

// One to three items, in any order, sometimes one twice.
QStringList someItems(QRandomGenerator& r)
{
    QStringList out;
    const int n = 1 + int(r.bounded(3));
    for (int i = 0; i < n; ++i)
        out << kItems.at(int(r.bounded(qsizetype(kItems.size()))));
    return out;
}

QString storeDocument(const QString& tc, const QStringList& items, QString& message)
{
    const storedocs::DocKind kind = tc == QLatin1String("FI") ? jobwork::jobWorkKind(tc) : *storedocs::kindFor(tc);
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = kind.ledgerParty ? QStringLiteral("JOB") : QStringLiteral("D1");
    h.partyName = QStringLiteral("Job worker");
    QList<storedocs::DocLine> lines;
    for (const QString& item : items) {
        storedocs::DocLine l;
        l.code = item;
        l.qty = 1;
        l.rate = 5;
        lines << l;
    }
    const storedocs::SaveResult r = storedocs::saveStoreDocument(kind, h, lines, true);
    message = r.message;
    return r.ok ? r.billNo : QString();
}

QString productionIssue(const QStringList& items, QString& message)
{
    prodbytc::TcDocument d;
    d.tc = QStringLiteral("IA");
    const QString next = prodbytc::proposedNumber(d.tc, QStringLiteral("S1"), QStringLiteral("JIA"));
    d.billno = next.isEmpty() ? QStringLiteral("JIA0000001") : next;
    d.date = QDate(2024, 4, 10);
    d.acode = QStringLiteral("D1");
    for (const QString& item : items) {
        itemtr t;
        t.Icode = item;
        t.gcode = QStringLiteral("S1");
        t.QTY = 1;
        t.Rate = 5;
        t.amt = 5;
        d.lines << t;
    }
    const prodbytc::SaveOutcome r = prodbytc::saveTcDocument(prodbytc::FormKind::Production, d, true, true);
    message = r.message;
    return r.ok ? r.billNo : QString();
}

QString cashSale(const QStringList& items)
{
    cashsale::SaleBill bill;
    bill.ledger = QStringLiteral("CASH");
    bill.saleAc = QStringLiteral("SALES");
    bill.refNo = QStringLiteral("V100");
    bill.pcode = QStringLiteral("P1");
    bill.taxHead = QStringLiteral("VAT5");
    bill.date = QDateTime(QDate::currentDate(), QTime(10, 0));
    for (const QString& item : items) {
        cashsale::SaleLine l;
        l.item = item;
        l.qty = 1;
        l.rate = 20;
        l.taxp = 5;
        bill.lines << l;
    }
    return cashsale::saveBill(bill) ? bill.billNo : QString();
}

// The desk's documents: prints SAVED <tc> <number>, CANCELLED <tc>
// <number>, or FAILED <tc> <message> for each.
void workAsDesk(int desk, int documents, ui::ScriptedDialogs& script)
{
    QRandomGenerator r(quint32(1000 + desk));
    QList<QPair<QString, QString>> mine;
    for (int i = 0; i < documents; ++i) {
        const QStringList items = someItems(r);
        const int pick = int(r.bounded(7));
        QString tc, number, message;
        try {
            if (pick == 6 && !mine.isEmpty()) {
                const auto doc = mine.takeAt(int(r.bounded(qsizetype(mine.size()))));
                const bool sale = doc.second == QLatin1String("SA");
                const bool done = sale ? first::cancelSaleReceipt(doc.first, doc.second, QStringLiteral("desk"), true)
                                       : vqCOMMON::cancelStoreBill(doc.first, doc.second, QStringLiteral("desk"), true);
                std::printf("%s %s %s\n", done ? "CANCELLED" : "FAILED", qPrintable(doc.second), qPrintable(doc.first));
                std::fflush(stdout);
                continue;
            }
            switch (pick % 5) {
            case 0: tc = QStringLiteral("DI"); number = storeDocument(tc, items, message); break;
            case 1: tc = QStringLiteral("DR"); number = storeDocument(tc, items, message); break;
            case 2: tc = QStringLiteral("FI"); number = storeDocument(tc, items, message); break;
            case 3: tc = QStringLiteral("IA"); number = productionIssue(items, message); break;
            default: tc = QStringLiteral("SA"); number = cashSale(items); break;
            }
        } catch (const std::exception& e) {
            message = QString::fromLocal8Bit(e.what());
        }
        if (number.isEmpty()) {
            const QStringList told = script.messages();
            std::printf("FAILED %s %s %s\n", qPrintable(tc), qPrintable(message.simplified()),
                        qPrintable(told.join(QLatin1Char('|')).simplified()));
        } else {
            std::printf("SAVED %s %s\n", qPrintable(tc), qPrintable(number));
            mine << qMakePair(number, tc);
        }
        std::fflush(stdout);
        script.clearRecords();
    }
}

class Desks : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("keeper");
        fillStore(conn());
    }
    double number(const QString& sql) { return common::toDouble(conn().scalar(sql)); }
};

} // namespace

TEST(DeskCopy, WorksWhenStartedByTheDesksTest)
{
    if (qEnvironmentVariable("VQ_DESKS").isEmpty())
        GTEST_SKIP() << "started by the desks test only";
    common::resetGlobals();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gStoreGroup = QStringLiteral("S1");
    gUserName = QStringLiteral("desk") + qEnvironmentVariable("VQ_RACE_INDEX");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    workAsDesk(qEnvironmentVariable("VQ_RACE_INDEX").toInt(), qEnvironmentVariable("VQ_DESKS").toInt(),
               dialogs.script());
    std::printf("DONE\n");
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(Desks, EightDesksSavingAndCancellingAtOnceAreNeverRefusedAndKeepTheBalances)
{
    if (HasFatalFailure())
        return;
    constexpr int kDesks = 8;
    const int each = vqtest::onPostgres() ? 40 : 15;
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kDesks, tdb.params(), home.file("go"), "DeskCopy.WorksWhenStartedByTheDesksTest", [&](int) {
        QProcessEnvironment env;
        env.insert("VQ_DESKS", QString::number(each));
        return env;
    }));
    ASSERT_TRUE(group.go());
    EXPECT_TRUE(group.finish());
    EXPECT_EQ(group.linesAfter("DONE").size(), kDesks);
    EXPECT_EQ(group.linesAfter("FAILED").join(QLatin1Char('\n')).toStdString(), "");

    QStringList saved = group.linesAfter("SAVED");
    const QSet<QString> numbers(saved.begin(), saved.end());
    EXPECT_EQ(numbers.size(), saved.size()) << "a number was given twice";
    EXPECT_EQ(qsizetype(number("select count(*) from StoreBill where billno <> 'GRN1'")), saved.size());
    // Every kind was saved, and cancelled too; job work and production
    // issues took their numbers from the one series.
    QMap<QString, int> kinds;
    for (const QString& s : saved)
        ++kinds[s.section(QLatin1Char(' '), 0, 0)];
    for (const char* tc : {"DI", "DR", "FI", "IA", "SA"})
        EXPECT_GT(kinds.value(QString::fromLatin1(tc)), 0) << tc;
    EXPECT_GT(group.linesAfter("CANCELLED").size(), 0);
    for (const QString& s : saved)
        if (s.startsWith(QLatin1String("FI ")) || s.startsWith(QLatin1String("IA ")))
            EXPECT_TRUE(s.section(QLatin1Char(' '), 1).startsWith(QLatin1String("JIA"))) << s.toStdString();

    // The kept balances are the lines' sums, key by key.
    const posting::Balances lines = posting::ledgerSums(conn(), QString(), {});
    const posting::Balances kept = posting::storedBalances(conn());
    EXPECT_EQ(kept.size(), lines.size());
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        EXPECT_TRUE(kept.contains(it.key()) && kept.value(it.key()).sameAs(*it))
            << it.key().item.toStdString() << " " << it.key().batch.toStdString();
}
