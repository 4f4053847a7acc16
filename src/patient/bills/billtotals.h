#pragma once
// The totals of a patient's bill row recomputed from all of its lines, the
// service-charge line first.
#include <QString>

namespace db { class Connection; }

namespace vqCOMMON {

// Recomputes the service-charge line (setting "ipussrchpc"), then totalamt,
// dptcons, taxamount and amt of the patient's bills row from the lines that
// are not cancelled, then the patient's balance. A discharged patient is
// left as he is. Errors reach the caller.
void updateBillTotals(const QString& patientNo, db::Connection* conn = nullptr);

// The service charge one line bears: amt less its concession, at its
// service-charge percentage, rounded half to even to a whole amount when
// roundWhole.
double lineServiceCharge(double amt, double concessionPercent, double serviceChargePercent, bool roundWhole);

} // namespace vqCOMMON
