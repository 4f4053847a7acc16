// The cash sale by keys only: a prefilled box reached by Tab is typed over,
// a refusal puts the cursor in the box it names, and the browse buttons
// answer their Alt letters.
#include "cashsale_fixture.h"
#include "GridKeys.h"
#include "controls/formservices.h"
#include "documents/cashsale/frmpatientSearch.h"
#include "reports/DocPrintOpeners.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <memory>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, PrefilledNameIsTypedOverWhenReachedByKeys)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cno") << Keyboard::focusPath().toStdString();
    auto* name = f.findChild<QLineEdit*>("cname");
    // Tab and Enter both reach the Name box; leaving the ledger box fills it again.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        Keyboard::focusOn(f.findChild<QWidget*>("cno"));
        Keyboard::press(key);
        ASSERT_EQ(Keyboard::focused(), name) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(name->text().toStdString(), "Ledger CASH");
        Keyboard::type("Walkin");
        EXPECT_EQ(name->text().toStdString(), "Walkin") << int(key);
    }
}

// After Add the cursor is in the ledger box with the counter's default: the
// code the clerk types at once replaces it, on the sale and on the return;
// Tab without typing keeps the default.
TEST_F(CashSaleTest, LedgerTypedAfterAddReplacesTheDefault)
{
    const struct {
        const char* name;
        bool isReturn;
        const char* typed;
        const char* ledger;
    } cases[] = {
        {"sale, a code typed", false, "SALES", "SALES"},
        {"return, a code typed", true, "SALES", "SALES"},
        {"sale, nothing typed", false, "", "CASH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<frmcashsale> f(c.isReturn ? new cashsale::frmSaleReturn : new frmcashsale);
        Keyboard::activate(f.get());
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cno") << Keyboard::focusPath().toStdString();
        auto* cno = f->findChild<QLineEdit*>("cno");
        ASSERT_EQ(cno->text(), "CASH");
        script().clearRecords();
        vqtest::clerkPause();
        Keyboard::type(QString::fromLatin1(c.typed));
        Keyboard::tab();
        EXPECT_EQ(cno->text(), c.ledger);
        EXPECT_EQ(f->findChild<QLineEdit*>("cname")->text(), QStringLiteral("Ledger ") + c.ledger);
        EXPECT_TRUE(script().records().empty()) << script().messages().join("|").toStdString();
    }
}

TEST_F(CashSaleTest, MissingReferenceLeavesTheCursorInItsBox)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(script().messages().join("|").toStdString(), "Please enter Refrence No");
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "txtref") << Keyboard::focusPath().toStdString();
    Keyboard::type("V100");
    EXPECT_EQ(f.findChild<QLineEdit*>("txtref")->text().toStdString(), "V100");
}

TEST_F(CashSaleTest, BrowseButtonsAnswerTheirAltLetters)
{
    cashsale::SaleBill s = sale({line("N1", "", 1, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    QList<reports::DocPrintRequest> printed;
    reports::registerDocPrintOpener("first.printCashSaleBill",
                                    [&](const reports::DocPrintRequest& r) { printed << r; });
    frmcashsale f;
    Keyboard::activate(&f);
    ASSERT_TRUE(f.findChild<QWidget*>("Frame1")->isVisible());
    EXPECT_EQ(vqtest::shortcutClashes(&f).join("; ").toStdString(), "");
    for (const char* name : {"cmdPreview", "Command1"})
        EXPECT_TRUE(f.findChild<QPushButton*>(name)->text().contains('&')) << name;
    Keyboard::press(Qt::Key_W, Qt::AltModifier);
    Keyboard::press(Qt::Key_P, Qt::AltModifier);
    reports::registerDocPrintOpener("first.printCashSaleBill", {});
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].preview);
    EXPECT_FALSE(printed[1].preview);
    EXPECT_EQ(printed[1].docNo, s.billNo);
}

// A bill being entered is not dropped unasked: Esc and the close box ask,
// No (the default) keeps the bill and its lines, Yes closes.
TEST_F(CashSaleTest, LeavingABillBeingEnteredAsksFirst)
{
    auto* f = new frmcashsale;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmcashsale> alive(f);
    Keyboard::activate(f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(typeCell(*f, 3, f->colCode, "N1"));
    ASSERT_EQ(f->grid()->textMatrix(3, f->colCode), "N1");
    Keyboard::focusOn(f->findChild<QWidget*>("cno"));
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->grid()->textMatrix(3, f->colCode), "N1");
    script().clearRecords();
    EXPECT_FALSE(f->close());   // the close box, answered No
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    EXPECT_TRUE(alive && f->isVisible());
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("StoreBill"), 0);

    // Browsing, nothing is asked.
    frmcashsale b;
    Keyboard::activate(&b);
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_FALSE(b.isVisible());
}

// The patient search puts the cursor in its list once the list is filled,
// so Enter chooses the patient found (not the next box of the search).
TEST_F(CashSaleTest, PatientSearchPutsTheCursorInTheListItFilled)
{
    conn().execute("insert into patient (code, name, age, sex) values ('P2', 'BINA DAS', 40, 'M')");
    cashsale::frmpatientSearch s;
    Keyboard::activate(&s);
    s.findChild<QRadioButton*>("OptDontRemember")->setChecked(true);
    Keyboard::focusOn(s.findChild<QWidget*>("txtPatNameLike"));
    Keyboard::type("BINA");
    Keyboard::press(Qt::Key_F2);
    EXPECT_TRUE(s.grid()->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    EXPECT_EQ(s.selpcode, "P2");
}

// Return in an empty Refrence No opens the patient search. The keys typed
// on behind that Return, still queued when the search shows, were meant for
// the next box: they reach neither the search nor the sale. The keys pressed
// once the search is shown go into it at once.
TEST_F(CashSaleTest, KeysTypedAheadOfThePatientSearchStayOutOfIt)
{
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::focusOn(f.findChild<QWidget*>("txtref"));
    const auto boxTexts = [&f] {
        QStringList texts;
        for (const QLineEdit* e : f.findChildren<QLineEdit*>())
            texts << e->objectName() + '=' + e->text();
        return texts;
    };
    const QStringList before = boxTexts();
    QString typedInSearch;
    bool opened = false;
    Keyboard::answerByKeysOn(script(), "frmpatientSearch", [&](QDialog* d) {
        opened = true;
        Keyboard::pressAt(Qt::Key_B, ulong(QDateTime::currentMSecsSinceEpoch() & 0xffffffff), "B");
        Keyboard::type("I");
        typedInSearch = d->findChild<QLineEdit*>("txtPatNameLike")->text();
        Keyboard::esc();
    });
    Keyboard::queue(Qt::Key_Return, "\r");
    Keyboard::queue(Qt::Key_C, "c");
    Keyboard::queue(Qt::Key_A, "a");
    (void)Keyboard::focused();   // the queue is taken
    ASSERT_TRUE(opened);
    EXPECT_EQ(typedInSearch.toStdString(), "BI");
    EXPECT_EQ(boxTexts(), before);
}
