#pragma once

#include "core/jobs/CancelFlag.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick {

// The text of an old Word document (.doc) as the outside program `catdoc`
// at `program` writes it (UTF-8, lines not wrapped), run through the
// process runner with the file after "--", a deadline of kWordDocSeconds, a
// memory limit and at most kWordDocOutputBytes of output; the run stops
// early when `cancel` is set. None when the program is missing, fails, is
// stopped or writes nothing. Blocks; never on the main thread.
std::optional<QString> wordDocText(const QString& program, const QByteArray& path, const CancelFlag* cancel);

inline constexpr int kWordDocSeconds = 10;
inline constexpr qsizetype kWordDocOutputBytes = 32 * 1024 * 1024;

} // namespace tarnwick
