#pragma once
// The search windows of the patient billing base (patients by OPD card or
// registration number, payment documents): a frame "Search Parameters" of
// filters, a date window, a sort box, F2: Show and Esc: Cancel, and a
// results grid whose current row Enter or a double click chooses. Typed
// values reach the statement only as bound values.
#include "platform/ui/VqForm.h"

#include <QDateTime>
#include <QList>
#include <QVariantList>
#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui { class FlexGrid; }
namespace db { class Connection; }

namespace vqCOMMON {

// A where clause with its bound values.
struct BoundWhere {
    QString sql;
    QVariantList binds;
    void add(const QString& condition, const QVariantList& values = {});
    // column like 'text%' / '%text%', when the text is not blank.
    void beginsWith(const QString& column, const QString& text);
    // The same, worded so that an index on the column serves it: a plain
    // word of letters and digits also bounds the column from both sides
    // (the engines compare text without regard to case).
    void beginsWithIndexed(const QString& column, const QString& text);
    void contains(const QString& column, const QString& text);
    void containsAny(const QStringList& columns, const QString& text);
};

// The moments a date window covers: from its first day at 00:00 to before
// the day after its last.
struct DateWindow {
    QDateTime from;
    QDateTime until;   // exclusive
};

class SearchDialogBase : public ui::VqForm {
    Q_OBJECT
public:
    explicit SearchDialogBase(QWidget* parent = nullptr);
    ~SearchDialogBase() override;

    bool showCancel = false;
    bool quit = false;

    // Runs the search (F2, Show).
    void search();
    // Takes the current grid row as the choice.
    void selectRow();
    ui::FlexGrid* grid() const { return fg1; }
    // The window of the date options; nothing for "Don't Remember".
    std::optional<DateWindow> dateWindow() const;

protected:
    // The statement and its values.
    virtual void buildQuery(QString& sql, QVariantList& binds) const = 0;
    // Headings, widths and formats of the grid once the rows are in.
    virtual void updtgrid() = 0;
    // The column whose cell is the choice, and where it goes.
    virtual int keyColumn() const = 0;
    virtual void setResult(const QString& value) = 0;
    // The rows start under a blank row (patients) or right under the headings.
    virtual bool blankRowFirst() const { return true; }
    // A search that finds nothing clears the grid (receipts) or keeps it.
    virtual bool clearBeforeSearch() const { return false; }
    // The connection the search runs on.
    virtual db::Connection& searchConnection() const;
    // Runs after every search, with or without rows.
    virtual void afterSearch() {}
    // On (true) right before the statement runs, off once it has run or failed.
    virtual void searching(bool on) { Q_UNUSED(on); }
    // How far back "Within a week", "a month" and "a year" reach, in days.
    int m_periodDays[3] = {7, 30, 366};

    // Adds a labelled box to the filter frame.
    QLineEdit* addBox(const char* name, const char* caption);
    QComboBox* addCombo(const char* name, const char* caption, const QStringList& items, bool editable);
    // Adds a frame of options; the first listed is chosen unless chosen is given.
    QGroupBox* addOptions(const QString& caption, const QList<QPair<const char*, const char*>>& options,
                          const char* chosen = nullptr);
    void finishLayout(const QString& heading, const QString& hint);
    bool option(const char* name) const;
    QString boxText(const char* name) const;
    // The stored values of the rows found, by grid row.
    QVariant rawValue(int row, int col) const;
    // Shows a date value as "dd/MMM/yy"; blank stays blank.
    static QString dateText(const QVariant& v);
    // Formats the cells of the rows found (after the grid took them).
    void formatDates(const QList<int>& columns);
    // The address cell (line 1, line 2, city) and the phone cell (phone 1,
    // phone 2, mobile) each on their lines; a row grows with its lines.
    void joinAddressAndPhone(int addrCol, int phoneCol);
    // Headings and widths (twips; -1 the grid's default), column by column.
    void setColumns(const QList<QPair<const char*, int>>& columns);
    // The visit-date and panel conditions the patient searches share.
    void addPanelCondition(BoundWhere& w) const;

    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QComboBox* sortcombo;
    QGroupBox* fraDates;

    // A box and its caption, two to a line.
    void place(QWidget* box, const char* caption);
    QGroupBox* paramsFrame() const { return fraParams; }
    // Adds a button beside Show and Cancel.
    void addButton(QPushButton* button);
    // Adds a button beside the hint under the grid.
    void addHintButton(QPushButton* button);

private:
    void fillGrid();
    void sortOn(int col);
    void highlight(bool on);

    QGroupBox* fraParams;
    QGridLayout* m_params;
    int m_next = 0;
    QLabel* m_heading;
    QLabel* m_hint;
    QDateEdit* tdatefrom;
    QDateEdit* tdateto;
    QPushButton* cmdshow;
    QPushButton* cmdcancel;
    ui::FlexGrid* fg1;
    QList<QPushButton*> m_buttons;
    QList<QPushButton*> m_hintButtons;
    QList<QString> m_fields;
    QList<QVariantList> m_rows;
    int m_lit = -1;
    int m_litCol = -1;
};

} // namespace vqCOMMON
