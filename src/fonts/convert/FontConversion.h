#pragma once

#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

// Font files converted between desktop fonts, WOFF and WOFF2 into new
// files under free names; collections become a file per member. The
// source is never changed and nothing existing is replaced. Blocks on the
// disk: a worker thread; calls share no state.
namespace tarnwick::FontConvert {

// The largest font file read, and the largest font a WOFF2 file may
// decode to.
inline constexpr qint64 kMostFontBytes = 256ll << 20;

// A collection that failed after some members were written: those files,
// in order, and the failure (whose sentence is this error's message).
class Partial : public Error {
public:
    Partial(QList<QUrl> written, const ConvertError& error);

    const QList<QUrl>& written() const { return written_; }
    const ConvertError& error() const { return error_; }

private:
    QList<QUrl> written_;
    ConvertError error_;
};

// The files written for `source` in `target`, into `destination` or else
// the source's folder: one for a font, one per member for a collection
// ("ttcf"), which is split for every target. Throws ConvertError, or
// Partial once a collection member was written.
QList<QUrl> convert(const QUrl& source, Format target, const std::optional<QUrl>& destination);

// The same for a file that is not split: a collection is refused.
QUrl convertFile(const QUrl& source, Format target, const std::optional<QUrl>& destination);

// The plain font a WOFF2 file decodes to (libwoff2), with the header's
// `flavor`. Throws ConvertError::collection for a "ttcf" flavor and
// ConvertError::unreadable when it does not decode within kMostFontBytes.
Font readWOFF2(const QByteArray& bytes, std::uint32_t flavor, const QString& name);

// A collection member's file name: its PostScript name without full stops
// at either end and with "/" and ":" as "-", else (none, or nothing left)
// the source's base name, a blank and the member's 1-based `number`.
QString memberBaseName(const std::optional<QString>& postScriptName, const QString& sourceBase, qsizetype number);

} // namespace tarnwick::FontConvert
