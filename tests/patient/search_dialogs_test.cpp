/*
 * Drives three patient search dialogs by keyboard, for OPD cards, registrations and receipts,
 * against rows inserted into the test database. SetUp extends the fixture's patients with visits
 * whose dates, panels and kinds differ, so that a filter can be told by the visits it returns. The
 * tests share one pattern: set the caller's fields, activate the dialog, fill boxes, press F2,
 * then compare one grid column through found(). Enter or Esc ends the dialog, after which its quit
 * flag and result field are read. The script() recorder collects the messages shown, and the tests
 * compare its whole list.
 */
#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/search/frmopdcardsearchform.h"
#include "patient/search/frmreceiptSearch.h"
#include "patient/search/frmsearchregnopatient.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace patienttest;
using vqtest::Keyboard;

namespace {

// The visits are set apart on purpose: OP1 is today's without a panel, OP2 last night's with panel
// PN1, OP3 an old one. OP4 belongs to P1 like OP1 but has typ 'G', so the OPD search must leave
// its card C400 out while the registration search lists it.
class SearchDialogsTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        // These two tables are created here from their standalone definitions, because the inserts
        // into them below and in ReceiptFound need them to exist.
        for (const first::StandaloneTable& t : first::standaloneTables())
            for (const char* n : {"Current_Card", "vq_Request_Cancellation"})
                if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    common::createOrAlterTable(t.columns, t.name);
        const QDateTime today(QDate::currentDate(), QTime(10, 0));
        // One minute before midnight is the closest case for "Today": OP2 must drop out although
        // it is less than a day old.
        const QDateTime lastNight(QDate::currentDate().addDays(-1), QTime(23, 59));
        // City and mobile are filled as well as addr1 and phone1, so that one address or phone box
        // can be shown to look in several columns.
        exec("update patient set gName = 'Shyam', addr1 = 'Lane 4', city = 'Agra', phone1 = '5550101', "
             "mobile = '98100' where code = 'P1'");
        exec("update patient set addr2 = 'O''Hara Street', phone2 = '7770' where code = 'P2'");
        exec("insert into bills (patno, pcode, typ, cardno, bdate, panel, consinch) values ('OP1', 'P1', 'O', 'C100', ?, "
             "null, 'DRX')",
             {today});
        exec("insert into bills (patno, pcode, typ, cardno, bdate, panel) values ('OP2', 'P2', 'O', 'C200', ?, 'PN1')",
             {lastNight});
        exec("insert into bills (patno, pcode, typ, cardno, bdate) values ('OP3', 'P3', 'O', 'C300', "
             "'2025-02-10 09:00:00')");
        exec("insert into bills (patno, pcode, typ, cardno, bdate) values ('OP4', 'P1', 'G', 'C400', "
             "'2026-01-05 09:00:00')");
        // P3 now has two card numbers, C300 on the visit and CUR9 here. Typing "CUR" must find the
        // patient through this table, while the grid still shows C300.
        exec("insert into Current_Card (Pcode, CARDNO) values ('P3', 'CUR9')");
        script().clearRecords();
    }
    // The key column of the rows a search found.
    static QStringList found(vqCOMMON::SearchDialogBase& d, int col, int first)
    {
        // The parameter first is the grid row where results begin: 2 in the OPD and registration
        // grids, which keep a blank row under the heading, and 1 in the receipt grid.
        QStringList out;
        for (int r = first; r < d.grid()->rows(); ++r)
            out << d.grid()->textMatrix(r, col);
        return out;
    }
};

} // namespace

