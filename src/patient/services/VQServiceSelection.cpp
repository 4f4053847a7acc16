/*
 * Lets the clerk mark services in a list and gathers their codes in RETCOLL, a collection the
 * caller must supply before the form loads. The list buttons and the department box each put a
 * query in m_servquery; showdatanew runs it, refills the main grid and marks again the codes
 * RETCOLL already holds, so choices outlast a change of list. The grid of chosen services is
 * rebuilt from RETCOLL by setfgslserv. Loading happens once, on showing or earlier through formuse
 * or preFillCollectionwithSelected. Cancelling empties RETCOLL.
 */
#include "patient/services/VQServiceSelection.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/TagMemo.h"
#include "controls/formservices.h"
#include "controls/frmShortList.h"
#include "patient/services/fastaccess.h"
#include "platform/db/Recordset.h"
#include "platform/ui/AltLetters.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "session/rights.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vqCOMMON {

namespace {

using ui::named;

// First entry of the department box; chooseDepartment compares with this exact text to know that
// no department is chosen.
const QString kPlaceholder = QStringLiteral("Select Department");
const QString kHelp = QStringLiteral(
    "To Select a particular entry just click on it, or  press enter on that row. Its color will change and a star "
    "will appear in the last column.Now You can do the same with other entries too.When done press F5. You can also "
    "use F6 For selecting a particular group of entries  what You have to do is write the name of that field,operator "
    "and then th value. Automatically the Group will be selected.You can also use SELECT ALL for selecting all the "
    "entries");
constexpr int kRightAllDepartments = 42;
// buildIndex takes a row at this interval and typeSearch looks back over the same number of rows,
// so both must use the one value.
constexpr int kIndexStep = 50;

// The text between the first "[" and the first "]" after it; empty when none.
QString bracketed(const QString& t)
{
    // "X-Ray[XR1]" gives XR1. A missing "]" leaves b at -1, which the test b < a also catches.
    const int a = int(t.indexOf(QLatin1Char('[')));
    const int b = int(t.indexOf(QLatin1Char(']')));
    if (a < 0 || b < a)
        return {};
    return t.mid(a + 1, b - a - 1);
}

QString quoted(const QString& v)
{
    // For codes written into the statement text; the value is escaped before the quotes go round
    // it.
    return QLatin1Char('\'') + common::sqlEscape(v) + QLatin1Char('\'');
}

bool compareBy(const QString& op, int cmp)
{
    // cmp is the sign of a comparison, below, at or above zero. An operator not listed here is
    // false for each row, so shortList then marks nothing.
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    if (op == QLatin1String(">="))
        return cmp >= 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    return false;
}

} // namespace

