#pragma once
// The job-work issue bill ("FI") printed wholly from the stored print
// template of code "JBL" (table billsett): header, body lines per bill line,
// page footers, footer and last-page footer.
#include <QString>

namespace common {

void printTemplateBill(const QString& billNo, bool useReportWindow);

}  // namespace common
