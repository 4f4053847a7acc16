#pragma once
// What every text print of a document puts into its cells: its amounts and
// numbers, a column's cell, and the columns by key.
#include "prints/text/spaceset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace textprint::detail {

// An amount with two decimals, right-aligned in width characters.
QString money(double v, int width);
// A number in its shortest form: 12, 12.5, -3.
QString numberText(const QVariant& v);
// A stored text with its control characters as spaces: what a clerk typed
// never reaches the printer as a command.
QString spacedControls(const QString& text);
// A listed column of width 0 prints nothing but its separator.
QString cellText(spaceset& s, bool textForm = false);

// The columns of a print by key, each made on first use, and its plan: the
// columns the layout lists, in its order.
struct ColumnFields {
    std::map<QString, std::unique_ptr<spaceset>> fields;
    QList<spaceset*> plan;

    spaceset& f(const QString& key);
    // Plans the columns the layout lists (billpos of layoutCode), in its
    // order, each as the first of keys that matches its code; the room left
    // on the page goes to the description, else to the item code.
    void placeColumns(const QString& layoutCode, int pageWidth, const QStringList& keys,
                      const std::function<bool(const QString& key, const QString& code)>& matches);
};

// The columns leave the description no room: offers the compressed font.
// True when the user takes it and the page is not compressed yet (this job
// prints again compressed, the layout stays as it is); otherwise the user
// is told to change the settings.
bool offerCompressedFont(int printstyle);

} // namespace textprint::detail
