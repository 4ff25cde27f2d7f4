#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick::Compressor {

// Runs the outside program at `path` (absolute) with `arguments`, in
// `directory` when given, and answers what it wrote on standard error
// (invalid UTF-8 as U+FFFD, untrimmed). Standard input and output are the
// null device. The child takes ffmpeg's address-space cap and is stopped
// with its whole process group when `isCancelled` answers true (asked ten
// times a second) or `deadline` passes. Throws CompressError: `cancelled`
// after a cancel; `failed` with `name` and "<path>: <why>" when it cannot
// start, a sentence when the deadline passed, else on a non-zero status the
// trimmed standard error or "<path> failed". Blocking; not on the main
// thread.
QString runTool(const QString& path, const QStringList& arguments, const std::optional<QUrl>& directory,
                const QString& name, const std::function<bool()>& isCancelled = {},
                std::chrono::milliseconds deadline = std::chrono::minutes(10));

} // namespace tarnwick::Compressor
