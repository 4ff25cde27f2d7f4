#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarnwick::SubtitleConvert {

// The text of a subtitle file's bytes: UTF-16 after its byte-order mark
// (none when that does not decode), else strict UTF-8 without its mark, else
// Windows-1251 when most letters lie in 0xC0–0xFF (Cyrillic) and
// Windows-1250 otherwise, else ISO 8859-1, which reads every byte.
std::optional<QString> decodeText(QByteArrayView bytes);

} // namespace tarnwick::SubtitleConvert
