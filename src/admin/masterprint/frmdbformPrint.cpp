#include "admin/masterprint/frmdbformPrint.h"

#include "common/dataaccess.h"
#include "common/readonlyquery.h"
#include "common/refusal.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kCols = 7;

// Print width of a field from its length.
QString defaultSize(const QVariant& lenc)
{
    const double n = common::toDouble(lenc);
    if (n > 20)
        return QStringLiteral("20");
    if (n == 0)
        return QStringLiteral("10");
    if (n > 0 && n < 5)
        return QStringLiteral("5");
    return common::plainNumber(n);
}

QString kindOf(int datatype)
{
    if (common::isNumericType(datatype))
        return QStringLiteral("N");
    if (common::isDateType(datatype))
        return QStringLiteral("D");
    return QStringLiteral("S");
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

void copyRow(ui::FlexGrid* from, int fromRow, ui::FlexGrid* to, int toRow)
{
    for (int c = 0; c < kCols; ++c)
        to->setTextMatrix(toRow, c, from->textMatrix(fromRow, c));
}

void swapRows(ui::FlexGrid* fg, int a, int b)
{
    for (int c = 0; c < kCols; ++c) {
        const QString t = fg->textMatrix(a, c);
        fg->setTextMatrix(a, c, fg->textMatrix(b, c));
        fg->setTextMatrix(b, c, t);
    }
}

QDate readDate(const QString& text)
{
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MM-yyyy", "d-M-yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// A range bound as the value bound to its "?": a number for a numeric
// field, a date for a date field, else the text as typed.
QVariant boundValue(const QString& kind, const QString& text, const QString& which)
{
    if (kind == QLatin1String("N")) {
        if (!common::isNumberText(text))
            throw common::Refusal(which + QStringLiteral(" must be a number for this field"));
        return common::toDouble(text.trimmed());
    }
    if (kind == QLatin1String("D")) {
        const QDate d = readDate(text);
        if (!d.isValid())
            throw common::Refusal(which + QStringLiteral(" must be a date (dd/mm/yyyy) for this field"));
        return d;
    }
    return text;
}

QLineEdit* box(QWidget* parent, const char* name, bool shown = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setVisible(shown);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setToolTip(tip);
    return b;
}

ui::FlexGrid* grid(QWidget* parent, const char* name)
{
    auto* g = new ui::FlexGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// An empty list of one body row: the headings (the two that differ between
// the field lists and the selected list given) and the column widths.
void shapeGrid(ui::FlexGrid* fg, const QStringList& captionAndSize, const QList<int>& widths)
{
    fg->clear();
    fg->setRows(2);
    fg->setCols(kCols);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    const QStringList heads{QStringLiteral("Field Name"), captionAndSize.at(0),    captionAndSize.at(1),
                            QStringLiteral("F.T Status"), QStringLiteral("Status"), QStringLiteral("Total"),
                            QStringLiteral("Desired Size")};
    for (int c = 0; c < kCols; ++c) {
        fg->setTextMatrix(0, c, heads.at(c));
        fg->setColWidth(c, widths.at(c));
    }
}

} // namespace

frmdbformPrint::frmdbformPrint(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmdbformPrint"));
    setWindowTitle(QStringLiteral("QYN Master Report Designer"));
    const QString removeTip = QStringLiteral("This option will allow you to unselect and Remove the Selected Field");

    lblmastercaptionname = new QLabel(this);
    lblmastercaptionname->setObjectName(QStringLiteral("lblmastercaptionname"));
    fgmain = grid(this, "fgmain");
    fgmaintr = grid(this, "fgmaintr");
    selectall = button(this, "selectall", QStringLiteral(">>"),
                       QStringLiteral("This option will allow you to select all the Fields for Report Generation"));
    removeall = button(this, "removeall", QStringLiteral("<<"),
                       QStringLiteral("This option will allow you to unselect all the Selected Fields"));
    upkey = button(this, "upkey", QStringLiteral("UP"),
                   QStringLiteral("This option will allow you to Navigate the the selected row in upword direction, For "
                                  "Selecting the Field to Navigate, make a Single Click"));
    downkey = button(this, "downkey", QStringLiteral("DOWN"),
                     QStringLiteral("This option will allow you to Navigate the the selected row in downword direction, "
                                    "For Selecting the Field to Navigate, make a Single Click"));
    groupclause = button(this, "groupclause", QStringLiteral("Grouping On"),
                         QStringLiteral("This option will allow you to group your Report on the selected Field"));
    orderclause = button(this, "orderclause", QStringLiteral("Ordering On"),
                         QStringLiteral("This option will allow you to order your Report on the selected Field"));
    rangeclause = button(this, "rangeclause", QStringLiteral("Select Range"),
                         QStringLiteral("This option will allow you to specify criteria for the items to be printed on "
                                        "the Report"));

    auto clauseFrame = [this](const char* name, const QString& caption, const QString& hint) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        f->setVisible(false);
        auto* l = new QGridLayout(f);
        l->addWidget(new QLabel(hint, f), 0, 0, 1, 4);
        return f;
    };
    framegroup = clauseFrame("framegroup", QStringLiteral("Group Clause"), QStringLiteral("Double Click to Select Grouping on"));
    frameorder = clauseFrame("frameorder", QStringLiteral("Order Clause"), QStringLiteral("Double Click to Select Order on"));
    framerange = clauseFrame("framerange", QStringLiteral("Range Clause"), QStringLiteral("Double Click to Select Range"));
    fggroup = grid(framegroup, "fggroup");
    fgorder = grid(frameorder, "fgorder");
    fgrange = grid(framerange, "fgrange");
    txtgroupfdselected = box(framegroup, "txtgroupfdselected", false);
    txtgroup = box(framegroup, "txtgroup");
    txtorderselected = box(frameorder, "txtorderselected", false);
    txtorder = box(frameorder, "txtorder");
    txtrangeselected = box(framerange, "txtrangeselected", false);
    txtrange = box(framerange, "txtrange");
    txtrangefrom = box(framerange, "txtrangefrom");
    txtrangeto = box(framerange, "txtrangeto");
    removegroup = button(framegroup, "removegroup", QStringLiteral("Remove"), removeTip);
    removeorder = button(frameorder, "removeorder", QStringLiteral("Remove"), removeTip);
    removerange = button(framerange, "removerange", QStringLiteral("Remove"), removeTip);
    grouphide = button(framegroup, "grouphide", QStringLiteral("Hide"), QStringLiteral("This option will hide the Grouping On Frame"));
    orderhide = button(frameorder, "orderhide", QStringLiteral("Hide"), QStringLiteral("This option will hide the Order On Frame"));
    rangehide = button(framerange, "rangehide", QStringLiteral("Hide"), QStringLiteral("This option will hide the Range Selection Frame"));
    PrintFrame1 = new controls::PrintFrame(this);

    auto fillFrame = [](QGroupBox* f, ui::FlexGrid* g, QLineEdit* shown, const QString& label, QPushButton* remove,
                        QPushButton* hide) {
        auto* l = static_cast<QGridLayout*>(f->layout());
        l->addWidget(g, 1, 0, 1, 4);
        l->addWidget(new QLabel(label, f), 2, 0);
        l->addWidget(shown, 2, 1, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("Click Remove to Unselect Group"), f), 4, 0, 1, 2);
        l->addWidget(remove, 4, 2);
        l->addWidget(hide, 4, 3);
        g->setMinimumHeight(140);
    };
    fillFrame(framegroup, fggroup, txtgroup, QStringLiteral("Selected Group"), removegroup, grouphide);
    fillFrame(frameorder, fgorder, txtorder, QStringLiteral("Selected Order"), removeorder, orderhide);
    fillFrame(framerange, fgrange, txtrange, QStringLiteral("Selected Range"), removerange, rangehide);
    auto* rl = static_cast<QGridLayout*>(framerange->layout());
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(new QLabel(QStringLiteral("From"), framerange));
    bounds->addWidget(txtrangefrom);
    bounds->addWidget(new QLabel(QStringLiteral("To"), framerange));
    bounds->addWidget(txtrangeto);
    rl->addLayout(bounds, 3, 0, 1, 4);

    auto* top = new QVBoxLayout(this);
    top->addWidget(lblmastercaptionname);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Please Select the Fields to Print"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Selected Fields for Printing"), this), 0, 2);
    lists->addWidget(fgmain, 1, 0);
    auto* mid = new QVBoxLayout;
    mid->addStretch(1);
    for (QPushButton* b : {selectall, removeall, upkey, downkey})
        mid->addWidget(b);
    mid->addStretch(1);
    lists->addLayout(mid, 1, 1);
    lists->addWidget(fgmaintr, 1, 2);
    lists->addWidget(new QLabel(QStringLiteral("Double Click to Select the Field"), this), 2, 0);
    lists->addWidget(new QLabel(QStringLiteral("Double Click to Unselect the Field"), this), 2, 2);
    top->addLayout(lists, 1);
    auto* clauses = new QHBoxLayout;
    for (QPushButton* b : {orderclause, groupclause, rangeclause})
        clauses->addWidget(b);
    for (const char* hint : {"Press F4 to View Order Frame", "Press F5 to View Group Frame", "Press F6 to View Range Frame"})
        clauses->addWidget(new QLabel(QString::fromLatin1(hint), this));
    clauses->addStretch(1);
    top->addLayout(clauses);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frameorder);
    frames->addWidget(framegroup);
    frames->addWidget(framerange);
    top->addLayout(frames);
    top->addWidget(PrintFrame1);
    fgmain->setMinimumSize(260, 200);
    fgmaintr->setMinimumSize(330, 200);
    resize(900, 560);

    // The print size is the one cell that takes typing.
    // A list with one typed column: a letter elsewhere still finds a row.
    fgmaintr->setEditsCells(false);
    fgmaintr->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (col == 2 && row >= 1)
            return ui::FlexGrid::EditorKind::Number;   // a width: a digit replaces it
        return std::nullopt;
    });
    connect(fgmain, &ui::FlexGrid::DblClick, this, &frmdbformPrint::selectField);
    connect(fgmaintr, &ui::FlexGrid::DblClick, this, [this] {
        if (fgmaintr->col() == 2)
            fgmaintr->editCell(ui::FlexGrid::EditorKind::Number, 13);
        else
            unselectField();
    });
    // Enter in a list does what a double click does.
    connect(fgmain, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13) {
            key = 0;
            selectField();
        }
    });
    connect(fgmaintr, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13 && fgmaintr->col() != 2) {
            key = 0;
            unselectField();
        }
    });
    const struct {
        ui::FlexGrid* fg;
        QLineEdit* hidden;
        QLineEdit* shown;
    } clauseGrids[] = {{fggroup, txtgroupfdselected, txtgroup},
                       {fgorder, txtorderselected, txtorder},
                       {fgrange, txtrangeselected, txtrange}};
    for (const auto& c : clauseGrids) {
        connect(c.fg, &ui::FlexGrid::DblClick, this, [this, c] { chooseClause(c.fg, c.hidden, c.shown); });
        connect(c.fg, &ui::FlexGrid::KeyDown, this, [this, c](int& key, int) {
            if (key == 13) {
                key = 0;
                chooseClause(c.fg, c.hidden, c.shown);
            }
        });
    }
    connect(selectall, &QPushButton::clicked, this, &frmdbformPrint::selectAll);
    connect(removeall, &QPushButton::clicked, this, [this] { designTransactionGrid(fgmaintr); });
    connect(upkey, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(downkey, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(groupclause, &QPushButton::clicked, this, [this] { showFrame(framegroup, false); });
    connect(orderclause, &QPushButton::clicked, this, [this] { showFrame(frameorder, false); });
    connect(rangeclause, &QPushButton::clicked, this, [this] { showFrame(framerange, false); });
    connect(grouphide, &QPushButton::clicked, framegroup, &QWidget::hide);
    connect(orderhide, &QPushButton::clicked, frameorder, &QWidget::hide);
    connect(rangehide, &QPushButton::clicked, framerange, &QWidget::hide);
    connect(removegroup, &QPushButton::clicked, this, [this] {
        txtgroupfdselected->clear();
        txtgroup->clear();
    });
    connect(removeorder, &QPushButton::clicked, this, [this] {
        txtorderselected->clear();
        txtorder->clear();
    });
    connect(removerange, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {txtrangeselected, txtrange, txtrangefrom, txtrangeto})
            e->clear();
    });
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    PrintFrame1->setHostForm(this);
}

