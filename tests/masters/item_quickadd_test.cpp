// The item master's save with its barcode, rate history and opening line;
// the quick-add dialogs reached from a lookup; a master with a detail grid.
#include "masters_fixture.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include "common/codelookup.h"
#include "common/tablebuilder.h"
#include "masters/field_callbacks.h"
#include "masters/item_callbacks.h"
#include "masters/quickadd.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Changes the settings held in memory. An existing row gets the new value in place, so a code is
// not listed twice; a missing one is added.
void setSetting(const QString& code, const QString& value)
{
    // find hands back a pointer to the row, or null when there is none, so writing through it
    // changes the setting itself.
    if (common::syprop* row = gSettings.find(code))
        row->varval = value;
    else
        gSettings.add({QString(), value, code});
}

} // namespace

// Gives the master forms a database in which an item save can do all its side work: a barcode from
// the BAR counter, a row in itemhistory and an opening line in the stock table. The counter starts
// at 100001, and the barcodes expected in the tests follow from that. Callbacks registered by a
// test are noted by name, so that TearDown can take them out.
class ItemSaveTest : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // The billing base's item master keeps an opening balance and a rate history.
        common::createOrAlterTable({QStringLiteral("opbal,opbal double")}, QStringLiteral("item"));
        common::createOrAlterTable({QStringLiteral("icode,icode varchar(10)"), QStringLiteral("rate,rate double"),
                                    QStringLiteral("hdate,hdate datetime"), QStringLiteral("igrp,igrp varchar(10)"),
                                    QStringLiteral("oldrate,oldrate double"), QStringLiteral("type,type varchar(1)")},
                                   QStringLiteral("itemhistory"));
        // Any row already there goes first, so the counter has one row and a known start.
        conn().execute("delete from ccounter where code = 'BAR'");
        conn().execute("insert into ccounter (code, cvalue) values ('BAR', '100001')");
    }
    void TearDown() override
    {
        // The registry outlives the test object, so a callback left in it could be called by a
        // later test.
        for (const QString& n : m_registered)
            ui::callbackRegistry().remove(n);
        MastersTest::TearDown();
    }

    // An item master over the billing base's item table (tag ITEM).
    masters::dbformgrid* openItemMaster()
    {
        auto* f = new masters::dbformgrid();
        common::addFieldSpec(f->fldcoll, "Code", "CODE", true, true);
        common::addFieldSpec(f->fldcoll, "Name", "name", false, true);
        common::addFieldSpec(f->fldcoll, "Rate", "rate", false, true);
        common::addFieldSpec(f->fldcoll, "Barcode", "BARCODE", false, true);
        common::addFieldSpec(f->fldcoll, "Opening", "OPBAL", false, true);
        common::addColumnCaption(f->rsFields, "*");
        // Table, orders and tag are all set before show, and the callers look for buttons and
        // field controls only after it.
        f->TabName = "item";
        f->deforder = "code";
        // The two orders are separated by a backtick.
        f->Orders = "code`name";
        f->setTag("ITEM");
        f->show();
        activate(f);
        return f;
    }
    // Use this and not masters::registerCallback directly, so that the name is remembered for
    // TearDown.
    void registerCb(const QString& name, ui::Callback fn)
    {
        masters::registerCallback(name, std::move(fn));
        m_registered << name;
    }
    // Names of the callbacks this test registered.
    QStringList m_registered;
};

