// Each transaction code's document typed by keys into its form, saved,
// read back from the tables, shown again, printed and deleted.
#include "tcdoc_fixture.h"

#include "PrintCheck.h"
#include "prints/text/issueprint.h"
#include "startup/counters_layouts.h"

#include <QDir>
#include <QLabel>
#include <QLocale>

using namespace tcdoctest;

namespace {

// One row drives a whole pass of the test loop, so a code is covered by adding its row. stockAfter
// follows from ri and the quantity of 3 typed in each pass: an "I" row takes 20 to 17, an "R" row
// takes it to 23. Only the first character of deleteKey is used.
struct Road {
    const char* form;
    const char* tc;
    const char* number;
    const char* account;
    const char* ri;
    double stockAfter;   // of N1, from 20
    const char* layout;  // the print layout the code prints with
    const char* deleteKey;
};

// The rows run in turn on one database, so each pass must end with its document deleted and N1
// back at 20, or the next row's figures are off. A form other than frmSTORE is printed by the
// job-work call in printed().
const Road kRoads[] = {
    {"frmSTORE", "DI", "DI0001", "D1", "I", 17, "DI", "D"},
    {"frmSTORE", "DR", "DR0001", "D1", "R", 23, "DR", "D"},
    {"frmjob", "FI", "FI0001", "J1", "I", 17, "FI", "D"},
    {"frmjob", "JR", "JR0001", "J1", "R", 23, "JR", "D"},
};

// Control codes spelt out, today's date masked: the golden text is the same any day.
QString visible(const QByteArray& bytes)
{
    // Codes 27 and 12 are tested before the general range because both lie below 32 and would
    // otherwise come out as <1b> and <0c>. A byte of 7 becomes <07>. Line feeds stay and carriage
    // returns are dropped, so the golden text has one kind of line end.
    QString out;
    for (const char ch : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative and fall into the control
        // range below; the cast keeps it at 233.
        const auto c = static_cast<unsigned char>(ch);
        if (c == 27)
            out += QStringLiteral("<ESC>");
        else if (c == 12)
            out += QStringLiteral("<FF>");
        else if (c < 32 && c != '\n' && c != '\r')
            out += QStringLiteral("<%1>").arg(int(c), 2, 16, QLatin1Char('0'));
        else if (c != '\r')
            out += QChar(c);
    }
    // The mask runs over the finished text, trying each spelling of the date in turn. The locale
    // is fixed to English so that the month names do not follow the machine's settings.
    const QDate today = QDate::currentDate();
    const QLocale en(QLocale::English);
    for (const char* f : {"dd/MMM/yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "dd-MM-yyyy", "dd/MM/yy"})
        out.replace(en.toString(today, QString::fromLatin1(f)), QStringLiteral("<TODAY>"));
    return out;
}

// The ASSERT macros return from the function they stand in, which is why it returns void. A
// failure here ends this function only, and the caller carries on with its next check.
void expectGolden(const QString& name, const QString& text)
{
    const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden")).filePath(name);
    // With the variable set to 1 the file is written and nothing is compared, so such a run
    // accepts whatever text it is given. An unset or non-numeric variable reads as 0 and leads to
    // the comparison.
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    // The file is read as bytes, without line-end translation. As visible() drops carriage
    // returns, a golden file stored with CR LF line ends would not match.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << name.toStdString();
}

class TcDocRoad : public TcDocTest {
protected:
    // The text print of a saved document, written to a file.
    QString printed(const Road& r)
    {
        // The layout must exist before the update, which changes an existing row and would
        // otherwise touch nothing. The update then fixes the values the text is laid out by, so
        // the golden file does not hang on the defaults.
        first::createDefaultLayout(QString::fromLatin1(r.layout), QStringLiteral("Job No."));
        conn().execute("update storepageset set isWinPrint = 0, Items = 5, PLENGTH = 40, tmargin = 0, lmargin = 0 where code = ?",
                       {QString::fromLatin1(r.layout)});
        const QString file = home.file(QStringLiteral("out.txt"));
        // Every row prints to the same out.txt. Without the removal, a print that wrote nothing
        // would be read back as the previous row's text.
        QFile::remove(file);
        // The answer is registered before the print call, because the dialog is modal and comes up
        // inside that call. The lambda holds its own copy of the file name, and the result is read
        // after Command3 has been clicked.
        script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
        QString no = QString::fromLatin1(r.number);
        if (QString::fromLatin1(r.form) == QLatin1String("frmSTORE"))
            first::printStoreIssueDocument(no, false, false, nullptr, QString::fromLatin1(r.tc));
        else
            first::printIssueDocument(no, false, false, nullptr, QString::fromLatin1(r.tc));
        QFile f(file);
        // A file that cannot be opened gives an empty string, which then fails the caller's look
        // for GAUZE ROLL.
        return f.open(QIODevice::ReadOnly) ? visible(f.readAll()) : QString();
    }
};

// Each pass goes through the document's whole life in a fixed order: the print needs the saved
// document, and the delete comes last and undoes the stock and the voucher.
TEST_F(TcDocRoad, EachCodeIsTypedSavedShownPrintedAndDeleted)
{
    for (const Road& r : kRoads) {
        SCOPED_TRACE(r.tc);
        const QString tc = QString::fromLatin1(r.tc);
        const QString no = QString::fromLatin1(r.number);
        frmTcDoc* f = open(QString::fromLatin1(r.form), tc);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(vqtest::screenFitFaults(f).isEmpty()) << vqtest::screenFitFaults(f).join('|').toStdString();
        EXPECT_TRUE(vqtest::shortcutClashes(f).isEmpty()) << vqtest::shortcutClashes(f).join('|').toStdString();
        begin(*f, no, QString::fromLatin1(r.account));
        typeLine(QStringLiteral("N1"), QStringLiteral("3"));
        EXPECT_TRUE(vqtest::shortcutClashes(f).isEmpty()) << vqtest::shortcutClashes(f).join('|').toStdString();
        // Saved with the form's own key while the rate's editor may be open.
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
        script().clearRecords();

        // By hand: the header, the stock line, the stock, the voucher.
        EXPECT_EQ(text("select acode from StoreBill where billno = ? and tc = ?", {no, tc}), r.account);
        EXPECT_EQ(text("select gcode from StoreBill where billno = ?", {no}), "S1");
        EXPECT_EQ(text("select ri from StoreBill where billno = ?", {no}), r.ri);
        EXPECT_EQ(number("select count(*) from StoreBillTr where billno = ? and tc = ?", {no, tc}), 1);
        EXPECT_EQ(number("select qty from StoreBillTr where billno = ?", {no}), 3);
        // The test passes only the item and the quantity to typeLine; the rate of 5 is filled in
        // without being given here, and 3 × 5 makes the 15 below.
        EXPECT_EQ(number("select rate from StoreBillTr where billno = ?", {no}), 5);
        EXPECT_EQ(number("select amt from StoreBillTr where billno = ?", {no}), 15);
        EXPECT_EQ(text("select descr from StoreBillTr where billno = ?", {no}), "GAUZE ROLL");
        EXPECT_EQ(stock(QStringLiteral("N1")), r.stockAfter);
        // Of the four codes only JR posts a voucher. No bill heads are set up here, so the net
        // equals the goods' 15: J1 is credited, PURC is debited by the same sum, and the credit
        // shows as -15 in the client's balance.
        if (tc == QLatin1String("JR")) {
            EXPECT_EQ(number("select amt from accounts where billno = ? and tc = 'JR' and acode = 'J1' and drcr = 'C'",
                             {no}),
                      15);
            EXPECT_EQ(number("select amt from accounts where billno = ? and tc = 'JR' and acode = 'PURC' and drcr = 'D'",
                             {no}),
                      15);
            EXPECT_EQ(number("select balance from CLIENT where code = 'J1'"), -15);
        } else {
            EXPECT_EQ(number("select count(*) from accounts where billno = ?", {no}), 0);
        }
        // The apostrophe in the name shows that a quote in the data survives the save. The
        // job-work codes also carry the account on the stock line.
        if (tc == QLatin1String("FI") || tc == QLatin1String("JR")) {
            EXPECT_EQ(text("select name from StoreBill where billno = ?", {no}), "Job Works O'Neil");
            EXPECT_EQ(text("select acode from StoreBillTr where billno = ?", {no}), "J1");
        }
        // The form is destroyed first, so what the next one shows has to come from the tables and
        // not from what was typed.
        delete f;

        // Shown again as stored.
        f = open(QString::fromLatin1(r.form), tc, no);
        EXPECT_EQ(f->bno->text(), no);
        EXPECT_TRUE(gridRow(*f, 1).startsWith(QStringLiteral("N1|GAUZE ROLL|"))) << gridRow(*f, 1).toStdString();
        // The row is compared as displayed text: quantity 3, rate 5 shown as "5." and amount 15
        // shown as "15.00".
        EXPECT_TRUE(gridRow(*f, 1).contains(QStringLiteral("|3|5.|15.00"))) << gridRow(*f, 1).toStdString();
        EXPECT_EQ(f->lineRecords().count(), 1);

        const QString print = printed(r);
        expectGolden(QStringLiteral("%1.txt").arg(tc.toLower()), print);
        // This is checked apart from the golden file because a run that rewrites the golden files
        // compares nothing there.
        EXPECT_TRUE(print.contains(QStringLiteral("GAUZE ROLL"))) << print.toStdString();
        EXPECT_TRUE(vqtest::printFaultsInAnyText(print).isEmpty());
        script().clearRecords();

        // The Yes has to be waiting before the key is pressed, since the question comes up while
        // the key is being handled. Qt's letter keys have the codes of the capital letters, so
        // deleteKey must be a capital.
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::press(Qt::Key(r.deleteKey[0]), Qt::AltModifier);
        EXPECT_TRUE(messages().contains(QStringLiteral("Record Deleted"))) << messages().join('|').toStdString();
        EXPECT_EQ(number("select count(*) from StoreBill where billno = ?", {no}), 0);
        EXPECT_EQ(number("select count(*) from StoreBillTr where billno = ?", {no}), 0);
        EXPECT_EQ(number("select count(*) from accounts where billno = ?", {no}), 0);
        // The delete must take back the side effects too: JR's -15 returns to 0, and the stock of
        // 17 or 23 returns to 20.
        EXPECT_EQ(number("select balance from CLIENT where code = 'J1'"), 0);
        EXPECT_EQ(stock(QStringLiteral("N1")), 20);
        script().clearRecords();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::processEvents();
    }
}

} // namespace

namespace {

// A department issue of an item kept by batches asks for its batch as the
// item is taken; the line issues from that batch.
TEST_F(TcDocRoad, ADepartmentIssueOfABatchItemTakesTheBatchChosen)
{
    conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('I1', 'SALINE', 'G1', 6, 1)");
    // Both batches come in on receipt lines with the same expiry, B1 with 10 and B2 with 4, so the
    // batch number and quantity tell them apart.
    for (const auto& [batch, qty] : {std::pair{"B1", 10}, std::pair{"B2", 4}})
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, taxp, "
                       "gcode, storedate) values ('GR2', 'PU', 'R', 1, 'I1', ?, ?, ?, 6, ?, 0, 'S1', ?)",
                       {QString::fromLatin1(batch), conn().toBindValue(QDateTime(QDate(2031, 12, 31), QTime(0, 0))),
                        qty, qty * 6, conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    // The batch list opens while Enter on I1 is handled, so its keys are set up beforehand. Down
    // moves from B1 to B2, which shows that the choice counts and not just the first row.
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] {
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
    });
    Keyboard::typeEnter(QStringLiteral("I1"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 2), "B2");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 3), "31/Dec/2031");
    Keyboard::typeEnter(QStringLiteral("4"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved"))) << messages().join('|').toStdString();
    EXPECT_EQ(text("select codefld1 from StoreBillTr where billno = 'DI0001'"), "B2");
    // The sum is signed by direction: 4 received less 4 issued leaves 0 for B2. An issue booked to
    // another batch would leave 4 here.
    EXPECT_EQ(number("select sum(qty * " + vqCOMMON::getStockSignSql()
                     + ") from StoreBillTr where icode = 'I1' and codefld1 = 'B2'"),
              0);
}

// After the batch list the cursor is on the line's quantity: "3" typed next
// is the quantity and the batch stays as the list gave it; a key on the
// filled batch starts nothing.
TEST_F(TcDocRoad, AfterTheBatchListTheQuantityTakesTheKeyAndTheBatchNone)
{
    conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('I1', 'SALINE', 'G1', 6, 1)");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, "
                                     "taxp, gcode, storedate) values ('GR2', 'PU', 'R', 1, 'I1', 'B1', ?, 10, 6, 60, 0, "
                                     "'S1', ?)",
                                     {conn().toBindValue(QDateTime(QDate(2031, 12, 31), QTime(0, 0))),
                                      conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    frmTcDoc* f = open(QStringLiteral("frmSTORE"), QStringLiteral("DI"));
    begin(*f, QStringLiteral("DI0001"), QStringLiteral("D1"));
    ui::FlexGrid* g = f->MSHFlexGrid1;
    const int qty = 4;   // Item no, Description, Batch No, Expiry, Quantity
    // There is one batch in stock, so Enter alone takes it.
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("I1"));
    ASSERT_EQ(g->textMatrix(1, 2), "B1") << messages().join('|').toStdString();
    // The position is checked before typing because the "3" goes to whichever cell holds the
    // cursor.
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), qty);
    Keyboard::typeEnter(QStringLiteral("3"));
    EXPECT_EQ(g->textMatrix(1, qty), "3");
    EXPECT_EQ(g->textMatrix(1, 2), "B1");

