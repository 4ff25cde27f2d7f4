#pragma once

#include "media/upscale/UpscaleJob.h"
#include "media/upscaler/UpscaleNetwork.h"
#include "media/upscaler/UpscalerMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <optional>
#include <utility>

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// Where the upscale tool saves its results.
enum class UpscaleDestination { sameFolder, otherPane, custom };

// What the upscale tool's sheet and tool-tab page show and change: its
// pictures and their pixel sizes, the remembered factor, mode and noise
// level (the defaults store, written at once), where the results go and
// the job that makes them.
//
// Contract:
// - loadSources takes the tool's files once (toolSources): the ones image
//   conversion reads, in their order; their sizes are then measured from
//   their files' heads alone (no pixels decoded) on the work pool, several
//   at once, and arrive on the main thread while `measuring`; a picture
//   without a readable size stays listed without one.
// - While the job runs, no choice changes (the setters do nothing).
// - otherFolder: the hosting tool tab's host tab while it exists, else the
//   active tab of the other side's pane; its folder only when it is a plain
//   local one.
// - start runs the job with the stored choices into the chosen folder
//   (none: beside each source), selecting the first result in the target
//   tab (the other pane's for otherPane, else the tab the files came from)
//   and reloading it and the source tab; nothing without sources or while
//   running.
// - changed() after every change of the sources or choices, sizesChanged()
//   when measured sizes arrive; the job's own signals for its fields.
// Main thread; the state and the tool tab outlive it.
class UpscaleSheetState : public QObject {
    Q_OBJECT
public:
    UpscaleSheetState(AppState& app, ToolTab* tool, UpscaleJob::Worker work = UpscaleJob::standardWorker(),
                      QObject* parent = nullptr);

    AppState& app() const { return app_; }
    ToolTab* tool() const;
    UpscaleJob& job() const { return *job_; }

    void loadSources();
    const QList<QUrl>& sources() const { return sources_; }
    bool measuring() const { return measuring_ > 0; }
    const QHash<QUrl, QSize>& sizes() const { return sizes_; }
    std::optional<QSize> size(const QUrl& source) const;

    int factor() const;
    void setFactor(int factor);
    Upscaler::Mode mode() const;
    void setMode(Upscaler::Mode mode);
    Upscaler::Denoise denoise() const;
    void setDenoise(Upscaler::Denoise denoise);
    UpscaleDestination destination() const { return destination_; }
    void setDestination(UpscaleDestination destination);
    const std::optional<QUrl>& customFolder() const { return customFolder_; }
    void setCustomFolder(const QUrl& folder);

    std::optional<QUrl> otherFolder() const;
    // Why the results cannot go where chosen: "The other pane is not a
    // writable folder", "Choose a folder"; none when they can.
    std::optional<QString> destinationProblem() const;
    // Whether the chosen mode's network is installed (reads the disk).
    bool modelAvailable() const;
    // Whether any measured picture is too large at the factor.
    bool isTooLarge() const;
    // The sheet's Upscale: pictures, the mode's network and a destination.
    bool canStart() const;
    // The last run saved at least one picture and none failed.
    bool finishedClean() const;

    void start();
    void stop();

Q_SIGNALS:
    void changed();
    void sizesChanged();

private:
    TabModel* activeTab() const;
    TabModel* otherTab() const;

    AppState& app_;
    const QPointer<ToolTab> tool_;
    UpscaleJob* job_;
    QList<QUrl> sources_;
    QHash<QUrl, QSize> sizes_;
    UpscaleDestination destination_ = UpscaleDestination::sameFolder;
    std::optional<QUrl> customFolder_;
    int measuring_ = 0;
    // isTooLarge's answer and the factor it was worked out for.
    mutable std::optional<std::pair<int, bool>> tooLarge_;
};

} // namespace tarnwick