TEST_F(ItemSaveTest, ItemSaveWritesBarcodeHistoryAndOpeningLine)
{
    // These two settings turn on the parts under test: syimhist the rate history, sygmbar the
    // generated barcode.
    setSetting("syimhist", "Y");
    setSetting("sygmbar", "Y");
    // Takes the number that comes right after the counter's 100001, so the save has to step over
    // it.
    conn().execute("insert into item (code, name, barcode) values ('HELD', 'Holds a barcode', '100002')");
    masters::dbformgrid* f = openItemMaster();
    vqtest::Keyboard::pressButton(f->button("New"));
    // The barcode is left blank on purpose, since the save is to fill it.
    ASSERT_TRUE(enterField(f, "CODE", "IT1"));
    masters::setControlText(f->fieldControl("name"), "Item One");
    masters::setControlText(f->fieldControl("rate"), "50");
    masters::setControlText(f->fieldControl("OPBAL"), "5");
    vqtest::Keyboard::pressButton(f->button("OK"));
    // Leaving entry mode is the sign that the save went through; if it did not, the messages say
    // why.
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    // 100001 is raised to 100002, which HELD has, then to 100003, which is free. The counter is
    // left at the number given out, not at the first one tried.
    EXPECT_EQ(scalar("select barcode from item where code = 'IT1'").toString().trimmed(), "100003");
    EXPECT_EQ(scalar("select cvalue from ccounter where code = 'BAR'").toString().trimmed(), "100003");
    EXPECT_EQ(scalar("select type from itemhistory where icode = 'IT1'").toString(), "N");
    // A new item has no earlier rate, so its row of type N records 0 as the old one.
    EXPECT_DOUBLE_EQ(scalar("select oldrate from itemhistory where icode = 'IT1'").toDouble(), 0);
    // The opening quantity of 5 becomes one billtr line with tc IO and bill number OPBAL, and the
    // item's balance follows it.
    EXPECT_EQ(scalar("select count(*) from billtr where icode = 'IT1' and tc = 'IO'").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("select qty from billtr where icode = 'IT1' and tc = 'IO'").toDouble(), 5);
    EXPECT_EQ(scalar("select billno from billtr where icode = 'IT1' and tc = 'IO'").toString().trimmed(), "OPBAL");
    EXPECT_DOUBLE_EQ(scalar("select balance from item where code = 'IT1'").toDouble(), 5);

    // Edited: rate raised, opening changed: one history row more and one opening line.
    pickInList("IT1");
    // The pick was queued first, because the list is shown and answered inside this press.
    vqtest::Keyboard::pressButton(f->button("List"));
    vqtest::Keyboard::pressButton(f->button("Edit"));
    masters::setControlText(f->fieldControl("rate"), "60");
    masters::setControlText(f->fieldControl("OPBAL"), "8");
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    EXPECT_EQ(scalar("select count(*) from itemhistory where icode = 'IT1' and type = 'I'").toInt(), 1);
    // The opening line is replaced, not added to: one line of 8, and a balance of 8 where adding
    // would have given 13.
    EXPECT_EQ(scalar("select count(*) from billtr where icode = 'IT1' and tc = 'IO'").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("select qty from billtr where icode = 'IT1' and tc = 'IO'").toDouble(), 8);
    EXPECT_DOUBLE_EQ(scalar("select balance from item where code = 'IT1'").toDouble(), 8);
    // An item that has a barcode keeps it when edited.
    EXPECT_EQ(scalar("select barcode from item where code = 'IT1'").toString().trimmed(), "100003");

    // Its opening line keeps it from being deleted.
    script().clearRecords();
    // Even with Yes to the question, the item must stay, as its own opening line counts as a
    // transaction.
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(f->button("Delete"));
    EXPECT_TRUE(messages().contains("Cannot Delete this Item, as this is referred in Transactions "));
    EXPECT_EQ(scalar("select count(*) from item where code = 'IT1'").toInt(), 1);

    // A barcode already held is refused for a new item.
    vqtest::Keyboard::pressButton(f->button("New"));
    QWidget* bc = f->fieldControl("BARCODE");
    masters::setControlText(bc, "100002");
    script().clearRecords();
    // Called directly with the form and the control, the two arguments such a check gets. HELD has
    // 100002, so it is refused.
    EXPECT_FALSE(commfunc::chkbarcode({masters::objectArg(f), masters::objectArg(bc)}));
    EXPECT_EQ(messages(), QStringList{"Barcode number already exist. Pls. give new number"});
    // getbarcode fills only a blank field.
    masters::setControlText(bc, QString());
    commfunc::getbarcode({masters::objectArg(f), masters::objectArg(bc)});
    // The counter stood at 100003 after the save, so the next number is 100004. The second call
    // finds the field filled and leaves it alone.
    EXPECT_EQ(masters::controlText(bc), "100004");
    commfunc::getbarcode({masters::objectArg(f), masters::objectArg(bc)});
    EXPECT_EQ(masters::controlText(bc), "100004");
    vqtest::Keyboard::pressButton(f->button("Cancel"));
}

