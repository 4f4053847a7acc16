// The label windows driven by keys on a database the program made: the tag
// list of a goods receipt and its tag print, and the label designer.
#include "../common/db_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "billing/orderlabels.h"
#include "common/tablebuilder.h"
#include "common/codelookup.h"
#include "labels/designer.h"
#include "controls/MULSEL.h"
#include "controls/zuTextBox.h"
#include "labels/patientlabel.h"
#include "labels/preview.h"
#include "labels/printform.h"
#include "labels/labelprint.h"
#include "labels/layout.h"
#include "labels/tagforms.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Registry.h"
#include "registration.h"
#include "startup/first.h"
#include "store/tags/itemtags.h"

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

using vqtest::Keyboard;

class LabelForms : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(first::bootstrapDatabase());
        app::registerModules();
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("tester");
        gSessionId = QStringLiteral("SES1");
        db::Connection& c = conn();
        c.execute(QStringLiteral("insert into VqStore (code, name) values ('S1', 'Main store')"));
        c.execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('T1', 'INSULIN PEN', 1)"));
        c.execute(QStringLiteral("insert into MediMast (code, name, reqTag) values ('N1', 'COTTON ROLL', 0)"));
        c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode) values ('GRN1', 'PU', 'S1')"));
        const char* lines[][3] = {{"T1", "B1", "2"}, {"N1", "B9", "5"}, {"T1", "B2", "1"}};
        int ri = 1;
        for (const auto& l : lines)
            vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, gcode, ri, icode, codefld1, qty) "
                                     "values ('GRN1', 'PU', 'S1', ?, ?, ?, ?)"),
                      {ri++, QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]).toDouble()});
        first::createReceiptTags(QStringLiteral("GRN1"), QStringLiteral("PU"),
                                 {{QStringLiteral("T1"), QStringLiteral("B1"), 2, QDate(2026, 12, 1)},
                                  {QStringLiteral("T1"), QStringLiteral("B2"), 1, QDate(2026, 12, 1)}});
        first::createItemTagView(true);
        // The tag label: the tag's barcode and the item's name.
        labels::LabelLayout l;
        l.sheet.code = QStringLiteral("TAGLAB");
        l.sheet.name = QStringLiteral("Tags");
        l.sheet.tablename = QStringLiteral("ViewStoreItemTag");
        l.sheet.width = 2.5;
        l.sheet.height = 1;
        l.sheet.topmargin = 0.5;
        l.sheet.leftMargin = 0.5;
        l.sheet.horzlnum = 1;
        l.sheet.vertlnum = 8;
        labels::LabelElement name;
        name.code = QStringLiteral("MCD00001");
        name.type = QStringLiteral("L");
        name.tag = QStringLiteral("Name");
        name.top = 0.05;
        name.left = 0.1;
        labels::LabelElement bar;
        bar.code = QStringLiteral("MCD00002");
        bar.type = QStringLiteral("I");
        bar.tag = QStringLiteral("Code");
        bar.top = 0.4;
        bar.left = 0.1;
        l.elements = {name, bar};
        labels::saveLayout(l);
        script().clearRecords();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        DatabaseTest::TearDown();
    }
    QStringList rows(const QString& sql)
    {
        db::Recordset rs = conn().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << common::toText(rs.value(i)).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

    QStringList decodePdf(const QString& pdf)
    {
        const QString png = home.file(QStringLiteral("tags"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
        render.waitForFinished(60000);
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        EXPECT_FALSE(zbar.isEmpty()) << "zbarimg (package zbar-tools) is not installed";
        QProcess p;
        p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")});
        p.waitForFinished(60000);
        QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& s : out)
            s = s.trimmed();
        out.sort();
        return out;
    }

    // Show Tag for GRN1, then Enter on the Show cell of grid row r.
    labels::frmGenrateTag* showTags()
    {
        auto* form = qobject_cast<labels::frmGenrateTag*>(ui::createForm(QStringLiteral("frmGenrateTag")));
        EXPECT_NE(form, nullptr);
        Keyboard::activate(form);
        Keyboard::focusOn(form->txtBillNo);
        Keyboard::typeEnter(QStringLiteral("GRN1"));
        Keyboard::pressButton(form->cmdShow);
        return form;
    }
    void openShowCell(labels::frmGenrateTag* form, int row)
    {
        Keyboard::focusOn(form->fg1);
        form->fg1->setCurrentCell(0, 0);
        for (int i = 0; i < row; ++i)
            Keyboard::press(Qt::Key_Down);
        for (int i = 0; i < labels::frmGenrateTag::Show; ++i)
            Keyboard::press(Qt::Key_Right);
        Keyboard::enter();
    }
    // In the tag details: Settings, the tag label code typed and saved.
    void setTagLabel(const QString& code)
    {
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmLabelSttings"), [code](QDialog* d) {
            Keyboard::focusOn(d->findChild<QLineEdit*>(QStringLiteral("txtlabel")));
            Keyboard::retype(code);
            Keyboard::tab();
            Keyboard::pressButton(d, "cmdSave");
            Keyboard::esc();
        });
        Keyboard::pressButton(QApplication::activeWindow(), "cmdSettings");
    }
};

TEST_F(LabelForms, ShowTagListsTheTaggedLinesOfTheReceipt)
{
    labels::frmGenrateTag* form = showTags();
    QTableWidget* g = form->fg1;
    ASSERT_EQ(g->rowCount(), 3);   // two tagged lines, then one empty row
    EXPECT_EQ(cell(g, 0, 0) + QLatin1Char('|') + cell(g, 0, 1) + QLatin1Char('|') + cell(g, 0, 2) + QLatin1Char('|')
                  + cell(g, 0, 3) + QLatin1Char('|') + cell(g, 0, 5),
              QStringLiteral("T1|INSULIN PEN|B1|2|Show"));
    EXPECT_EQ(cell(g, 1, 2), QStringLiteral("B2"));
    EXPECT_FALSE(cell(g, 1, 4).isEmpty());
    EXPECT_TRUE(cell(g, 2, 0).isEmpty());
    // The tag details of the first line list its two tags, codes hidden.
    QStringList listed;
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmTagDetail"), [&](QDialog* d) {
        auto* fg2 = d->findChild<QTableWidget*>(QStringLiteral("fg2"));
        for (int r = 0; r < fg2->rowCount(); ++r)
            listed << cell(fg2, r, 1) + QLatin1Char('|') + cell(fg2, r, 2) + QLatin1Char('|') + cell(fg2, r, 3);
        EXPECT_TRUE(fg2->isColumnHidden(0));
        Keyboard::esc();
    });
    openShowCell(form, 0);
    EXPECT_EQ(listed, QStringList({QStringLiteral("T1|B1|GRN1"), QStringLiteral("T1|B1|GRN1"), QStringLiteral("||")}));
}

