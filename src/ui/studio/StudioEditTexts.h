#pragma once

#include "capture/studio/TimeSpan.h"

#include <QString>

namespace tarnwick {

class StudioModel;

// What the studio's "Cuts and speed" card writes: its badge, the marked
// stretch, the rate buttons and the rows of the cuts and speed changes.
// Clock texts are whole seconds (StudioSheetState::clockText). Pure; main
// thread (localised texts).
namespace StudioEditTexts {

// The edited video's length "of" the recording's ("1:20 of 1:40"),
// localised as one phrase; "0:00 of 0:00" without a project.
QString lengthBadge(const StudioModel& model);
// "Marked 0:12–0:31", localised as one phrase.
QString marked(const TimeSpan& span);
// A rate button's title, not localised (the buttons localise): below 1
// "×0.5 slower" (one decimal), else "×2 faster" or "×1.5 faster" (whole
// numbers without decimals, others in their shortest form).
QString rateTitle(double rate);
// A cut's row: "Cut 0:05–0:12", localised as one phrase.
QString cutRow(const TimeSpan& cut);
// A speed change's row, not localised: "×2 0:05–0:12", "×0.5 1:00–1:30"
// (whole rates without decimals, others with one).
QString speedRow(const SpeedSpan& speed);

} // namespace StudioEditTexts

} // namespace tarnwick
