// Service search, godown balances, the cancellation report and the indents
// of a purchase order over small tables, on both engines.
#include "../ReportsTestEnv.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "common/dialect.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/stock/StoreLookupForms.h"
#include "reports/stock/StoreLookups.h"
#include "reports/stock/register_stock.h"
#include "controls/zuTextBox.h"
#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include "startup/schema_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

using namespace stockrep;

namespace {

// Each test starts from the tables and rows that SetUp builds. The pattern is to call a lookup
// function directly first and then drive the form that shows its rows, so a failure tells the
// query apart from the screen. Dialog texts are read back from the scripted dialogs, and prints
// are compared with stored golden files.
class StoreLookupsTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        // The base setup goes first, because the lines below already write settings and use
        // gDbConnection.
        ReportsTest::SetUp();
        setSetting(QStringLiteral("synolpp"), QStringLiteral("60"));
        setSetting(QStringLiteral("syhead1"), QStringLiteral("CITY HOSPITAL STORES"));
        // Loaded after the settings are written, so that the page values it reads are the ones set
        // above.
        common::loadPageSettings();
        db::Connection& c = *gDbConnection;
        // The column order matters: the rows below are mostly inserted by position, without a
        // column list. A column added in the middle of one of these tables shifts the values of
        // its inserts.
        for (const char* ddl : {
                 "create table medimast (code varchar(15), name varchar(60), grp varchar(15))",
                 "create table dmast (code varchar(15), name varchar(60))",
                 "create table billtr (icode varchar(15), date timestamp, qty double precision, godowncode varchar(10), "
                 "RI varchar(1), cancel varchar(1))",
                 "create table GodownMast (code varchar(10), name varchar(40))",
                 "create table item (code varchar(15), Name varchar(60))",
                 "create table StoreBill (billno varchar(10), storedate timestamp, orgramt double precision, "
                 "canceldate timestamp, canceluser varchar(50), cancelreason varchar(250), billcancel integer, "
                 "gcode varchar(10), tc varchar(2))",
                 "create table indentm (billno varchar(10), bdate timestamp, orgramt double precision, "
                 "canceldate timestamp, canceluser varchar(50), cancelreason varchar(250), billcancel integer, "
                 "gcode varchar(10), tc varchar(2), patno varchar(15), indentdesc varchar(100), indto varchar(10))",
                 "create table ordertr (billno varchar(10), IndentCode varchar(10))",
                 "create table orderm (billno varchar(10), tc varchar(2), acode varchar(10), storedate timestamp)",
                 "create table Bills (patno varchar(15), pcode varchar(15))",
                 "create table Patient (code varchar(15), Name varchar(60))",
                 "create table department (code varchar(10), name varchar(60))",
                 "create table VqStore (code varchar(10), name varchar(60))",
                 "create table client (code varchar(10), Name varchar(60))"})
            c.execute(QString::fromLatin1(ddl));
        // Some rows are odd on purpose. ECG has group NONE, which has no dmast row, so its
        // department must come out blank. Godown 'g1 ' differs from the G1 of the bill lines in
        // case and a trailing space. The doubled quote stores the name BLOOD O'NEG TEST.
        const char* rows[] = {
            "insert into medimast values ('X-RAY1', 'CHEST X-RAY', 'RAD')",
            "insert into medimast values ('LAB2', 'BLOOD O''NEG TEST', 'LAB')",
            "insert into medimast values ('ECG', 'ECG', 'NONE')",
            "insert into dmast values ('RAD', 'RADIOLOGY')",
            "insert into dmast values ('LAB', 'LABORATORY')",
            "insert into GodownMast values ('g1 ', 'MAIN')",
            "insert into GodownMast values ('G2', 'ANNEX')",
            "insert into GodownMast values ('G3', 'COLD ROOM')",
            "insert into item values ('P1', 'PARACETAMOL')",
            "insert into VqStore values ('CS', 'Central Store')",
            "insert into department values ('D1', 'CASUALTY')",
            "insert into client values ('SUP1', 'Acme Pharma')",
            "insert into Patient values ('PT1', 'RAVI KUMAR')",
            "insert into Bills values ('IP01', 'PT1')",
        };
        for (const char* r : rows)
            c.execute(QString::fromLatin1(r));
        // One bill line of item P1. An empty cancel text becomes NULL in the insert, so the
        // pointer itself must not be null.
        struct Move { const char* when; double qty; const char* god; const char* ri; const char* cancel; };
        const Move moves[] = {
            {"2026-04-01 10:00:00", 100, "G1", "R", ""}, {"2026-04-02 10:00:00", 30, "G1", "I", ""},
            {"2026-04-03 10:00:00", 50, "G2", "S", ""},  {"2026-04-03 11:00:00", 40, "G2", "I", "Y"},
            {"2026-04-04 10:00:00", 9, "G2", "X", ""},   {"2026-04-04 11:00:00", 9, "G2", "O", ""},
            {"2026-04-05 23:59:30", 5, "G2", "I", ""},   {"2026-04-06 00:00:00", 7, "G2", "I", ""},
        };
        // The date goes into the statement as text from sqlDateTime, which writes it for the
        // engine in use, while the other values are bound. The test on the first character of
        // cancel turns "" into a NULL and keeps "Y".
        for (const Move& m : moves)
            c.execute(QStringLiteral("insert into billtr values ('P1', %1, ?, ?, ?, ?)")
                          .arg(common::sqlDateTime(QDateTime::fromString(QString::fromLatin1(m.when), "yyyy-MM-dd HH:mm:ss"))),
                      {m.qty, m.god, m.ri, *m.cancel ? QVariant(QString::fromLatin1(m.cancel)) : QVariant()});
    }

    // Adds one document to StoreBill or indentm. The cancel date, user and reason are filled in
    // whatever the flag says, so a document with flag 0 still carries a cancel date and differs
    // from a cancelled one by billcancel alone.
    void doc(const char* table, const char* billno, const char* entry, double amt, const char* cancelled, int flag,
             const char* store, const char* tc)
    {
        auto d = [](const char* t) {
            return common::sqlDateTime(QDateTime::fromString(QString::fromLatin1(t), "yyyy-MM-dd HH:mm:ss"));
        };
        // The two tables name their entry date differently: bdate in indentm, storedate in
        // StoreBill. The column name and both dates are put into the text, and the remaining
        // values are bound in the order billno, amount, flag, store, tc.
        gDbConnection->execute(QStringLiteral("insert into %1 (billno, %2, orgramt, canceldate, canceluser, cancelreason, "
                                              "billcancel, gcode, tc) values (?, %3, ?, %4, 'ADMIN', 'wrong item', ?, ?, ?)")
                                   .arg(QString::fromLatin1(table),
                                        QString::fromLatin1(table) == QLatin1String("indentm") ? "bdate" : "storedate",
                                        d(entry), d(cancelled)),
                               {billno, amt, flag, store, tc});
    }

    // Compares a print with its golden file, both in the readable form that rtest::visible gives.
    // The print check stands before the update branch, so it also runs when golden files are
    // rewritten.
    void expectGoldenHere(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/stock/golden")).filePath(name);
        const QString text = rtest::visible(bytes);
        EXPECT_EQ(rtest::printFaults(name, bytes), QStringList()) << "print check of " << name.toStdString();
        // With VQ_UPDATE_GOLDEN set to 1 the file is overwritten and nothing is compared, so the
        // test passes on whatever was printed; the changed file has to be read by a person.
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            return;
        }
        QFile f(path);
        // A failed ASSERT leaves this helper but not the test that called it, so the lines after
        // the call still run.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
    }
};