// Runs the whole chain from a lookup to a saved record and back, first with a list that leads to
// the dialog, then with an empty table that goes straight to it.
TEST_F(ItemSaveTest, QuickAddFromTheSearchList)
{
    // A party lookup with its Add New: the new account is what the lookup returns.
    auto field = std::make_unique<QLineEdit>();
    common::LookupArgs a;
    a.value = "QA1";
    a.codeColumn = "code";
    a.table = "client";
    a.listQuery = "select code, name from client";
    a.order = "code";
    a.orders = "code`name";
    a.caption = "Choose Party";
    a.addRoutine = "addCLient";
    // The lookup writes to this control through a plain pointer, so the field has to live until
    // lookupCode has returned.
    a.returnControl = field.get();
    // Filled inside the dialog handler and checked after the lookup is over.
    QStringList steps;
    // The dialogs run inside lookupCode, so their handlers must be registered before it is called.
    // Clicking addnew here opens the ledger dialog within this one, and so its handler is needed
    // by then as well.
    script().onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        d->show();
        d->findChild<QPushButton*>("addnew")->click();
        return d->result();
    });
    // The dialog is expected to start on the group with the lowest code; the new account's
    // subgroup is checked against the same group.
    const QString group = scalar("select min(code) from pgroup").toString().trimmed();
    script().onModal(QStringLiteral("frmaddledger"), [&](QDialog* d) {
        // The cast relies on the handler being registered under this dialog's name.
        auto* w = static_cast<masters::frmaddledger*>(d);
        d->show();
        EXPECT_EQ(w->Cbogrp->currentText(), group);
        // Too long for the column, then one that exists, then a good one.
        w->Text1->setText("QUICKADDCODE-TOO-LONG");
        vqtest::Keyboard::pressButton(w->Command1);
        steps << script().lastMessage().text;
        w->Text1->setText(scalar("select min(code) from client").toString().trimmed());
        vqtest::Keyboard::pressButton(w->Command1);
        steps << script().lastMessage().text;
        // Two refusals have been given by now, and the dialog has to stay open for another try.
        EXPECT_TRUE(d->isVisible());
        w->Text1->setText("QA1");
        w->Text2->setText("Quick Account");
        vqtest::Keyboard::pressButton(w->Command1);
        steps << script().lastMessage().text;
        return d->result();
    });
    // List, Add New and all three attempts happen within this call. The new code comes back both
    // as the result and in the field.
    const QString got = common::lookupCode(a);
    ASSERT_EQ(steps.size(), 3);
    // Only the start is compared, since the rest of the sentence gives the limit itself.
    EXPECT_TRUE(steps[0].startsWith("The Code can have at most ")) << steps[0].toStdString();
    EXPECT_EQ(steps[1], "The Code Already Exists");
    EXPECT_EQ(steps[2], "The Client Has Been added");
    EXPECT_EQ(got.trimmed(), "QA1");
    EXPECT_EQ(field->text(), "QA1");
    // The pattern would also find a code cut down to the column's length, so it shows that the
    // long code was refused and not shortened.
    EXPECT_EQ(scalar("select count(*) from client where code like 'QUICKADD%'").toInt(), 0);
    // The account takes its sgrp from the subgrp of the group that was showing in the dialog.
    EXPECT_EQ(scalar("select sgrp from client where code = 'QA1'").toString().trimmed(),
              scalar("select subgrp from pgroup where code = ?", {group}).toString().trimmed());

    // An item lookup over an empty list opens Add Item at once.
    conn().execute("delete from item");
    // The group typed into the dialog has to exist before the dialog opens.
    conn().execute("insert into igroup (code, name) values ('IG1', 'Group One')");
    auto itemField = std::make_unique<QLineEdit>();
    common::LookupArgs b;
    b.value = "NEWI";
    b.codeColumn = "code";
    b.table = "item";
    b.listQuery = "select code, name from item";
    b.order = "code";
    b.caption = "Items";
    // Names the routine to run for a missing item. With nothing to list it is run at once, so the
    // test has no list to click through.
    b.addRoutine = "addItem";
    b.returnControl = itemField.get();
    script().onModal(QStringLiteral("frmadditem"), [&](QDialog* d) {
        auto* w = static_cast<masters::frmadditem*>(d);
        d->show();
        w->Text1->setText("NEWI");
        w->Text2->setText("New Item");
        w->Text3->setText("IG1");
        // The rates are figure boxes: "1e1" refused and replaced by the
        // figure typed next; a pasted figure with its line break taken.
        vqtest::Keyboard::focusOn(w->txt);
        vqtest::Keyboard::type("1e1");
        script().clearRecords();
        vqtest::Keyboard::tab();
        EXPECT_EQ(script().messages().join('|').toStdString(), "'1e1' is not a number");
        // The refused text is still selected, so this replaces it; otherwise the box would hold
        // "1e112.5".
        vqtest::Keyboard::type("12.5");
        vqtest::Keyboard::tab();
        vqtest::Keyboard::focusOn(w->txtprate);
        vqtest::Keyboard::paste("7\n");
        // Pressed straight after the paste, with no Tab in between, so the button has to take in
        // the figure of the box still being edited.
        vqtest::Keyboard::pressButton(w->Command1);
        return d->result();
    });
    // The code is read from the field this time, not from the result.
    common::lookupCode(b);
    EXPECT_EQ(itemField->text(), "NEWI");
    EXPECT_DOUBLE_EQ(scalar("select rate from item where code = 'NEWI'").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(scalar("select prate from item where code = 'NEWI'").toDouble(), 7);
    EXPECT_EQ(scalar("select grp from item where code = 'NEWI'").toString().trimmed(), "IG1");
}

