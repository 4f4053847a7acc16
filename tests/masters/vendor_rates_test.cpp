// Vendor item rates entered in their form and shown in the view of one
// item's rates across vendors; the save's checks, its transaction and the
// reports both forms hand to the report writer.
#include "store_masters_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "controls/zuTextBox.h"
#include "masters/ListReport.h"
#include "masters/frmVendorItemRates.h"
#include "masters/frmitemrateforvendor.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the two vendor-rate forms against a bootstrapped database that each test starts with one
// group, two items and two vendors. A test opens the entry form from its menu command, enters a
// vendor, presses CmdShow to make the grid ready, fills fg1 and presses CMDOK, then compares the
// recorded messages and the VendorItemRate rows. Nothing reaches a printer: the hook set in SetUp
// appends each report to the reports list, where its title, columns and output type can be read.
class VendorRatesTest : public StoreMastersTest {
protected:
    void SetUp() override
    {
        StoreMastersTest::SetUp();
        addGroup(QStringLiteral("G1"));
        addItem(QStringLiteral("A1"), QStringLiteral("G1"), 10);
        addItem(QStringLiteral("A2"), QStringLiteral("G1"), 20);
        exec(QStringLiteral("insert into client (code, name, addr1, phone1) values ('V1', 'Vendor One', 'Main Road', '555')"));
        exec(QStringLiteral("insert into client (code, name, addr1, phone1) values ('V2', 'Vendor Two', 'Side Road', '777')"));
        masters::setListReportPrinter([this](const masters::ListReport& r) { reports << r; });
    }
    void TearDown() override
    {
        // The printer hook captured this fixture, so it is emptied before the fixture goes away;
        // left in place, a report from a later test would be appended to a destroyed list.
        masters::setListReportPrinter({});
        StoreMastersTest::TearDown();
    }
    // Edits one cell of the grid's current row through its real editor, so the form's handling of
    // a committed value runs too; the caller sets the row first. The ASSERT here returns from this
    // helper alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE. Events are processed
    // at the end so that queued work is done before the cells are read.
    static void typeCell(frmVendorItemRates* f, int col, const QString& text)
    {
        f->fg1->setCol(col);
        f->fg1->editCell(col == 3 ? ui::FlexGrid::EditorKind::Number : ui::FlexGrid::EditorKind::Text, 13);
        auto* editor = qobject_cast<QLineEdit*>(f->fg1->activeEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        f->fg1->commitEdit();
        QCoreApplication::processEvents();
    }
    QList<masters::ListReport> reports;
};

TEST_F(VendorRatesTest, ARateEnteredIsShownAcrossVendors)
{
    exec(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('V2', 'A1', 8.5)"));
    // NOPE has no row in client, so A1 ends with three rates in the table, of which the view lists
    // two.
    exec(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('NOPE', 'A1', 1)"));
    auto* f = openFromMenu<frmVendorItemRates>("mnuvendorItemRate", "frmVendorItemRates");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtVendorCode, QStringLiteral("V1")));
    EXPECT_EQ(f->lblVitemname->text(), QStringLiteral("Vendor One"));
    vqtest::Keyboard::pressButton(f->CmdShow);
    EXPECT_TRUE(f->CMDOK->isEnabled());
    f->fg1->setRowCol(1, 0);
    ASSERT_NO_FATAL_FAILURE(typeCell(f, 0, QStringLiteral("A1")));
    EXPECT_EQ(f->fg1->textMatrix(1, 1), QStringLiteral("A1 name"));
    // Committing the code has moved the cursor past the name to the rate column.
    EXPECT_EQ(f->fg1->col(), 3);
    ASSERT_NO_FATAL_FAILURE(typeCell(f, 3, QStringLiteral("9.125")));
    EXPECT_EQ(f->fg1->textMatrix(1, 4), QStringLiteral("Y"));

    // Printing before the save is refused.
    script().clearRecords();
    // The first element chooses the output: 1 here, and 4 for the view below, with the 1 coming
    // back as the report's outputType.
    QVector<short> args{1};
    f->printreport(args);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral(" First Save current data")});
    EXPECT_TRUE(reports.isEmpty());

    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved Sucessfully")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select rate from VendorItemRate where acode = 'V1' and icode = 'A1'")).toDouble(), 9.125);

    f->zuIname->setText(QStringLiteral("0"));
    f->printreport(args);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().title, QStringLiteral("Rate list for Vendor One (V1)"));
    EXPECT_EQ(reports.first().columns.size(), 3);
    EXPECT_EQ(reports.first().outputType, 1);

    auto* v = openFromMenu<frmitemrateforvendor>("SearchItemVendor", "frmitemrateforvendor");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(enter(v, v->txtitem, QStringLiteral("A1")));
    EXPECT_EQ(v->lblIname->text(), QStringLiteral("A1 name"));
    vqtest::Keyboard::pressButton(v->Command1);
    // One heading row plus V1 and V2.
    ASSERT_EQ(v->MSHFlexGrid1->rows(), 3);   // a rate whose vendor is no account is not listed
    // V1's 9.125 is the rate saved through the form above and V2's 8.5 the one inserted directly;
    // the item's own prate of 10 appears in neither row.
    EXPECT_EQ(v->MSHFlexGrid1->rowText(1), QStringLiteral("V1\tVendor One\tMain Road\t555\t9.125"));
    EXPECT_EQ(v->MSHFlexGrid1->rowText(2), QStringLiteral("V2\tVendor Two\tSide Road\t777\t8.5"));
    QVector<short> html{4};
    v->printreport(html);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last().title, QStringLiteral("Vendor Rate for Item A1 name (A1)"));
    EXPECT_EQ(reports.last().columns.size(), 5);
}

