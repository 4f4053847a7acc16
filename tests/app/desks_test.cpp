// Eight desks saving and cancelling documents of every kind at once, over
// the same items: copies of the test program are the desks, each on its own
// connection. They also delete production documents, change the dates of
// goods receipts, renumber them and issue to patients, while a ninth desk
// starts the real program twice. No save and no start is refused, no number
// is given twice (job work and production issues share the "JIA" series),
// and the kept stock balances equal the ledger's lines.
#include "app_fixture.h"

#include "RaceProcess.h"

#include "common/text.h"
#include "documents/cashsale/cashbill.h"
#include "documents/grn/grndate.h"
#include "documents/grn/grndocument.h"
#include "documents/jobwork/jobwork.h"
#include "documents/patientissue/patientdoc.h"
#include "documents/production/bytc/tcdoc.h"
#include "documents/production/production.h"
#include "documents/purchase/postedpurchase.h"
#include "documents/purchasereturn/purchasereturn.h"
#include "documents/storedocs/storedoc.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "posting/approval/approval.h"
#include "posting/approval/cancellation.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

const QStringList kItems = {QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3"), QStringLiteral("I4"),
                            QStringLiteral("I5")};

void fillStore(db::Connection& c)
{
    c.execute("insert into VqStore (code, name, DI, DR, JI, CS, CR, GRN, IIP, IIR) values ('S1', 'Main store', 'DIS', "
              "'DRS', 'JIA', 'CSA', 'CRA', 'GRA', 'WIP', 'WIR')");
    c.execute("update VqStore set PR = 'PRA' where code = 'S1'");
    // A receipt saved for approval is approved by any desk in the store's role.
    c.execute("insert into RoleMaster (code, name) values ('STORE', 'Store keepers')");
    c.execute("insert into Store_Appdeptr (Appcode, Role, Apptype) values ('PU', 'STORE', 'CHECK')");
    for (int desk = 0; desk < 8; ++desk)
        c.execute("insert into UserInRole (Rolecode, Usercode) values ('STORE', ?)", {QStringLiteral("desk%1").arg(desk)});
    for (const QString& item : kItems) {
        c.execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values (?, ?, 'G1', 'TAB', 0, 20, 20)",
                  {item, QStringLiteral("Item ") + item});
        // What a patient is charged for the item.
        c.execute("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values (?, ?, 'PHARM', 20, 0, '1', 0)",
                  {item, QStringLiteral("Item ") + item});
    }
    c.execute("insert into department (code, name) values ('D1', 'Casualty')");
    for (const char* code : {"CASH", "SALES", "TAXAC", "JOB", "SUPP", "PURCH", "WARDAC"})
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

// A goods receipt posted at once, numbered from the store's series.
QString purchase(const QStringList& items, QString& message)
{
    purchase::GrnDocument d;
    d.h.tc = QStringLiteral("PU");
    d.h.acode = QStringLiteral("SUPP");
    d.h.name = QStringLiteral("Supplier");
    d.h.saleac = QStringLiteral("PURCH");
    d.h.storeDate = QDate(2024, 4, 2);
    for (const QString& item : items) {
        purchase::GrnLine l;
        l.code = item;
        // Enough for the returns the desks make against it.
        l.qty = 50;
        l.rate = 10;
        l.amt = 500;
        d.lines << l;
    }
    const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
    message = r.message;
    return r.outcome == purchase::SaveOutcome::Saved ? r.billNo : QString();
}

// A goods receipt saved to wait for its approval.
QString pendingReceipt(const QStringList& items, QString& message)
{
    grn::GrnDocument d;
    d.h.tc = QStringLiteral("PU");
    d.h.acode = QStringLiteral("SUPP");
    d.h.name = QStringLiteral("Supplier");
    d.h.saleac = QStringLiteral("PURCH");
    d.h.storeDate = QDate(2024, 4, 2);
    d.h.gentrydt = d.h.storeDate;
    d.h.bdate = d.h.storeDate;
    for (const QString& item : items) {
        grn::GrnLine l;
        l.code = item;
        l.qty = 50;
        l.rate = 10;
        l.amt = 500;
        d.lines << l;
    }
    const grn::SaveResult r = grn::saveGrnDocument(d, true);
    message = r.message;
    return r.outcome == grn::SaveOutcome::Saved && !r.approved ? r.billNo : QString();
}

