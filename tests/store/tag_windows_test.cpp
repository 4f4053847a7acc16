// The tag windows as the user drives them: a tag chosen for a document line,
// a used return entered, saved and shown again, and the unreturned report
// shown and printed through the report writer.
#include "store_fixture.h"
#include "Keyboard.h"

#include "common/globals.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"
#include "store/tags/tagforms.h"
#include "store/tags/usedreturn.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

using namespace storetest;

namespace {

// Each test starts with three received, unissued tags of T1 in batch B1. Forms are made by
// registered name, so registration has to come before the first open().
class TagWindowsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store::registerTagForms();
        first::createItemTags("T1", "GRN1", "B1", 3, "PU", 1, QDate(2024, 4, 1));   // TG00000002 .. 04
        script().clearRecords();
    }
    void TearDown() override
    {
        // The printer is set through a free function and is not held by the fixture, so it is
        // emptied here to keep one test's output from reaching the next.
        first::setUnreturnedPrinter({});
        StoreTest::TearDown();
    }
    // The caller owns the form, which is deleted with the returned pointer. The cast gives null
    // when the created form is not a T, hence the ASSERT_NE checks after opening.
    template <class T>
    std::unique_ptr<T> open(const char* name)
    {
        return std::unique_ptr<T>(qobject_cast<T*>(ui::createForm(QString::fromLatin1(name))));
    }
    // A table cell that was never filled has no item; it reads as empty text here.
    static QString cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
};

} // namespace

TEST_F(TagWindowsTest, TagChoiceKeepsAcceptedCodesAndRefusesTheRest)
{
    TagItems coll{{"T9", "B9", "TG09", -1}};   // another line of the document
    auto f = open<store::frmSelectTagCode>("frmSelectTagCode");
    ASSERT_NE(f, nullptr);
    // The form works on the caller's list through this pointer, so coll is declared before the
    // form and outlives it.
    f->Coll = &coll;
    f->Icode = "T1";
    f->BatchNo = "B1";
    f->show();
    EXPECT_EQ(f->fg1->rowCount(), 1);

    f->typeTag(0, " tg00000002 ");       // case and blanks do not matter
    // A refused code does not use up the row: row 1 is tried three times, and the third code
    // stays. The two refusals leave one message each, in the order typed.
    f->typeTag(1, "TG00000002");         // chosen twice
    f->typeTag(1, "NOSUCH");
    f->typeTag(1, "TG00000003");
    EXPECT_EQ(shownTexts(), QStringList({first::kChosenTwice, first::kNoSuchTag}));
    EXPECT_EQ(f->codes(), QStringList({"tg00000002", "TG00000003"}));
    vqtest::Keyboard::fill(f->txtReason, "ward 3");
    vqtest::Keyboard::pressButton(f->cmdOk);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    // The T9 line stays at index 0 and the two chosen tags follow it, giving 3. Their ri is -1,
    // the sign of an issue.
    ASSERT_EQ(coll.size(), 3);
    EXPECT_EQ((coll[1].TagNo + "|" + QString::number(coll[1].ri)).toStdString(), "tg00000002|-1");   // trimmed, as typed

    // Opened again for the line: its tags are shown; F6 blanks one after Yes.
    auto again = open<store::frmSelectTagCode>("frmSelectTagCode");
    again->Coll = &coll;
    again->Icode = "t1 ";
    again->BatchNo = "B1";
    again->show();
    // Two stored tags plus the empty row for the next one. The item is given as "t1 " to show that
    // the line is matched without regard to case and blanks.
    ASSERT_EQ(again->fg1->rowCount(), 3);
    again->fg1->setCurrentCell(0, 0);
    // The answer is queued first because the question is asked inside deleteCurrentRow, which
    // works on the current cell set above.
    script().answerMsg(ui::MsgResult::Yes);
    again->deleteCurrentRow();
    vqtest::Keyboard::pressButton(again->cmdOk);
    // The blanked row is dropped on OK: the T9 line and TG00000003 remain.
    ASSERT_EQ(coll.size(), 2);
    EXPECT_EQ(coll[1].TagNo, "TG00000003");

    // Cancel leaves the document's tags alone.
    auto cancelled = open<store::frmSelectTagCode>("frmSelectTagCode");
    cancelled->Coll = &coll;
    cancelled->Icode = "T1";
    cancelled->BatchNo = "B1";
    cancelled->show();
    cancelled->typeTag(1, "TG00000004");
    cancelled->cmdCancel->click();
    EXPECT_EQ(coll.size(), 2);
}

