// The order form's pending indents (Ctrl+F7) and their check at save, an
// order that goods have been received against, Save and Preview, a save with nothing changed, and the
// label export with its window, all driven by keys.
#include "orderedit_fixture.h"

#include "documents/indents/pulls.h"
#include "billing/frmlabel.h"
#include "billing/orderlabels.h"
#include "controls/zuTextBox.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/DocPrintOpeners.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

double pendingOf(const QString& indent, const QString& item)
{
    double pending = 0;
    for (const indents::PendingIndentLine& l : indents::pendingIndentsForOrder("S1"))
        if (l.indent == indent && l.icode == item)
            pending = l.pending;
    return pending;
}

TEST_F(OrderEdit, PendingIndentsAreTakenInOnceAndReleasedWhenTheOrderGoes)
{
    gUserRole = QStringLiteral("MANAGER");
    // Indent IND0000002 asks 8 of I1 and 5 of N1; another order covers 3 of I1.
    for (const auto& [item, qty] : {std::pair{"I1", 8}, std::pair{"N1", 5}})
        conn().execute("insert into INDENTTR (BillNo, tc, icode, qty, gcode, acode) values ('IND0000002', 'RD', ?, ?, "
                       "'S1', 'D1')",
                       {QString::fromLatin1(item), qty});
    indents::OrderDoc other = order();
    other.lines = {other.lines.first()};
    other.lines[0].indentCode = "IND0000002";
    other.lines[0].qty = 3;
    ASSERT_EQ(indents::saveOrder(other, true, 2).result, indents::SaveResult::Saved);
    approve(other.billNo);
    ASSERT_DOUBLE_EQ(pendingOf("IND0000002", "I1"), 5);
    const QString no = approvedOrder();

    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    const int rows = f->MSHFlexGrid1->rows();
    // Down to the first line; both lines marked by Enter, F5 takes them.
    Keyboard::answerByKeys(script(), "frmPendingIndent", [] {
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::press(Qt::Key_F7, Qt::ControlModifier);
    ASSERT_EQ(f->MSHFlexGrid1->rows(), rows + 2)
        << script().messages().join("|").toStdString();
    const int r = rows - 1;
    EXPECT_EQ(f->cellText(r, "icode"), "I1");
    EXPECT_DOUBLE_EQ(f->cellValue(r, "qty"), 5);
    EXPECT_DOUBLE_EQ(f->cellValue(r, "rate"), 12.5);
    EXPECT_DOUBLE_EQ(f->cellValue(r, "amt"), 62.5);
    EXPECT_EQ(f->cellText(r, "IndentCode"), "IND0000002");
    EXPECT_EQ(f->cellText(r + 1, "icode"), "N1");
    EXPECT_TRUE(f->cellText(r + 2, "icode").isEmpty());
    EXPECT_EQ(f->MSHFlexGrid1->col(), f->gridCol("qty"));

    // Saved, the indent is ordered: nothing of it is offered any more.
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("Ordertr", "billno = ? and IndentCode = 'IND0000002'", {no}), 2)
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(pendingOf("IND0000002", "I1"), 0);
    EXPECT_DOUBLE_EQ(pendingOf("IND0000002", "N1"), 0);

    // The other order may not take more of the indent than this one left:
    // 8 indented, 5 ordered here, so at most 3 there.
    setSetting(QStringLiteral("sympendind"), QStringLiteral("Y"));
    f = openForm(other.billNo);
    ASSERT_TRUE(f);
    EXPECT_TRUE(type(*f, 1, "qty", "4"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    const QString shown = script().messages().join("|");
    EXPECT_TRUE(shown.contains("Pending Qty : 3\nEntered Qty : 4")) << shown.toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", other.billNo, "I1"), 3);
    for (int row = 1; row < f->MSHFlexGrid1->rows(); ++row)
        EXPECT_TRUE(f->cellText(row, "IsSelected").isEmpty()) << row;

    // Deleting the order releases its indents; its pending copy is no longer
    // an approved order.
    f = openForm(no);
    ASSERT_TRUE(f);
    pressDelete(*f);
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 2", {no}), 1);
    EXPECT_DOUBLE_EQ(pendingOf("IND0000002", "I1"), 5);
    EXPECT_DOUBLE_EQ(pendingOf("IND0000002", "N1"), 5);
}

TEST_F(OrderEdit, AnOrderGoodsCameInAgainstKeepsWhatWasReceived)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    // 6 of I1 received on a receipt awaiting approval.
    pendingDoc("GRN0000001", "PU", {{"I1", "B1", 6}});
    conn().execute("update VQStore_SbillDoctr set orderno = ? where billno = 'GRN0000001'", {no});

    // While the receipt waits for approval the order is not changed at all:
    // the receipt was checked against it as it stands.
    changeAndSave(no, "12", "25");
    const QString waiting = script().messages().join("|");
    EXPECT_TRUE(waiting.contains("A goods receipt against Order No. " + no + " is waiting for approval."))
        << waiting.toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);

    // Approved and posted, the receipt holds the order at what came in.
    conn().execute("update VQStore_SBillDoc set status = 1 where billno = 'GRN0000001'");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, icode, codefld1, qty, orderno, gcode, RI) values "
                   "('GRN0000001', 'PU', 'I1', 'B1', 6, ?, 'S1', 'R')",
                   {no});
    changeAndSave(no, "4", "25");
    const QString shown = script().messages().join("|");
    EXPECT_TRUE(shown.contains("Goods have been received against Order No. " + no)) << shown.toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    frmSapuOr* f = current();
    ASSERT_TRUE(f);

    // Down to what came in is allowed.
    EXPECT_TRUE(type(*f, 1, "qty", "6"));
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 6) << script().messages().join("|").toStdString();

    // Nor can it be deleted while the receipt names it.
    f = openForm(no);
    ASSERT_TRUE(f);
    script().clearRecords();
    pressDelete(*f);
    EXPECT_TRUE(script().messages().join("|").contains("Goods have been received against Order No. " + no));
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 3);
}

