#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

// The upscale tool's plain rules, shared by its sheet, its tool-tab page and
// its job.
namespace tarnwick::UpscaleRules {

// Whether a picture of width × height would be refused by the upscaler at
// `factor`: more than 150,000,000 result pixels, or more than 75,000,000
// bytes as 8-bit RGBA. Products saturate at 64 bits, so no size wraps into
// a small one.
bool isTooLarge(qint64 width, qint64 height, int factor);

// Whether any measured source is too large; unmeasured ones never are.
bool isTooLarge(const QList<QUrl>& sources, const QHash<QUrl, QSize>& sizes, int factor);

// The number in the locale's digits, grouped in threes by U+202F (narrow
// no-break space): 1920 is "1 920".
QString groupedNumber(qint64 number);

// The name the result of `source` takes before the extension:
// "photo.final@2x" (only the last extension goes).
QString outputStem(const QUrl& source, int factor);

// The first source's planned output name, "beach@4x.png", with " and N more"
// for the other sources; the format from its size when it is measured
// (WebP turns PNG from 16384 pixels), else from its extension alone. Empty
// without sources.
QString outputNamePreview(const QList<QUrl>& sources, const QHash<QUrl, QSize>& sizes, int factor);

} // namespace tarnwick::UpscaleRules
