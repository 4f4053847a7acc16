// Label layouts stored and read back, the graphic print run to page images
// and PDF (barcodes read back by zbarimg), the draft-mode text run, and the
// label query that can only read.
#include "labels_fixture.h"
#include "HostileSql.h"

#include "common/globals.h"
#include "common/text.h"
#include "labels/draftrun.h"
#include "labels/labelprint.h"
#include "labels/printrun.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "startup/schema_build.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

using labelstest::LabelsTest;

class LabelCore : public LabelsTest {
protected:
    // Answers the text printer's output dialog with a file.
    void saveTextTo(const QString& file)
    {
        script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
    }
    static QString readAll(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll());
    }
};

TEST_F(LabelCore, LayoutSavedAndReopenedIdentical)
{
    const labels::LabelLayout l = sampleLayout();
    labels::saveLayout(l);
    std::optional<labels::LabelLayout> back = labels::loadLayout(QStringLiteral("TAGLAB"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, l);
    // Saving again replaces the rows, never doubles them; a changed layout
    // comes back changed, an element left out is gone.
    labels::LabelLayout changed = l;
    changed.sheet.name = QStringLiteral("Shelf labels");
    changed.elements.removeAt(0);
    labels::saveLayout(changed);
    labels::saveLayout(changed);
    EXPECT_EQ(labels::loadLayout(QStringLiteral("TAGLAB")), changed);
    EXPECT_EQ(count(QStringLiteral("labelmast")), 1);
    EXPECT_EQ(count(QStringLiteral("minilabel")), 2);
    // Elements come ordered by top, then left; a barcode is stored as one.
    EXPECT_EQ(rows(QStringLiteral("select code, isbarcode from minilabel order by code")),
              QStringList({QStringLiteral("MCD00001|0"), QStringLiteral("MCD00002|1")}));
}

TEST_F(LabelCore, AFailedSaveLeavesTheStoredLayout)
{
    labels::saveLayout(sampleLayout());
    labels::LabelLayout broken = sampleLayout();
    broken.sheet.name = QStringLiteral("Broken");
    // The layout row cannot be written: the element rows already replaced
    // come back with the rollback.
    conn().execute(QStringLiteral("alter table labelmast rename to labelmast_away"));
    EXPECT_THROW(labels::saveLayout(broken), vb::Error);
    conn().execute(QStringLiteral("alter table labelmast_away rename to labelmast"));
    EXPECT_EQ(labels::loadLayout(QStringLiteral("TAGLAB")), sampleLayout());
}

// A sheet whose columns or rows run off the page prints nothing and says
// what does not fit: 3 columns of 2.5" labels at a 2.6" pitch on A4.
TEST_F(LabelCore, ASheetLargerThanThePagePrintsNothingAndSaysWhatDoesNotFit)
{
    const struct {
        const char* what;
        double leftMargin;
        int across, down;
        double height;
        QString fault;
    } cases[] = {
        {"fits", 0.3, 3, 8, 1.0, QString()},
        {"columns", 0.6, 3, 8, 1.0,
         "The labels do not fit the page: 3 columns of 2.50\" labels need 8.30\" across, the page is 8.27\" wide"},
        {"both", 0.9, 3, 8, 1.5,
         "The labels do not fit the page: 3 columns of 2.50\" labels need 8.60\" across, the page is 8.27\" "
         "wide; 8 rows of 1.50\" labels need 12.85\" down, the page is 11.69\" high"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        labels::LabelLayout l = sampleLayout();
        l.sheet.width = 2.5;
        l.sheet.horzdiff = 0.1;
        l.sheet.leftMargin = c.leftMargin;
        l.sheet.topmargin = 0.5;
        l.sheet.height = c.height;
        l.sheet.vertdiff = 0.05;
        l.sheet.horzlnum = c.across;
        l.sheet.vertlnum = c.down;
        db::Recordset data;
        labels::openLabelData(l.sheet.lquery, data);
        labels::ImageTarget target(50);
        const labels::RunResult r = labels::runLabels(l, data, labels::RunOptions{}, target);
        EXPECT_EQ(r.error, c.fault);
        EXPECT_EQ(r.ok, c.fault.isEmpty());
        EXPECT_EQ(target.pages().isEmpty(), !c.fault.isEmpty());
    }
}

TEST_F(LabelCore, PageImageHoldsTheLabelsAndReadableBarcodes)
{
    const labels::LabelLayout l = sampleLayout();
    db::Recordset data;
    labels::openLabelData(l.sheet.lquery, data);
    labels::ImageTarget target(300);
    labels::RunOptions o;
    const labels::RunResult r = labels::runLabels(l, data, o, target);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.labels, 4);
    EXPECT_EQ(r.sheets, 1);
    ASSERT_EQ(target.pages().size(), 1);
    const QImage& page = target.pages()[0];
    // Each label's four corners hold their parts: the text at the top left of
    // the label, nothing outside the labels' area.
    auto inked = [&](double x, double y, double w, double h) {
        for (int py = int(y * 300); py < int((y + h) * 300); ++py)
            for (int px = int(x * 300); px < int((x + w) * 300); ++px)
                if (qGray(page.pixel(px, py)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0.35, 0.55, 1.5, 0.2));    // text of label 1
    EXPECT_TRUE(inked(3.1, 0.75, 1.5, 0.2));     // field of label 2 (second column)
    EXPECT_TRUE(inked(0.35, 1.625 + 0.5, 1.5, 0.3));   // barcode of label 3 (second row)
    EXPECT_FALSE(inked(0.35, 2.75 + 0.1, 4, 1));        // third row: no fifth record
    // Each barcode decodes back to its tag code.
    QStringList codes;
    for (int label = 0; label < 4; ++label) {
        const int col = label % 2, row = label / 2;
        const QRect rect(int((0.25 + col * 2.75 + 0.1) * 300) - 30, int((0.5 + row * 1.125 + 0.5) * 300) - 30,
                         int(1.5 * 300) + 60, int(0.3 * 300) + 60);
        const QString file = home.file(QStringLiteral("label%1.png").arg(label));
        ASSERT_TRUE(page.copy(rect).save(file));
        codes << decode(file);
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("TG00000001"), QStringLiteral("TG00000002"),
                                  QStringLiteral("TG00000003"), QStringLiteral("TG00000004")}));
}