// What the print openers were asked for, as "opener|number".
QStringList& printed()
{
    static QStringList list;
    return list;
}

// F4 (Save and Preview) saves the order, then prints what was saved: an
// unchanged order writes nothing and prints as approved; a changed one on a
// code with an approval path goes for approval and its pending copy prints.
// F11 with nothing changed writes nothing either.
TEST_F(OrderEdit, SaveAndPreviewPrintsWhatTheSaveLeft)
{
    for (const QString name : {QStringLiteral("first.printOrderDocument"), QStringLiteral("ucPurchaseOrder.printbill")})
        reports::registerDocPrintOpener(name, [name](const reports::DocPrintRequest& r) {
            printed() << name + "|" + r.docNo.trimmed() + (r.preview ? "|preview" : "");
        });
    printed().clear();
    addStep("PE", "CHECK", "STORE");
    addMember("STORE", gUserName);
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    const long before = writtenRows();

    // Unchanged, the store not asking for the indent report: printed, nothing asked.
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    script().clearRecords();
    Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(printed(), QStringList{"first.printOrderDocument|" + no + "|preview"})
        << script().messages().join("|").toStdString();
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
    EXPECT_EQ(writtenRows(), before);
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 1);

    // With the store asking for it, the indent report follows the print
    // when the clerk says Yes.
    setSetting("syiporeqind", "Y");
    QStringList reported;
    const auto realReport = ui::callbackRegistry().find(QStringLiteral("frmPOreport.start"));
    ui::callbackRegistry().add(QStringLiteral("frmPOreport.start"), [&reported](const QVariantList& a) {
        reported << a.value(0).toString();
        return QVariant();
    });
    printed().clear();
    ASSERT_TRUE(openForm(no));
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(printed(), QStringList{"first.printOrderDocument|" + no + "|preview"});
    EXPECT_TRUE(script().messages().contains("Are you sure you want to Print Purchase Order Report "))
        << script().messages().join("|").toStdString();
    EXPECT_EQ(reported, QStringList{no});
    EXPECT_EQ(writtenRows(), before);
    if (realReport)
        ui::callbackRegistry().add(QStringLiteral("frmPOreport.start"), *realReport);
    else
        ui::callbackRegistry().remove(QStringLiteral("frmPOreport.start"));
    setSetting("syiporeqind", "N");

    // Saved with nothing changed: nothing is written, the order stays approved.
    printed().clear();
    ASSERT_TRUE(openForm(no));
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    EXPECT_FALSE(script().messages().join("|").contains("gone for approval"))
        << script().messages().join("|").toStdString();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(writtenRows(), before);
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 1);
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 1);

    // Changed: saved first, so it waits for its approval, and the copy
    // that waits is what prints.
    changeAndSave(no, "7", "26", Qt::Key_F4);
    EXPECT_TRUE(script().messages().contains("Order " + no + " has gone for approval"))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("DocOrdertr", no, "I1"), 7);
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 0", {no}), 1);
    EXPECT_EQ(printed(), QStringList{"ucPurchaseOrder.printbill|" + no + "|preview"});
}