VQServiceSelection::VQServiceSelection(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("VQServiceSelection"));
    setWindowTitle(QStringLiteral("Multiple Select ..."));

    MSHFlexGrid1 = named(new ui::FlexGrid(this), "MSHFlexGrid1");
    MSHFlexGrid1->setFixedCols(0);
    fgindex = named(new ui::FlexGrid(this), "fgindex");
    fgindex->setFixedCols(0);
    // No heading row here: typeSearch reads the index from row 0 on.
    fgindex->setFixedRows(0);
    fgindex->hide();
    fgselserv = named(new ui::FlexGrid(this), "fgselserv");
    fgselserv->setFixedCols(0);
    fg2 = named(new ui::FlexGrid(this), "fg2");
    fg2->setFixedCols(0);
    fg2->hide();
    Frame3 = named(new QGroupBox(QStringLiteral("Selected Service  "), this), "Frame3");

    cmbdept = named(new QComboBox(this), "cmbdept");
    lbltype = named(new QLabel(QStringLiteral("Type"), this), "lbltype");
    cmbtype = named(new QComboBox(this), "cmbtype");
    cmbtype->setEditable(true);
    cmdGO = named(new QPushButton(QStringLiteral("Go"), this), "cmdGO");
    lbltype->setBuddy(cmbtype);
    // Stay hidden until load finds isMajorminor set.
    for (QWidget* w : {static_cast<QWidget*>(lbltype), static_cast<QWidget*>(cmbtype), static_cast<QWidget*>(cmdGO)})
        w->hide();

    cmdconstlist = named(new QPushButton(QStringLiteral("Consultant"), this), "cmdconstlist");
    cmdmedlist = named(new QPushButton(QStringLiteral("Medicine"), this), "cmdmedlist");
    cmdlablist = named(new QPushButton(QStringLiteral("Lab/Investigation"), this), "cmdlablist");
    // Each button carries a department code in its tag, which listFavourite reads. They start
    // hidden, and load later narrows those that have been shown to the allowed departments.
    for (int i = 1; i <= 4; ++i) {
        auto* b = new QPushButton(QStringLiteral("FS%1").arg(i), this);
        b->setObjectName(QStringLiteral("cmdfs%1").arg(i));
        ui::markCaptionAsData(b);   // a department's name
        b->hide();
        cmdfs << b;
    }
    cmdalllist = named(new QPushButton(QStringLiteral("All"), this), "cmdalllist");
    for (auto* b : {cmdconstlist, cmdmedlist, cmdlablist})
        b->hide();
    // Places for six recent services: the caption is the name, the tag the code, and a click
    // passes both to addrustosel.
    for (int i = 1; i <= 6; ++i) {
        auto* b = new QPushButton(QStringLiteral("Command7"), this);
        b->setObjectName(QStringLiteral("lblrus%1").arg(i));
        ui::markCaptionAsData(b);   // a service's name
        b->hide();
        lblrus << b;
    }
    lblmci = named(new QPushButton(this), "lblmci");
    ui::markCaptionAsData(lblmci);
    lblmci->hide();
    Label3 = named(new QLabel(QStringLiteral("Consultant Incharge"), this), "Label3");
    lblLoggedinUsers = named(new QPushButton(QStringLiteral("Fast Access Setting"), this), "lblLoggedinUsers");

    frmfadpt = named(new QGroupBox(QStringLiteral("Choose Department"), this), "frmfadpt");
    auto* fa = new QGridLayout(frmfadpt);
    for (int i = 1; i <= 4; ++i) {
        auto* cap = new QLabel(QStringLiteral("Department%1").arg(i), frmfadpt);
        auto* t = new QLineEdit(frmfadpt);
        t->setObjectName(QStringLiteral("txtdp%1").arg(i));
        auto* l = new QLabel(frmfadpt);
        l->setObjectName(QStringLiteral("lbldp%1").arg(i));
        l->setMinimumWidth(160);
        fa->addWidget(cap, i - 1, 0);
        fa->addWidget(t, i - 1, 1);
        fa->addWidget(l, i - 1, 2);
        txtdp << t;
        lbldp << l;
    }
    Command5 = named(new QPushButton(QStringLiteral("Save"), frmfadpt), "Command5");
    Command6 = named(new QPushButton(QStringLiteral("Cancel"), frmfadpt), "Command6");
    fa->addWidget(Command5, 4, 1);
    fa->addWidget(Command6, 4, 2);
    frmfadpt->hide();

    Label1 = named(new QLabel(this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("IPD No:   "), this), "Label2");
    Command1 = named(new QPushButton(QStringLiteral("F5:&Ok"), this), "Command1");
    cmdcnl = named(new QPushButton(QStringLiteral("Esc:Cancel"), this), "cmdcnl");
    Command2 = named(new QPushButton(QStringLiteral("&Select All"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("&Un Select All"), this), "Command3");
    auto* sorting = new QGroupBox(QStringLiteral("Sorting On"), this);
    optsc = named(new QRadioButton(QStringLiteral("Code"), sorting), "optsc");
    optsn = named(new QRadioButton(QStringLiteral("Name"), sorting), "optsn");
    optsn->setChecked(true);
    auto* sl = new QHBoxLayout(sorting);
    sl->addWidget(optsc);
    sl->addWidget(optsn);

    // Layout: list buttons on the left; department, type and patient on top;
    // the recent services, the list and the chosen services on the right.
    auto* left = new QVBoxLayout;
    for (QPushButton* b : {cmdconstlist, cmdmedlist, cmdlablist})
        left->addWidget(b);
    for (QPushButton* b : cmdfs)
        left->addWidget(b);
    left->addWidget(cmdalllist);
    left->addStretch();
    left->addWidget(lblLoggedinUsers);
    left->addWidget(sorting);

    auto* top = new QHBoxLayout;
    top->addWidget(cmbdept, 2);
    top->addWidget(lbltype);
    top->addWidget(cmbtype, 1);
    top->addWidget(cmdGO);
    top->addWidget(Label3);
    top->addWidget(lblmci);
    auto* recent = new QGridLayout;
    for (int i = 0; i < 6; ++i)
        recent->addWidget(lblrus[i], i / 2, i % 2);

    auto* chosen = new QVBoxLayout(Frame3);
    chosen->addWidget(fgselserv);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(Label2);
    right->addLayout(recent);
    right->addWidget(frmfadpt);
    right->addWidget(MSHFlexGrid1, 3);
    right->addWidget(fgindex, 1);
    right->addWidget(Label1);
    right->addWidget(Frame3, 1);
    right->addWidget(fg2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command2);
    bottom->addWidget(Command3);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(cmdcnl);
    right->addLayout(bottom);
    auto* root = new QHBoxLayout(this);
    root->addLayout(left);
    root->addLayout(right, 1);
    resize(1000, 660);

    // Otherwise Enter in a dialog could press a button instead of marking the row in the grid. The
    // loop has to come after the last button is made.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(MSHFlexGrid1, &ui::FlexGrid::Click, this, [this] { chkkey(); });
    // The key comes by reference and is set to 0 once used. Enter marks or unmarks the row,
    // Backspace shortens the search text without moving the row, and printable characters go to
    // typeSearch.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) {
            key = 0;
            chkkey();
        } else if (key == 8) {
            key = 0;
            if (!Label1->text().isEmpty())
                Label1->setText(Label1->text().chopped(1));
        } else if (key >= 32 && key <= 126) {
            const QChar c(key);
            key = 0;
            typeSearch(c);
        }
    });
    connect(fgselserv, &ui::FlexGrid::DblClick, this, [this] { removeByDoubleClick(); });
    connect(fgselserv, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // Enter on a chosen service takes it out, as a double click does.
        if (key == 13) {
            key = 0;
            removeByDoubleClick();
        }
    });
    // Each department the clerk steps to is listed; Enter then goes to the list.
    connect(cmbdept, QOverload<int>::of(&QComboBox::activated), this, [this] { chooseDepartment(); });
    connect(cmdalllist, &QPushButton::clicked, this, [this] { listAll(); });
    connect(cmdlablist, &QPushButton::clicked, this, [this] { listLab(); });
    connect(cmdmedlist, &QPushButton::clicked, this, [this] { listMedicine(); });
    connect(cmdconstlist, &QPushButton::clicked, this, [this] { listConsultant(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdfs[i], &QPushButton::clicked, this, [this, i] { listFavourite(i); });
    for (QPushButton* b : lblrus)
        connect(b, &QPushButton::clicked, this,
                [this, b] { addrustosel(ui::tag(b), b->text()); });
    // The tag holds the consultant's code from the bill, which is looked up here as a service
    // code. Under a department limit, a code with no service in the allowed departments adds
    // nothing.
    connect(lblmci, &QPushButton::clicked, this, [this] {
        const QString code = ui::tag(lblmci);
        if (!m_q.alloweddepts.trimmed().isEmpty()) {
            db::Recordset rs;
            common::openRecordset(rs, QStringLiteral("Select code from service where code = ") + quoted(code)
                                          + QStringLiteral(" and grp in (") + m_q.alloweddepts + QLatin1Char(')'));
            if (rs.eof())
                return;
        }
        addrustosel(code, lblmci->text());
    });
    connect(cmdGO, &QPushButton::clicked, this, [this] { goType(); });
    connect(lblLoggedinUsers, &QPushButton::clicked, this, [this] { openFastAccess(); });
    for (int i = 0; i < 4; ++i)
        onValidate(txtdp[i], [this, i](bool&) { lookupPosition(i); });
    connect(Command5, &QPushButton::clicked, this, [this] { saveFastAccess(); });
    connect(Command6, &QPushButton::clicked, this, [this] { cancelFastAccess(); });
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cmdcnl, &QPushButton::clicked, this, [this] { cancelChoice(); });
    connect(Command2, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(optsc, &QRadioButton::clicked, this, [this] { sortBy(false); });
    connect(optsn, &QRadioButton::clicked, this, [this] { sortBy(true); });
}

VQServiceSelection::~VQServiceSelection() = default;

void VQServiceSelection::showEvent(QShowEvent* event)
{
    // Loads first, so the grids are filled before the form appears.
    ensureLoaded();
    ui::VqForm::showEvent(event);
}

void VQServiceSelection::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before load runs, so a call that comes back here during loading returns at once.
    m_loaded = true;
    load();
}