TEST_F(StoreLookupsTest, ServiceSearchMatchesFragmentsAndShowsDepartment)
{
    // Two empty fragments restrict nothing. The three services come sorted by name, BLOOD, CHEST,
    // ECG, which is why index 2 is the one without a department.
    const QVector<ServiceRow> all = searchServices(QString(), QString());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].name, "BLOOD O'NEG TEST");   // by name
    EXPECT_EQ(all[0].department, "LABORATORY");
    EXPECT_EQ(all[2].code, "ECG");
    EXPECT_EQ(all[2].department, "");             // a group that names no department
    // A quote is data; fragments match anywhere.
    const QVector<ServiceRow> quoted = searchServices(QString(), QStringLiteral("O'NEG"));
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(quoted[0].code, "LAB2");
    // RAY stands in the middle of the code X-RAY1 and CHEST at the start of its name, so both
    // fragments point at the same service.
    EXPECT_EQ(searchServices(QStringLiteral("RAY"), QStringLiteral("CHEST")).size(), 1);
    // Were this text pasted into the statement, its '1'='1' would hold for all rows and list the
    // whole table. An empty result shows that it is compared as plain text.
    EXPECT_TRUE(searchServices(QStringLiteral("' or '1'='1"), QString()).isEmpty());

    frmstorsearch f;
    vqtest::Keyboard::pressButton(f.cmdshow);
    EXPECT_EQ(f.fg1->rows(), 5);   // heading, three matches, one blank row
    // Show stays disabled once a listing is up; the Reset below makes it usable for the second
    // search.
    EXPECT_FALSE(f.cmdshow->isEnabled());
    f.txtcode->setEnabled(true);
    vqtest::Keyboard::pressButton(f.CMDreset);
    f.txtcode->setText(QStringLiteral("nothing"));
    vqtest::Keyboard::pressButton(f.cmdshow);
    // This is the first message of the whole test, so it also shows that the successful search
    // before it raised none.
    EXPECT_EQ(dialogs->script().messages().value(0), "Data not found");
}

