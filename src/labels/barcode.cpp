/*
 * Turns a text into Code 128 bars with zint and paints them for a label. barcodeImage gives one
 * row of pixels, one per module, and paintBarcode stretches that row over the rectangle; a null
 * image tells it that there is nothing to draw.
 */
#include "labels/barcode.h"

#include <QPainter>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace labels {

QImage barcodeImage(const QString& text)
{
    const QByteArray data = text.toLatin1();
    if (data.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        return {};
    sym->symbology = BARCODE_CODE128;
    sym->show_hrt = 0;
    sym->scale = 0.5f;   // one pixel per module
    sym->height = 10;
    sym->whitespace_width = 0;
    // Results below ZINT_ERROR are warnings, and the bitmap is still used after them.
    if (ZBarcode_Encode_and_Buffer(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   int(data.size()), 0)
        >= ZINT_ERROR)
        return {};
    const int w = sym->bitmap_width;
    const int h = sym->bitmap_height;
    if (w <= 0 || h <= 0 || !sym->bitmap)
        return {};
    QImage img(w, 1, QImage::Format_RGB32);
    // Every row of a linear symbol is alike: the middle one is the pattern.
    const unsigned char* row = sym->bitmap + std::size_t(h / 2) * std::size_t(w) * 3;
    for (int x = 0; x < w; ++x)
        img.setPixel(x, 0, row[x * 3] < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img;
}

void paintBarcode(QPainter& p, const QRectF& rect, const QString& text)
{
    const QImage bars = barcodeImage(text.trimmed());
    if (bars.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A quiet zone of ten modules on each side keeps the code readable.
    const int modules = bars.width() + 20;
    // Bars of 101 modules make 121 with the zones: in 300 pixels each module gets 2 and the code
    // takes 242. In 100 pixels not even 1 fits, so the whole width is shared out and the modules
    // become fractions of a pixel.
    const double unit = std::max(1.0, std::floor(rect.width() / modules));
    const double width = unit * modules <= rect.width() ? unit * modules : rect.width();
    const double scale = width / modules;
    p.save();
    p.fillRect(QRectF(rect.left(), rect.top(), width, rect.height()), Qt::white);
    for (int x = 0; x < bars.width(); ++x)
        if (qGray(bars.pixel(x, 0)) < 128)
            p.fillRect(QRectF(rect.left() + (x + 10) * scale, rect.top(), scale, rect.height()), Qt::black);
    p.restore();
}

} // namespace labels
