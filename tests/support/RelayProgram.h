#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

// The relay program on 127.0.0.1 with a port of its own, started with the
// given modes and stopped with the object; what it reports is collected.
namespace tarnwick::DirectTransfer::test {

class RelayProgram {
public:
    explicit RelayProgram(const QStringList& modes = {});
    ~RelayProgram();

    // "ws://127.0.0.1:<port>".
    QUrl url() const;
    // The lines it reported so far (after "listening"), read now.
    QStringList lines();
    // How many of them begin with `start`.
    qsizetype count(const QString& start);
    // Runs the event loop until `count(start)` reaches `atLeast`; false when
    // it does not within the generous wait for an event.
    bool waitFor(const QString& start, qsizetype atLeast = 1);

private:
    QProcess process_;
    quint16 port_ = 0;
    QStringList lines_;
};

} // namespace tarnwick::DirectTransfer::test