TEST_F(StoreLookupsTest, GodownBalancesCountSignsUpToTheDayEnd)
{
    // The last argument false lists just the godowns that have movements, so COLD ROOM is absent
    // and two rows come back.
    const QVector<GodownRow> rows = godownBalances(QStringLiteral("P1"), QDate(2026, 4, 5), false);
    ASSERT_EQ(rows.size(), 2);
    QMap<QString, double> byCode;
    // Collected by upper-case code, so the checks depend neither on the order of the rows nor on
    // the case of the code.
    for (const GodownRow& r : rows)
        byCode[r.code.toUpper()] += r.balance;
    // 100 - 30 in G1; G2: 50 received, the cancelled issue, X and O count nothing, 5 issued
    // late on the day, the issue at the next midnight is outside.
    EXPECT_DOUBLE_EQ(byCode.value("G1"), 70);
    EXPECT_DOUBLE_EQ(byCode.value("G2"), 45);
    const QVector<GodownRow> all = godownBalances(QStringLiteral("P1"), QDate(2026, 4, 5), true);
    ASSERT_EQ(all.size(), 3);   // "g1 " is G1, not listed again; COLD ROOM follows at 0
    EXPECT_EQ(all[2].code, "G3");
    EXPECT_DOUBLE_EQ(all[2].balance, 0);

    // The item, the date and the list switch are set before load(), which fills the grid and both
    // labels from them.
    frmGodwiseStock f;
    f.Icode = QStringLiteral("P1");
    f.sdate = QDate(2026, 4, 5);
    f.isShowGodownlistonly = true;
    f.load();
    // One heading row and the three godowns, as the list switch brings in the godown without
    // movements too.
    EXPECT_EQ(f.fg1->rows(), 4);
    EXPECT_EQ(f.lblitem->text(), "P1(PARACETAMOL)");
    EXPECT_EQ(f.lbldate->text(), "As on Date 05/Apr/2026");
    // A quantity typed on the Qty column goes into its cell and the cursor
    // steps down; the last row keeps it; other columns open nothing.
    f.fg1->setRow(1);
    f.fg1->setCol(f.colsaleqty);
    // FG1edit opens the editor zunum for a key on the quantity column. gridfocus() then moves the
    // editor's text into the cell and steps the cursor down, here from row 1 to row 2.
    f.FG1edit('7');
    EXPECT_FALSE(f.zunum->isHidden());
    f.zunum->setText(QStringLiteral("7.5"));
    f.gridfocus();
    EXPECT_EQ(f.fg1->textMatrix(1, f.colsaleqty), "7.5");
    EXPECT_EQ(f.fg1->row(), 2);
    // Row 3 is the last of the four rows (0 to 3), so after the entry there is no row to step to
    // and the cursor stays.
    f.fg1->setRow(3);
    f.FG1edit(32);
    f.zunum->setText(QStringLiteral("2"));
    f.gridfocus();
    EXPECT_EQ(f.fg1->row(), 3);
    EXPECT_EQ(f.fg1->textMatrix(3, f.colsaleqty), "2");
    f.fg1->setCol(1);
    f.FG1edit('9');
    EXPECT_TRUE(f.zunum->isHidden());

    // Its caller owns it: F5 is OK and Esc Cancel, each hides it and says
    // which; closing it keeps it for the caller to read.
    struct Key {
        Qt::Key key;
        bool quit;
    };
    for (const Key& k : {Key{Qt::Key_F5, false}, Key{Qt::Key_Escape, true}}) {
        SCOPED_TRACE(int(k.key));
        // Preset to the opposite of the expected value, so the check after the key proves that the
        // key wrote it.
        f.quit = !k.quit;
        // Activated in each round, because the key of the round before has hidden the form.
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::focusOn(f.fg1);
        vqtest::Keyboard::press(k.key);
        EXPECT_EQ(f.quit, k.quit);
        EXPECT_FALSE(f.isVisible());
    }
    // A QPointer turns null when its object is destroyed. A form set to delete itself on closing
    // would only post a deferred delete, so those events are delivered by hand before the pointer
    // is checked.
    QPointer<frmGodwiseStock> kept(&f);
    vqtest::Keyboard::activate(&f);
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isNull());
}

