/*
 * Prepares the database for tests that save indents and purchase orders, and supplies documents
 * that are valid as they stand. SetUp builds on the approval fixture and then adds tables, number
 * prefixes and prices. Tests take a document from storeIndent or order, change what they need and
 * hand it to the code under test. The row counter then tells whether anything reached the tables.
 * Rate decimals are a separate call, to be made after SetUp, for tests that depend on them.
 */
#pragma once
// Fixture of the indent and purchase-order tests: the approval fixture's
// tables (documents, approval, items, stores, ledgers) plus departments and
// sales-tax categories; stores S1 (login, prefixes IND/DEP/POR) and S2;
// department D1; items I1, N1, T1 with purchase rates and tax.
#include "../../approval/approval_fixture.h"

#include "documents/indents/indentdoc.h"
#include "documents/indents/orderdoc.h"

#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"
#include "startup/tuning.h"

#include <QFile>

namespace indentstest {

class IndentsTest : public approvaltest::ApprovalTest {
protected:
    void SetUp() override
    {
        // The base must run first: the updates of VqStore and MediMast below change rows it has
        // put there, and would touch nothing on empty tables.
        ApprovalTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps()) {
            const QString n = s.table.toUpper();
            if (n == QLatin1String("DEPARTMENT") || n == QLatin1String("STAX") || n == QLatin1String("STOREREORDER"))
                common::createOrAlterTable(s.columns, s.table);
        }
        // The hospital's admissions, which an indent may name a patient of.
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.toUpper() == QLatin1String("PATIENT") || t.name.toUpper() == QLatin1String("BILLS"))
                common::createOrAlterTable(t.columns, t.name);
        // The two stores have different prefixes throughout, so a number drawn from the wrong
        // store or the wrong document type is visible in its first letters.
        conn().execute("update VqStore set II = 'IND', RD = 'DEP', PO = 'POR' where code = 'S1'");
        conn().execute("update VqStore set II = 'WRD', RD = 'WDP', PO = 'WPO' where code = 'S2'");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        // Every item gets the same prices, with purchase rate and rate kept apart so that a test
        // can tell which of them was used.
        conn().execute("update MediMast set prate = 12.5, rate = 15, taxp = 5, grp = 'G1'");
        conn().execute("insert into STAX (code, name, tax, form1, form2) values ('VAT5', 'Vat 5', 5, 'C', 'D')");
        script().clearRecords();
    }

    // The settings a new database has, "Decimal Places in Rate" at places.
    void useRateDecimals(int places)
    {
        // The order matters: the table, then its default rows, then the change to one of them, and
        // last the load. An update before the defaults would find no row, and a load before the
        // update would read the old value.
        common::createOrAlterTable(first::schema::columns_storesystun_1(), QStringLiteral("storesystun"));
        first::insertDefaultTuningRows();
        conn().execute("update storesystun set value = ? where code = 'Sysratedec'", {QString::number(places)});
        first::loadSystemTuning();
    }

    // Compares bytes with a golden file of this folder; VQ_UPDATE_GOLDEN=1
    // writes the file instead.
    static void expectGolden(const QString& name, const QByteArray& bytes)
    {
        const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/") + name;
        // The variable counts as set whatever its value, even 0. Such a run writes the file and
        // returns before any comparison, so it checks nothing.
        if (qEnvironmentVariableIsSet("VQ_UPDATE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            return;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        // Latin-1 turns each byte into one character, so no byte is lost in the comparison and a
        // failure prints as text.
        EXPECT_EQ(QString::fromLatin1(in.readAll()).toStdString(), QString::fromLatin1(bytes).toStdString());
    }

    // The number and the line amounts are left for the save to fill in. The apostrophe in the name
    // makes each save and reload prove that quotes survive.
    static indents::IndentDoc storeIndent(const QString& to = QStringLiteral("S2"))
    {
        indents::IndentDoc d;
        d.tc = QStringLiteral("II");
        d.date = QDate(2024, 5, 6);
        d.indTo = to;
        d.indBy = QStringLiteral("Sister O'Hara");
        d.narration = QStringLiteral("weekly");
        d.lines = {{QStringLiteral("I1"), {}, 4, 10.5},
                   {QStringLiteral("N1"), {}, 2, 3},
                   {QStringLiteral("T1"), {}, 1, 100}};
        return d;
    }

    // The lines cover different mixtures: I1 has discount, tax and an indent behind it, N1 has tax
    // alone, and T1 has neither. Before tax I1 comes to 125 less 10 per cent, 112.5, N1 to 100 and
    // T1 to 600.
    static indents::OrderDoc order()
    {
        indents::OrderDoc d;
        d.date = QDate(2024, 5, 7);
        d.deliver = QDate(2024, 5, 20);
        d.acode = QStringLiteral("SUPP");
        d.name = QStringLiteral("Ledger SUPP");
        d.exdutyOn = QStringLiteral("Amount");
        d.exdutyRate = 10;
        d.cessRate = 2;
        d.taxhead = QStringLiteral("VAT5");
        d.form = QStringLiteral("C");
        d.staxp = 5;
        d.packgood = 20;
        d.cartage = 15;
        d.mischarge = 5;
        d.terms = QStringLiteral("30 days");
        indents::OrderLine a;
        a.icode = QStringLiteral("I1");
        a.descr = QStringLiteral("SALINE");
        a.qty = 10;
        a.rate = 12.5;
        a.discp = 10;
        a.taxp = 5;
        a.indentCode = QStringLiteral("IND0000001");
        indents::OrderLine b = a;
        b.icode = QStringLiteral("N1");
        b.descr = QStringLiteral("GAUZE");
        b.qty = 4;
        b.rate = 25;
        b.discp = 0;
        b.taxp = 12;
        b.indentCode.clear();
        // T1 is copied from N1 and not from I1, so it takes over the zero discount and the empty
        // indent code.
        indents::OrderLine c = b;
        c.icode = QStringLiteral("T1");
        c.descr = QStringLiteral("INSULIN PEN");
        c.qty = 2;
        c.rate = 300;
        c.taxp = 0;
        d.lines = {a, b, c};
        return d;
    }

    // Rows of every table an indent or order save writes.
    long writtenRows()
    {
        long n = 0;
        // Whole tables are counted without a condition, so a test expecting zero must not have
        // saved anything earlier.
        for (const char* t : {"INDENTM", "INDENTM_DOCUMENT", "INDENTTR", "INDENTTR_DOCUMENT", "DocOrder", "DocOrdertr",
                              "OrderM", "Ordertr", "Store_Approval"})
            n += count(QString::fromLatin1(t));
        return n;
    }
};

} // namespace indentstest
