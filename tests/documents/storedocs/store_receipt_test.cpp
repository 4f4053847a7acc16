// The receipt of another store's issue: the issues offered, the lines taken
// over, one receipt per issue, and the issue offered again once its receipt
// is cancelled.
#include "storedocs_fixture.h"
#include "Keyboard.h"

#include "posting/approval/cancellation.h"
#include "documents/storedocs/frmShowIssueToStor.h"
#include "documents/storedocs/storedoc.h"
#include "reports/DocPrintOpeners.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;

namespace {

class StoreReceiptTest : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        conn().execute("update VqStore set RS = 'RSM' where code = 'S1'");
        conn().execute("update VqStore set RS = 'RSW' where code = 'S2'");
        // Store S2 issued to S1 (SIW1, three lines) and to S3 (SIW2); S1 issued to S2 (SIS1).
        issue("SIW1", "S2", "S1", {{"I1", "B7", 2, 4, 12}, {"N1", "", 3, 2, 0}, {"I1", "B8", 1, 4, 0}});
        issue("SIW2", "S2", "S3", {{"N1", "", 1, 2, 0}});
        issue("SIS1", "S1", "S2", {{"N1", "", 1, 2, 0}});
    }
    struct IssueLine {
        QString item;
        QString batch;
        double qty;
        double rate;
        double tax;
    };
    void issue(const QString& no, const QString& from, const QString& to, const QList<IssueLine>& lines)
    {
        const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 4, 5), QTime(0, 0)));
        conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, storedate) values "
                       "(?, 'SI', 'I', ?, ?, ?)",
                       {no, from, to, day});
        int sno = 1;
        for (const IssueLine& l : lines)
            vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, taxp, "
                           "gcode, acode, storedate) values (?, 'SI', 'I', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {no, sno++, l.item, l.batch,
                            conn().toBindValue(QDateTime(l.batch.isEmpty() ? QDate(1899, 12, 30) : QDate(2030, 6, 30),
                                                         QTime(0, 0))),
                            l.qty, l.rate, l.qty * l.rate, l.tax, from, to, day});
    }
    // The issue picked and its lines taken through the line picker's OK.
    void takeIssue(frmStoreDoc& f, const QString& no)
    {
        script().onModal("frmShowIssueToStor", [](QDialog* d) {
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        f.pickIssue(no);
        EXPECT_EQ(script().pendingAnswers(), 0);
    }
    static void startReceipt(frmStoreDoc& f, const QString& from)
    {
        vqtest::Keyboard::pressButton(&f, "cmdAdd");
        f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
        f.findChild<QLineEdit*>("txtStore")->setText(from);
    }
};

} // namespace

TEST_F(StoreReceiptTest, ReceiptTakesTheIssueOnceAndCancellingFreesIt)
{
    // Only issues of the store named, to the login store, not yet received.
    EXPECT_EQ(storedocs::receivableIssues("S2"), QStringList{"SIW1"});
    EXPECT_EQ(storedocs::receivableIssues("S1"), QStringList{});

    frmStoreDoc f;
    open(f, "RS");
    EXPECT_EQ(f.windowTitle(), "Received from store");
    startReceipt(f, "S2");
    takeIssue(f, "SIW1");
    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "2");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cTax), "12");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cExpiry), "");
    EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cIndent), "SIW1");
    EXPECT_FALSE(f.findChild<QLineEdit*>("txtStore")->isEnabled());

    // The third line did not arrive.
    g->setRowCol(3, frmStoreDoc::cCode);
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::focusOn(f.grid());
    vqtest::Keyboard::press(Qt::Key_F6);
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), (QStringList{"Do you want to delete this row?", "Entries saved"}));
    EXPECT_EQ(f.findChild<QLineEdit*>("bno")->text(), "RSM0000001");
    EXPECT_EQ(count("StoreBill", "billno = 'RSM0000001' and tc = 'RS' and IssueNo = 'SIW1' and acode = 'S2' and "
                                 "gcode = 'S1' and amt = 14 and ramt = 14"),
              1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'RSM0000001' and tc = 'RS' and RI = 'R' and acode = 'S2' and "
                                   "gcode = 'S1' and IndentCode = 'SIW1'"),
              2);
    EXPECT_DOUBLE_EQ(stock("I1", "B7"), 2);
    EXPECT_DOUBLE_EQ(stock("N1"), 22);   // 20, less 1 issued to S2, plus 3
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cExpiry), "");
    EXPECT_EQ(g->cellBackColorAt(2, frmStoreDoc::cExpiry), QColor(255, 255, 0));

    // The issue is no longer offered and a second receipt of it is refused,
    // by the pick and by the save.
    EXPECT_EQ(storedocs::receivableIssues("S2"), QStringList{});
    script().clearRecords();
    startReceipt(f, "S2");
    f.pickIssue("SIW1");
    EXPECT_EQ(messages(), QStringList{"This Issue No. allready Issued"});
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cCode), "");
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "S2";
    h.issueNo = "SIW1";
    const storedocs::SaveResult again =
        storedocs::saveStoreDocument(*storedocs::kindFor("RS"), h, storedocs::issueLines("SIW1"), true);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, "This Issue No. allready Issued");
    EXPECT_EQ(count("StoreBill", "tc = 'RS'"), 1);

    // Cancelling the receipt takes the stock back and offers the issue again.
    ASSERT_TRUE(vqCOMMON::cancelStoreBill("RSM0000001", "RS", "wrong issue", true));
    EXPECT_DOUBLE_EQ(stock("I1", "B7"), 0);
    EXPECT_EQ(storedocs::receivableIssues("S2"), QStringList{"SIW1"});
}

