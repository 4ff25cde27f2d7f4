#pragma once

#include "platform/time/Clock.h"

#include <QString>

namespace tarnwick {

class Defaults;

// Asks the local model server to load the vision model ahead of a command,
// so the first planning does not wait for the load.
//
// Contract: the same model asked again less than 30 s (by `now`) after its
// last warm-up sends nothing and answers false; otherwise the pair is
// remembered for the process and a warm-up request (OllamaClient::warmUp,
// at the server of the settings, with its deadline and size cap, no
// redirects) goes out without anyone waiting for it: true. A failed request
// leaves no trace. Main thread.
namespace VisionWarmUp {

inline constexpr auto kWindow = std::chrono::seconds(30);

bool warmUpVisionModel(const QString& model, Clock::Duration now, const Defaults& defaults);

// The model the agent plans with on this machine, by the settings, the
// memory budget and the models the server last listed.
QString currentVisionModel(const Defaults& defaults);

} // namespace VisionWarmUp
} // namespace tarnwick