// One of item back to the supplier of the desk's receipts.
QString purchaseReturn(const QString& item, QString& message)
{
    billing::BillDoc d;
    d.tc = QStringLiteral("PR");
    d.billno = purchasereturn::nextReturnNumber();
    d.numberFromSeries = true;
    d.isNew = true;
    d.acode = QStringLiteral("SUPP");
    d.name = QStringLiteral("Supplier");
    d.saleac = QStringLiteral("PURCH");
    d.date = QDate(2024, 4, 10);
    itemtr t;
    t.Icode = item;
    t.QTY = 1;
    t.Rate = 10;
    t.amt = 10;
    d.lines << t;
    d.gtot = d.amt = d.ramt = 10;
    const billing::SaveResult r = purchasereturn::savePurchaseReturn(d);
    message = r == billing::SaveResult::Saved ? QString() : QStringLiteral("not saved");
    return r == billing::SaveResult::Saved ? d.billno : QString();
}

// An issue for production, numbered after the kind's last one; a number
// another desk took meanwhile gives way to the next.
QString productionIssue2(const QStringList& items, QString& message)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        billing::BillDoc d;
        d.tc = QStringLiteral("FI");
        const QString next = production::nextProductionNumber(d.tc, QStringLiteral("PFI"));
        d.billno = next.isEmpty() ? QStringLiteral("PFI0000001") : next;
        d.isNew = true;
        d.acode = QStringLiteral("JOB");
        d.name = QStringLiteral("Job worker");
        d.date = QDate(2024, 4, 10);
        for (const QString& item : items) {
            itemtr t;
            t.Icode = item;
            t.QTY = 1;
            t.Rate = 5;
            t.amt = 5;
            t.idate = QDateTime(d.date, QTime(0, 0));
            d.lines << t;
        }
        if (production::saveProduction(d) == production::SaveOutcome::Saved)
            return d.billno;
    }
    message = QStringLiteral("no free production number");
    return QString();
}

QString patientIssue(const QStringList& items, QString& message)
{
    patientissue::PatientDoc d;
    d.tc = patientissue::kIssueTc;
    d.patno = QStringLiteral("V100");
    d.patname = QStringLiteral("ASHA RAO");
    d.acode = QStringLiteral("WARDAC");
    d.date = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
    QSet<QString> seen;
    for (const QString& item : items) {
        // One line an item: the window refuses a second.
        if (seen.contains(item))
            continue;
        seen.insert(item);
        patientissue::PatientLine l;
        l.code = item;
        l.name = QStringLiteral("Item ") + item;
        l.qty = 1;
        l.rate = 20;
        l.expiry = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        d.lines << l;
    }
    const patientissue::SaveOutcome r = patientissue::savePatientDocument(d);
    message = r.message;
    return r.ok ? r.billNo : QString();
}

struct Saved {
    QString number;
    QString tc;
    bool production = false;
    bool pending = false;   // a receipt awaiting its approval
    QString item;           // a receipt's first item
};