// Each filter of the OPD card search finds its patient; the quote in a
// typed text is data.
TEST_F(SearchDialogsTest, OpdPatientFoundByEachField)
{
    // The box is the widget's object name, and cards lists the card numbers expected in column 2,
    // in grid order.
    struct Case {
        const char* box;
        const char* typed;
        QStringList cards;
    };
    // Matching ignores case and accepts part of a value: "shy" finds Shyam, "9810" finds mobile
    // 98100, and "o'hara" finds P2 through addr2 although the box is taddr1.
    const Case cases[] = {
        {"txtopdcardno", "C1", {"C100"}},       {"txtcode", "OP2", {"C200"}},
        {"txtpatientid", "P3", {"C300"}},       {"txtpatientid", "CUR", {"C300"}},
        {"txtname", "kumar", {"C100"}},         {"txtGuardianname", "shy", {"C100"}},
        {"taddr1", "o'hara", {"C200"}},          {"taddr1", "agra", {"C100"}},
        {"tphone", "777", {"C200"}},            {"tphone", "9810", {"C100"}},
        {"cmbsex", "f", {"C200"}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps the previous filter from narrowing this search.
        vqCOMMON::frmopdcardsearchform d;
        Keyboard::activate(&d);
        QWidget* box = d.findChild<QWidget*>(QLatin1String(c.box));
        ASSERT_TRUE(box) << c.box;
        Keyboard::fill(box, QString::fromLatin1(c.typed));
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(found(d, 2, 2), c.cards) << c.box << " " << c.typed;
        // Enter chooses the first visit found.
        Keyboard::enter();
        EXPECT_FALSE(d.isVisible()) << c.box;
        EXPECT_FALSE(d.quit);
        // Despite its name, selpcode returns the card number here, for example C100 and not P1. In
        // the registration search it returns the visit number.
        EXPECT_EQ(d.selpcode, c.cards.first());
    }
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
}

// The age band, the panel choice and the date window narrow the visits;
// "Today" is today's visits only.
TEST_F(SearchDialogsTest, OpdBandsPanelAndToday)
{
    // One step down the age combo must pick a band that holds 14 and none of the other listed
    // patients' ages.
    exec("update patient set age = 14 where code = 'P2'");
    vqCOMMON::frmopdcardsearchform d;
    Keyboard::activate(&d);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(found(d, 2, 2), QStringList({"C100", "C200", "C300"}));
    EXPECT_TRUE(d.grid()->textMatrix(1, 2).isEmpty());
    // The address and phone cells hold their lines.
    EXPECT_EQ(d.grid()->textMatrix(2, 8), "Lane 4\r\nAgra");
    EXPECT_EQ(d.grid()->textMatrix(2, 11), "5550101\r\n98100");

    auto* age = d.findChild<QComboBox*>(QStringLiteral("cmbage"));
    Keyboard::focusOn(age);
    Keyboard::press(Qt::Key_Down);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(found(d, 2, 2), QStringList({"C200"}));
    Keyboard::focusOn(age);
    // Back to the first entry, or the age band would keep limiting the panel searches below to
    // C200.
    Keyboard::press(Qt::Key_Up);

    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optPanel")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(found(d, 2, 2), QStringList({"C200"}));
    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optregular")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    // A visit without a panel counts as regular, whether null was written (OP1) or the column left
    // out (OP3).
    EXPECT_EQ(found(d, 2, 2), QStringList({"C100", "C300"}));
    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optpanelany")));
    Keyboard::press(Qt::Key_Space);

    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optToday")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(found(d, 2, 2), QStringList({"C100"}));

    // Nothing found: the message, and the rows stay.
    Keyboard::fill(d.findChild<QLineEdit*>(QStringLiteral("txtname")), QStringLiteral("x'; drop table bills; --"));
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(script().messages(), QStringList({"No Data found"}));
    // C100 is left over from the "Today" search; it is not a match for the typed name.
    EXPECT_EQ(found(d, 2, 2), QStringList({"C100"}));
    EXPECT_TRUE(vqtest::screenFitFaults(&d).isEmpty()) << vqtest::screenFitFaults(&d).join("; ").toStdString();
}

// Esc ends each search with nothing chosen.
TEST_F(SearchDialogsTest, EscapeChoosesNothing)
{
    vqCOMMON::frmopdcardsearchform opd;
    vqCOMMON::frmsearchregnopatient reg;
    vqCOMMON::frmreceiptSearch rec;
    // The casts give the list one element type, which the braced range needs.
    for (vqCOMMON::SearchDialogBase* d : {static_cast<vqCOMMON::SearchDialogBase*>(&opd),
                                          static_cast<vqCOMMON::SearchDialogBase*>(&reg),
                                          static_cast<vqCOMMON::SearchDialogBase*>(&rec)}) {
        d->showCancel = true;
        Keyboard::activate(d);
        Keyboard::press(Qt::Key_F2);
        // The search before Esc puts rows in the OPD and registration grids, so the empty results
        // below show that Esc does not take the current row.
        Keyboard::esc();
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
        EXPECT_TRUE(d->quit);
        EXPECT_TRUE(vqtest::screenFitFaults(d).isEmpty()) << vqtest::screenFitFaults(d).join("; ").toStdString();
    }
    EXPECT_TRUE(opd.selpcode.isEmpty());
    EXPECT_TRUE(reg.selpcode.isEmpty());
    EXPECT_TRUE(rec.selrectno.isEmpty());
}

// The registration search: by number, a patient's own visits, the visit
// kind of the patient, and dates that sort as dates.
TEST_F(SearchDialogsTest, RegistrationSearch)
{
    {
        vqCOMMON::frmsearchregnopatient d;
        Keyboard::activate(&d);
        // The dates ascend: OP3 (2025-02-10), OP4 (2026-01-05), OP2 (last night), OP1 (today).
        Keyboard::press(Qt::Key_F2);
        // "Date" orders by the visit date; admissions have none and come last, by name.
        EXPECT_EQ(found(d, 0, 2), QStringList({"OP3", "OP4", "OP2", "OP1", "IP4", "IP3", "IP1", "IP2"}));
    }
    // Day 19 is before day 25, but 19 March is after 25 January. Sorting the dates as day-first
    // text would therefore put OP1 before OP4, and the column sort below would fail.
    exec("update bills set bdate = '2026-03-19 10:00:00' where patno = 'OP1'");
    exec("update bills set bdate = '2026-01-25 10:00:00' where patno = 'OP4'");
    {
        vqCOMMON::frmsearchregnopatient d;
        d.pcode = QStringLiteral("P1");
        Keyboard::activate(&d);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblheading"))->text(), "Search for Patient code='P1");
        Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optIPD")));
        Keyboard::press(Qt::Key_Space);
        auto* sort = d.findChild<QComboBox*>(QStringLiteral("sortcombo"));
        Keyboard::focusOn(sort);
        Keyboard::press(Qt::Key_Up);
        ASSERT_EQ(sort->currentText(), "Registration No");
        Keyboard::press(Qt::Key_F2);
        // P1 has an admission, so every visit of P1 is listed.
        EXPECT_EQ(found(d, 0, 2), QStringList({"IP1", "OP1", "OP4"}));
        // A double click on the blank row sorts the column: dates as dates.
        QTableView* body = d.grid()->view();
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // view itself.
        const QPoint at = body->visualRect(body->model()->index(1, 1)).center();
        QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // On a found row a choice would close the dialog; on the blank row the double click must
        // leave it open.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(found(d, 0, 2), QStringList({"OP4", "OP1", "IP1"}));
        Keyboard::focusOn(d.findChild<QLineEdit*>(QStringLiteral("txtcode")));
        Keyboard::fill(d.findChild<QLineEdit*>(QStringLiteral("txtcode")), QStringLiteral("op"));
        Keyboard::press(Qt::Key_F2);
        // The new search goes back to the order of the sort combo, Registration No, and drops the
        // date order made by the double click. Down then moves from OP1 to OP4.
        EXPECT_EQ(found(d, 0, 2), QStringList({"OP1", "OP4"}));
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        EXPECT_EQ(d.selpcode, "OP4");
    }
}

// The receipt search finds a document by its number and cheque, of the kind
// the caller fixed, and chooses it by Enter.
TEST_F(SearchDialogsTest, ReceiptFound)
{
    const QDateTime today(QDate::currentDate(), QTime(11, 0));
    exec("insert into Payment (rectno, patno, bdate, amt, chqno, chqdt, ptype, CANCEL) values ('R1', 'OP1', ?, 100, "
         "'CH55', '2026-03-04 00:00:00', 'PA', null)",
         {today});
    // Each receipt is excluded for its own reason: R2 is cancelled, R3 and R4 have other ptypes,
    // and R4 also has a cancellation request. That leaves R1 for the first search.
    exec("insert into Payment (rectno, patno, bdate, amt, ptype, CANCEL) values ('R2', 'IP1', ?, 50, 'PA', 'Y')", {today});
    exec("insert into Payment (rectno, patno, bdate, amt, ptype) values ('R3', 'IP1', ?, 70, 'CB')", {today});
    exec("insert into Payment (rectno, patno, bdate, amt, ptype) values ('R4', 'IP2', ?, 20, 'RF')", {today});
    exec("insert into vq_Request_Cancellation (receiptno) values ('R4')");
    {
        vqCOMMON::frmreceiptSearch d;
        d.ishidecancelreceipt = true;
        Keyboard::activate(&d);
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(found(d, 0, 1), QStringList({"R1"}));
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("fraKind"))->isEnabled());
        EXPECT_FALSE(d.grid()->textMatrix(1, 2).isEmpty());
        // The text comes from the middle of CH55 and in lower case, so the cheque number must
        // match anywhere and in either case.
        Keyboard::fill(d.findChild<QLineEdit*>(QStringLiteral("txtchqno")), QStringLiteral("h5"));
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(found(d, 0, 1), QStringList({"R1"}));
        EXPECT_EQ(d.grid()->textMatrix(1, 6), "04/Mar/26");
        Keyboard::enter();
        EXPECT_EQ(d.selrectno, "R1");
        EXPECT_FALSE(d.quit);
    }
    {
        vqCOMMON::frmreceiptSearch d;
        d.paytype = 3;
        // The padded lower-case value must still select IPD, and a visit kind given by the caller
        // locks the choice.
        d.typ = QStringLiteral(" i ");
        Keyboard::activate(&d);
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("optIPD"))->isChecked());
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("fraVisit"))->isEnabled());
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(found(d, 0, 1), QStringList({"R3"}));
    }
    {
        vqCOMMON::frmreceiptSearch d;
        d.paytype = 1;
        d.NotincludeinVqrequestcancel = true;
        Keyboard::activate(&d);
        Keyboard::fill(d.findChild<QLineEdit*>(QStringLiteral("txtrectno")), QStringLiteral("'"));
        Keyboard::press(Qt::Key_F2);
        // One message for the whole test also shows that the earlier searches, the cheque search
        // included, each found something.
        EXPECT_EQ(script().messages(), QStringList({"No Data found"}));
        // Before any hit the grid holds one empty row, so found() returns a single empty string
        // and not an empty list.
        EXPECT_EQ(found(d, 0, 1), QStringList({""}));
    }
}
