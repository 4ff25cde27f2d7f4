#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarnwick {

// The text of a plain file's bytes, as the file search reads it: UTF-16 when
// they start with a byte-order mark (FF FE or FE FF; none when it does not
// decode), nothing for a binary file (a zero byte among the first
// kBinaryProbeBytes), else UTF-8, or ISO Latin 1 when that fails. None for
// no bytes. Any thread.
std::optional<QString> plainText(QByteArrayView data);

inline constexpr qsizetype kBinaryProbeBytes = 8192;

} // namespace tarnwick
