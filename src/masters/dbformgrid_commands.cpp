// The generic master form's navigation and commands: Back, Next, List, New,
// Edit, OK, Cancel, Delete, Print, Grid View and Exit.
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "controls/QynText.h"
#include "controls/lISTfORM.h"
#include "masters/callbacks.h"
#include "masters/frmdbformHelp.h"
#include "masters/frmMultiupdate.h"
#include "masters/master_hooks.h"
#include "platform/db/FieldType.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "session/launchers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>

namespace masters {

using namespace dbform;

// --- navigation -----------------------------------------------------------

void dbformgrid::Back_Click()
{
    try {
        if (!rs1.isOpen())
            return;
        if (rs1.bof()) {
            ui::dialogs().msgBox(QStringLiteral("This is First record"));
            setStatus(QStringLiteral("This is first record. Cannot move previous"));
        } else {
            rs1.movePrevious();
            setStatus(QStringLiteral("Moved to previous record"));
            if (rs1.bof()) {
                setStatus(QStringLiteral("This is first record. Cannot move previous"));
                ui::dialogs().msgBox(QStringLiteral("This is First record"));
                if (rs1.recordCount() > 0)
                    rs1.moveFirst();
            }
        }
        showRecord();
    } catch (const vb::Error&) {
        // A row gone under the list is passed over; the form stays browsing.
    }
}

void dbformgrid::Next_Click()
{
    if (!rs1.isOpen())
        return;
    setStatus(QStringLiteral(" Moving to next record "));
    if (rs1.eof()) {
        ui::dialogs().msgBox(QStringLiteral("This is last record"));
        setStatus(QStringLiteral(" Cannot move further . This is last record "));
    } else {
        rs1.moveNext();
        setStatus(QStringLiteral(" Moved to next record "));
        if (rs1.eof()) {
            ui::dialogs().msgBox(QStringLiteral("This is last record"));
            if (rs1.recordCount() > 0)
                rs1.moveLast();
            setStatus(QStringLiteral(" Cannot move further . This is last record "));
        }
    }
    showRecord();
}

void dbformgrid::List_Click()
{
    setStatus(QStringLiteral("List displayed . Press ENTER to view current record"));
    // The row picked in the search list is the record shown: the side list,
    // refilled or given back the focus meanwhile, moves no record.
    m_sideBinding = true;
    {
        controls::lISTfORM lf(this);
        lf.rs1 = &rs1;
        lf.ordstr = Orders;
        lf.RSETTYPE = RSETTYPE;
        lf.sqlquery = squery;
        lf.corder = m_orderColumn;
        lf.FROMMASTERFORM = true;
        ui::dialogs().showModal(&lf);
        m_orderColumn = lf.corder;
    }
    m_recordCount = rs1.isOpen() ? rs1.recordCount() : 0;
    DataGrid1->hide();
    unbindSideList();
    if (m_recordCount <= MAXREC) {
        bindSideList();
        DataGrid1->show();
    }
    m_sideBinding = false;
    showRecord();
    setStatus(QStringLiteral("Record displayed"));
}

// --- commands -------------------------------------------------------------

void dbformgrid::New_Click()
{
    try {
        addnew = true;
        Frame3->hide();
        DataGrid1->hide();
        unbindSideList();
        showEntryBars();
        setStatus(QStringLiteral("Enter new record  details ...... "));
        if (removepreventry) {
            for (qsizetype i = 0; i < contcol.count(); ++i)
                clearField(contcol.item(i + 1));
            if (hasGrid && MSHFlexGrid1)
                resetGridHeader();
        }
        const QString v = first::runGridMasterHook(this, QStringLiteral("ADD"));
        if (v == QLatin1String("E")) {
            ui::dialogs().msgBox(kError);
            addnew = false;
            showBrowseBars();
            return;
        }
        enableFields();
        if (QWidget* t = findChild<QLineEdit*>(QStringLiteral("Text0")))
            setFocusTo(t);
    } catch (...) {
    }
}

void dbformgrid::Edit_Click()
{
    if (!rs1.isOpen() || rs1.eof() || rs1.bof())
        return;
    setStatus(QStringLiteral("Modifying existing record data .. "));
    Frame3->hide();
    DataGrid1->hide();
    unbindSideList();
    try {
        rs1.move(0);
        // The row being edited: the update finds it by this code, as stored.
        m_updateKey = common::toText(rs1.value(QStringLiteral("code")), QString());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical, windowTitle());
        showBrowseBars();
        Frame3->setVisible(!hidesidegrid);
        return;
    }
    showRecord();
    showEntryBars();
    enableFields();
    addnew = false;
    const QString v = first::runGridMasterHook(this, QStringLiteral("EDIT"));
    if (v == QLatin1String("E")) {
        ui::dialogs().msgBox(kError);
        addnew = false;
        showBrowseBars();
        return;
    }
    QWidget* firstFree = nullptr;
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const txprops& tp = contcol.item(i + 1);
        if (!tp.cont)
            continue;
        if (tp.key)
            tp.cont->setEnabled(false);
        else if (!firstFree)
            firstFree = tp.cont.data();
    }
    if (firstFree)
        common::safeSetFocus(firstFree);
}