// By keys: the first key on the code and the rate of a filled line and of the
// new line opens the cell's editor by the one rule of every grid (the code
// types on after its text, the rate takes a digit in its place and keeps its
// figure on any other key, with no message); keys that leave the cell as it
// was change nothing, and the save writes the rate typed.
TEST_F(VendorRatesTest, FirstKeysFollowOneRuleAndChangeNothingTheyLeave)
{
    auto* f = openFromMenu<frmVendorItemRates>("mnuvendorItemRate", "frmVendorItemRates");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtVendorCode, QStringLiteral("V1")));
    vqtest::Keyboard::pressButton(f->CmdShow);
    // The keys that follow go to whichever widget has the focus, so the grid must already hold it
    // after CmdShow.
    ASSERT_EQ(vqtest::Keyboard::focused(), f->fg1->view()) << vqtest::focusPathText();
    vqtest::clerkTypes(QStringLiteral("A1"));
    vqtest::Keyboard::enter();
    ASSERT_EQ(f->fg1->col(), 3);
    vqtest::Keyboard::typeEnter(QStringLiteral("9.125"));
    ASSERT_EQ(f->fg1->textMatrix(1, 0), QStringLiteral("A1"));
    using vqtest::CellKind;
    // Row 1 is the line just filled, row 2 the new blank one below it.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const auto goTo = [&](int col) { vqtest::cellByKeys(f->fg1, row, col); };
        vqtest::firstKeysOpenByTheRule(f->fg1, row, {{0, CellKind::Text}, {3, CellKind::Figure}}, goTo, script());
        // Row 2 is left out because it has no rate yet that a key could leave unchanged.
        if (row == 1)
            vqtest::keysThatLeaveTheCellChangeNothing(f->fg1, row, {{3, CellKind::Figure}}, goTo, script());
    }
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved Sucessfully")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select rate from VendorItemRate where acode = 'V1' and icode = 'A1'")).toDouble(), 9.125);
    // The table began empty, so a count of one shows that the keys tried on the blank row 2 stored
    // no second rate.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VendorItemRate")).toInt(), 1);
}

