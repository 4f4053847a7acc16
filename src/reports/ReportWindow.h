#pragma once
// The base of the report windows. A report window states its title, its
// parameters, its columns and the routine that reads its rows; the base owns
// the parameter strip, Show / Reset / Exit, the grid filled from the column
// table (with a totals row when asked), F3 search on the grid, the print
// frame with its outputs, and the reading of long reports in parts.
//
// Every control is made by one call that takes its object name (and its
// caption), so a window keeps the names its tests and its menu rely on; the
// subclass keeps the typed pointers the calls return and reads them into its
// own parameter struct. Nothing is laid out until reportLayout() is called:
// a window with a layout of its own places the controls itself.
#include "common/codelookup.h"
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"
#include "reports/ReportModel.h"
#include "reports/salereg/PartReading.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// The controls a report window holds: its kinds' headers need not declare them again.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace controls { class zuTextBox; }
namespace db { class Connection; }
namespace ui { class FlexGrid; }

namespace reports {

struct ReportDefinition;

// One column of the report grid.
struct ReportColumn {
    ReportColumn() = default;
    // A column of the grid alone, written as a row of its table.
    ReportColumn(QString caption_, int width_, Qt::Alignment align_ = {}, QString format_ = QString(),
                 bool total_ = false)
        : caption(std::move(caption_)), width(width_), align(align_), format(std::move(format_)), total(total_)
    {
    }
    QString caption;
    int width = 1500;                    // twips; 0 hides the column
    Qt::Alignment align = {};            // none: the grid's own (numbers right, texts left)
    QString format;                      // vb::format pattern of the value; empty: its text
    bool total = false;                  // summed into the totals row
    QString printName;                   // its field in the print table; empty: c<index>
    int printWidth = 0;                  // characters in the print; 0: leave it out of the print
    PrintColumnOptions print;            // its options in the print (a total column prints as a number)
};
// A column of the grid alone, the print's fields left as they default.
ReportColumn reportColumn(const QString& caption, int width, Qt::Alignment align = {}, const QString& format = QString(),
                          bool total = false);
using ReportColumns = QVector<ReportColumn>;
// One row as the core routine gives it, one value a column.
using ReportRow = QVector<QVariant>;

class ReportWindow : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit ReportWindow(QWidget* parent = nullptr);
    ~ReportWindow() override;

    // --- parameter strip: each call adds one captioned row and returns the control.
    QDateEdit* addDate(const char* objectName, const QString& caption, QDate initial);
    struct DateRange {
        QDateEdit* from = nullptr;
        QDateEdit* to = nullptr;
    };
    DateRange addDateRange(const char* fromName, const char* toName, const QString& caption, QDate from, QDate to);
    // A code box; with a lookup (table set), leaving it with a code that is
    // not in the list offers the list.
    QLineEdit* addCode(const char* objectName, const QString& caption,
                       const common::PickListSource& lookup = common::PickListSource());
    struct CodeRange {
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
    };
    CodeRange addCodeRange(const char* fromName, const char* toName, const QString& caption,
                           const common::PickListSource& lookup = common::PickListSource());
    QComboBox* addChoice(const char* objectName, const QString& caption, const QStringList& items, int current = 0);
    QCheckBox* addCheck(const char* objectName, const QString& caption, bool checked = false);
    // The strip's widget (made on the first call; laid out by reportLayout()).
    QWidget* paramStrip();
    // Shows or hides a field of the strip with its caption.
    void setParamVisible(QWidget* field, bool visible);

    // --- commands: Show runs showReport(), Reset resetReport(), Exit closes
    // without validating the field being left.
    QPushButton* addShow(const char* objectName, const QString& caption = QStringLiteral("&Show"));
    QPushButton* addReset(const char* objectName, const QString& caption = QStringLiteral("&Reset"));
    QPushButton* addExit(const char* objectName, const QString& caption = QStringLiteral("E&xit"));
    // A command of the window's own in the same row.
    QPushButton* addCommand(const char* objectName, const QString& caption);

