#pragma once

#include "media/download/DownloadOutput.h"
#include "media/download/VideoDownload.h"

#include <QString>

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of download_video, split_video, best_parts and
// storyboard. Each walks its work one item at a time on the main thread,
// awaiting its engine, and writes for each item one line (with its journal
// entries) or one failure; a failure never ends the step.
//
// - download_video makes the preview's destination when it is to be made
//   and is not there yet (journalled), starts a VideoDownloader on the link
//   with the programs found now, shows "Downloading… 42% · detail" every
//   300 ms until it ends or the run is stopped (then "The download
//   stopped."), and journals the downloaded file as a copy. Only a
//   finished download replaces the result; every other ending hands on
//   nothing.
// - split_video cuts each input into its shots (ShotEngine), journals each
//   shots folder as a copy; its failures are the engine's sentences as
//   they are.
// - best_parts asks the tools' clipper for each input (without one: one
//   failure for the whole step, the result kept, nothing handed on) and
//   journals each clips folder as a copy.
// - storyboard makes each input's storyboard beside it (StoryboardEngine),
//   captioned by the seer when captions are asked for, and journals each
//   storyboard folder as a copy.
// - The last three replace the result with every new file in input order
//   and hand it on, also when it is empty; the stop flag is asked before
//   each input, and a stop ends the step there with what it made so far.
void addVideoBranches(StepBranches& table);

// The quality a step's format names by its exact raw value; best otherwise.
VideoDownload::Quality qualityOfFormat(const QString& format);

// "Downloading… 42%", and " · " and the detail when there is one; the
// percentage rounded half away from zero, 0 for a fraction that is no
// finite number.
QString downloadProgressLine(const VideoDownload::Progress& progress);

} // namespace tarnwick::Agent
