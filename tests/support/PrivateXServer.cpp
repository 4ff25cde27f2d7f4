#include "support/PrivateXServer.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <X11/Xlib.h>

namespace tarnwick::test {

PrivateXServer::PrivateXServer(const QString& screen)
{
    for (const char* program : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            problem_ = QString::fromLatin1(program) + QStringLiteral(" is not installed");
            return;
        }
    // Xvfb takes the first display whose sockets it can make and names it:
    // a number chosen here and then started could be taken by another
    // server meanwhile, and this server's connection would reach that one.
    // It never resets: by default an X server resets when its last client
    // leaves, closing every connection not yet set up, and the clients a
    // test starts (xdotool, a recorder) come and go.
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    if (server_.waitForStarted() && server_.waitForReadyRead(30000)) {
        name_ = QStringLiteral(":") + QString::fromUtf8(server_.readLine()).trimmed();
        display_ = XOpenDisplay(name_.toLatin1().constData());
    }
    if (!display_ && server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished();
    }
    if (!display_)
        problem_ = QStringLiteral("no private X server started");
}

PrivateXServer::~PrivateXServer()
{
    if (display_)
        XCloseDisplay(display_);
    server_.terminate();
    server_.waitForFinished();
}

bool PrivateXServer::xdotool(const QStringList& arguments, QString* error) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool ran = tool.waitForFinished(10000) && tool.exitCode() == 0;
    if (!ran && error)
        *error = QString::fromUtf8(tool.readAllStandardError());
    return ran;
}

} // namespace tarnwick::test
