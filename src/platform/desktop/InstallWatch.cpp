/*
 * Counts the changes of the application state to active; the count rises before the signal goes
 * out, so a slot that calls revision() reads the new value.
 */
#include "platform/desktop/InstallWatch.h"

#include <QGuiApplication>

namespace tarnwick {

InstallWatch& InstallWatch::shared()
{
    static InstallWatch* const watch = new InstallWatch;
    return *watch;
}

InstallWatch::InstallWatch()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        ++revision_;
        Q_EMIT revisionChanged();
    });
}

} // namespace tarnwick
