/*
 * Decides whether a service code can be returned at once or the user must choose, and runs that
 * choice. Loaddepartment works out the department limits, tests Icode, tries it as the panel's own
 * code, and then either fills the results and sets m_closeOnActivate or fills the department grid.
 * Picking a department reloads the service grid, while m_marked keeps the marks across those
 * reloads. Both ways end in buildServiceLines, whose first line goes to retvalxx and the others to
 * Coll.
 */
#include "patient/services/frmAddServiceDepartmentwise.h"

#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/text.h"
#include "patient/bindmarks.h"
#include "patient/rooms/roomlist.h"
#include "patient/services/servicelines.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "session/rights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vqCOMMON {

namespace {

// The column of Fgservice that carries the "*" mark; it must agree with the headings and the
// addItem text in loadServices.
constexpr int kSelect = 2;
const QColor kMarked(255, 255, 0);
// A null notinuse counts as in use. The table name is spelled out because some queries join Dmast.
const QString kInUse = QStringLiteral("(Service.notinuse is null or Service.notinuse = 0)");

} // namespace

frmAddServiceDepartmentwise::frmAddServiceDepartmentwise(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAddServiceDepartmentwise"));
    setWindowTitle(QStringLiteral("Choose the Service"));
    fgdept = ui::named(new ui::FlexGrid(this), "fgdept");
    Fgservice = ui::named(new ui::FlexGrid(this), "Fgservice");
    for (ui::FlexGrid* g : {fgdept, Fgservice})
        g->setFixedCols(0);
    lbldcode = ui::named(new QLabel(this), "lbldcode");
    Cmdok = ui::named(new QPushButton(QStringLiteral("Ok"), this), "Cmdok");
    Cmdcancel = ui::named(new QPushButton(QStringLiteral("Cancel"), this), "Cmdcancel");
    // Auto-default buttons would take Enter in a dialog, but here Enter in the department grid
    // lists that department's services.
    for (QPushButton* b : {Cmdok, Cmdcancel})
        b->setAutoDefault(false);

    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel(QStringLiteral("Department"), this), 0, 0);
    auto* sel = new QHBoxLayout;
    sel->addWidget(new QLabel(QStringLiteral("Service"), this));
    sel->addStretch();
    sel->addWidget(new QLabel(QStringLiteral("Selected Department"), this));
    sel->addWidget(lbldcode);
    grids->addLayout(sel, 0, 1);
    grids->addWidget(fgdept, 1, 0);
    grids->addWidget(Fgservice, 1, 1);
    grids->setColumnStretch(0, 2);
    grids->setColumnStretch(1, 3);
    auto* Frame1 = new QHBoxLayout;
    Frame1->addWidget(new QLabel(QStringLiteral("F3=>For  Department Search"), this));
    Frame1->addWidget(new QLabel(QStringLiteral("F4=>For  Service Search"), this));
    Frame1->addStretch();
    Frame1->addWidget(Cmdok);
    Frame1->addWidget(Cmdcancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grids, 1);
    root->addLayout(Frame1);
    resize(1000, 600);

    // Row 0 is the heading and row 1 is ALL, which is passed on as an empty code; blank rows are
    // ignored.
    auto listDept = [this] {
        const int r = fgdept->row();
        if (r < 1 || r >= fgdept->rows() || fgdept->textMatrix(r, 0).trimmed().isEmpty())
            return;
        if (r == 1)
            loadServices({}, {});
        else
            loadServices(fgdept->textMatrix(r, 0), fgdept->textMatrix(r, 1));
    };
    connect(fgdept, &ui::FlexGrid::Click, this, listDept);
    connect(fgdept, &ui::FlexGrid::KeyPress, this, [listDept](int& key) {
        // Enter (13) and Space (32) do the same as a click. The key is a reference, so zeroing it
        // is seen by the grid.
        if (key == 13 || key == 32) {
            key = 0;
            listDept();
        }
    });
    // A click marks only in the Select column, so other cells can be clicked without changing the
    // choice; Space marks the current row from whichever column is active.
    connect(Fgservice, &ui::FlexGrid::Click, this, [this] {
        if (Fgservice->col() == kSelect)
            toggleServiceMark();
    });
    connect(Fgservice, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 32) {
            key = 0;
            toggleServiceMark();
        }
    });
    connect(Cmdok, &QPushButton::clicked, this, [this] { ok(); });
    connect(Cmdcancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Icode, panelcode, strDeptString and multi are read here, so the caller has to set them
// beforehand.
void frmAddServiceDepartmentwise::loadOnce()
{
    Loaddepartment();
}

void frmAddServiceDepartmentwise::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    // The flag is cleared before the close is queued, so a second show event does not queue
    // another. directReturn reads the same flag and is false from here on.
    if (m_closeOnActivate) {
        m_closeOnActivate = false;
        // The zero timer lets the show event finish before done closes the form. The result is
        // Rejected although retvalxx and Coll are filled, so a caller tells this case by the
        // values, not by the dialog result.
        QTimer::singleShot(0, this, [this] {
            quite = false;
            done(QDialog::Rejected);
        });
    }
}

