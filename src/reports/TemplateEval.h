#pragma once
// The print template language: text with blocks in braces that compute
// values from fields, literals, variables and template functions, and
// printer keywords in back quotes. Only the template is read as template
// text: the values a block computes (field data, variables, query results)
// are copied into the result as they are.
#include <QString>

namespace db { class Recordset; }

namespace reports {
class DYNFUNC;

struct EvalOptions {
    // Keep computed values marked as data (reports::literal), for a result
    // that will be evaluated once more when it is printed.
    bool markValues = false;
};
}  // namespace reports

namespace common {

QString evalPrintFunction(const QString& expression, db::Recordset* fieldRows, reports::DYNFUNC& library,
                          db::Recordset* billHeads, const reports::EvalOptions& options = {});
// Text of one field reference ("Bill.ramt", ".billno", "BILLHD.DISC").
QString getPrintFieldValue(const QString& fieldRef, db::Recordset* fieldRows, db::Recordset* billHeads);

}  // namespace common