// A form with a header table and a grid of lines. The lines are written by a callback and the
// header by the form, so the test checks that both arrive together and that a failure in the
// second undoes the first.
TEST_F(ItemSaveTest, DetailGridRowsSaveWithTheHeader)
{
    // The name holds 20 characters; the last step of this test goes over that to make the header
    // fail.
    common::createOrAlterTable({QStringLiteral("code,code varchar(10)"), QStringLiteral("name,name varchar(20)")},
                               QStringLiteral("THEAD"));
    // There is no unique key here, so one header can have two lines of the same rtype, as it does
    // later on.
    common::createOrAlterTable({QStringLiteral("code,code varchar(10)"), QStringLiteral("rtype,rtype varchar(10)"),
                                QStringLiteral("rate,rate double")},
                               QStringLiteral("TLINE"));
    conn().execute("insert into RTYPE (code, name) values ('GEN', 'General')");
    conn().execute("insert into RTYPE (code, name) values ('ICU', 'Intensive')");
    // The master's save writes its lines; the form then writes the header, in one transaction.
    registerCb("chkOKTHEAD", [](const QVariantList& a) -> QVariant {
        // Finds the form again from the arguments the callback was given, so the callback captures
        // nothing.
        masters::dbformgrid* f = masters::masterFormOf(a);
        // Every line is stored under the header's code, which ties it to its header.
        masters::writeDetailRows(f, "TLINE", "code", f->fieldText("code"));
        // "C" lets the save go on to the header.
        return QStringLiteral("C");
    });
    auto* f = new masters::dbformgrid();
    common::addFieldSpec(f->fldcoll, "Code", "code", true, true);
    common::addFieldSpec(f->fldcoll, "Name", "name", false, true);
    common::addColumnCaption(f->rsFields, "*");
    masters::gridcols c0;
    c0.setGrid("rtype", 10, true);
    // Names the check for the cell. For this column it also swaps what was typed for the code as
    // RTYPE stores it, so "gen" becomes "GEN".
    c0.colValidate = "chkRtypeGrid";
    masters::gridcols c1;
    c1.setGrid("rate", 10, true);
    // Marks the rate as a number column; a blank in it is taken as 0.
    c1.typ = 1;
    c1.colValidate = "chkRateGrid";
    // The keys are the column positions written as text, and they follow the order of the columns
    // in gridQuery.
    f->gridProps.add(c0, "0");
    f->gridProps.add(c1, "1");
    f->hasGrid = true;
    // The question mark stands for the code of the header being shown.
    f->gridQuery = "select rtype, rate from TLINE where code = ? order by rtype";
    f->TabName = "THEAD";
    f->deforder = "code";
    f->setTag("THEAD");
    f->show();
    activate(f);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_NE(g, nullptr);
    // Types into one cell the way the grid expects: go to the cell, open its editor with Enter
    // (key code 13), set the text and commit, which runs the column's check. If no editor opens,
    // the assertion leaves the lambda, so calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    auto type = [f, g](int row, int col, const QString& text) {
        g->setRowCol(row, col);
        int k = 13;
        f->mshflexgrideditcall(k);
        auto* e = qobject_cast<QLineEdit*>(f->gridEditor());
        ASSERT_NE(e, nullptr);
        e->setText(text);
        ASSERT_TRUE(g->commitEdit());
    };
    // Reads the lines from the table, not from the grid, as texts such as "GEN=120".
    auto lines = [this] {
        QStringList out;
        db::Recordset rs;
        rs.open("select rtype, rate from TLINE where code = 'H1' order by rtype", conn());
        while (!rs.eof()) {
            out << rs.value(0).toString().trimmed() + "=" + QString::number(rs.value(1).toDouble());
            rs.moveNext();
        }
        return out;
    };

    vqtest::Keyboard::pressButton(f->button("New"));
    // The header's code goes in first, since the lines are saved under it.
    ASSERT_TRUE(enterField(f, "code", "H1"));
    masters::setControlText(f->fieldControl("name"), "Head");
    // Browsing keeps the grid shut; while adding, cells open their editors.
    ASSERT_NO_FATAL_FAILURE(type(1, 0, "gen"));
    EXPECT_EQ(g->textMatrix(1, 0), "GEN");   // the room type as the table stores it
    EXPECT_EQ(g->col(), 1);                  // moved on
    ASSERT_NO_FATAL_FAILURE(type(1, 1, "120"));
    // The heading row, the line just finished and a new empty one make three.
    EXPECT_EQ(g->rows(), 3);                 // the number box gave one more row
    ASSERT_NO_FATAL_FAILURE(type(2, 0, "ICU"));
    ASSERT_NO_FATAL_FAILURE(type(2, 1, ""));
    EXPECT_EQ(g->textMatrix(2, 1), "0");     // a blank rate is 0
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    EXPECT_EQ(scalar("select name from THEAD where code = 'H1'").toString().trimmed(), "Head");
    EXPECT_EQ(lines(), (QStringList{"GEN=120", "ICU=0"}));

    // Shown again from the database; edited: one changed, one removed, one added.
    f->OPENRECORDSETFORM();
    // Fills the grid from the table again, so what follows starts from saved rows.
    f->showRecord("H1");
    EXPECT_EQ(g->textMatrix(1, 0).trimmed(), "GEN");
    // While a record is only being viewed the grid is disabled; Edit opens it.
    EXPECT_FALSE(g->isEnabled());
    vqtest::Keyboard::pressButton(f->button("Edit"));
    ASSERT_TRUE(g->isEnabled());
    ASSERT_NO_FATAL_FAILURE(type(1, 1, "150"));
    ASSERT_NO_FATAL_FAILURE(type(2, 0, ""));   // a row without its first cell is removed
    // Row 0 holds the headings, so four rows are needed before row 3 can be typed into.
    g->setRows(4);
    ASSERT_NO_FATAL_FAILURE(type(3, 0, "GEN"));
    ASSERT_NO_FATAL_FAILURE(type(3, 1, "90"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    // Row 1 went from 120 to 150, ICU is gone because its first cell was blank at the save, and
    // row 3 was added. Two lines with the same rtype are both kept.
    EXPECT_EQ(lines(), (QStringList{"GEN=150", "GEN=90"}));

    // A letter, a space or Backspace on a rate, then Enter: the rate stays.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    // The keys go to the grid's inner view, so that is what needs the focus.
    vqtest::Keyboard::focusOn(g->view());
    // Works on row 1 and only on column 1, the rate. The lambda moves to the cell by keys before
    // the slips are tried.
    vqtest::figuresStayUnderSlips(g, 1, {1}, [g](int col) { vqtest::cellByKeys(g, 1, col); });
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    EXPECT_EQ(lines(), (QStringList{"GEN=150", "GEN=90"}));

    // A header the form cannot write takes the lines' changes back with it.
    vqtest::Keyboard::pressButton(f->button("Edit"));
    // The callback will write this 999 before the header is attempted, so it can only vanish again
    // through the rollback.
    ASSERT_NO_FATAL_FAILURE(type(1, 1, "999"));
    // Thirty characters for a column of twenty, so the header's write fails.
    masters::setControlText(f->fieldControl("name"), QString(30, QLatin1Char('x')));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    // After a failed save the form stays in entry, with what was typed still there to be
    // corrected.
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(lines(), (QStringList{"GEN=150", "GEN=90"}));
    vqtest::Keyboard::pressButton(f->button("Cancel"));
}

// Calls the small field checks one by one with the arguments a form would give them, and looks at
// three things each time: the result, the text left in the field and the message.
TEST_F(ItemSaveTest, BillHeadAndHospitalChecks)
{
    masters::dbformgrid* f = openItemMaster();
    vqtest::Keyboard::pressButton(f->button("New"));
    // Any text field would do here; the checks only read and write the control they are given.
    QWidget* c = f->fieldControl("name");
    const QVariantList args{masters::objectArg(f), masters::objectArg(c)};
    // One call: the check, the text typed, the expected result, the text expected in the field
    // afterwards and the message. A null message means that none may appear.
    struct Case {
        bool (*fn)(const QVariantList&);
        const char* typed;
        bool ok;
        const char* after;
        const char* message;
    };
    // A letter that is accepted comes back in upper case. A refused one is blanked, except by
    // chkIsMainDept, which refuses "x" but leaves "X" in the field. A blank is an error for
    // chkamtp, while chkdorc lets two spaces through as they are.
    const Case cases[] = {
        {&commfunc::chkamtp, "y", true, "Y", nullptr},
        {&commfunc::chkamtp, "YES", false, "", "Can only enter Y or N here "},
        {&commfunc::chkamtp, "", false, "", "Cannot enter blank value here "},
        {&commfunc::chkdorc, "  ", true, "  ", nullptr},
        {&commfunc::chkdorc, "d", true, "D", nullptr},
        {&commfunc::chkdorc, "x", false, "", "Can only enter C or D here "},
        {&commfunc::chkvalforbillty, "n", true, "N", nullptr},
        {&commfunc::chkvalforbillty, "Q", false, "", "Can only enter (C)haracter  or  (N)umeric "},
        {&GlobalFunc::chkIsMainDept, "x", false, "X", "Enter 'Y' or 'N'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        script().clearRecords();
        masters::setControlText(c, QString::fromLatin1(k.typed));
        EXPECT_EQ(k.fn(args), k.ok);
        EXPECT_EQ(masters::controlText(c), QString::fromLatin1(k.after));
        // The whole list is compared, so a check that passes must be silent and one that refuses
        // must speak once.
        EXPECT_EQ(messages(), k.message ? QStringList{QString::fromLatin1(k.message)} : QStringList{});
    }
    // Bill-head codes: an existing one refused, a new one accepted while adding.
    conn().execute("insert into billhdma (code) values ('BH1')");
    masters::setControlText(c, "BH1");
    script().clearRecords();
    EXPECT_FALSE(commfunc::REMchkCodesforbill(args));
    EXPECT_EQ(messages(), QStringList{"This value BH1 already exists "});
    masters::setControlText(c, "BH2");
    // BH2 is not in billhdma, so the same check lets it through.
    EXPECT_TRUE(commfunc::REMchkCodesforbill(args));
    // New codes of the hospital masters, with their two message forms.
    conn().execute("insert into DMAST (code, name) values ('D1', 'Dept')");
    conn().execute("insert into RTYPE (code, name) values ('R1', 'Room')");
    masters::setControlText(c, "D1");
    script().clearRecords();
    EXPECT_FALSE(GlobalFunc::chkCodeDept(args));
    // The texts are compared to the letter: this check puts no space between the code and
    // "already", the one for room types below does.
    EXPECT_EQ(messages(), QStringList{"This value D1already exists "});
    EXPECT_EQ(masters::controlText(c), "");
    masters::setControlText(c, "R1");
    script().clearRecords();
    EXPECT_FALSE(GlobalFunc::chkCODERTYPE(args));
    EXPECT_EQ(messages(), QStringList{"This value R1 already exists "});
    // The stax lookup passes "all" without a list; a ledger lookup returns the code as stored.
    masters::setControlText(c, "all");
    // "all" is no code in any list, so it has to be let through before a lookup is tried, and the
    // field keeps it.
    EXPECT_TRUE(commfunc::chkstaxcatgvalidate(args));
    EXPECT_EQ(masters::controlText(c), "all");
    const QString ledger = scalar("select min(code) from client").toString().trimmed();
    // Typed in lower case, to show that the code is still found and then rewritten in the field as
    // the table has it.
    masters::setControlText(c, ledger.toLower());
    EXPECT_TRUE(commfunc::chkCCode(args));
    EXPECT_EQ(masters::controlText(c).trimmed(), ledger);
    // Reached by name, the hospital checks through gGlobalFn.
    EXPECT_EQ(masters::callByName("chkcoderTYPE", args).outcome, masters::CallResult::Done);
    vqtest::Keyboard::pressButton(f->button("Cancel"));
}

// The store's items are in MediMast and their stock lines in StoreBillTr. Each save replaces the
// item's opening line, and a save that would leave less stock than has been issued is rolled back
// as a whole.
TEST_F(ItemSaveTest, StoreItemSaveRewritesItsOpeningLine)
{
    setSetting("sygmbar", "Y");
    auto* f = new masters::dbformgrid();
    common::addFieldSpec(f->fldcoll, "Code", "CODE", true, true);
    common::addFieldSpec(f->fldcoll, "Name", "name", false, true);
    common::addFieldSpec(f->fldcoll, "Barcode", "barcode", false, true);
    common::addFieldSpec(f->fldcoll, "Opening", "opbal", false, true);
    common::addFieldSpec(f->fldcoll, "Purchase rate", "prate", false, true);
    common::addColumnCaption(f->rsFields, "*");
    f->TabName = "MediMast";
    f->deforder = "code";
    // The tag goes with the MediMast table here, where the billing item master above uses ITEM.
    f->setTag("ITEMSTORE");
    f->show();
    activate(f);
    // Gives each opening line as bill number, quantity, rate and amount. QString::number drops
    // trailing zeros, so 12.0 reads as "12".
    auto openingLines = [this] {
        QStringList out;
        db::Recordset rs;
        rs.open("select billno, qty, rate, amt from StoreBillTr where icode = 'SI1' and tc = 'IO'", conn());
        while (!rs.eof()) {
            out << rs.value(0).toString().trimmed() + " " + QString::number(rs.value(1).toDouble()) + " " +
                       QString::number(rs.value(2).toDouble()) + " " + QString::number(rs.value(3).toDouble());
            rs.moveNext();
        }
        return out;
    };

    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "SI1"));
    masters::setControlText(f->fieldControl("name"), "Store Item");
    masters::setControlText(f->fieldControl("opbal"), "12");
    masters::setControlText(f->fieldControl("prate"), "2.5");
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    // The counter starts at 100001 and nobody holds the next number here, so it is used at once.
    EXPECT_EQ(scalar("select barcode from MediMast where code = 'SI1'").toString().trimmed(), "100002");
    // The amount is quantity times purchase rate: 12 times 2.5 is 30.
    EXPECT_EQ(openingLines(), QStringList{"OPBAL 12 2.5 30"});

    // 10 issued since: the opening cannot be cut below them, to 2 or to
    // nothing; the refusal is told once, after the rollback, and the item and
    // its stock stay as they were.
    itemtr issue;
    issue.billno = "DI1";
    issue.tc = "DI";
    issue.ri = "I";
    issue.Icode = "SI1";
    issue.QTY = 10;
    // The issue is booked in the same store as the opening line, so it draws on those 12.
    issue.gcode = scalar("select gcode from StoreBillTr where icode = 'SI1' and tc = 'IO'").toString();
    issue.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    QString issueTc;
    vqCOMMON::postItemVoucher({issue}, issueTc, &conn());
    // Adds up the item's lines, each with the sign its kind of voucher has: 12 opening less 10
    // issued leaves 2.
    const auto stockOf = [this] {
        return scalar(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                      + QStringLiteral(") from StoreBillTr where icode = 'SI1'"))
            .toDouble();
    };
    // An opening of 2 would leave the stock at 8 below zero, and 0 would leave it at 10 below. The
    // second is a case of its own, because there the old line goes and no new one takes its place.
    for (const char* cut : {"2", "0"}) {
        SCOPED_TRACE(cut);
        // Reads the records again, so each round starts from what is stored and not from the
        // figure refused before.
        f->OPENRECORDSETFORM();
        f->showRecord("SI1");
        pickInList("SI1");
        vqtest::Keyboard::pressButton(f->button("List"));
        vqtest::Keyboard::pressButton(f->button("Edit"));
        ASSERT_TRUE(f->inEntry());
        masters::setControlText(f->fieldControl("opbal"), cut);
        script().clearRecords();
        vqtest::Keyboard::pressButton(f->button("OK"));
        EXPECT_TRUE(f->inEntry());
        // One message only: a refusal repeated by an outer step of the save would make it two.
        ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
        EXPECT_TRUE(messages().first().contains("must be less than or equals to the available Quantity"))
            << messages().first().toStdString();
        // The line, the item's own figure and the stock are all checked, since the save changes
        // the first two and the third follows from them.
        EXPECT_EQ(openingLines(), QStringList{"OPBAL 12 2.5 30"});
        EXPECT_DOUBLE_EQ(scalar("select opbal from MediMast where code = 'SI1'").toDouble(), 12);
        EXPECT_DOUBLE_EQ(stockOf(), 2);
        // The refused save left the form in entry; the next round can only start from a form that
        // is not.
        vqtest::Keyboard::pressButton(f->button("Cancel"));
        script().clearRecords();
    }
    // With the issue gone nothing depends on the opening any more, so the same cut to 0 can now be
    // saved.
    ASSERT_TRUE(vqCOMMON::deleteItemVoucher("DI1", "DI", QString(), &conn()));

    // Saved again with no opening quantity: the old line goes and none is written.
    f->OPENRECORDSETFORM();
    f->showRecord("SI1");
    pickInList("SI1");
    vqtest::Keyboard::pressButton(f->button("List"));
    vqtest::Keyboard::pressButton(f->button("Edit"));
    ASSERT_TRUE(f->inEntry());
    masters::setControlText(f->fieldControl("opbal"), "0");
    vqtest::Keyboard::pressButton(f->button("OK"));
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    EXPECT_TRUE(openingLines().isEmpty());

    // A blank code is refused before anything is written.
    vqtest::Keyboard::pressButton(f->button("New"));
    // The key is blanked in the control itself, and the save routine is called without the OK
    // button, so the refusal must come from that routine.
    masters::setControlText(f->fieldControl("CODE"), "");
    script().clearRecords();
    // "R" is the refusal.
    EXPECT_EQ(first::saveStoreItem(f), "R");
    EXPECT_EQ(messages(), QStringList{"Cannot leave CODE empty"});
    vqtest::Keyboard::pressButton(f->button("Cancel"));
}

