#include "TransferLoopback.h"

#include "remote/transfers/TransferLog.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tarnwick::DirectTransfer::test {

Listener::Listener()
{
    listen(QHostAddress::LocalHost, 0);
}

void Listener::incomingConnection(qintptr descriptor)
{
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

namespace {

// A line is the time, a blank and the message.
QString messageOf(const QString& line)
{
    return line.mid(line.indexOf(u' ') + 1);
}

} // namespace

bool logged(const QString& message)
{
    for (const QString& line : transferLogLines())
        if (messageOf(line) == message)
            return true;
    return false;
}

qsizetype loggedStarting(const QString& start)
{
    qsizetype count = 0;
    for (const QString& line : transferLogLines())
        count += messageOf(line).startsWith(start) ? 1 : 0;
    return count;
}

} // namespace tarnwick::DirectTransfer::test
