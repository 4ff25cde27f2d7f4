/*
 * Converts between text and QR pictures with two independent functions, libqrencode for drawing
 * and zbar for reading. Both treat the message as UTF-8 and work on 8-bit grey pixels. The C
 * libraries' objects sit in unique_ptrs, so an early return frees them too, and failure comes back
 * as an empty optional.
 */
#include "media/images/QrCode.h"

#include <qrencode.h>
#include <zbar.h>

#include <cmath>
#include <memory>

namespace tarnwick {
namespace {

constexpr int kQuietZone = 4;

} // namespace

std::optional<QImage> qrCodeImage(const QString& text, double side)
{
    const QByteArray bytes = text.toUtf8();
    // The byte length is passed along, so a zero byte inside the text does not end it; version 0
    // lets the library pick the smallest code that fits.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int modules = code->width;
    const int width = modules + 2 * kQuietZone;
    QImage natural(width, width, QImage::Format_Grayscale8);
    natural.fill(255);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            // The low bit of each module byte is its colour: 1 is dark.
            if (code->data[y * modules + x] & 1)
                natural.setPixel(x + kQuietZone, y + kQuietZone, qRgb(0, 0, 0));
    // With 21 modules width is 29, so a side of 100 gives floor(3.45) = 3 and an 87-pixel picture.
    // The fast transformation repeats pixels without blending, which keeps module edges sharp.
    const int factor = std::max(1, int(std::floor(side / width)));
    return natural.scaled(width * factor, width * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

std::optional<QString> qrCodeMessage(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The reader takes rows without padding.
    QByteArray pixels;
    pixels.reserve(qsizetype(grey.width()) * grey.height());
    // QImage pads rows to four bytes: a 29-pixel row occupies 32, of which 29 are copied.
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());

    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    // Every symbology is switched off first and QR alone back on; the reverse order would disable
    // QR too.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(zbar::zbar_image_create(),
                                                                                   zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(grey.width()), unsigned(grey.height()));
    // Without a cleanup handler the image only borrows the buffer, so pixels is declared before
    // image and outlives it.
    zbar::zbar_image_set_data(image.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return std::nullopt;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol))
        if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_QRCODE)
            return QString::fromUtf8(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
    return std::nullopt;
}

} // namespace tarnwick
