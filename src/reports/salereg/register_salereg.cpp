#include "reports/salereg/register_salereg.h"

#include "reports/salereg/SREG.h"
#include "reports/salereg/frmSaleRegister.h"

namespace reports {

using session::makeWindow;

const QList<session::WindowName>& saleRegisterWindows()
{
    static const QList<session::WindowName> rows = {
        {"mnumrnreg", "MRN Register", "openScreen", "SREG", "PU", "SREG", &makeWindow<SREG>},
        {"mnusalereg", "Sale Register", "openScreen", "frmSaleRegister", "('SA','SR')", "frmSaleRegister",
         &makeWindow<frmSaleRegister>},
    };
    return rows;
}

void registerSaleRegisters()
{
    session::registerWindows(saleRegisterWindows());
}

} // namespace reports
