#pragma once

#include "media/convert/MediaExportSession.h"

#include <QString>

#include <functional>

namespace tarnwick {

class CancelFlag;

namespace MediaConvert {

// How one run of an export session ended.
struct ExportOutcome {
    enum class Kind { finished, cancelled, failed };

    Kind kind = Kind::finished;
    QString message;  // failed: the session's error, else "export failed"; not localised

    static ExportOutcome finished() { return {Kind::finished, {}}; }
    static ExportOutcome cancelled() { return {Kind::cancelled, {}}; }
    static ExportOutcome failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const ExportOutcome&) const = default;
};

// Runs `session` to its end and says how it went. Blocking: the export runs
// on the calling thread (a worker, never the main thread) while a watcher
// thread hands `progress` the session's progress and asks `isCancelled`
// every 200 ms; both must be safe to call from that thread.
// - A cancellation already asked for returns cancelled without starting the
//   session or touching its output.
// - A cancellation while the session waits or exports stops it.
// - Only a completed session with no cancellation asked for at its end is
//   finished; otherwise its output is discarded (a completed one too, when
//   the query turned at the last moment), so no stray file is left, and the
//   outcome is cancelled (asked for, or the session's own state) or failed.
ExportOutcome runExport(MediaExportSession& session, const std::function<void(double)>& progress,
                        const std::function<bool()>& isCancelled);

// The same for a caller without a query of its own: only the job's flag,
// `task`, stops the run. `progress` may be empty.
ExportOutcome runExport(MediaExportSession& session, const std::function<void(double)>& progress,
                        const CancelFlag& task);

// The session's estimate of its output's length in bytes, as it reports it.
// May read the source: not on the main thread.
qint64 estimatedOutputLength(const MediaExportSession& session);

} // namespace MediaConvert
} // namespace tarnwick
