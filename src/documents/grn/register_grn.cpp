#include "documents/grn/register_grn.h"

#include "documents/grn/frmGRNdocument.h"
#include "documents/grn/grndate.h"

namespace grn {

const QList<storedocs::WindowName>& grnWindows()
{
    // The receipt awaiting approval (ucGRN in its window); the tc picks
    // receipt or return.
    static const QList<storedocs::WindowName> rows = {
        {"mnupurchase", "Good Receipt Note", "openScreen", "frmGRNdocument", "PU", "grn::frmGRNdocument",
         [](QWidget* p) -> QWidget* { return new frmGRNdocument(p); }},
        {"pr", "Purchase Return", "openScreen", "frmGRNdocument", "PR", "grn::frmGRNdocument",
         [](QWidget* p) -> QWidget* { return new frmGRNdocument(p); }},
        // The receipt date lock, from the administrator's lock.
        {"", "", "session::createScreen", "frmGRNDate", "", "grn::frmGRNDate",
         [](QWidget* p) -> QWidget* { return new frmGRNDate(p); }},
    };
    return rows;
}

void registerGrn()
{
    storedocs::registerWindows(grnWindows());
}

} // namespace grn
