#pragma once
// Pieces shared by the laid-out document prints of this folder: a tolerant
// reader of layout and header rows, inch-to-twip rounding, the plain text
// of a rich text, the print fields of the columns, and the work tables of
// one print (temporary tables of the session, dropped when the print is
// done, so two users printing at once never see each other's rows).
#include "platform/reportdoc/ReportDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

namespace db { class Recordset; }

namespace grnbill {

// One row read by field name; a field the table lacks reads as Null, and a
// missing row reads every field as Null.
class RowValues {
public:
    RowValues() = default;
    explicit RowValues(db::Recordset& rs);   // copies the current row, when there is one
    bool exists() const { return m_exists; }
    QVariant value(const QString& field) const;
    double number(const QString& field) const;              // Null and blank give 0
    int whole(const QString& field) const;                  // half to even, 16-bit
    QString text(const QString& field) const;               // Null gives ""
    QString textOr(const QString& field, const QString& whenNull) const;
    int twips(const QString& field) const;                  // inches * 1440, half to even

private:
    bool m_exists = false;
    std::map<QString, QVariant> m_values;   // upper-case names
};

// Opens the statement and reads its first row.
RowValues readRow(const QString& sql, const QVariantList& binds = {});

int roundEven(double v);
QString plainOfRich(const QString& rich);   // a text that is no RTF is its own plain text
bool richIsBlank(const QString& rich);

// One column's print field: width, printed, left.
struct PrintField {
    int length = 0;
    bool visible = false;
    int leftpos = 0;
};

// Temporary tables of this print; dropped by the destructor.
class PrintTables {
public:
    PrintTables() = default;
    ~PrintTables();
    PrintTables(const PrintTables&) = delete;
    PrintTables& operator=(const PrintTables&) = delete;
    // Creates a temporary table from "name,definition" column texts under a
    // name made unique from base; returns that name.
    QString create(const QString& base, const QStringList& columns);

private:
    QStringList m_names;
};

// The line table of a store document print: the lines of the statement, one
// row a line numbered 1, 2, ... in the statement's order, with the expiry
// month as text and the item group's name.
QStringList lineTableColumns();
void fillLineTable(const QString& table, const QString& statement, const QVariantList& binds);

// A field whose value is a rich text, shown as its plain text.
reportdoc::ValueFormat richFieldFormat();

// Amount text: two decimals, grouped digits, leading minus.
QString amountText(double amount);

}  // namespace grnbill
