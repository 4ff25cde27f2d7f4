#include "support/PrivateXServer.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

#include <X11/Xlib.h>

namespace tarnwick::test {

PrivateXServer::PrivateXServer(const QString& screen)
{
    for (const char* program : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            problem_ = QString::fromLatin1(program) + QStringLiteral(" is not installed");
            return;
        }
    for (int number = 140 + int(::getpid() % 50); number < 260 && !display_; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        name_ = QStringLiteral(":%1").arg(number);
        server_.start(QStringLiteral("Xvfb"), {name_, "-screen", "0", screen, "-nolisten", "tcp"});
        for (int wait = 0; wait < 100 && !display_; ++wait) {
            QThread::msleep(50);
            display_ = XOpenDisplay(name_.toLatin1().constData());
        }
        if (!display_) {
            server_.kill();
            server_.waitForFinished();
        }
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
