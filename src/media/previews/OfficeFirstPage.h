#pragma once

#include "core/files/FileItem.h"
#include "platform/thumbnails/ThumbnailGenerator.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// The first page of an office text document (.docx, .doc, .odt and their
// templates) as a picture, as a PDF gets its own: LibreOffice exports
// the document's first page to PDF, and the thumbnail generator draws that
// PDF's first page.
//
// Contract:
// - A file converts once per version: the PDF is kept in the cache folder
//   under a name made of the file's path, volume, size and modification
//   time, so a changed file converts again. It is written in a folder of
//   the run's own and renamed into place whole; at most kKeptPages are
//   kept, the least recently made going first.
// - LibreOffice runs as OfficeExport runs it (a private profile, a 4 GiB
//   address-space limit, one run at a time) with `deadline`; a set cancel
//   ends it at once.
// - None, and nothing kept, when LibreOffice is not installed, the file is
//   not a regular file, the export fails or runs past its deadline, the
//   cancel is set, or the generator gives no picture.
// - Blocking; any thread but the main one.
namespace tarnwick::OfficeFirstPage {

inline constexpr std::chrono::seconds kDeadline{30};
inline constexpr int kKeptPages = 256;

// Whether the item is an office text document by its extension.
bool isOfficeDocument(const FileItem& item);

// The folder the converted pages are kept in.
QString cacheFolder();

std::optional<QImage> read(const QUrl& url, int edge, const ThumbnailGenerator& generator,
                           const std::shared_ptr<const CancelFlag>& cancel = {},
                           std::chrono::milliseconds deadline = kDeadline);

} // namespace tarnwick::OfficeFirstPage