TEST_F(TagWindowsTest, UsedReturnIsSavedAndShownAgain)
{
    // Tags 02 and 03 are put out on an issue, since a used return accepts issued tags; 04 stays
    // merely received and serves as the refused case.
    first::saveTagMovements({{"T1", "B1", "TG00000002", -1}, {"T1", "B1", "TG00000003", -1}}, "IP", "IP01", "",
                            QDate(2024, 4, 2));
    auto f = open<store::frmReturnEmptyvoil>("frmReturnEmptyvoil");
    ASSERT_NE(f, nullptr);
    f->show();
    EXPECT_TRUE(f->txtserialno->text().isEmpty());   // no return yet

    vqtest::Keyboard::pressButton(f->cmdAdd);
    EXPECT_TRUE(f->Frame3->isVisibleTo(f.get()));
    EXPECT_EQ(f->txtuser->text(), "tester");
    f->zudate->setDate(QDate(2024, 4, 10));
    vqtest::Keyboard::fill(f->txtRemarks, "ward 2");
    // Refused, so row 0 is still free for the next code.
    f->typeTag(0, "TG00000004");     // received, never issued
    f->typeTag(0, "TG00000002");
    f->typeTag(1, "tg00000002");     // on the line above already
    f->typeTag(1, "TG00000003");
    EXPECT_EQ(shownTexts(), QStringList({first::kNotIssued, first::kChosenTwice}));
    // Only the tag was typed; item code, name and batch were filled in from it.
    EXPECT_EQ(cell(f->fg1, 0, 1) + "|" + cell(f->fg1, 0, 2) + "|" + cell(f->fg1, 0, 3), "T1|INSULIN PEN|B1");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->cmdOK);
    EXPECT_EQ(shownTexts(), QStringList({"Saved successfully"}));
    // The number is the store's own return prefix, RET for S1, followed by seven digits starting
    // at 1.
    EXPECT_EQ(f->txtserialno->text().trimmed(), "RET0000001");
    EXPECT_TRUE(f->Frame2->isVisibleTo(f.get()));

    // A fresh window shows the store's first return as stored.
    auto shown = open<store::frmReturnEmptyvoil>("frmReturnEmptyvoil");
    shown->show();
    EXPECT_EQ(shown->txtserialno->text().trimmed(), "RET0000001");
    EXPECT_EQ(shown->txtRemarks->text().trimmed(), "ward 2");
    EXPECT_EQ(shown->zudate->date(), QDate(2024, 4, 10));
    ASSERT_EQ(shown->fg1->rowCount(), 3);   // two lines and the empty row
    EXPECT_EQ(cell(shown->fg1, 1, 0).trimmed() + "|" + cell(shown->fg1, 1, 2), "TG00000003|INSULIN PEN");
    script().clearRecords();
    // With a single return stored, it is both last and first, so each button gives its end
    // message.
    vqtest::Keyboard::pressButton(shown->cmdNext);
    vqtest::Keyboard::pressButton(shown->cmdBack);
    EXPECT_EQ(shownTexts(), QStringList({"This is the last record", "This is the first record"}));

    // OK without a line is refused and writes nothing.
    vqtest::Keyboard::pressButton(shown->cmdAdd);
    script().clearRecords();
    vqtest::Keyboard::pressButton(shown->cmdOK);
    EXPECT_EQ(shownTexts(), QStringList({"Please enter atleast one item"}));
    EXPECT_EQ(count("Store_Returnmast"), 1);
}

TEST_F(TagWindowsTest, UnreturnedReportShownAndPrintedAsText)
{
    // The bill header supplies the patient number and user that the report row shows for IP01.
    storeBill("IP01", "IP", "IPD7", "nurse1");
    first::saveTagMovements({{"T1", "B1", "TG00000002", -1}, {"T1", "B1", "TG00000003", -1}}, "IP", "IP01", "",
                            QDate(2024, 4, 2));
    // Within the period 02 sums to -1, while 03 sums to -1 + 1 = 0 and so must not be listed as
    // unreturned.
    first::saveTagMovements({{"T1", "B1", "TG00000003", 1}}, "RR", "RR01", "", QDate(2024, 4, 3));
    auto f = open<store::frmTagDetailRep>("frmTagDetailRep");
    ASSERT_NE(f, nullptr);
    f->show();
    QVector<short> mode{short(reports::TextPreview)};
    // The print takes what the window has shown, so before Show it has no rows and ends in a
    // message.
    f->printreport(mode);   // nothing shown yet
    EXPECT_EQ(shownTexts(), QStringList({"Data not found"}));

    f->zuFromDate->setDate(QDate(2024, 4, 1));
    f->zuToDate->setDate(QDate(2024, 4, 30));
    f->optShowUnrefine->setChecked(true);
    vqtest::Keyboard::pressButton(f->cmdShow);
    ASSERT_EQ(f->fg1->rowCount(), 1);
    EXPECT_EQ(cell(f->fg1, 0, 0).trimmed() + "|" + cell(f->fg1, 0, 3).trimmed() + "|" + cell(f->fg1, 0, 5).trimmed()
                  + "|" + cell(f->fg1, 0, 6),
              "TG00000002|IPD7|nurse1|-1");
    // Show stays disabled while a result is displayed; Cancel at the end enables it again.
    EXPECT_FALSE(f->cmdShow->isEnabled());

    // A fixed clock keeps the printed text the same whatever day the test runs.
    reports::svc::setClock([] { return QDateTime(QDate(2024, 5, 2), QTime(10, 0)); });
    common::initPrinterCodes();
    f->zuCreatedby->setValue(0);
    f->printreport(mode);
    // Put back before the ASSERT lines, because a failing ASSERT leaves the test body at once and
    // would skip it.
    reports::svc::setClock({});
    QFile out(home.file(QStringLiteral("report.txt")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(out.readAll());
    QFile g(QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/unreturned_window.txt"));
    // If the golden file cannot be opened, the failure message carries the whole printed text.
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << text.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromLatin1(g.readAll()).toStdString());

    vqtest::Keyboard::pressButton(f->cmdCancel);
    EXPECT_TRUE(f->cmdShow->isEnabled());
}