// What a desk does with one of its documents later: a production issue or
// a purchase return is deleted, a goods receipt gets another date, another
// number or another quantity (it stays, so that the returns from its
// supplier stay covered), anything else is cancelled. Prints DELETED,
// REDATED, EDITED, CANCELLED <tc> <number>, RENUMBERED <tc> <number> <new
// number>, or FAILED with what was told; false when the document is gone
// from the desk's list.
bool actOn(int desk, int step, Saved& doc, QRandomGenerator& r, ui::ScriptedDialogs& script)
{
    QString what, extra;
    bool done = false, kept = false;
    if (doc.pending) {
        // Approved: posted under its number, a receipt like the others.
        what = QStringLiteral("SAVED");
        approval::Step step;
        step.apptype = QStringLiteral("CHECK");
        step.approved = true;
        step.when = QDateTime(QDate(2024, 4, 2), QTime(12, 0));
        done = approval::saveApprovals(doc.tc, doc.number, 0, {step}) == approval::SaveOutcome::Saved;
        doc.pending = !done;
        kept = true;
    } else if (doc.production || doc.tc == QLatin1String("PR")) {
        what = QStringLiteral("DELETED");
        done = doc.production ? production::deleteProduction(doc.number, doc.tc)
                              : purchasereturn::deletePurchaseReturn(doc.number);
    } else if (doc.tc == QLatin1String("PU")) {
        kept = true;
        const int how = int(r.bounded(3));
        if (how == 0) {
            what = QStringLiteral("REDATED");
            done = grn::changeGrnDate(doc.number, QDate(2024, 4, 2), QDateTime(QDate(2024, 4, 1 + int(r.bounded(9))), QTime(0, 0)),
                                      QStringLiteral("desk"));
        } else if (how == 1) {
            what = QStringLiteral("RENUMBERED");
            extra = QStringLiteral("GRR%1%2").arg(desk).arg(step, 4, 10, QLatin1Char('0'));
            QString message;
            done = purchase::renumberPurchase(doc.number, extra, doc.tc, message);
            extra = done ? extra : message;
        } else {
            what = QStringLiteral("EDITED");
            std::optional<purchase::GrnDocument> d = purchase::loadPostedPurchase(doc.number, doc.tc);
            if (d && !d->lines.isEmpty()) {
                d->lines[0].qty += 1;
                d->lines[0].amt = d->lines[0].qty * d->lines[0].rate;
                const purchase::SaveResult saved = purchase::savePostedPurchase(*d, false, QStringLiteral("S1"), false);
                done = saved.outcome == purchase::SaveOutcome::Saved;
                extra = saved.message;
            }
        }
    } else {
        what = QStringLiteral("CANCELLED");
        done = doc.tc == QLatin1String("SA") ? first::cancelSaleReceipt(doc.number, doc.tc, QStringLiteral("desk"), true)
                                             : vqCOMMON::cancelStoreBill(doc.number, doc.tc, QStringLiteral("desk"), true);
    }
    if (!done)
        extra += QLatin1Char(' ') + script.messages().join(QLatin1Char('|')).simplified();
    if (what == QLatin1String("SAVED"))
        std::printf("%s %s %s\n", done ? "SAVED" : "FAILED", qPrintable(doc.tc), qPrintable(doc.number + extra));
    else
        std::printf("%s %s %s %s\n", done ? qPrintable(what) : "FAILED", qPrintable(doc.tc), qPrintable(doc.number),
                    qPrintable(extra));
    std::fflush(stdout);
    if (done && what == QLatin1String("RENUMBERED"))
        doc.number = extra;
    return kept;
}

