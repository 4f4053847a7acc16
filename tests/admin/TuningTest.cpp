// The tuning forms: the raw grid over storesystun, the store tuning form and
// the bill settings, each typed into as a manager does, with the values read
// back from the table and from the settings the program uses.
#include "AdminToolsFixture.h"
#include "FigureTexts.h"

#include "admin/tuning/frmVqStoreSysTun.h"
#include "admin/tuning/frmbillsset.h"
#include "admin/tuning/frmtunsettings.h"
#include "admin/tuning/systune.h"
#include "common/settings.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"
#include "reports/valuation/frmStockInHandViews.h"
#include "startup/consigneetuning.h"
#include "session/menus.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

class TuningTest : public AdminToolsTest {};

TEST_F(TuningTest, GeneralTuningChangesAValueTheProgramReadsAtOnce)
{
    // The setting must start as N, or the Y and y typed later would prove no change.
    ASSERT_EQ(cached(QStringLiteral("SYISRORATE")), QStringLiteral("N"));
    QStringList found;
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        auto* f = static_cast<systune*>(d);
        Keys::activate(f);
        EXPECT_EQ(Keys::focused(), f->Text1);
        EXPECT_EQ(f->DataGrid1->cols(), 3);
        // Part of a code in small letters is enough: "isror" has to find SYISRORATE.
        Keys::type(QStringLiteral("isror"));
        Keys::pressButton(f->fnd);
        // The match is noted here and compared after the menu command has returned.
        found << f->DataGrid1->textMatrix(f->DataGrid1->row(), 0);
        // Next from the last match finds nothing and stays there.
        const int at = f->DataGrid1->row();
        Keys::pressButton(f->nxt);
        EXPECT_EQ(script().lastMessage().text, QStringLiteral("Value not found"));
        EXPECT_EQ(f->DataGrid1->row(), at);
        // The caption and code cannot be typed into; the value can.
        Keys::focusOn(f->DataGrid1->view());
        f->DataGrid1->setCol(0);
        // In a column that takes no typing a key opens no editor, so a null activeEditor shows
        // that the X went nowhere.
        Keys::type(QStringLiteral("X"));
        EXPECT_EQ(f->DataGrid1->activeEditor(), nullptr);
        f->DataGrid1->setCol(2);
        Keys::type(QStringLiteral("Y"));
        EXPECT_NE(f->DataGrid1->activeEditor(), nullptr);
        Keys::enter();
        // A second value left in its editor is written when OK closes.
        f->DataGrid1->setRowCol(at, 2);
        // The small y tells this second entry from the capital Y already committed by Enter. If OK
        // closed without committing the open editor, the table would still hold Y.
        Keys::type(QStringLiteral("y"));
        Keys::pressButton(f->ok);
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("MNUGEN"));
    EXPECT_EQ(found, QStringList{QStringLiteral("SYISRORATE")});
    // The first check reads the table and the next one the settings the program keeps in memory;
    // both must have the new value without a restart.
    EXPECT_EQ(value(QStringLiteral("SYISRORATE")), QStringLiteral("y"));
    EXPECT_EQ(cached(QStringLiteral("SYISRORATE")), QStringLiteral("y"));
    // The query finds the row only if its code is unchanged, and the first letter shows that the
    // typed X did not replace the caption either.
    EXPECT_EQ(conn().scalar(QStringLiteral("select descr from storesystun where code='SYISRORATE'")).toString().left(1),
              QStringLiteral("R"));
}

