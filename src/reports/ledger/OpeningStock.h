#pragma once
// Opening stock of the login store by item and batch: stock lines of code
// OI, receipts dated 01/01/1900 without a document. Mode "I" adds lines,
// mode "U" replaces the opening lines of one item.
#include <QString>
#include <QVector>

namespace db { class Connection; }

namespace ledgerrep {

// The cells of one grid row as typed.
struct OpeningRow {
    QString code;      // mode "I" only
    QString batch;
    QString expiry;    // "dd/MMM/yyyy" or blank
    QString mrp;
    QString tax;
    QString rate;
    QString qty;
};

enum class OpeningSave { Refused, Nothing, Saved };

// Who may open the form in the mode: every user for "I"; for "U" managers,
// or others when the setting syalwopblmd is yes. A mode that is neither, a
// missing store group or a refused access gives the message to show.
QString openingAccessError(const QString& ftype);

// Checks the rows and writes them in one transaction: each refusal shows
// its message and gives Refused with nothing changed; rows without a
// quantity are skipped; Nothing (after its message) when no row is left to
// write. Database failures roll back and give Refused.
OpeningSave saveOpeningStock(const QString& ftype, const QString& itemCode, const QVector<OpeningRow>& rows,
                             db::Connection* conn = nullptr);

// The item's opening lines in the login store, latest expiry first.
QVector<OpeningRow> loadOpeningStock(const QString& itemCode, db::Connection* conn = nullptr);

} // namespace ledgerrep
