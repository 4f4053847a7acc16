// The masters' definitions and callbacks: the built screens against golden
// files written from the masters' descriptions, the ledger's settings, and
// the checks and hooks of the groups, bill series and sale-tax masters.
#include "masters_fixture.h"

#include "common/settings.h"
#include "masters/account_group_master.h"
#include "masters/item_group_masters.h"
#include "masters/ledger_master.h"
#include "masters/sale_tax_masters.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Reads a golden file from the test source folder. An unreadable file gives a marker text instead
// of an empty string, so the comparison fails with a visible cause even if the dump itself is
// empty.
QString golden(const char* name)
{
    // VQ_TEST_SOURCE_DIR must be a string literal set by the build, as QStringLiteral takes
    // nothing else.
    QFile f(QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/") +
            QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing golden>");
}

// Line by line, so a difference names its field.
void expectSameLines(const QString& got, const QString& want)
{
    // Empty lines are dropped on both sides, so a trailing newline makes no difference. The
    // reported line number therefore counts non-empty lines and can be lower than the number an
    // editor shows.
    const QStringList g = got.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList w = want.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i)
        EXPECT_EQ((i < g.size() ? g[i] : QStringLiteral("<none>")).toStdString(),
                  (i < w.size() ? w[i] : QStringLiteral("<none>")).toStdString())
            << "line " << i + 1;
}

// Changes a setting in gSettings, where the definitions look it up. An existing row is overwritten
// through the pointer find returns; otherwise a row is added.
void setSetting(const QString& code, const QString& value)
{
    if (common::syprop* row = gSettings.find(code))
        row->varval = value;
    else
        gSettings.add({QString(), value, code});
}

// Keeps the definition's field order, so comparing the result with a list, or taking its last(),
// checks positions as well as names.
QStringList columnsOf(const masters::MasterDefinition& d)
{
    QStringList out;
    for (const masters::FldProps& p : d.fields)
        out << p.FLDNAME;
    return out;
}

} // namespace

TEST_F(MastersTest, BuiltScreensMatchGolden)
{
    // The department form stays open while the ledger form is opened. openFromMenu tells them
    // apart by looking for a visible master that was not there before the command.
    masters::dbformgrid* f = openFromMenu("mnudeptmast");
    ASSERT_NE(f, nullptr);
    expectSameLines(f->screenDump(), golden("masters_department.txt"));

    // The ledger master with the settings rows the start-up inserts.
    masters::dbformgrid* l = openFromMenu("mnuclientmast");
    ASSERT_NE(l, nullptr);
    expectSameLines(l->screenDump(), golden("masters_ledger_default.txt"));
}