    // --- grid
    // The report grid (made on the first call with that object name).
    ui::FlexGrid* addGrid(const char* objectName);
    ui::FlexGrid* reportGrid() const { return m_grid; }
    // The column table: captions in row 0 (bold), widths, alignments, and
    // one blank row under them.
    void setColumns(const ReportColumns& columns);
    const ReportColumns& columns() const { return m_columns; }
    // The rows under the captions, each value through its column's format;
    // with totals, a last row "Total" with the sums of the total columns
    // (not printed: the print makes its own).
    void fillGrid(const QVector<ReportRow>& rows, bool totals = false);
    // A value as its column shows it.
    static QString cellText(const ReportColumn& column, const QVariant& value);
    // The grid as the print reads it, row 0 the captions.
    QVector<QVector<QString>> gridText() const;

    // --- search: F3 opens the search-on-grid form over the report grid
    // (a window whose grid searches as it is typed in turns it off).
    void searchGrid();
    void setF3Search(bool on) { m_f3Search = on; }
    // True while parts of the report shown are still to be read.
    bool reading() const { return pending(); }

    // Enter moves on outside the grid, key macros expand and Esc closes.
    void setReadingKeys(bool on) { m_readingKeys = on; }

    // --- for a window with a layout of its own: the command row in a widget
    // of its own (made on the first call), to be placed where the window
    // wants it; reportLayout() then leaves it where it was put.
    QWidget* commandBar();
    // The lines read a turn once the first screen of a run shows (0: the base's own).
    void setLinesPerTurn(int lines) { m_linesPerTurn = lines; }
    // A modal dialog its caller owns (on the stack, or deleted after its
    // answer is read) stays when it closes; other windows go.
    void setDeleteOnClose(bool on);
    // The strip's store code box with the store's name beside it: leaving
    // the box picks the store from the list (its caption listCaption) and
    // names it; with holdWhenBlank the focus stays while no store is picked.
    struct StoreField {
        QLineEdit* code = nullptr;
        QLabel* name = nullptr;
    };
    StoreField addStore(const char* codeName, const char* nameName, const QString& caption,
                        const QString& listCaption, bool holdWhenBlank = false);
    // The hidden panel of print widths that F5 shows and hides from wherever
    // the focus is, with its hint in the row under the grid. Each box: where
    // its pointer goes, its name, its caption and its first value; the
    // widths are whole characters unless decimals says otherwise.
    struct WidthPanelBox {
        controls::zuTextBox** box;
        const char* name;
        const char* caption;
        const char* value = nullptr;
    };
    QGroupBox* addWidthPanel(const char* objectName, const QString& caption, std::initializer_list<WidthPanelBox> boxes,
                             const QString& hint = QStringLiteral("F5: Adjust Widths"), int decimals = 0);
    QGroupBox* printWidthPanel() const { return m_widthPanel; }
    // The standard layout with the width panel under the grid; while the
    // grid is hidden its spare height goes below, so the commands stay under
    // the fields.
    QVBoxLayout* widthPanelLayout();
    // --- accounts windows' pieces
    // A captioned strip row holding any widget (reparented to the strip); the widget back.
    template <class W>
    W* addField(W* widget, const QString& caption)
    {
        addFieldRow(widget, caption);
        return widget;
    }
    // The display format of the strip's dates, for a window that shows them
    // its own way (called once its dates are on the strip).
    void setDateFormat(const QString& format);
    // A grid with no caption row: the columns' widths and alignments only,
    // the rows from row 0 (the grid made by addGrid first).
    void setColumnsWithoutCaptions(const ReportColumns& columns);
    // The rows from row 0 under setColumnsWithoutCaptions(), each value
    // through its column's format; no rows leave the grid empty.
    void fillGridWithoutCaptions(const QVector<ReportRow>& rows);