TEST_F(LabelForms, TagsPrintedToPdfAndMarkedOnlyAfterTheWholePrint)
{
    labels::frmGenrateTag* form = showTags();
    const QString pdf = home.file(QStringLiteral("tags.pdf"));
    // First try: the chosen PDF file cannot be written; the tags stay unprinted.
    auto printOnce = [&](const QString& path, bool choosePrinter) {
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmTagDetail"), [&, path, choosePrinter](QDialog* d) {
            if (common::getTuningValue(QStringLiteral("sytaglblco")).trimmed().isEmpty())
                setTagLabel(QStringLiteral("TAGLAB"));
            if (choosePrinter)
                Keyboard::answerByKeysOn(script(), QStringLiteral("frmSelectPrinter"), [](QDialog* p) {
                    Keyboard::focusOn(p->findChild<QComboBox*>(QStringLiteral("cboPrinter")));
                    Keyboard::press(Qt::Key_End);   // the PDF file, last of the list
                    Keyboard::pressButton(p, "cmdOK");
                });
            script().answerFile(path);
            Keyboard::pressButton(d, "cmdPrintTag");
            Keyboard::esc();
        });
        openShowCell(form, 0);
    };
    const QStringList b1 = rows(QStringLiteral("select code from Store_ItemTag where Batchno = 'B1' order by code"));
    ASSERT_EQ(b1.size(), 2);
    printOnce(QStringLiteral("/nonexistent-folder/tags.pdf"), true);
    EXPECT_EQ(rows(QStringLiteral("select code, coalesce(isPrinted, 0) from Store_ItemTag where Batchno = 'B1' order by code")),
              QStringList({b1[0] + QStringLiteral("|0"), b1[1] + QStringLiteral("|0")}));
    EXPECT_TRUE(script().messages().join(QLatin1Char('\n')).contains(QLatin1String("not marked printed")));
    // The printer was asked once and kept beside the program.
    QFile kept(sys::besideProgram(QStringLiteral("tagPrint.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(kept.readAll()), labels::kPdfPrinter);
    // Second try: printed, then marked.
    printOnce(pdf, false);
    EXPECT_EQ(rows(QStringLiteral("select code, isPrinted from Store_ItemTag where Batchno = 'B1' order by code")),
              QStringList({b1[0] + QStringLiteral("|1"), b1[1] + QStringLiteral("|1")}));
    EXPECT_EQ(decodePdf(pdf), b1);
    // A third print of the same tags is refused whole.
    script().clearRecords();
    QFile::remove(pdf);
    printOnce(pdf, false);
    EXPECT_TRUE(script().messages().contains(
        QStringLiteral("Tags for Item INSULIN PEN with batch no B1 already printed ")));
    EXPECT_FALSE(QFile::exists(pdf));
    // The other batch's tag was never touched.
    EXPECT_EQ(rows(QStringLiteral("select coalesce(isPrinted, 0) from Store_ItemTag where Batchno = 'B2'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(LabelForms, DesignerBuildsSavesAndReopensALayout)
{
    auto* d = qobject_cast<labels::newlab*>(ui::createForm(QStringLiteral("newlab")));
    ASSERT_NE(d, nullptr);
    Keyboard::activate(d);
    // New: the sheet typed box by box.
    Keyboard::answerByKeys(script(), QStringLiteral("newadd"), [] {
        for (const char* v : {"SHELF", "Shelf labels", "0.5", "0.25", "0.25", "0.12", "2.5", "1", "2", "5", "3"})
            Keyboard::typeEnter(QString::fromLatin1(v));
        Keyboard::pressButton(QApplication::activeWindow(), "savecomm");
    });
    Keyboard::pressButton(d->newcomm);
    EXPECT_EQ(d->mastcode, QStringLiteral("SHELF"));
    EXPECT_TRUE(d->Frame2->isVisible());
    // Text: the new element has the focus; Enter opens it.
    Keyboard::pressButton(d->textcomm);
    Keyboard::answerByKeys(script(), QStringLiteral("newmini"), [] {
        Keyboard::retype(QStringLiteral("CITY HOSPITAL"));
        Keyboard::enter();
        for (const char* v : {"0.05", "0.1", "1.5", "0.2"})
            Keyboard::typeEnter(QString::fromLatin1(v));
        Keyboard::pressButton(QApplication::activeWindow(), "exitcomm");
    });
    Keyboard::enter();
    // Data: the label's table, whose fields the field grid then lists (the
    // tag view is made when the database lacks it).
    conn().execute(QStringLiteral("drop view ViewStoreItemTag"));
    Keyboard::answerByKeys(script(), QStringLiteral("newdata"), [] {
        Keyboard::type(QStringLiteral("ViewStoreItemTag"));
        Keyboard::pressButton(QApplication::activeWindow(), "Command2");
    });
    Keyboard::pressButton(d->datacomm);
    ASSERT_TRUE(d->fg1->isVisible());
    EXPECT_EQ(cell(d->fg1, 0, 0).toLower(), QStringLiteral("code"));
    // Name as a field (not aligned), Code as a barcode.
    Keyboard::focusOn(d->fg1);
    d->fg1->setCurrentCell(0, 0);
    Keyboard::press(Qt::Key_Down);
    script().answerMsg(ui::MsgResult::No);
    Keyboard::enter();
    Keyboard::press(Qt::Key_Up);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_Menu);
    EXPECT_EQ(d->txtMulti->toPlainText().toLower(), QStringLiteral("{[viewstoreitemtag.name]}"));
    // A field the table lacks is refused at the save: nothing is stored.
    Keyboard::pressButton(d->fieldcomm);
    Keyboard::answerByKeysOn(script(), QStringLiteral("newfield"), [](QDialog* f) {
        Keyboard::retype(QStringLiteral("NoSuchField"));
        Keyboard::enter();
        Keyboard::pressButton(f, "exitcomm");
    });
    Keyboard::enter();
    Keyboard::pressButton(d->savecomm);
    ASSERT_TRUE(script().lastMessage().text.startsWith(
        QStringLiteral("The label was not saved: the table ViewStoreItemTag has no field NoSuchField (element ")))
        << script().lastMessage().text.toStdString();
    EXPECT_FALSE(labels::loadLayout(QStringLiteral("SHELF")));
    Keyboard::pressButton(d->delcomm);
    Keyboard::pressButton(d->savecomm);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Saved"));
    std::optional<labels::LabelLayout> l = labels::loadLayout(QStringLiteral("SHELF"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->sheet.name, QStringLiteral("Shelf labels"));
    EXPECT_EQ(l->sheet.width, 2.5);
    EXPECT_EQ(l->sheet.horzlnum, 2);
    EXPECT_EQ(l->sheet.numlabel, 3);
    EXPECT_EQ(l->sheet.tablename.toLower(), QStringLiteral("viewstoreitemtag"));
    EXPECT_EQ(l->sheet.lquery.toLower(), QStringLiteral("select * from  viewstoreitemtag"));
    QStringList shown;
    for (const labels::LabelElement& e : l->elements)
        shown << e.type + QLatin1Char('|') + e.scaption + QLatin1Char('|') + e.tag.toLower() + QLatin1Char('|')
                     + QString::number(e.isbarcode);
    shown.sort();
    EXPECT_EQ(shown, QStringList({QStringLiteral("I||code|1"), QStringLiteral("L|CITY HOSPITAL||0"),
                                  QStringLiteral("L||name|0")}));
    // Saving twice keeps one copy; a second designer opens it as it was.
    Keyboard::pressButton(d->savecomm);
    EXPECT_EQ(labels::loadLayout(QStringLiteral("SHELF")), l);
    auto* again = qobject_cast<labels::newlab*>(ui::createForm(QStringLiteral("newlab")));
    Keyboard::activate(again);
    Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] {
        Keyboard::type(QStringLiteral("SHELF"));
        Keyboard::enter();
    });
    Keyboard::pressButton(again->opencomm);
    EXPECT_EQ(again->mastcode, QStringLiteral("SHELF"));
    EXPECT_EQ(again->elements().size(), 3);
    Keyboard::pressButton(again->savecomm);
    EXPECT_EQ(labels::loadLayout(QStringLiteral("SHELF")), l);
    // Exit asks first; No keeps the window.
    script().answerMsg(ui::MsgResult::No);
    Keyboard::pressButton(again->exitcomm);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(LabelForms, ElementDialogsRefuseWhatDoesNotFit)
{
    auto* d = qobject_cast<labels::newlab*>(ui::createForm(QStringLiteral("newlab")));
    Keyboard::activate(d);
    Keyboard::answerByKeys(script(), QStringLiteral("newadd"), [] {
        for (const char* v : {"SMALL", "Small", "0", "0", "0", "0", "2", "1"})
            Keyboard::typeEnter(QString::fromLatin1(v));
        Keyboard::pressButton(QApplication::activeWindow(), "savecomm");
    });
    Keyboard::pressButton(d->newcomm);
    Keyboard::pressButton(d->fieldcomm);
    QStringList kept;
    Keyboard::answerByKeysOn(script(), QStringLiteral("newfield"), [&](QDialog* f) {
        Keyboard::retype(QString());
        Keyboard::enter();   // a blank field name is refused
        kept << Keyboard::focused()->objectName();
        Keyboard::retype(QStringLiteral("Code"));
        Keyboard::enter();
        Keyboard::typeEnter(QStringLiteral("0.2"));   // top
        Keyboard::retype(QStringLiteral("1.97"));   // left: 2836.8 + 50 twips is past 2880
        Keyboard::enter();
        kept << Keyboard::focused()->objectName();
        Keyboard::retype(QStringLiteral("1.96"));
        Keyboard::enter();
        kept << Keyboard::focused()->objectName();
        Keyboard::pressButton(f, "exitcomm");
    });
    Keyboard::enter();
    EXPECT_EQ(kept, QStringList({QStringLiteral("lcaption"), QStringLiteral("lleft"), QStringLiteral("lwidth")}));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("Field name cannot be empty")));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("WIDTH CANNOT BE GREATER THAN MAIN LABEL WIDTH")));
    ASSERT_EQ(d->working().elementsOf(QStringLiteral("SMALL")).size(), 1);
    const labels::LabelElement e = d->working().elementsOf(QStringLiteral("SMALL"))[0];
    EXPECT_EQ(e.tag, QStringLiteral("Code"));
    EXPECT_DOUBLE_EQ(e.left, 1.96);
    EXPECT_EQ(e.fontname, QStringLiteral("ARial"));
    EXPECT_EQ(e.fontsize, 10);
    EXPECT_EQ(e.nochar, 30);
    EXPECT_EQ(d->elementByCode(e.code)->text(), QStringLiteral("&Code"));
}

// A sheet's figure box holding a refused text says so once; Exit then
// leaves the sheet without saving (it asked again, so only Esc left).
TEST_F(LabelForms, ExitLeavesANewSheetAfterOneWordOnARefusedFigure)
{
    auto* d = qobject_cast<labels::newlab*>(ui::createForm(QStringLiteral("newlab")));
    Keyboard::activate(d);
    bool left = false;
    Keyboard::answerByKeysOn(script(), QStringLiteral("newadd"), [&](QDialog* f) {
        for (const char* v : {"SHELF", "Shelf labels"})
            Keyboard::typeEnter(QString::fromLatin1(v));
        Keyboard::retype(QStringLiteral("1e1"));   // top margin: no figure
        Keyboard::enter();
        EXPECT_EQ(Keyboard::focused()->objectName(), QStringLiteral("ltopmargin"));
        for (const auto& click : {std::function<void()>([] { Keyboard::press(Qt::Key_X, Qt::AltModifier); }),
                                  std::function<void()>([f] { Keyboard::pressButton(f, "exitcomm"); })}) {
            if (!f->isVisible())
                break;
            click();
        }
        left = !f->isVisible();
    });
    script().clearRecords();
    Keyboard::pressButton(d->newcomm);
    EXPECT_TRUE(left);
    EXPECT_EQ(script().messages().size(), 1) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d->mastcode.isEmpty());
    EXPECT_FALSE(d->working().sheet(QStringLiteral("SHELF")));
}

