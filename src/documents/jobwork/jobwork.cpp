/*
 * Builds the settings that the store document family needs to run a job-work document: the values
 * both directions share come first, then the code picks the issue or the receipt side.
 */
#include "documents/jobwork/jobwork.h"

namespace jobwork {

storedocs::DocKind jobWorkKind(const QString& tc)
{
    storedocs::DocKind k;
    // Normalised before the comparison below, so " fi " is an issue too. A code such as "WO" takes
    // the receipt branch but stays in k.tc as "WO".
    k.tc = tc.trimmed().toUpper();
    k.partyTable = QStringLiteral("client");
    k.partyCaption = QStringLiteral("Ledger Ac:");
    k.numberCaption = QStringLiteral("Job No:");
    k.ledgerParty = true;
    k.partyField = QStringLiteral("cno");
    k.rateBySetting = true;
    k.taxColumn = true;
    k.rateCaption = QStringLiteral("Job Rate");
    k.savingWord = QStringLiteral("Jobno ");
    k.printRoutine = QStringLiteral("first.printIssueDocument");
    // A receipt prints on the printer as an issue does.
    k.printButton = true;
    if (k.tc == QLatin1String("FI")) {
        k.ri = QStringLiteral("I");
        k.prefixColumn = QStringLiteral("JI");
        k.caption = QStringLiteral("Issue to Job Work...");
        k.cancelCaption = QStringLiteral("&Cancel Issue to Job Work");
        k.issue = true;
    } else {
        k.ri = QStringLiteral("R");
        k.prefixColumn = QStringLiteral("JR");
        k.caption = QStringLiteral("Recieve from Job Work...");
        k.cancelCaption = QStringLiteral("&Cancel Recieve");
    }
    return k;
}

} // namespace jobwork
