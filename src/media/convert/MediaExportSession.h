#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::MediaConvert {

// One re-encoding of a movie into one output file, configured by whoever
// made it (source, output, profile, container) and run once, by runExport.
//
// Contract:
// - `exportToEnd` blocks from the start of the export to its end and is
//   called at most once; every other member may be called from any thread
//   at any time, also while it runs.
// - The status goes waiting → exporting → completed, failed or cancelled;
//   `cancelExport` while waiting or exporting ends it in cancelled (before
//   it starts, `exportToEnd` then returns at once).
// - Only a completed export has an output; it is the file the session made
//   itself, and `discardOutput` removes that very file (never one that took
//   its place) and nothing else.
class MediaExportSession {
public:
    enum class Status { waiting, exporting, completed, failed, cancelled };

    virtual ~MediaExportSession() = default;

    virtual Status status() const = 0;
    // The fraction done, 0 to 1.
    virtual double progress() const = 0;
    // Why a failed export failed, as a sentence; none when it gives none.
    virtual std::optional<QString> error() const = 0;
    // Where the output is, or is meant to be.
    virtual std::optional<QUrl> outputURL() const = 0;

    virtual void exportToEnd() = 0;
    // Asks a waiting or running export to stop; returns at once.
    virtual void cancelExport() = 0;
    // Removes the output this session made, if it is still there; a
    // failure is ignored.
    virtual void discardOutput() = 0;
    // The expected size of the output in bytes; 0 when it cannot tell.
    // May read the source: not on the main thread.
    virtual qint64 estimatedOutputLength() const = 0;
};

} // namespace tarnwick::MediaConvert