// A barcode series that has run out asks for a new start before the save's
// transaction opens (a box with it open would block every other desk); the
// item is saved with the number typed, and the series goes on from there.
TEST_F(ItemSaveTest, BarcodeSeriesRunOutIsAskedBeforeTheSave)
{
    setSetting("sygmbar", "Y");
    // "X" has no number to raise, and an item holds it already.
    conn().execute("update ccounter set cvalue = 'X' where code = 'BAR'");
    // With X taken by SI0 the counter's present value is no use either, so the save has to ask for
    // a number.
    conn().execute("insert into MediMast (code, name, barcode) values ('SI0', 'Taken', 'X')");
    auto* f = new masters::dbformgrid();
    common::addFieldSpec(f->fldcoll, "Code", "CODE", true, true);
    common::addFieldSpec(f->fldcoll, "Name", "name", false, true);
    common::addFieldSpec(f->fldcoll, "Barcode", "barcode", false, true);
    common::addColumnCaption(f->rsFields, "*");
    f->TabName = "MediMast";
    f->deforder = "code";
    f->setTag("ITEMSTORE");
    f->show();
    activate(f);
    // Two rounds over one entry. The first presses New, fills the form and saves with the input
    // box cancelled; the second presses OK again on the same unsaved entry, with a number ready.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        vqtest::Keyboard::pressButton(f->button(answer ? "OK" : "New"));
        if (!answer) {
            ASSERT_TRUE(enterField(f, "CODE", "SI2"));
            masters::setControlText(f->fieldControl("name"), "Second");
            // Queued before OK is pressed, because the input box opens inside that press.
            script().cancelInput();
            script().clearRecords();
            vqtest::Keyboard::pressButton(f->button("OK"));
            // The form must still be in entry, as the second round saves what was typed in this
            // one.
            EXPECT_TRUE(f->inEntry());
            // Two messages: the request for a new series, then the notice that none was given.
            EXPECT_EQ(messages(), (QStringList{"Sorry no new BArcode number can be generated in the current series, "
                                               "Please provide me a new series",
                                               "No new barcode number was given"}));
            EXPECT_EQ(scalar("select count(*) from MediMast where code = 'SI2'").toInt(), 0);
            // Kept ready for the press of OK in the next round.
            script().answerInput("500001");
            script().clearRecords();
        }
    }
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    // The number typed is used as it is for this item, not raised first.
    EXPECT_EQ(scalar("select barcode from MediMast where code = 'SI2'").toString().trimmed(), "500001");
    // The counter moves to the typed number, so later items are numbered on from 500001.
    EXPECT_EQ(scalar("select cvalue from ccounter where code = 'BAR'").toString().trimmed(), "500001");
}