// Which optional ledger fields a setting brings, and how each is read.
TEST_F(MastersTest, LedgerSettingsShapeTheFields)
{
    // The count with the start-up settings. With an empty cache the same definition has 19 fields,
    // so those settings bring four more.
    EXPECT_EQ(masters::clientMasterDefinition().fields.count(), 23);

    struct Case {
        const char* key;
        const char* value;
        const char* column;   // the field it brings
        bool shown;
    };
    // The settings are not read alike: " y " with blanks and in lower case turns on sylmaskcatg
    // and SYUTTPNO, while sylmexcise takes "y" but not " Y". Reading them through one common
    // helper would change these results.
    const Case cases[] = {
        {"sylmaskcatg", " y ", "Category", true},  {"sylmaskcatg", "N", "Category", false},
        {"sylmcst", "N", "CSTNO", false},           {"sydruglic", "y", "druglicno", true},
        {"sylmexcise", "y", "cexcise", true},       {"sylmexcise", " Y", "cexcise", false},
        {"SYUTTPNO", " y ", "UPTTNO", true},        {"sycrlimit", "Y", "crdays", true},
        {"sylmtrans", "Y", "PvtMark", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The old value is put back after the case, so each row of the table is tested against the
        // start-up settings and not against what earlier rows left.
        const QString old = common::getTuningValue(QString::fromLatin1(c.key));
        setSetting(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        // The definition is built anew by this call, which is why a setting changed one line
        // earlier already shows.
        EXPECT_EQ(columnsOf(masters::clientMasterDefinition()).contains(QString::fromLatin1(c.column)), c.shown);
        setSetting(QString::fromLatin1(c.key), old);
    }
    // A key missing from the cache hides its fields, as "N" does.
    gSettings.clear();
    const QStringList bare = columnsOf(masters::clientMasterDefinition());
    EXPECT_EQ(bare.size(), 19);
    EXPECT_FALSE(bare.contains("CSTNO"));

    // With adjustment off, "Ask Consignment" joins the row of the balances.
    setSetting("sylmaskconb", "Y");
    const masters::MasterDefinition d = masters::clientMasterDefinition();
    // item counts from 1, so count() - 1 is the last field but one.
    const masters::FldProps& ask = d.fields.item(d.fields.count() - 1);   // before "Sales Man"
    EXPECT_EQ(ask.FLDNAME, "ASKCONS");
    EXPECT_EQ(ask.lft, 4000);
    // Sharing a row means starting at the top the field before it ended on; the field is set apart
    // by its left position.
    EXPECT_EQ(ask.topp, d.fields.item(d.fields.count() - 2).lasttop);
}

TEST_F(MastersTest, LedgerOpeningSideAndEditHook)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("New"));
    QWidget* side = f->fieldControl("opbaldc");
    // The callbacks take the form first and the control second, both wrapped as object arguments.
    // Calling them directly tests the check without any focus change.
    const QVariantList args{masters::objectArg(f), masters::objectArg(side)};
    struct Case {
        const char* typed;
        const char* after;
        bool ok;
    };
    // With an opening balance the side is needed; with none an empty side stands.
    for (const Case& c : {Case{"d", "D", true}, Case{"C", "C", true}, Case{"X", "X", false}, Case{"", "", false},
                          Case{"0:", "", true}, Case{"0:X", "X", false}}) {
        SCOPED_TRACE(c.typed);
        script().clearRecords();
        const QString typed = QString::fromLatin1(c.typed);
        // A case starting with "0:" sets the opening balance to 0 and types what follows the
        // colon; other cases use a balance of 100. So "" is refused with 100, while "0:" types the
        // same empty side and is accepted.
        const bool zero = typed.startsWith(QLatin1String("0:"));
        // The balance has to be in its field before the check runs, since the check reads it from
        // the form to decide whether an empty side may stand.
        masters::setControlText(f->fieldControl("OPBAL"), zero ? QStringLiteral("0") : QStringLiteral("100"));
        masters::setControlText(side, zero ? typed.mid(2) : typed);
        EXPECT_EQ(commfunc::chkopbaldcclient(args), c.ok);
        // A wrong letter stays in the field after the refusal, so the user can see what was typed;
        // "d" comes back as "D".
        EXPECT_EQ(masters::controlText(side), c.after);
        EXPECT_EQ(script().messages().size(), c.ok ? 0 : 1);
        if (!c.ok)
            EXPECT_EQ(script().lastMessage().text, "Opening Balance can only be (D)ebit/(C)redit");
    }
    // Through the form: a refused side keeps the focus.
    ASSERT_TRUE(enterField(f, "CODE", "LEDG1"));
    // The last case above left the opening balance at 0, so "Q" is refused for being a wrong
    // letter, not for a missing side.
    EXPECT_FALSE(enterField(f, "opbaldc", "Q"));
    EXPECT_TRUE(enterField(f, "opbaldc", "c"));
    EXPECT_EQ(f->fieldText("opbaldc"), "C");
    // Disabled: accepted unchanged.
    side->setEnabled(false);
    // An enabled side would refuse "x" even with a balance of 0. Here it is neither refused nor
    // turned into a capital.
    masters::setControlText(side, "x");
    EXPECT_TRUE(commfunc::chkopbaldcclient(args));
    EXPECT_EQ(masters::controlText(side), "x");
    // Drops the LEDG1 entry, so it cannot add to the client count taken below.
    vqtest::Keyboard::pressButton(f->button("Cancel"));

    EXPECT_EQ(commfunc::chkEDITCLIENT({masters::objectArg(f), QVariant()}), "C");
    // The ledger's save writes the account itself.
    const int before = scalar("select count(*) from client").toInt();
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "NEWAC"));
    // OK checks every field first: the group and the side must stand.
    masters::setControlText(f->fieldControl("grp"), scalar("select min(code) from pgroup").toString().trimmed());
    masters::setControlText(f->fieldControl("opbaldc"), "D");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    // The messages are printed on failure, because a refused save shows itself here just as a form
    // still in entry.
    EXPECT_FALSE(f->inEntry()) << script().messages().join("|").toStdString();
    EXPECT_EQ(scalar("select count(*) from client").toInt(), before + 1);
}

