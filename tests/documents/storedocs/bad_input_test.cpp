// Numbers and dates no clerk means, handed to the department documents' save
// routine: refused with a message naming the item, nothing written. And a
// save repeated with the document it made makes no second document.
#include "storedocs_fixture.h"
#include "Keyboard.h"

#include "documents/storedocs/storedoc.h"

#include <QDateEdit>
#include <limits>

using namespace storedoctest;

namespace {

const QDate kBadInputDate(2024, 4, 10);

storedocs::DocLine badInputLine(const char* item, double qty, double rate, const QDateTime& expiry = {})
{
    storedocs::DocLine l;
    l.code = item;
    l.batchWise = QString(item) == "I1";
    l.batch = l.batchWise ? QStringLiteral("B1") : QString();
    l.qty = qty;
    l.rate = rate;
    l.expiry = expiry.isValid() ? expiry : QDateTime(QDate(2031, 12, 31), QTime(0, 0));
    return l;
}

storedocs::DocHeader badInputHeader()
{
    storedocs::DocHeader h;
    h.date = kBadInputDate;
    h.party = "D1";
    return h;
}

} // namespace

TEST_F(StoreDocTest, DepartmentSavesRefuseNumbersAndExpiriesNoClerkMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* tc;
        storedocs::DocLine line;
        const char* says;
    };
    const QList<Case> cases = {
        {"DI", badInputLine("N1", nan, 2), "is not a number"},
        {"DR", badInputLine("N1", inf, 2), "is not a number"},
        {"DR", badInputLine("N1", -inf, 2), "is not a number"},
        {"DR", badInputLine("N1", 1e12, 2), "too large"},
        {"DI", badInputLine("N1", 1, -10), "must be a number not below zero"},
        {"DR", badInputLine("N1", 1, -10), "must be a number not below zero"},
        {"DR", badInputLine("N1", 1, nan), "must be a number not below zero"},
        {"DR", badInputLine("N1", 1, inf), "must be a number not below zero"},
        {"DR", badInputLine("N1", 1, 1e12), "must be a number not below zero"},
        // Each within its column, their product not.
        {"DR", badInputLine("N1", 1e6, 1e7), "Amount of item 'N1' is too large"},
        // A receipt of a batch that expired before the document's date, or
        // with no real expiry at all.
        {"DR", badInputLine("I1", 1, 2, QDateTime(QDate(2024, 1, 31), QTime(0, 0))),
         "Expiry date of item 'I1' must be greater than or equals to specified date"},
        {"DR", badInputLine("I1", 1, 2, QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
         "Expiry date of item 'I1' must be greater than or equals to specified date"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + " qty " + std::to_string(c.line.qty) + " rate " + std::to_string(c.line.rate)
                     + " expiry " + c.line.expiry.toString().toStdString());
        const storedocs::SaveResult r =
            storedocs::saveStoreDocument(*storedocs::kindFor(c.tc), badInputHeader(), {c.line}, true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    // An expiry on the document's own day is still good.
    const storedocs::SaveResult ok = storedocs::saveStoreDocument(
        *storedocs::kindFor("DR"), badInputHeader(),
        {badInputLine("I1", 1, 2, QDateTime(kBadInputDate, QTime(0, 0)))}, true);
    EXPECT_TRUE(ok.ok) << ok.message.toStdString();
}

// The save routine called again with the document it saved (a repeated
// command) refuses or rewrites it: one document, stock moved once.
TEST_F(StoreDocTest, DepartmentSaveRepeatedWithItsDocumentMakesOneDocument)
{
    for (const char* tc : {"DI", "DR"}) {
        SCOPED_TRACE(tc);
        const storedocs::DocKind kind = *storedocs::kindFor(tc);
        storedocs::DocHeader h = badInputHeader();
        const QList<storedocs::DocLine> lines = {badInputLine("N1", 3, 2)};
        const storedocs::SaveResult first = storedocs::saveStoreDocument(kind, h, lines, true);
        ASSERT_TRUE(first.ok) << first.message.toStdString();
        const double after = stock("N1");
        h.billNo = first.billNo;
        const storedocs::SaveResult again = storedocs::saveStoreDocument(kind, h, lines, true);
        EXPECT_FALSE(again.ok);
        const storedocs::SaveResult edit = storedocs::saveStoreDocument(kind, h, lines, false);
        EXPECT_TRUE(edit.ok) << edit.message.toStdString();
        EXPECT_EQ(edit.billNo, first.billNo);
        EXPECT_EQ(count("StoreBill", "tc = ?", {tc}), 1);
        EXPECT_DOUBLE_EQ(stock("N1"), after);
    }
}

// Through the issue window by keys: a line of 0 is refused with a message
// and nothing is saved.
TEST_F(StoreDocTest, IssueWindowRefusesALineOfNothing)
{
    using storedocs::frmStoreDoc;
    using vqtest::Keyboard;
    frmStoreDoc f;
    f.tc = "DI";
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode());
    f.findChild<QDateEdit*>("zuDate1")->setDate(kBadInputDate);
    Keyboard::tab();
    Keyboard::type("D1");
    for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
    ui::FlexGrid* g = f.grid();
    g->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "N1");
    g->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("0");
    const QStringList before = snapshot();
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().join("|").contains("Quantity of item 'N1' must be greater than zero"))
        << messages().join("|").toStdString();
    EXPECT_FALSE(messages().contains("Entries saved"));
    EXPECT_TRUE(f.isEntryMode());
    EXPECT_EQ(snapshot(), before);
}
