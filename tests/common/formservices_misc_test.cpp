// Progress window, computer name and address, bill-grid columns, keyboard
// services and the grid services of the entry forms.
#include "dataaccess_fixture.h"

#include "controls/formservices.h"
#include "common/gridcolumns.h"
#include "common/hostinfo.h"
#include "common/keyboard.h"
#include "controls/msgform.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/ui/VqForm.h"
#include "QtPrinters.h"
#include "TestWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using datest::DataAccessTest;

// The captions depend on what the caller has set by the time the form is shown: without a table
// name Label1 keeps the general line, and without a footer the footer label stays hidden.
TEST(MsgForm, LoadShowsTheImportLineAndTheFooterOnlyWhenGiven)
{
    common::msgform f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Working....");
    EXPECT_EQ(f.Label1->text(), "Importing Table ...");
    EXPECT_TRUE(f.lblftrcap->isHidden());
    f.Label1->setText("Creating Index on item With Name item_code");
    f.refresh();
    // Looking the label up by object name must reach the same widget as the Label1 member, and the
    // text set by the caller must survive refresh().
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(), "Creating Index on item With Name item_code");

    // Opened by name, as the index upkeep does.
    const bool wasThere = ui::formRegistry().contains("msgform");
    // The form registry is shared by the whole test program, so the entry is removed again below
    // unless it was there before.
    common::registerMsgForm();
    std::unique_ptr<QWidget> byName(ui::createForm("msgform"));
    ASSERT_NE(qobject_cast<common::msgform*>(byName.get()), nullptr);
    if (!wasThere)
        ui::formRegistry().remove("msgform");

    // A footer made of blanks counts as no footer.
    for (const auto& [footer, shown] : {std::pair{QString("   "), false}, std::pair{QString("Please wait"), true}}) {
        common::msgform g;
        // Name and footer are set before show(), and the table name appears in capitals: itemmast
        // gives ITEMMAST.
        g.tName = "itemmast";
        g.ftrcaption = footer;
        g.show();
        EXPECT_EQ(g.Label1->text(), "Importing Table ITEMMAST...");
        EXPECT_EQ(!g.lblftrcap->isHidden(), shown);
        if (shown)
            EXPECT_EQ(g.lblftrcap->text(), footer);
    }
}

// The first checks use the real computer; the rest replace the three lookup functions, so the
// outcome no longer depends on the machine or its network.
TEST(HostInfo, NameAndAddressAndTheirFailures)
{
    ui::ScriptedDialogsScope dialogs;
    // The real computer: a name, and an address in dotted form.
    EXPECT_FALSE(common::getHostName().isEmpty());
    // A computer without a network may give no address, so the form is checked only when there is
    // one.
    const QString ip = common::getIpAddressSafe();
    if (!ip.isEmpty())
        EXPECT_TRUE(QHostAddress(ip).protocol() == QAbstractSocket::IPv4Protocol) << ip.toStdString();

    common::HostLookup fake;
    fake.hostName = [] { return QString("ward-pc"); };
    fake.resolve = [](const QString&) {
        // The IPv6 address comes first on purpose: it has to be skipped, and of the two IPv4
        // addresses the earlier one wins.
        return QList<QHostAddress>{QHostAddress("fe80::1"), QHostAddress("10.0.0.5"), QHostAddress("192.168.1.20")};
    };
    // This address differs from the resolved ones, so a result shows which source it came from.
    fake.interfaceAddresses = [] { return QList<QHostAddress>{QHostAddress("192.168.9.9")}; };
    {
        // The replacement belongs to the scope object, so each block below sets up its own lookup.
        common::HostLookupScope scope(fake);
        EXPECT_EQ(common::getHostNameSafe(), "ward-pc");
        EXPECT_EQ(common::getIpAddressSafe(), "10.0.0.5");   // the first IPv4 address listed
    }
    {   // A name that resolves to loopback only: the computer's network address.
        auto loop = fake;
        loop.resolve = [](const QString&) { return QList<QHostAddress>{QHostAddress("127.0.1.1")}; };
        common::HostLookupScope scope(loop);
        EXPECT_EQ(common::getIpAddress(), "192.168.9.9");
    }
    // Falling back from loopback to the interface address is a normal path and must not show a
    // message.
    EXPECT_TRUE(dialogs->messages().isEmpty());
    {   // A name that does not resolve: message and empty address; the name still comes.
        auto unresolved = fake;
        // The interface address is still available in this copy, yet the result is empty: the
        // fallback serves a loopback answer, not a name without any address.
        unresolved.resolve = [](const QString&) { return QList<QHostAddress>{}; };
        common::HostLookupScope scope(unresolved);
        EXPECT_EQ(common::getIpAddress(), "");
        EXPECT_EQ(dialogs->messages().last(), "Windows Sockets are not responding. Unable to successfully get Host Name.");
        EXPECT_EQ(common::getHostName(), "ward-pc");
    }
    {   // No name at all: both give an empty text after their message.
        auto none = fake;
        none.hostName = [] { return QString(); };
        common::HostLookupScope scope(none);
        EXPECT_EQ(common::getHostName(), "");
        // This message has two blanks after "occurred." while the one from getIpAddress has one;
        // the texts are compared exactly.
        EXPECT_EQ(dialogs->messages().last(), "Windows Sockets error 0 has occurred.  Unable to successfully get Host Name.");
        EXPECT_EQ(common::getIpAddress(), "");
        EXPECT_EQ(dialogs->messages().last(), "Windows Sockets error 0 has occurred. Unable to successfully get Host Name.");
    }
    {   // An unexpected failure is logged, not shown.
        auto broken = fake;
        // Just the name lookup throws, yet the address comes back empty too, because finding the
        // address starts from the name.
        broken.hostName = []() -> QString { throw vb::Error(7, "Out of memory"); };
        common::HostLookupScope scope(broken);
        const int shown = dialogs->messages().size();
        EXPECT_EQ(common::getHostNameSafe(), "");
        EXPECT_EQ(common::getIpAddressSafe(), "");
        EXPECT_EQ(dialogs->messages().size(), shown);
    }
    EXPECT_EQ(common::hiByte(0x0101), 1);
    EXPECT_EQ(common::loByte(0x0201), 1);
}

