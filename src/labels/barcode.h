#pragma once
// Barcodes of the label print run, drawn by zint. The run's barcode is
// Code 128: the element's own symbology and bar width are not applied.
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace labels {

// The barcode of text as black bars on white, one pixel per bar module
// column (empty image when text cannot be encoded).
QImage barcodeImage(const QString& text);

// Paints the barcode of text into rect (device pixels), its bars kept sharp:
// modules of a whole number of pixels where the rectangle allows.
void paintBarcode(QPainter& p, const QRectF& rect, const QString& text);

} // namespace labels