TEST_F(MastersTest, PrefixPickerOnlyForAnEmptyField)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("New"));
    QWidget* name = f->fieldControl("NAME");
    const QVariantList args{masters::objectArg(f), masters::objectArg(name)};
    masters::setControlText(name, "ABC");
    // No list has been scripted at this point, so the unchanged text shows that the callback left
    // the field alone.
    commfunc::chkwhencodeCLIENT(args);   // text present: nothing opens
    EXPECT_EQ(masters::controlText(name), "ABC");

    const QString prefix = scalar("select min(code) from premas").toString().trimmed();
    // An empty code tells pickInList to press Esc, so without a prefix in premas the steps below
    // would test the cancel path instead.
    ASSERT_FALSE(prefix.isEmpty());
    QString caption;
    // The caption is filled in when the list opens. If no list came up it would stay empty, and
    // the check on it would fail.
    pickInList(prefix, &caption);
    // Blanks alone count as an empty field, so the picker opens here too.
    masters::setControlText(name, "   ");
    commfunc::chkwhencodeCLIENT(args);
    EXPECT_EQ(caption, "Choose Prefix...");
    EXPECT_EQ(masters::controlText(name).trimmed(), prefix);
}

TEST_F(MastersTest, AccountGroupChecksAndDeletes)
{
    masters::dbformgrid* f = openFromMenu("mnucgrpmast");
    ASSERT_NE(f, nullptr);

    // Blank code and sub group: the code's own check refuses it first, and
    // the focus goes there.
    vqtest::Keyboard::pressButton(f->button("New"));
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    // The full message list is compared, trailing space included, so a second complaint about the
    // sub group would fail the test.
    EXPECT_EQ(script().messages(), QStringList({"Cannot enter blank value here "}));
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(f->focusWidget(), f->fieldControl("CODE"));

    // A sub group that is no fixed group is chosen among the fixed ones.
    ASSERT_TRUE(enterField(f, "CODE", "MEDSUP"));
    ASSERT_TRUE(enterField(f, "NAME", "Medical suppliers"));
    QString caption;
    pickInList("CREDITOR", &caption);
    // The focus moves on although NOSUCH is no group, because the choice from the list has
    // replaced it by then.
    EXPECT_TRUE(enterField(f, "subgrp", "NOSUCH"));
    EXPECT_EQ(caption, "Choose Group...");
    EXPECT_EQ(f->fieldText("subgrp").trimmed(), "CREDITOR");
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(scalar("select subgrp from pgroup where code = 'MEDSUP'").toString().trimmed(), "CREDITOR");
    // A group added here is not marked as fixed, which lets the last delete case below remove it.
    EXPECT_EQ(scalar("select fixed from pgroup where code = 'MEDSUP'").toString().trimmed(), "");

    // Leaving the list with Esc empties the sub group, which the save refuses.
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "OTHER"));
    pickInList(QString());
    // Leaving the field is accepted even though it is now empty; the refusal comes at the save.
    EXPECT_TRUE(enterField(f, "subgrp", "NOSUCH"));
    EXPECT_EQ(f->fieldText("subgrp").trimmed(), "");
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    // NAME was left blank in this entry, yet the sub group is the one complaint.
    EXPECT_EQ(script().messages(), QStringList({"Cannot leave sub group empty"}));
    vqtest::Keyboard::pressButton(f->button("Cancel"));

    // Deletes, through the delete hook.
    struct Case {
        const char* code;
        ui::MsgResult answer;
        const char* refusal;   // nullptr: no refusal
        bool gone;
    };
    // The order matters for MEDSUP, the group saved above: answering No must leave the row, which
    // the Yes case then deletes.
    const Case cases[] = {
        {"CASH", ui::MsgResult::Yes, "Cannot Delete this Group, as this is referred in Ledgers ", false},
        {"LOAN", ui::MsgResult::Yes, "Cannot Delete this Group, as this is Fixed", false},
        {"MEDSUP", ui::MsgResult::No, nullptr, false},
        {"MEDSUP", ui::MsgResult::Yes, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The helper deletes the old form and puts the new one into f. Its ASSERTs return from the
        // helper alone, so the wrapper is needed to stop this test as well.
        ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnucgrpmast", c.code, c.answer));
        const QStringList m = script().messages();
        // Guards the call of first() below, which needs a non-empty list.
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.first(), QStringLiteral("Are you sure you want to delete ") + c.code);
        // The refusal is said once, after the question; no vaguer box after it.
        if (c.refusal)
            EXPECT_EQ(m, QStringList({QStringLiteral("Are you sure you want to delete ") + c.code,
                                      QString::fromLatin1(c.refusal)}));
        else
            EXPECT_EQ(m.size(), 1) << m.join("|").toStdString();
        EXPECT_EQ(scalar("select count(*) from pgroup where code = ?", {QString::fromLatin1(c.code)}).toInt(),
                  c.gone ? 0 : 1);
    }
}

