#pragma once
// Working state of one store document text print, shared by its phases.
#include "platform/db/Recordset.h"
#include "prints/text/spaceset.h"
#include "prints/text/textcells.h"
#include "prints/text/storedocprint.h"
#include "reports/PagePrinter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace textprint { class repwin; }

namespace textprint::detail {

// A row read by column name: a missing row or column reads as Null.
struct RowReader {
    db::Recordset rs;
    bool present() const { return rs.isOpen() && !rs.eof(); }
    QVariant value(const QString& name) const;
    double num(const QString& name) const;
    int whole(const QString& name) const;
    QString text(const QString& name, const QString& def = {}) const;
    QDate date(const QString& name) const;   // null for no date
};

// The page printer of a text document: the caller's own, or a new report
// window (preview) or text printer set to the layout's margins and page
// length (bottom margin only when the layout gives one), line skipping on.
reports::PagePrinter* makeTextPrinter(const RowReader& layout, bool preview, reports::PagePrinter* given,
                                      std::unique_ptr<reports::PagePrinter>& owned, bool withBottomMargin = false);

// A value of the data, padded, marked so that no template reads it.
QString field(const QVariant& value, int width);
QString boldCaption(const QString& text, int width);
QString dateText(const QDate& d);

struct Engine : ColumnFields {
    DocProfile profile;
    PrintCall& call;
    bool isOrder() const { return profile.kind == DocKind::Order; }
    bool isReturn() const { return profile.kind == DocKind::PurchaseReturn; }
    bool isPending() const { return profile.kind == DocKind::PendingGrn; }
    // Prints of the goods receipt family: the bill and the pending receipt.
    bool isReceipt() const { return profile.kind == DocKind::PurchaseBill || isPending(); }

    std::unique_ptr<reports::PagePrinter> owned;
    reports::PagePrinter* pp = nullptr;

    RowReader layout;
    RowReader header;
    RowReader party;
    db::Recordset lines;

    // Layout values of the set-up.
    int Items = 0;
    QString INVOICEAS;
    int paddr = 0, showTotal = 0, showdisamt = 0, transtp = 0, narr = 0;
    double showtotamt = 0;
    QString showunitas, showtotalas, qtypackas, tpas, lrpas, wtas, showcodeas, showdescas, showrateas;
    double showqpack = 0, showextraqty = 0;
    bool showtransdet = false, hidert = false, hideamt = false;
    int printstyle = 0;

    // Header and party values.
    QString taxCaption;
    QString inputTaxText, inputTaxLine, payableAt;   // purchase return
    QString userName;
    QDate storeDate;

    // Party block lines.
    QString docLine, nameLine, supBillLine, gateLine, addr[4], cstLine, dlLine, lstLine, tinLine, challanLine,
        orderLine, poLine, againstChallanLine;

    // Column plan.
    QString sep = QStringLiteral(" ");
    int pageWidth = 0;
    int descBase = 0;
    QString prefix, suffix;
    QString captionLine;
    bool noDiscount = true;
    bool expShown = false, batchShown = false, mrpShown = false;

    // Line body results.
    double amountTotal = 0;
    double amountFieldTotal = 0;
    double quantityTotal = 0;   // of the printed qty column
    int pageItems = 0;
    bool retryCompressed = false;

    Engine(const DocProfile& p, PrintCall& c) : profile(p), call(c) {}

    bool run();
    void chooseLayoutCode();
    QString documentName() const;   // for the messages of a missing layout
    bool readLayout();
    void makePrinter();
    void printStyle();
    void readHeader();
    bool openLines();
    void composeParty();
    bool columnPlan();
    bool pageFrame();
    void lineBody();
    void closingBlock();
    void gatePassBlock();
    // Purchase return: its heading lines, bill heads and discount block.
    void returnBillHeads(int labelWidth, int amountWidth);
    void returnDiscountBlock(int labelWidth, int amountWidth);
    void returnTransportLines();
    bool columnMatches(const QString& key, const QString& code) const;
    // Column plan pieces the store document and issue prints share: whether any
    // line has a discount (noDiscount); the rate, quantity and amount columns
    // (a wider quantity narrows desc); the description's width, or false
    // after offering the compressed font when the columns leave it none.
    // A column shown at width or hidden (no width, no separator); desc
    // gains whenShown or whenHidden. Returns shown.
    bool sizeColumn(int& desc, const QString& key, bool shown, int width, int whenShown, int whenHidden);
    bool layoutOn(const char* name) const;   // the layout's flag is 1
    void findDiscounts();
    void fixedColumns(int& desc, const QString& qtyFiller);
    bool setDescriptionWidth(int desc);

    void print(const QString& line, bool dynamic);
};

// A preview window made by a print stays on screen: the print lets go of it.
void keepPreview(std::unique_ptr<reports::PagePrinter>& owned);

// Copies the bill heads of the document into the session's print table.
void fillBillHeadRows(const QString& table, const QString& billNo, const QString& tc);
QString createBillPrintTable();

// A bill head of a document as its print lists it.
struct PrintedHead {
    QString code;        // trimmed
    QString name;
    QString cr;          // the head's side as stored; "D" deducts
    double amount = 0;   // never 0: a head without an amount is not listed
    double percent = 0;
    bool isSalesTax() const { return code == QLatin1String("STAX"); }
    bool deducts() const { return cr.toUpper() == QLatin1String("D"); }
};
// The document's bill heads in their print order, through a print table of
// the session's own.
QList<PrintedHead> printedHeads(const QString& billNo, const QString& tc);
// Keeps a finished preview as the one lastPreviewWindow() gives.
void keepPreview(repwin* w);

}  // namespace textprint::detail