TEST_F(LabelCore, PdfOutputThroughTheLabelPrint)
{
    labels::saveLayout(sampleLayout());
    labels::PrintRequest req;
    req.labname = QStringLiteral("TAGLAB");
    req.labquery = QStringLiteral("select * from labeldata where code = ?");
    req.binds = {QStringLiteral("TG00000003")};
    req.printerName = labels::kPdfPrinter;
    const QString pdf = home.file(QStringLiteral("labels.pdf"));
    script().answerFile(pdf);
    const labels::PrintOutcome out = labels::printLabels(req);
    EXPECT_TRUE(out.printed) << qPrintable(out.message);
    EXPECT_EQ(out.labels, 1);
    ASSERT_TRUE(readAll(pdf).startsWith(QLatin1String("%PDF")));
    // The PDF page as an image: its one barcode reads back.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, home.file(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(decode(home.file(QStringLiteral("page.png"))), QStringList{QStringLiteral("TG00000003")});
}

TEST_F(LabelCore, RunPlacesLabelsFromTheStartingPosition)
{
    // Start at row 5, column 2 of a two-across, five-down sheet: one label
    // there, the rest from row 1 of the next sheet; two labels per record.
    const labels::LabelLayout l = sampleLayout();
    db::Recordset data;
    labels::openLabelData(QStringLiteral("select * from labeldata where code <= 'TG00000002' order by code"), data);
    labels::ImageTarget target(100);
    labels::RunOptions o;
    o.strow = 5;
    o.stcol = 2;
    o.perRecord = 2;
    int asked = 0;
    o.continueAfterSheets = [&] { ++asked; return true; };
    const labels::RunResult r = labels::runLabels(l, data, o, target);
    EXPECT_EQ(r.labels, 4);
    EXPECT_EQ(r.sheets, 2);
    EXPECT_EQ(asked, 1);   // before the second sheet only
    // Stopping between sheets keeps what was sent and says it stopped.
    db::Recordset again;
    labels::openLabelData(QStringLiteral("select * from labeldata order by code"), again);
    o.continueAfterSheets = [] { return false; };
    labels::ImageTarget second(100);
    const labels::RunResult stopped = labels::runLabels(l, again, o, second);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.sheets, 1);
}

