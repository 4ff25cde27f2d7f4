#pragma once

#include "actions/diskimages/DiskImageMaking.h"

#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

class StepBranches;

// How a run's disk_image steps make their image (RunEngines): blocking, on
// the work pool; throws Error with the user's sentence.
struct DiskImageEngine {
    std::function<QUrl(const DiskImage::Request&)> make;

    static DiskImageEngine standard()
    {
        return {[](const DiskImage::Request& request) {
            return DiskImage::make(request, DiskImage::Format::compressed);
        }};
    }
};

// The run's disk_image branch: the inputs packed into one image beside the
// first (DiskImage::make: a lone file or folder in place), named after a
// lone input less its last extension ("Shots.final" gives "Shots"), or
// after the first input's folder. Progress "Making
// “Shots.iso”…" (the unnumbered name). A made image is journaled as copied,
// becomes the result alone and is handed on: "Made the disk image
// “Shots 2.iso”". A failure is one line, the task's sentence alone ("The
// disk image didn't appear." when nothing is at its path), and hands on an
// empty list, as do no inputs.
void addDiskImageBranches(StepBranches& table);

} // namespace tarnwick::Agent
