/*
 * SetUp builds a chosen set of tables, seeds the master rows and points the global print sink at
 * printed; TearDown clears the sink and the global settings so that neither reaches the next test.
 * The helpers add the rows of one test, and expectGolden takes the finished document through
 * layout, fault check and dump to the comparison with a stored file.
 */
#pragma once
// Fixture of the laid-out print tests: a fresh database on the engine under
// test with the document, item, store, layout and ledger tables from the
// schema's own build order, a few items, stores, departments and parties,
// and helpers that write layouts, documents and lines.
#include "PrintCheck.h"
#include "../../common/db_fixture.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "prints/laid/LaidPrintForm.h"
#include "startup/schema_build.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace laidtest {

// Walks the schema steps in their own order and passes on those whose table is wanted; a table
// named in several steps is handed over once for each.
inline void buildTables()
{
    // Names are compared in capitals, so an entry added here has to be in capitals too. One that
    // matches no step is passed over silently.
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "MEDIMAST", "VQSTORE", "DEPARTMENT", "CLIENT",
                                         "STAX", "IGROUP", "INDENTM", "INDENTM_DOCUMENT", "INDENTTR",
                                         "INDENTTR_DOCUMENT", "STOREPAGESET", "BILLPOS", "ACCOUNTS"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
}

class LaidTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildTables();
        conn().execute("insert into MediMast (code, name, igrp, unit) values ('I00001', 'SALINE 500ML', 'G1', 'BTL')");
        conn().execute("insert into MediMast (code, name, igrp, unit) values ('I00002', 'GAUZE ROLL 10CM', 'G2', 'ROLL')");
        conn().execute("insert into igroup (code, name) values ('G1', 'FLUIDS')");
        conn().execute("insert into igroup (code, name) values ('G2', 'DRESSINGS')");
        conn().execute("insert into VqStore (code, name) values ('S1', 'Main store')");
        conn().execute("insert into VqStore (code, name) values ('S2', 'Ward store')");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into client (code, name) values ('P1', 'Medico Traders')");
        conn().execute("insert into STAX (code, name) values ('T5', 'VAT 5%')");
        // The lambda keeps a pointer to this fixture, which is why TearDown has to take the sink
        // away before the object is gone.
        laidprints::setPrintSink([this](const reportdoc::ReportDocument& d) { printed.push_back(d.dump()); });
    }
    void TearDown() override
    {
        laidprints::setPrintSink({});
        gSettings.clear();
        DatabaseTest::TearDown();
    }

    // Goes through the connection so that the value has the form its engine takes. Without a time
    // it is midnight; date(2026, 3, 14, 11) is eleven o'clock that day.
    QVariant date(int y, int m, int d, int h = 0, int min = 0)
    {
        return conn().toBindValue(QDateTime(QDate(y, m, d), QTime(h, min)));
    }

    // Changes a record that is already there and adds one otherwise, so setting the same code
    // twice leaves a single record.
    void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* rec = gSettings.find(code)) {
            rec->varval = value;
            return;
        }
        gSettings.add(common::syprop{code, value, code});
    }

    // A layout row with the given columns (names and values) and its column list.
    void layout(const QString& code, const std::vector<std::pair<QString, QVariant>>& values, const QStringList& columns)
    {
        // The three lists grow together with code first, so each mark meets its own value. Column
        // names become part of the SQL text; only the values are bound.
        QStringList names{QStringLiteral("code")};
        QStringList marks{QStringLiteral("?")};
        QVariantList binds{code};
        for (const auto& [n, v] : values) {
            names << n;
            marks << QStringLiteral("?");
            binds << v;
        }
        conn().execute(QStringLiteral("insert into storepageset (") + names.join(',') + QStringLiteral(") values (") +
                           marks.join(',') + QLatin1Char(')'),
                       binds);
        // pos counts from 0 in list order, and that is the order of the printed columns: in
        // {"DESCRIPTION", "AMOUNT", "QTY"} the quantity gets 2.
        for (int i = 0; i < columns.size(); ++i)
            conn().execute("insert into billpos (tc, code, pos) values (?, ?, ?)", {code, columns[i], i});
    }

    void storeLine(const QString& bill, const QString& tc, int sno, const QString& item, double qty, double rate,
                   const QString& batch = QString(), const QVariant& expiry = QVariant(), double discp = 0,
                   const QString& orderNo = QString(), const QString& store = QStringLiteral("S1"),
                   const QString& ri = QStringLiteral("I"))
    {
        // The group is read from MediMast, so the item has to be stored before its line.
        const QString grp = common::toText(conn().scalar("select igrp from MediMast where code = ?", {item}));
        // amt is net of the discount: 15 at 30 gives 450, and with discp 10 it would be 405. A
        // missing expiry is bound as a null of string type.
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, sno, icode, igrp, qty, rate, amt, codefld1, expdt, discp, "
                       "taxp, mrp, unit, orderno, gcode, RI) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, ?, 'NOS', ?, ?, ?)",
                       {bill, tc, sno, item, grp, qty, rate, qty * rate * (1 - discp / 100), batch,
                        expiry.isNull() ? QVariant(QMetaType::fromType<QString>()) : expiry, discp, rate * 1.2,
                        orderNo, store, ri});
    }

    // Writes the PDF even when pdftotext is missing, so that step is tested everywhere; the result
    // is then empty and *pages is left as it was.
    QString pdfText(const reportdoc::ReportDocument& d, const QString& name, int* pages)
    {
        const QString pdf = home.file(name);
        EXPECT_TRUE(d.writePdf(pdf));
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            return {};
        QProcess p;
        p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        // pdftotext ends every page with a form feed, so counting them gives the number of pages.
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        *pages = int(text.count(QChar('\f')));
        return text;
    }

    std::vector<QString> printed;
};

// Compares with tests/prints/laid/golden/<name>; VQ_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const QString& name, const QString& text)
{
    const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden")).filePath(name);
    // A run that rewrites the file returns before the comparison, so it proves nothing about the
    // text.
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString()) << "golden file " << name.toStdString();
}

// The golden compare of a laid-out document, with the print check over its pages.
inline void expectGolden(const QString& name, const reportdoc::ReportDocument& doc)
{
    // Laid out once, so that the fault check and the golden file see the same pages. The fault
    // check also runs while golden files are being rewritten.
    const std::vector<reportdoc::Page> pages = doc.layout();
    EXPECT_EQ(vqtest::printFaultsInPages(pages), QStringList()) << name.toStdString();
    expectGolden(name, reportdoc::ReportDocument::dump(pages));
}

}  // namespace laidtest
