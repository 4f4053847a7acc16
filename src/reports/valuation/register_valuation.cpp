/*
 * Ties the names of the report windows to the functions that build them, in one table that
 * registerValuationReports hands to the session's registry.
 */
#include "reports/valuation/register_valuation.h"

#include "reports/valuation/frmTransForms.h"
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/frmexpire.h"

namespace reports {

using session::makeWindow;

const QList<session::WindowName>& valuationReportWindows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new window needs its row and its header here.
    static const QList<session::WindowName> rows = {
        {"mnutransactionsummaryrep", "Transaction Summary report", "openScreen", "frmtransSummary", "",
         "frmtransSummary", &makeWindow<frmtransSummary>},
        // The items near their expiry, shown after the administrator's lock.
        {"", "", "openScreen", "frmexpire", "", "frmexpire", &makeWindow<frmexpire>},
        {"", "", "", "sinformval", "", "sinformval", &makeWindow<sinformval>},
        {"", "", "", "sihandSTORE", "", "sihandSTORE", &makeWindow<sihandSTORE>},
        {"", "", "", "sihand", "", "sihand", &makeWindow<sihand>},
    };
    return rows;
}

void registerValuationReports()
{
    session::registerWindows(valuationReportWindows());
}

} // namespace reports