TEST_F(StoreReceiptTest, ReceiptChecksOnOk)
{
    struct Case {
        const char* name;
        QString store;
        QString issue;
        QString message;
    };
    const QList<Case> cases = {
        {"own store", "S1", "", " Item can't be Receive from same store "},
        {"store blank", "", "", "Cannot leave Store field blank"},
        {"no lines", "S2", "", "Please enter atleast one item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clearRecords();
        frmStoreDoc f;
        open(f, "RS");
        startReceipt(f, c.store);
        vqtest::Keyboard::pressButton(&f, "cmdOK");
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(f.isEntryMode());
    }
    // The grid takes no typing: no editor floats over it.
    frmStoreDoc f;
    open(f, "RS");
    startReceipt(f, "S2");
    takeIssue(f, "SIW1");
    f.grid()->setRowCol(1, frmStoreDoc::cQty);
    f.EditGrid('5');
    EXPECT_FALSE(f.findChild<QWidget*>("zutxtqty")->isVisible());
    EXPECT_EQ(count("StoreBill", "tc = 'RS'"), 0);
}

TEST_F(StoreReceiptTest, LinePickerListsTheIssueAndHandsBackAllOrNone)
{
    conn().execute("delete from MediMast where code = 'N1'");   // a line whose item is gone is still listed
    // The picker as the receipt opens it; F5 takes every line, in their order.
    QStringList shown;
    QList<QColor> expiryColour;
    vqtest::Keyboard::answerByKeysOn(script(), "frmShowIssueToStor", [&](QDialog* d) {
        auto* p = static_cast<storedocs::frmShowIssueToStor*>(d);
        ui::FlexGrid* g = p->grid();
        shown << p->windowTitle() << QString::number(g->rows()) << g->textMatrix(1, 3) << g->textMatrix(1, 4)
              << g->textMatrix(2, 1) << g->textMatrix(2, 3) << g->textMatrix(3, 11);
        expiryColour << g->cellBackColorAt(2, 3);
        vqtest::Keyboard::press(Qt::Key_F5);
    });
    const QList<storedocs::clsIssueToStoreGrid> coll = storedocs::pickIssueLines("SIW1", nullptr);
    // Heading, three lines, one blank; the line whose item is gone has no name.
    EXPECT_EQ(shown, QStringList({"Items under SIW1", "5", "30/Jun/2030", "2", "", "", "SIW1"}));
    EXPECT_EQ(expiryColour, QList<QColor>{QColor(255, 255, 0)});
    ASSERT_EQ(coll.size(), 3);
    EXPECT_EQ(coll.at(0).batch, "B7");
    EXPECT_EQ(coll.at(1).code, "N1");
    EXPECT_EQ(coll.at(2).batch, "B8");
    EXPECT_EQ(coll.at(2).indentNo, "SIW1");

    // A double click on a row takes every line too.
    vqtest::Keyboard::answerByKeysOn(script(), "frmShowIssueToStor", [](QDialog* d) {
        vqtest::Keyboard::doubleClickCell(static_cast<storedocs::frmShowIssueToStor*>(d)->grid(), 2, 1);
    });
    EXPECT_EQ(storedocs::pickIssueLines("SIW1", nullptr).size(), 3);

    // Esc hands back nothing; so does a blank number, without a window.
    script().onModal("frmShowIssueToStor", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_TRUE(storedocs::pickIssueLines("SIW1", nullptr).isEmpty());
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_TRUE(storedocs::pickIssueLines("  ", nullptr).isEmpty());
}

// Print and Preview of a receipt from store reach the store issue print;
// the department documents keep the department print.
TEST_F(StoreReceiptTest, PrintAndPreviewReachThePrintOfTheKind)
{
    QStringList got;
    const QStringList names = {"first.printIssueDocument", "first.printStoreIssueDocument"};
    for (const QString& name : names)
        reports::registerDocPrintOpener(name, [&got, name](const reports::DocPrintRequest& r) {
            got << QStringLiteral("%1 %2 %3 %4").arg(name, r.docNo, r.tc, r.preview ? "preview" : "print");
        });
    struct Unregister {
        QStringList names;
        ~Unregister()
        {
            for (const QString& n : names)
                reports::registerDocPrintOpener(n, {});
        }
    } unregister{names};
    for (const char* no : {"RSM0000001", "DIS0000001", "DRS0000001"})
        conn().execute("insert into StoreBill (billno, tc, gcode, acode, storedate) values (?, ?, 'S1', 'S2', ?)",
                       {no, QString::fromLatin1(no).left(2), conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime()))});
    const struct {
        const char* tc;
        const char* no;
        const char* print;
        bool printButton;   // a receipt from a department is only previewed
    } cases[] = {{"RS", "RSM0000001", "first.printIssueDocument", true},
                 {"DI", "DIS0000001", "first.printStoreIssueDocument", true},
                 {"DR", "DRS0000001", "first.printStoreIssueDocument", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tc);
        got.clear();
        frmStoreDoc f;
        open(f, k.tc, k.no);
        f.findChild<QPushButton*>("mdprint")->click();
        f.findChild<QPushButton*>("Command1")->click();
        const QString head = QStringLiteral("%1 %2 %3 ").arg(k.print, k.no, k.tc);
        const QStringList want = k.printButton ? QStringList{head + "print", head + "preview"} : QStringList{head + "preview"};
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// The save holds a receipt to its issue whatever the grid held: no issue, an
// item or a quantity the issue did not send, or a quantity the decimals do
// not allow (an issue of 2.5 is not taken in as 3). Nothing is written.
TEST_F(StoreReceiptTest, SaveHoldsTheReceiptToItsIssue)
{
    issue("SIW3", "S2", "S1", {{"N1", "", 2.5, 2, 0}});
    const storedocs::DocKind kind = *storedocs::kindFor("RS");
    auto lineOf = [](const char* item, const char* batch, double qty) {
        storedocs::DocLine l;
        l.code = item;
        l.batch = batch;
        l.batchWise = QString(item) == "I1";
        l.qty = qty;
        l.rate = 2;
        l.expiry = QDateTime(QDate(2030, 6, 30), QTime(0, 0));
        return l;
    };
    struct Case {
        const char* name;
        const char* issueNo;
        QList<storedocs::DocLine> lines;
        const char* says;
    };
    const QList<Case> cases = {
        {"no issue", "", {lineOf("N1", "", 7)}, "Please select the Issue No. to receive"},
        {"50 of an issue of 3", "SIW1", {lineOf("N1", "", 50)}, "cannot be received more"},
        {"a batch the issue did not send", "SIW1", {lineOf("I1", "B9", 1)}, "cannot be received more"},
        {"2.5 with no decimals", "SIW3", {lineOf("N1", "", 2.5)}, "must be a whole number"},
        {"3 of an issue of 2.5", "SIW3", {lineOf("N1", "", 3)}, "cannot be received more"},
        {"a negative line", "SIW1", {lineOf("N1", "", -3)}, "greater than zero"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storedocs::DocHeader h;
        h.date = QDate(2024, 4, 10);
        h.party = "S2";
        h.issueNo = c.issueNo;
        const storedocs::SaveResult r = storedocs::saveStoreDocument(kind, h, c.lines, true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}