// A letter, a space or Backspace on a typed quantity, then Enter: the
// quantity stays for the caller to read after F5.
TEST_F(StoreLookupsTest, GodownQuantityStaysUnderAKeyThatIsNoFigure)
{
    using vqtest::Keyboard;
    frmGodwiseStock f;
    f.Icode = QStringLiteral("P1");
    f.sdate = QDate(2026, 4, 5);
    f.isShowGodownlistonly = true;
    f.load();
    Keyboard::activate(&f);
    Keyboard::focusOn(f.fg1);
    ui::FlexGrid* g = f.fg1;
    const int qty = f.colsaleqty;
    vqtest::cellByKeys(g, 1, qty);
    vqtest::clerkPause();
    Keyboard::typeEnter("7.5");
    // An ASSERT, because the slips that follow mean something only when a quantity already stands
    // in the cell.
    ASSERT_EQ(g->textMatrix(1, qty), "7.5");
    // The helper gets a way back to the cell, since each slip has to start with the cursor on the
    // filled quantity again.
    vqtest::figuresStayUnderSlips(g, 1, {qty}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    Keyboard::press(Qt::Key_F5);
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(g->textMatrix(1, qty), "7.5");
    // The letter's refusal, nothing else.
    EXPECT_EQ(dialogs->script().messages(), QStringList{"'q' is not a number"});
}

TEST_F(StoreLookupsTest, CancellationReportKindsBasisAndPrint)
{
    // The first two documents mirror each other: PU0001 is cancelled on the 20th but entered on
    // the 10th, PU0002 is entered on the 20th but cancelled on the 25th. A query for the 20th
    // alone therefore tells which of the two dates it went by.
    doc("StoreBill", "PU0001", "2026-04-10 09:00:00", 1250.5, "2026-04-20 23:30:00", 1, "CS", "PU");
    doc("StoreBill", "PU0002", "2026-04-20 18:00:00", 300, "2026-04-25 10:00:00", 1, "CS", "PU");
    doc("StoreBill", "PU0003", "2026-04-20 10:00:00", 99, "2026-04-20 11:00:00", 0, "CS", "PU");   // not cancelled
    doc("StoreBill", "PU0004", "2026-04-20 10:00:00", 77, "2026-04-20 11:00:00", 1, "WS", "PU");   // other store
    doc("StoreBill", "DI0001", "2026-04-20 10:00:00", 55, "2026-04-20 11:00:00", 1, "CS", "DI");   // other kind
    doc("indentm", "II0001", "2026-04-20 08:00:00", 12, "2026-04-21 08:00:00", 1, "CS", "II");
    const QDate d20(2026, 4, 20);
    // Trims and sorts the numbers, so the comparison ignores padding in the column and the order
    // of the rows.
    auto numbers = [](const QVector<CancelRow>& rows) {
        QStringList n;
        for (const CancelRow& r : rows)
            n << r.billno.trimmed();
        n.sort();
        return n.join(',');
    };
    // The arguments are store, kind, first day, last day and basis. With false the entry date
    // decides, with true the cancel date. Kind 0 picks the PU documents, 1 the DI ones, and 6
    // reads II documents from indentm. The same day at both ends covers all of that day, including
    // 23:30.
    EXPECT_EQ(numbers(cancelledDocuments("CS", 0, d20, d20, false)), "PU0002");
    EXPECT_EQ(numbers(cancelledDocuments("CS", 0, d20, d20, true)), "PU0001");   // cancelled late on the day
    EXPECT_EQ(numbers(cancelledDocuments("CS", 1, d20, d20, false)), "DI0001");
    EXPECT_EQ(numbers(cancelledDocuments("CS", 6, d20, d20, false)), "II0001");
    // The quote in the store code is data here as well: no store has that code, so no document is
    // found.
    EXPECT_EQ(numbers(cancelledDocuments("CS' or '1'='1", 0, d20, d20, false)), "");

    frmcancelationReport f;
    f.GenReport(reports::TextPreview);   // before any Show
    EXPECT_EQ(dialogs->script().messages().value(0), "Data not found");
    // Filling in the store code by keyboard also looks up its name, which the label then shows.
    vqtest::Keyboard::fill(f.txtstore, QStringLiteral("CS"));
    EXPECT_EQ(f.txtstore->text(), QStringLiteral("CS"));
    EXPECT_EQ(f.lblstore->text(), QStringLiteral("Central Store"));
    f.zuFdate->setDate(QDate(2026, 4, 1));
    f.zuTdate->setDate(QDate(2026, 4, 30));
    // By cancel date, April holds PU0001 (the 20th) and PU0002 (the 25th). The grid has four rows,
    // two of them documents.
    f.OPTcancelDate->setChecked(true);
    vqtest::Keyboard::pressButton(f.CMDshow);
    EXPECT_EQ(f.fg1->rows(), 4);
    // The store cannot be changed while its listing is up; Reset ends that state.
    EXPECT_FALSE(f.txtstore->isEnabled());
    // These boxes hold the print widths of the columns. An empty width drops its column from the
    // print, as the cancel reason shows.
    f.zuBillNo->setText(QStringLiteral("8"));
    f.zuBillDate->setText(QStringLiteral("12"));
    f.zuCanceledAmount->setText(QStringLiteral("10"));
    f.zuCanceledBy->setText(QStringLiteral("8"));
    f.zuCanceledDAte->setText(QStringLiteral("12"));
    f.zuCancelResion->setText(QStringLiteral(""));   // left out
    f.GenReport(reports::TextPreview);
    expectGoldenHere(QStringLiteral("cancellation_report.txt"), readFile(QStringLiteral("report.txt")));
    vqtest::Keyboard::pressButton(f.cmdReset);
    EXPECT_TRUE(f.CMDshow->isEnabled());
    // The store is entered again after Reset, so that the reversed dates are what stops the next
    // Show.
    vqtest::Keyboard::fill(f.txtstore, QStringLiteral("CS"));
    f.zuFdate->setDate(QDate(2026, 4, 30));
    f.zuTdate->setDate(QDate(2026, 4, 1));
    vqtest::Keyboard::pressButton(f.CMDshow);
    EXPECT_EQ(dialogs->script().messages().last(), "Please enter correct date ");
}

// Links indents to purchase orders through ordertr and checks which ones are listed, where the
// department and patient names come from, and what the form prints.
TEST_F(StoreLookupsTest, IndentsOfAnOrderAndTheirPrint)
{
    db::Connection& c = *gDbConnection;
    const QString d = common::sqlDateTime(QDateTime(QDate(2026, 4, 3), QTime(10, 0)));
    // %1 is the shared date. IN0003 belongs to store WS and IN0004 has the type XX, so neither may
    // appear for store CS; IN0002 names a patient number that has no bill.
    for (const QString& r : {QStringLiteral("('IN0001', %1, 'CS', 'II', 'IP01', 'urgent', 'CS')"),
                             QStringLiteral("('IN0002', %1, 'CS', 'ID', 'IP99', '', 'D1')"),
                             QStringLiteral("('IN0003', %1, 'WS', 'ID', '', '', 'D1')"),
                             QStringLiteral("('IN0004', %1, 'CS', 'XX', '', '', 'D1')")})
        c.execute(QStringLiteral("insert into indentm (billno, bdate, gcode, tc, patno, indentdesc, indto) values ")
                  + r.arg(d));
    // IN0001 is linked to PO1 twice and must be listed once. PO2 has a line without an indent code
    // and must yield nothing.
    for (const char* r : {"('PO1', 'IN0001')", "('PO1', 'IN0002')", "('PO1', 'IN0003')", "('PO1', 'IN0004')",
                          "('PO1', 'IN0001')", "('PO2', NULL)"})
        c.execute(QStringLiteral("insert into ordertr (billno, IndentCode) values ") + QString::fromLatin1(r));
    c.execute(QStringLiteral("insert into orderm values ('PO1', 'PE', 'SUP1', %1)").arg(d));

    QVector<IndentRow> rows = indentsOfOrder("CS", "PO1");
    // Sorted here, as the checks below go by position.
    std::sort(rows.begin(), rows.end(), [](const IndentRow& a, const IndentRow& b) { return a.billno < b.billno; });
    // Five links lead to four indents; the other store and the unknown type fall away, which
    // leaves IN0001 and IN0002.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].department, "Central Store");   // II: the store
    // Reached in two steps: the indent's IP01 leads through Bills to PT1, and Patient gives the
    // name.
    EXPECT_EQ(rows[0].patient, "RAVI KUMAR");
    EXPECT_EQ(rows[1].department, "CASUALTY");        // ID: the department
    EXPECT_EQ(rows[1].patient, "");                   // no bill of that patient
    EXPECT_TRUE(indentsOfOrder("CS", "PO2").isEmpty());
    EXPECT_TRUE(indentsOfOrder("CS", "").isEmpty());

    frmPOreport f;
    for (controls::zuTextBox* b : {f.zuSNo, f.zuIndentno, f.zuDate, f.zuDepartment, f.zuIPDno, f.zuPatientname})
        b->setText(QStringLiteral("10"));
    f.txtStoreCode->setText(QStringLiteral("CS"));
    f.txtPOBill->setText(QStringLiteral("PO1"));
    vqtest::Keyboard::pressButton(f.CMDShow);
    EXPECT_EQ(f.fg1->rows(), 4);
    EXPECT_FALSE(f.CMDShow->isEnabled());
    f.GenReport(reports::TextPreview);
    const QByteArray out = readFile(QStringLiteral("report.txt"));
    // The supplier of the heading comes from the order's acode SUP1 in orderm and its name in
    // client, printed as name and code.
    EXPECT_TRUE(out.contains("Acme Pharma(SUP1)"));
    EXPECT_TRUE(out.contains("Purchase Order No. PO1 Dated"));
    vqtest::Keyboard::pressButton(f.CMDReset);
    // Reset empties the listing, so a print after it has no rows and ends in the message.
    f.GenReport(reports::TextPreview);
    EXPECT_EQ(dialogs->script().messages().last(), "Data not found");
}

TEST_F(StoreLookupsTest, FormsAreRegistered)
{
    // Registration comes first, since createForm finds a form by the name it was registered under.
    reports::registerStockReports();
    for (const char* name : {"frmstorsearch", "frmGodwiseStock", "frmcancelationReport", "frmPOreport"}) {
        // Created without a parent, so the test owns each form and the unique_ptr deletes it. The
        // ASSERT stops before a null form is used for its object name.
        std::unique_ptr<QWidget> w(ui::createForm(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(name));
    }
}

} // namespace
