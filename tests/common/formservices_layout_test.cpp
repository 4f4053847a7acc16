// Remembered control values and grid widths (tagmemo) across closing and
// reopening a form, on the engine under test.
#include "dataaccess_fixture.h"

#include "common/layoutmemory.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>

namespace {

// A report form's filter fields and its two grids, built afresh for each "open".
struct frmStock : QWidget {
    explicit frmStock(int gridCols = 5)
    {
        setObjectName("frmStock");
        txtFrom = add<QLineEdit>("txtFrom");
        zulname = add<QLineEdit>("zulname");
        ZULissue = add<QLineEdit>("ZULissue");
        txtzulname = add<QLineEdit>("txtzulname");
        dtFrom = add<QDateEdit>("dtFrom");
        dtFrom->setDisplayFormat("dd/MM/yyyy");
        dtFrom->setDate(QDate(2020, 1, 1));
        cmbKind = add<QComboBox>("cmbKind");
        cmbKind->addItems({"All", "Drugs", "Surgicals"});
        chkZero = add<QCheckBox>("chkZero");
        chkZero->setChecked(true);   // the form's default
        optKind1 = add<QRadioButton>("optKind");
        optKind1->setProperty("index", 1);
        optKind2 = add<QRadioButton>("optKind");
        optKind2->setProperty("index", 2);
        optKind1->setChecked(true);
        fg = add<ui::FlexGrid>("fg");
        fg->setCols(gridCols);
        ui::setTag(fg, "ITEMLIST");
        grdOther = add<QTableWidget>("grdOther");
        grdOther->setColumnCount(2);
        ui::setTag(grdOther, "OTHERLIST");
        untagged = add<ui::FlexGrid>("untagged");
        ui::setTag(untagged, "  ");
    }
    template <class T>
    T* add(const char* name)
    {
        auto* w = new T(this);
        w->setObjectName(name);
        return w;
    }
    QLineEdit *txtFrom, *zulname, *ZULissue, *txtzulname;
    QDateEdit* dtFrom;
    QComboBox* cmbKind;
    QCheckBox* chkZero;
    QRadioButton *optKind1, *optKind2;
    ui::FlexGrid* fg;
    QTableWidget* grdOther;
    ui::FlexGrid* untagged;
};

class LayoutMemoryTest : public datest::DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        makeTable("tagmemo", {QStringLiteral("tagname,tagname varchar(%1) null").arg(common::kTagMemoKeyWidth),
                              "tagtype,tagtype char(1) null", "tagval,tagval varchar(30) null"});
    }
    QVariant stored(const QString& key)
    {
        return conn().scalar("select tagval from tagmemo where tagname = ?", {key});
    }
    long rowsFor(const QString& key)
    {
        return conn().scalar("select count(*) from tagmemo where tagname = ?", {key}).toLongLong();
    }
};

} // namespace

TEST_F(LayoutMemoryTest, ControlValuesSurviveClosingAndReopening)
{
    {
        frmStock f;
        f.txtFrom->setText("O'Brien'; drop table tagmemo -");   // 30 characters: the column's width
        f.zulname->setText("Z1");
        f.ZULissue->setText("Z2");
        f.txtzulname->setText("T3");
        f.dtFrom->setDate(QDate(2014, 4, 1));
        f.cmbKind->setCurrentText("Surgicals");
        f.chkZero->setChecked(false);
        f.optKind2->setChecked(true);
        common::saveFormTags(&f);
        common::saveFormTags(&f);   // a second save replaces, never duplicates
    }
    EXPECT_EQ(rowsFor("frmStock_txtFrom"), 1);
    EXPECT_EQ(stored("frmStock_txtFrom").toString(), "O'Brien'; drop table tagmemo -");
    EXPECT_EQ(stored("frmStock_chkZero").toString(), "0");
    EXPECT_EQ(stored("frmStock_optKind_2").toString(), "True");
    EXPECT_EQ(conn().scalar("select tagtype from tagmemo where tagname = 'frmStock_dtFrom'").toString(), "D");

    {   // Reopened: texts, date and combo come back; choices only when asked.
        frmStock f;
        common::loadFormTags(&f);
        EXPECT_EQ(f.txtFrom->text(), "O'Brien'; drop table tagmemo -");
        EXPECT_EQ(f.dtFrom->date(), QDate(2014, 4, 1));
        EXPECT_EQ(f.cmbKind->currentText(), "Surgicals");
        EXPECT_TRUE(f.chkZero->isChecked());
        EXPECT_TRUE(f.optKind1->isChecked());
    }
    {   // With choices: the option comes back; a stored clear box keeps the form's tick.
        frmStock f;
        common::loadFormTags(&f, {}, true);
        EXPECT_TRUE(f.optKind2->isChecked());
        EXPECT_TRUE(f.chkZero->isChecked());
    }
    {   // A prefix picks names that begin with it, in any case.
        frmStock f;
        common::loadFormTags(&f, "zul", false);
        EXPECT_EQ(f.zulname->text(), "Z1");
        EXPECT_EQ(f.ZULissue->text(), "Z2");
        EXPECT_EQ(f.txtzulname->text(), "");
        EXPECT_EQ(f.txtFrom->text(), "");
    }
    {   // A stored blank is not applied; a stored tick is.
        frmStock f;
        f.txtFrom->clear();
        f.chkZero->setChecked(true);
        common::saveFormTags(&f);
        frmStock g;
        g.txtFrom->setText("default");
        g.chkZero->setChecked(false);
        common::loadFormTags(&g, {}, true);
        EXPECT_EQ(g.txtFrom->text(), "default");
        EXPECT_TRUE(g.chkZero->isChecked());
    }
    {   // 31 characters would come back cut: not remembered, the old row stays.
        loadSettings({{"", "Y", "syenablelog"}});
        frmStock f;
        f.txtFrom->setText("O'Brien'; drop table tagmemo -");
        common::saveFormTags(&f);
        f.txtFrom->setText("O'Brien'; drop table tagmemo --");
        f.zulname->setText("Z9");
        common::saveFormTags(&f);
        EXPECT_EQ(rowsFor("frmStock_txtFrom"), 1);
        EXPECT_EQ(stored("frmStock_txtFrom").toString(), "O'Brien'; drop table tagmemo -");
        EXPECT_EQ(stored("frmStock_zulname").toString(), "Z9");   // the others are saved
        EXPECT_NE(errorLog().indexOf("Error in saving tag "), -1);
        EXPECT_TRUE(dialogs->messages().isEmpty());
        frmStock g;
        common::loadFormTags(&g);
        EXPECT_EQ(g.txtFrom->text(), "O'Brien'; drop table tagmemo -");
    }
    EXPECT_TRUE(conn().tableExists("tagmemo"));
}

