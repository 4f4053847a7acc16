#pragma once
// Fresh program folder and database with the globals the column lists and
// the bootstrap read.
#include "../common/db_fixture.h"

#include <QStringList>

class SchemaDbTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gBillNoLength = 10;
    }

    QStringList shown() { return script().messages(); }
    // Column names of a table as the catalog gives them, lower case.
    QStringList columnNames(const QString& table)
    {
        QStringList out;
        for (const auto& c : conn().columns(table))
            out << c.name.toLower();
        return out;
    }
};

// Names of the columns of "name,definition" texts, lower case, first
// occurrence kept.
inline QStringList colTextNames(const QStringList& colTexts)
{
    QStringList out;
    for (const QString& s : colTexts) {
        const QString n = s.section(QLatin1Char(','), 0, 0).trimmed().toLower();
        if (!out.contains(n))
            out << n;
    }
    return out;
}