// The print dialog over the order's label rows: each row printed as many
// times as its number of labels; From and To are data, never SQL; Edit Qty
// writes the label quantity alone.
TEST_F(LabelForms, OrderLabelsPrintThroughTheLabelPrintForm)
{
    common::createSessionTable(billing::labelTableColumns(), QStringLiteral("lblcoirfoam"));
    conn().execute(QStringLiteral("insert into lblcoirfoam (code, iname, barqty, orderno) values ('IT001', 'GLOVES', 2, 'PO1')"));
    conn().execute(QStringLiteral("insert into lblcoirfoam (code, iname, barqty, orderno) values ('IT002', 'MASK''S', 1, 'PO1')"));
    conn().execute(QStringLiteral("insert into lblcoirfoam (code, iname, barqty, orderno) values ('IT003', 'CAP', 1, 'PO1')"));
    labels::LabelLayout l;
    l.sheet.code = QStringLiteral("ORDLAB");
    l.sheet.width = 2.5;
    l.sheet.height = 1;
    l.sheet.horzlnum = 1;
    l.sheet.vertlnum = 9;
    labels::LabelElement bar;
    bar.code = QStringLiteral("B");
    bar.type = QStringLiteral("I");
    bar.tag = QStringLiteral("code");
    bar.top = 0.3;
    bar.left = 0.1;
    l.elements = {bar};
    labels::saveLayout(l);
    const QString pdf = home.file(QStringLiteral("order.pdf"));
    int printed = 0;
    Keyboard::answerByKeysOn(script(), QStringLiteral("newlprn"), [&](QDialog* d) {
        auto* f = static_cast<labels::newlprn*>(d);
        Keyboard::focusOn(f->labsel);
        Keyboard::typeEnter(QStringLiteral("ORDLAB"));
        // A From bound holding a quote and SQL stays a value: no code is
        // that, so the list opens; Esc leaves the box empty.
        QString listTitle;
        Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
            listTitle = d->windowTitle();
            Keyboard::esc();
        });
        Keyboard::focusOn(f->tfldfrom);
        Keyboard::typeEnter(QStringLiteral("IT001' or '1'='1"));
        EXPECT_EQ(listTitle, QStringLiteral("Select from"));
        EXPECT_EQ(f->tfldfrom->text(), QString());
        f->printerName = labels::kPdfPrinter;
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        printed += f->lastOutcome().labels;
        // Without the trick: From IT001 To IT002, the first two rows.
        Keyboard::focusOn(f->tfldfrom);
        Keyboard::retype(QStringLiteral("IT001"));
        Keyboard::focusOn(f->tfldto);
        Keyboard::retype(QStringLiteral("IT002"));
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        printed += f->lastOutcome().labels;
        Keyboard::esc();
    });
    const auto print = ui::callbackRegistry().find(QStringLiteral("labels.printOrderLabels"));
    ASSERT_TRUE(print);
    (*print)({QStringLiteral("PO1")});
    // Every row (IT001 twice, IT002, IT003), then IT001 twice and IT002 once.
    EXPECT_EQ(printed, 4 + 3);
    // The last print's codes (zbarimg names a code once however often it stands).
    EXPECT_EQ(decodePdf(pdf), QStringList({QStringLiteral("IT001"), QStringLiteral("IT002")}));
    EXPECT_EQ(rows(QStringLiteral("select lquery from labelmast where code = 'ORDLAB'")),
              QStringList{QStringLiteral("select * from lblcoirfoam where code >= 'IT001' and code <= 'IT002'")});
    // Edit Qty: only the number of labels takes typing, and only it is written.
    Keyboard::answerByKeysOn(script(), QStringLiteral("newlprn"), [&](QDialog* d) {
        auto* f = static_cast<labels::newlprn*>(d);
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmcmdupdt"), [](QDialog* e) {
            auto* grid = e->findChild<QTableWidget*>(QStringLiteral("grid"));
            Keyboard::focusOn(grid);
            grid->setCurrentCell(0, 0);
            Keyboard::type(QStringLiteral("ZZ"));   // the code does not take typing
            Keyboard::press(Qt::Key_Right);
            Keyboard::press(Qt::Key_Right);
            Keyboard::type(QStringLiteral("7"));
            Keyboard::enter();
            Keyboard::pressButton(e, "cmdOk");
        });
        Keyboard::pressButton(f->Command4);
        Keyboard::esc();
    });
    (*print)({QStringLiteral("PO1")});
    EXPECT_EQ(rows(QStringLiteral("select code, iname, barqty from lblcoirfoam order by code")),
              QStringList({QStringLiteral("IT001|GLOVES|7"), QStringLiteral("IT002|MASK'S|1"), QStringLiteral("IT003|CAP|1")}));
}