TEST_F(LabelCore, DraftModeGoldenText)
{
    common::initPrinterCodes();
    labels::LabelLayout l = sampleLayout(QStringLiteral("DRAFT"));
    l.sheet.draftmode = 1;
    l.sheet.width = 2;
    l.sheet.height = 0.5;      // 3 lines
    l.sheet.horzlnum = 3;
    l.sheet.draftmodefont = 1; // 24 characters, every line behind ESC M
    l.sheet.labeldraftSett = QStringLiteral("{[labeldata.code]}\r\n") + gPrnSB
                             + QStringLiteral("{[labeldata.name]@'10'|r_padl}") + gPrnEB;
    labels::saveLayout(l);
    const QString out = home.file(QStringLiteral("draft.txt"));
    saveTextTo(out);
    labels::PrintRequest req;
    req.labname = QStringLiteral("DRAFT");
    req.labquery = QStringLiteral("select * from labeldata order by code");
    req.stcol = 2;
    const labels::PrintOutcome r = labels::printLabels(req);
    EXPECT_TRUE(r.printed) << qPrintable(r.message);
    EXPECT_EQ(r.labels, 4);
    QString text = readAll(out);
    text.replace(QChar(27), QStringLiteral("<ESC>"));
    QFile golden(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/draft_labels.txt"));
    if (qEnvironmentVariableIsSet("VQ_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly))
        golden.write(text.toLatin1());
    golden.close();
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, QString::fromLatin1(golden.readAll()));
}

TEST_F(LabelCore, DraftGeometryByPitch)
{
    struct Case {
        int font;
        double width, height;
        int chars, lines;
    } cases[] = {{0, 2, 1, 20, 6}, {1, 2, 1, 24, 6}, {2, 2, 1, 33, 6}, {3, 2, 1, 40, 6},
                 {7, 2, 1.25, 20, 8}, {0, 2, 1.75, 20, 10}};
    for (const Case& c : cases) {
        labels::LabelSheet s;
        s.draftmodefont = c.font;
        s.width = c.width;
        s.height = c.height;
        const labels::DraftGeometry g = labels::draftGeometry(s);
        EXPECT_EQ(g.chars, c.chars) << c.font;
        EXPECT_EQ(g.lines, c.lines) << c.height;
    }
    common::initPrinterCodes();
    // Bold codes take no room: the column keeps its printed width.
    const QString bold = gPrnSB + QStringLiteral("AB") + gPrnEB;
    EXPECT_EQ(labels::makeinLength(bold, 5), bold + QStringLiteral("   "));
    EXPECT_EQ(labels::makeinLength(QStringLiteral("ABCDEFG"), 5), QStringLiteral("ABCDE"));
}

TEST_F(LabelCore, LabelQueryCanOnlyRead)
{
    labels::saveLayout(sampleLayout());
    const QStringList attempts = {
        QStringLiteral("delete from labelmast"),
        QStringLiteral("update labelmast set name = 'X'"),
        QStringLiteral("select * from labelmast; delete from labelmast"),
        QStringLiteral("with gone as (delete from labelmast returning *) select * from gone"),
    };
    for (const QString& sql : attempts) {
        db::Recordset rows;
        try {
            labels::openLabelData(sql, rows);
        } catch (const vb::Error&) {
        }
        EXPECT_EQ(count(QStringLiteral("labelmast")), 1) << qPrintable(sql);
        EXPECT_EQ(labels::loadLayout(QStringLiteral("TAGLAB"))->sheet.name, QStringLiteral("Tag labels"));
    }
    EXPECT_THROW({ db::Recordset r; labels::openLabelData(QStringLiteral("drop table labelmast"), r); }, vb::Error);
}

// A label query over the ledger, where a site's table inherits it, reads
// the program's own lines.
TEST_F(LabelCore, ALabelQueryOverTheLedgerReadsTheProgramsOwnLines)
{
    for (const first::SchemaStep& s : first::schemaSteps())
        if (s.table.compare(QLatin1String("StoreBillTr"), Qt::CaseInsensitive) == 0)
            common::createOrAlterTable(s.columns, s.table);
    vqtest::fixture(conn())->execute(QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt, rate) values "
        "('PX1', 'PU', 'R', 1, 'T1', 'G1', 'S1', '2024-04-01 10:00:00', 5, 50, 10), "
        "('PX2', 'PU', 'R', 1, 'T2', 'G1', 'S1', '2024-04-01 10:00:00', 3, 30, 10)"));
    if (vqtest::withSiteHeirs())
        ASSERT_GT(count(QStringLiteral("only zz_site_storebilltr")), 0);
    db::Recordset data;
    labels::openLabelData(QStringLiteral("select billno, icode, qty from StoreBillTr order by billno, icode, qty"), data);
    QStringList read;
    for (; !data.eof(); data.moveNext())
        read << data.value(0).toString().trimmed() + QLatin1Char('|') + data.value(1).toString().trimmed()
                    + QLatin1Char('|') + QString::number(data.value(2).toDouble());
    EXPECT_EQ(read, (QStringList{QStringLiteral("PX1|T1|5"), QStringLiteral("PX2|T2|3")}));
}

