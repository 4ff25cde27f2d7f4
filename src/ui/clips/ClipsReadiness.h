#pragma once

#include "capture/clips/ClipFinderJob.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

// What the best-clips page checks before a search may start: a speech
// engine that can hear (or the video's transcript already cached), the
// local model server, and the reading model installed in it.
namespace ClipsReadiness {

// The speech engine the settings choose now.
struct Speech {
    ClipFinderJob::Speech speech;
    // OpenAI with a key, or the on-device recogniser with its model found.
    bool ready = false;
    // The audio is sent to OpenAI.
    bool remote = false;
};

// The engine of clipSpeech for `defaults`; the on-device model's files are
// looked for on the work pool. Main thread.
QCoro::Task<Speech> chosenSpeech(const Defaults& defaults);

// Whether the transcript cache holds the video's transcript. Touches the
// disk: any thread but the main one.
bool hasCachedTranscript(const std::optional<QUrl>& video);

// The first thing missing, as the sentence the page shows; none when all
// is in place. Without a ready engine a cached transcript will do. Asks
// the model server of the settings for its models (which also refreshes
// the names the clip finder picks its model from). Main thread.
QCoro::Task<std::optional<QString>> problem(bool speechReady, bool cached);

} // namespace ClipsReadiness

} // namespace tarnwick
