/*
 * Lists the patients who share the details just typed, so that an existing one can be picked, and
 * shows the latest visits of the patient the cursor is on. fill takes the patients from Coll when
 * the caller supplied them and otherwise searches by name with an address or phone. Each move in
 * the upper grid calls loadVisits, which rebuilds the lower one. A pick by double-click or Enter
 * goes through selectedPcode, which leaves the code in selpcode and accepts; Cancel and Escape
 * reject.
 */
#include "patient/search/frmnamecheck.h"

#include "common/text.h"
#include "common/dataaccess.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

namespace {
// These are column numbers of the upper grid and must match the order of the list in blankgrid;
// kVisits is not a column but the greatest number of visits shown.
constexpr int kCode = 0;
constexpr int kName = 1;
constexpr int kGuardian = 2;
constexpr int kAddress = 5;
constexpr int kPhone = 7;
constexpr int kVisits = 5;

// The non-blank parts, trimmed; a missing first phone leaves its line empty.
QStringList lines(const QStringList& parts, bool keepFirst)
{
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) {
        const QString t = parts[i].trimmed();
        // With keepFirst, a blank first part and "Pune" give two lines, the first one empty;
        // without it they give "Pune" alone.
        if (!t.isEmpty() || (i == 0 && keepFirst))
            out << t;
    }
    return out;
}
} // namespace

frmnamecheck::frmnamecheck(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmnamecheck"));
    setWindowTitle(QStringLiteral("Detail of Patients"));
    fg1 = ui::named(new ui::FlexGrid(this), "fg1");
    Fgsource = ui::named(new ui::FlexGrid(this), "Fgsource");
    fraVisits = ui::named(new QGroupBox(this), "fraVisits");
    cmdcancel = ui::named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdcancel");
    cmdcancel->setAutoDefault(false);
    auto* title = new QLabel(QStringLiteral("Patients with Same Details as typed"), this);
    // font() gives no way to change the label's font in place, so a copy is made bold and set
    // back.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* v = new QVBoxLayout(fraVisits);
    v->addWidget(Fgsource);
    auto* root = new QVBoxLayout(this);
    root->addWidget(title);
    root->addWidget(fg1, 2);
    root->addWidget(new QLabel(QStringLiteral("Double-Click or Press Enter on the Name to be Selected"), this));
    root->addWidget(fraVisits, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Press Esc for &Cancel"), this));
    bottom->addStretch();
    bottom->addWidget(cmdcancel);
    root->addLayout(bottom);
    resize(1050, 600);

    connect(cmdcancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { selectedPcode(); });
    connect(fg1, &ui::FlexGrid::RowColChange, this, [this] { loadVisits(); });
    // The key arrives by reference: 13 is Enter, and it is set to 0 first so that code reading it
    // afterwards does not act on it again.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) {
            key = 0;
            selectedPcode();
        }
    });
}

void frmnamecheck::blankgrid()
{
    fg1->clear();
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setRows(2);
    fg1->setCols(12);
    fg1->setWordWrap(true);
    const QList<QPair<const char*, int>> cols{{"Patient Code", 1200}, {"Name", 1500}, {"Guradian Name", 1500},
                                              {"Age", 0},             {"Sex", 0},     {"Address", 5000},
                                              {"Address1", 0},        {"Telephone", 1500}, {"Telephone1", 0},
                                              {"Mobile", -1},         {"Mons", 0},    {"Days", 0}};
    // The columns with width 0 keep their place, so the numbers in the constants above still hold.
    for (int c = 0; c < cols.size(); ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].first));
        fg1->setColWidth(c, cols[c].second);
    }
    fg1->setRowHeight(0, 400);
    fg1->setColAlignment(kAddress, ui::FlexGrid::flexAlignLeftTop);
    fg1->setColAlignment(kPhone, ui::FlexGrid::flexAlignLeftTop);
}

void frmnamecheck::loadOnce()
{
    fill();
}

void frmnamecheck::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    // Set after the base class has handled the event, so the arrow keys and Enter work in the
    // patient list at once.
    setFocusTo(fg1->view());
}

void frmnamecheck::addRow(const QString& code, const QString& name, const QString& gname, const QStringList& addr,
                          const QStringList& phones)
{
    // The patient goes into the last row, which is still empty, and a new empty row is added
    // below. This relies on fill starting with two rows, and it leaves one blank row at the end of
    // the list.
    const int row = fg1->rows() - 1;
    fg1->setRows(fg1->rows() + 1);
    fg1->setTextMatrix(row, kCode, code);
    fg1->setTextMatrix(row, kName, name);
    fg1->setTextMatrix(row, kGuardian, gname);
    const QStringList a = lines(addr, true);
    // Blank phones are dropped here, and the empty first line is put back only if another phone
    // remains: a blank, "22" and a blank give an empty line and "22", while three blanks give an
    // empty cell.
    QStringList p = lines(phones, false);
    // A patient without a first phone starts his phones on a new line.
    if (!phones.isEmpty() && phones.first().trimmed().isEmpty() && !p.isEmpty())
        p.prepend(QString());
    fg1->setTextMatrix(row, kAddress, a.join(QStringLiteral("\r\n")));
    fg1->setTextMatrix(row, kPhone, p.join(QStringLiteral("\r\n")));
    // The row is as high as its longer cell: two address lines and three phones make it three
    // default heights, and it is never less than one.
    const int n = int(qMax(qMax<qsizetype>(a.size(), p.size()), 1));
    fg1->setRowHeight(row, ui::FlexGrid::kDefaultRowHeight * n);
}