void VQServiceSelection::formuse()
{
    // Lets a caller have the list ready before the form is shown. The row is set only if there is
    // a service below the headings.
    ensureLoaded();
    if (MSHFlexGrid1->rows() > 1 && MSHFlexGrid1->cols() > 1)
        MSHFlexGrid1->setRowCol(1, 1);
}

QString VQServiceSelection::searchText() const
{
    return Label1->text();
}

int VQServiceSelection::markCol() const
{
    // The last column carries the star. showdatanew adds it beyond the data columns, so with four
    // data columns it is column 4.
    return MSHFlexGrid1->cols() - 1;
}

QString VQServiceSelection::codeAt(int row) const
{
    // Relies on each list query selecting the code first; the name is likewise expected in column
    // 1.
    return MSHFlexGrid1->textMatrix(row, 0);
}

void VQServiceSelection::focusGrid()
{
    setFocusTo(MSHFlexGrid1);
}

// --- loading ---------------------------------------------------------------

void VQServiceSelection::load()
{
    // The marking methods use RETCOLL without testing it, so loading stops here with an error when
    // the caller has set none.
    if (!RETCOLL)
        throw vb::Error(91, QStringLiteral("The service selection was opened without its result list"),
                        QStringLiteral("VQServiceSelection"));
    m_q.panel = Patpanelcode;
    m_q.patno = patno.trimmed();
    m_q.opdipd = opdipddepttype;
    m_q.showNotInUse = shownotinuseservicealso;
    // Becomes a comma list that goes inside "in (...)" in the statements below; empty means no
    // limit.
    m_q.alloweddepts = deptListFromBraces(deptliststring);
    // A user without the right, or a caller that forces it, brings in the panel's departments.
    // They are added to those the caller named, not intersected with them, hence the comma between
    // the two lists.
    if ((!chkTransRight(kRightAllDepartments, false) || forcetoSelectfromSelectedDept)
        && !coll_ForPAnelDEpartmenttoShow.isEmpty()) {
        if (!m_q.alloweddepts.isEmpty())
            m_q.alloweddepts += QStringLiteral(" , ");
        m_q.alloweddepts += common::buildInCondition(coll_ForPAnelDEpartmenttoShow, true, false, {}, false);
    }

    // The patient line and the consultant in charge.
    if (!m_q.patno.isEmpty()) {
        QString line = QStringLiteral("IPD No:   ") + m_q.patno;
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select patient.name from patient inner join bills on "
                                                 "patient.code=bills.pcode where bills.patno=")
                                      + quoted(m_q.patno));
        if (!rs.eof())
            line += QStringLiteral("\n  Name: ") + common::toText(rs.value(0)).trimmed();
        Label2->setText(line);
        Label2->show();
        // The consultant button is offered only when neither a department nor a limit is set. A
        // bill whose consultant has no name on file hides it as well.
        if (deptcode.trimmed().isEmpty() && m_q.alloweddepts.isEmpty()) {
            db::Recordset c;
            common::openRecordset(c, QStringLiteral("select bills.consinch, consmast.name, consmast.pre from bills left "
                                                    "outer join consmast on bills.consinch=consmast.code where bills.patno=")
                                         + quoted(m_q.patno));
            const QString name = c.eof() ? QString() : common::toText(c.value(1)).trimmed();
            if (!name.isEmpty()) {
                lblmci->setText((common::toText(c.value(2)).trimmed() + QLatin1Char(' ') + name).trimmed());
                ui::setTag(lblmci, common::toText(c.value(0)));
                lblmci->show();
            } else {
                lblmci->hide();
                Label3->hide();
            }
        } else {
            lblmci->hide();
            Label3->hide();
        }
    } else {
        Label2->hide();
    }
    // RETCOLL may already hold codes from the caller, which should show as chosen from the start.
    setfgslserv();

    // Surgery has its own short path: the department box holds just the surgery departments,
    // without the placeholder, and the return skips the favourites, recent services and surgery
    // types set up below.
    if (issurgery == 1 && !surgdeptlist.trimmed().isEmpty()) {
        cmbdept->clear();
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select code, name from dmast where (discard='N' or discard is null) "
                                                 "and code in (")
                                      + surgdeptlist + QStringLiteral(") order by name"));
        for (; !rs.eof(); rs.moveNext())
            cmbdept->addItem(common::toText(rs.value(1)).trimmed() + QLatin1Char('[')
                             + common::toText(rs.value(0)).trimmed() + QLatin1Char(']'));
        for (auto* b : {cmdconstlist, cmdlablist, cmdmedlist})
            b->hide();
        m_servquery = m_q.surgery(surgdeptlist);
        showdatanew(m_servquery + m_orderclause);
        return;
    }

    // Has to run before the department limit is applied to the favourite buttons, because that
    // step looks at which of them are shown.
    loadfstaccdep();
    {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select code from labdept")
                                      + (m_q.alloweddepts.isEmpty() ? QString()
                                                                    : QStringLiteral(" where code in (") + m_q.alloweddepts
                                                                          + QLatin1Char(')')));
        if (!rs.eof())
            cmdlablist->show();
    }
    if (!m_q.alloweddepts.isEmpty()) {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select code from dmast where code in (") + m_q.alloweddepts
                                      + QLatin1Char(')'));
        if (!rs.eof()) {
            QStringList codes;
            for (; !rs.eof(); rs.moveNext())
                codes << common::toText(rs.value(0)).trimmed().toUpper();
            // A favourite stays if it was already shown and its department is within the limit.
            // isHidden is asked because isVisible is false for every button until the form itself
            // is on the screen.
            for (QPushButton* b : cmdfs)
                b->setVisible(!b->isHidden() && codes.contains(ui::tag(b).trimmed().toUpper()));
        }
    }
    filldept();
    setfg2();
    fillfg2();
    fillsrgrytype();
    {
        // Medicine departments within the limit and the kind of visit.
        db::Recordset rs;
        QString sql = QStringLiteral("select code from dmast where (discard='N' or discard is null or discard='') and ")
            + m_q.visitCondition() + QStringLiteral(" and type in ('2','02')");
        if (!m_q.alloweddepts.isEmpty())
            sql += QStringLiteral(" and code in (") + m_q.alloweddepts + QLatin1Char(')');
        common::openRecordset(rs, sql);
        // Settles the Medicine button for good, whatever filldept did with it: the query here also
        // applies the visit kind and the department limit.
        cmdmedlist->setVisible(!rs.eof());
    }
    if (isMajorminor)
        for (QWidget* w : {static_cast<QWidget*>(lbltype), static_cast<QWidget*>(cmbtype), static_cast<QWidget*>(cmdGO)})
            w->show();
    ui::setTag(MSHFlexGrid1, TAGNAME);
    corder = currord;

    const QString dept = deptcode.trimmed();
    if (!dept.isEmpty()) {
        const QString name = common::getFieldByCode(dept, QStringLiteral("dmast"), nullptr, QStringLiteral("name"));
        const QString wanted = (name.trimmed() + QLatin1Char('[') + dept + QLatin1Char(']')).toUpper();
        // Starts at 1 to pass over the placeholder. The text compared is built as filldept builds
        // it, name and then code in brackets, in capitals on both sides.
        for (int i = 1; i < cmbdept->count(); ++i)
            if (cmbdept->itemText(i).toUpper() == wanted) {
                // Setting the index by code does not raise activated, so chooseDepartment does not
                // run; the query for this department is therefore set below.
                cmbdept->setCurrentIndex(i);
                break;
            }
        m_servquery = m_q.department(dept) + m_q.notInUse();
    } else {
        m_servquery = m_q.all();
    }
    showdatanew(m_servquery + m_orderclause);
    // Recent services need both a patient and a department.
    if (!dept.isEmpty() && !m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfDepartment(dept));
}

