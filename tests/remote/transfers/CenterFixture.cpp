/*
 * Sets up transfer centres on a fake network and supplies the waits that tests need around them. A
 * CenterPlace builds its settings and paths first and then the centre that uses them, and records
 * the signals it gives. settle() drives the event loop and the test clock together, while
 * rawClient() and closedByPeer() act as a bare connection from outside.
 */
#include "CenterFixture.h"

#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/TransferFailure.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tarnwick::DirectTransfer::test {

CenterPlace::CenterPlace(FakeLan& lan, std::shared_ptr<tarnwick::test::ManualClock> clock, const QString& name)
{
    defaults = std::make_unique<Defaults>(temp / "defaults.json");
    DirectTransferCenter::Setup setup;
    setup.peersPath = temp / "transfer-peers.json";
    setup.identityPath = temp / "transfer-identity.key";
    // The centre gets a plain pointer, so `defaults` has to outlive it; the member order in the
    // class sees to that.
    setup.defaults = defaults.get();
    setup.downloads = fileURL(temp.folder("Downloads"));
    setup.clock = clock;
    setup.makeBackend = lan.backends();
    setup.computerName = [name] { return name; };
    setup.listenOn = QHostAddress::LocalHost;
    center = std::make_unique<DirectTransferCenter>(std::move(setup));
    center->setOnAttention([this] { ++attentions; });
    QObject::connect(center.get(), &DirectTransferCenter::stageChanged, [this] { stages.append(center->stage()); });
}

CenterPlace::~CenterPlace() = default;

void CenterPlace::listen()
{
    center->startListening();
    // startListening() may return before the node has a port, and port 0 stands for not listening
    // yet.
    waitUntil([&] { return center->node() && center->node()->port() != 0; });
}

bool settle(tarnwick::test::ManualClock& clock, const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10'000);
    // The condition is tested before the clock moves, so one that already holds costs no test
    // time. The limit counts real time, because the test clock advances only through this loop.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        clock.advance(std::chrono::milliseconds(10));
    }
    return true;
}

std::unique_ptr<TcpTransport> rawClient(quint16 port, std::shared_ptr<Clock> clock)
{
    auto client = std::make_unique<TcpTransport>(QHostAddress::LocalHost, port, std::move(clock));
    tarnwick::test::runTask(client->start());
    return client;
}

namespace {

// Throws away whatever arrives until a read fails. Only a failure of kind `closed` sets the flag;
// another one ends the loop and leaves it false.
QCoro::Task<> readUntilClosed(TcpTransport& transport, bool& closed)
{
    try {
        for (;;)
            co_await transport.readFrame();
    } catch (const Failure& failure) {
        closed = failure.kind() == Failure::Case::closed;
    }
}

} // namespace

bool closedByPeer(TcpTransport& transport)
{
    bool closed = false;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without it.
    // It writes to the local `closed`, so the read is ended below before returning.
    readUntilClosed(transport, closed);
    if (!waitUntil([&] { return closed; })) {
        transport.close(); // ends the read
        waitUntil([&] { return closed; });
        return false;
    }
    return true;
}

} // namespace tarnwick::DirectTransfer::test