// A record added here counts at once, and the side list, Back and Next reach it.
void dbformgrid::rereadList()
{
    try {
        if (rs1.isOpen())
            rs1.requery();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical, windowTitle());
    }
    m_recordCount = rs1.isOpen() ? rs1.recordCount() : 0;
}

// The side list after an entry: bound within the limit, hidden beyond it.
void dbformgrid::showSideAfterEntry()
{
    Frame3->setVisible(!hidesidegrid);
    if (m_recordCount <= MAXREC && rs1.isOpen()) {
        bindSideList();
        DataGrid1->show();
    } else {
        DataGrid1->hide();
    }
}

bool dbformgrid::saveOwn(QString* error)
{
    try {
        const bool updatable = RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0;
        common::UpdateColumns cols;
        if (updatable && addnew)
            rs1.addNew();
        for (qsizetype i = 0; i < contcol.count(); ++i) {
            const txprops& tp = contcol.item(i + 1);
            const QVariant v = controlValue(tp);
            if (kindOf(tp) == Kind::Text && tp.lenc > 0 && v.toString().size() > tp.lenc)
                throw vb::Error(1122, tp.caption.trimmed() + QStringLiteral(" is longer than ") +
                                          QString::number(tp.lenc) + QStringLiteral(" characters"));
            if (updatable)
                rs1.setValue(tp.csource, v);
            else
                common::addUpdateColumn(cols, tp.csource, v);
        }
        if (updatable) {
            rs1.update();
        } else {
            if (TabName == QLatin1String("CONSMAST") || updateIsuploaded)
                common::addUpdateColumn(cols, QStringLiteral("isuploaded"), 0);
            if (addnew)
                common::updateTable(TabName, QStringLiteral("I"), cols, QString(), mainConn());
            else
                common::updateTable(TabName, QStringLiteral("U"), cols,
                                    QStringLiteral("code = '") + common::sqlEscape(m_updateKey) + QStringLiteral("'"),
                                    mainConn());
        }
        return true;
    } catch (const vb::Error& e) {
        if (RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0 && rs1.isOpen())
            try { rs1.cancelUpdate(); } catch (...) {}
        *error = e.description();
        return false;
    }
}

bool dbformgrid::checkFields()
{
    QPointer<dbformgrid> self = this;
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const QString key = contcol.keyAt(i + 1);
        QPointer<QWidget> control;
        {
            const txprops& tp = contcol.item(key);
            const Kind k = kindOf(tp);
            if ((k != Kind::Text && k != Kind::Number) || tp.cvalidate.trimmed().isEmpty())
                continue;
            control = tp.cont;
        }
        // A disabled field (a key while editing) cannot be changed here, so a
        // refusal there could never be put right.
        if (!control || !control->isEnabled())
            continue;
        bool cancel = false;
        fieldValidate(key, cancel);
        // A check may leave the entry (the record shown instead) or close the form.
        if (!self || m_unloaded || !inEntry())
            return false;
        if (cancel) {
            if (control)
                runtime().setFocusUnchecked(control);
            return false;
        }
    }
    return true;
}