void VQServiceSelection::filldept()
{
    db::Recordset rs;
    common::openRecordset(rs, m_q.departments());
    cmbdept->addItem(kPlaceholder);
    for (; !rs.eof(); rs.moveNext()) {
        // Read as a number, so that "2" and "02" count as the same type, as they do in the
        // medicine query of load.
        const double type = common::toDouble(rs.value(QStringLiteral("type")));
        if (type == 3)
            cmdconstlist->show();
        else if (type == 2)
            cmdmedlist->show();
        // The code in brackets is what chooseDepartment cuts out again and what load matches, so
        // the three must keep one format.
        cmbdept->addItem(common::toText(rs.value(QStringLiteral("name"))).trimmed() + QLatin1Char('[')
                         + common::toText(rs.value(QStringLiteral("code"))).trimmed() + QLatin1Char(']'));
    }
}

void VQServiceSelection::setfg2()
{
    fg2->clear();
    fg2->setRows(2);
    fg2->setCols(2);
    fg2->setTextMatrix(0, 0, QStringLiteral("Code"));
    fg2->setTextMatrix(0, 1, QStringLiteral("Name"));
    // Width 0 keeps the code in the grid but out of sight.
    fg2->setColWidth(0, 0);
    fg2->setColWidth(1, 2000);
}

