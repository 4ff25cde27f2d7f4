#pragma once

#include <QList>
#include <QUrl>

#include <memory>

namespace tarnwick {
class CancelFlag;
}

namespace tarnwick::DocumentConvert {

// One PDF at `output` with a page per picture, in the order given, each
// page the picture's size at its own resolution (72 dpi when it states
// none, so a point a pixel); an SVG is drawn as vector shapes, and as the
// image converter's bitmap of it only when it cannot be drawn so. The PDF
// is whole before it has its name and never replaces anything: a failure
// leaves nothing at `output`. Throws ConvertError `failed` with the
// output's name ("no images"; "cannot create PDF", also when `output` is
// taken); a picture that cannot be read stops it with the image
// converter's `unreadable`. Once `cancel` is set (looked at before each
// picture) nothing is left at `output` and
// MediaConvert::ConvertError::cancelled is thrown. Blocking; any thread.
void combineToPDF(const QList<QUrl>& pictures, const QUrl& output,
                  const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick::DocumentConvert