TEST_F(LayoutMemoryTest, AKeyTooLongKeepsItsOldRowAndALostTableIsOnlyLogged)
{
    QWidget f;
    f.setObjectName("frmAVeryLongFormNameThatNoWindowOfTheStoreHas");
    auto* box = new QLineEdit(&f);
    box->setObjectName("txtAnotherLongName");   // key of 64 characters
    box->setText("x");
    auto* ok = new QLineEdit(&f);
    ok->setObjectName("txtOk");
    ok->setText("kept");
    // A grid whose tag leaves room for the keys of its first ten columns only.
    auto* grid = new ui::FlexGrid(&f);
    grid->setObjectName("fg");
    grid->setCols(11);
    const QString tag = QString(58, QLatin1Char('G'));
    ui::setTag(grid, tag);
    loadSettings({{"", "Y", "syenablelog"}});
    for (int save = 0; save < 2; ++save) {
        common::saveFormTags(&f);
        common::saveGridWidths(&f);
    }
    EXPECT_EQ(stored("frmAVeryLongFormNameThatNoWindowOfTheStoreHas_txtOk").toString(), "kept");
    EXPECT_EQ(conn().scalar("select count(*) from tagmemo where tagname like 'frm%'").toLongLong(), 1);
    EXPECT_EQ(conn().scalar("select count(*) from tagmemo where tagname like 'GGG%'").toLongLong(), 10);
    // Each key that cannot be kept is said once, however often the form saves.
    const QString log = errorLog();
    EXPECT_EQ(log.count(QStringLiteral("frmAVeryLongFormNameThatNoWindowOfTheStoreHas_txtAnotherLongName")), 1) << log.toStdString();
    EXPECT_EQ(log.count(tag + QStringLiteral("`10")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Error in saving tag ")), 2) << log.toStdString();

    // Without the table nothing is shown to the user; the failure goes to the log.
    conn().execute("drop table tagmemo");
    common::saveFormTags(&f);
    common::loadFormTags(&f);
    frmStock s;
    common::saveGridWidths(&s);
    common::loadGridWidths(&s);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_NE(errorLog().indexOf("Error in Load tag"), -1);
}

TEST_F(LayoutMemoryTest, GridWidthsSurviveClosingAndReopening)
{
    {
        frmStock f;
        for (int c = 0; c < 5; ++c)
            f.fg->setColWidth(c, 1000 + c * 15);
        f.fg->setColWidth(4, 0);   // a hidden column stays hidden
        f.grdOther->setColumnWidth(1, 100);
        common::saveGridWidths(&f);
        f.fg->setColWidth(0, 2000);
        common::saveGridWidths(&f);   // updated in place
    }
    EXPECT_EQ(conn().scalar("select count(*) from tagmemo where tagname like 'ITEMLIST%'").toLongLong(), 5);
    EXPECT_EQ(stored("ITEMLIST`0").toString(), "2000");
    EXPECT_EQ(stored("OTHERLIST`1").toString(), "1500");
    EXPECT_EQ(conn().scalar("select count(*) from tagmemo where tagname like '%`%' and tagname not like 'ITEMLIST%' "
                            "and tagname not like 'OTHERLIST%'").toLongLong(), 0);   // the blank tag is skipped

    frmStock g(3);   // the grid has lost two columns since
    common::loadGridWidths(&g);
    EXPECT_EQ(g.fg->cols(), 3);
    EXPECT_EQ(g.fg->colWidth(0), 2000);
    EXPECT_EQ(g.fg->colWidth(1), 1015);
    EXPECT_EQ(g.fg->colWidth(2), 1030);
    EXPECT_EQ(g.grdOther->columnWidth(1), 100);

    frmStock h;
    common::loadGridWidths(&h);
    EXPECT_EQ(h.fg->colWidth(4), 0);
    EXPECT_FALSE(h.fg->colIsVisible(4));
}
