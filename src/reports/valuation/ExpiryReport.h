#pragma once
// Expiry report: every batch that still holds stock and whose earliest expiry
// falls in a window, valued at the highest receipt MRP (or the master rate),
// shaded by nearness of expiry and by mixed suppliers, with a total row per
// item group or supplier and a grand total; and its printed form.
#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace db { class Connection; }

namespace valrep {

struct ExpiryParams {
    QDate from;
    QDate to;
    std::optional<double> minRate;   // none: no minimum
    bool groupWise = false; // false: by supplier
    QDate today;            // the server's date; invalid: asked from the server
};

enum ExpCol { eVendorCode, eVendorName, eGroup, eGroupName, eItemCode, eItemName, eBatch, eExpiry, eBilltrRate,
              eMasterRate, eRate, eQty, eAmount, eRateStatus, eStatus, eVendorCode2, eVendorName2, eDiffVendor,
              eVendorBillNo, eOurSno, kExpCols };

struct ExpRow {
    // Held in the row itself: a list of tens of thousands of rows is not
    // tens of thousands of allocations more.
    std::array<QString, kExpCols> cells;
    int colour = -1;        // back colour of the row's coloured cells
    int colourFrom = 0;     // first coloured column
    bool rateRed = false;   // the Rate text in red (rate from the master)
};

struct ExpiryReport {
    ExpiryParams params;
    QVector<ExpRow> rows;   // batch rows, the empty row, totals
};

QString expiryCaption(int col);
int expiryWidth(int col, bool groupWise);

// The batches, valued and totalled as the grid shows them. No batch gives an
// empty report. Database errors reach the caller.
ExpiryReport runExpiry(const ExpiryParams& p, db::Connection* conn = nullptr);

// How the report finds its batches: by the window (its batches first where
// it is short, every line summed where it is long), or one way whatever the
// window (both give the same figures; set for comparing them).
enum class ExpiryPass { ByWindow, EveryBatch, WindowFirst };
class ExpiryPassAs {
public:
    explicit ExpiryPassAs(ExpiryPass pass);
    ~ExpiryPassAs();
    ExpiryPassAs(const ExpiryPassAs&) = delete;
    ExpiryPassAs& operator=(const ExpiryPassAs&) = delete;

private:
    ExpiryPass m_old;
};

struct ExpiryPrintWidths {
    int code = 10, name = 20, batch = 8, expiry = 11, rate = 8, qty = 8, amount = 10, rateStatus = 4,
        vendorCode = 10, vendorName = 20, vendorSno = 10, ourSno = 10;
};
// Prints the batch rows; false (after the message) when there is none.
bool printExpiry(int outputType, const ExpiryReport& r, const ExpiryPrintWidths& w);

} // namespace valrep

// A row's texts move as bytes when the list grows.
Q_DECLARE_TYPEINFO(valrep::ExpRow, Q_RELOCATABLE_TYPE);