void VQServiceSelection::fillfg2()
{
    // Without departments from the caller the grid keeps just the headings setfg2 gave it.
    const QString depts = deptListFromBraces(deptliststring);
    if (depts.isEmpty())
        return;
    setfg2();
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select code, name from dmast where code in (") + depts + QLatin1Char(')'));
    int row = 1;
    for (; !rs.eof(); rs.moveNext()) {
        // setfg2 leaves one empty row, which takes the first department; the grid grows from the
        // second on.
        if (row >= fg2->rows())
            fg2->setRows(row + 1);
        fg2->setTextMatrix(row, 0, common::toText(rs.value(0)));
        fg2->setTextMatrix(row, 1, common::toText(rs.value(1)));
        ++row;
    }
}

void VQServiceSelection::fillsrgrytype()
{
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select code, name from surgerytyp order by name"));
    // With no surgery types on file the box gets only the text "All" set below, which goType reads
    // as no condition.
    if (!rs.eof()) {
        cmbtype->clear();
        cmbtype->addItem(QStringLiteral("All"));
        for (; !rs.eof(); rs.moveNext())
            cmbtype->addItem(common::toText(rs.value(1)) + QLatin1Char('[') + common::toText(rs.value(0))
                             + QLatin1Char(']'));
    }
    cmbtype->setCurrentText(QStringLiteral("All"));
}

// --- lists -----------------------------------------------------------------

void VQServiceSelection::highlight(QPushButton* current)
{
    QList<QPushButton*> all{cmdconstlist, cmdmedlist, cmdlablist};
    all << cmdfs << cmdalllist;
    // Passing nullptr clears the highlight from every button, as chooseDepartment does, since a
    // department from the box has no button of its own.
    for (QPushButton* b : all) {
        b->setBackgroundRole(b == current ? QPalette::Base : QPalette::Button);
        b->setAutoFillBackground(b == current);
        b->setProperty("current", b == current);
    }
}

void VQServiceSelection::showList(const QString& query)
{
    // m_servquery is kept without type condition and order, so goType and sortBy can put either
    // round it anew. A surgery type chosen earlier still applies to the next list.
    m_servquery = query;
    showdatanew(m_servquery + m_typeCondition + m_orderclause);
}

void VQServiceSelection::chooseDepartment()
{
    // A blank text, the placeholder, a text without a bracketed code and a code not in dmast all
    // leave the current list as it is.
    const QString t = cmbdept->currentText();
    if (t.trimmed().isEmpty() || t == kPlaceholder)
        return;
    const QString d = bracketed(t);
    if (d.trimmed().isEmpty())
        return;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select code from dmast where code=") + quoted(d));
    if (rs.eof())
        return;
    highlight(nullptr);
    showList(m_q.department(d));
    if (!m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfDepartment(d));
}

void VQServiceSelection::listAll()
{
    highlight(cmdalllist);
    // For surgery, "All" means all surgery departments. With an empty surgdeptlist the list stays
    // unchanged.
    if (issurgery == 1) {
        if (surgdeptlist.trimmed().isEmpty())
            return;
        showList(m_q.surgery(surgdeptlist));
        return;
    }
    deptcode.clear();
    showList(m_q.all());
    // The recent services belonged to the list shown before, and none are fetched for the full
    // list.
    for (QPushButton* b : lblrus)
        b->hide();
}

void VQServiceSelection::listLab()
{
    highlight(cmdlablist);
    deptcode.clear();
    showList(m_q.lab());
    if (!m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfLab());
}

void VQServiceSelection::listMedicine()
{
    highlight(cmdmedlist);
    showList(m_q.medicine());
    if (!m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfMedicine());
}

void VQServiceSelection::listConsultant()
{
    highlight(cmdconstlist);
    showList(m_q.consultant());
    if (!m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfConsultant());
}

void VQServiceSelection::listFavourite(int i)
{
    const QString d = ui::tag(cmdfs[i]);
    highlight(cmdfs[i]);
    showList(m_q.department(d) + m_q.notInUse());
    if (!m_q.patno.isEmpty())
        getrecusedserv(m_q.recentOfDepartment(d));
}

void VQServiceSelection::goType()
{
    // The list shown, narrowed to the surgery type chosen ("All": every type).
    const QString t = cmbtype->currentText();
    // "Major[M1]" gives the condition S.servSugType='M1'. A typed text without brackets gives no
    // code, and the list is not narrowed.
    const QString s = t.trimmed().toUpper() == QLatin1String("ALL") ? QString() : bracketed(t).trimmed();
    // Goes directly behind m_servquery, so each list query has to end in its where clause and name
    // the service table S.
    m_typeCondition = s.isEmpty() ? QString() : QStringLiteral(" and S.servSugType=") + quoted(s) + QLatin1Char(' ');
    showdatanew(m_servquery + m_typeCondition + m_orderclause);
}

void VQServiceSelection::sortBy(bool byName)
{
    // The clause and m_sortbyname must change together: the flag tells buildIndex and typeSearch
    // which column the rows are ordered by.
    m_orderclause = byName ? QStringLiteral(" order by name ASC") : QStringLiteral(" order by code ASC");
    m_sortbyname = byName;
    showdatanew(m_servquery + m_typeCondition + m_orderclause);
}

void VQServiceSelection::showdatanew(const QString& qry)
{
    // The letters typed so far belong to the old list.
    Label1->clear();
    db::Recordset rs;
    common::openRecordset(rs, qry);
    ui::setTag(MSHFlexGrid1, TAGNAME);
    corder = currord;
    // Painting is off while the grid is filled and marked row by row, and comes back on before the
    // index is built.
    MSHFlexGrid1->setRedraw(false);
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setDataSource(rs);
    const int fields = rs.fieldCount();
    for (int c = 2; c <= 5 && c < fields; ++c)
        MSHFlexGrid1->setColWidth(c, 1600);
    // One column more than the data, for the star. A gridcols of 3 gives 4 columns with the star
    // in column 3. This has to come before the first use of markCol.
    MSHFlexGrid1->setCols(gridcols != 0 ? gridcols + 1 : fields + 1);
    MSHFlexGrid1->setColWidth(1, 3500);
    MSHFlexGrid1->setColWidth(markCol(), 300);
    // deflens holds a count and then pairs of column and width, columns counted from 1.
    // "2~1~900~2~3000" sets column 0 to 900 and column 1 to 3000. A zero or a column beyond the
    // grid is skipped.
    if (!deflens.trimmed().isEmpty()) {
        const int n = int(common::toDouble(common::getToken(1, deflens, QStringLiteral("~"))));
        for (int i = 0; i < n; ++i) {
            const int c = int(common::toDouble(common::getToken(2 + 2 * i, deflens, QStringLiteral("~"))));
            const int w = int(common::toDouble(common::getToken(3 + 2 * i, deflens, QStringLiteral("~"))));
            if (c > 0 && w > 0 && c - 1 < MSHFlexGrid1->cols())
                MSHFlexGrid1->setColWidth(c - 1, w);
        }
    }
    if (MSHFlexGrid1->rows() > 1)
        MSHFlexGrid1->setRow(1);
    // Marks again what was chosen earlier. A code that is not in this list stays in RETCOLL, and
    // for a code listed twice only its first row is marked.
    for (const QString& code : *RETCOLL)
        for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
            if (codeAt(r).trimmed() == code.trimmed()) {
                MSHFlexGrid1->setRow(r);
                markRow(r, true);
                break;
            }
    // Marking moved the current row, so it goes back to the first service, in the column the list
    // is sorted by.
    if (MSHFlexGrid1->rows() > 1)
        MSHFlexGrid1->setRowCol(1, m_sortbyname ? 1 : 0);
    MSHFlexGrid1->setRedraw(true);
    // The index stores row numbers and sort keys of this very list, so each refill needs a new
    // one.
    buildIndex();
    // A clerk stepping through the departments keeps the box.
    if (focusWidget() != cmbdept)
        focusGrid();
}

void VQServiceSelection::buildIndex()
{
    fgindex->clear();
    fgindex->setRows(0);
    const int rows = MSHFlexGrid1->rows();
    if (rows <= 1)
        return;
    fgindex->setCols(2);
    fgindex->setColWidth(1, 5000);
    const int key = m_sortbyname ? 1 : 0;
    // The tab parts the two columns: the row number in the main grid and the text it is sorted by.
    auto add = [&](int r) {
        fgindex->addItem(QString::number(r) + QLatin1Char('\t') + MSHFlexGrid1->textMatrix(r, key).trimmed());
    };
    // Enters every fiftieth row and the last one. With 120 rows, headings included, these are 1,
    // 51, 101 and 119. A list of one service enters row 1 twice.
    for (int r = 1;; r += kIndexStep) {
        add(r);
        if (r + kIndexStep >= rows) {
            add(rows - 1);
            break;
        }
    }
}

bool VQServiceSelection::typeSearch(QChar c)
{
    // An order by several columns gives no single column to search by, so typing does nothing.
    if (corder.contains(QLatin1Char(',')))
        return false;
    const QString candidate = (Label1->text() + c).toUpper();
    const int col = m_sortbyname ? 1 : 0;
    for (int i = 0; i < fgindex->rows(); ++i) {
        // The list is sorted, so the first entry not below the text closes the block that can hold
        // it. For "CA", an entry "BONE" is passed over and "CT" is taken; if that is row 101, rows
        // 51 to 101 are searched.
        if (fgindex->textMatrix(i, 1).trimmed().toUpper() < candidate)
            continue;
        const int last = int(common::toDouble(fgindex->textMatrix(i, 0)));
        for (int r = qMax(1, last - kIndexStep); r <= last && r < MSHFlexGrid1->rows(); ++r) {
            if (MSHFlexGrid1->textMatrix(r, col).trimmed().toUpper().startsWith(candidate)) {
                // The letter is kept only when a row begins with the longer text; a letter that
                // fits nothing is dropped and the row stays.
                Label1->setText(Label1->text() + c);
                MSHFlexGrid1->setRowCol(r, col);
                MSHFlexGrid1->setTopRow(r);
                return true;
            }
        }
    }
    return false;
}

// --- marking ---------------------------------------------------------------

void VQServiceSelection::markRow(int row, bool on)
{
    // Changes the grid alone; callers keep RETCOLL in step. The star is also what chkkey reads to
    // tell whether a row is chosen, not just decoration.
    MSHFlexGrid1->setTextMatrix(row, markCol(), on ? QStringLiteral("*") : QStringLiteral(" "));
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c) {
        MSHFlexGrid1->setCellForeColorAt(row, c, on ? m_markcolor : QColor(Qt::black));
        MSHFlexGrid1->setCellFontBoldAt(row, c, on);
    }
}

