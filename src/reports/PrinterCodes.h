#pragma once
// Printer keywords of templates, styled heading lines and the count of bold
// codes. The control strings themselves and the page settings are globals
// of common/globals.h (set by common::initPrinterCodes and loadPageSettings).
#include "common/globals.h"

#include <QString>
#include <QVariant>

namespace common {

// The control sequence of a template keyword (SB, EB, ...); empty when unknown.
QString getPrinterCode(const QVariant& keyword);
// A heading line whose first letter names a style (B, b, E, e, X, x, L, l, C, $).
QString formatHeading(const QVariant& line);
int countBoldCodes(const QString& text);

}  // namespace common
