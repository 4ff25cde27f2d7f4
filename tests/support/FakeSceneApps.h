#pragma once

#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Stand-ins for Blender and the Cinema 4D interpreter, installed as
// "blender" and "c4dpy" in a folder of the test's own. The "scene" file
// they are given is a JSON description (after a line "#scene" when the
// file begins with other bytes): the steps they take (print a text,
// sleep, run the script they were handed, cut the file they wrote, exit
// with a status) and, for Blender, the objects and render settings of a
// small Python stand-in for its `bpy` module, under which the real export
// and frame scripts run. They note every call in "runs.log", every export's
// options and every render's settings in "exports.log" and "renders.log",
// beside themselves.
namespace tarnwick::test {

class FakeSceneApps {
public:
    // Installs both programs into `folder`.
    explicit FakeSceneApps(const QString& folder);

    const QString& folder() const { return folder_; }
    // The lines of one of the logs; empty when it was never written.
    QStringList log(const QString& name) const;

private:
    QString folder_;
};

// A step of a fake's run.
inline QJsonArray step(const QString& kind, const QJsonValue& value = {})
{
    return value.isUndefined() || value.isNull() ? QJsonArray{kind} : QJsonArray{kind, value};
}

} // namespace tarnwick::test