void VQServiceSelection::chkkey(const QString& code)
{
    // Without a code this switches the current row on or off. With one, as from the grid of chosen
    // services, it takes that code out.
    if (code.trimmed().isEmpty()) {
        focusGrid();
        const int row = MSHFlexGrid1->row();
        if (row < 1 || row >= MSHFlexGrid1->rows())
            return;
        if (MSHFlexGrid1->textMatrix(row, markCol()) != QLatin1String("*")) {
            const QString c = codeAt(row);
            if (!c.trimmed().isEmpty() && !RETCOLL->contains(c)) {
                // The code is both item and key, so contains and remove work by code, and the test
                // above keeps a code from going in twice.
                RETCOLL->add(c, c);
                markRow(row, true);
                m_prkey.clear();
                Label1->clear();
                // Steps down so that pressing Enter again marks the next service; on the last row
                // it stays.
                if (row < MSHFlexGrid1->rows() - 1)
                    MSHFlexGrid1->setRow(row + 1);
            }
        } else {
            const QString c = codeAt(row);
            if (RETCOLL->contains(c))
                RETCOLL->remove(c);
            markRow(row, false);
        }
        setfgslserv();
    } else {
        if (RETCOLL->contains(code))
            RETCOLL->remove(code);
        setfgslserv();
        focusGrid();
        // The code may come from another list. Then no row matches and only RETCOLL and the grid
        // of chosen services change.
        for (int r = 0; r < MSHFlexGrid1->rows(); ++r)
            if (codeAt(r).trimmed() == code.trimmed()) {
                MSHFlexGrid1->setRow(r);
                markRow(r, false);
                break;
            }
    }
    ShowSelectedService();
    // With single selection the form closes as soon as a row has been handled, whether the mark
    // was set or taken off.
    if (!MultiSel)
        done(QDialog::Accepted);
}