// The desk's documents: prints SAVED <tc> <number> for each saved, FAILED
// <tc> <message> for each refused, and a line for each later change. It
// goes on past its number of documents until the file until is there, so
// that it is still saving while the ninth desk starts.
void workAsDesk(int desk, int documents, const QString& until, ui::ScriptedDialogs& script)
{
    QRandomGenerator r(quint32(1000 + desk));
    QList<Saved> mine;
    for (int i = 0; i < documents || (!QFile::exists(until) && i < 50 * documents); ++i) {
        const QStringList items = someItems(r);
        const int pick = int(r.bounded(11));
        Saved doc;
        QString message;
        try {
            if (pick >= 9 && !mine.isEmpty()) {
                // Half the time a receipt, a return or a production issue,
                // so that deletions, new dates and numbers come often.
                QList<int> special;
                for (int k = 0; k < mine.size(); ++k)
                    if (mine[k].production || mine[k].pending || mine[k].tc == QLatin1String("PU")
                        || mine[k].tc == QLatin1String("PR"))
                        special << k;
                const int at = !special.isEmpty() && r.bounded(2) == 0
                                   ? special.at(int(r.bounded(qsizetype(special.size()))))
                                   : int(r.bounded(qsizetype(mine.size())));
                if (!actOn(desk, i, mine[at], r, script))
                    mine.removeAt(at);
                script.clearRecords();
                continue;
            }
            // A return goes back to the supplier of one of the desk's receipts.
            QString received;
            for (const Saved& m : mine)
                if (m.tc == QLatin1String("PU") && !m.pending)
                    received = m.item;
            switch (pick % 9) {
            case 0: doc.tc = QStringLiteral("DI"); doc.number = storeDocument(doc.tc, items, message); break;
            case 1: doc.tc = QStringLiteral("DR"); doc.number = storeDocument(doc.tc, items, message); break;
            case 2: doc.tc = QStringLiteral("FI"); doc.number = storeDocument(doc.tc, items, message); break;
            case 3: doc.tc = QStringLiteral("IA"); doc.number = productionIssue(items, message); break;
            case 4: doc.tc = QStringLiteral("SA"); doc.number = cashSale(items); break;
            case 5: doc.tc = patientissue::kIssueTc; doc.number = patientIssue(items, message); break;
            case 6:
                doc.tc = QStringLiteral("FI");
                doc.production = true;
                doc.number = productionIssue2(items, message);
                break;
            case 7:
                if (!received.isEmpty()) {
                    doc.tc = QStringLiteral("PR");
                    doc.number = purchaseReturn(received, message);
                    break;
                }
                [[fallthrough]];
            default:
                doc.tc = QStringLiteral("PU");
                doc.item = items.first();
                // Every other receipt waits for its approval.
                doc.pending = r.bounded(2) == 0;
                doc.number = doc.pending ? pendingReceipt(items, message) : purchase(items, message);
                break;
            }
        } catch (const std::exception& e) {
            message = QString::fromLocal8Bit(e.what());
        }
        if (doc.number.isEmpty()) {
            const QStringList told = script.messages();
            std::printf("FAILED %s %s %s\n", qPrintable(doc.tc), qPrintable(message.simplified()),
                        qPrintable(told.join(QLatin1Char('|')).simplified()));
        } else {
            std::printf("%s %s %s\n", doc.pending ? "PENDING" : "SAVED", qPrintable(doc.tc), qPrintable(doc.number));
            mine << doc;
        }
        std::fflush(stdout);
        script.clearRecords();
    }
    if (!QFile::exists(until))
        std::printf("OUTRUN the ninth desk's starts\n");
}