// An index of -1 asks for the next zero-based position, while item() counts from 1, so item(2) has
// ColIndex 1. The columns can also be fetched by field name, in any case.
TEST(GridColumns, AddGridColumnNumbersColumnsAndRefusesDuplicateFields)
{
    common::GridBillColumns cols;
    common::addGridColumn(cols, "Item no", "icode", 5, "chkItemValid", "chkItemWhen", "C", -1, true, true, "", -1, true);
    common::addGridColumn(cols, "Description", "descr", 40, "", "", "C", -1, false, true, "name", 1, false);
    // The explicit 0 is kept although the first column already has it; only the field name has to
    // be unique.
    common::addGridColumn(cols, "Qty", "qty", 15, "", "", "N", 0, true, true, "", 0, true);
    common::addGridColumn(cols, "Rate", "rate", 15, "", "", "N", -1, true, true, "", 0, true);
    ASSERT_EQ(cols.count(), 4);
    EXPECT_EQ(cols.item(1).ColIndex, 0);
    EXPECT_EQ(cols.item(2).ColIndex, 1);
    EXPECT_EQ(cols.item(3).ColIndex, 0);   // given explicitly
    // The automatic number follows the count of columns already there (three, so 3), not the
    // explicit index given to the column before.
    EXPECT_EQ(cols.item(4).ColIndex, 3);
    EXPECT_EQ(cols.item("DESCR").cap, "Description");
    EXPECT_EQ(cols.item("descr").itemfld, "name");
    EXPECT_EQ(cols.item("icode").cvalid, "chkItemValid");
    // ICODE and icode are the same key, so the call raises error 457 and the count below stays at
    // 4.
    const vb::Error e = datest::raised([&] {
        common::addGridColumn(cols, "Code again", "ICODE", 5, "", "", "C", -1, true, true, "", -1, true);
    });
    EXPECT_EQ(e.number(), 457);
    EXPECT_EQ(cols.count(), 4);
}