void frmnamecheck::fill()
{
    blankgrid();
    fg1->setRows(2);
    // A list handed over by the caller is shown as it is, with no query; the typed details matter
    // only when it is empty.
    if (Coll.isEmpty()) {
        QString sql = QStringLiteral("select code, name, addr1, addr2, phone1, phone2, mobile from patient where name = ?");
        QVariantList binds{chekname};
        // The name must match exactly, while the address or phone may occur anywhere in its field.
        // The phone is used only when no address was typed, and with neither the name alone
        // decides.
        if (!chekaddr1.trimmed().isEmpty()) {
            sql += QStringLiteral(" and addr1 like ?");
            binds << QLatin1Char('%') + chekaddr1 + QLatin1Char('%');
        } else if (!chekphon.trimmed().isEmpty()) {
            sql += QStringLiteral(" and (phone1 like ? or phone2 like ? or mobile like ?)");
            const QString like = QLatin1Char('%') + chekphon + QLatin1Char('%');
            binds << like << like << like;
        }
        db::Recordset rs = common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static,
                                                                       db::LockType::ReadOnly, binds);
        for (; !rs.eof(); rs.moveNext()) {
            auto t = [&](int i) { return common::toText(rs.value(i)); };
            // The statement does not fetch the guardian, so that column stays empty on this route.
            addRow(t(0), t(1), {}, {t(2), t(3)}, {t(4), t(5), t(6)});
        }
    } else {
        for (const clsVQPatient& p : Coll)
            addRow(p.pcode, p.patname, p.Gname, {p.addr1, p.addr2}, {p.phone1, p.phone2, p.mobile});
    }
    // Puts the cursor on the first patient. The visits are then loaded directly, so they appear
    // whether or not this move raised RowColChange.
    fg1->setRowCol(1, 0);
    loadVisits();
}

void frmnamecheck::loadVisits()
{
    // Starts from an empty grid, so that no visit of the patient shown before remains.
    Fgsource->clear();
    Fgsource->setFixedCols(0);
    Fgsource->setRows(2);
    Fgsource->setCols(5);
    const QStringList heads{QStringLiteral("Date"), QStringLiteral("Registration No."), QStringLiteral("Source"),
                            QStringLiteral("OPD type"), QStringLiteral("Referred By")};
    for (int c = 0; c < 5; ++c) {
        Fgsource->setTextMatrix(0, c, heads[c]);
        Fgsource->setColWidth(c, 2000);
    }
    const int row = fg1->row();
    // The heading row, a row outside the grid and the blank last row all give an empty code; the
    // title is then cleared and only the headings remain.
    const QString code = row > 0 && row < fg1->rows() ? fg1->textMatrix(row, kCode).trimmed() : QString();
    fraVisits->setTitle(code);
    if (code.isEmpty())
        return;
    // Newest first, with undated visits put last, so that the few rows shown are the latest ones
    // and an undated visit does not push out a dated one.
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(
        QStringLiteral("select bills.bdate, bills.patno, sourcemast.name as sname, opdtype.name as oname, consmast.name "
                       "from bills left outer join consmast on consmast.code=bills.cons left outer join sourcemast on "
                       "bills.source=sourcemast.code left outer join opdtype on bills.typeopd=opdtype.code where "
                       "bills.pcode=? order by case when bills.bdate is null then 1 else 0 end, bills.bdate desc"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    int r = 1;
    // Stops after five visits even if more are waiting. Row 1 exists at the start and each visit
    // adds the row for the next, so five visits leave seven rows, the last one blank.
    for (; !rs.eof() && r <= kVisits; rs.moveNext(), ++r) {
        // A visit without a date shows none.
        const QVariant d = rs.value(0);
        Fgsource->setTextMatrix(r, 0, common::toText(d).trimmed().isEmpty()
                                          ? QString()
                                          : QLocale(QLocale::English).toString(
                                                common::toDate(d, common::zeroDate()).date(), QStringLiteral("dd/MMM/yyyy")));
        for (int c = 1; c < 5; ++c)
            Fgsource->setTextMatrix(r, c, common::toText(rs.value(c)));
        Fgsource->setRows(Fgsource->rows() + 1);
    }
}

void frmnamecheck::selectedPcode()
{
    const int row = fg1->row();
    // A double-click or Enter on the heading or on the blank last row is ignored and the dialog
    // stays open.
    if (row < 1 || row >= fg1->rows() || fg1->textMatrix(row, kCode).trimmed().isEmpty())
        return;
    // quit and selpcode are set before the dialog closes, so the caller finds both ready.
    // Rejecting does not pass through here and leaves them as they were.
    quit = false;
    selpcode = fg1->textMatrix(row, kCode);
    done(QDialog::Accepted);
}

bool frmnamecheck::formKeyDown(QKeyEvent* event)
{
    // Escape takes the same way out as the Cancel button; returning true marks the key as handled.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace vqCOMMON