// The real program started as a desk does, logged in and left by File >
// Exit: its exit status and what it wrote.
QString startProgram(const QString& home, int& status)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQSTORE_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VQSTORE_TEST_AUTOPILOT"), QStringLiteral("exit-menu"));
    env.insert(QStringLiteral("VQSTORE_TEST_USER"), QStringLiteral("Admin"));
    env.insert(QStringLiteral("VQSTORE_TEST_PASSWORD"), QStringLiteral("Start 123"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQ_PROGRAM_PATH), {});
    status = -1;
    if (!p.waitForStarted(30000) || !p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("did not end: ") + QString::fromLocal8Bit(p.readAllStandardError());
    }
    status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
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
    // A manager: receipts are posted and renumbered without an approval.
    gUserRole = QStringLiteral("MANAGER");
    ui::ScriptedDialogsScope dialogs;
    vqtest::announceReadyAndWaitForGo();
    workAsDesk(qEnvironmentVariable("VQ_RACE_INDEX").toInt(), qEnvironmentVariable("VQ_DESKS").toInt(),
               qEnvironmentVariable("VQ_DESKS_UNTIL"), dialogs.script());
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
    const int each = vqtest::onPostgres() ? 60 : 30;
    // The ninth desk's program folder, naming the same database.
    QTemporaryDir ninth;
    ASSERT_TRUE(ninth.isValid());
    {
        QFile f(ninth.filePath(QStringLiteral("VQCONN.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((tdb.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||\r\n")).toLocal8Bit());
    }
    vqtest::RaceGroup group;
    ASSERT_TRUE(group.start(kDesks, tdb.params(), home.file("go"), "DeskCopy.WorksWhenStartedByTheDesksTest", [&](int) {
        QProcessEnvironment env;
        env.insert("VQ_DESKS", QString::number(each));
        env.insert("VQ_DESKS_UNTIL", ninth.filePath(QStringLiteral("started")));
        return env;
    }));
    ASSERT_TRUE(group.go());
    // Started twice while the eight save: each start logs in and leaves.
    for (int run = 0; run < 2; ++run) {
        int status = -1;
        const QString log = startProgram(ninth.path(), status);
        SCOPED_TRACE(run);
        EXPECT_EQ(status, 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("AUTOPILOT exit from the menu"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("cannot start"))) << log.toStdString();
    }
    {
        QFile f(ninth.filePath(QStringLiteral("started")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(group.finish());
    EXPECT_EQ(group.linesAfter("DONE").size(), kDesks);
    // Every desk was still saving when the second start had ended.
    EXPECT_EQ(group.linesAfter("OUTRUN").size(), 0);
    EXPECT_EQ(group.linesAfter("FAILED").join(QLatin1Char('\n')).toStdString(), "");

    // No number is held by two documents at once: each is given once, or
    // again after the document holding it left it (renumbered or deleted);
    // the store's documents are the numbers held at the end.
    const QStringList saved = group.linesAfter("SAVED");
    QMap<QString, int> kinds;
    QMap<QString, int> holders;
    for (const QString& s : saved) {
        ++kinds[s.section(QLatin1Char(' '), 0, 0)];
        ++holders[s.section(QLatin1Char(' '), 1, 1)];
    }
    for (const QString& s : group.linesAfter("RENUMBERED")) {
        --holders[s.section(QLatin1Char(' '), 1, 1)];
        ++holders[s.section(QLatin1Char(' '), 2, 2)];
    }
    for (const QString& s : group.linesAfter("DELETED"))
        --holders[s.section(QLatin1Char(' '), 1, 1)];
    QSet<QString> expected;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        EXPECT_TRUE(it.value() == 0 || it.value() == 1) << it.key().toStdString() << " held " << it.value() << " times";
        if (it.value() > 0)
            expected.insert(it.key());
    }
    QSet<QString> stored;
    for (db::Recordset rs = conn().openRecordset(QStringLiteral("select billno from StoreBill")); !rs.eof(); rs.moveNext())
        stored.insert(common::toText(rs.value(0)).trimmed());
    const QSet<QString> unknown = stored - expected, missing = expected - stored;
    EXPECT_EQ(QStringList(unknown.begin(), unknown.end()).join(' ').toStdString(), "");
    EXPECT_EQ(QStringList(missing.begin(), missing.end()).join(' ').toStdString(), "");
    EXPECT_EQ(qsizetype(number("select count(*) from StoreBill")), stored.size()) << "two documents share a number";
    // Every kind was saved, and cancelled, deleted, redated and renumbered
    // too; job work and production issues took their numbers from the one
    // series.
    for (const char* tc : {"DI", "DR", "FI", "IA", "SA", "IP", "PU", "PR"})
        EXPECT_GT(kinds.value(QString::fromLatin1(tc)), 0) << tc;
    for (const char* done : {"PENDING", "CANCELLED", "DELETED", "REDATED", "RENUMBERED", "EDITED"})
        EXPECT_GT(group.linesAfter(done).size(), 0) << done;
    for (const QString& s : saved)
        if (s.startsWith(QLatin1String("FI ")) || s.startsWith(QLatin1String("IA "))) {
            const QString no = s.section(QLatin1Char(' '), 1);
            EXPECT_TRUE(no.startsWith(QLatin1String("JIA")) || no.startsWith(QLatin1String("PFI"))) << s.toStdString();
        }

    // The kept balances are the lines' sums, key by key.
    const posting::Balances lines = posting::ledgerSums(conn(), QString(), {});
    const posting::Balances kept = posting::storedBalances(conn());
    EXPECT_EQ(kept.size(), lines.size());
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        EXPECT_TRUE(kept.contains(it.key()) && kept.value(it.key()).sameAs(*it))
            << it.key().item.toStdString() << " " << it.key().batch.toStdString();
}