TEST_F(MastersTest, BillSeriesCodesStayUnique)
{
    // Both rows go in before the form opens. A1 is the code that is taken, B1 the row that is
    // edited later.
    conn().execute("insert into billseries (code, name, tc, cashcredit) values ('A1', 'First', 'SA', 'C')");
    conn().execute("insert into billseries (code, name, tc, cashcredit) values ('B1', 'Second', 'SA', 'C')");
    masters::dbformgrid* f = openByName("common.showBillSeriesMaster");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Bill Series");
    // tcmaster has rows: the TC field looks codes up there.
    EXPECT_EQ(f->fieldOf("tc")->cvalidate, "chkTcTcmaster");
    // The comparison is by exact text, so the mixed case of the table name is part of what is
    // checked.
    EXPECT_EQ(f->fieldOf("tc")->mtable, "TCMaSTER");

    // A blank TC opens no list; a known one stays.
    vqtest::Keyboard::pressButton(f->button("New"));
    EXPECT_TRUE(enterField(f, "tc", ""));
    EXPECT_TRUE(enterField(f, "tc", "PU"));
    EXPECT_EQ(f->fieldText("tc").trimmed(), "PU");
    // A blank or taken code is refused at the save.
    script().clearRecords();
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(script().lastMessage().text, "Cannot leave CODE empty");
    EXPECT_TRUE(f->inEntry());
    ASSERT_TRUE(enterField(f, "CODE", "A1"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_EQ(script().lastMessage().text, "This value A1 already exists ");
    EXPECT_TRUE(f->inEntry());
    ASSERT_TRUE(enterField(f, "CODE", "C1"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    EXPECT_EQ(scalar("select tc from billseries where code = 'C1'").toString().trimmed(), "PU");

    // Editing B1 onto A1 is refused; onto a free code, only B1 changes.
    pickInList("B1");
    vqtest::Keyboard::pressButton(f->button("List"));
    // Makes sure the list has brought up B1, as Edit works on the record the form shows.
    ASSERT_EQ(f->fieldText("CODE").trimmed(), "B1");
    vqtest::Keyboard::pressButton(f->button("Edit"));
    // The code can be changed while editing here, unlike in the department master, whose code
    // field is disabled then. That is why the uniqueness check has to cover edits too.
    ASSERT_TRUE(enterField(f, "CODE", "A1"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    // The refused save leaves the edit open, so D1 can be typed next without pressing Edit again.
    EXPECT_TRUE(f->inEntry());
    EXPECT_EQ(scalar("select name from billseries where code = 'A1'").toString().trimmed(), "First");
    ASSERT_TRUE(enterField(f, "CODE", "D1"));
    vqtest::Keyboard::pressButton(f->button("OK"));
    EXPECT_FALSE(f->inEntry());
    // The name "Second" under D1 shows that the row of B1 was changed and no new one inserted.
    EXPECT_EQ(scalar("select name from billseries where code = 'D1'").toString().trimmed(), "Second");
    EXPECT_EQ(scalar("select name from billseries where code = 'A1'").toString().trimmed(), "First");
    // The three rows are A1, C1 added above, and D1, which was B1.
    EXPECT_EQ(scalar("select count(*) from billseries").toInt(), 3);

    // Without rows in tcmaster the TC field is free text.
    conn().execute("delete from tcmaster");
    // The field's lookup is settled when the master opens, so a second form is opened after
    // tcmaster has been emptied.
    masters::dbformgrid* g = openByName("common.showBillSeriesMaster");
    EXPECT_TRUE(g->fieldOf("tc")->cvalidate.isEmpty());
    EXPECT_TRUE(g->fieldOf("tc")->mtable.isEmpty());
}

TEST_F(MastersTest, SaleTaxTypeAndFormChecks)
{
    // F1 serves twice: as the known code for Form3, and as the row the form master must refuse to
    // delete at the end.
    conn().execute("insert into salemaster (code, name) values ('F1', 'Form one')");
    masters::dbformgrid* f = openFromMenu("mnuSaleTaxCat");
    ASSERT_NE(f, nullptr);
    // One string carries the check, its query and the caption of its list, so it is compared
    // whole, separators included.
    EXPECT_EQ(f->fieldOf("SLCODE")->cvalidate,
              "chkfd{S||CODE|CLIENT|select * from CLIENT|NAME|CODE`NAME|||Choose Ledger Code..");
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "VAT5"));
    const QString typeMessage = "Please enter one of the following :-  C (for Central) or L (for Local)or T(for Tax "
                                "Paid) or E(for Exports)or F(for Sale Transfer)";
    struct Case {
        const char* typed;
        bool ok;
        const char* after;
    };
    for (const Case& c : {Case{"l", true, "L"}, Case{"F", true, "F"}, Case{"X", false, ""}, Case{"", false, ""}}) {
        SCOPED_TRACE(c.typed);
        script().clearRecords();
        EXPECT_EQ(enterField(f, "Type", QString::fromLatin1(c.typed)), c.ok);
        // A refused type is emptied, so "X" leaves "". The ledger's opening side and the item
        // group's main flag keep the wrong letter instead.
        EXPECT_EQ(f->fieldText("Type"), c.after);
        if (!c.ok)
            EXPECT_EQ(script().lastMessage().text, typeMessage);
        // A refusal leaves the focus on Type, so a valid C is put there before the test goes on to
        // other fields.
        if (!c.ok)
            masters::setControlText(f->fieldControl("Type"), "C");
    }

    // Form fields: blank and known codes stand; others open the list.
    script().clearRecords();
    EXPECT_TRUE(enterField(f, "Form3", ""));
    EXPECT_TRUE(enterField(f, "Form3", "F1"));
    EXPECT_TRUE(script().records().empty());
    QString caption;
    pickInList("F1", &caption);
    EXPECT_TRUE(enterField(f, "Form3", "ZZ"));
    EXPECT_EQ(caption, "Choose Sale Tax Form Type...");
    EXPECT_EQ(f->fieldText("Form3").trimmed(), "F1");

    // "Is VAT type" reaches chkYesNo whatever the case of its name.
    EXPECT_FALSE(enterField(f, "isvat", "Q"));
    EXPECT_TRUE(enterField(f, "isvat", "y"));
    EXPECT_EQ(f->fieldText("isvat"), "Y");
    vqtest::Keyboard::pressButton(f->button("Cancel"));

    // The form master's delete asks and then refuses.
    masters::dbformgrid* g = openFromMenu("mnuSaleTaxFormMast");
    ASSERT_NE(g, nullptr);
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::pressButton(g->button("Delete"));
    // The one row is F1, still there although the question was answered with Yes.
    EXPECT_EQ(scalar("select count(*) from salemaster").toInt(), 1);
}

// A validate callback that no library has refuses the value.
TEST_F(MastersTest, MissingValidateCallbackRefuses)
{
    masters::dbformgrid* f = openFromMenu("mnuSaleTaxCat");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "VAT5"));
    // The callback is taken out after the form has opened. The refusal that follows shows that the
    // form looks it up by name when the field is left, not when it is built.
    ui::callbackRegistry().remove("chktypesaletax");
    // "C" is a valid type, so the missing callback is the one thing that can refuse it.
    EXPECT_FALSE(enterField(f, "Type", "C"));
    // Puts the callback back into the shared registry; the form already open finds it again at the
    // next entry.
    masters::registerMasters();
    EXPECT_TRUE(enterField(f, "Type", "C"));
    vqtest::Keyboard::pressButton(f->button("Cancel"));
}

TEST_F(MastersTest, ItemGroupMainFlagLookupAndDelete)
{
    masters::dbformgrid* f = openFromMenu("mnuigrpmast");
    ASSERT_NE(f, nullptr);
    // Grp Type offers the group types.
    auto* types = qobject_cast<QComboBox*>(f->fieldControl("typegrp"));
    ASSERT_NE(types, nullptr);
    QStringList offered;
    for (int i = 0; i < types->count(); ++i)
        offered << types->itemText(i).trimmed();
    // Sorted, so the test does not depend on the order in which the combo box lists the types.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"ASSETS", "CONSUMABLE", "MEDICINE"}));

    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "TABS"));
    ASSERT_TRUE(enterField(f, "NAME", "Tablets"));
    QWidget* mainGrp = f->fieldControl("sgrp");
    // A main group is its own main group: "Y" copies the code TABS into sgrp and locks that field.
    // The code must therefore be entered before the flag; "n" unlocks the field again.
    EXPECT_TRUE(enterField(f, "ismain", "y"));
    EXPECT_EQ(f->fieldText("ismain"), "Y");
    EXPECT_EQ(f->fieldText("sgrp").trimmed(), "TABS");
    EXPECT_FALSE(mainGrp->isEnabled());
    EXPECT_TRUE(enterField(f, "ismain", "n"));
    EXPECT_TRUE(mainGrp->isEnabled());
    script().clearRecords();
    EXPECT_FALSE(enterField(f, "ismain", "x"));
    EXPECT_EQ(script().lastMessage().text, "Please enter Y/N");
    // The letter is turned into a capital even when it is refused, and it stays in the field.
    EXPECT_EQ(f->fieldText("ismain"), "X");
    EXPECT_TRUE(enterField(f, "ismain", ""));

    vqtest::Keyboard::pressButton(f->button("Cancel"));
    // The form is not reopened after these inserts, so the list below has to read the table when
    // it opens in order to offer USED.
    conn().execute("insert into igroup (code, name, ismain) values ('USED', 'Used group', 'Y')");
    conn().execute("insert into igroup (code, name, ismain) values ('FREE', 'Free group', 'Y')");

    // Entering Main Grp with text that is no group opens the list; a
    // group's code stays without one.
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "CAPS"));
    mainGrp = f->fieldControl("sgrp");
    // The text is set without moving the focus, because this list opens when the field is entered,
    // not when it is left.
    masters::setControlText(mainGrp, "NOPE");
    QString caption;
    pickInList("USED", &caption);
    focusField(f, "sgrp");
    EXPECT_EQ(caption, "Choose Item Group...");
    EXPECT_EQ(f->fieldText("sgrp").trimmed(), "USED");
    script().clearRecords();
    ASSERT_TRUE(enterField(f, "sgrp", "FREE"));
    // Enters the field again, now holding FREE, so that its callback runs on a known group and
    // must stay silent.
    focusField(f, "sgrp");
    EXPECT_EQ(f->fieldText("sgrp").trimmed(), "FREE");
    EXPECT_TRUE(script().records().empty());
    vqtest::Keyboard::pressButton(f->button("Cancel"));
    // A row in item blocks the delete of its group, while one in MediMast does not: USED stays and
    // FREE goes.
    conn().execute("insert into item (code, name, grp) values ('IT1', 'Item one', 'USED')");
    conn().execute("insert into MediMast (code, name, igrp) values ('M1', 'Store item', 'FREE')");

    struct Case {
        const char* code;
        ui::MsgResult answer;
        bool refused;
        bool gone;
    };
    // FREE is tried with No first, since the Yes case removes the row.
    const Case cases[] = {{"USED", ui::MsgResult::Yes, true, false},
                          {"FREE", ui::MsgResult::No, false, false},
                          {"FREE", ui::MsgResult::Yes, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnuigrpmast", c.code, c.answer));
        EXPECT_EQ(script().messages().contains(
                      "Cannot Delete this Item Group, as this is referred in Transactions "),
                  c.refused);
        EXPECT_EQ(scalar("select count(*) from igroup where code = ?", {QString::fromLatin1(c.code)}).toInt(),
                  c.gone ? 0 : 1);
    }
}

TEST_F(MastersTest, QuickItemGroupMasterFields)
{
    EXPECT_EQ(columnsOf(masters::quickItemGroupMasterDefinition()),
              QStringList({"CODE", "NAME", "ismain", "sgrp"}));
    // The excise field needs its column, which the schema does not make.
    setSetting("syisexigbas", "Y");
    // The setting alone changes nothing: without the column the count stays at 4.
    EXPECT_EQ(masters::quickItemGroupMasterDefinition().fields.count(), 4);
    conn().execute("alter table igroup add exdutperc float");
    // The next build of the definition finds the new column and puts the excise field at the end,
    // after sgrp.
    EXPECT_EQ(columnsOf(masters::quickItemGroupMasterDefinition()).last(), "exdutperc");
}
