#pragma once

#include "agent/run/UpscaleTask.h"

#include <functional>

namespace tarnwick::Agent {

class StepBranches;

// How a run's upscale steps enlarge a picture (RunEngines).
struct UpscaleEngine {
    std::function<StepResult<QUrl>(const QUrl& picture, int factor, Upscaler::Mode mode,
                                   const std::optional<QUrl>& folder)>
        upscale;

    static UpscaleEngine standard()
    {
        return {[](const QUrl& picture, int factor, Upscaler::Mode mode, const std::optional<QUrl>& folder) {
            return upscaleTask(picture, factor, mode, folder);
        }};
    }
};

// The run's convert, compress, resize and upscale branches. Each walks its
// inputs in order, one background task at a time (ConvertEngine,
// CompressEngine, ResizeEngine, UpscaleEngine), with the progress "<Verb>
// i of N…: <name>" where i and N count every input, also those passed
// over. Every file a task reports is looked for without following a final
// link; each one there is journaled as copied and is among the outputs,
// which become the result and are handed on (an empty list too); the
// step's tool is the last tool. Failure lines are "<input name>: <why>".
// - convert: the format word, lower-cased, picks the target of each input
//   (convertTarget); an input without one is passed over without a word.
//   "<name>: nothing came out." when none of a task's files is there.
//   "Converted 3 files to PNG".
// - compress: inputs without a Compressor group are passed over. The target
//   is the step's targetBytes when above 0, else the file's size times its
//   ratio; a file whose size cannot be read then fails with "<name>: its
//   size couldn't be read." Lock resolution is read once per step. A copy
//   gives "<name>: 4.2 MB → 1.3 MB", a missing one "<name>: the lighter
//   copy didn't appear.". "Made 2 files lighter".
// - resize: every input goes to the task. "<name>: the copy didn't
//   appear.". "Resized 2 pictures to 800 px wide".
// - upscale: factor and mode of the step's settings, else ×4 photo. A
//   factor below 1 fails with "The upscale factor must be at least 1.", and
//   a destination that cannot be made with "Couldn't create “x”: …"; either
//   ends the step there: no summary, the result kept, an empty list handed
//   on, the last tool kept. "<name>: “x@4x.png” didn't appear.". "Upscaled
//   2 pictures ×4".
void addMediaBranches(StepBranches& table);

} // namespace tarnwick::Agent