void frmdbformPrint::loadOnce()
{
    formLoad();
}

void frmdbformPrint::formLoad()
{
    // The opener by name hands the members over as properties.
    if (property("masterQry").isValid()) {
        FROMMASTERFORM = property("FROMMASTERFORM").toBool();
        masterQry = property("masterQry").toString();
        mastercoll = property("mastercoll").toList();
        masterwherecl = property("masterwherecl").toString();
        masterdeforder = property("masterdeforder").toString();
        mastercaption = property("mastercaption").toString();
    }
    designGrid(fgmain);
    designTransactionGrid(fgmaintr);
    for (ui::FlexGrid* fg : {fggroup, fgorder, fgrange})
        designGrid(fg);
    if (!blank(mastercaption))
        lblmastercaptionname->setText(QStringLiteral(" Report Generation On ") + mastercaption);
    if (!blank(masterdeforder))
        for (int r = 1; r < fgorder->rows(); ++r)
            if (fgorder->textMatrix(r, 1) == masterdeforder) {
                txtorderselected->setText(fgorder->textMatrix(r, 0));
                txtorder->setText(fgorder->textMatrix(r, 1));
                break;
            }
    fgmain->setRowCol(1, 1);
    fgmaintr->setRowCol(1, 1);
    fgmain->setFocus();
}