TEST_F(VendorRatesTest, SaveChecksStopBeforeAnythingIsDeleted)
{
    // This stored rate is the witness: a refused save must leave V1 with exactly this one row.
    exec(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('V1', 'A2', 3)"));
    auto* f = openFromMenu<frmVendorItemRates>("mnuvendorItemRate", "frmVendorItemRates");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtVendorCode, QStringLiteral("V1")));
    vqtest::Keyboard::pressButton(f->CmdShow);
    // "A1|" gives a code with an empty rate. In the second case "A2 " differs from "A2" by a
    // trailing space and must still count as the same code.
    struct Case {
        QStringList rows;   // code|rate per grid row
        QString message;
    } cases[] = {
        {{QStringLiteral("A2|3"), QStringLiteral("A1|")}, QStringLiteral("Vendor Rate must be filled")},
        {{QStringLiteral("A2|3"), QStringLiteral("A2 |4")}, QStringLiteral("Vendor Code A2record exist more than one times in Grid")},
    };
    for (const Case& c : cases) {
        // Two more than the case's lines, for the heading and a blank last line: two lines make
        // four rows, with row 3 blank.
        f->fg1->setRows(int(c.rows.size()) + 2);
        for (int r = 0; r < c.rows.size(); ++r) {
            // Row 0 is the heading, so line r goes to grid row r + 1. The cells are set without
            // opening an editor, leaving the checks to the save.
            f->fg1->setTextMatrix(r + 1, 0, c.rows.at(r).section('|', 0, 0));
            f->fg1->setTextMatrix(r + 1, 3, c.rows.at(r).section('|', 1, 1));
        }
        script().clearRecords();
        vqtest::Keyboard::pressButton(f->CMDOK);
        EXPECT_EQ(script().messages(), QStringList{c.message});
        EXPECT_EQ(count(QStringLiteral("select count(*) from VendorItemRate where acode = 'V1'")), 1);
    }
}

TEST_F(VendorRatesTest, AFailedSaveKeepsTheVendorsRates)
{
    exec(QStringLiteral("insert into VendorItemRate (acode, icode, rate) values ('V1', 'A2', 3)"));
    auto* f = openFromMenu<frmVendorItemRates>("mnuvendorItemRate", "frmVendorItemRates");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(enter(f, f->txtVendorCode, QStringLiteral("V1")));
    vqtest::Keyboard::pressButton(f->CmdShow);
    // An item code longer than the column takes is refused by the database half-way through.
    f->fg1->setRows(4);
    // A valid first line lets the save write something before the second fails. A2 is not in the
    // grid, so a save that was only half undone would show A1 or nothing in its place.
    f->fg1->setTextMatrix(1, 0, QStringLiteral("A1"));
    f->fg1->setTextMatrix(1, 3, QStringLiteral("2"));
    f->fg1->setTextMatrix(2, 0, QStringLiteral("TOO-LONG-CODE-X"));
    f->fg1->setTextMatrix(2, 3, QStringLiteral("2"));
    // SQLite does not enforce a declared column length, so a trigger refuses the 15-character code
    // while letting A1 through. Its abort undoes just the failing insert; the earlier work of the
    // save is undone only if the whole transaction is rolled back.
    if (vqtest::kind() != QLatin1String("PGSQL"))
        exec(QStringLiteral("create trigger vq_fail before insert on VendorItemRate when length(new.icode) > 8 "
                            "begin select raise(abort, 'value too long'); end"));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->CMDOK);
    ASSERT_EQ(script().messages().size(), 1);
    // Only the start is compared, as the rest of the text may differ between databases.
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("Error while saving data")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from VendorItemRate where acode = 'V1'")), 1);
    // The count alone would also be 1 if A1 had replaced A2, so the code is checked too.
    EXPECT_EQ(scalar(QStringLiteral("select icode from VendorItemRate where acode = 'V1'")).toString().trimmed(),
              QStringLiteral("A2"));
}

} // namespace