    // Typing on the filled batch cell must open no editor, and both the batch and the quantity
    // keep their text.
    Keyboard::clickCell(g, 1, 2);
    Keyboard::type(QStringLiteral("3"));
    EXPECT_EQ(g->activeEditor(), nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(g->textMatrix(1, 2), "B1");
    EXPECT_EQ(g->textMatrix(1, qty), "3");
}

} // namespace

namespace {

// List: the Job Work form shows the chosen document itself; the Production
// form hands a department document over to the department issue form.
TEST_F(TcDocRoad, ListShowsTheChosenDocument)
{
    for (const char* form : {"frmjob", "frmSTORE"}) {
        SCOPED_TRACE(form);
        const bool job = QString::fromLatin1(form) == QLatin1String("frmjob");
        const QString tc = job ? QStringLiteral("FI") : QStringLiteral("DI");
        frmTcDoc* f = open(QString::fromLatin1(form), tc);
        begin(*f, tc + QStringLiteral("0001"), job ? QStringLiteral("J1") : QStringLiteral("D1"));
        typeLine(QStringLiteral("N1"), QStringLiteral("1"));
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(messages().contains(QStringLiteral("Entries saved")));
        script().clearRecords();
        f = open(QString::fromLatin1(form), tc);
        // The frmSTORE form is sent two more keys before the check below, after which it must show
        // the document just saved, as the job form does on opening.
        if (!job) {
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            Keyboard::press(Qt::Key_C, Qt::AltModifier);
        }
        EXPECT_EQ(f->bno->text(), tc + QStringLiteral("0001"));
        Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::enter(); });
        // The list may destroy the form it was called from. The QPointer turns null when that
        // happens, while f would dangle, so f is used again only after kept is checked.
        QPointer<frmTcDoc> kept(f);
        Keyboard::press(Qt::Key_L, Qt::AltModifier);
        if (job) {
            ASSERT_TRUE(kept);
            EXPECT_EQ(f->bno->text(), "FI0001");
            EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), "N1");
        } else {
            // An object given to deleteLater goes only when its deferred delete event is
            // delivered, so those events are sent now. Either a destroyed or a hidden form is then
            // accepted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!kept || !kept->isVisible());
            QWidget* dept = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                // The job-work window is a store document form too: take the department one.
                if (w->isVisible() && w->inherits("storedocs::frmStoreDoc") && !w->inherits("jobwork::frmFactRI"))
                    dept = w;
            ASSERT_NE(dept, nullptr);
            // The number is read as a property by name; a window without one would give an empty
            // string and fail here.
            EXPECT_EQ(dept->property("billno").toString(), "DI0001");
        }
    }
}

} // namespace