// A setting made with a figure takes a figure: "1e3" on Enter and "12,50"
// on Tab are refused with the cursor on the setting (the next key went
// into the row below); Esc leaves every setting as it was, OK writes the
// figures typed.
TEST_F(TuningTest, GeneralTuningRefusesATextThatIsNoFigureAndEscWritesNothing)
{
    // One setting each: the caption to look for, a text to be refused, the key that commits, the
    // text typed over it and what the cell then holds. "1,250" loses its thousands comma and is
    // kept as 1250.
    struct Case {
        const char* caption;
        const char* refused;
        Qt::Key commit;
        const char* retyped;
        const char* saved;
    };
    const Case cases[] = {
        {"Sale Bill Units After Zero", "1e3", Qt::Key_Return, "3", "3"},
        {"Bill Header Height", "12,50", Qt::Key_Tab, "1,250", "1250"},
    };
    // The Esc round runs first and must leave 2 and 1000 in the table, so the OK round starts from
    // the same values.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Esc");
        script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
            auto* f = static_cast<systune*>(d);
            ui::FlexGrid* g = f->DataGrid1;
            Keys::activate(f);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.caption);
                int row = -1;
                // Rows are found by caption, not by number, so the cases do not depend on the
                // order of the list. Row 0 is the heading, and -1 remains when nothing matches.
                for (int r = 1; r < g->rows(); ++r)
                    if (g->textMatrix(r, 1).trimmed() == QLatin1String(c.caption))
                        row = r;
                if (row < 0) {
                    // ASSERT cannot be used here, because it returns nothing and this lambda must
                    // return an int. Going on to the next case also still reaches the code that
                    // closes the dialog.
                    ADD_FAILURE() << "no such row";
                    continue;
                }
                // The value of the next row is remembered, as that is where keys would land if the
                // cursor moved on after a refusal.
                const QString below = g->textMatrix(row + 1, 2);
                Keys::focusOn(g->view());
                g->setRowCol(row, 2);
                script().clearRecords();
                vqtest::clerkTypes(QString::fromLatin1(c.refused));
                Keys::press(c.commit);
                EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
                // The refusal must hold the cursor on the same cell for Enter as well as for Tab,
                // though both keys normally move on.
                EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(row, 2));
                QLineEdit* box = vqtest::focusedLineEdit();
                EXPECT_NE(box, nullptr) << Keys::focusPath().toStdString();
                // EXPECT_NE does not stop the test, so the pointer is checked again before it is
                // used.
                if (box)
                    EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.refused));
                script().clearRecords();
                // Nothing is cleared first: the refused text is still selected, so the new figure
                // replaces it.
                vqtest::clerkTypes(QString::fromLatin1(c.retyped));
                Keys::press(c.commit);
                EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
                EXPECT_EQ(g->textMatrix(row, 2), QString::fromLatin1(c.saved));
                EXPECT_EQ(g->textMatrix(row + 1, 2), below);
                // Once the figure is accepted the cursor goes one row down, with either key.
                EXPECT_EQ(g->row(), row + 1);
            }
            if (ok)
                Keys::pressButton(f->ok);
            else
                Keys::esc();
            return d->result();
        });
        session::runMenuCommand(QStringLiteral("MNUGEN"));
        // After Esc the table still has the starting figures, although the grid had already shown
        // 3 and 1250; only OK brings them to the table.
        EXPECT_EQ(value(QStringLiteral("syisbunit")), ok ? QStringLiteral("3") : QStringLiteral("2"));
        EXPECT_EQ(value(QStringLiteral("syistopht")), ok ? QStringLiteral("1250") : QStringLiteral("1000"));
        // Neither case touches this setting, so it has to come through both rounds unchanged.
        EXPECT_EQ(value(QStringLiteral("syisbilltype")), QStringLiteral("S"));
        EXPECT_EQ(cached(QStringLiteral("syisbunit")), ok ? QStringLiteral("3") : QStringLiteral("2"));
    }
}

// The list keeps one order: the rows just saved stand where they stood when
// the list opens again, so the row a clerk goes to next is the one that
// stood there (on a server the rows just written would otherwise come last).
TEST_F(TuningTest, GeneralTuningListsItsRowsInOneOrderAfterASave)
{
    // Codes are trimmed and put in capitals, so that padding or case cannot pass for a change of
    // order.
    auto codes = [](ui::FlexGrid* g) {
        QStringList out;
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            out << g->textMatrix(r, 0).trimmed().toUpper();
        return out;
    };
    QStringList before, after;
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        auto* f = static_cast<systune*>(d);
        ui::FlexGrid* g = f->DataGrid1;
        Keys::activate(f);
        before = codes(g);
        Keys::focusOn(g->view());
        // before.first() can be read here because the list was filled a few lines up. It adds
        // whichever row stands at the top to the two fixed codes, so a saved first row is covered
        // as well.
        for (const QString& code : {QStringLiteral("SYISRORATE"), QStringLiteral("SYISBILLTYPE"), before.first()}) {
            // indexOf gives -1 for a code that is not listed, which puts the sum one below
            // fixedRows; the next check catches that before the grid is touched.
            const int row = int(before.indexOf(code)) + g->fixedRows();
            if (row < g->fixedRows()) {
                ADD_FAILURE() << "no row " << code.toStdString();
                continue;
            }
            g->setRowCol(row, 2);
            Keys::type(QStringLiteral("7"));
            Keys::enter();
        }
        Keys::pressButton(f->ok);
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("MNUGEN"));
    // The order means something only if the rows were really written, so the test stops here when
    // the save did not happen.
    ASSERT_EQ(value(QStringLiteral("SYISRORATE")), QStringLiteral("7"));
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        auto* f = static_cast<systune*>(d);
        Keys::activate(f);
        after = codes(f->DataGrid1);
        Keys::esc();
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("MNUGEN"));
    // Two empty lists would also be equal; the size shows that a real list was compared.
    EXPECT_GT(before.size(), 100);
    EXPECT_EQ(after, before);
}

