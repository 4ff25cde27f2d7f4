#include "support/PrivateSessionBus.h"

#include "support/EventLoop.h"

#include <QFile>
#include <QStandardPaths>

namespace tarnwick::test {
namespace {

// The session bus of the system's own configuration, less what reaches out
// of the test: no service folders (so nothing is activated), no included
// local configuration, and its socket in the bus's own folder.
QByteArray configuration(const QString& folder)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <keep_umask/>\n"
           "  <listen>unix:dir="
           + folder.toHtmlEscaped().toUtf8()
           + "</listen>\n"
             "  <auth>EXTERNAL</auth>\n"
             "  <policy context=\"default\">\n"
             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
             "    <allow eavesdrop=\"true\"/>\n"
             "    <allow own=\"*\"/>\n"
             "  </policy>\n"
             "</busconfig>\n";
}

} // namespace

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(names_))
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

bool PrivateSessionBus::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !folder_.isValid())
        return false;
    const QString config = folder_.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration(folder_.path())) < 0)
        return false;
    file.close();
    daemon_.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(int(kEventWait.count())))
        return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // QtDBus keys its connections by name alone, across buses: without the
    // bus's own address in it, a second bus alive beside the first would be
    // handed the first one's connection.
    const QString unique = name + u'@' + address_;
    if (!names_.contains(unique))
        names_.append(unique);
    return QDBusConnection::connectToBus(address_, unique);
}

} // namespace tarnwick::test
