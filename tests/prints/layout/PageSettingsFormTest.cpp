// The page settings form offscreen: a layout changed, saved, read back by a
// new window and followed by the purchase order print; the field checks,
// the column grid and a refused save.
#include "LayoutTestEnv.h"
#include "Keyboard.h"

#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "prints/layout/billpageset.h"
#include "prints/text/register_textprint.h"
#include "prints/text/storedocprint.h"
#include "reports/DocPrintOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Drives the form as a user would, through child widgets found by object name, and judges it by a
// second window, by the rows in storepageset and billpos, or by the printed text. Renaming a
// widget on the form breaks these tests at run time, not at compile time.
class PageSettingsTest : public layouttest::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        layouts::registerLayoutForms();
        textprint::registerTextPrints();
        reports::registerDocPrintOpener(QStringLiteral("cmnform.printBillCrystal"), {});
        // Clearing the code first lets the insert work whether or not a supplier S001 is already
        // there.
        conn().execute(QStringLiteral("delete from client where code = 'S001'"));
        conn().execute(QStringLiteral("insert into client (code, name, addr1, addr2, CSTNO, druglicno) values "
                                      "('S001', 'Mehta Pharma', '12 Mill Road', 'Pune', 'CST-77', 'DL/20B/55')"));
    }

    // The form is made by its registered name, so registerLayoutForms must have run. Its code is
    // set before show, so that it is in place when the form handles being shown.
    std::unique_ptr<layouts::billpageset> open(const QString& code)
    {
        QWidget* w = ui::createForm(QStringLiteral("billpageset"));
        auto form = std::unique_ptr<layouts::billpageset>(qobject_cast<layouts::billpageset*>(w));
        // The unique_ptr owns the form. If closing also deleted it, the pointer would later delete
        // it a second time.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->setProperty("code", code);
        form->show();
        return form;
    }

    // Reports a missing widget by name before returning null. It has to be an EXPECT, because
    // ASSERT cannot be used in a function that returns a value.
    template <class T>
    static T* child(QWidget* form, const char* name)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Clears the box first, since typed keys are added to what is there. Real key events pass
    // through the box's own key handling, which setText would bypass; the focus does not move, so
    // nothing here counts as leaving the box.
    static void type(QWidget* form, const char* name, const QString& text)
    {
        auto* e = child<QLineEdit>(form, name);
        e->clear();
        QTest::keyClicks(e, text);
    }

    // The three lines are worth 100.5, 200.5 and 300.5, together 601.5; with 25 for packing that
    // makes the 626.5 in ramt. The item codes are padded to three digits: IT001 to IT003.
    void addOrder(const QString& no)
    {
        conn().execute(QStringLiteral("insert into orderm (billno, tc, acode, StoreDate, dtdeliver, staxamt, packgood, "
                                      "ramt, terms, UserName) values (?, 'PE', 'S001', ?, ?, 0, 25, 626.5, "
                                      "'Delivery at the main store.', 'ANITA')"),
                       {no, QDate(2026, 3, 10), QDate(2026, 3, 20)});
        for (int i = 1; i <= 3; ++i)
            conn().execute(QStringLiteral("insert into ordertr (billno, tc, sno, icode, descr, igrp, qty, rate, amt, "
                                          "discp) values (?, 'PE', ?, ?, 'Paracetamol 500 mg tablets', 'TAB', ?, 10.05, "
                                          "?, 0)"),
                           {no, i, QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')), i * 10, 100.0 * i + 0.5});
    }

    QByteArray printOrder(const QString& no)
    {
        // The answer to the file name dialog is prepared before printing starts, because the
        // dialog is modal and the print call does not return until it is closed.
        dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("po.txt"));
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
        QString number = no;
        QString layout;
        first::printOrderDocument(number, false, false, nullptr, QStringLiteral("PE"), true, QStringLiteral("orderm"),
                                  QStringLiteral("ordertr"), layout);
        return readFile(QStringLiteral("po.txt"));
    }
};