// Save and Preview stopped by a check keeps its print for the next Save.
TEST_F(OrderEdit, SaveAndPreviewStoppedAtACheckPrintsAfterTheNextSave)
{
    reports::registerDocPrintOpener(QStringLiteral("first.printOrderDocument"), [](const reports::DocPrintRequest& r) {
        printed() << "first.printOrderDocument|" + r.docNo.trimmed() + (r.preview ? "|preview" : "");
    });
    printed().clear();
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    setSetting(QStringLiteral("syisidnitm"), QStringLiteral("Y"));
    changeAndSave(no, "7", "25", Qt::Key_F4);
    EXPECT_TRUE(script().messages().contains("Only indeneted Items can be issued."))
        << script().messages().join("|").toStdString();
    EXPECT_TRUE(printed().isEmpty());
    frmSapuOr* f = current();
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 7);

    setSetting(QStringLiteral("syisidnitm"), QStringLiteral("N"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 7) << script().messages().join("|").toStdString();
    EXPECT_EQ(printed(), QStringList{"first.printOrderDocument|" + no + "|preview"});
}

TEST_F(OrderEdit, LabelsAreOneRowPerLineAndTheWindowStoresTheNumbers)
{
    conn().execute("update MediMast set fld1 = '190', fld2 = '90', fld3 = '15', barcode = 'BI1' where code = 'I1'");
    conn().execute("update CLIENT set category = 'NORTH' where code = 'SUPP'");
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    // The first label line's number changed to 3 by keys, then Ok & Print;
    // the clerk names the label file.
    const QString file = QDir(sys::programFolder()).filePath("po-labels.txt");
    script().answerFile(file);
    Keyboard::answerByKeys(script(), "frmlabel", [] {
        Keyboard::type("3");
        Keyboard::enter();
        Keyboard::tab();
        Keyboard::press(Qt::Key_Space);
    });
    f->runtime().setFocusUnchecked(f->Cmdlabels);
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages(), QStringList{"The labels are written to " + QDir::toNativeSeparators(file)});

    EXPECT_EQ(count("lblcoirfoam"), 3) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select barqty from lblcoirfoam where code = 'I1'"), 3);
    EXPECT_DOUBLE_EQ(number("select barqty from lblcoirfoam where code = 'T1'"), 2);
    EXPECT_EQ(value("select size from lblcoirfoam where code = 'I1'").toString().trimmed(), "74x35x5 mm");
    EXPECT_EQ(value("select barcode from lblcoirfoam where code = 'I1'").toString().trimmed(), "BI1");
    EXPECT_EQ(value("select refno from lblcoirfoam where code = 'I1'").toString().trimmed(), no + "/24/05/07/");
    EXPECT_EQ(value("select area from lblcoirfoam where code = 'I1'").toString().trimmed(), "NORTH");
    EXPECT_DOUBLE_EQ(number("select rate from lblcoirfoam where code = 'N1'"), 25);
    // The file read back: the column names, then one line per label row
    // with its number of labels as the window left it.
    QFile labels(file);
    ASSERT_TRUE(labels.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(labels.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.takeFirst(), "code\tiname\tgrpcode\tgrpname\tsize\tfld1\tfld2\tfld3\tbarcode\tbarqty\tmrp\trate\t"
                                 "refno\torderno\todate\tacode\tarea");
    lines.sort();
    // The lines of the fixture's order name no group; the supplier has no
    // rate of its own for I1, so its rate is the item's 15.
    EXPECT_EQ(lines.at(0).toStdString(), ("I1\tSALINE\t\t\t74x35x5 mm\t190\t90\t15\tBI1\t3\t15\t12.5\t" + no
                               + "/24/05/07/\t" + no + "\t07/05/2024\tSUPP\tNORTH")
                                               .toStdString());
    EXPECT_TRUE(lines.at(1).startsWith("N1\tGAUZE\t")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).startsWith("T1\t")) << lines.at(2).toStdString();
    EXPECT_EQ(lines.at(2).split('\t').value(9), "2");
    // The order itself is left as it was.
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);

    // An item the master does not hold still gives its row, named by its
    // code; a group igroup does not hold names itself; a second export
    // replaces the first.
    billing::LabelOrder o{"X1", QDate(2014, 7, 29), "SUPP", {{"ZZ9", "GX", 2, 1.5}, {"", "", 4, 1}}};
    EXPECT_EQ(billing::exportOrderLabels(o), 1) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("lblcoirfoam"), 1);
    EXPECT_EQ(value("select iname from lblcoirfoam").toString().trimmed(), "ZZ9");
    EXPECT_EQ(value("select grpname from lblcoirfoam").toString().trimmed(), "GX");
    EXPECT_TRUE(value("select size from lblcoirfoam").isNull());
    EXPECT_EQ(value("select refno from lblcoirfoam").toString().trimmed(), "X1/14/07/29/");

    // The master's widest name and the client's widest private mark fit the
    // label rows on both engines.
    const QString longName = QString(50, QLatin1Char('N'));
    const QString longMark = QString(100, QLatin1Char('M'));
    conn().execute("update MediMast set name = ? where code = 'I1'", {longName});
    conn().execute("update CLIENT set pvtmark = ? where code = 'SUPP'", {longMark});
    billing::LabelOrder wide{"X2", QDate(2014, 7, 29), "SUPP", {{"I1", "", 2, 1.5}}};
    EXPECT_EQ(billing::exportOrderLabels(wide), 1) << script().messages().join("|").toStdString();
    EXPECT_EQ(value("select iname from lblcoirfoam").toString().trimmed(), longName);
    EXPECT_EQ(value("select refno from lblcoirfoam").toString().trimmed(), "X2/14/07/29/" + longMark);
}

} // namespace

