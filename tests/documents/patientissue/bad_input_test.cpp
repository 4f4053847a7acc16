// Patient issues given numbers no clerk means, edited from a screen another
// desk has overtaken, and saved twice: refused with a message, and never a
// charge on the patient's bill without its stock line.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include "documents/patientissue/patientdoc.h"

#include <limits>

using namespace patientdoctest;

namespace {

const QDateTime kBadInputDay(QDate(2024, 4, 10), QTime(10, 0));

patientissue::PatientLine badInputLine(const QString& item, double qty, double rate)
{
    patientissue::PatientLine l;
    l.code = item;
    l.name = item;
    l.qty = qty;
    l.rate = rate;
    l.expiry = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return l;
}

patientissue::PatientDoc badInputDoc(const QList<patientissue::PatientLine>& lines)
{
    patientissue::PatientDoc d;
    d.tc = patientissue::kIssueTc;
    d.patno = "IP1";
    d.patname = "Ram Kumar";
    d.acode = "WARDAC";
    d.date = kBadInputDay;
    d.lines = lines;
    return d;
}

} // namespace

class PatientBadInputTest : public PatientDocTest {
protected:
    // Charges of the patient that have no stock line of their own.
    long chargesWithoutStock()
    {
        return count("billtr", "patno = 'IP1' and not exists (select 1 from StoreBillTr s where s.VQTRID = billtr.trid)");
    }
};

