#pragma once
// Label layouts: one labelmast row for the sheet (label size, labels across
// and down, margins, gaps, data query, draft settings) and one minilabel row
// per element printed on every label, placed in inches from the label's
// top-left corner.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Connection; class Recordset; }

namespace labels {

struct LabelSheet {
    QString code;
    QString name;
    QString lquery;
    QString tablename;
    double width = 0;
    double height = 0;
    double topmargin = 0;
    double leftMargin = 0;
    double horzdiff = 0;
    double vertdiff = 0;
    int horzlnum = 0;
    int vertlnum = 0;
    int numlabel = 0;
    int draftmode = 0;
    int draftmodefont = 0;
    QString labeldraftSett;

    // Labels across and down as the print runs read them: 0 counts as 1.
    int across() const { return horzlnum > 0 ? horzlnum : 1; }
    int down() const { return vertlnum > 0 ? vertlnum : 1; }
    bool operator==(const LabelSheet&) const = default;
};

enum class ElementKind { Text, Field, Barcode, None };

struct LabelElement {
    QString code;
    QString type;       // "L" text or field, "I" barcode
    QString scaption;
    QString tag;        // the data field the element prints
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;
    QString fontname;
    int fontsize = 0;
    int nochar = 0;
    std::optional<double> nbarwidth;
    int symb = 0;
    int isbarcode = 0;

    ElementKind kind() const;
    // Printed as a barcode by the graphic run: isbarcode 1 whatever the type.
    bool printsBarcode() const { return isbarcode == 1; }
    // Printed as text: type L and not a barcode.
    bool printsText() const { return type.trimmed().toUpper() == QLatin1String("L") && isbarcode == 0; }
    bool operator==(const LabelElement&) const = default;
};

struct LabelLayout {
    LabelSheet sheet;
    QList<LabelElement> elements;   // by top, then left
    bool operator==(const LabelLayout&) const = default;
};

// The stored layout of code, its elements ordered by top then left; nullopt
// when no labelmast row has that code.
std::optional<LabelLayout> loadLayout(const QString& code, db::Connection* conn = nullptr);

// Replaces the stored rows of the layout's code by the layout, in one
// transaction: a failure leaves the stored layout as it was. Barcode
// elements (type I) are stored with isbarcode 1 so the print run draws them.
void saveLayout(const LabelLayout& layout, db::Connection* conn = nullptr);

// Codes and names of the stored layouts, by code.
QList<QPair<QString, QString>> storedLayouts(db::Connection* conn = nullptr);

// An element's value on one data row: the trimmed value of the field named
// by the trimmed tag when the tag is set (empty when the rows lack it),
// else the trimmed caption.
QString elementValue(const LabelElement& e, const db::Recordset* data);

// A value longer than nochar characters cut to nochar; shorter ones (and a
// nochar of 0 or less) unchanged.
QString fitToChars(const QString& value, int nochar);

// The label's data rows: the query run on a read-only connection of its own
// (common::runReadOnly), so nothing it does is kept. A text that does not
// start as a SELECT is refused first, with error 5 and the label's message.
void openLabelData(const QString& sql, db::Recordset& rows, db::Connection* conn = nullptr,
                   const QVariantList& binds = {});
bool isSelectStatement(const QString& sql);

} // namespace labels
