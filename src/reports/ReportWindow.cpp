#include "reports/ReportWindow.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/LongReport.h"
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <climits>
#include <exception>
#include <sqlite3.h>
#include <thread>

namespace reports {

// The rest of a report read on a link of its own, on a thread of its own:
// the window stays with the clerk while the statement runs.
struct ReportWindow::RestFetch {
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<bool> dropped{false};
    std::atomic<long long> serverPid{0};
    std::atomic<sqlite3*> sqliteHandle{nullptr};
    QString error;   // written before done

    explicit RestFetch(std::function<void(db::Connection&)> read)
    {
        worker = std::thread([this, read = std::move(read), params = gDbConnection->params(),
                              limit = gDbConnection->answerLimit()] {
            try {
                db::Connection link;
                link.setAnswerLimit(limit);
                link.open(params);
                // The handle is given up before the link closes.
                struct Unwatch {
                    std::atomic<sqlite3*>& h;
                    ~Unwatch() { h = nullptr; }
                } unwatch{sqliteHandle};
                if (params.engine == db::Engine::Postgres)
                    serverPid = link.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
                else if (params.engine == db::Engine::Sqlite)
                    sqliteHandle = link.sqliteHandle();
                db::Connection::LongRun longRun(link);
                if (!dropped)
                    read(link);
            } catch (const vb::Error& e) {
                error = e.description();
            } catch (const std::exception& e) {
                error = QString::fromLocal8Bit(e.what());
            }
            done = true;
        });
    }