// Read on its own connection, a label query's values keep their types.
TEST_F(LabelCore, LabelQueryValuesKeepTheirTypes)
{
    db::Recordset rows;
    if (vqtest::onPostgres()) {
        labels::openLabelData(QStringLiteral("select date '2026-12-19' as d, timestamp '2026-12-19 10:11:12' as s, "
                                             "timestamptz '2026-12-19 10:11:12.5+05:30' as z, 2.5::numeric as n, "
                                             "7 as i, true as b, null::int as blank, code from labeldata where code = ?"),
                              rows, nullptr, {QStringLiteral("TG00000002  ")});
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(QStringLiteral("d")).toDate(), QDate(2026, 12, 19));
        EXPECT_EQ(rows.value(QStringLiteral("s")).toDateTime(), QDateTime(QDate(2026, 12, 19), QTime(10, 11, 12)));
        EXPECT_EQ(rows.value(QStringLiteral("z")).toDateTime().toUTC(),
                  QDateTime(QDate(2026, 12, 19), QTime(4, 41, 12, 500), Qt::UTC));
        EXPECT_EQ(rows.value(QStringLiteral("b")).toBool(), true);
    } else {
        labels::openLabelData(QStringLiteral("select 2.5 as n, 7 as i, null as blank, code from labeldata where code = ?"),
                              rows, nullptr, {QStringLiteral("tg00000002")});
        ASSERT_EQ(rows.recordCount(), 1);
    }
    EXPECT_EQ(rows.value(QStringLiteral("n")).toDouble(), 2.5);
    EXPECT_EQ(rows.value(QStringLiteral("i")).toInt(), 7);
    EXPECT_TRUE(rows.value(QStringLiteral("blank")).isNull());
    EXPECT_EQ(rows.value(QStringLiteral("code")).toString(), QStringLiteral("TG00000002"));
}

// A label query that tries to write or to leave something behind is
// refused with its reason, or reads and leaves nothing.
TEST_F(LabelCore, HostileLabelQueriesLeaveNoTrace)
{
    labels::saveLayout(sampleLayout());
    const QString folder = vqtest::onPostgres() ? home.file(QStringLiteral("beside"))
                                                : QFileInfo(conn().params().database).absolutePath();
    QDir().mkpath(folder);
    vqtest::HostileProbe probe(conn(), folder, QStringLiteral("labeldata"));
    const QString notSelect = QStringLiteral("The label query must be a SELECT statement");
    for (const vqtest::HostileText& t : probe.texts()) {
        std::optional<QString> says = labels::isSelectStatement(t.sql) ? t.says() : notSelect;
        QString refused;
        db::Recordset rows;
        try {
            labels::openLabelData(t.sql, rows);
        } catch (const vb::Error& e) {
            refused = e.description();
        }
        if (says && says->isEmpty())
            EXPECT_TRUE(refused.isEmpty() && rows.recordCount() == 1) << t.sql.toStdString() << ": " << refused.toStdString();
        else if (says)
            EXPECT_TRUE(refused.contains(*says)) << t.sql.toStdString() << ": " << refused.toStdString();
        EXPECT_EQ(probe.changes(), QString()) << t.sql.toStdString();
    }
    // Printed, the layout's data query tells why and the data stays.
    labels::PrintRequest r;
    r.labname = QStringLiteral("TAGLAB");
    r.labquery = QStringLiteral("select * from labeldata; commit; delete from labeldata");
    const labels::PrintOutcome out = labels::printLabels(r);
    EXPECT_FALSE(out.printed);
    EXPECT_TRUE(out.message.startsWith(vqtest::kOneStatement)) << out.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("labeldata")), 4);
}

} // namespace