void VQServiceSelection::setfgslserv()
{
    fgselserv->clear();
    fgselserv->setCols(4);
    fgselserv->setRows(2);
    const QStringList heads{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Name")};
    for (int c = 0; c < 4; ++c)
        fgselserv->setTextMatrix(0, c, heads[c]);
    fgselserv->setColWidth(0, 0);
    fgselserv->setColWidth(1, 3800);
    fgselserv->setColWidth(2, 0);
    fgselserv->setColWidth(3, 3800);
    fgselserv->setColAlignment(1, ui::FlexGrid::flexAlignLeftCenter);
    fgselserv->setColAlignment(3, ui::FlexGrid::flexAlignLeftCenter);
    // load and the marking methods call this with an empty collection as well; then only headings
    // and an empty row remain.
    if (!RETCOLL || RETCOLL->isEmpty()) {
        Frame3->setTitle(QStringLiteral("Selected Services"));
        return;
    }
    int row = 1;
    for (qsizetype i = 1; i <= RETCOLL->count(); ++i) {
        const QString code = RETCOLL->item(i);
        // Read from the service table because a code chosen earlier need not be in the list now
        // shown.
        const QString name = common::getFieldByCode(code, QStringLiteral("service"), nullptr,
                                                    QStringLiteral("Name")).trimmed();
        // RETCOLL counts from 1, and two services share a row: odd ones go to columns 0 and 1,
        // even ones to 2 and 3. Codes 1 and 2 fill row 1, code 3 starts row 2.
        const int c = i % 2 == 1 ? 0 : 2;
        fgselserv->setTextMatrix(row, c, code);
        fgselserv->setTextMatrix(row, c + 1, name);
        // A full pair opens the next row, so an even number of services leaves an empty row at the
        // end; removeByDoubleClick passes over empty cells.
        if (i % 2 == 0) {
            fgselserv->setRows(fgselserv->rows() + 1);
            ++row;
        }
    }
    Frame3->setTitle(QStringLiteral("Selected Services[ %1 ]").arg(RETCOLL->count()));
}

void VQServiceSelection::ShowSelectedService()
{
    QStringList names;
    // Takes names from the starred rows on the screen, so services chosen from other lists are not
    // in this text.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!codeAt(r).trimmed().isEmpty() && MSHFlexGrid1->textMatrix(r, markCol()) == QLatin1String("*"))
            names << MSHFlexGrid1->textMatrix(r, 1).trimmed();
    m_txtlist = names.join(QStringLiteral(" , "));
}

void VQServiceSelection::removeByDoubleClick()
{
    const int row = fgselserv->row();
    const int col = fgselserv->col();
    // The code stands one column left of the name: a click on the name in column 3 takes the code
    // from column 2.
    if (row > 0 && col > 0 && !fgselserv->textMatrix(row, col).trimmed().isEmpty()
        && !fgselserv->textMatrix(row, col - 1).trimmed().isEmpty()) {
        chkkey(fgselserv->textMatrix(row, col - 1));
        // With single selection chkkey has closed the form, and the focus must not be moved any
        // more.
        if (!isVisible())
            return;
    }
    focusGrid();
}

void VQServiceSelection::selectAll(bool on)
{
    MSHFlexGrid1->setRedraw(false);
    // Empties the whole collection, including codes chosen from other lists, before the rows shown
    // are added or unmarked.
    RETCOLL->clear();
    const int col = MSHFlexGrid1->col();
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        const QString c = codeAt(r);
        if (c.trimmed().isEmpty())
            continue;
        // A second row with the same code is neither added nor marked.
        if (on && RETCOLL->contains(c))
            continue;
        if (on)
            RETCOLL->add(c, c);
        markRow(r, on);
        MSHFlexGrid1->setRow(r);
    }
    MSHFlexGrid1->setCol(col);
    MSHFlexGrid1->setRedraw(true);
    setfgslserv();
    focusGrid();
}

