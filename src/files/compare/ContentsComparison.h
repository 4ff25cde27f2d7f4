#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

// Whether two files hold the same bytes, read side by side in large blocks
// and stopped at the first difference: the content check of a folder
// comparison. Any thread; blocks while it reads.
namespace tarnwick {

struct ContentsComparison {
    struct Same {};
    struct Different {};
    struct Cancelled {};
    struct Failed {
        QString message; // "“name”: " and the system's text
    };
    std::variant<Same, Different, Cancelled, Failed> outcome;
};

// Compares the two regular files' bytes, 4 MiB at a time, asking
// `isCancelled` before the first block and after each; adds each block's
// length to `bytesDone` and reports it with `progress` (bytes done, the
// job's `totalBytes`, `relativePath`). A file that cannot be opened or read,
// or that is no regular file (a FIFO never blocks it), is Failed, naming it
// (the left one when both fail). Never throws.
ContentsComparison compareContents(const QUrl& left, const QUrl& right, const std::function<bool()>& isCancelled,
                                   qint64& bytesDone,
                                   const std::function<void(qint64, qint64, const QString&)>& progress,
                                   qint64 totalBytes, const QString& relativePath);

} // namespace tarnwick