    // A window that goes stops the statement and waits for its thread.
    ~RestFetch()
    {
        dropped = true;
        while (!done) {
            if (sqlite3* h = sqliteHandle)
                sqlite3_interrupt(h);
            else if (const long long pid = serverPid; pid > 0 && gDbConnection) {
                try {
                    gDbConnection->scalar(QStringLiteral("select pg_cancel_backend(?)"), {pid});
                } catch (const vb::Error&) {
                    // The statement ends with its link then.
                }
            }
            for (int i = 0; i < 20 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        worker.join();
    }
};

namespace {

// How often a turn looks whether the rest has come.
constexpr int kRestPollMs = 50;
// Lines read a turn once the first screen shows: the window stays with the clerk.
constexpr int kLinesPerTurn = 1000;

using ui::named;

int flexAlignment(Qt::Alignment a)
{
    if (!a)
        return ui::FlexGrid::flexAlignGeneral;
    if (a & Qt::AlignRight)
        return ui::FlexGrid::flexAlignRightCenter;
    if (a & Qt::AlignHCenter)
        return ui::FlexGrid::flexAlignCenterCenter;
    return ui::FlexGrid::flexAlignLeftCenter;
}

QDateEdit* newDateEdit(QWidget* parent, const char* name, QDate initial)
{
    auto* d = named(new QDateEdit(parent), name);
    // Dates show and read with English month names, whatever the desk's locale.
    d->setLocale(QLocale::c());
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setDate(initial.isValid() ? initial : QDate::currentDate());
    return d;
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : ui::VqForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ReportWindow::~ReportWindow() = default;

QWidget* ReportWindow::paramStrip()
{
    if (!m_strip) {
        m_strip = named(new QWidget(this), "paramStrip");
        m_stripForm = new QFormLayout(m_strip);
        m_stripForm->setContentsMargins(0, 0, 0, 0);
    }
    return m_strip;
}

void ReportWindow::setParamVisible(QWidget* field, bool visible)
{
    field->setVisible(visible);
    if (m_stripForm)
        if (QWidget* caption = m_stripForm->labelForField(field))
            caption->setVisible(visible);
}

QFormLayout* ReportWindow::stripForm()
{
    paramStrip();
    return m_stripForm;
}

QDateEdit* ReportWindow::addDate(const char* objectName, const QString& caption, QDate initial)
{
    QDateEdit* d = newDateEdit(paramStrip(), objectName, initial);
    stripForm()->addRow(caption, d);
    return d;
}

ReportWindow::DateRange ReportWindow::addDateRange(const char* fromName, const char* toName, const QString& caption,
                                                   QDate from, QDate to)
{
    DateRange r{newDateEdit(paramStrip(), fromName, from), newDateEdit(paramStrip(), toName, to)};
    auto* row = new QHBoxLayout;
    row->addWidget(r.from);
    row->addWidget(new QLabel(QStringLiteral("To"), m_strip));
    row->addWidget(r.to);
    stripForm()->addRow(caption, row);
    return r;
}

QLineEdit* ReportWindow::addCode(const char* objectName, const QString& caption, const common::PickListSource& lookup)
{
    auto* box = named(new QLineEdit(paramStrip()), objectName);
    if (!lookup.table.isEmpty())
        onValidate(box, [box, lookup](bool&) {
            if (!box->text().trimmed().isEmpty())
                box->setText(common::lookupTextCode(box->text(), lookup));
        });
    if (!caption.isNull())
        stripForm()->addRow(caption, box);
    return box;
}

ReportWindow::CodeRange ReportWindow::addCodeRange(const char* fromName, const char* toName, const QString& caption,
                                                   const common::PickListSource& lookup)
{
    CodeRange r{addCode(fromName, QString(), lookup), addCode(toName, QString(), lookup)};
    auto* row = new QHBoxLayout;
    row->addWidget(r.from);
    row->addWidget(new QLabel(QStringLiteral("To"), m_strip));
    row->addWidget(r.to);
    stripForm()->addRow(caption, row);
    return r;
}

QComboBox* ReportWindow::addChoice(const char* objectName, const QString& caption, const QStringList& items,
                                   int current)
{
    auto* c = named(new QComboBox(paramStrip()), objectName);
    c->addItems(items);
    c->setCurrentIndex(current);
    stripForm()->addRow(caption, c);
    return c;
}

QCheckBox* ReportWindow::addCheck(const char* objectName, const QString& caption, bool checked)
{
    auto* c = named(new QCheckBox(caption, paramStrip()), objectName);
    c->setChecked(checked);
    stripForm()->addRow(c);
    return c;
}

QHBoxLayout* ReportWindow::commandRow()
{
    if (!m_commands)
        m_commands = new QHBoxLayout;
    return m_commands;
}

QPushButton* ReportWindow::addCommand(const char* objectName, const QString& caption)
{
    auto* b = named(new QPushButton(caption, this), objectName);
    commandRow()->addWidget(b);
    return b;
}

QPushButton* ReportWindow::addShow(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    connect(b, &QPushButton::clicked, this, [this] { showReport(); });
    return b;
}

QPushButton* ReportWindow::addReset(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    connect(b, &QPushButton::clicked, this, [this] { resetReport(); });
    return b;
}

QPushButton* ReportWindow::addExit(const char* objectName, const QString& caption)
{
    QPushButton* b = addCommand(objectName, caption);
    runtime().setCausesValidation(b, false);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

ui::FlexGrid* ReportWindow::addGrid(const char* objectName)
{
    if (!m_grid) {
        m_grid = named(new ui::FlexGrid(this), objectName);
        m_grid->setFixedCols(0);
    }
    return m_grid;
}

void ReportWindow::setColumns(const ReportColumns& columns)
{
    m_columns = columns;
    ui::FlexGrid& g = *m_grid;
    if (g.rows() > 1)
        g.clear();
    g.setCols(int(columns.size()));
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    for (int c = 0; c < columns.size(); ++c) {
        g.setTextMatrix(0, c, columns[c].caption);
        g.setColWidth(c, columns[c].width);
        g.setColAlignment(c, flexAlignment(columns[c].align));
        g.setCellFontBoldAt(0, c, true);
    }
}

QString ReportWindow::cellText(const ReportColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (column.format.isEmpty())
        return common::toText(value);
    return vb::format(value, column.format);
}

void ReportWindow::fillGrid(const QVector<ReportRow>& rows, bool totals)
{
    ui::FlexGrid& g = *m_grid;
    const int cols = int(m_columns.size());
    g.setRedraw(false);
    g.setRows(1 + int(rows.size()) + (totals ? 1 : 0));
    QVector<double> sums(cols, 0.0);
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < cols && c < rows[i].size(); ++c) {
            g.setTextMatrix(i + 1, c, cellText(m_columns[c], rows[i][c]));
            if (m_columns[c].total)
                sums[c] += common::toDouble(rows[i][c]);
        }
    }
    m_hasTotalsRow = totals;
    if (totals) {
        const int r = g.rows() - 1;
        g.setTextMatrix(r, 0, QStringLiteral("Total"));
        for (int c = 0; c < cols; ++c) {
            if (m_columns[c].total)
                g.setTextMatrix(r, c, cellText(m_columns[c], sums[c]));
            g.setCellFontBoldAt(r, c, true);
        }
    }
    g.setRedraw(true);
}

QVector<QVector<QString>> ReportWindow::gridText() const
{
    QVector<QVector<QString>> out;
    if (!m_grid)
        return out;
    out.resize(m_grid->rows());
    for (int r = 0; r < m_grid->rows(); ++r) {
        out[r].resize(m_grid->cols());
        for (int c = 0; c < m_grid->cols(); ++c)
            out[r][c] = m_grid->textMatrix(r, c);
    }
    return out;
}

void ReportWindow::searchGrid()
{
    if (m_grid)
        common::showGridSearch(m_grid, this, true);
}

controls::PrintFrame* ReportWindow::addPrintFrame(const char* objectName)
{
    if (!m_printFrame) {
        m_printFrame = named(new controls::PrintFrame(this), objectName);
        m_printFrame->setHostForm(this);
        connect(m_printFrame, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    }
    return m_printFrame;
}

void ReportWindow::printreport(QVector<short>& args)
{
    // The print holds the whole report.
    if (!readRest())
        return;
    printGrid(objectName(), args.isEmpty() ? 1 : args.at(0), ReportDefinition());
}

QString ReportWindow::uniqueTableName(const QString& prefix)
{
    // Two prints in one second would otherwise share (and empty) one table.
    static int serial = 0;
    return common::makeTempName(prefix, QString()) + QStringLiteral("_") + QString::number(++serial);
}

QString ReportWindow::printGrid(const QString& prefix, int calltype, ReportDefinition def) const
{
    const QString table = uniqueTableName(prefix);
    db::Connection& c = *gDbConnection;
    QStringList defs, names, marks;
    QList<int> printed;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ReportColumn& col = m_columns[i];
        if (col.printWidth <= 0)
            continue;
        const QString name = col.printName.isEmpty() ? QStringLiteral("c%1").arg(i) : col.printName;
        const bool number = col.total || col.print.total;
        defs << name + QLatin1Char(',') + name
                    + (number ? QStringLiteral(" FLOAT null ") : QStringLiteral(" varchar(254) null "));
        names << name;
        marks << QStringLiteral("?");
        printed << i;
    }
    common::createSessionTable(defs, table, &c);
    c.execute(QStringLiteral("delete from ") + table);
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                        + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // Captions, blank rows and the totals row are no lines of the report.
    const int last = m_grid->rows() - (m_hasTotalsRow ? 1 : 0);
    for (int r = m_grid->fixedRows(); r < last; ++r) {
        bool blank = true;
        for (int col = 0; col < m_grid->cols() && blank; ++col)
            blank = m_grid->textMatrix(r, col).trimmed().isEmpty();
        if (blank)
            continue;
        QVariantList values;
        for (int i : printed) {
            const QString text = m_grid->textMatrix(r, i);
            const ReportColumn& col = m_columns[i];
            values << ((col.total || col.print.total) ? QVariant(common::toDouble(text)) : QVariant(text.trimmed()));
        }
        c.execute(sql, values);
    }
    db::Recordset rs = c.openRecordset(QStringLiteral("select * from ") + table, db::CursorType::Static,
                                       db::LockType::ReadOnly);
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return table;
    }
    ColumnList cols;
    for (int i : printed) {
        const ReportColumn& col = m_columns[i];
        common::addPrintColumn(cols, col.caption, col.printName.isEmpty() ? QStringLiteral("c%1").arg(i) : col.printName,
                               col.printWidth, col.print);
    }
    // The session's print table goes with the report.
    def.DELTABNAME = table;
    common::printReport(calltype, cols, rs, def);
    return table;
}

QHBoxLayout* ReportWindow::footRow()
{
    if (!m_foot)
        m_foot = new QHBoxLayout;
    return m_foot;
}

QVBoxLayout* ReportWindow::reportLayout()
{
    if (m_layout)
        return m_layout;
    m_layout = new QVBoxLayout(this);
    if (m_strip)
        m_layout->addWidget(m_strip);
    m_layout->addLayout(commandRow());
    if (m_grid)
        m_layout->addWidget(m_grid, 1);
    m_layout->addLayout(footRow());
    if (m_printFrame)
        m_layout->addWidget(m_printFrame);
    return m_layout;
}

void ReportWindow::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        firstShown();
    }
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    m_reader.stop();
    m_fetch.reset();
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}

bool ReportWindow::formKeyDown(QKeyEvent* event)
{
    if (m_f3Search && m_grid && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        searchGrid();
        return true;
    }
    if (m_readingKeys && common::readingWindowKey(this, event, m_grid))
        return true;
    return ui::VqForm::formKeyDown(event);
}

bool ReportWindow::readFirstPart(const QString& caption, const std::function<void(db::Connection&)>& first)
{
    m_caption = caption;
    return reports::runReportAside(caption, first);
}

void ReportWindow::showFirstPart()
{
    showPart();
    if (pending())
        m_reader.start();
    else
        showTotals();
}

bool ReportWindow::restFetched()
{
    if (!m_fetch)
        return true;
    while (!m_fetch->done)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const QString error = m_fetch->error;
    m_fetch.reset();
    if (error.isEmpty())
        return true;
    ui::dialogs().msgBox(error);
    return false;
}

bool ReportWindow::readTurn()
{
    if (!pending())
        return false;
    if (m_fetch && !m_fetch->done) {
        m_reader.start(kRestPollMs);
        return true;
    }
    if (!restFetched())
        return false;
    if (auto read = restRead()) {
        m_fetch = std::make_shared<RestFetch>(std::move(read));
        m_reader.start(kRestPollMs);
        return true;
    }
    // A thousand lines or so a turn: the window stays with the clerk.
    partRead()(*gDbConnection, kLinesPerTurn);
    showPart();
    if (pending())
        return true;
    showTotals();
    return false;
}

bool ReportWindow::readRest()
{
    if (!pending())
        return true;
    m_reader.stop();
    if (!restFetched())
        return false;
    const bool ended = reports::runReportAside(m_caption, [read = partRead()](db::Connection& link) { read(link, INT_MAX); });
    showPart();
    if (ended && !pending())
        showTotals();
    else
        m_reader.start(0);
    return ended;
}

void ReportWindow::stopReading()
{
    m_reader.stop();
    m_fetch.reset();
}

}  // namespace reports