void VQServiceSelection::preFillCollectionwithSelected()
{
    // The codes are looked up in the grid, so it has to be filled first. RETCOLL must be set by
    // then, as loading demands it.
    ensureLoaded();
    for (const QString& c : coll_AlreadySelectedItemsinCaseofMultiple)
        selectIteminGrid(c);
}

void VQServiceSelection::selectIteminGrid(const QString& codetoSearch)
{
    MSHFlexGrid1->setRedraw(false);
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        const QString c = codeAt(r);
        // Compared without regard to case or outer blanks, but the grid's own spelling of the code
        // goes into RETCOLL. A code missing from the loaded list is not added.
        if (c.trimmed().toUpper() != codetoSearch.trimmed().toUpper())
            continue;
        if (!RETCOLL->contains(c)) {
            RETCOLL->add(c, c);
            markRow(r, true);
            MSHFlexGrid1->setRow(r);
        }
        break;
    }
    MSHFlexGrid1->setRedraw(true);
}

// --- keys and closing --------------------------------------------------------------

void VQServiceSelection::shortList()
{
    controls::frmShortList sl(this);
    // Offers the headings as fields. Columns with a blank heading can't be chosen.
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        if (!MSHFlexGrid1->textMatrix(0, c).trimmed().isEmpty())
            sl.rsdata << MSHFlexGrid1->textMatrix(0, c);
    sl.prepare();
    ui::dialogs().showModal(&sl);
    if (sl.quit)
        return;
    const QString field = sl.fieldText().trimmed().toUpper();
    int col = -1;
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        if (MSHFlexGrid1->textMatrix(0, c).trimmed().toUpper() == field)
            col = c;
    if (col < 0)
        return;
    // Each cell is cut to the length of the value and compared as text, so "=" with "CAR" also
    // takes "CARDIAC ECHO". An empty value equals every cut cell and "=" then takes all rows.
    const QString v = sl.valueText().toUpper();
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        const QString p = MSHFlexGrid1->textMatrix(r, col).left(v.size()).toUpper();
        const QString c = codeAt(r);
        // Only adds: rows already chosen stay chosen even when they don't meet the condition.
        if (compareBy(sl.operatorText(), QString::compare(p, v)) && !c.trimmed().isEmpty() && !RETCOLL->contains(c)) {
            RETCOLL->add(c, c);
            markRow(r, true);
        }
    }
    setfgslserv();
    ShowSelectedService();
}

void VQServiceSelection::cancelChoice()
{
    // The caller gets an empty collection, without the codes it may have passed in.
    RETCOLL->clear();
    done(QDialog::Rejected);
}

bool VQServiceSelection::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the department box moves on to the list. Anywhere else it is left unhandled
        // here, so the grids can use it for marking.
        if (focusWidget() == cmbdept) {
            focusGrid();
            return true;
        }
        return false;
    case Qt::Key_F5:
        done(QDialog::Accepted);
        return true;
    case Qt::Key_Escape:
        // Escape asks before the choice is thrown away, while the Cancel button calls cancelChoice
        // directly.
        if (ui::dialogs().msgBox(QStringLiteral("Are You Sure You Want to Exit ?"), ui::MsgButtons::YesNo)
            == ui::MsgResult::Yes)
            cancelChoice();
        return true;
    case Qt::Key_F12:
        fgindex->setVisible(fgindex->isHidden());
        return true;
    case Qt::Key_F3:
        common::showGridSearch(MSHFlexGrid1, this, true);
        return true;
    case Qt::Key_F1:
        ui::dialogs().msgBox(kHelp);
        return true;
    case Qt::Key_F6:
        shortList();
        return true;
    default:
        return false;
    }
}

void VQServiceSelection::done(int r)
{
    // Widths and order are kept on every way out, cancelling included, under the name in TAGNAME.
    // A form that never loaded has nothing to keep, and without a name there is nowhere to keep
    // it.
    if (m_loaded && !TAGNAME.trimmed().isEmpty()) {
        common::saveGridWidths(this);
        controls::rememberOrder(TAGNAME, corder, nullptr);
    }
    ui::VqForm::done(r);
}

} // namespace vqCOMMON
