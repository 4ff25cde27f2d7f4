#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Xlib's own header names macros (None, Bool) that Google Test's headers
// use, so it stays out of this one.
typedef struct _XDisplay Display;

namespace tarnwick::test {

// An Xvfb of the test's own on a free display number, with a connection to
// it, driven by xdotool. `problem` says why there is none (Xvfb or xdotool
// missing, no server started): the test then skips.
class PrivateXServer {
public:
    explicit PrivateXServer(const QString& screen = QStringLiteral("640x480x24"));
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& problem() const { return problem_; }
    // ":N", the server's display name.
    const QString& name() const { return name_; }
    Display* display() const { return display_; }

    // Runs xdotool on the server; false with its words in `error` when it fails.
    bool xdotool(const QStringList& arguments, QString* error = nullptr) const;

private:
    QString name_;
    QString problem_;
    QProcess server_;
    Display* display_ = nullptr;
};

} // namespace tarnwick::test