void frmdbformPrint::designTransactionGrid(ui::FlexGrid* fg)
{
    shapeGrid(fg, {QStringLiteral("Selected Fields"), QStringLiteral("Print Size")}, {0, 2000, 1000, 0, 0, 0, 0});
}

void frmdbformPrint::designGrid(ui::FlexGrid* fg)
{
    shapeGrid(fg, {QStringLiteral("Select Field"), QStringLiteral("Field Size")}, {0, 2000, 0, 0, 0, 0, 0});
    int n = 0;
    for (const QVariant& v : mastercoll) {
        const QVariantMap m = v.toMap();
        ++n;
        fg->setRows(fg->rows() + 1);
        const QString source = m.value(QStringLiteral("csource")).toString();
        const QString caption = m.value(QStringLiteral("caption")).toString();
        fg->setTextMatrix(n, 0, source);
        fg->setTextMatrix(n, 1, blank(caption) ? source : caption);
        fg->setTextMatrix(n, 2, defaultSize(m.value(QStringLiteral("lenc"))));
        fg->setTextMatrix(n, 3, kindOf(m.value(QStringLiteral("datatype")).toInt()));
    }
}

bool frmdbformPrint::checkavailability(const QString& fieldvalue) const
{
    for (int r = 1; r < fgmaintr->rows(); ++r)
        if (fgmaintr->textMatrix(r, 0) == fieldvalue)
            return true;
    return false;
}