TEST_F(LabelForms, PatientLabelPrintedWithItsNumberAsABarcode)
{
    // The hospital's patient label rows (a table this program does not make).
    common::createOrAlterTable({QStringLiteral("patno,patno varchar(20) null"), QStringLiteral("name,name varchar(40) null"),
                                QStringLiteral("ward,ward varchar(20) null")},
                               QStringLiteral("PatientLabel"));
    conn().execute(QStringLiteral("insert into PatientLabel (patno, name, ward) values ('IP0042', 'ASHA RAO', 'WARD 3')"));
    auto* d = qobject_cast<labels::frmlabelprintDialog*>(ui::createForm(QStringLiteral("frmlabelprintDialog")));
    ASSERT_NE(d, nullptr);
    d->IsForLabelPrint = true;
    d->patno = QStringLiteral("IP0042");
    d->strprinter = labels::kPdfPrinter;
    const QString pdf = home.file(QStringLiteral("patient.pdf"));
    script().answerFile(pdf);
    Keyboard::answerByKeys(script(), QStringLiteral("frmlabelprintDialog"), [] {});
    ui::dialogs().showModal(d);
    EXPECT_TRUE(d->lastOutcome().printed) << qPrintable(d->lastOutcome().message);
    EXPECT_EQ(decodePdf(pdf), QStringList{QStringLiteral("P:IP0042")});
    // A number without a label row prints nothing and says so.
    auto* none = qobject_cast<labels::frmlabelprintDialog*>(ui::createForm(QStringLiteral("frmlabelprintDialog")));
    none->IsForLabelPrint = true;
    none->patno = QStringLiteral("IP9999");
    none->strprinter = labels::kPdfPrinter;
    Keyboard::answerByKeys(script(), QStringLiteral("frmlabelprintDialog"), [] { Keyboard::pressButton(QApplication::activeWindow(), "cmdclose"); });
    ui::dialogs().showModal(none);
    EXPECT_FALSE(none->lastOutcome().printed);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("No patient label for patient number IP9999"));
    // The settings use: copies from the layout, F2 prints, Esc cancels.
    auto* settings = qobject_cast<labels::frmlabelprintDialog*>(ui::createForm(QStringLiteral("frmlabelprintDialog")));
    settings->labelname = QStringLiteral("TAGLAB");
    Keyboard::answerByKeys(script(), QStringLiteral("frmlabelprintDialog"), [] { Keyboard::esc(); });
    ui::dialogs().showModal(settings);
    EXPECT_TRUE(settings->cancelPrint);
    EXPECT_EQ(settings->tstcopy->text(), QStringLiteral("0"));
}

TEST(LabelAlign, FieldExpressionTakesCaptionAndWidth)
{
    struct Case {
        const char *in, *caption;
        double len;
        int align;
        const char* out;
    } cases[] = {
        {"{[ViewStoreItemTag.Code]}", "Tag", 12, 1, "{ &&Tag&&[ViewStoreItemTag.Code]@'12'|r_padl}"},
        {"{[ViewStoreItemTag.Name]}", "  ", 0, 3, "{[ViewStoreItemTag.Name]@'1'|r_padc}"},
        {"{[T.D]@'dd/MMM/yyyy'|r_mydateformat}", "", 10, 2, "{[T.D]@'dd/MMM/yyyy'|r_mydateformat@'10'|r_padr}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels::frmalign::transform(QString::fromLatin1(c.in), QString::fromLatin1(c.caption), c.len, c.align),
                  QString::fromLatin1(c.out));
}

} // namespace