namespace {

using ordereditest::OrderEdit;

// The label file is whole or not there: a name the file cannot take is
// told and leaves nothing, and the window stays open for another name.
// Each export is offered a name of its own.
TEST_F(OrderEdit, TheLabelFileIsWrittenWholeOrNotAtAll)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    const QString missing = QDir(sys::programFolder()).filePath("no-such-folder/labels.txt");
    script().answerFile(missing);
    bool stayed = false;
    Keyboard::answerByKeysOn(script(), "frmlabel", [&stayed](QDialog* d) {
        Keyboard::pressButton(d, "cmdok");
        stayed = d->isVisible();
        Keyboard::esc();
    });
    f->runtime().setFocusUnchecked(f->Cmdlabels);
    Keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith("The label file could not be written: "))
        << script().messages().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(QDir(sys::programFolder()).entryList({"*labels*"}, QDir::Files).isEmpty());

    const QString a = billing::newLabelFileName(no);
    const QString b = billing::newLabelFileName(no);
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(sys::programFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("labels-" + no + "-")) << a.toStdString();
}

// Two lines of one item give two label rows, and a number changed on the
// second row of the window is the second row's only.
TEST_F(OrderEdit, TwoLinesOfOneItemKeepTheirOwnNumberOfLabels)
{
    billing::LabelOrder o{"X2", QDate(2024, 5, 7), "SUPP", {{"I1", "", 2, 12.5}, {"I1", "", 4, 12.5}}};
    ASSERT_EQ(billing::exportOrderLabels(o), 2);
    const QString file = QDir(sys::programFolder()).filePath("two.txt");
    script().answerFile(file);
    Keyboard::answerByKeysOn(script(), "frmlabel", [](QDialog* d) {
        Keyboard::press(Qt::Key_Down);
        Keyboard::type("7");
        Keyboard::enter();
        Keyboard::pressButton(d, "cmdok");
    });
    billing::frmlabel window;
    ui::dialogs().showModal(&window);
    QFile labels(file);
    ASSERT_TRUE(labels.open(QIODevice::ReadOnly)) << script().messages().join("|").toStdString();
    const QStringList lines = QString::fromUtf8(labels.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1).split('\t').value(9), "2");
    EXPECT_EQ(lines.at(2).split('\t').value(9), "7");
    EXPECT_EQ(count("lblcoirfoam", "code = 'I1'"), 2);
}

// An Alt letter in the label grid is a command, never a typed letter: one
// that nothing answers leaves the number as it was, and Alt+O is Ok & Print.
TEST_F(OrderEdit, AltLettersInTheLabelGridAreCommandsNotTyping)
{
    billing::LabelOrder o{"X3", QDate(2024, 5, 7), "SUPP", {{"I1", "", 2, 12.5}}};
    ASSERT_EQ(billing::exportOrderLabels(o), 1);
    const QString file = QDir(sys::programFolder()).filePath("alt.txt");
    script().answerFile(file);
    QStringList clashes;
    QString cellAfterAltQ;
    bool editorAfterAltQ = true;
    Keyboard::answerByKeysOn(script(), "frmlabel", [&](QDialog* d) {
        auto* w = static_cast<billing::frmlabel*>(d);
        clashes = vqtest::shortcutClashes(w);
        Keyboard::press(Qt::Key_Q, Qt::AltModifier);
        cellAfterAltQ = w->fg1->textMatrix(1, 1);
        editorAfterAltQ = w->zu->isVisible();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
    });
    billing::frmlabel window;
    EXPECT_EQ(ui::dialogs().showModal(&window), QDialog::Accepted);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    EXPECT_EQ(cellAfterAltQ, "2");
    EXPECT_FALSE(editorAfterAltQ);
    EXPECT_EQ(window.lastFile(), file) << script().messages().join("|").toStdString();
    EXPECT_EQ(window.lastJob(), QStringList{"I1`2"});
}