// The keys are the character codes of the digits 1 to 6: 49 gives today at midnight, 50 the
// present moment, 51 the next day, 52 the day before, 53 the first of the month at 0:00 and 54 its
// last day at 23:59. The cases cross a leap February and the turn of the year.
TEST(Keyboard, DateKeys)
{
    // The present moment is passed in, so the expected values do not depend on the clock.
    const QDateTime now(QDate(2024, 7, 9), QTime(8, 15, 30));
    struct Case { QDateTime d; int key; QDateTime want; };
    const Case cases[] = {
        {QDateTime(QDate(2016, 2, 10), QTime(9, 0)), 54, QDateTime(QDate(2016, 2, 29), QTime(23, 59))},
        {QDateTime(QDate(2014, 12, 5), QTime(9, 0)), 54, QDateTime(QDate(2014, 12, 31), QTime(23, 59))},
        {QDateTime(QDate(2014, 5, 17), QTime(15, 30)), 53, QDateTime(QDate(2014, 5, 1), QTime(0, 0))},
        {QDateTime(QDate(2014, 12, 31), QTime(10, 0)), 51, QDateTime(QDate(2015, 1, 1), QTime(10, 0))},
        {QDateTime(QDate(2015, 1, 1), QTime(10, 0)), 52, QDateTime(QDate(2014, 12, 31), QTime(10, 0))},
        {QDateTime(QDate(2015, 1, 1), QTime(10, 0)), 49, QDateTime(QDate(2024, 7, 9), QTime(0, 0))},
        {QDateTime(QDate(2015, 1, 1), QTime(10, 0)), 50, now},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::dateKeyValue(c.d, c.key, now), c.want) << c.key;
    // A key without a date meaning gives an empty optional, which a caller can tell from a date
    // that stays the same.
    EXPECT_FALSE(common::dateKeyValue(now, 55, now).has_value());
}

namespace {

// Qt's tab order follows the order in which the controls are created, so Enter goes from txtCode
// to txtNote; reordering the add calls would change what the tests below expect.
struct frmEntry : ui::VqForm {
    frmEntry()
    {
        setObjectName("frmEntry");
        auto* lay = new QVBoxLayout(this);
        txtCode = add<QLineEdit>("txtCode", lay);
        txtNote = add<QPlainTextEdit>("txtNote", lay);
        dtBill = add<QDateEdit>("dtBill", lay);
        dtBill->setDisplayFormat("dd/MM/yyyy");
        dtBill->setDate(QDate(2016, 2, 10));
        txtName = add<QLineEdit>("txtName", lay);
        cmdSave = add<QPushButton>("cmdSave", lay);
    }
    template <class T>
    T* add(const char* name, QVBoxLayout* lay)
    {
        return vqtest::addNamed<T>(this, name, lay);
    }
    QLineEdit *txtCode, *txtName;
    QPlainTextEdit* txtNote;
    QDateEdit* dtBill;
    QPushButton* cmdSave;
};

} // namespace

class KeyboardDb : public DataAccessTest {};

