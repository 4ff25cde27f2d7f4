#pragma once

#include "agent/preview/PreviewRun.h"

#include <QString>

namespace tarnwick::Agent {

// How a step's summary names the files it acts on: "3 items" and the
// step's source phrase; when they are known only after the step before
// runs, "the files that fail (known after the check)" after a check step
// that hands on its failing files, else "the files of the previous step
// (known once it has run)". Pure.
QString objectPhrase(const ToolStage& stage, qsizetype count);

} // namespace tarnwick::Agent