TEST_F(PageSettingsTest, ChangedLayoutIsSavedReloadedAndPrinted)
{
    auto form = open(QStringLiteral("O"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Page Settings"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "zuTxtlen")->text(), QStringLiteral("72"));
    EXPECT_TRUE(child<QRadioButton>(form.get(), "optWindowMode")->isChecked());
    EXPECT_EQ(child<QLineEdit>(form.get(), "Txtinvoice")->text(), QStringLiteral("P.O No."));
    auto* grid = child<ui::FlexGrid>(form.get(), "fg1");
    ASSERT_EQ(grid->cols(), 8);
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("Item"));   // the item code under its caption
    EXPECT_EQ(grid->colWidth(1), 0);                             // start-up columns have no width

    child<QRadioButton>(form.get(), "optDraftMode")->click();
    type(form.get(), "zuTxtlen", QStringLiteral("30"));
    type(form.get(), "zuTxtitems", QStringLiteral("6"));
    type(form.get(), "Txthead1", QStringLiteral("CENTRAL STORE, MAIN HOSPITAL"));
    // Unticking changes the grid only once Refresh rebuilds it: 8 columns less batch and expiry
    // date leave 6. Saving before the refresh would not test the new column list.
    child<QCheckBox>(form.get(), "Chkbatchno")->click();      // the batch column goes
    child<QCheckBox>(form.get(), "ChkExpirydt")->click();     // and the expiry date
    child<QCheckBox>(form.get(), "ChkExtraQuan")->click();    // the quantity is 4 wider
    child<QPushButton>(form.get(), "Command7")->click();      // &Refresh
    EXPECT_EQ(grid->cols(), 6);
    child<QPushButton>(form.get(), "Command2")->click();      // &Save
    EXPECT_EQ(dialogs->script().lastMessage().text, QStringLiteral("Data saved!"));
    // The keys differ from the captions, as Item is stored as ICODE. columnKeys also checks that
    // pos runs from 0 without a gap.
    EXPECT_EQ(columnKeys(QStringLiteral("O")), (QStringList{"SNO", "ICODE", "DESCRIPTION", "RATE", "QTY", "AMOUNT"}));

    // A second window has no share in the first one's widgets, so what it shows must have come
    // from the saved rows.
    auto again = open(QStringLiteral("O"));
    EXPECT_EQ(child<QLineEdit>(again.get(), "zuTxtlen")->text(), QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>(again.get(), "zuTxtitems")->text(), QStringLiteral("6"));
    EXPECT_EQ(child<QLineEdit>(again.get(), "Txthead1")->text(), QStringLiteral("CENTRAL STORE, MAIN HOSPITAL"));
    EXPECT_FALSE(child<QCheckBox>(again.get(), "Chkbatchno")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(again.get(), "ChkExtraQuan")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(again.get(), "optDraftMode")->isChecked());
    // Columns loaded from a saved layout that was refreshed have real widths, unlike the start-up
    // columns above with 0.
    EXPECT_EQ(child<ui::FlexGrid>(again.get(), "fg1")->colWidth(0), 600);

    // The order has the tc PE while the layout changed here is O. The golden file shows that the
    // print of the one follows the other.
    addOrder(QStringLiteral("PO00000031"));
    rtest::expectGolden(QStringLiteral("purchase_order_changed_layout.txt"), printOrder(QStringLiteral("PO00000031")));
}

TEST_F(PageSettingsTest, RefusedSaveSaysSoAndKeepsTheOldLayout)
{
    refuseColumnKey();
    auto form = open(QStringLiteral("O"));
    type(form.get(), "zuTxtlen", QStringLiteral("30"));
    // Save makes the column keys from the headings in row 0, so this caption reaches billpos as a
    // key and the trigger refuses it.
    form->findChild<ui::FlexGrid*>(QStringLiteral("fg1"))->setTextMatrix(0, 2, QStringLiteral("Boom"));
    child<QPushButton>(form.get(), "Command2")->click();
    EXPECT_FALSE(dialogs->script().messages().contains(QStringLiteral("Data saved!")));
    EXPECT_TRUE(dialogs->script().lastMessage().text.startsWith(QStringLiteral("The layout was not saved")));
    // The length typed above must not survive either. The layout row and its columns are saved
    // together or not at all: 72 stays, and so do all eight old columns.
    EXPECT_EQ(count(QStringLiteral("select plength from storepageset where code = 'O'")), 72);
    EXPECT_EQ(columnKeys(QStringLiteral("O")).size(), 8);
}

TEST_F(PageSettingsTest, EnterMovesOnFromABox)
{
    auto form = open(QStringLiteral("01"));
    QApplication::setActiveWindow(form.get());
    // A widget has the keyboard focus only while its window is active, so without this wait the
    // focus checks would say nothing about the Enter key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* len = child<QLineEdit>(form.get(), "zuTxtlen");
    len->setFocus();
    ASSERT_TRUE(len->hasFocus());
    QTest::keyClick(len, Qt::Key_Return);
    EXPECT_FALSE(len->hasFocus());
}

TEST_F(PageSettingsTest, BoxesCorrectTheirEntryWhenLeft)
{
    auto form = open(QStringLiteral("01"));
    struct Case {
        const char* box;
        const char* typed;
        const char* kept;
    };
    // For the items, 61 is cut to the upper limit 60, 4 is below the lowest count 5 and becomes 0,
    // and an empty box becomes 0 too. Negative margins become 0. For 10.5 the result 10 fits both
    // a cut to 10 and a dropped fraction.
    const Case cases[] = {{"zuTxtitems", "61", "60"}, {"zuTxtitems", "4", "0"},    {"zuTxtitems", "5", "5"},
                          {"zuTxtitems", "", "0"},    {"zuTxtlmargin", "10.5", "10"}, {"zuTxtlmargin", "-1", "0"},
                          {"zuTxttmargin", "25", "25"}, {"zubottom", "-2", "0"},   {"maxpagewid", "20", "20"}};
    for (const Case& c : cases) {
        type(form.get(), c.box, QString::fromLatin1(c.typed));
        // Typing does not take the focus away, so the check that belongs to leaving the box is
        // called directly.
        form->validateField(child<QLineEdit>(form.get(), c.box));
        EXPECT_EQ(child<QLineEdit>(form.get(), c.box)->text(), QString::fromLatin1(c.kept)) << c.box << " " << c.typed;
    }
    // The answer is queued before the check asks its question. With No the width 130 falls back to
    // 128; with Yes it stays as typed.
    dialogs->script().answerMsg(ui::MsgResult::No);
    type(form.get(), "maxpagewid", QStringLiteral("130"));
    form->validateField(child<QLineEdit>(form.get(), "maxpagewid"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "maxpagewid")->text(), QStringLiteral("128"));
    dialogs->script().answerMsg(ui::MsgResult::Yes);
    type(form.get(), "maxpagewid", QStringLiteral("130"));
    form->validateField(child<QLineEdit>(form.get(), "maxpagewid"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "maxpagewid")->text(), QStringLiteral("130"));
}

// Alt and the tab's letter bring the details forward: beside each box
// stands what it takes, on the box's own line, to its right.
TEST_F(PageSettingsTest, DetailsShowWhatTheBoxesTakeBesideThem)
{
    auto form = open(QStringLiteral("01"));
    vqtest::Keyboard::activate(form.get());
    vqtest::Keyboard::press(Qt::Key_T, Qt::AltModifier);
    const struct {
        const char* box;
        const char* hint;
    } cases[] = {
        {"zuTxtitems", "[between 5  to 60]. Write 0 if you dont want Items to continue till page length"},
        {"zuminitems",
         "If Total is not printed at the page bottom, this specifies minum no of lines bewfore Total is Shown"},
        {"zuTxttmargin", "[between 0 to 10]"},
        {"zuTxtlmargin", "[between 0 to 10]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = child<QLineEdit>(form.get(), c.box);
        // The box is visible only when the page it is on has come forward, so this also tests the
        // Alt+T shortcut.
        ASSERT_TRUE(box->isVisible());
        // Box and label may have different parents, so both are mapped to the form's coordinates
        // before they are compared.
        const QRect at(box->mapTo(form.get(), QPoint(0, 0)), box->size());
        QStringList beside;
        for (QLabel* l : form->findChildren<QLabel*>()) {
            if (!l->isVisible())
                continue;
            const QRect r(l->mapTo(form.get(), QPoint(0, 0)), l->size());
            // A label is beside the box if it starts at or after the box's right edge and covers
            // its middle line. For a box from y 100 with height 20 the middle is 109: a label from
            // 102 to 117 counts, one that starts at 112 does not.
            if (r.left() >= at.right() && r.top() <= at.center().y() && r.bottom() >= at.center().y())
                beside << l->text();
        }
        // Comparing the whole list means that a second label on the same line fails the test just
        // as a missing one does.
        EXPECT_EQ(beside, QStringList{QString::fromLatin1(c.hint)});
    }
}

TEST_F(PageSettingsTest, GridSwapsCaptionsAndTakesLengthsWhereAllowed)
{
    auto form = open(QStringLiteral("01"));
    auto* grid = child<ui::FlexGrid>(form.get(), "fg1");
    // The start-up columns have width 0. The refresh gives them the widths that the swap below is
    // expected to carry along.
    child<QPushButton>(form.get(), "Command7")->click();
    // SNO, Item, Description, Batch, Expiry Date, Rate, Qty, Amount.
    ASSERT_EQ(grid->cols(), 8);
    grid->setTextMatrix(2, 1, QStringLiteral("1"));
    // The first call only marks the current column, shown by "Selected" in row 1; the exchange
    // happens when another column is current at the next call.
    grid->setRowCol(0, 1);
    form->swapColumns();
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("Selected"));
    form->swapColumns();   // the marked cell again: the mark stays
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("Selected"));
    // Columns 1 and 4 trade captions and widths, 800 and 1200, and the mark goes. Row 2 is left
    // out of the exchange, so the length 1 now stands under Expiry Date.
    grid->setRowCol(0, 4);
    form->swapColumns();
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("Expiry Date"));
    EXPECT_EQ(grid->colWidth(1), 1200);
    EXPECT_EQ(grid->textMatrix(0, 4), QStringLiteral("Item"));
    EXPECT_EQ(grid->colWidth(4), 800);
    EXPECT_EQ(grid->textMatrix(1, 1), QString());
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("1"));   // lengths stay in place

    // Lengths only with manual widths, in row 2, never in the description.
    int key = '2';
    grid->setRowCol(2, 1);
    form->gridedit(key);
    // No manual widths yet, so the key must not open the editor. isHidden reads the widget's own
    // state and does not depend on whether the page around it is showing.
    EXPECT_TRUE(child<controls::zuTextBox>(form.get(), "zuTextBox1")->isHidden());
    child<QCheckBox>(form.get(), "chkman")->click();
    grid->setRowCol(2, 2);
    key = '3';
    form->gridedit(key);
    EXPECT_TRUE(child<controls::zuTextBox>(form.get(), "zuTextBox1")->isHidden());
    grid->setRowCol(2, 1);
    key = '2';
    form->gridedit(key);
    auto* editor = child<controls::zuTextBox>(form.get(), "zuTextBox1");
    ASSERT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->text(), QStringLiteral("12"));   // continues the cell's text
    form->commitEditor();
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("12"));
    // Committing also moves the current cell one column to the right, from 1 to 2.
    EXPECT_EQ(grid->col(), 2);

    child<QPushButton>(form.get(), "Command2")->click();
    EXPECT_EQ(columnKeys(QStringLiteral("01")),
              (QStringList{"SNO", "EXPIRY DATE", "DESCRIPTION", "BATCH", "ICODE", "RATE", "QTY", "AMOUNT"}));
    // The length is saved with the position, not with the caption it was first entered under: pos
    // 1 is now the expiry date.
    EXPECT_EQ(count(QStringLiteral("select ln from billpos where tc = '01' and pos = 1")), 12);
}

