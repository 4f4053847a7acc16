#pragma once
// The item side of every store document window: the Items and Other
// Information tabs, the line grid with its columns, the totals under it and
// the four cell editors floated over it. The issue, receipt, job-work and
// transfer windows are built on it; what differs between their kinds (column
// widths, amounts, rates, the number formats of a cell) the window passes in.
#include "common/refusal.h"
#include "documents/storedocs/docgrid.h"
#include "posting/stockcheck.h"

#include <QDate>

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

struct BatchDetail;
namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace storedocs {

// The columns and orders of a List of documents; a window's list may show others.
struct DocListOf {
    QString columns = QStringLiteral("bILLNO,storedate,acode");
    QString orders;
    QString tagName = QStringLiteral("frmstorelist");
    QString value = QStringLiteral("XX");
};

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
    // The line grid alone (fg1), for a window that lays out its own totals
    // and editors; the balance labels are the window's to set.
    ui::FlexGrid* buildGrid(QWidget* parent);

    // Where each part of a line stands in the grid; -1: the grid has none.
    // The family's own columns unless a window with a grid of its own says.
    struct Layout {
        int code = cCode, desc = cDesc, batch = cBatch, expiry = cExpiry, qty = cQty, rate = cRate, unit = cUnit,
            amt = cAmt, tax = cTax, group = cGroup, batchWise = cBatchWise, indent = cIndent;
    };
    void useLayout(const Layout& at) { m_at = at; }
    const Layout& layout() const { return m_at; }

    // A blank grid of one empty line under the captions.
    void loadColumns(const Column (&cols)[colCount]);

    // A line's rate into its cell, shown by rateShown (as the number itself
    // when unset); the line holds the rate itself, so a rate shown rounded is
    // never worked or saved as its rounded text. Text that is no number goes
    // in as it is.
    void setRateText(int row, const QString& text);
    // The rate the row holds: the one put in while its cell still shows it,
    // else the cell's text (a rate typed over it).
    double rateOf(int row) const;
    std::function<QString(double)> rateShown;
    // A line's amount as its cell shows it (the number itself when unset).
    std::function<QString(double)> amountShown;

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
    // number (when rates are typed), a batch-wise item without its batch
    // (when batchRequired), an expiry before the document's date (on lines
    // with a batch, or with an expiry when expiryByBatch is false).
    struct LineFault {
        int row = -1;
        int col = -1;
        QString text;
    };
    std::optional<LineFault> lineFault(const QDate& docDate, bool ratesTyped, bool expiryByBatch,
                                       bool batchRequired = true) const;

    // A refused save, after its rollback: the text once, and the cursor on
    // the place the refusal names (a box of the window, else the line: the
    // shortage's when there is one), at the line's quantity. rows: the grid
    // row of each document line. False when no place was named.
    bool showRefusal(QWidget* window, const QString& text, common::RefusalPlace place,
                     const std::optional<posting::StockShortage>& shortage, const QList<int>& rows) const;

    // Esc and the close box of a window with an entry open ask before what
    // was typed goes (No the default); true when the window may close.
    static QString leaveQuestion();
    // question: the kind's own words, the family's when empty.
    static bool mayLeave(bool entryOpen, const QString& question = QString());

    // The pick lists of the browse and receipt commands: a document of the
    // kind in the login store (List), and an issue from the store given to
    // the login store that no receipt (of receiptTc, any when blank) holds.
    using ListOf = DocListOf;
    static QString chooseDocument(const QString& table, const QString& tc, const ListOf& list = ListOf());
    static QString chooseIssue(const QString& fromStore, const QString& receiptTc);

    // The party box left: its code looked up in table (the list of listQuery
    // when it is no code there) and the party's name beside it (the code
    // when it has none).
    static void lookupParty(QLineEdit* box, QLabel* name, const QString& table, const QString& listQuery);

    // The name and balance of the row's item in the login store, leaving
    // out the document's own lines.
    void showItemBalance(int row, const QString& billNo, const QString& tc);

    // How a window's lines take the items typed or picked: the rate cell of
    // a new line (nullopt leaves it as it is), whether the first line takes
    // the item's group, whether its quantity starts at 0, and what follows
    // on each line that took an item (the batch choice, the balance).
    struct ItemTaking {
        std::function<std::optional<QString>(const QString& code)> rate;
        bool groupOnFirst = true;
        bool zeroQty = false;
        std::function<void(int row)> taken;
    };
    // The item typed on a row, or the items picked in the list: the row's
    // code and name (its batch and expiry cleared when the item changes),
    // every further item picked on a new line at the end. False when
    // nothing was chosen.
    bool takeItems(int row, const QString& typed, const ItemTaking& how);

    // The batch window for the row's item, and what it chose into the row:
    // the batch, the rate the window values it at, the expiry (yellow when
    // there is none; the zero date's text, or blank when unreadableBlank, for
    // a batch whose expiry cannot be read), the item, its name, quantity 0.
    void chooseBatchFor(int row, const QString& tc, const QString& billNo, QWidget* parent,
                        const std::function<QString(const BatchDetail&)>& rate, bool unreadableBlank);
    // What a batch brings to its row, chosen or typed: its number, the rate
    // the window values it at and its expiry, as the batch choice gives them.
    void putBatch(int row, const BatchDetail& b, const std::function<QString(const BatchDetail&)>& rate,
                  bool unreadableBlank);

    // A batch typed into the batch cell of a row kept by batch, other than the
    // batch the cell holds: the store's batch of that number for the row's
    // item brings its rate and expiry as a chosen one does. A number the
    // store holds no batch of for the item is said so; an issue refuses it
    // (false: the editor keeps the text), a receipt takes it as a new batch
    // whose expiry is typed.
    struct BatchTaking {
        QString tc;
        QString billNo;
        bool issue = false;
        bool unreadableBlank = false;
        std::function<QString(const BatchDetail&)> rate;
    };
    bool takeTypedBatch(int row, const QString& typed, const BatchTaking& how);
    // The batch editor's own check: on an issue (as how gives the kind of
    // the moment) a batch typed that the store holds none of for the row's
    // item is refused with the message before the cell takes it. editedCell
    // gives the cell the editor was opened on, how the taking for its row.
    void checkTypedBatches(std::function<std::pair<int, int>()> editedCell, std::function<BatchTaking(int row)> how);
    static QString noSuchBatchMessage(const QString& item, const QString& batch);

    // F6: after a Yes, the row is emptied and marked red. True when it was.
    bool clearCurrentRow();

    // The editor of the current cell: text for code and batch, date for
    // the expiry (none for an issue, whose expiry is its batch's: Enter
    // walks on to the quantity), qtyEditor for the quantity, the number box
    // for the rate and, when taxTyped, the tax. Null: nothing to type.
    QWidget* editorAt(int keyAscii, bool issue, bool taxTyped, QWidget* qtyEditor) const;
    // After a cell of row r, column c took its value: on to the next cell to
    // type. An issue's expiry is its batch's own, so it is passed; the tax is
    // a stop when taxTyped; a line of an item kept without batches goes from
    // its code to its quantity when skipUnbatched.
    void moveOn(int r, int c, bool issue, bool taxTyped, bool skipUnbatched);
    // The balance and totals of a blank document.
    void blankTotals();

    // The editor that is open, if any, and all of them hidden.
    QWidget* openEditor() const;
    void hideEditors();

    // The editor just floated over (row, col) by keyAscii: noted, so its
    // commit can tell a cell left as it was from one typed into.
    void noteOpened(QWidget* editor, int row, int col, int keyAscii);
    // The open editor holds what the cell held and nothing was typed into
    // it (opened by a space, Backspace, Enter or a key the box cannot take):
    // its commit changes no cell of the line.
    bool leftAsItWas(QWidget* editor) const;
    // The cell the open editor was floated over; -1 when none is noted.
    int openedRow() const { return m_opened ? m_openedRow : -1; }
    int openedCol() const { return m_opened ? m_openedCol : -1; }
    // The cursor onto a cell a check names, its page brought forward and
    // the grid given the focus, wherever the clerk stood.
    void focusNamedCell(int row, int col);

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
    Layout m_at;
    // What the editor opened last held, and whether a key was typed into it.
    QPointer<QWidget> m_opened;
    int m_openedRow = -1;
    int m_openedCol = -1;
    QString m_openedText;
    bool m_openedTyped = false;
    // A batch typed on a row kept by batch that is not the batch it holds.
    bool isTypedBatch(int row, const QString& typed) const;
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
        if (cell(r, m_at.code).trimmed().isEmpty())
            continue;
        Line l;
        l.code = cell(r, m_at.code).trimmed();
        l.name = cell(r, m_at.desc);
        l.batch = cell(r, m_at.batch).trimmed();
        l.expiry = readDate(cell(r, m_at.expiry));
        l.qty = number(cell(r, m_at.qty));
        l.rate = rateOf(r);
        l.amt = number(cell(r, m_at.amt));
        l.unit = cell(r, m_at.unit).trimmed();
        l.group = cell(r, m_at.group).trimmed();
        l.batchWise = number(cell(r, m_at.batchWise)) > 0;
        l.indentNo = cell(r, m_at.indent).trimmed();
        l.taxP = number(cell(r, m_at.tax));
        out.append(l);
        if (rows)
            rows->append(r);
    }
    return out;
}

template <class Line>
void DocItems::putLine(int row, const Line& l)
{
    setCell(row, m_at.code, l.code);
    setCell(row, m_at.desc, l.name);
    setCell(row, m_at.batch, l.batch);
    setCell(row, m_at.expiry, l.expiry.date() >= QDate(1980, 1, 1) ? dateText(l.expiry) : QString());
    setCell(row, m_at.qty, plainNumber(l.qty));
    setCell(row, m_at.rate, plainNumber(l.rate));
    setCell(row, m_at.unit, l.unit);
    setCell(row, m_at.amt, plainNumber(l.amt));
    setCell(row, m_at.tax, plainNumber(l.taxP));
    setCell(row, m_at.group, l.group);
    setCell(row, m_at.batchWise, l.batchWise ? QStringLiteral("1") : QStringLiteral("0"));
    setCell(row, m_at.indent, l.indentNo);
}

} // namespace storedocs