namespace {

// The label windows that no menu opens directly fit the small screen too,
// with no two controls answering to one Alt letter.
TEST_F(LabelForms, EveryLabelWindowFitsTheSmallScreen)
{
    QStringList faults;
    for (const char* name : {"newlab", "frmGenrateTag", "frmTagDetail", "frmPrintTag", "frmLabelSttings", "frmSelectPrinter", "newlprn",
                             "frmLabelPrintinDraftMode", "frmlabelprintDialog"}) {
        std::unique_ptr<QWidget> w(ui::createForm(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        w->show();
        QCoreApplication::processEvents();
        for (const QString& f : vqtest::screenFitFaults(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + f;
        for (const QString& c : vqtest::shortcutClashes(w.get()))
            faults << QString::fromLatin1(name) + QStringLiteral(": ") + c;
        w->hide();
    }
    labels::WorkingCopy work;
    std::unique_ptr<QWidget> dialogs[] = {std::make_unique<labels::newadd>(work), std::make_unique<labels::newdata>(work),
                                          std::make_unique<labels::newmini>(work), std::make_unique<labels::newfield>(work),
                                          std::make_unique<labels::frmalign>()};
    for (auto& w : dialogs) {
        w->show();
        QCoreApplication::processEvents();
        for (const QString& f : vqtest::screenFitFaults(w.get()))
            faults << w->objectName() + QStringLiteral(": ") + f;
        for (const QString& c : vqtest::shortcutClashes(w.get()))
            faults << w->objectName() + QStringLiteral(": ") + c;
        w->hide();
    }
    EXPECT_EQ(faults, QStringList());
}


// GenrateTag of Show Tag: the tags of a listed line that has none, without a
// receipt movement; a line with tags is left alone; a failure writes nothing.
TEST_F(LabelForms, GenrateTagGivesAListedLineItsTags)
{
    vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, tc, gcode, ri, icode, codefld1, qty) "
                                  "values ('GRN1', 'PU', 'S1', 1, 'T1', 'B3', 2.5)"));
    labels::frmGenrateTag* form = showTags();
    QTableWidget* g = form->fg1;
    int row = -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (cell(g, r, 2) == QLatin1String("B3"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(cell(g, row, labels::frmGenrateTag::Show).isEmpty());
    auto count = [this](const char* sql) { return conn().scalar(QString::fromLatin1(sql)).toInt(); };
    // The counter gone: the error is told and no tag stays.
    const QString counter = conn().scalar(QStringLiteral("select Value from COUNTER where Name = 'TAG'")).toString();
    conn().execute(QStringLiteral("delete from COUNTER where Name = 'TAG'"));
    EXPECT_FALSE(form->GenrateTag(row));
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages()[0].startsWith(QStringLiteral("error in saving Data "))) << script().messages()[0].toStdString();
    EXPECT_TRUE(script().messages()[0].endsWith(QStringLiteral("]")));
    EXPECT_EQ(count("select count(*) from Store_ItemTag where Batchno = 'B3'"), 0);
    conn().execute(QStringLiteral("insert into COUNTER (Name, Value) values ('TAG', ?)"), {counter});
    script().clearRecords();
    // 2.5 units: two tags (half to even), not printed, with no movement.
    EXPECT_TRUE(form->GenrateTag(row));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Saved successfully")});
    EXPECT_EQ(rows(QStringLiteral("select icode, purBillno, coalesce(isPrinted, 0), sessionID from Store_ItemTag "
                                  "where Batchno = 'B3'")),
              QStringList({QStringLiteral("T1|GRN1|0|SES1"), QStringLiteral("T1|GRN1|0|SES1")}));
    EXPECT_EQ(count("select count(*) from Store_ItemTagTr where Batchno = 'B3'"), 0);
    // Again: the line has tags now, nothing is added and nothing said.
    script().clearRecords();
    EXPECT_FALSE(form->GenrateTag(row));
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(count("select count(*) from Store_ItemTag where Batchno = 'B3'"), 2);
    // Show marks the line now.
    Keyboard::pressButton(form->cmdShow);
    for (int r = 0; r < g->rowCount(); ++r)
        if (cell(g, r, 2) == QLatin1String("B3"))
            EXPECT_EQ(cell(g, r, labels::frmGenrateTag::Show), QStringLiteral("Show"));
}

// Print Tags: the layout box keeps a layout's code and offers the layouts
// for any other text; Print does nothing.
TEST_F(LabelForms, PrintTagsLooksUpTheLabelLayout)
{
    std::unique_ptr<QWidget> w(ui::createForm(QStringLiteral("frmPrintTag")));
    auto* form = qobject_cast<labels::frmPrintTag*>(w.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Print Tags"));
    EXPECT_EQ(form->txtlabel->text(), QStringLiteral("Text1"));
    EXPECT_EQ(form->txttagfrom->text(), QStringLiteral("Text1"));
    Keyboard::activate(form);
    QStringList lists;
    QString answer;
    common::setPickListHook([&](const common::PickRequest& r) {
        lists << r.caption + QLatin1Char('|') + r.query;
        common::PickResult out;
        if (!answer.isEmpty()) {
            out.cancelled = false;
            out.fieldNames = QStringList{QStringLiteral("Code")};
            out.row = QVariantList{answer};
        }
        return out;
    });
    Keyboard::focusOn(form->txtlabel);
    Keyboard::retype(QStringLiteral("taglab"));
    Keyboard::enter();
    EXPECT_TRUE(lists.isEmpty());
    EXPECT_EQ(Keyboard::focused(), form->txttagfrom);
    // A text that is no layout: the list, and the code chosen there.
    answer = QStringLiteral("TAGLAB");
    Keyboard::focusOn(form->txtlabel);
    Keyboard::retype(QStringLiteral("x'; drop table labelmast; --"));
    Keyboard::tab();
    EXPECT_EQ(lists, QStringList{QStringLiteral("Search form|select * from labelmast")});
    EXPECT_EQ(form->txtlabel->text(), QStringLiteral("TAGLAB"));
    // Left with Esc: the box is emptied.
    answer.clear();
    Keyboard::focusOn(form->txtlabel);
    Keyboard::retype(QStringLiteral("NOPE"));
    Keyboard::tab();
    EXPECT_EQ(form->txtlabel->text(), QString());
    common::setPickListHook({});
    EXPECT_TRUE(conn().tableExists(QStringLiteral("labelmast")));
    const QStringList before = rows(QStringLiteral("select code, coalesce(isPrinted, 0) from Store_ItemTag order by code"));
    Keyboard::pressButton(form->Command1);
    EXPECT_EQ(rows(QStringLiteral("select code, coalesce(isPrinted, 0) from Store_ItemTag order by code")), before);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    Keyboard::esc();
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

// Select Records on both print forms: the list holds the table's records
// in the range (with a balance above zero when the additional option asks),
// the rows chosen restrict the run, a list left without a choice prints
// nothing.
TEST_F(LabelForms, SelectRecordsRestrictsTheRunToTheChosenRows)
{
    common::createSessionTable({QStringLiteral("code,code varchar(40) null"), QStringLiteral("iname,iname varchar(40) null"),
                                QStringLiteral("balance,balance float null")},
                               QStringLiteral("lblpick"));
    for (const char* r : {"('IT001', 'GLOVES', 5)", "('IT002', 'MASK''S', 0)", "('IT003', 'CAP', 2)", "('IT004', 'GOWN', 1)"})
        conn().execute(QStringLiteral("insert into lblpick (code, iname, balance) values ") + QString::fromLatin1(r));
    labels::LabelLayout l;
    l.sheet.code = QStringLiteral("PICKLAB");
    l.sheet.tablename = QStringLiteral("lblpick");
    l.sheet.width = 2.5;
    l.sheet.height = 1;
    l.sheet.horzlnum = 1;
    l.sheet.vertlnum = 9;
    labels::LabelElement bar;
    bar.code = QStringLiteral("B");
    bar.type = QStringLiteral("I");
    bar.tag = QStringLiteral("code");
    bar.top = 0.3;
    bar.left = 0.1;
    l.elements = {bar};
    labels::saveLayout(l);
    const QString pdf = home.file(QStringLiteral("picked.pdf"));

    for (const bool draft : {false, true}) {
        SCOPED_TRACE(draft ? "draft form" : "label form");
        std::unique_ptr<labels::newlprn> f(draft ? new labels::frmLabelPrintinDraftMode : new labels::newlprn);
        f->printerName = labels::kPdfPrinter;
        Keyboard::activate(f.get());
        Keyboard::focusOn(f->labsel);
        Keyboard::typeEnter(QStringLiteral("PICKLAB"));
        EXPECT_EQ(f->ttabname->currentText(), QStringLiteral("lblpick"));
        Keyboard::focusOn(f->tfield);
        Keyboard::typeEnter(QStringLiteral("code"));
        Keyboard::focusOn(f->tfldfrom);
        Keyboard::typeEnter(QStringLiteral("IT002"));
        // A blank To opens the list too; Esc leaves it blank.
        Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::esc(); });
        Keyboard::focusOn(f->torderby);
        EXPECT_EQ(f->tfldto->text(), QString());
        Keyboard::typeEnter(QStringLiteral("code"));
        Keyboard::press(Qt::Key_F6);
        ASSERT_TRUE(f->Frame1->isVisible());
        Keyboard::focusOn(f->txtzerobalance);
        Keyboard::type(QStringLiteral("y"));
        int listed = -1;
        Keyboard::answerByKeysOn(script(), QStringLiteral("MULSEL"), [&](QDialog* d) {
            auto* w = static_cast<controls::MULSEL*>(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Select from list"));
            listed = w->grid()->model()->rowCount();
            w->grid()->setFocus();
            Keyboard::enter();   // IT003
            Keyboard::enter();   // IT004
            Keyboard::press(Qt::Key_F5);
        });
        Keyboard::pressButton(f->BtnSelrecords);
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
        // IT002 has no balance: only IT003 and IT004 are offered.
        EXPECT_EQ(listed, 2);
        EXPECT_EQ(f->chosenKeys(), QStringList({QStringLiteral("IT004"), QStringLiteral("IT003")}));
        // The balance narrows only the list; the run takes the chosen rows.
        EXPECT_EQ(f->getquery(), QStringLiteral("select * from lblpick where code >= 'IT002' and code in ('IT004','IT003') "
                                                "order by code"));
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        EXPECT_EQ(f->lastOutcome().labels, 2);
        EXPECT_EQ(decodePdf(pdf), QStringList({QStringLiteral("IT003"), QStringLiteral("IT004")}));

        // The list left with Esc: one empty key, so no record prints.
        Keyboard::answerByKeysOn(script(), QStringLiteral("MULSEL"), [](QDialog*) { Keyboard::esc(); });
        Keyboard::pressButton(f->BtnSelrecords);
        EXPECT_EQ(f->chosenKeys(), QStringList{QString()});
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        EXPECT_EQ(f->lastOutcome().labels, 0);

        // Nothing in the range: no list opens, and the run is not narrowed.
        Keyboard::focusOn(f->tfldfrom);
        Keyboard::retype(QStringLiteral("IT004"));
        Keyboard::tab();
        Keyboard::retype(QStringLiteral("IT001"));
        Keyboard::tab();
        script().clearRecords();
        Keyboard::pressButton(f->BtnSelrecords);
        EXPECT_TRUE(script().records().empty());
        EXPECT_EQ(f->getquery(), QStringLiteral("select * from lblpick where code >= 'IT004' and code <= 'IT001' order by code"));
        Keyboard::esc();
    }
}

// A bound of a number column is a figure: "1e1" or "12,50" is refused in
// its box, on Tab and on Print, never taken as 10 or 0.
TEST_F(LabelForms, ANumberColumnsBoundIsAFigure)
{
    common::createSessionTable({QStringLiteral("code,code varchar(40) null"), QStringLiteral("balance,balance float null")},
                               QStringLiteral("lblpick"));
    conn().execute(QStringLiteral("insert into lblpick (code, balance) values ('IT001', 10)"));
    labels::LabelLayout l;
    l.sheet.code = QStringLiteral("PICKLAB");
    l.sheet.tablename = QStringLiteral("lblpick");
    l.sheet.width = 2.5;
    l.sheet.height = 1;
    l.sheet.horzlnum = 1;
    l.sheet.vertlnum = 9;
    labels::saveLayout(l);
    labels::newlprn f;
    Keyboard::activate(&f);
    Keyboard::focusOn(f.labsel);
    Keyboard::typeEnter(QStringLiteral("PICKLAB"));
    Keyboard::focusOn(f.tfield);
    Keyboard::typeEnter(QStringLiteral("balance"));
    for (const char* typed : {"1e1", "12,50"}) {
        SCOPED_TRACE(typed);
        Keyboard::focusOn(f.tfldfrom);
        Keyboard::retype(QString::fromLatin1(typed));
        script().clearRecords();
        Keyboard::tab();
        EXPECT_EQ(script().messages().size(), 1);
        EXPECT_EQ(Keyboard::focused(), f.tfldfrom);
        EXPECT_EQ(f.tfldfrom->text(), QString::fromLatin1(typed));
        script().clearRecords();
        Keyboard::press(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(script().messages().size(), 1);
        EXPECT_EQ(f.lastOutcome().labels, 0);
    }
    Keyboard::retype(QStringLiteral("10"));
    Keyboard::tab();
    EXPECT_EQ(f.getquery(), QStringLiteral("select * from lblpick where balance >= '10'"));
    Keyboard::esc();
}

} // namespace

namespace {

// The print dialog of both label print forms over a small table of the
// session: its layout names the table and holds the code as a barcode.
class LabelPrintDialog : public LabelForms {
protected:
    void SetUp() override
    {
        LabelForms::SetUp();
        common::createSessionTable({QStringLiteral("code,code varchar(40) null"), QStringLiteral("iname,iname varchar(40) null")},
                                   QStringLiteral("lblrange"));
        for (const char* r : {"('IT001', 'GLOVES')", "('IT002', 'MASK''S')", "('IT003', 'CAP')", "('IT004', 'GOWN')",
                              "('IT005', 'ZIP')"})
            conn().execute(QStringLiteral("insert into lblrange (code, iname) values ") + QString::fromLatin1(r));
        saveRangeLayout(2, 5);
    }
    void saveRangeLayout(int across, int down)
    {
        labels::LabelLayout l;
        l.sheet.code = QStringLiteral("RANGELAB");
        l.sheet.tablename = QStringLiteral("lblrange");
        l.sheet.width = 2.5;
        l.sheet.height = 1;
        l.sheet.horzlnum = across;
        l.sheet.vertlnum = down;
        labels::LabelElement bar;
        bar.code = QStringLiteral("B");
        bar.type = QStringLiteral("I");
        bar.tag = QStringLiteral("code");
        bar.top = 0.3;
        bar.left = 0.1;
        l.elements = {bar};
        labels::saveLayout(l);
    }
    static std::unique_ptr<labels::newlprn> form(bool draft)
    {
        std::unique_ptr<labels::newlprn> f(draft ? new labels::frmLabelPrintinDraftMode : new labels::newlprn);
        Keyboard::activate(f.get());
        return f;
    }
    // The layout typed: its table comes with it; then the field.
    static void chooseLayoutAndField(labels::newlprn* f, const QString& field)
    {
        Keyboard::focusOn(f->labsel);
        Keyboard::typeEnter(QStringLiteral("RANGELAB"));
        Keyboard::focusOn(f->tfield);
        Keyboard::typeEnter(field);
    }
};

// Entering From or To with no table or no field chosen asks for them and
// puts the cursor there; Print asks for both as well.
TEST_F(LabelPrintDialog, FromAndToAskForTheTableAndTheFieldFirst)
{
    for (const bool draft : {false, true}) {
        SCOPED_TRACE(draft ? "draft form" : "label form");
        auto f = form(draft);
        script().clearRecords();
        Keyboard::focusOn(f->tfldfrom);
        EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Please select table name"), QStringLiteral("Please select field name")}));
        EXPECT_EQ(Keyboard::focused(), f->tfield);

        // A table, no field: only the field is asked for.
        Keyboard::focusOn(f->ttabname);
        Keyboard::typeEnter(QStringLiteral("lblrange"));
        script().clearRecords();
        Keyboard::focusOn(f->tfldto);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please select field name")});
        EXPECT_EQ(Keyboard::focused(), f->tfield);

        // Both chosen: From is entered without a word.
        Keyboard::typeEnter(QStringLiteral("code"));
        script().clearRecords();
        Keyboard::focusOn(f->tfldfrom);
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Keyboard::focused(), f->tfldfrom);
        Keyboard::esc();
    }
    // Print with neither chosen names both, and prints nothing.
    auto f = form(false);
    f->printerName = labels::kPdfPrinter;
    Keyboard::focusOn(f->labsel);
    script().clearRecords();
    Keyboard::pressButton(f->Command1);
    EXPECT_EQ(script().messages(), QStringList({QStringLiteral("Please select table name"), QStringLiteral("Please select field name")}));
    EXPECT_EQ(f->lastOutcome().labels, 0);
}

// A typed bound that the field holds stays, quote and all, and is bound in
// the run; any other text (a quote and SQL among it) opens "Select from"
// over the table, whose choice the box takes, or which Esc leaves empty.
TEST_F(LabelPrintDialog, TypedBoundIsCheckedThroughSelectFrom)
{
    const QString pdf = home.file(QStringLiteral("range.pdf"));
    for (const bool draft : {false, true}) {
        SCOPED_TRACE(draft ? "draft form" : "label form");
        auto f = form(draft);
        f->printerName = labels::kPdfPrinter;
        chooseLayoutAndField(f.get(), QStringLiteral("iname"));
        ASSERT_EQ(Keyboard::focused(), f->tfldfrom);

        QStringList titles;
        Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
            titles << d->windowTitle();
            Keyboard::esc();
        });
        Keyboard::typeEnter(QStringLiteral("X' or 'a'='a"));
        EXPECT_EQ(f->tfldfrom->text(), QString());

        // A value the table has: no list (the blank To left on the way
        // back opens its own, which Esc leaves blank).
        Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { Keyboard::esc(); });
        Keyboard::focusOn(f->tfldfrom);
        EXPECT_EQ(f->tfldto->text(), QString());
        script().clearRecords();
        Keyboard::typeEnter(QStringLiteral("CAP"));
        EXPECT_TRUE(script().records().empty());
        EXPECT_EQ(f->tfldfrom->text(), QStringLiteral("CAP"));
        // Not a name there: chosen from the list by typing it.
        Keyboard::answerByKeysOn(script(), QStringLiteral("lISTfORM"), [&](QDialog* d) {
            titles << d->windowTitle();
            Keyboard::type(QStringLiteral("MASK"));
            Keyboard::enter();
        });
        Keyboard::typeEnter(QStringLiteral("M"));
        EXPECT_EQ(f->tfldto->text(), QStringLiteral("MASK'S"));
        EXPECT_EQ(titles, QStringList({QStringLiteral("Select from"), QStringLiteral("Select from")}));

        Keyboard::focusOn(f->torderby);
        Keyboard::retype(QStringLiteral("code"));
        Keyboard::tab();
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        // CAP to MASK'S: all but ZIP.
        if (!draft) {
            EXPECT_EQ(f->lastOutcome().labels, 4);
            EXPECT_EQ(decodePdf(pdf), QStringList({QStringLiteral("IT001"), QStringLiteral("IT002"), QStringLiteral("IT003"),
                                                   QStringLiteral("IT004")}));
        }
        EXPECT_EQ(rows(QStringLiteral("select lquery from labelmast where code = 'RANGELAB'")),
                  QStringList{QStringLiteral("select * from lblrange where iname >= 'CAP' and iname <= 'MASK''S' order by code")});
        Keyboard::esc();
    }
}

// The start row and column take the nearest whole number, a half going to
// the even one, when the box is left; a later run from the same dialog
// starts at the first label unless a box is left again.
TEST_F(LabelPrintDialog, StartRowAndColumnTakeTheNearestWholeNumber)
{
    conn().execute(QStringLiteral("delete from lblrange where code <> 'IT001'"));
    const QString pdf = home.file(QStringLiteral("start.pdf"));
    auto f = form(false);
    f->printerName = labels::kPdfPrinter;
    chooseLayoutAndField(f.get(), QStringLiteral("code"));
    struct Case {
        const char* row;
        const char* col;
        const char* printedAt;   // where the one label went
    };
    const Case cases[] = {{"2.5", "1.5", "Printing row 2 col 2 of page no 1 code"},
                          {nullptr, nullptr, "Printing row 1 col 1 of page no 1 code"},
                          {"3.5", "0.5", "Printing row 4 col 1 of page no 1 code"},
                          {"4.49", "1.51", "Printing row 4 col 2 of page no 1 code"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printedAt);
        if (c.row) {
            Keyboard::fill(f->tstartrow, QString::fromLatin1(c.row));
            Keyboard::fill(f->tstartcol, QString::fromLatin1(c.col));
        }
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        EXPECT_EQ(f->lastOutcome().labels, 1);
        EXPECT_EQ(f->labelprcap->text(), QString::fromLatin1(c.printedAt));
    }
    // The draft form takes the boxes the same way.
    auto d = form(true);
    Keyboard::fill(d->tstartrow, QStringLiteral("2.5"));
    Keyboard::fill(d->tstartcol, QStringLiteral("3.5"));
    EXPECT_EQ(QList<int>({d->strow, d->stcol}), QList<int>({2, 4}));
}

// Print or Preview with no layout chosen says so and puts the cursor in
// Label; the table, field and bounds stay as typed.
TEST_F(LabelPrintDialog, PrintWithoutALayoutAsksForIt)
{
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "print");
        auto f = form(false);
        f->printerName = labels::kPdfPrinter;
        Keyboard::focusOn(f->ttabname);
        Keyboard::typeEnter(QStringLiteral("lblrange"));
        Keyboard::focusOn(f->tfield);
        Keyboard::typeEnter(QStringLiteral("code"));
        ASSERT_EQ(Keyboard::focused(), f->tfldfrom);
        script().clearRecords();
        Keyboard::pressButton(preview ? f->Command2 : f->Command1);
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please select label to print")});
        EXPECT_EQ(Keyboard::focused(), f->labsel);
        EXPECT_EQ(f->lastOutcome().labels, 0);
        EXPECT_EQ(f->ttabname->currentText(), QStringLiteral("lblrange"));
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<labels::newprn*>(w) && w->isVisible());
        Keyboard::esc();
    }
}

