// One direct-transfer node on the system bus's discovery daemon, for the
// test that runs two of them in network namespaces of their own:
//
//   tarnwick-transfer-node NAME SECONDS
//
// It announces NAME and prints, one line each as they happen, "own <name>"
// when the name it announces is known, "nearby <name>|<name>…" for every
// list, "located <name> <address> <port>" once it resolved the first
// computer it lists, and "problem <text>" for the node's problems. It ends
// after SECONDS.

#include "remote/mounts/AvahiServiceBrowser.h"
#include "remote/transfers/TransferNode.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>

using namespace tarnwick;
using namespace tarnwick::DirectTransfer;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QCoro::Task<> locating(TransferNode& node, TransferNode::Nearby nearby)
{
    try {
        const TransferNode::Address address = co_await node.locate(nearby);
        say(QStringLiteral("located %1 %2 %3").arg(nearby.name, address.host.toString()).arg(address.port));
    } catch (...) {
        say(QStringLiteral("located %1 none").arg(nearby.name));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwick-transfer-node NAME SECONDS\n");
        return 2;
    }
    TransferNode node(QString::fromUtf8(argv[1]), [] { return std::make_unique<AvahiServiceBrowser>(); },
                      Clock::system());
    QString own;
    bool located = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (node.ownName() != own) {
            own = node.ownName();
            say(QStringLiteral("own ") + own);
        }
    });
    watch.start(50);
    node.start([](std::shared_ptr<Link>) {},
               [&](QList<TransferNode::Nearby> nearby) {
                   QMetaObject::invokeMethod(&application, [&, nearby] {
                       QStringList names;
                       for (const TransferNode::Nearby& entry : nearby)
                           names.append(entry.name);
                       say(QStringLiteral("nearby ") + names.join(u'|'));
                       if (!nearby.isEmpty() && !located) {
                           located = true;
                           locating(node, nearby.first());
                       }
                   });
               },
               [&](QString message) {
                   QMetaObject::invokeMethod(&application, [message] { say(QStringLiteral("problem ") + message); });
               });
    QTimer::singleShot(std::chrono::seconds(QByteArray(argv[2]).toInt()), &application, &QCoreApplication::quit);
    return application.exec();
}