    // --- print: the frame calls printreport(); by default the grid's rows
    // go through printGrid().
    controls::PrintFrame* addPrintFrame(const char* objectName);
    controls::PrintFrame* printFrame() const { return m_printFrame; }
    void printreport(QVector<short>& args) override;
    // The grid's rows that hold a value (captions and blank rows left out)
    // into a print table of the session named from prefix, printed with the
    // columns that have a printWidth and the heads and feet of def; without
    // rows, says so and prints nothing. The table's name (the report drops it).
    QString printGrid(const QString& prefix, int calltype, ReportDefinition def) const;
    // A print-table name of the prefix that no earlier call of this session gave.
    static QString uniqueTableName(const QString& prefix);

    // The standard layout: strip, commands, grid, totals row, print frame.
    // Controls added later to the strip or the commands row still show.
    QVBoxLayout* reportLayout();
    // The row under the grid, for the window's own totals and notes.
    QHBoxLayout* footRow();

protected:
    // Show and Reset.
    virtual void showReport() {}
    virtual void resetReport() {}
    // Called once, when the window is first shown (a report that runs as it
    // opens runs here).
    virtual void firstShown() {}
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // --- reading in parts (optional): the first screen is read at Show,
    // the rest on later turns of the event loop, one statement of it on a
    // link of its own while the window goes on. The subclass holds the run.
    using PartRead = std::function<void(db::Connection&, int)>;
    // What reads the run's next lines (at least n; INT_MAX: all the rest).
    virtual PartRead partRead() const { return {}; }
    // What reads the rest's one statement aside (empty when there is none).
    virtual std::function<void(db::Connection&)> restRead() const { return {}; }
    virtual bool pending() const { return false; }
    // The three above for a subclass whose run is shared with the reads aside.
    template <typename Run>
    static PartRead partReadOf(const std::shared_ptr<Run>& run)
    {
        return [run](db::Connection& c, int lines) { run->readMore(c, lines); };
    }
    template <typename Run>
    static std::function<void(db::Connection&)> restReadOf(const std::shared_ptr<Run>& run)
    {
        if (!run || !run->restToRead())
            return {};
        return [run](db::Connection& c) { run->readRest(c); };
    }
    template <typename Run>
    static bool pendingOf(const std::shared_ptr<Run>& run)
    {
        return run && !run->done();
    }
    // Shows the rows read since the last call; the totals once all are in.
    virtual void showPart() {}
    virtual void showTotals() {}
    // Reads a new run's first screen on a link aside, with progress and
    // Cancel; false when the read was cancelled or failed (told).
    bool readFirstPart(const QString& caption, const std::function<void(db::Connection&)>& first);
    // Shows the run's first screen; the rest follows on the timer.
    void showFirstPart();
    // Reads what is left at once (before a print); false when cancelled or failed.
    bool readRest();
    void stopReading();

private:
    struct RestFetch;
    bool readTurn();
    // Waits for the rest being read aside; false when its read failed.
    bool restFetched();
    QFormLayout* stripForm();
    void addRangeRow(const QString& caption, QWidget* from, QWidget* to);
    QHBoxLayout* commandRow();

    QWidget* m_strip = nullptr;
    QFormLayout* m_stripForm = nullptr;
    QHBoxLayout* m_commands = nullptr;
    QHBoxLayout* m_foot = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ui::FlexGrid* m_grid = nullptr;
    controls::PrintFrame* m_printFrame = nullptr;
    ReportColumns m_columns;
    bool m_hasTotalsRow = false;
    bool m_f3Search = true;
    bool m_readingKeys = false;
    bool m_loaded = false;
    QWidget* m_commandBar = nullptr;
    int m_linesPerTurn = 0;   // 0: the base's own

    QGroupBox* m_widthPanel = nullptr;
    QFormLayout* m_widthForm = nullptr;
    bool widthPanelKey(QKeyEvent* event);
    // accounts windows' pieces
    void addFieldRow(QWidget* widget, const QString& caption);
    std::shared_ptr<RestFetch> m_fetch;
    QString m_caption;
    PartReader m_reader{this, QStringLiteral("ReportWindow.readTurn"), [this] { return readTurn(); }};
};

}  // namespace reports