void frmdbformPrint::selectField()
{
    const int r = fgmain->row();
    if (r < 1 || r >= fgmain->rows())
        return;
    if (checkavailability(fgmain->textMatrix(r, 0))) {
        ui::dialogs().msgBox(QStringLiteral("This Particular Field Has Already Been Selected"));
        return;
    }
    const int last = fgmaintr->rows() - 1;
    if (!blank(fgmaintr->textMatrix(last, 0)))
        fgmaintr->setRows(fgmaintr->rows() + 1);
    copyRow(fgmain, r, fgmaintr, fgmaintr->rows() - 1);
}

void frmdbformPrint::unselectField()
{
    const int r = fgmaintr->row();
    if (r < 1 || r >= fgmaintr->rows())
        return;
    for (int c = 0; c < kCols; ++c)
        fgmaintr->setTextMatrix(r, c, QStringLiteral(" "));
    if (r != 1)
        fgmaintr->removeItem(r);
}

void frmdbformPrint::selectAll()
{
    for (int n = 1; n < fgmain->rows(); ++n) {
        if (n >= 2)
            fgmaintr->setRows(fgmaintr->rows() + 1);
        copyRow(fgmain, n, fgmaintr, n);
    }
}

void frmdbformPrint::moveRow(int step)
{
    const int r = fgmaintr->row();
    if (step < 0 && r <= 1) {
        ui::dialogs().msgBox(QStringLiteral("First Row : Can't Move UP Further"));
        return;
    }
    if (step > 0 && r + 1 >= fgmaintr->rows() - 1) {
        ui::dialogs().msgBox(QStringLiteral("Last Row : Can't Move Down Further"));
        return;
    }
    swapRows(fgmaintr, r, r + step);
    fgmaintr->setRow(r + step);
}

void frmdbformPrint::chooseClause(ui::FlexGrid* fg, QLineEdit* hidden, QLineEdit* shown)
{
    const int r = fg->row();
    if (r < 1 || r >= fg->rows())
        return;
    hidden->setText(fg->textMatrix(r, 0));
    shown->setText(fg->textMatrix(r, 1));
}

void frmdbformPrint::showFrame(QGroupBox* frame, bool toggle)
{
    frame->setVisible(toggle ? !frame->isVisible() : true);
    if (frame->isVisible()) {
        const auto grids = frame->findChildren<ui::FlexGrid*>();
        if (!grids.isEmpty())
            grids.first()->setFocus();
    }
}

bool frmdbformPrint::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F4: showFrame(frameorder, true); return true;
    case Qt::Key_F5: showFrame(framegroup, true); return true;
    case Qt::Key_F6: showFrame(framerange, true); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on from a text box like Tab.
        if (qobject_cast<QLineEdit*>(focusWidget()) && event->modifiers() == Qt::NoModifier) {
            focusNext();
            return true;
        }
        return false;
    default: return false;
    }
}

