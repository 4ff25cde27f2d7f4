#pragma once

#include "media/download/VideoDownloader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tarnwick {

class TabModel;

// Selects a finished download in its folder's tab, also after the sheet
// that started it has gone: a small object of the application's, looking
// at the job every 300 ms.
//
// Contract:
// - `watch` starts one for a job that was just started, with the tab the
//   file goes to. The first state the job leaves `running` for is kept as
//   it arrives, so a job destroyed right after it finished still counts.
// - At the first look after the job left `running` (or went away): when it
//   ended `done`, the file's name is selected once the tab lists it and
//   the tab is listed again; a closed tab selects nothing, never another
//   one. Any other ending selects nothing. Then the watch is gone.
// Main thread.
class DownloadCompletionWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{300};

    static void watch(VideoDownloader& job, TabModel* target);

private:
    DownloadCompletionWatch(VideoDownloader& job, TabModel* target);
    void look();

    QPointer<VideoDownloader> job_;
    QPointer<TabModel> target_;
    std::optional<VideoDownloader::State> ending_;
    QTimer timer_;
};

} // namespace tarnwick
