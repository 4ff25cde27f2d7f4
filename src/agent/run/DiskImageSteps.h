#pragma once

#include "agent/run/StepResult.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

class StepBranches;

// What the background task of a disk_image step is given: its own copies.
struct DiskImageRequest {
    QUrl first;
    QList<QUrl> items;   // all inputs, in order, `first` among them
    QString volumeName;  // also the image's file name, before ".iso"
    QUrl folder;         // where the image goes: the folder holding `first`
};

// The program that writes disk images.
inline const QString kDiskImageTool = QStringLiteral("/usr/bin/xorriso");

// The background work of a disk_image step: an ISO 9660 image of the items
// named "<volume>.iso" in the folder, or its first free numbered name
// ("Shots 2.iso"), made with `tool` (xorriso's mkisofs form; the volume
// label is the name cut to what the format holds).
// - A lone folder is packed in place. Anything else is first copied, each
//   item under its own name, into a private staging folder
//   ("tarnwick-dmg-<UUID>" in the temporary folder, 0700), which is removed
//   on every way out; two items of one name fail on the second copy.
// - The image's name is taken exclusively before the tool runs, so nothing
//   already there is ever written over; when the tool fails, or leaves the
//   file empty, that file is removed, but only while it is still the one
//   made here (device and inode).
// - The tool's failure is its trimmed error output, or "xorriso failed".
// ok with the image (the step looks whether it is there); never throws.
StepResult<QUrl> diskImageTask(const DiskImageRequest& request, const QString& tool = kDiskImageTool);

// How a run's disk_image steps make their image (RunEngines).
struct DiskImageEngine {
    std::function<StepResult<QUrl>(const DiskImageRequest&)> make;

    static DiskImageEngine standard()
    {
        return {[](const DiskImageRequest& request) { return diskImageTask(request); }};
    }
};

// The run's disk_image branch: the inputs packed into one image beside the
// first, named after a lone input less its last extension ("Shots.final"
// gives "Shots"), or after the first input's folder. Progress "Making
// “Shots.iso”…" (the unnumbered name). A made image is journaled as copied,
// becomes the result alone and is handed on: "Made the disk image
// “Shots 2.iso”". A failure is one line, the task's sentence alone ("The
// disk image didn't appear." when nothing is at its path), and hands on an
// empty list, as do no inputs.
void addDiskImageBranches(StepBranches& table);

} // namespace tarnwick::Agent