// The label window of the order form closes by keys: Esc puts away a
// number being typed, then leaves as Exit does; Alt+E is Exit. Neither
// stores a number, and the order form stays.
TEST_F(OrderEdit, TheLabelWindowClosesByEscAndByItsExitLetter)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Alt+E");
        bool editorAfterFirstEsc = true;
        bool openAfterFirstEsc = false;
        bool closed = false;
        Keyboard::answerByKeysOn(script(), "frmlabel", [&](QDialog* d) {
            auto* w = static_cast<billing::frmlabel*>(d);
            Keyboard::type("9");
            ASSERT_TRUE(w->zu->isVisible());
            if (byEsc) {
                Keyboard::esc();
                editorAfterFirstEsc = w->zu->isVisible();
                openAfterFirstEsc = w->isVisible();
                EXPECT_EQ(w->fg1->textMatrix(1, 1), "10");
                Keyboard::esc();
            } else {
                Keyboard::press(Qt::Key_E, Qt::AltModifier);
            }
            closed = !w->isVisible();
        });
        script().clearRecords();
        f->runtime().setFocusUnchecked(f->Cmdlabels);
        Keyboard::press(Qt::Key_Space);
        EXPECT_TRUE(closed);
        if (byEsc) {
            EXPECT_FALSE(editorAfterFirstEsc);
            EXPECT_TRUE(openAfterFirstEsc);
        }
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
        EXPECT_DOUBLE_EQ(number("select barqty from lblcoirfoam where code = 'I1'"), 10);
        EXPECT_EQ(current(), f);
    }
}

TEST_F(OrderEdit, TheExciseAndSalesTaxFramesArePlacedInTwipsOnTheOtherInformationPage)
{
    gUserRole = QStringLiteral("MANAGER");
    frmSapuOr* f = openForm(approvedOrder());
    ASSERT_TRUE(f);
    // The excise frame at the page's first place, the sales-tax form frame
    // 20 twips below its bottom edge, both shown at those places in pixels.
    const QRect ex = f->twipRect(f->frmexduty);
    const QRect st = f->twipRect(f->stform);
    EXPECT_EQ(ex.topLeft(), QPoint(240, 400));
    EXPECT_GT(ex.height(), 0);
    EXPECT_EQ(st.topLeft(), QPoint(240, 400 + ex.height() + 20));
    EXPECT_EQ(f->stform->geometry().top(), (400 + ex.height() + 20) / 15);
    EXPECT_EQ(f->frmexduty->parentWidget(), f->stform->parentWidget());
    // The charges frame holds its three boxes at their height: at 1095 twips
    // they were slits.
    vqtest::Keyboard::press(Qt::Key_F12);
    for (QLineEdit* box : {f->zutxtPacForw, f->zutxtcartage, f->zutxtmiscCharge})
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << box->objectName().toStdString();
    // On the smallest desk screen (1366x768) the page shows the excise and
    // the charges whole, without scrolling; a rate of 1,250.00 shows whole
    // in its box.
    QApplication::processEvents();
    auto* scroll = f->findChild<QScrollArea*>(QStringLiteral("billHeadsScroll"));
    ASSERT_TRUE(scroll);
    const QRect seen = scroll->viewport()->rect();
    for (QWidget* w : {f->frmexduty, f->frmcharges}) {
        const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(seen.contains(at)) << w->objectName().toStdString() << " at " << at.y() << "+" << at.height()
                                       << " in " << seen.height();
    }
    EXPECT_LE(f->window()->frameGeometry().height(), 768);
    vqtest::Keyboard::focusOn(f->texdutyrate);
    vqtest::Keyboard::retype(QStringLiteral("1250"));
    vqtest::Keyboard::tab();
    const QString shown = f->texdutyrate->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1"))) << shown.toStdString();
    EXPECT_LE(f->texdutyrate->fontMetrics().horizontalAdvance(shown) + 6, f->texdutyrate->width())
        << shown.toStdString();
}

} // namespace
