/*
 * Runs the relay as a child process and turns its standard output into something a test can wait
 * on. The constructor blocks until a "listening" line gives the port, so url() has a real port
 * once construction succeeds. From then on waitFor() polls count(), which calls lines() to move
 * newly completed output lines into one growing list.
 */
#include "support/RelayProgram.h"

#include "support/EventLoop.h"

#include <stdexcept>

namespace tarnwick::DirectTransfer::test {

RelayProgram::RelayProgram(const QStringList& modes)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TARNWICK_RELAY_PROGRAM), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + modes);
    if (!process_.waitForStarted(int(tarnwick::test::kEventWait.count())))
        throw std::runtime_error("the relay program did not start");
    while (port_ == 0) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(tarnwick::test::kEventWait.count())))
            throw std::runtime_error("the relay program did not listen");
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            // The prefix is ten characters long, so "listening 40123" leaves "40123" to parse.
            if (line.startsWith(QLatin1String("listening ")))
                port_ = quint16(line.mid(10).toUInt());
        }
    }
}

RelayProgram::~RelayProgram()
{
    process_.kill();
    process_.waitForFinished(5000);
}

QUrl RelayProgram::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port_));
}

QStringList RelayProgram::lines()
{
    while (process_.canReadLine())
        lines_.append(QString::fromUtf8(process_.readLine()).trimmed());
    return lines_;
}

qsizetype RelayProgram::count(const QString& start)
{
    const QStringList all = lines();
    return std::count_if(all.cbegin(), all.cend(), [&](const QString& line) { return line.startsWith(start); });
}

// The count covers the whole list, not just new lines, so waiting for a second matching line takes
// `atLeast` 2.
bool RelayProgram::waitFor(const QString& start, qsizetype atLeast)
{
    return tarnwick::test::spinUntil([&] { return count(start) >= atLeast; });
}

} // namespace tarnwick::DirectTransfer::test
