/*
 * Ties the names and code of each job-work window to a function that creates it, and hands the
 * table to the store document registry. Issue and receipt open the same form class and differ by
 * code.
 */
#include "documents/jobwork/register_jobwork.h"

#include "documents/jobwork/frmFactRI.h"
#include "documents/jobwork/frmWorkOrder.h"

namespace jobwork {

const QList<storedocs::WindowName>& jobWorkWindows()
{
    // Static, so the reference handed out stays valid after the call.
    static const QList<storedocs::WindowName> rows = {
        {"mnuissuetowork", "Issued to Job Work", "first::openJobWorkForm", "frmFactRI", "FI", "jobwork::frmFactRI",
         [](QWidget* p) -> QWidget* { return new frmFactRI(p); }},
        {"mnureceivedjob", "Received from Job Work", "first::openJobWorkReceipt", "frmFactRI", "JR",
         "jobwork::frmFactRI", [](QWidget* p) -> QWidget* { return new frmFactRI(p); }},
        {"mnuworkorder", "Work Order", "first::openWorkOrder", "frmWorkOrder", "WO", "jobwork::frmWorkOrder",
         [](QWidget* p) -> QWidget* { return new frmWorkOrder(p); }},
    };
    return rows;
}

void registerJobWork()
{
    storedocs::registerWindows(jobWorkWindows());
}

} // namespace jobwork
