/*
 * Joins two TCP transports over the loopback interface and reports what the transfer log has
 * gained, for tests that pump the Qt event loop themselves. connectedPair lets a client dial a
 * temporary listener, then gives the accepted descriptor to a second transport. The waits are
 * measured in real time, not on a test's manual clock.
 */
#include "TransferLoopback.h"

#include "remote/transfers/TransferLog.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace tarnwick::DirectTransfer::test {

Listener::Listener()
{
    listen(QHostAddress::LocalHost, 0);
}

void Listener::incomingConnection(qintptr descriptor)
{
    // The base class would wrap the descriptor in a socket of its own. Keeping just the number
    // leaves the connection for a transport to take over.
    descriptors_.append(descriptor);
}

qintptr Listener::next()
{
    if (!waitUntil([&] { return !descriptors_.isEmpty(); }))
        return -1;
    return descriptors_.takeFirst();
}

TransportPair connectedPair(std::shared_ptr<Clock> clock)
{
    Listener listener;
    TransportPair pair;
    pair.client = std::make_unique<TcpTransport>(QHostAddress::LocalHost, listener.serverPort(), clock);
    tarnwick::test::runTask(pair.client->start());
    pair.server = std::make_unique<TcpTransport>(listener.next(), clock);
    tarnwick::test::runTask(pair.server->start());
    return pair;
}

bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

LogWatch::LogWatch() : before_(transferLogLines()) {}

QStringList LogWatch::messages() const
{
    // The log keeps its last lines only: the lines seen before are those
    // that the oldest now still held end with.
    const QStringList now = transferLogLines();
    qsizetype dropped = 0;
    // With a, b, c seen before and b, c, d held now, 0 dropped compares b, c, d with a, b, c and
    // fails; 1 dropped compares b, c with b, c and fits, so d is new. If nothing overlaps, every
    // held line counts as new.
    while (dropped < before_.size() && now.mid(0, before_.size() - dropped) != before_.mid(dropped))
        ++dropped;
    QStringList messages;
    // A line without a space stays whole, as indexOf gives -1 and the cut starts at 0.
    for (const QString& line : now.mid(before_.size() - dropped))
        messages.append(line.mid(line.indexOf(u' ') + 1)); // after the time
    return messages;
}

bool LogWatch::has(const QString& message) const
{
    return messages().contains(message);
}

qsizetype LogWatch::starting(const QString& start) const
{
    const QStringList all = messages();
    return std::count_if(all.begin(), all.end(), [&](const QString& message) { return message.startsWith(start); });
}

} // namespace tarnwick::DirectTransfer::test