TEST_F(TuningTest, GeneralTuningIsForManagersOnly)
{
    // The role is changed before the menu command, which is where the refusal is expected.
    gUserRole = QStringLiteral("CLERK");
    bool shown = false;
    // This handler is there only to notice the dialog. If it opened after all, returning at once
    // would let the test end with a clear failure.
    script().onModal(QStringLiteral("systune"), [&](QDialog*) {
        shown = true;
        return 0;
    });
    session::runMenuCommand(QStringLiteral("MNUGEN"));
    EXPECT_FALSE(shown);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("You need Manager password to access this option"));
}

TEST_F(TuningTest, StoreTuningFormShowsDefaultsAndSavesTypedValues)
{
    script().onModal(QStringLiteral("frmVqStoreSysTun"), [&](QDialog* d) {
        auto* f = static_cast<frmVqStoreSysTun*>(d);
        Keys::activate(f);
        // A box is hidden when its setting has no row in the table, so all eight being shown means
        // that a new database has all eight keys. The boxes start unchecked.
        for (QCheckBox* c : {f->Check1, f->Check2, f->Check3, f->Check4, f->Check5, f->Check6, f->Check7, f->Check8}) {
            EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        }
        EXPECT_EQ(f->zuTextBox1->text(), QStringLiteral("3"));
        EXPECT_EQ(f->zuTextBox2->text(), QStringLiteral("3"));
        EXPECT_EQ(f->zuTextBox3->text(), QStringLiteral("3"));
        EXPECT_EQ(f->zuratedecimal->text(), QStringLiteral("4"));
        // Check6 belongs to sypoNumReq and the first figure box to SYimdecimal, as the values read
        // back below show. One of each kind is changed, so both ways of saving are covered.
        Keys::focusOn(f->Check6);
        Keys::press(Qt::Key_Space);
        Keys::fill(f->zuTextBox1, QStringLiteral("2"));
        Keys::pressButton(f->Command1);
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("mnuForm"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Entries Saved"));
    EXPECT_EQ(value(QStringLiteral("sypoNumReq")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("SYimdecimal")), QStringLiteral("2"));
    EXPECT_EQ(cached(QStringLiteral("SYIMDECIMAL")), QStringLiteral("2"));
    // A box that was not touched has to be saved as the N it showed.
    EXPECT_EQ(value(QStringLiteral("syitmapstor")), QStringLiteral("N"));
}

// A refused figure stays selected: "1e3" refused, then "2" is 2 (never
// "1e32"); a figure pasted with a line break is kept as the figure.
TEST_F(TuningTest, StoreTuningTakesTheFigureTypedAfterARefusal)
{
    script().onModal(QStringLiteral("frmVqStoreSysTun"), [&](QDialog* d) {
        auto* f = static_cast<frmVqStoreSysTun*>(d);
        Keys::activate(f);
        // Anything said while the form opened is dropped, so the refusal must be the only message.
        script().clearRecords();
        Keys::fill(f->zuTextBox1, QStringLiteral("1e3"));
        EXPECT_EQ(script().messages().join('|').toStdString(), "'1e3' is not a number");
        EXPECT_EQ(Keys::focused(), f->zuTextBox1);
        EXPECT_EQ(f->zuTextBox1->selectedText().toStdString(), "1e3");
        // With "1e3" still selected the 2 replaces it; had the selection been lost, the key would
        // have been added to the old text.
        Keys::type(QStringLiteral("2"));
        Keys::tab();
        EXPECT_EQ(f->zuTextBox1->text().toStdString(), "2");
        Keys::focusOn(f->zuTextBox2);
        // The box is emptied first, so the pasted text is all it holds when Tab leaves it.
        Keys::retype(QString());
        Keys::paste(QStringLiteral("4\n"));
        Keys::tab();
        // The count is still one, from the refused "1e3": neither the retyped 2 nor the pasted
        // figure with its line break was objected to.
        EXPECT_EQ(script().messages().size(), 1);
        Keys::pressButton(f->Command1);
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("mnuForm"));
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Entries Saved"));
    EXPECT_EQ(value(QStringLiteral("SYimdecimal")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SYimdecqty2")), QStringLiteral("4"));
}

// Every text of the one table on the store tuning's decimal places, a
// whole-number box: the figure typed or one refusal, the text selected.
TEST_F(TuningTest, StoreTuningDecimalPlacesTakeEachTextWholeOrRefuseIt)
{
    script().onModal(QStringLiteral("frmVqStoreSysTun"), [&](QDialog* d) {
        auto* f = static_cast<frmVqStoreSysTun*>(d);
        Keys::activate(f);
        const figureboxes::PlainBox places{
            "Decimal Places in Qty", f->zuTextBox1, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}};
        // Enter, Tab and a mouse click are all listed, so a check that works for one way of
        // leaving the box and misses another does not pass.
        figureboxes::PlainBoxes(script()).everyText(
            places, {figureboxes::Commit::Enter, figureboxes::Commit::Tab, figureboxes::Commit::Click}, f->zuTextBox2);
        // The form is rejected, not saved, as the box has been through many trial texts that are
        // not meant for the table.
        d->reject();
        return int(QDialog::Rejected);
    });
    session::runMenuCommand(QStringLiteral("mnuForm"));
}

TEST_F(TuningTest, StoreTuningEscapeAndAMissingKeyWriteNothing)
{
    // Deleting the row alone is not enough: the settings in memory would still have the key, so
    // they are reloaded before the form opens.
    conn().execute(QStringLiteral("delete from storesystun where code = 'syitmapstor'"));
    first::reloadSystemTuning();
    script().onModal(QStringLiteral("frmVqStoreSysTun"), [&](QDialog* d) {
        auto* f = static_cast<frmVqStoreSysTun*>(d);
        Keys::activate(f);
        EXPECT_TRUE(f->Check1->isHidden());
        // Check2 is changed so that Esc has something to throw away; its setting, sympendind, must
        // still be N afterwards.
        Keys::focusOn(f->Check2);
        Keys::press(Qt::Key_Space);
        Keys::esc();
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("mnuForm"));
    EXPECT_EQ(value(QStringLiteral("sympendind")), QStringLiteral("N"));
    // A missing row must not be created by the form, not even with a default value.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from storesystun where code = 'syitmapstor'")).toInt(), 0);
}

// One value the database refuses: the form says so and stays, and no value
// of the group is written.
TEST_F(TuningTest, AFailedSaveLeavesEveryValueAsItWas)
{
    failUpdatesOf(QStringLiteral("Sysratedec"));
    // The form is shown directly, not through the menu, so it can still be examined after the save
    // has failed.
    frmVqStoreSysTun f;
    Keys::activate(&f);
    // Two settings are changed, and only Sysratedec is made to fail. If each value were saved by
    // itself, sympendind could be left at Y beside an unchanged rate.
    Keys::focusOn(f.Check2);
    Keys::press(Qt::Key_Space);
    Keys::fill(f.zuratedecimal, QStringLiteral("2"));
    Keys::pressButton(f.Command1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("refused by the test")));
    EXPECT_NE(script().lastMessage().text, QStringLiteral("Entries Saved"));
    EXPECT_EQ(value(QStringLiteral("sympendind")), QStringLiteral("N"));
    // The settings in memory must not run ahead of the table: after the failed save both still say
    // N.
    EXPECT_EQ(cached(QStringLiteral("sympendind")), QStringLiteral("N"));
    EXPECT_EQ(value(QStringLiteral("Sysratedec")), QStringLiteral("4"));
    // The user's entry stays on the form, although nothing of it was stored, so it need not be
    // typed again.
    EXPECT_TRUE(f.Check2->isChecked());
}

TEST_F(TuningTest, BillSettingsShowTheKeysANewDatabaseHas)
{
    frmtunsettings f;
    Keys::activate(&f);
    EXPECT_EQ(f.SSTab1->tabText(f.SSTab1->currentIndex()), QStringLiteral("Sale Return"));
    // Lists the check boxes and line edits shown on the tab with this caption. isHidden is asked,
    // not isVisible, because a widget on a tab behind the current one is not visible even when it
    // was never hidden itself.
    const auto shownOn = [&](const QString& tab) {
        QStringList names;
        for (int i = 0; i < f.SSTab1->count(); ++i)
            if (f.SSTab1->tabText(i) == tab)
                for (QWidget* w : f.SSTab1->widget(i)->findChildren<QWidget*>())
                    if (!w->isHidden() && (qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w)))
                        names << w->objectName();
        // findChildren follows the widget tree, so the names are sorted to compare them with a
        // fixed list.
        names.sort();
        return names;
    };
    // A tab whose settings have no rows in a new database shows no box at all, yet the tab is
    // still there.
    EXPECT_EQ(shownOn(QStringLiteral("Challan Sale")), QStringList());
    EXPECT_EQ(shownOn(QStringLiteral("Purchase Return")), QStringList());
    EXPECT_EQ(shownOn(QStringLiteral("Vouchers")), QStringList{QStringLiteral("chksylmaskbljv")});
    EXPECT_EQ(shownOn(QStringLiteral("Sale Return")),
              (QStringList{"Check20", "Text10", "Text6", "Text7", "Text8", "tsaleret"}));
    // A tag binds to its row whatever the case of the row's code.
    auto* check21 = f.findChild<QCheckBox*>(QStringLiteral("Check21"));
    ASSERT_FALSE(check21->isHidden());
    // The tab is brought to the front before the box on it is focused, as a widget on a covered
    // page cannot take the keyboard.
    f.SSTab1->setCurrentIndex(2);
    Keys::focusOn(check21);
    Keys::press(Qt::Key_Space);
    Keys::pressButton(f.Command1);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Entries Saved"));
    EXPECT_EQ(value(QStringLiteral("syisCHEMtax")), QStringLiteral("Y"));
    // Saving does not close this form.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(TuningTest, BillSettingsCodeBoxesOfferTheirMasters)
{
    // C1 is the account code that the box has to accept further down; NOPE is left out of the
    // table on purpose.
    conn().execute(QStringLiteral("insert into client (code, name) values ('C1', 'Cash in hand')"));
    QStringList captions;
    // Queues n handlers, each for one list window: it notes the caption and leaves by Esc without
    // choosing. The number queued is the number of lists a step is expected to open.
    const auto escapeLists = [&](int n) {
        for (int i = 0; i < n; ++i)
            script().onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
                captions << d->windowTitle();
                Keys::activate(d);
                Keys::esc();
                return d->result();
            });
    };
    frmtunsettings f;
    Keys::activate(&f);
    f.SSTab1->setCurrentIndex(1);
    auto* cess = f.findChild<QLineEdit*>(QStringLiteral("txtcess"));
    escapeLists(1);
    // An unknown code opens the list for its account. Leaving the list without a choice empties
    // the box, so NOPE cannot be saved.
    Keys::fill(cess, QStringLiteral("NOPE"));
    EXPECT_EQ(captions, QStringList{QStringLiteral("Select CESS Ledger Account code")});
    EXPECT_EQ(cess->text(), QString());
    // A code the master holds stays without a list.
    Keys::fill(cess, QStringLiteral("C1"));
    // The count stays at one, so the known code opened no second list.
    EXPECT_EQ(captions.size(), 1);
    EXPECT_EQ(cess->text(), QStringLiteral("C1"));
    Keys::pressButton(f.Command1);
    EXPECT_EQ(value(QStringLiteral("sylmpucs")), QStringLiteral("C1"));
}

TEST_F(TuningTest, BillSettingsHubListsShortcutsAndTheFormsKeys)
{
    auto* hub = new frmbillsset;
    // The two keys are handed over before the hub is shown; the settings window opened from it
    // later must list these two and no others.
    hub->tunvars = QStringList{QStringLiteral("syisrqpack"), QStringLiteral("syispaymd")};
    Keys::activate(hub);
    EXPECT_EQ(hub->MSHFlexGrid1->rows(), 28);
    EXPECT_EQ(hub->MSHFlexGrid1->textMatrix(27, 0), QStringLiteral("ALT + F5"));
    QStringList rows;
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        auto* g = static_cast<systune*>(d);
        Keys::activate(g);
        // Here the grid has two columns, caption and value, unlike the three of the general form.
        // So the value is typed into column 1, not 2.
        EXPECT_EQ(g->DataGrid1->cols(), 2);
        for (int r = 1; r < g->DataGrid1->rows(); ++r)
            rows << g->DataGrid1->textMatrix(r, 1);
        Keys::focusOn(g->DataGrid1->view());
        // Row 1 is the first below the heading. The check on syispaymd further down relies on the
        // list being sorted by caption, though the keys were handed over the other way round.
        g->DataGrid1->setRowCol(1, 1);
        Keys::type(QStringLiteral("Y"));
        Keys::enter();
        Keys::pressButton(g->ok);
        return d->result();
    });
    Keys::pressButton(hub->Command2);
    EXPECT_EQ(rows.size(), 2);
    // Ordered by caption: the payment mode comes first.
    EXPECT_EQ(value(QStringLiteral("syispaymd")), QStringLiteral("Y"));
    EXPECT_EQ(cached(QStringLiteral("syispaymd")), QStringLiteral("Y"));
    Keys::pressButton(hub->Command3);
    // A deletion that was put off waits for an event loop, which the test body does not run. It is
    // carried out here, so the hub does not outlive the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// The consignee settings: on a new database, brought to an older one, and
// edited from the Tunning button of the stock in hand view in consignee mode.
TEST_F(TuningTest, ConsigneeSettingsExistAndTheViewsTunningEditsThem)
{
    // Reads from systun, while the value helper of the other tests is used for keys of
    // storesystun.
    auto sysValue = [this](const char* code) {
        return conn().scalar(QStringLiteral("select value from systun where code = ?"), {code}).toString();
    };
    const QStringList rows = first::consigneeTuningRows();
    // Each row is one text with its fields parted by backquotes: section 0 is the code and section
    // 2 the starting value. From "k`Caption`N" the loop takes k and N.
    for (const QString& r : rows) {
        const QString code = r.section('`', 0, 0);
        // Compared as the text columns compare: blind to trailing blanks.
        EXPECT_EQ(sysValue(code.toLatin1().constData()).trimmed(), r.section('`', 2, 2).trimmed()) << code.toStdString();
        EXPECT_EQ(cached(code).trimmed(), r.section('`', 2, 2).trimmed()) << code.toStdString();
    }
    // An older database without them gets them at its next start; a value
    // set there before stays.
    conn().execute(QStringLiteral("delete from systun where code like 'sycg%' and code <> 'sycgcodereq'"));
    // At this point sycgcodereq is the only key of its group left, and N is a value that the next
    // start must not overwrite.
    conn().execute(QStringLiteral("update systun set value = 'N' where code = 'sycgcodereq'"));
    ASSERT_TRUE(first::bootstrapDatabase());
    // Equal counts show both things at once: the deleted rows are back, and the one that stayed
    // was not added a second time.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from systun where code like 'sycg%'")).toInt(),
              rows.size());
    EXPECT_EQ(sysValue("sycgcodereq"), QStringLiteral("N"));
    EXPECT_EQ(cached(QStringLiteral("sycgcodereq")), QStringLiteral("N"));

    // Not in consignee mode the button does nothing.
    sihandSTORE view;
    view.start();
    Keys::activate(&view);
    int opened = 0;
    QStringList shown;
    // Registered once for two presses. The first opens no dialog, so the handler is still waiting
    // when the second one does.
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        auto* g = static_cast<systune*>(d);
        ++opened;
        Keys::activate(g);
        // The title and the heading come first and the captions follow, which is why the list is
        // later expected to have two entries more than there are settings.
        shown << g->windowTitle() << g->Label1->text();
        for (int r = 1; r < g->DataGrid1->rows(); ++r)
            if (!g->DataGrid1->textMatrix(r, 0).trimmed().isEmpty())
                shown << g->DataGrid1->textMatrix(r, 0).trimmed();
        // The round-off of the net amount, typed as a manager does.
        for (int r = 1; r < g->DataGrid1->rows(); ++r)
            if (g->DataGrid1->textMatrix(r, 0).startsWith(QStringLiteral("Round off net amount"))) {
                Keys::focusOn(g->DataGrid1->view());
                g->DataGrid1->setRowCol(r, 1);
                Keys::type(QStringLiteral("Y"));
                Keys::enter();
            }
        Keys::pressButton(g->ok);
        return d->result();
    });
    Keys::pressButton(view.tunein);
    // consigne is still false for this press, so the handler must not have run.
    EXPECT_EQ(opened, 0);
    view.consigne = true;
    Keys::pressButton(view.tunein);
    ASSERT_EQ(opened, 1);
    // The size is asserted before the list is indexed, as reading past the end of a shorter list
    // would break the test run.
    ASSERT_EQ(shown.size(), 2 + rows.size()) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Tunning For Consigne Sale"));
    EXPECT_EQ(shown[1], QStringLiteral("Tunning For Consigne Ledger"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Require item code in challan receipt")));
    EXPECT_EQ(sysValue("sycgrnamt"), QStringLiteral("Y"));
    EXPECT_EQ(cached(QStringLiteral("sycgrnamt")), QStringLiteral("Y"));
    // The store's own settings are still read after the reload.
    EXPECT_EQ(cached(QStringLiteral("SYISRORATE")), QStringLiteral("N"));
    // Opening, saving and the ignored first press must all pass without a message.
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

} // namespace

// An older database whose systun has no key on its code may hold a code
// twice: the settings load asks, No leaves the rows, Yes keeps only the row
// in use, and the setting keeps its value after the next load.
TEST_F(TuningTest, ARepeatedCodeInAnOlderSystunKeepsTheRowInUse)
{
    // A table made from a select takes the rows but no key or unique constraint, so it can hold
    // them while systun is dropped and created again without one.
    conn().execute(QStringLiteral("create table systun_keyed as select * from systun"));
    conn().execute(QStringLiteral("drop table systun"));
    conn().execute(QStringLiteral("create table systun (code varchar(12), descr char(50), value varchar(80), "
                                  "type char(1), pos integer, remarks varchar(1000))"));
    conn().execute(QStringLiteral("insert into systun select code, descr, value, type, pos, remarks from systun_keyed"));
    conn().execute(QStringLiteral("drop table systun_keyed"));
    // Counted before the repeat is added, so this is the number that must be left after a Yes.
    const int before = conn().scalar(QStringLiteral("select count(*) from systun")).toInt();
    const QString kept = conn().scalar(QStringLiteral("select value from systun where code = 'sycgrnamt'")).toString();
    // The repeat is written in capitals while the question names the code in small letters, so
    // codes differing only in case count as the same. Its value Q shows at once if the wrong row
    // is ever used.
    conn().execute(QStringLiteral("insert into systun (code, descr, value, type) values ('SYCGRNAMT', 'again', 'Q', 'S')"));
    const QString question = QStringLiteral("The following code is repeated in System Tunning (sycgrnamt). "
                                            "Do you want to reset.");
    // No has to come first, since it leaves both rows in place and the second load can ask again.
    // After a Yes there would be nothing left to ask about.
    for (const ui::MsgResult answer : {ui::MsgResult::No, ui::MsgResult::Yes}) {
        script().clearRecords();
        script().answerMsg(answer);
        common::reloadTuning();
        EXPECT_EQ(script().messages(), QStringList{question});
        // The value in use is the old one after either answer, even while the row with Q is still
        // in the table.
        EXPECT_EQ(cached(QStringLiteral("SYCGRNAMT")), kept);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from systun")).toInt(), before);
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from systun where code = 'sycgrnamt'")).toString(), kept);
    script().clearRecords();
    // One more load, with no answer queued, proves that the repeat is really gone: there is no
    // question, and the setting still has its value.
    common::reloadTuning();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(cached(QStringLiteral("sycgrnamt")), kept);
}
