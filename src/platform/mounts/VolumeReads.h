#pragma once

#include <QString>

#include <chrono>

// The reads of folders going on now, so that whoever is about to unmount a
// volume can first let them end: while a folder or a file in it is open the
// kernel refuses the unmount ("target is busy"). A listing of a folder a tab
// has just left, or the fields read beside it, may still run on a pool when
// the user ejects the disk the tab was on.
//
// Contract:
// - Paths are absolute path text, "/"-separated, without a trailing "/"
//   (standardized as the tabs' folders are). A folder lies in `root` when it
//   is `root` or below it; "/Image" does not hold "/Image2".
// - Any thread. A Reading names the folder for its life.
// - `waitUntilNoneIn` blocks until no Reading lies in `root`, or until
//   `limit` has passed (false then): never on the main thread.
namespace tarnwick::VolumeReads {

class Reading {
public:
    // An empty path names no folder (a read of a server's place).
    explicit Reading(QString folder);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    QString folder_;
};

bool waitUntilNoneIn(const QString& root, std::chrono::milliseconds limit);

// How many waits are going on now: lets a test see an unmount waiting for
// the reads it holds.
int waiting();

} // namespace tarnwick::VolumeReads
