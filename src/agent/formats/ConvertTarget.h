#pragma once

#include "media/convert/MediaConvert.h"
#include "media/documents/DocumentConvert.h"
#include "media/images/ImageFormat.h"
#include "media/models/ModelConvert.h"
#include "media/subtitles/SubtitleConvert.h"
#include "platform/files/PlaceholderTest.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace tarnwick::Agent {

// The converter that turns one file into the requested format, with that
// converter's format.
using ConvertTarget = std::variant<ImageFormat, MediaConvert::VideoFormat, MediaConvert::AudioFormat,
                                   DocumentConvert::Format, SubtitleConvert::Format, ModelConvert::Format>;

// Which converter turns the file into the target extension (a format name
// of formatWords(), in any letter case): a picture only into picture formats, a subtitle,
// model, video, sound or document only into what its converter writes. None
// when the file already has that format or no converter takes it. Reads a
// file's first bytes only where its extension is shared ("ts", "xml",
// "sub", "ai"), and not a placeholder's.
std::optional<ConvertTarget> convertTarget(const QUrl& file, const QString& word,
                                           const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::Agent