void dbformgrid::OK_Click()
{
    if (m_saving || !inEntry())
        return;
    m_saving = true;
    m_lastSaveOk = false;
    QPointer<dbformgrid> self = this;
    struct Reset {
        QPointer<dbformgrid>& f;
        ~Reset() { if (f) f->m_saving = false; }
    } reset{self};

    // Every field check runs again before anything is written, whatever way
    // the focus went (a shortcut, a refusal the window system passed over,
    // the Esc question): a value that leaving its field would refuse is
    // never saved.
    if (!checkFields())
        return;

    db::Connection* conn = mainConn();
    if (!conn) {
        ui::dialogs().msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    // A question the save needs is asked before its transaction opens.
    if (!first::askBeforeGridMasterSave(this))
        return;
    setStatus(QStringLiteral("Saving  record . "));
    // The master's save hook and the form's own statement are one unit of work.
    db::Transaction tx(*conn);
    const first::HookAnswer h = first::runGridMasterHookEx(this, QStringLiteral("OK"));
    setStatus(QStringLiteral("Saving  record .. "));
    if (h.failed) {
        tx.rollback();
        ui::dialogs().msgBox(kSaveError + QStringLiteral("\r\n") + h.error, ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;   // still entering: the typed values stay
    }
    const QString v = h.verdict;
    const bool added = addnew;
    if (v == QLatin1String("E")) {
        tx.rollback();
        ui::dialogs().msgBox(kSaveError);
        showBrowseBars();
        showRecord(firstText());
        showSideAfterEntry();
        addnew = false;
        return;
    }
    if (v == QLatin1String("R")) {
        tx.rollback();
        return;
    }
    if (v == QLatin1String("X")) {
        tx.commit();
        m_lastSaveOk = true;
        if (added && !NewEntry)
            rereadList();
        showBrowseBars();
        showSideAfterEntry();
        addnew = false;
        if (!NewEntry) {
            showRecord(firstText());
            setStatus(QStringLiteral("Record Saved"));
        } else {
            returnNewCode(true);
        }
        return;
    }
    QString error;
    if (!saveOwn(&error)) {
        tx.rollback();
        ui::dialogs().msgBox(kSaveError + QStringLiteral("\r\n") + error, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;   // still entering: the typed values stay
    }
    tx.commit();
    m_lastSaveOk = true;
    setStatus(QStringLiteral("Record Added"));
    showBrowseBars();
    Frame3->setVisible(!hidesidegrid);
    addnew = false;
    if (!NewEntry) {
        if (added || RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0)
            rereadList();
        showSideAfterEntry();
        disableFields();
        showCount();
    } else {
        returnNewCode(false);
    }
}

void dbformgrid::returnNewCode(bool afterHook)
{
    const QString code = firstText();
    QPointer<QWidget> target = newret;
    if (target) {
        setControlText(target, code);
        if (!target->isVisible())
            target->setVisible(true);
        if (!afterHook)
            target->setFocus();
    }
    close();
    if (afterHook && target)
        common::safeSetFocus(target);
}

void dbformgrid::cancel_Click()
{
    if (rs1.isOpen() && !rs1.eof() && rs1.editMode() != db::EditMode::None)
        rs1.cancelUpdate();
    showBrowseBars();
    showSideAfterEntry();
    showRecord();
    addnew = false;
    if (NewEntry) {
        QPointer<QWidget> target = newret;
        if (target) {
            setControlText(target, QStringLiteral("."));
            if (!target->isVisible())
                target->setVisible(true);
            target->setFocus();
        }
        close();
    }
}

void dbformgrid::Delete_Click()
{
    db::Connection* conn = mainConn();
    if (!conn)
        return;
    first::HookAnswer h;
    bool saidWhy = false;
    deleteConfirmed.clear();
    for (;;) {
        deleteAsked.clear();
        {
            // The master's delete callback writes in one unit of work.
            db::Transaction tx(*conn);
            h = first::runGridMasterHookEx(this, QStringLiteral("DEL"));
            // A callback that refused and said why is not followed by a
            // second, vaguer message.
            saidWhy = ui::pendingNotices() > 0;
            if (h.failed || h.verdict == QLatin1String("E") || !deleteAsked.isEmpty())
                tx.rollback();
            else
                tx.commit();
        }
        // The callback's question, asked with no transaction open; Yes runs
        // the callback again to do the delete.
        if (deleteAsked.isEmpty() || !deleteConfirmed.isEmpty() || h.failed)
            break;
        if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete ") + deleteAsked,
                                 ui::MsgButtons::YesNo) != ui::MsgResult::Yes)
            break;
        deleteConfirmed = deleteAsked;
    }
    deleteConfirmed.clear();
    if (h.failed || h.verdict == QLatin1String("E")) {
        if (h.failed || !saidWhy)
            ui::dialogs().msgBox(h.failed ? kError + QStringLiteral("\r\n") + h.error : kError);
        addnew = false;
        showBrowseBars();
        showRecord();
        return;
    }
    if (h.verdict == QLatin1String("X")) {
        addnew = false;
        showBrowseBars();
        showRecord();
        setStatus(QStringLiteral("Record Deleted"));
        return;
    }
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::None, QStringLiteral("Delete Confirmation")) != ui::MsgResult::Yes) {
        showRecord();
        return;
    }
    if (RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0) {
        ui::dialogs().msgBox(QStringLiteral("Sorry this entry cannot be deleted from here, Please contact vendor. "));
        showRecord();
        return;
    }
    try {
        if (rs1.isOpen() && !rs1.eof() && !rs1.bof()) {
            rs1.deleteRecord();
            if (rs1.eof()) {
                if (rs1.bof()) {
                    if (rs1.recordCount() > 0)
                        rs1.moveFirst();
                } else {
                    rs1.movePrevious();
                    if (rs1.bof() && rs1.recordCount() > 0)
                        rs1.moveFirst();
                }
            } else {
                rs1.moveNext();
                if (rs1.eof() && rs1.recordCount() > 0)
                    rs1.moveLast();
            }
        }
        m_recordCount = rs1.recordCount();
        showRecord();
        setStatus(QStringLiteral("Record Deleted"));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        showRecord();
    }
}

