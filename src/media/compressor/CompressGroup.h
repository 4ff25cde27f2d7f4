#pragma once

#include "platform/files/PlaceholderTest.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick {

namespace CompressSheet {

// The kinds of file the compression tool reduces, in the order it offers
// them.
enum class Group { images, video, pdf, office };

} // namespace CompressSheet

// Which group of the compression tool a file falls in, by its name: no
// state, any thread.
namespace Compressor {

// The first that holds: "pdf" gives pdf; pptx, docx and xlsx give office; a
// JPEG, PNG, TIFF, WebP or BMP picture (by ImageFormat), heic or heif gives
// images; mkv and webm, which the tool refuses, give none; a video by the
// media conversion's test gives video (`isPlaceholder` spares a cloud-only
// ".ts" the read of its sync bytes); anything else none.
std::optional<CompressSheet::Group> group(const QUrl& file, const PlaceholderTest& isPlaceholder = {});

// The files that fall in a group, in their order: what "Reduce File Size…"
// can take.
QList<QUrl> compressibleFiles(const QList<QUrl>& files);

} // namespace Compressor

} // namespace tarnwick
