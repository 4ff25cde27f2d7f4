#pragma once

#include "media/images/ImageFormat.h"

#include <QList>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// Pictures written again in another picture format. Blocking; any thread.
namespace tarnwick::ImageConvert {

// Writes the picture at `url` as `format` into `folder` (none: the
// picture's own folder) at `quality` 0…1 and answers the files written: one
// named as outputURL gives, or for a TIFF of several pages one per page,
// "<name> 01", "<name> 02" … before the extension, in page order. Each file
// is made new, never over anything. Throws ConvertError: `unreadable`,
// `folderNotWritable` (the folder is not a folder this process may write
// into), `encodeFailed` (or the WebP encoder's error) and `writeFailed`;
// files of earlier pages stay when a later one fails, and are not answered.
// Once `cancel` is set (looked at before each page) the pages this call
// wrote are removed and MediaConvert::ConvertError::cancelled is thrown.
QList<QUrl> convert(const QUrl& url, ImageFormat format, const std::optional<QUrl>& folder, double quality,
                    const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick::ImageConvert