TEST_F(PatientBadInputTest, SaveRefusesNumbersNoClerkMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double qty;
        double rate;
        const char* says;
    };
    const QList<Case> cases = {
        {nan, 10, "is not a number"},
        {inf, 10, "is not a number"},
        {1e12, 10, "too large"},
        {-5, 10, "must be greater than zero"},
        {1, -10, "must be a number not below zero"},
        {1, nan, "must be a number not below zero"},
        {1, inf, "must be a number not below zero"},
        {1, 1e12, "must be a number not below zero"},
        {10, 2e11, "Amount of item 'M2' is too large"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE("qty " + std::to_string(c.qty) + " rate " + std::to_string(c.rate));
        script().clearRecords();
        const patientissue::SaveOutcome r = patientissue::savePatientDocument(badInputDoc({badInputLine("M2", c.qty, c.rate)}));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(messages().size(), 1) << messages().join("|").toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// A "ref by" wider than its column is refused alike on both engines, the
// column and its width named, nothing written; one that fits is saved.
TEST_F(PatientBadInputTest, RefByWiderThanItsColumnIsRefusedOnEveryEngine)
{
    const QStringList before = snapshot();
    patientissue::PatientDoc d = badInputDoc({badInputLine("M2", 1, 10)});
    d.refBy = QString(30, QLatin1Char('D'));
    script().clearRecords();
    const patientissue::SaveOutcome r = patientissue::savePatientDocument(d);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("PBILLNO holds at most 20 characters")) << r.message.toStdString();
    EXPECT_EQ(snapshot(), before);
    d.refBy = QString(20, QLatin1Char('D'));
    EXPECT_TRUE(patientissue::savePatientDocument(d).ok);
}

// An issue opened for editing and saved unchanged keeps the stock line
// columns no window holds.
TEST_F(PatientBadInputTest, UnchangedResaveKeepsTheStockLinesOtherColumns)
{
    const patientissue::SaveOutcome made = patientissue::savePatientDocument(badInputDoc({badInputLine("M2", 2, 10)}));
    ASSERT_TRUE(made.ok) << made.message.toStdString();
    vqtest::fixture(conn())->execute("update StoreBillTr set narr = 'kept', addp = 1.25, disc = 0.75, orderno = 'PO7', salebillno = 'SB3', "
                   "qty3 = 5, typepack = 'BOX' where billno = ? and tc = 'IP'",
                   {made.billNo});
    std::optional<patientissue::PatientDoc> d = patientissue::loadPatientDocument("IP", made.billNo);
    ASSERT_TRUE(d.has_value());
    for (const patientissue::PatientLine& l : d->lines)
        d->previousIds << l.trid;
    const patientissue::SaveOutcome again = patientissue::savePatientDocument(*d);
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(rows("select narr, addp, disc, orderno, salebillno, qty3, typepack from StoreBillTr where tc = 'IP'"),
              QStringList{"kept|1.25|0.75|PO7|SB3|5|BOX"});
}

// Desk B adds a line to an issue after desk A opened it for editing; A's save
// would rewrite the stock lines without B's line and leave its charge behind.
// It is refused, nothing changes, and A's save goes through once reloaded.
TEST_F(PatientBadInputTest, EditFromAStaleScreenIsRefusedAndNoChargeLosesItsStock)
{
    const patientissue::SaveOutcome made = patientissue::savePatientDocument(badInputDoc({badInputLine("M2", 2, 10)}));
    ASSERT_TRUE(made.ok) << made.message.toStdString();

    auto openForEdit = [&] {
        std::optional<patientissue::PatientDoc> d = patientissue::loadPatientDocument("IP", made.billNo);
        EXPECT_TRUE(d.has_value());
        for (const patientissue::PatientLine& l : d->lines)
            d->previousIds << l.trid;
        return *d;
    };
    patientissue::PatientDoc deskA = openForEdit();
    patientissue::PatientDoc deskB = openForEdit();
    deskB.lines << badInputLine("M3", 1, 30);
    ASSERT_TRUE(patientissue::savePatientDocument(deskB).ok);
    const QStringList before = snapshot();

    deskA.lines[0].qty = 3;
    deskA.lines << badInputLine("M3", 4, 30);
    script().clearRecords();
    const patientissue::SaveOutcome stale = patientissue::savePatientDocument(deskA);
    EXPECT_FALSE(stale.ok);
    EXPECT_TRUE(stale.message.contains("changed by another user, reload")) << stale.message.toStdString();
    EXPECT_EQ(messages(), QStringList{stale.message});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(chargesWithoutStock(), 0);

    // Reloaded, the edit is written: charges and stock lines agree.
    patientissue::PatientDoc again = openForEdit();
    ASSERT_EQ(again.lines.size(), 2);
    again.lines[0].qty = 3;
    again.lines.removeAt(1);
    const patientissue::SaveOutcome ok = patientissue::savePatientDocument(again);
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_EQ(chargesWithoutStock(), 0);
    EXPECT_EQ(rows("select icode, qty from billtr where patno = 'IP1' order by trid"), QStringList{"M2|3"});
    EXPECT_EQ(rows("select icode, qty from StoreBillTr where tc = 'IP'"), QStringList{"M2|3"});
    EXPECT_DOUBLE_EQ(stock("M3"), 20);
}

// The save called again with the document it made: as a new document it is
// refused, as an edit it rewrites the same document. One issue, one charge.
TEST_F(PatientBadInputTest, SaveRepeatedWithItsDocumentMakesOneDocument)
{
    patientissue::PatientDoc d = badInputDoc({badInputLine("M2", 2, 10)});
    const patientissue::SaveOutcome first = patientissue::savePatientDocument(d);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    d.billNo = first.billNo;
    EXPECT_FALSE(patientissue::savePatientDocument(d).ok);

    d.isNew = false;
    d.lines[0].trid = first.lineIds.value(0);
    d.previousIds = first.lineIds;
    const patientissue::SaveOutcome edit = patientissue::savePatientDocument(d);
    EXPECT_TRUE(edit.ok) << edit.message.toStdString();
    // An edit that names no line it read is a stale screen, not a second copy.
    d.lines[0].trid.clear();
    d.previousIds.clear();
    EXPECT_FALSE(patientissue::savePatientDocument(d).ok);

    EXPECT_EQ(count("StoreBill", "tc = 'IP'"), 1);
    EXPECT_EQ(count("billtr", "patno = 'IP1'"), 1);
    EXPECT_DOUBLE_EQ(stock("M2"), 48);
    EXPECT_EQ(chargesWithoutStock(), 0);
}

// The same through the issue window, typed as the nurse types: a quantity of
// -5 or "abc" is refused on its cell, 0 by the save, each with a message,
// and nothing is saved.
TEST_F(PatientBadInputTest, WindowRefusesQuantitiesNoNurseMeans)
{
    using F = patientissue::frmPatientDoc;
    struct Case {
        const char* typed;
        const char* says;
    };
    const QList<Case> cases = {{"-5", "A figure below zero cannot be entered here"},
                               {"abc", "is not a number"},
                               {"0", "Quantity of item 'M2' must be greater than zero"}};
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        patientissue::frmIPdAdd f;
        vqtest::Keyboard::activate(&f);
        startEntry(f, "IP1", kBadInputDay);
        ui::FlexGrid* g = f.grid();
        g->setRowCol(1, F::colCode);
        f.runtime().setFocusUnchecked(g);
        vqtest::Keyboard::typeEnter("M2");
        ASSERT_EQ(g->textMatrix(1, F::colName), "SYRINGE");
        g->setRowCol(1, F::colQty);
        script().clearRecords();
        vqtest::Keyboard::typeEnter(c.typed);
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().join("|").contains(c.says)) << messages().join("|").toStdString();
        EXPECT_TRUE(f.isEntryMode());
        EXPECT_EQ(snapshot(), before);
    }
}