TEST_F(PageSettingsTest, DefaultsChangeNothingUntilSaved)
{
    auto form = open(QStringLiteral("FI"));
    child<QCheckBox>(form.get(), "chktransdetl")->click();
    EXPECT_FALSE(child<QWidget>(form.get(), "TD")->isHidden());
    type(form.get(), "Txthead2", QStringLiteral("kept"));
    // The defaults reach the widgets alone: length 70, style None and the transporter panel hidden
    // again, while the row keeps 72 until Save.
    child<QPushButton>(form.get(), "Command1")->click();
    EXPECT_TRUE(child<QWidget>(form.get(), "TD")->isHidden());
    EXPECT_EQ(child<QLineEdit>(form.get(), "zuTxtlen")->text(), QStringLiteral("70"));
    EXPECT_EQ(child<QComboBox>(form.get(), "Combo1")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(count(QStringLiteral("select plength from storepageset where code = 'FI'")), 72);
    child<QPushButton>(form.get(), "Command2")->click();
    EXPECT_EQ(count(QStringLiteral("select plength from storepageset where code = 'FI'")), 70);
    // Txthead2 was filled before the defaults were taken, so they must leave the heading texts
    // alone.
    EXPECT_EQ(common::toText(conn().scalar(QStringLiteral("select head2 from storepageset where code = 'FI'"))),
              QStringLiteral("kept"));
    EXPECT_EQ(common::toText(conn().scalar(QStringLiteral("select reptype from storepageset where code = 'FI'"))),
              QStringLiteral("S"));
}

TEST_F(PageSettingsTest, IndentCodesShowTheirControlsAndOthersKeepTheValues)
{
    // Gives the receipt layout a value that its own window does not offer. Saving there has to
    // write 1 back although the check box is hidden.
    conn().execute(QStringLiteral("update storepageset set showbalance = 1 where code = '01'"));
    auto indent = open(QStringLiteral("IR"));
    EXPECT_FALSE(child<QWidget>(indent.get(), "chkbalance")->isHidden());
    auto receipt = open(QStringLiteral("01"));
    EXPECT_TRUE(child<QWidget>(receipt.get(), "chkbalance")->isHidden());
    child<QPushButton>(receipt.get(), "Command2")->click();
    EXPECT_EQ(count(QStringLiteral("select showbalance from storepageset where code = '01'")), 1);
}

TEST_F(PageSettingsTest, NewCodeSavedAtOnceStoresTheOpeningState)
{
    // No row exists for ZP, so the form opens in its bare state and Save has to insert the row
    // instead of updating one.
    auto form = open(QStringLiteral("ZP"));
    EXPECT_TRUE(child<QRadioButton>(form.get(), "optDraftMode")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(form.get(), "Option1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(form.get(), "Option2")->isChecked());
    child<QPushButton>(form.get(), "Command2")->click();
    db::Recordset rs;
    rs.open(QStringLiteral("select isWinPrint, reptype, transtp, printstyle, showratefmt, psno, plength, head1 from "
                           "storepageset where code = 'ZP'"),
            conn(), db::CursorType::Static, db::LockType::ReadOnly);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("isWinPrint")).toInt(), 0);
    // Neither report type was picked, and that is stored as G, the value for group-wise, not as an
    // empty text.
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("reptype"))), QStringLiteral("G"));
    EXPECT_EQ(rs.value(QStringLiteral("transtp")).toInt(), 0);
    EXPECT_EQ(rs.value(QStringLiteral("printstyle")).toInt(), 0);
    EXPECT_EQ(rs.value(QStringLiteral("showratefmt")).toInt(), 0);
    // Compared as text, while the other flags in this row are read as numbers.
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("psno"))), QStringLiteral("0"));
    EXPECT_EQ(rs.value(QStringLiteral("plength")).toInt(), 0);
    EXPECT_EQ(common::toText(rs.value(QStringLiteral("head1"))).trimmed(), QString());
    // Nothing ticked and nothing hidden: rate, quantity and amount.
    EXPECT_EQ(columnKeys(QStringLiteral("ZP")), (QStringList{"RATE", "QTY", "AMOUNT"}));
}

