#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

// Real refusals for tests that run as root, for whom permissions never
// refuse and one volume is all there is unless a test looks for another.
namespace tarnwick::test {

// The ordinary user nobody (its user and group).
inline constexpr uid_t kNobody = 65534;

// Runs `step` in a child process that has become nobody (no other groups),
// and answers what it returned; none when privileges cannot be dropped here
// (the caller skips). The child is a fork of this process: it sees
// everything as it was, the installed fault seam included, but none of the
// threads, so `step` must do its work on the calling thread.
std::optional<QByteArray> runAsNobody(const std::function<QByteArray()>& step);

// Gives the entry (not following a link) to nobody.
void giveToNobody(const QString& path);

// A new folder on another volume than `path` (/dev/shm, a separate tmpfs),
// removed with everything in it when it ends; none when there is no such
// volume to write to.
std::unique_ptr<QTemporaryDir> folderOnAnotherVolume(const QString& path);

} // namespace tarnwick::test
