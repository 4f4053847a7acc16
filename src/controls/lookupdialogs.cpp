/*
 * Answers a code lookup by building one of two modal windows on the stack, copying the request
 * into its public fields, showing it and turning the outcome into a PickResult. A request for
 * several rows goes to MULSEL, any other to lISTfORM, whose current row is copied out before the
 * window goes out of scope. registerLookupDialogs installs this as the lookup's hook and names the
 * windows for the form registry.
 */
#include "controls/lookupdialogs.h"

#include "controls/MULSEL.h"
#include "controls/frmShortList.h"
#include "controls/lISTfORM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"

namespace controls {

// req.conn is dereferenced at once, so the caller must have set it.
common::PickResult showPickList(const common::PickRequest& req)
{
    common::PickResult out;
    db::Connection& conn = *req.conn;
    // A blank order expression gives an empty clause even when a direction is set; "code" with "
    // DESC " becomes "code DESC".
    const QString orderBy = req.orderExpr.trimmed().isEmpty() ? QString()
                                                              : req.orderExpr + QLatin1Char(' ') + req.direction.trimmed();
    if (req.multiSelect) {
        MULSEL w;
        w.EDITCOL = req.editColumn;
        w.TMPCONN = &conn;
        w.coll_AlreadySelectedItemsinCaseofMultiple = req.preselected;
        w.TAGNAME = req.tagName;
        w.query = req.query;
        w.prevvalue = req.prevValue;
        w.addfunc = req.addRoutine;
        w.currord = req.currentOrder;
        w.ordstr = req.orders;
        w.CODEFLD = req.codeField;
        w.setRows(conn, req.query, orderBy);
        w.RETCOLL = req.results;
        w.deflens = req.widths;
        w.formuse();
        w.setWindowTitle(req.caption);
        const int r = ui::dialogs().showModal(&w);
        out.cancelled = r != QDialog::Accepted;
        // Of the answer, only cancelled is filled on this path; fieldNames and row stay as they
        // were constructed.
        return out;
    }

    lISTfORM w;
    w.TMPCONN = &conn;
    w.deflens = req.widths;
    w.setRows(conn, req.query, orderBy);
    w.inchkfl = true;
    w.ordstr = req.orders;
    w.sqlquery = req.query;
    w.prevvalue = req.prevValue;
    w.corder = req.currentOrder;
    w.TAGNAME = req.tagName;
    w.setWindowTitle(req.caption);
    w.funccall = req.addRoutine;
    w.callform = req.callingForm;
    w.retcontrol = req.returnControl;
    // Loads the form from the fields, so what is assigned above has to be in place before this
    // call.
    w.formloadx();
    const int r = ui::dialogs().showModal(&w);
    out.added = w.newadd;
    // Only an explicit choice counts: Esc, the close box or a window never shown give nothing.
    out.cancelled = w.newadd ? false : (r != QDialog::Accepted || w.isEscapePress || w.currentRow() < 0);
    // After an add, fieldNames and row are left unfilled, so a caller has to look at added before
    // reading them.
    if (!out.cancelled && !out.added) {
        out.fieldNames = w.model().fieldNames();
        out.row = w.model().rowValues(w.currentRow());
    }
    return out;
}

void registerLookupDialogs()
{
    common::setPickListHook(&showPickList);
    ui::formRegistry().add(QStringLiteral("lISTfORM"), [](QWidget* p) -> QWidget* { return new lISTfORM(p); });
    ui::formRegistry().add(QStringLiteral("MULSEL"), [](QWidget* p) -> QWidget* { return new MULSEL(p); });
    ui::formRegistry().add(QStringLiteral("frmShortList"), [](QWidget* p) -> QWidget* { return new frmShortList(p); });
    ui::formRegistry().add(QStringLiteral("frmsrchstr"), [](QWidget* p) -> QWidget* { return new frmsrchstr(p); });
}

} // namespace controls
