#pragma once

#include <QObject>
#include <QtGlobal>

namespace tarnwick {

// A counter that rises each time the program comes to the front again, so
// that views showing whether an outside program is installed look again
// when the user comes back from the terminal that installed it. No timer,
// no polling.
//
// Contract: one process-wide instance, made on first use (after the
// QGuiApplication) and kept to the end; `revision` starts at 0 and rises by
// one on each change of the application state to active, announced by
// `revisionChanged`. Main thread.
class InstallWatch : public QObject {
    Q_OBJECT
public:
    static InstallWatch& shared();

    qint64 revision() const { return revision_; }

Q_SIGNALS:
    void revisionChanged();

private:
    InstallWatch();

    qint64 revision_ = 0;
};

} // namespace tarnwick
