#pragma once
// The patient's values put into a letter template: [x...] placeholders for
// the hospital's letters, <<...>> for panel remark letters. Neither reads
// the database nor changes the template given.
#include "patient/records.h"

namespace patientissue {

QString replacestringvalue(const vqCOMMON::clsVQPatient& p, const QString& strReplaceString);
QString ForPanelRemarkLetterreplacestringvalue(const vqCOMMON::clsVQPatient& p, const QString& strReplaceString);

} // namespace patientissue
