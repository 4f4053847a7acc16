#pragma once
// The item side of every store document window: the Items and Other
// Information tabs, the line grid with its columns, the totals under it and
// the four cell editors floated over it. The issue, receipt, job-work and
// transfer windows are built on it; what differs between their kinds (column
// widths, amounts, rates, the number formats of a cell) the window passes in.
#include "documents/storedocs/docgrid.h"

#include <QDate>

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace storedocs {

class DocItems : public DocCols {
public:
    struct Column {
        const char* head;
        int width;       // twips; 0 hides
        bool left = false;
    };

    // Builds the tabs, grid, totals and editors as children of owner (the
    // editors float over the grid, so they belong to the window). The total
    // quantity label takes qtyName as its name.
    QTabWidget* buildItems(QWidget* owner, const QString& qtyName);

    // A blank grid of one empty line under the captions.
    void loadColumns(const Column (&cols)[colCount]);

    // The lines the grid holds (rows with a code), and the grid row of each.
    template <class Line>
    QList<Line> lines(QList<int>* rows = nullptr) const;
    // One line into a grid row: every cell as stored; qty, rate and tax in
    // their plain form, for the window to show in its own.
    template <class Line>
    void putLine(int row, const Line& l);

    struct Totals {
        int count = 0;
        double qty = 0;
        double gross = 0;
    };
    // Each line's amount (from its quantity and rate) into its cell, summed.
    Totals sumLines(const std::function<double(double qty, double rate)>& amount);
    void showTotals(const Totals& t, const QString& qtyText, double gross);

    // The first line the save may not take, in grid order: a rate that is no
    // number (when rates are typed), a batch-wise item without its batch, an
    // expiry before the document's date (on lines with a batch, or with an
    // expiry when expiryByBatch is false).
    struct LineFault {
        int row = -1;
        int col = -1;
        QString text;
    };
    std::optional<LineFault> lineFault(const QDate& docDate, bool ratesTyped, bool expiryByBatch) const;

    // Esc and the close box of a window with an entry open ask before what
    // was typed goes (No the default); true when the window may close.
    static QString leaveQuestion();
    static bool mayLeave(bool entryOpen);

    // The pick lists of the browse and receipt commands: a document of the
    // kind in the login store (List), and an issue from the store given to
    // the login store that no receipt (of receiptTc, any when blank) holds.
    static QString chooseDocument(const QString& table, const QString& tc);
    static QString chooseIssue(const QString& fromStore, const QString& receiptTc);

    // The name and balance of the row's item in the login store, leaving
    // out the document's own lines.
    void showItemBalance(int row, const QString& billNo, const QString& tc);

    // F6: after a Yes, the row is emptied and marked red. True when it was.
    bool clearCurrentRow();

    // The editor of the current cell: text for code and batch, date for
    // the expiry (none for an issue, whose expiry is its batch's: Enter
    // walks on to the quantity), qtyEditor for the quantity, the number box
    // for the rate and, when taxTyped, the tax. Null: nothing to type.
    QWidget* editorAt(int keyAscii, bool issue, bool taxTyped, QWidget* qtyEditor) const;
    // The editor that is open, if any, and all of them hidden.
    QWidget* openEditor() const;
    void hideEditors();

    QTabWidget* tab1 = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblItemName = nullptr;
    QLabel* lblItemBal = nullptr;
    QLabel* lblitems = nullptr;
    QLabel* lblqty = nullptr;
    QLineEdit* tamt = nullptr;
    QLineEdit* tnet = nullptr;
    QLineEdit* Text1 = nullptr;
    QDateEdit* zuDate2 = nullptr;
    controls::zuTextBox* zutxtqty = nullptr;
    controls::zuTextBox* zuTextBox1 = nullptr;

private:
    int rowCount() const;
    static double number(const QString& text);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
};

template <class Line>
QList<Line> DocItems::lines(QList<int>* rows) const
{
    QList<Line> out;
    for (int r = 1; r < rowCount(); ++r) {
        if (cell(r, cCode).trimmed().isEmpty())
            continue;
        Line l;
        l.code = cell(r, cCode).trimmed();
        l.name = cell(r, cDesc);
        l.batch = cell(r, cBatch).trimmed();
        l.expiry = readDate(cell(r, cExpiry));
        l.qty = number(cell(r, cQty));
        l.rate = number(cell(r, cRate));
        l.amt = number(cell(r, cAmt));
        l.unit = cell(r, cUnit).trimmed();
        l.group = cell(r, cGroup).trimmed();
        l.batchWise = number(cell(r, cBatchWise)) > 0;
        l.indentNo = cell(r, cIndent).trimmed();
        l.taxP = number(cell(r, cTax));
        out.append(l);
        if (rows)
            rows->append(r);
    }
    return out;
}

template <class Line>
void DocItems::putLine(int row, const Line& l)
{
    setCell(row, cCode, l.code);
    setCell(row, cDesc, l.name);
    setCell(row, cBatch, l.batch);
    setCell(row, cExpiry, l.expiry.date() >= QDate(1980, 1, 1) ? dateText(l.expiry) : QString());
    setCell(row, cQty, plainNumber(l.qty));
    setCell(row, cRate, plainNumber(l.rate));
    setCell(row, cUnit, l.unit);
    setCell(row, cAmt, plainNumber(l.amt));
    setCell(row, cTax, plainNumber(l.taxP));
    setCell(row, cGroup, l.group);
    setCell(row, cBatchWise, l.batchWise ? QStringLiteral("1") : QStringLiteral("0"));
    setCell(row, cIndent, l.indentNo);
}

} // namespace storedocs
