/*
 * Runs the FUSE helper as a child and talks to it in lines: it prints "ready" once mounted, a
 * newline written to it lets the folder answer, and "answering" reports that it does.
 */
#include "support/HangingFolder.h"

#include "support/EventLoop.h"

#include <QFile>

#include <utility>

#include <sys/mount.h>

namespace tarnwick::test {

HangingFolder::HangingFolder(const QString& mountPoint, const QString& source) : mountPoint_(mountPoint)
{
    QStringList arguments{mountPoint};
    if (!source.isEmpty())
        arguments.append(source);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(TARNWICK_HANGING_FOLDER_PROGRAM), arguments);
    if (!program_.waitForStarted()) {
        problem_ = QStringLiteral("tarnwick-hanging-folder did not start: ") + program_.errorString();
        return;
    }
    // Each wait starts a new time limit; on silence or exit the loop ends without a line, and the
    // check below reports a failed mount.
    while (!program_.canReadLine() && program_.waitForReadyRead(int(kEventWait.count()))) {
    }
    if (program_.readLine().trimmed() != "ready")
        problem_ = QStringLiteral("the FUSE folder could not be mounted here (root, /dev/fuse and fuse3 are needed)");
}

HangingFolder::~HangingFolder()
{
    if (program_.state() == QProcess::NotRunning)
        return;
    // Requests still blocked are let go before the unmount and the kill.
    answer();
    ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    program_.kill();
    program_.waitForFinished();
}

void HangingFolder::answer()
{
    if (std::exchange(told_, true))
        return;
    program_.write("\n");
    program_.waitForBytesWritten();
}

bool HangingFolder::hasAnswered()
{
    // Takes in what has already arrived without waiting; once seen, the answer is remembered.
    program_.waitForReadyRead(0);
    while (program_.canReadLine())
        answered_ = answered_ || program_.readLine().trimmed() == "answering";
    return told_ || answered_;
}

} // namespace tarnwick::test
