/*
 * Turns the command line into a Modes value, runs one RelayServer with it and copies the server's
 * report lines to standard output. The report signal is connected before the server listens, and
 * the listening line is printed before the event loop starts, so it comes ahead of every event
 * line. The exit status is 1 when the server cannot listen.
 */
#include "helpers/relay/RelayServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// The relay direct transfers meet in when the two computers cannot reach
// each other. Prints "listening <port>" once it listens, then one line per
// event; anyone may run it for their own computers.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A relay for direct transfers between two computers."));
    parser.addHelpOption();
    // The default is the loopback address, which only clients on the same machine can reach; other
    // computers need another address given here.
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    // Modes for the tests of the clients.
    const QCommandLineOption neverReady(QStringLiteral("never-ready"), QStringLiteral("Never say ready."));
    const QCommandLineOption complain(QStringLiteral("complain"), QStringLiteral("Send this text instead of ready."),
                                      QStringLiteral("text"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                       QStringLiteral("Close a room after this many messages."), QStringLiteral("count"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Hold every message this long."),
                                   QStringLiteral("milliseconds"));
    const QCommandLineOption binaryFirst(QStringLiteral("binary-before-ready"),
                                         QStringLiteral("Send a binary message before ready."));
    const QCommandLineOption textAfter(QStringLiteral("text-after-ready"), QStringLiteral("Send a text after ready."));
    const QCommandLineOption damage(QStringLiteral("damage-every"),
                                    QStringLiteral("Flip a bit in every n-th file piece."), QStringLiteral("n"));
    const QCommandLineOption closeAtOnce(QStringLiteral("close-at-once"),
                                         QStringLiteral("Close every connection at once."));
    const QCommandLineOption oversize(QStringLiteral("oversize"),
                                      QStringLiteral("Send a message over the size limit after ready."));
    parser.addOptions({host, port, neverReady, complain, dropAfter, delay, binaryFirst, textAfter, damage,
                       closeAtOnce, oversize});
    // Ends the program itself after --help or an unknown option, so the code below sees only
    // arguments the parser accepted.
    parser.process(app);

    tarnwick::relay::Modes modes;
    modes.neverReady = parser.isSet(neverReady);
    // The optional stays empty unless the option was given, so even an empty text counts as a
    // complaint and takes the place of ready.
    if (parser.isSet(complain))
        modes.complaint = parser.value(complain);
    // toInt gives 0 for a missing or unreadable number, and RelayServer treats 0 as the mode being
    // off. The same holds for the delay and the damage count below.
    modes.dropAfter = parser.value(dropAfter).toInt();
    modes.delayMs = parser.value(delay).toInt();
    modes.binaryBeforeReady = parser.isSet(binaryFirst);
    modes.textAfterReady = parser.isSet(textAfter);
    modes.damageEvery = parser.value(damage).toInt();
    modes.closeAtOnce = parser.isSet(closeAtOnce);
    modes.oversize = parser.isSet(oversize);

    tarnwick::relay::RelayServer server(modes);
    QObject::connect(&server, &tarnwick::relay::RelayServer::report, [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        // Standard output to a pipe is buffered in blocks, so without the flush a program waiting
        // for an event line would not see it in time.
        std::fflush(stdout);
    });
    if (!server.listen(QHostAddress(parser.value(host)), quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "tarnwick-relay: cannot listen on %s port %s\n", qPrintable(parser.value(host)),
                     qPrintable(parser.value(port)));
        return 1;
    }
    // The port is asked from the server, not taken from the option, since with port 0 only the
    // listening socket knows the number.
    std::printf("listening %u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
