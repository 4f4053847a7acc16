/*
 * Before each test, SetUp builds the tables and fills labeldata with four rows, which the layout
 * from sampleLayout selects through its query and the tags of its elements. sampleLayout only
 * builds a value in memory and stores nothing, so a test can change its copy freely. decode closes
 * the loop by running an external barcode reader on an image file, so that the result can be
 * compared with the codes in labeldata.
 */
#pragma once
// Fixture of the label tests: the store fixture's tag, item and store
// tables, the two layout tables, and a small data table of labels.
#include "../store/store_fixture.h"

#include "labels/layout.h"
#include "QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace labelstest {

class LabelsTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Only these two tables are picked from the shared list, by exact name; a name absent from
        // the list would be passed over here without an error.
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("labelmast") || t.name == QLatin1String("minilabel"))
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable({QStringLiteral("code,code varchar(20) null"),
                                    QStringLiteral("name,name varchar(40) null"),
                                    QStringLiteral("batch,batch varchar(20) null")},
                                   QStringLiteral("labeldata"));
        // The codes ascend in insertion order, so the sample query's "order by code" gives the
        // rows back as listed, TG00000001 first.
        const char* rows[][3] = {{"TG00000001", "INSULIN PEN", "B1"},
                                 {"TG00000002", "HEPARIN VIAL", "B2"},
                                 {"TG00000003", "COTTON ROLL", "B3"},
                                 {"TG00000004", "GAUZE", "B4"}};
        for (const auto& r : rows)
            conn().execute(QStringLiteral("insert into labeldata (code, name, batch) values (?, ?, ?)"),
                           {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    }

    // Labels 2 x 1 inch, two across and five down, with a text, a field
    // and a barcode of the code.
    static labels::LabelLayout sampleLayout(const QString& code = QStringLiteral("TAGLAB"))
    {
        labels::LabelLayout l;
        l.sheet.code = code;
        l.sheet.name = QStringLiteral("Tag labels");
        l.sheet.lquery = QStringLiteral("select * from labeldata order by code");
        l.sheet.tablename = QStringLiteral("labeldata");
        l.sheet.width = 2.5;
        l.sheet.height = 1;
        l.sheet.topmargin = 0.5;
        l.sheet.leftMargin = 0.25;
        l.sheet.horzdiff = 0.25;
        l.sheet.vertdiff = 0.125;
        l.sheet.horzlnum = 2;
        l.sheet.vertlnum = 5;
        l.sheet.numlabel = 3;
        labels::LabelElement text;
        text.code = QStringLiteral("mcd101010");
        text.type = QStringLiteral("L");
        text.scaption = QStringLiteral("CITY HOSPITAL");
        text.top = 0.05;
        text.left = 0.1;
        text.width = 1.5;
        text.height = 0.2;
        text.fontname = QStringLiteral("DejaVu Sans");
        text.fontsize = 9;
        // Copying the text element keeps its type, left edge, size and font; the caption is then
        // cleared and the tag names a labeldata column instead. The text spans 0.05 to 0.25 from
        // the top, so the field starts right below it.
        labels::LabelElement field = text;
        field.code = QStringLiteral("MCD00001");
        field.scaption.clear();
        field.tag = QStringLiteral("name");
        field.top = 0.25;
        field.nochar = 30;
        // Built afresh, so no font or caption carries over. It runs from 0.5 to 0.9, inside the
        // height of 1, and its nochar of 10 equals the length of codes such as TG00000001.
        labels::LabelElement bar;
        bar.code = QStringLiteral("MCD00002");
        bar.type = QStringLiteral("I");
        bar.tag = QStringLiteral("code");
        bar.top = 0.5;
        bar.left = 0.1;
        bar.width = 1;
        bar.height = 0.4;
        bar.nochar = 10;
        bar.symb = 5;
        bar.nbarwidth = 0.01;
        bar.isbarcode = 1;
        l.elements = {text, field, bar};
        return l;
    }

    // zbarimg's reading of an image file: one decoded text per line.
    QStringList decode(const QString& imagePath)
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // The decode check needs zbar-tools (the set-up installs it): without
        // it the test fails, it never skips.
        EXPECT_FALSE(zbar.isEmpty()) << "zbarimg (package zbar-tools) is not installed";
        // EXPECT_FALSE records the failure but does not leave the function, so this return keeps
        // an empty program path from being started.
        if (zbar.isEmpty())
            return {};
        QProcess p;
        p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), imagePath});
        p.waitForFinished(60000);
        QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& s : out)
            s = s.trimmed();
        // Sorting makes the result independent of the order in which the reader reports the
        // barcodes, so expected lists must be sorted too. Repeated codes stay in the list, so
        // copies can be counted.
        out.sort();
        return out;
    }
};

} // namespace labelstest