// The last argument of expandKeyMacro is a bit mask: 1 for Shift, 2 for Ctrl, 4 for Alt, so 3 and
// 6 are combinations.
TEST_F(KeyboardDb, EnterMovesOnAndMacrosTypeStoredTexts)
{
    frmEntry f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    f.txtCode->setText("ABC");
    f.txtCode->setFocus();
    common::enterAsTab(&f, 65);   // not Enter: nothing
    EXPECT_TRUE(f.txtCode->hasFocus());
    // The code -1 counts as Enter, like 13.
    common::enterAsTab(&f, -1);
    EXPECT_TRUE(f.txtNote->hasFocus());
    // setText leaves the caret at the end, position 3, so 1 shows that the move changed it.
    EXPECT_EQ(f.txtCode->cursorPosition(), 1);
    common::enterAsTab(&f, 13);   // multi-line keeps Enter
    EXPECT_TRUE(f.txtNote->hasFocus());
    f.cmdSave->setFocus();
    // A button keeps the focus on Enter too.
    common::enterAsTab(&f, 13);
    EXPECT_TRUE(f.cmdSave->hasFocus());

    // Alt+6 on a date field; Ctrl+6 does nothing.
    f.dtBill->setFocus();
    common::expandKeyMacro(&f, 54, 2);
    EXPECT_EQ(f.dtBill->date(), QDate(2016, 2, 10));
    common::expandKeyMacro(&f, 54, 4);
    EXPECT_EQ(f.dtBill->date(), QDate(2016, 2, 29));

    // Macros: a missing table types nothing and shows nothing.
    f.txtName->setFocus();
    // The table does not exist yet, so the lookup fails here; a key press must not bring up a
    // message for that.
    common::expandKeyMacro(&f, 'K', 2);
    EXPECT_EQ(f.txtName->text(), "");
    EXPECT_TRUE(dialogs->messages().isEmpty());

    makeTable("macrotable", {"cntrl,cntrl char(10) not null", "mkey,mkey char(1) not null", "descr,descr varchar(4000) null"});
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', 'K', 'Keep cool')");
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('CTRL', 'J', 'Jab')");
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', '''', 'quote')");
    // The two modifiers are not alike: Ctrl falls back to a row stored for ALT, but Alt does not
    // accept a row stored for CTRL.
    common::expandKeyMacro(&f, 'K', 2);   // Ctrl+K finds the ALT row
    EXPECT_EQ(f.txtName->text(), "Keep cool");
    f.txtName->clear();
    common::expandKeyMacro(&f, 'J', 4);   // Alt+J does not take the CTRL row
    common::expandKeyMacro(&f, 'K', 3);   // Ctrl+Shift
    common::expandKeyMacro(&f, 'K', 6);   // Ctrl+Alt
    EXPECT_EQ(f.txtName->text(), "");
    common::expandKeyMacro(&f, '\'', 4);  // a quote key is data in the statement
    EXPECT_EQ(f.txtName->text(), "quote");
    f.txtNote->setFocus();
    // A small j finds the row stored under J, and the text also goes into a multi-line box.
    common::expandKeyMacro(&f, 'j', 2);
    EXPECT_EQ(f.txtNote->toPlainText(), "Jab");
}

namespace {
// An entry form that sends its keys through the macros, as the entry forms do.
struct frmMacroKeys : frmEntry {
    // The result tells the form whether the key was used up; returning true keeps it from the
    // focused box, which would otherwise handle it as well.
    bool formKeyDown(QKeyEvent* e) override
    {
        return common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(e), ui::FlexGrid::shiftOf(e->modifiers()));
    }
};
} // namespace

// Sends real key events through the form, unlike the direct calls above, to prove that a macro key
// is not handled twice.
TEST_F(KeyboardDb, MacroKeyIsConsumedByTheFormAndNeverTypedAsWell)
{
    makeTable("macrotable", {"cntrl,cntrl char(10) not null", "mkey,mkey char(1) not null", "descr,descr varchar(4000) null"});
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', 'K', 'wardstock')");
    frmMacroKeys f;
    f.show();
    QApplication::setActiveWindow(&f);
    // Keyboard focus works only in an active window, so the key clicks have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    // Alt+K types the macro and nothing else; Ctrl+K in the middle of a text
    // types it at the caret and keeps what follows (the box's own Ctrl+K
    // would delete to the end of the line).
    f.txtName->setFocus();
    QTest::keyClick(f.txtName, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(f.txtName->text(), "wardstock");
    f.txtName->setText("ab");
    // With the caret at 1 the macro lands between the two letters: a, wardstock, b.
    f.txtName->setCursorPosition(1);
    QTest::keyClick(f.txtName, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(f.txtName->text(), "awardstockb");

    // A key without a macro stays the box's: Alt+Q is typed as the box types it.
    f.txtCode->setFocus();
    const QString before = f.txtCode->text();
    EXPECT_FALSE(common::expandKeyMacro(&f, 'Q', 4));
    EXPECT_EQ(f.txtCode->text(), before);

    // A date key sets the date once; the digit does not reach the date box.
    f.dtBill->setFocus();
    // Alt+3 is the next-day key: 10 February becomes 11 February. Handling it twice would give the
    // 12th. The event goes to the widget that has the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(f.dtBill->date(), QDate(2016, 2, 11));
}

// editGridCell works on the grid's current cell, so setRowCol has to come first. What a key does
// depends on the editor: a text box adds the character to the cell's text, a combo box takes the
// text alone, and a date box accepts digits but not letters.
TEST_F(KeyboardDb, EditGridCellFillsAndPlacesTheFormsEditor)
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* fg = new ui::FlexGrid(&form);
    lay->addWidget(fg);
    fg->setRows(4);
    fg->setCols(3);
    fg->setTextMatrix(1, 1, "12 ");
    auto* txtEdit = new QLineEdit(&form);
    txtEdit->hide();
    auto* dtEdit = new QDateEdit(&form);
    dtEdit->hide();
    auto* cmbEdit = new QComboBox(&form);
    cmbEdit->setEditable(true);
    cmbEdit->hide();
    auto* other = new QPlainTextEdit(&form);
    other->hide();
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    fg->setRowCol(1, 1);

    // Key 13 opens the editor without typing anything: "12 " is trimmed to "12" and the caret
    // stands behind it, at 2.
    common::editGridCell(*fg, txtEdit, 13);
    EXPECT_EQ(txtEdit->text(), "12");
    EXPECT_TRUE(txtEdit->isVisible());
    EXPECT_EQ(ui::tag(txtEdit), "1");
    EXPECT_EQ(txtEdit->cursorPosition(), 2);
    // cellRect counts from the grid's corner, but the editor is a child of the form, so the grid's
    // position is added.
    const QRect cell = fg->cellRect(1, 1).translated(fg->pos());
    EXPECT_EQ(txtEdit->geometry().topLeft(), cell.topLeft());
    // At 15 twips to the pixel, 42 twips are 2.8 pixels, rounded to 3.
    EXPECT_EQ(txtEdit->width(), cell.width() + 3);   // 42 twips wider

    common::editGridCell(*fg, txtEdit, '5');
    EXPECT_EQ(txtEdit->text(), "125");   // a plain text box types on after the cell's trimmed text
    common::editGridCell(*fg, cmbEdit, '5');
    // The combo box keeps the trailing blank that the text box trims, and the key 5 is not added.
    EXPECT_EQ(cmbEdit->currentText(), "12 ");
    // Any other control without a text: the failure reaches the caller.
    EXPECT_EQ(datest::raised([&] { common::editGridCell(*fg, other, 13); }).number(), 438);
    fg->setRowCol(2, 2);
    common::editGridCell(*fg, dtEdit, 13);
    // The cell at 2,2 is empty, so the date box starts from the server's date.
    EXPECT_EQ(dtEdit->date(), common::getServerDate().date());
    // Day and month could be swapped in this text; the expected 1 April shows that the day is read
    // first.
    fg->setText("01/04/2014");
    common::editGridCell(*fg, dtEdit, 'x');
    EXPECT_EQ(dtEdit->date(), QDate(2014, 4, 1));
    // A letter is not used: the box shows the cell's date; a digit starts a typed date.
    EXPECT_FALSE(dtEdit->findChild<QLineEdit*>()->text().contains('x')) << dtEdit->findChild<QLineEdit*>()->text().toStdString();
    common::editGridCell(*fg, dtEdit, '7');
    // The typed digit replaces the whole shown date instead of being added to it.
    EXPECT_EQ(dtEdit->findChild<QLineEdit*>()->text(), "7");

    // safeSetFocus: hidden or disabled controls are refused.
    txtEdit->hide();
    EXPECT_FALSE(common::safeSetFocus(txtEdit));
    // Shown again before it is disabled, so the second refusal can come only from the disabled
    // state.
    txtEdit->show();
    txtEdit->setEnabled(false);
    EXPECT_FALSE(common::safeSetFocus(txtEdit));
    txtEdit->setEnabled(true);
    EXPECT_TRUE(common::safeSetFocus(txtEdit));
}

// With false, shading of the odd rows stops early: row 399 is grey and 401 is not. With true it
// goes on to the last row, 999.
TEST(GridServices, ShadeRowsFixRtfAndResizeForm)
{
    ui::FlexGrid g;
    g.setRows(1000);
    g.setCols(2);
    // Shading must leave the current row where it was and drawing switched on; both are checked
    // after the first call.
    g.setRowCol(5, 1);
    common::shadeGridRows(g, false);
    const QColor grey(240, 240, 240);
    EXPECT_EQ(g.cellBackColorAt(1, 0), grey);
    EXPECT_EQ(g.cellBackColorAt(399, 1), grey);
    EXPECT_NE(g.cellBackColorAt(2, 1), grey);
    EXPECT_NE(g.cellBackColorAt(401, 1), grey);
    EXPECT_EQ(g.row(), 5);
    EXPECT_TRUE(g.redraw());
    common::shadeGridRows(g, true);
    EXPECT_EQ(g.cellBackColorAt(999, 0), grey);

    EXPECT_EQ(common::fixRtfUnderline("{\\rtf1 \\ul abc\\ulnone def}"), "{\\rtf1 {\\ul abc\\ulnone} def}");
    EXPECT_EQ(common::fixRtfUnderline("{\\rtf1 \\ul abc}"), "{\\rtf1 \\ul abc}");
    EXPECT_EQ(common::fixRtfUnderline("{\\rtf1 abc}"), "{\\rtf1 abc}");

    QWidget form;
    auto* box = new QLineEdit(&form);
    box->setObjectName("txtCode");
    box->setGeometry(10, 20, 100, 24);
    // Sizes are written in twips and divided by 15 to get pixels, so the form starts at 800 by
    // 466, a size that leaves the controls as they are.
    form.resize(12000 / 15, 7000 / 15);
    common::resizeForm(&form);
    EXPECT_EQ(box->geometry(), QRect(10, 20, 100, 24));
    form.resize(23880 / 15, 15900 / 15);
    common::resizeForm(&form);
    // Position and size both double: 10, 20, 100, 24 becomes 20, 40, 200, 48.
    EXPECT_EQ(box->geometry(), QRect(20, 40, 200, 48));
}
