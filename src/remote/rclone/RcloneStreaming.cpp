#include "remote/rclone/RcloneStreaming.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "remote/rclone/Rclone.h"

namespace tarnwick::Rclone {

namespace {

// Cuts the merged output into lines, on the running thread. A line that one read ends in the
// middle waits for the next read, so an address printed in two pieces is
// still seen whole.
class LineSplitter {
public:
    explicit LineSplitter(std::function<void(const QString&)> onLine) : onLine_(std::move(onLine)) {}

    void feed(const QByteArray& chunk)
    {
        pending_ += text_.feed(chunk);
        qsizetype start = 0;
        for (qsizetype at = 0; at < pending_.size(); ++at) {
            if (pending_[at] != u'\n' && pending_[at] != u'\r')
                continue;
            keep(pending_.sliced(start, at - start), true);
            start = at + 1;
        }
        pending_.remove(0, start);
    }

    // An unfinished line the program left at its end is kept for the
    // failure's text; it is not passed on, as the run has already ended.
    void finish()
    {
        pending_ += text_.flush();
        keep(pending_, false);
        pending_.clear();
    }

    const QStringList& kept() const { return kept_; }

private:
    void keep(const QString& line, bool streamed)
    {
        if (line.isEmpty())
            return;
        kept_.append(line);
        if (kept_.size() > kKeptLines)
            kept_.removeFirst();
        if (streamed && onLine_)
            onLine_(line);
    }

    std::function<void(const QString&)> onLine_;
    ProcessRunner::TextChunks text_;
    QString pending_;
    QStringList kept_;
};

} // namespace

Streamed runStreaming(const QUrl& tool, const QStringList& arguments, const Streaming& streaming)
{
    LineSplitter lines(streaming.onLine);
    const std::optional<std::chrono::steady_clock::time_point> until =
        streaming.timeout ? std::optional(std::chrono::steady_clock::now() + *streaming.timeout) : std::nullopt;
    const ProcessRunner::Result result = ProcessRunner::run(
        localPath(tool), arguments,
        {.environment = environment(),
         .onStdout = [&lines](const QByteArray& chunk) { lines.feed(chunk); },
         .shouldStop =
             [&streaming, until] {
                 if (streaming.isCancelled && streaming.isCancelled())
                     return true;
                 return until && std::chrono::steady_clock::now() > *until;
             },
         .limits = limits(),
         .mergeErrors = true,
         // A browser helper rclone starts ends with it.
         .stopGroup = true});
    lines.finish();
    return {result.status, lines.kept()};
}

} // namespace tarnwick::Rclone