// A layout's field that the data rows lack is named once a run, with the
// query the rows came from, and prints blank; a whole layout says nothing.
TEST_F(LabelPrintDialog, AFieldTheDataLacksIsNamedOnceAPreviewOrPrint)
{
    labels::LabelLayout l = *labels::loadLayout(QStringLiteral("RANGELAB"));
    auto text = [](const char* code, const char* tag, double top) {
        labels::LabelElement e;
        e.code = QString::fromLatin1(code);
        e.type = QStringLiteral("L");
        e.tag = QString::fromLatin1(tag);
        e.top = top;
        return e;
    };
    // Two elements name the same missing field, in two spellings.
    l.elements << text("N", "iname", 0.05) << text("P", "price", 0.6) << text("P2", "PRICE ", 0.7)
               << text("Q", "batch", 0.8);
    labels::saveLayout(l);
    const QString told = QStringLiteral("Follwoing field doenot exists %1\nQuery for Label is  \nselect * from lblrange");
    const QStringList missing{told.arg(QStringLiteral("price")), told.arg(QStringLiteral("batch"))};
    const QString pdf = home.file(QStringLiteral("fields.pdf"));
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole layout" : "layout with missing fields");
        if (whole) {
            l.elements.resize(2);
            labels::saveLayout(l);
        }
        auto f = form(false);
        f->printerName = labels::kPdfPrinter;
        chooseLayoutAndField(f.get(), QStringLiteral("code"));
        // Five rows on ten places of one sheet: the preview.
        script().clearRecords();
        Keyboard::pressButton(f->Command2);
        EXPECT_EQ(script().messages(), whole ? QStringList{} : missing);
        labels::newprn* p = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<labels::newprn*>(w); shown && shown->isVisible())
                p = shown;
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sheetCount(), 1);
        p->close();
        // The print: told once, then the count.
        Keyboard::activate(f.get());
        script().clearRecords();
        script().answerFile(pdf);
        Keyboard::pressButton(f->Command1);
        EXPECT_EQ(script().messages(), (whole ? QStringList{} : missing) + QStringList{QStringLiteral("5 labels printed")});
        EXPECT_EQ(f->lastOutcome().labels, 5);
        f->close();
    }
}

