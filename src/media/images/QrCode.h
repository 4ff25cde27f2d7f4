#pragma once

#include <QImage>
#include <QString>

#include <optional>

// QR codes for pairing two machines: a short text drawn as a code, and the
// text read back from a picture of one.
//
// Contract:
// - qrCodeImage encodes the text's UTF-8 bytes at error correction M, one
//   pixel a module with the standard four-module quiet zone, then scales it
//   up by the largest whole factor that keeps it within `side` pixels, at
//   least 1 (a code already wider than `side` stays at its own size), so
//   every module stays a block of whole pixels. None when encoding fails.
// - qrCodeMessage reads the picture's grey image and answers the message
//   of the first QR code the reader lists; none when there is none.
// - Pure; any thread.
namespace tarnwick {

std::optional<QImage> qrCodeImage(const QString& text, double side);
std::optional<QString> qrCodeMessage(const QImage& picture);

} // namespace tarnwick
