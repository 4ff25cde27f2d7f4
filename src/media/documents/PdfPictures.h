#pragma once

#include "media/images/ImageFormat.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace tarnwick {
class CancelFlag;
}

namespace tarnwick::DocumentConvert {

// The most pixels one page picture holds, whatever the resolution asked.
inline constexpr double kMostPagePixels = 60'000'000;

// Draws every page of the PDF at `dpi` (within kMostPagePixels) as a
// picture of `format` (PNG, JPEG or TIFF; `quality` 0…1 for JPEG only) into
// `folder`, and answers the files in page order. A one-page document gives
// "<base>.png", a longer one "<base> 01.png", "<base> 02.png", …, each
// numbered by its page (a page that cannot be drawn is skipped and leaves
// its number out), each under the copy rule's first free name. Every
// picture is whole before it has its name and never replaces anything: a
// failing page leaves the pictures before it and nothing of its own.
// Pages are encoded on the pool while the next are drawn, a few at a time.
// Throws ConvertError `unreadable` (no PDF, no pages) and `failed` (locked,
// no page drawn); the image converter's encode and write failures pass
// through. Once `cancel` is set (looked at before each page is drawn) the
// pictures this call wrote are removed and
// MediaConvert::ConvertError::cancelled is thrown. Blocking; any thread but
// the main one.
QList<QUrl> pdfPages(const QUrl& pdf, ImageFormat format, const QUrl& folder, double quality, int dpi,
                     const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick::DocumentConvert