// The preview of the label form: Previous on the first sheet and Next on
// the last say so; a print that fails asks whether to retry (Yes tries
// again, No gives up and keeps the preview); Print all prints every sheet
// and closes it; with no printer installed nothing is printed.
TEST_F(LabelPrintDialog, PreviewPagesAndAFailedPrint)
{
    saveRangeLayout(1, 1);
    conn().execute(QStringLiteral("delete from lblrange where code > 'IT002'"));
    auto f = form(false);
    f->printerName = labels::kPdfPrinter;
    chooseLayoutAndField(f.get(), QStringLiteral("code"));
    auto preview = [&]() -> labels::newprn* {
        Keyboard::pressButton(f->Command2);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<labels::newprn*>(w); p && p->isVisible())
                return p;
        return nullptr;
    };
    QPointer<labels::newprn> p = preview();
    ASSERT_FALSE(p.isNull());
    ASSERT_EQ(p->sheetCount(), 2);
    Keyboard::activate(p);
    script().clearRecords();
    Keyboard::pressButton(p->Command4);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This is the first page")});
    Keyboard::pressButton(p->Command2);
    EXPECT_EQ(p->shownSheet(), 1);
    script().clearRecords();
    Keyboard::pressButton(p->Command2);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("This is the last page")});
    EXPECT_EQ(p->shownSheet(), 1);

    // A file that cannot be written: Yes tries again, No gives up.
    script().answerFile(QStringLiteral("/nonexistent-folder/labels.pdf"));
    script().answerMsg(ui::MsgResult::Yes);
    script().answerMsg(ui::MsgResult::No);
    script().clearRecords();
    Keyboard::pressButton(p->Command1);
    const QString retry = QStringLiteral("Error in communicating with Printer. Do you want to retry");
    EXPECT_EQ(script().messages(), QStringList({retry, retry}));
    EXPECT_EQ(script().lastMessage().buttons, ui::MsgButtons::YesNo);
    EXPECT_TRUE(p->Frame1->isVisible());
    EXPECT_TRUE(p->isVisible());

    // Print all to a file that can be written: both sheets, then the preview closes.
    const QString pdf = home.file(QStringLiteral("preview.pdf"));
    script().answerFile(pdf);
    script().clearRecords();
    Keyboard::pressButton(p->Command5);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    // The first page (the one the reading renders) holds the first label.
    EXPECT_EQ(decodePdf(pdf), QStringList{QStringLiteral("IT001")});

    // The machine's printers (the tests have none): nothing to print on.
    f->printerName.clear();
    Keyboard::activate(f.get());
    p = preview();
    ASSERT_FALSE(p.isNull());
    Keyboard::activate(p);
    script().clearRecords();
    Keyboard::pressButton(p->Command1);
    EXPECT_EQ(script().messages(),
              QStringList{QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer ")});
}

} // namespace
