/*
 * Turns a letter template into finished text by running an ordered list of placeholder and value
 * pairs over it. Both public functions build their list from one patient record and pass it to
 * apply, which works on its own copy of the text. Text fields are trimmed on the way in, while
 * dates and amounts go through dateValue and amountValue. A placeholder outside the list stays in
 * the letter as typed, and one whose field is blank vanishes.
 */
#include "documents/patientissue/patientletters.h"

#include "common/amounts.h"

#include <QLocale>
#include <utility>

namespace patientissue {

namespace {

// An invalid date comes out as 30/Dec/1899 and not as a blank, so the placeholder is filled in
// either case. The C locale keeps the month names English whatever the machine's settings.
QString dateValue(const QDateTime& d)
{
    return QLocale::c().toString(d.isValid() ? d.date() : QDate(1899, 12, 30), QStringLiteral("dd/MMM/yyyy"));
}

// Trimming drops any padding around the figure, so it sits in a sentence like the trimmed text
// fields.
QString amountValue(double v)
{
    return common::formatAmount(v, 2, false, true, 0, false, true, 2).trimmed();
}

// Each step replaces every occurrence of its placeholder, whatever its case,
// in the text the earlier steps left.
QString apply(QString text, const QList<std::pair<QString, QString>>& steps)
{
    // The order of the pairs can matter, since a value put in early is searched again by the later
    // steps: a name holding the text [xpatno] would have it replaced by the number. Listing
    // [xpanel] before [xpanelid] does no harm, because the closing bracket belongs to the
    // placeholder and keeps the shorter one from matching inside the longer.
    for (const auto& [placeholder, value] : steps)
        text.replace(placeholder, value, Qt::CaseInsensitive);
    return text;
}

} // namespace

QString replacestringvalue(const vqCOMMON::clsVQPatient& p, const QString& strReplaceString)
{
    return apply(strReplaceString, {{QStringLiteral("[xpatname]"), p.patname.trimmed()},
                                    {QStringLiteral("[xpatno]"), p.patno.trimmed()},
                                    {QStringLiteral("[xAddress]"), p.addr1.trimmed()},
                                    {QStringLiteral("[XGaurdianName]"), p.Gname.trimmed()},
                                    {QStringLiteral("[xroomno]"), p.ROOMNO.trimmed()},
                                    {QStringLiteral("[xcons]"), p.Consultant.trimmed()},
                                    {QStringLiteral("[xpanel]"), p.panel.trimmed()},
                                    {QStringLiteral("[xpanelid]"), p.panelidno.trimmed()},
                                    {QStringLiteral("[xdoa]"), dateValue(p.admdatetime)},
                                    {QStringLiteral("[xEmergencyletterno]"), p.Emergencyletterno.trimmed()},
                                    {QStringLiteral("[xEmergencycode]"), p.Emergencycode.trimmed()},
                                    {QStringLiteral("[xSymptoms]"), p.Sumptomsdeatil.trimmed()}});
}

// Knows only the <<...>> set, so a [xpatname] in a remark template is left as it stands. Case is
// ignored: <<CCNO>> and <<ccno>> get the same value.
QString ForPanelRemarkLetterreplacestringvalue(const vqCOMMON::clsVQPatient& p, const QString& strReplaceString)
{
    return apply(strReplaceString, {{QStringLiteral("<<patname>>"), p.patname.trimmed()},
                                    {QStringLiteral("<<patno>>"), p.patno.trimmed()},
                                    {QStringLiteral("<<BillNo>>"), p.billno.trimmed()},
                                    {QStringLiteral("<<approvalNo>>"), p.approvalno.trimmed()},
                                    {QStringLiteral("<<approvalamt>>"), amountValue(p.approvalamt)},
                                    {QStringLiteral("<<panel>>"), p.panel.trimmed()},
                                    {QStringLiteral("<<panelid>>"), p.panelidno.trimmed()},
                                    {QStringLiteral("<<Billamt>>"), amountValue(p.BILLAMT)},
                                    {QStringLiteral("<<balance>>"), amountValue(p.balance)},
                                    {QStringLiteral("<<CCNO>>"), p.ccno.trimmed()},
                                    {QStringLiteral("<<RelationwithCardHolder>>"), p.RelationwithcardHolder.trimmed()},
                                    {QStringLiteral("<<cardHolderName>>"), p.CardHolderName.trimmed()},
                                    {QStringLiteral("<<Card_ID_No>>"), p.card_Id_No.trimmed()},
                                    {QStringLiteral("<<Designation>>"), p.designation.trimmed()},
                                    {QStringLiteral("<<Address>>"), p.addr1.trimmed()},
                                    {QStringLiteral("<<Billdate>>"), dateValue(p.billdate)},
                                    {QStringLiteral("<<AdmissionDate>>"), dateValue(p.admdatetime)},
                                    {QStringLiteral("<<DischargeDate>>"), dateValue(p.disdatetime)}});
}

} // namespace patientissue
