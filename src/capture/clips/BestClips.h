#pragma once

#include "agent/run/StepResult.h"
#include "capture/clips/ClipFinderJob.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tarnwick {

class CancelFlag;
class Defaults;

// The best parts of a video cut into clips without any view: a clip finder
// run on the video, the clips kept by their virality, saved by a clip save
// job into a new "<video> clips" folder beside it. For the command agent.
namespace BestClips {

inline constexpr const char* kMaxSecondsKey = "clipMaxSeconds";
inline constexpr const char* kSplitModeKey = "splitMode";

// The longest clip: `asked` when above 0, else the stored setting, else 60;
// held within 15…300.
double clipSeconds(const Defaults& defaults, double asked);

// Whether clips are re-encoded: only when the stored split mode is "exact".
bool exactSplit(const Defaults& defaults);

// The clips to save, by virality (equal ones in the finder's order): the
// first `count` when above 0; else every clip of 60 or more, or the best
// three when none is.
std::vector<ClipFinder::Clip> chosen(std::vector<ClipFinder::Clip> clips, int count);

// How often the jobs are looked at, and how long a finder may stay idle
// before it is taken to have stopped without a result.
struct Pacing {
    std::chrono::milliseconds finding{400};
    std::chrono::milliseconds saving{300};
    std::chrono::milliseconds idleLimit{15000};
};

// Finds and saves the video's best clips; the files saved, in order, or a
// sentence: "Stopped." once `cancel` is raised (the save under way is
// stopped and leaves nothing), "The clip finder stopped without a result."
// for a finder that ends idle or never starts, the finder's or the save's
// own failure, or that nothing worth cutting out was found. `progress`
// receives the finder's detail while it works and "Saving n clips… p%"
// while saving. Never throws; main thread.
QCoro::Task<Agent::StepResult<QList<QUrl>>> findAndSave(QUrl video, int count, double maxSeconds,
                                                        std::function<void(QString)> progress,
                                                        std::shared_ptr<const CancelFlag> cancel,
                                                        ClipFinderJob::Speech speech, Pacing pacing = {});

} // namespace BestClips
} // namespace tarnwick