void dbformgrid::cmdPrint_Click()
{
    const QString v = first::runGridMasterHook(this, QStringLiteral("Print"));
    if (v == QLatin1String("E")) {
        ui::dialogs().msgBox(kError);
        addnew = false;
        showBrowseBars();
        return;
    }
    if (v == QLatin1String("C"))
        common::showMasterPrint(squery, contcol, WhereClause, deforder, windowTitle());
}

void dbformgrid::cmdmulti_Click()
{
    unbindSideList();
    rs1.close();
    {
        frmMultiupdate m(this);
        m.RSETTYPE = RSETTYPE;
        m.TabName = TabName;
        m.WhereClause = WhereClause;
        m.fldcoll = fldcoll;
        m.formCAPTION = formCAPTION;
        m.currorder = m_orderColumn;
        m.metag = tag();
        m.prepare();
        ui::dialogs().showModal(&m);
    }
    try {
        OPENRECORDSETFORM();
        showRecord();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

void dbformgrid::Exit_Click()
{
    first::runGridMasterHook(this, QStringLiteral("EXIT"));
    close();
}

void dbformgrid::doNewEntry()
{
    NewEntry = true;
    enableFields();
    New_Click();
    Form_Activate();
}

void dbformgrid::Form_Activate()
{
    if (NewEntry && !tmpnewvar)
        tmpnewvar = true;
}

void dbformgrid::resizeme()
{
    const int h = height() * 15;
    const int w = width() * 15;
    if (!(h > 8670 && w > 12120))
        return;
    QRect b = twipsOf(Shape2);
    b = QRect(b.left(), h - b.height(), w, b.height());
    placeTwips(Shape2, b);
    QRect s = twipsOf(lblStatusBar);
    placeTwips(lblStatusBar, QRect(s.left(), b.top() + 50, s.width(), s.height()));
    s = twipsOf(STATUSLBL);
    placeTwips(STATUSLBL, QRect(s.left(), b.top() + 50, s.width(), s.height()));
    QRect f3 = twipsOf(Frame3);
    f3.moveLeft(w - f3.width() - 50);
    QRect s1 = twipsOf(Shape1);
    s1.setWidth(w);
    placeTwips(Shape1, s1);
    QRect th = twipsOf(frmtopHelp);
    th.moveLeft(w - th.width() - 100);
    placeTwips(frmtopHelp, th);
    f3.setHeight(b.top() - f3.top());
    placeTwips(Frame3, f3);
    QRect g = twipsOf(DataGrid1);
    g.setHeight(f3.height() - 50);
    placeTwips(DataGrid1, g);
}

} // namespace masters
