#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QString>

namespace tarnwick::test {

// GIO's GVfs daemons for the share tests: gvfsd and gvfsd-fuse on the
// process's private session bus (the Secret Service's, which GLib's one
// session connection is bound to once anything used it), with a runtime
// folder of their own, so the FUSE paths of the mounts lie under
// `fuseRoot()` inside the test program's private mount namespace. One per
// process, started on first use before anything else of GIO runs, ended
// when the application object goes.
class GvfsSession {
public:
    static GvfsSession& shared();

    bool isRunning() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }
    QString fuseRoot() const { return runtime_ / QStringLiteral("gvfs"); }

    ~GvfsSession();

private:
    GvfsSession();

    TempFolder runtime_;
    QProcess daemon_;
    QProcess fuse_;
    QString problem_;
};

} // namespace tarnwick::test
