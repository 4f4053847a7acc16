// Descriptor builders and the screen the master form builds from them.
#include "form_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPushButton>

using masters::dbformgrid;

// Each addFieldSpec stores its field under its position as text, "0" for the first. lasttop is the
// row counter: an ordinary field raises it by one and leaves topp at 0, while a same-line field
// copies the current row into topp and leaves the counter alone. So C ends at row 3, D takes topp
// 3 and lasttop 3, and E goes on to 4.
TEST(FldPropsBuilder, KeysRowsAndSameLine)
{
    masters::FldCollection c;
    // The first field also asks for the same line, but there is no row above it to share: it gets
    // topp 0 and opens row 1.
    common::addFieldSpec(c, "A", "a", true, true, {}, {}, 0, 0, {}, 0, {}, {}, /*sameLine*/ true);
    common::addFieldSpec(c, "B", "b", false, true);
    common::addFieldSpec(c, "C", "c", false, true);
    common::addFieldSpec(c, "D", "d", false, true, {}, {}, 0, 5000, {}, 0, {}, {}, true);
    common::addFieldSpec(c, "E", "e", false, true);
    struct Row { const char* key; int topp; int lasttop; };
    const Row rows[] = {{"0", 0, 1}, {"1", 0, 2}, {"2", 0, 3}, {"3", 3, 3}, {"4", 0, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(c.item(QString::fromLatin1(r.key)).topp, r.topp);
        EXPECT_EQ(c.item(QString::fromLatin1(r.key)).lasttop, r.lasttop);
    }
    EXPECT_EQ(c.item("0").FONTNAME, "Arial");
    EXPECT_TRUE(c.item("0").key);

    // Captions are keyed by position in the same way. With no caption given, the column text
    // itself serves, so "*" is its own caption.
    masters::RsCollection rs;
    common::addColumnCaption(rs, "*");
    common::addColumnCaption(rs, "name", "Name");
    EXPECT_EQ(rs.item("0").rscap, "*");
    EXPECT_EQ(rs.item("1").rscap, "Name");
}

// Code and name of 10 and 50, a same-line field, numbers, a long text, a
// tall caption and a description label, as the layout rules place them.
TEST_F(FormTest, ScreenOfFieldKindsAndPlaces)
{
    // Each entry is the column name, a comma, then its SQL definition. The table must exist before
    // the form loads, because the box lengths and kinds in the dump come from its columns.
    common::createOrAlterTable({"code,code varchar(10)", "name,name varchar(50)", "prefix,prefix varchar(4)", "rate,rate double",
                                "qty,qty int", "note,note varchar(4000)", "grp,grp varchar(10)", "tall,tall varchar(30)"},
                               "TLAYOUT");
    dbformgrid f;
    common::addFieldSpec(f.fldcoll, "Code", "code", true, true);
    common::addFieldSpec(f.fldcoll, "Name", "name", false, true);
    // The 5000 is the left edge of the label, and the closing true keeps the field on the line of
    // Name.
    common::addFieldSpec(f.fldcoll, "Prefix", "prefix", false, true, {}, {}, 0, 5000, {}, 0, {}, {}, true);
    common::addFieldSpec(f.fldcoll, "Rate", "rate", false, true);
    common::addFieldSpec(f.fldcoll, "Qty", "qty", false, true);
    common::addFieldSpec(f.fldcoll, "Note", "note", false, true);
    common::addFieldSpec(f.fldcoll, "Group", "grp", false, true, "department");
    // The closing 600 is the caption height. It pushes the next field down: 3400 + 600 + 145 =
    // 4145, where a normal caption of 255 gives a step of 400.
    common::addFieldSpec(f.fldcoll, "Tall", "tall", false, true, {}, {}, 0, 0, {}, 0, {}, {}, false, false, {},
                         "Arial", true, {}, false, false, 0, false, 600);
    // A second field on the column code, there to show where the row after the tall caption
    // begins.
    common::addFieldSpec(f.fldcoll, "After", "code", false, true);
    common::addColumnCaption(f.rsFields, "*");
    f.TabName = "TLAYOUT";
    // Fields, captions and TabName are all filled in before setTag, and the screen is read
    // straight after it, without a show().
    f.setTag("TLAYOUT");
    ASSERT_FALSE(f.loadFailed());
    // Places are left,top,width x height in twips. Code has 10 characters at 150 each, so 1500.
    // Name stops at 1950 + 2950 = 4900, which is 100 short of the Prefix label at 5000. Prefix
    // shares top 1400, so Rate follows at 1800 and not 2200. Only Group names a lookup table, so
    // only it has a description label, 100 after its box: 1950 + 1500 + 100 = 3550.
    const QString expected =
        "0 Text \"Code\" code label=100,1000,1800x255 control=1950,1000,1500x315 max=10\n"
        // The name's box ends before the prefix further along its line.
        "1 Text \"Name\" name label=100,1400,1800x255 control=1950,1400,2950x315 max=50\n"
        "2 Text \"Prefix\" prefix label=5000,1400,750x255 control=5850,1400,600x315 max=4\n"
        "3 Decimal \"Rate\" rate label=100,1800,1800x255 control=1950,1800,1335x315\n"
        "4 Number \"Qty\" qty label=100,2200,1800x255 control=1950,2200,1335x315\n"
        "5 Text \"Note\" note label=100,2600,1800x255 control=1950,2600,5000x315 max=0\n"
        "6 Text \"Group\" grp label=100,3000,1800x255 control=1950,3000,1500x315 max=10 desc=3550,3000,1500x195\n"
        "7 Text \"Tall\" tall label=100,3400,1800x600 control=1950,3400,4000x315 max=30\n"
        "8 Text \"After\" code label=100,4145,1800x255 control=1950,4145,1500x315 max=10\n";
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(f.screenDump().toStdString(), expected.toStdString());
    // A long text has no length limit; the decimal box keeps 6 places.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.fieldControl("note"))->maxLength(), 32767);
    EXPECT_EQ(f.fieldControl("rate")->property("decimals").toInt(), 6);
    EXPECT_EQ(f.fieldControl("qty")->property("decimals").toInt(), 0);
    // No order given: the list query has no order clause.
    EXPECT_EQ(f.squery, "Select * from TLAYOUT");
    EXPECT_EQ(f.rs1.source(), "Select * from TLAYOUT");
    // Loading leaves the fields locked; typing needs New or Edit first.
    EXPECT_FALSE(f.fieldControl("code")->isEnabled());
}

// Check boxes and drop-downs take 600 up to length 4, a column of no known
// length (0) included, 150 a character up to 50 and 5000 beyond.
TEST_F(FormTest, CheckBoxAndDropDownWidths)
{
    common::createOrAlterTable({"code,code varchar(10)", "flag,flag int", "memo,memo varchar(4000)",
                                "kind,kind varchar(2)", "grp,grp varchar(30)", "big,big varchar(60)"},
                               "TWIDTH");
    dbformgrid f;
    // The last true, just after the same-line flag, is what makes the field a drop-down.
    auto combo = [&](const char* caption, const char* column) {
        common::addFieldSpec(f.fldcoll, caption, column, false, true, {}, {}, 0, 0, {}, 0, {}, {}, false, true);
    };
    common::addFieldSpec(f.fldcoll, "Code", "code", true, true);
    // Here the last true, three places after the font name, makes a check box.
    common::addFieldSpec(f.fldcoll, "Flag", "flag", false, true, {}, {}, 0, 0, {}, 0, {}, {}, false, false, {},
                         "Arial", true, {}, true);
    combo("Memo", "memo");
    combo("Kind", "kind");
    combo("Group", "grp");
    combo("Big", "big");
    common::addColumnCaption(f.rsFields, "*");
    f.TabName = "TWIDTH";
    f.setTag("TWIDTH");
    ASSERT_FALSE(f.loadFailed());
    struct Case { const char* column; const char* kind; int width; };
    // With 2 characters kind would come to 300 but gets the floor of 600; grp is 30 * 150 = 4500;
    // big would be 9000 and stops at 5000. memo counts as length 0, since the form keeps no length
    // for long text.
    const Case cases[] = {{"flag", "Check", 600}, {"memo", "Combo", 600}, {"kind", "Combo", 600},
                          {"grp", "Combo", 4500}, {"big", "Combo", 5000}};
    const QStringList lines = f.screenDump().split('\n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(dbformgrid::twipsOf(f.fieldControl(c.column)).width(), c.width);
        bool listed = false;
        // Kind and column must stand on the same dump line. The blanks around them keep the quoted
        // caption "Flag" from passing for the column flag.
        for (const QString& l : lines)
            listed = listed || (l.contains(QString(" %1 ").arg(c.kind)) && l.contains(QString(" %1 ").arg(c.column)));
        EXPECT_TRUE(listed) << f.screenDump().toStdString();
    }
}

// The form's descriptors store 0 for long text; addTextFieldProps keeps the size.
TEST_F(FormTest, LongTextLengthInFormAndPlainDescriptors)
{
    common::createOrAlterTable({"code,code varchar(10)", "note,note varchar(4000)"}, "TLONG");
    db::Recordset rs;
    rs.open("select * from TLONG", conn());
    masters::TxCollection plain;
    // The table has no rows, so the length can only come from the column definition.
    common::addTextFieldProps(plain, rs, "Note", "note");
    EXPECT_EQ(plain.item(1).lenc, 4000);
    EXPECT_EQ(plain.item(1).csource, "note");
}

TEST_F(FormTest, RefreshDecripLooksUpNameEvenWithQuote)
{
    // The doubled quote is SQL spelling; the stored code is D'1, which is what currval holds
    // below.
    conn().execute("insert into department (code, name) values ('D''1', 'Quote Dept')");
    auto* f = openTest();
    // The label is a child of the form but lives on the stack. It goes at the end of the test,
    // before the fixture's form, so the form never deletes it.
    QLabel label(f);
    masters::txprops t;
    t.mtable = "department";
    t.descrpcont = &label;
    t.currval = "D'1";
    t.refreshDecrip();
    EXPECT_EQ(label.text(), "Quote Dept");
    // The label is sized to its text at 125 twips a character, and "Quote Dept" has 10.
    EXPECT_EQ(masters::dbformgrid::twipsOf(&label).width(), 125 * 10);
    // Empty, blank and unknown codes clear the text and shrink the label to nothing, so the name
    // of the previous code does not stay beside the new one.
    for (const char* v : {"", "  ", "NOPE"}) {
        t.currval = v;
        t.refreshDecrip();
        EXPECT_EQ(label.text(), "");
        EXPECT_EQ(masters::dbformgrid::twipsOf(&label).width(), 0);
    }
}

TEST_F(FormTest, EmptyTableDisablesBrowseButtons)
{
    auto* f = openTest();
    // These buttons need a current row; New does not, so it is the only way forward from an empty
    // table.
    for (const char* b : {"Delete", "Back", "Next", "Edit", "List"})
        EXPECT_FALSE(f->button(b)->isEnabled()) << b;
    EXPECT_TRUE(f->button("New")->isEnabled());
    EXPECT_EQ(f->countText(), "Total Entries: 0");
    EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(FormTest, BackAndNextStopAtTheEnds)
{
    addRow("A1", "First");
    addRow("B1", "Second");
    auto* f = openTest();
    EXPECT_EQ(f->fieldText("code"), "A1");
    EXPECT_EQ(f->countText(), "Total Entries: 2");
    // The form opens on the first row, so Back has nowhere to go: it says so and the row stays.
    vqtest::Keyboard::pressButton(f->button("Back"));
    EXPECT_EQ(script().lastMessage().text, "This is First record");
    EXPECT_EQ(f->fieldText("code"), "A1");
    vqtest::Keyboard::pressButton(f->button("Next"));
    EXPECT_EQ(f->fieldText("name"), "Second");
    EXPECT_EQ(f->statusText(), " Moved to next record ");
    // Cleared so that the message read next belongs to this second press of Next.
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("Next"));
    EXPECT_EQ(script().lastMessage().text, "This is last record");
    EXPECT_EQ(f->fieldText("code"), "B1");
    EXPECT_EQ(f->statusText(), " Cannot move further . This is last record ");
}

TEST_F(FormTest, ShowRecordByCodeWithQuoteAndVanishedRow)
{
    // The quote is part of the code, so showRecord has to find the row with it taken as data.
    addRow("A'1", "Quoted");
    addRow("B1", "Plain");
    auto* f = openTest();
    f->showRecord("A'1");
    EXPECT_EQ(f->fieldText("name"), "Quoted");
    // Another user deletes the row shown: nothing is found, buttons go off, values stay.
    conn().execute("delete from TMASTER");
    // Without a code, showRecord reads the current row again.
    f->showRecord();
    EXPECT_FALSE(f->button("Edit")->isEnabled());
    EXPECT_EQ(f->fieldText("name"), "Quoted");
}

TEST_F(FormTest, SideListLimit)
{
    for (int i = 0; i < 3; ++i)
        addRow(QString("C%1").arg(i), "n");
    {
        // No limit is set here, so all three rows are listed. The inner block keeps f from being
        // used after form.reset() destroys the form it points to.
        auto* f = openTest();
        EXPECT_TRUE(f->sideListShown());
        EXPECT_EQ(f->sideList()->model()->rowCount(), 3);
        form.reset();
    }
    form = std::make_unique<dbformgrid>();
    // Two is below the three rows in the table, so the side list is left out. It is set before
    // setTag, which loads the form.
    form->MAXREC = 2;
    common::addFieldSpec(form->fldcoll, "Code", "code", true, true);
    common::addColumnCaption(form->rsFields, "*");
    form->TabName = "TMASTER";
    form->setTag("TMASTER");
    form->show();
    EXPECT_FALSE(form->sideListShown());
    // The limit concerns the list only: Next still steps from C0 to C1.
    vqtest::Keyboard::pressButton(form->button("Next"));
    EXPECT_EQ(form->fieldText("code"), "C1");
}

TEST_F(FormTest, HelpWindowShowsBuiltInText)
{
    auto* f = openTest();
    QString shown;
    // helpKey shows the window modally, so the handler is registered first and copies the text out
    // while the dialog still exists.
    script().onModal("frmdbformHelp", [&](QDialog* d) {
        d->show();
        shown = d->findChild<QPlainTextEdit*>("Text1")->toPlainText();
        return int(QDialog::Rejected);
    });
    f->helpKey();
    EXPECT_TRUE(shown.startsWith("This screen is used to enter the required data \n\nPlease press New Button"));
    EXPECT_TRUE(shown.contains("Press Esc: to come out of this screen"));
    // The caller's extra text goes last, on a line of its own. The function itself breaks lines
    // with CR LF, while the text box above gives back plain \n.
    EXPECT_TRUE(masters::masterHelpText("extra").endsWith("Press Esc: to come out of this screen\r\nextra"));
}