// Appends the department limits to a query and their values to binds. The marks are positional, so
// the returned text must come after the marks whose values binds already holds. With two allowed
// and one panel department, three marks and three values are added, and a department must be in
// both lists to pass. An empty list sets no limit.
QString frmAddServiceDepartmentwise::deptCondition(const QString& column, QVariantList& binds) const
{
    QString sql;
    if (!m_allowed.isEmpty()) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" in (") + bindMarks(m_allowed.size()) + QLatin1Char(')');
        for (const QString& c : m_allowed)
            binds << c;
    }
    if (!m_panelDepts.isEmpty()) {
        sql += QStringLiteral(" and ") + column + QStringLiteral(" in (") + bindMarks(m_panelDepts.size())
            + QLatin1Char(')');
        for (const QString& c : m_panelDepts)
            binds << c;
    }
    return sql;
}

void frmAddServiceDepartmentwise::Loaddepartment()
{
    m_closeOnActivate = false;
    db::Connection& c = common::connectionOr(nullptr);
    {
        // A panel may use the rates of another one. The member panelcode is then overwritten, so
        // the queries below and a later reader of it see the other panel. Only one such step is
        // taken.
        db::Recordset p = c.openRecordset(QStringLiteral("select hasapplyratefor, applyratefor from panel where code = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {panelcode});
        if (!p.eof() && common::toDouble(p.value(0)) == 1 && !common::toText(p.value(1)).trimmed().isEmpty())
            panelcode = common::toText(p.value(1));
    }
    m_allowed = occupiedCodes(strDeptString);
    m_panelDepts.clear();
    // The panel's departments limit the choice only when chkTransRight refuses right 42. A panel
    // without rows in the table leaves the list empty, which means no limit.
    if (!panelcode.trimmed().isEmpty() && !chkTransRight(42, false)) {
        db::Recordset d = c.openRecordset(QStringLiteral("select deptcode from vq_paneltrfordept where panelcode = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {panelcode});
        for (; !d.eof(); d.moveNext())
            m_panelDepts << common::toText(d.value(0));
    }
    // Stays true when the query below finds nothing, so a code that is unknown or outside the
    // limits leads to a choice.
    bool needed = true;
    {
        // Icode is bound first because its mark stands before those of the limits.
        QVariantList binds{Icode};
        const QString limits = deptCondition(QStringLiteral("Service.grp"), binds);
        db::Recordset s = c.openRecordset(
            QStringLiteral("select Service.servicetype, Service.notinuse, Dmast.discard from Service left outer join "
                           "Dmast on Service.grp = Dmast.code where Service.code = ?")
                + limits,
            db::CursorType::Static, db::LockType::ReadOnly, binds);
        // A choice is needed for a discarded department, a service out of use, or a package when
        // only one service may be chosen. An in-use service of type 04 thus returns at once with
        // multi set, and asks without it.
        if (!s.eof())
            needed = common::toText(s.value(2)).trimmed().toUpper() == QLatin1String("Y")
                || common::toDouble(s.value(1)) == 1
                || (!multi && common::toText(s.value(0)).trimmed() == QLatin1String("04"));
    }
    bool emptyLine = false;
    if (needed && !panelcode.trimmed().isEmpty()) {
        // Icode may be the panel's own code for a service. Equal minimum and maximum mean that it
        // stands for exactly one service: rows 101 and 101 give 101, while 101 and 205 remain
        // ambiguous and lead to a choice. Without matching rows the minimum is null and needed
        // stays true.
        db::Recordset m = c.openRecordset(QStringLiteral("select min(icode), max(icode) from panelservrate where pcode = ? "
                                                         "and panel = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {Icode, panelcode});
        const QString lo = m.eof() ? QString() : common::toText(m.value(0));
        if (!lo.isEmpty() && lo == common::toText(m.value(1))) {
            Icode = lo;
            db::Recordset s = c.openRecordset(
                QStringLiteral("select Service.notinuse, Dmast.discard from Service left outer join Dmast on "
                               "Service.grp = Dmast.code where Service.code = ?"),
                db::CursorType::Static, db::LockType::ReadOnly, {Icode});
            // The panel's rate names a service that does not exist: the form still returns
            // directly, but with an empty main line.
            if (s.eof())
                emptyLine = true;
            needed = !s.eof()
                && (common::toDouble(s.value(0)) == 1 || common::toText(s.value(1)).trimmed().toUpper() == QLatin1String("Y"));
        }
    }
    // The results are complete before the form is shown, and the grids are left unfilled because
    // showEvent closes the form.
    if (!needed || emptyLine) {
        const ServiceLines lines = emptyLine ? ServiceLines{} : buildServiceLines({Icode});
        retvalxx = lines.main;
        Coll = lines.more;
        m_closeOnActivate = true;
        return;
    }
    // The departments with services in use, within the limits.
    QVariantList binds;
    const QString limits = deptCondition(QStringLiteral("Dmast.code"), binds);
    db::Recordset d = c.openRecordset(
        QStringLiteral("select code, name from Dmast where (discard is null or discard <> 'Y')") + limits
            + QStringLiteral(" and exists (select 1 from Service where Service.grp = Dmast.code and ") + kInUse
            + QStringLiteral(") order by code, name"),
        db::CursorType::Static, db::LockType::ReadOnly, binds);
    fgdept->clear();
    fgdept->setCols(2);
    // The heading and the ALL row; departments are added from row 2 on. The click handler relies
    // on ALL being row 1.
    fgdept->setRows(2);
    fgdept->setTextMatrix(0, 0, QStringLiteral("Code"));
    fgdept->setTextMatrix(0, 1, QStringLiteral("Name"));
    fgdept->setColWidth(0, 1600);
    fgdept->setColWidth(1, 2800);
    fgdept->setTextMatrix(1, 0, QStringLiteral("ALL"));
    fgdept->setTextMatrix(1, 1, QStringLiteral("ALL Applicable Department"));
    m_deptCodes.clear();
    for (; !d.eof(); d.moveNext()) {
        fgdept->addItem(common::toText(d.value(0)) + QLatin1Char('\t') + common::toText(d.value(1)));
        // These codes are what ALL stands for in loadServices, so ALL keeps to the same limits as
        // the department list.
        m_deptCodes << common::toText(d.value(0));
    }
    loadServices({}, {});
}

// Lists the services of one department, or of every listed department when code is empty. Marks
// live in m_marked, so moving between departments does not lose them.
void frmAddServiceDepartmentwise::loadServices(const QString& code, const QString& name)
{
    retvalxx = VQServiceDetails{};
    lbldcode->setText(name);
    QVariantList binds;
    QString cond;
    if (code.isEmpty()) {
        // No department qualifies: ALL lists nothing of its own.
        cond = m_deptCodes.isEmpty() ? QStringLiteral("1 = 0")
                                     : QStringLiteral("Service.grp in (") + bindMarks(m_deptCodes.size()) + QLatin1Char(')');
        for (const QString& c : m_deptCodes)
            binds << c;
    } else {
        cond = QStringLiteral("Service.grp = ?");
        binds << code;
    }
    db::Connection& c = common::connectionOr(nullptr);
    // Counted without the package filter, so a department holding only packages does not bring up
    // the message in single selection; its list is just empty.
    const int count = c.scalar(QStringLiteral("select count(*) from Service where ") + kInUse + QStringLiteral(" and ") + cond,
                               binds)
                          .toInt();
    // The null test is needed because in SQL a null type compared with '04' is not true, which
    // would drop services without a type.
    const QString filter = multi ? QString() : QStringLiteral(" and (Service.servicetype is null or Service.servicetype <> '04')");
    QString sql;
    if (count >= 1) {
        sql = QStringLiteral("select code, name from Service where ") + kInUse + QStringLiteral(" and ") + cond + filter;
    } else {
        ui::dialogs().msgBox(QStringLiteral("There are no services Defined under the Department you have selected. "
                                            "Hence Showing you all the Services across all Departments"));
        sql = QStringLiteral("select Service.code, Service.name from Service left outer join Dmast on Service.grp = "
                             "Dmast.code where ")
            + kInUse + QStringLiteral(" and coalesce(Dmast.discard, 'N') <> 'Y'") + filter;
        // The replacement query has no marks, so the values bound for cond must go too. Its
        // coalesce also keeps services whose department has no Dmast row.
        binds.clear();
    }
    db::Recordset rs = c.openRecordset(sql + QStringLiteral(" order by Service.code"), db::CursorType::Static,
                                       db::LockType::ReadOnly, binds);
    Fgservice->setRedraw(false);
    Fgservice->clear();
    Fgservice->setCols(3);
    Fgservice->setRows(1);
    const QStringList heads{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Select")};
    const int widths[] = {1500, 2700, 700};
    for (int i = 0; i < 3; ++i) {
        Fgservice->setTextMatrix(0, i, heads[i]);
        Fgservice->setColWidth(i, widths[i]);
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QString sc = common::toText(rs.value(0));
        // Puts back marks made earlier, perhaps under another department.
        const bool on = m_marked.contains(sc.trimmed(), Qt::CaseInsensitive);
        Fgservice->addItem(sc + QLatin1Char('\t') + common::toText(rs.value(1)) + QLatin1Char('\t')
                           + (on ? QStringLiteral("*") : QString()));
        paintRow(Fgservice->rows() - 1);
    }
    // Keeps one blank row under the heading; toggleServiceMark ignores it because its code is
    // empty.
    if (Fgservice->rows() < 2)
        Fgservice->setRows(2);
    Fgservice->setRedraw(true);
}

// The colour follows the mark text in the cell, so the text has to be set before this is called.
void frmAddServiceDepartmentwise::paintRow(int row)
{
    const bool on = Fgservice->textMatrix(row, kSelect).trimmed() == QLatin1String("*");
    for (int c = 0; c < 3; ++c)
        Fgservice->setCellBackColorAt(row, c, on ? kMarked : QColor(Qt::white));
}

// Flips the mark of the current row in the grid and in m_marked alike; the grid shows one list,
// while m_marked is what Ok returns.
void frmAddServiceDepartmentwise::toggleServiceMark()
{
    const int r = Fgservice->row();
    if (r < 1 || r >= Fgservice->rows())
        return;
    const QString code = Fgservice->textMatrix(r, 0).trimmed();
    if (code.isEmpty())
        return;
    const bool on = Fgservice->textMatrix(r, kSelect).trimmed() == QLatin1String("*");
    if (!multi && !on) {
        // One service: the mark moves.
        m_marked.clear();
        // Clearing m_marked covers marks from departments not on screen; this loop takes the
        // visible "*" and its colour away.
        for (int i = 1; i < Fgservice->rows(); ++i)
            if (Fgservice->textMatrix(i, kSelect).trimmed() == QLatin1String("*")) {
                Fgservice->setTextMatrix(i, kSelect, QString());
                paintRow(i);
            }
    }
    // New marks go to the end of m_marked, and that order decides which service becomes the main
    // line on Ok.
    Fgservice->setTextMatrix(r, kSelect, on ? QString() : QStringLiteral("*"));
    if (on)
        m_marked.removeAll(code);
    else
        m_marked << code;
    paintRow(r);
}

// With nothing marked the form still closes as accepted, with an empty main line and no others. In
// single selection mid passes on at most one code.
void frmAddServiceDepartmentwise::ok()
{
    // Every marked service, from whichever department it was marked in.
    const ServiceLines lines = buildServiceLines(multi ? m_marked : m_marked.mid(0, 1));
    retvalxx = lines.main;
    Coll = lines.more;
    quite = true;
    done(QDialog::Accepted);
}

// Returns true for keys dealt with here and false for the rest. Escape takes the same way out as
// Cancel.
bool frmAddServiceDepartmentwise::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        common::showGridSearch(fgdept, this, false);
        return true;
    }
    if (event->key() == Qt::Key_F4) {
        common::showGridSearch(Fgservice, this, false);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace vqCOMMON