TEST_F(PageSettingsTest, NullRowLoadsAsZerosAndUnknownChoicesLeaveTheControls)
{
    // Apart from the code, only two columns have values, and neither is one the form knows: 2
    // selects no print mode and 7 has no style name. The rest are null, which loads as 0 in the
    // length and as empty text in the heading.
    conn().execute(QStringLiteral("insert into storepageset (code, isWinPrint, printstyle) values ('XX', 2, 7)"));
    auto form = open(QStringLiteral("XX"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "zuTxtlen")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "Txthead1")->text(), QString());
    EXPECT_TRUE(child<QRadioButton>(form.get(), "optDraftMode")->isChecked());   // as the form opened
    EXPECT_TRUE(child<QRadioButton>(form.get(), "Option2")->isChecked());        // blank reptype: group-wise
    EXPECT_EQ(child<QComboBox>(form.get(), "Combo1")->currentText(), QString());
    child<QRadioButton>(form.get(), "optWindowMode")->click();
    // The style name has to match exactly, capitals included: "compressed" is stored as 0,
    // "Compressed" further down as 3.
    child<QComboBox>(form.get(), "Combo1")->setEditText(QStringLiteral("compressed"));   // not one of the names
    child<QPushButton>(form.get(), "Command2")->click();
    EXPECT_EQ(count(QStringLiteral("select isWinPrint from storepageset where code = 'XX'")), 1);
    EXPECT_EQ(count(QStringLiteral("select printstyle from storepageset where code = 'XX'")), 0);
    child<QComboBox>(form.get(), "Combo1")->setEditText(QStringLiteral("Compressed"));
    child<QPushButton>(form.get(), "Command2")->click();
    EXPECT_EQ(count(QStringLiteral("select printstyle from storepageset where code = 'XX'")), 3);
}

}  // namespace