QString frmdbformPrint::clauseField(const QLineEdit* hidden) const
{
    const QString name = hidden->text().trimmed();
    bool known = false;
    for (const QVariant& v : mastercoll)
        known = known || v.toMap().value(QStringLiteral("csource")).toString().trimmed() == name;
    // Only a plain column name of the master's own fields enters the statement.
    if (!known || !common::isIdentifier(name))
        throw common::Refusal(QStringLiteral("The field ") + name + QStringLiteral(" is not a field of this master"));
    return name;
}

QString frmdbformPrint::buildStatement(QVariantList& binds) const
{
    QString order = QStringLiteral(" ");
    if (!blank(txtgroupfdselected->text()))
        order += clauseField(txtgroupfdselected);
    if (!blank(txtorderselected->text())) {
        if (!blank(order))
            order += QLatin1Char(',');
        order += QLatin1Char(' ') + clauseField(txtorderselected) + QLatin1Char(' ');
    }

    const QString from = txtrangefrom->text();
    const QString to = txtrangeto->text();
    QStringList conditions;
    if (!blank(from) || !blank(to)) {
        if (blank(txtrangeselected->text()))
            throw common::Refusal(QStringLiteral("Select the field of the range first"));
        const QString field = clauseField(txtrangeselected);
        QString kind;
        for (int r = 1; r < fgrange->rows(); ++r)
            if (fgrange->textMatrix(r, 0).trimmed() == field) {
                kind = fgrange->textMatrix(r, 3);
                break;
            }
        if (!blank(from)) {
            conditions << field + QStringLiteral(" >= ?");
            binds << boundValue(kind, from, QStringLiteral("From"));
        }
        if (!blank(to)) {
            QVariant bound = boundValue(kind, to, QStringLiteral("To"));
            // A date To takes its whole day, times of day included.
            if (bound.typeId() == QMetaType::QDate) {
                conditions << field + QStringLiteral(" < ?");
                bound = bound.toDate().addDays(1);
            } else {
                conditions << field + QStringLiteral(" <= ?");
            }
            binds << bound;
        }
    }
    QString sql = blank(masterQry) ? QString() : masterQry;
    if (!conditions.isEmpty())
        sql += (blank(masterwherecl) ? QStringLiteral(" where ") : QStringLiteral(" and ")) +
               conditions.join(QStringLiteral(" and "));
    if (!blank(order))
        sql += QStringLiteral(" order by  ") + order;
    return sql;
}

QString frmdbformPrint::heading2() const
{
    const QString caption = txtrange->text();
    if (blank(caption))
        return QStringLiteral(" ");
    const QString from = txtrangefrom->text();
    const QString to = txtrangeto->text();
    QString out = QLatin1Char(' ') + caption + QStringLiteral("  ");
    if (!blank(from)) {
        out += QStringLiteral("From ") + from.toUpper() + QLatin1Char(' ');
        if (!blank(to))
            out += QStringLiteral(" To ") + to.toUpper();
    } else if (!blank(to)) {
        out += QStringLiteral(" Upto ") + to.toUpper();
    }
    return out;
}

void frmdbformPrint::printreport(QVector<short>& args)
{
    printmyreport(args.value(0));
}

void frmdbformPrint::printmyreport(int PTYPE)
{
    QVariantList binds;
    const QString sql = buildStatement(binds);
    db::Recordset rs;
    common::runReadOnly(sql, common::connectionOr(nullptr), rs, binds, QStringLiteral("frmdbformPrint"));

    reports::ReportDefinition def;
    def.repohd[0] = blank(mastercaption) ? QStringLiteral(" ") : QStringLiteral(" Report on ") + mastercaption;
    def.repohd[1] = heading2();

    reports::ColumnList columns;
    reports::PrintColumnOptions opts;
    opts.grpfl = txtgroupfdselected->text();
    for (int r = 1; r < fgmaintr->rows(); ++r) {
        const QString source = fgmaintr->textMatrix(r, 0);
        if (blank(source))
            continue;
        const QString caption = fgmaintr->textMatrix(r, 1);
        const long length = std::lround(common::toDouble(fgmaintr->textMatrix(r, 2)));
        common::addPrintColumn(columns, blank(caption) ? source : caption, source, QVariant::fromValue(length), opts);
    }
    common::printReport(PTYPE, columns, rs, def);
}
