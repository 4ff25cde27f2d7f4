#pragma once

#include "search/semantic/SemanticModel.h"

#include <functional>
#include <optional>

// Whether the model may run here, and the sentence that tells the user why
// a feature cannot use it.
namespace tarnwick::SemanticModel {

// The running system's major version, as a manifest's minimumOS counts it.
using OSMajor = std::function<qint64()>;

// This program runs the model itself, on any system it runs on: the answer
// is above every minimumOS. Tests pass an older version instead.
qint64 runningOSMajor();

// Whether the manifest's minimumOS is at most the running version.
bool runsHere(const Manifest& manifest, const OSMajor& osMajor = runningOSMajor);

// The first that applies: the system is too old for the model; the model is
// installed but did not load (`loadError` being the description of the
// encoder's last load failure, in brackets when there is one); the model is
// not installed. `feature` is the name the sentence starts with.
QString requirementMessage(const QString& feature, const Manifest& manifest, bool installed,
                           const std::optional<QString>& loadError, const OSMajor& osMajor = runningOSMajor);

} // namespace tarnwick::SemanticModel
