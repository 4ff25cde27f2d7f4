#pragma once

#include <QString>

#include <chrono>
#include <optional>

#include <sys/types.h>

// The reads of folders going on now, so that whoever is about to unmount a
// volume can first let them end: while a folder or a file in it is open the
// kernel refuses the unmount ("target is busy"). A listing of a folder a tab
// has just left, or the fields read beside it, may still run on a pool when
// the user ejects the disk the tab was on.
//
// Contract:
// - A read is known by the volume its folder lies on (the device of the
//   nearest existing folder up its path, so a place inside an archive file
//   counts on the archive's volume), never by its path's text: a volume
//   reached through a link or a bind mount is the same volume.
// - Any thread. A Reading holds its volume for its life; it looks at the
//   disk once, so it is made on the thread that reads, never the main one.
// - `waitUntilNoneIn` blocks until no Reading holds the volume of `root`,
//   or until `limit` has passed (false then): never on the main thread.
namespace tarnwick::VolumeReads {

class Reading {
public:
    // An empty path names no folder (a read of a server's place), and so
    // does one no folder up its path can be found for.
    explicit Reading(const QString& folder);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    std::optional<dev_t> volume_;
};

bool waitUntilNoneIn(const QString& root, std::chrono::milliseconds limit);

// How many waits are going on now: lets a test see an unmount waiting for
// the reads it holds.
int waiting();

} // namespace tarnwick::VolumeReads
