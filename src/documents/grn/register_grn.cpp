#include "documents/grn/register_grn.h"

#include "documents/grn/frmGRNdocument.h"
#include "documents/grn/grndate.h"
#include "documents/storedocs/windowmaker.h"

namespace grn {

const QList<storedocs::WindowName>& grnWindows()
{
    // The receipt awaiting approval (ucGRN in its window); the tc picks
    // receipt or return.
    static const QList<storedocs::WindowName> rows = {
        {"mnupurchase", "Good Receipt Note", "openScreen", "frmGRNdocument", "PU",
         "grn::frmGRNdocument", &storedocs::makeWindow<frmGRNdocument>},
        {"pr", "Purchase Return", "openScreen", "frmGRNdocument", "PR",
         "grn::frmGRNdocument", &storedocs::makeWindow<frmGRNdocument>},
        // The receipt date lock, from the administrator's lock.
        {"", "", "session::createScreen", "frmGRNDate", "", "grn::frmGRNDate", &storedocs::makeWindow<frmGRNDate>},
    };
    return rows;
}

void registerGrn()
{
    storedocs::registerWindows(grnWindows());
}

} // namespace grn
