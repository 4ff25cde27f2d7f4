#pragma once

#include <QProcess>
#include <QString>

namespace tarnwick::test {

// A folder on a mount that stops answering, as a network mount does when
// its server goes away: tarnwick-hanging-folder (a small FUSE program) is
// mounted at `mountPoint`, which must exist, and every request to it waits
// until the test calls answer(). Then it holds one empty folder, "Projects",
// on a volume of 1 MiB free. `source` is what the mount table names as the
// mount's source (a block device makes it a disk with free space).
//
// Mounting needs root, /dev/fuse and a mount namespace of the test's own;
// problem() says why there is no mount. At the end the folder answers, is
// unmounted lazily and its program killed, so no thread of the test stays
// blocked in it and the mount never outlives the test; the program also
// dies with the test program.
class HangingFolder {
public:
    explicit HangingFolder(const QString& mountPoint, const QString& source = {});
    ~HangingFolder();

    bool isMounted() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

    // From now on the folder answers.
    void answer();
    // Whether it answered anything yet: told to, or, left waiting too long,
    // on its own (which only code that waits on it lets happen).
    bool hasAnswered();

private:
    QString mountPoint_;
    QProcess program_;
    QString problem_;
    bool told_ = false;
    bool answered_ = false;
};

} // namespace tarnwick::test
