// The receipt of another store's issue typed from the keyboard only: the
// issue picked from the "Select Issue No." list by keys, its lines taken,
// saved with the window's own key and read back from the database.
#include "storedocs_fixture.h"

#include "Keyboard.h"
#include "controls/lookupdialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

// Seeds issues between stores straight into the tables, then drives one receipt window by keys and
// compares the stored rows with what was picked. The base set-up runs first, since the seeding
// updates a store row it expects to find. The issue helper writes a header and its lines, and
// savedLines reads the receipt back from the database, so the final check does not rest on what
// the grid shows.
class StoreReceiptKeys : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        controls::registerLookupDialogs();
        // Quantities are kept to three decimals.
        if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
            p->varval = QStringLiteral("3");
        else
            gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
        // The receipt's number begins with this text: the test looks for RSM0000001.
        conn().execute("update VqStore set RS = 'RSM' where code = 'S1'");
        // Store S2 issued to S1: SIW1 (three lines) and SIW3 (one); SIW2 went to S3.
        issue("SIW1", "S2", "S1", {{"I1", "B7", 2, 4}, {"N1", "", 3, 2}, {"I1", "B8", 1.5, 4}});
        // Were this issue offered to S1 as well, one Down in the list could land on it and the
        // test would not find SIW3 in the issue number box.
        issue("SIW2", "S2", "S3", {{"N1", "", 1, 2}});
        issue("SIW3", "S2", "S1", {{"N1", "", 4, 2}});
    }
    struct IssueLine {
        QString item;
        QString batch;
        double qty;
        double rate;
    };
    // The issuing store goes into gcode and the receiving one into acode, on header and lines
    // alike. The receipt has them the other way round: gcode S1, acode S2.
    void issue(const QString& no, const QString& from, const QString& to, const QList<IssueLine>& lines)
    {
        const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 4, 5), QTime(0, 0)));
        conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, storedate) values (?, 'SI', 'I', ?, ?, ?)",
                       {no, from, to, day});
        int sno = 1;
        // Lines are numbered from 1 in the order given. A line with no batch gets the zero date
        // 1899-12-30 as expiry, and the amount is worked out here, 1.5 at 4 giving 6.
        for (const IssueLine& l : lines)
            vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, taxp, "
                           "gcode, acode, storedate) values (?, 'SI', 'I', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
                           {no, sno++, l.item, l.batch,
                            conn().toBindValue(QDateTime(l.batch.isEmpty() ? QDate(1899, 12, 30) : QDate(2030, 6, 30),
                                                         QTime(0, 0))),
                            l.qty, l.rate, l.qty * l.rate, from, to, day});
    }
    QStringList savedLines(const QString& billNo)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, codefld1, qty, IndentCode, tc, RI, gcode from StoreBillTr where billno = ? "
                           "order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // Column 2 is the quantity, passed through a number so that its text does not depend
            // on stored decimals: 2 reads "2", 1.5 reads "1.5". An empty batch leaves two bars
            // together, as in "N1||3".
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (i == 2 ? QString::number(common::toDouble(rs.value(i))) : common::toText(rs.value(i)).trimmed());
            out << cells.join('|');
        }
        return out;
    }
};

} // namespace

TEST_F(StoreReceiptKeys, ReceiptFromStoreTypedFromTheKeyboardIsWhatIsSaved)
{
    frmStoreDoc f;
    f.tc = QStringLiteral("RS");
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(f.isEntryMode());
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "zuDate1") << Keyboard::focusPath().toStdString();
    Keyboard::type("10-Apr-2024");
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtStore") << Keyboard::focusPath().toStdString();
    Keyboard::type("S2");
    auto* select = f.findChild<QPushButton*>("cmdselectIssueNo");
    // At most six Tabs, so a button that cannot be reached fails the check below instead of
    // looping for ever.
    for (int i = 0; i < 6 && Keyboard::focused() != select; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), select) << Keyboard::focusPath().toStdString();

    // The list offers SIW1 and SIW3: Down to the second, Enter; then the
    // issue's lines are taken with F5.
    Keyboard::answerByKeys(script(), "lISTfORM", [] {
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
    });
    Keyboard::answerByKeys(script(), "frmShowIssueToStor", [] { Keyboard::press(Qt::Key_F5); });
    // Both answers are queued before this key, which opens the windows they reply to. None left
    // pending means both windows appeared.
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(f.findChild<QLineEdit*>("txtIssueNo")->text(), "SIW3");
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cCode), "N1");

    // Picked again, the first issue: its three lines replace the other's.
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::enter(); });
    Keyboard::answerByKeys(script(), "frmShowIssueToStor", [] { Keyboard::press(Qt::Key_F5); });
    // Space goes to whatever has the focus, so the button must have it back after the first pick.
    ASSERT_EQ(Keyboard::focused(), select) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(f.findChild<QLineEdit*>("txtIssueNo")->text(), "SIW1");

    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains("Entries saved")) << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'RSM0000001' and tc = 'RS' and IssueNo = 'SIW1' and acode = 'S2'"), 1);
    // SIW3's line of 4 must be gone, and SIW1's three lines must stand in their own order, each
    // carrying the issue's number in IndentCode.
    EXPECT_EQ(savedLines("RSM0000001").join('\n').toStdString(),
              "I1|B7|2|SIW1|RS|R|S1\nN1||3|SIW1|RS|R|S1\nI1|B8|1.5|SIW1|RS|R|S1");
    EXPECT_DOUBLE_EQ(stock("I1", "B8"), 1.5);
}
