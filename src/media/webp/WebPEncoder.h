#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QtGlobal>

#include <span>

// WebP files made with libwebp. Pure computation on the caller's thread;
// nothing is written to disk.
namespace tarnwick::WebPEncoder {

class EncodeError : public Error {
public:
    enum class Reason { empty, tooLarge, failed };

    static EncodeError empty();
    static EncodeError tooLarge();
    static EncodeError failed();

    Reason reason() const { return reason_; }

private:
    EncodeError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

// A lossy WebP file of the picture: `pixels` are width × height words
// 0xAARRGGBB, rows from the top, alpha not premultiplied, reaching the
// encoder unchanged. The quality (0…1, clamped) becomes libwebp's factor
// 0…100. Throws `empty` when a side is below 1 or the word count is wrong,
// `tooLarge` when a side is 16384 or more, `failed` when libwebp gives
// nothing.
QByteArray encodeLossy(int width, int height, std::span<const quint32> pixels, double quality);

} // namespace tarnwick::WebPEncoder
