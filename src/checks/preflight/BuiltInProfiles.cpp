#include "checks/preflight/PreflightProfile.h"

#include "checks/preflight/StrictJsonReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {

const QList<PreflightProfile>& PreflightProfile::builtIns()
{
    static std::once_flag once;
    static QList<PreflightProfile> profiles;
    std::call_once(once, [] {
        QFile resource(u":/preflight/BuiltInProfiles.json"_s);
        if (!resource.open(QIODevice::ReadOnly))
            qFatal("the built-in delivery profiles are not in the program");
        const QJsonArray list = QJsonDocument::fromJson(resource.readAll()).array();
        // Each through the one strict reader, as a profile file is read: a
        // built-in that would not load from a file does not load here.
        try {
            for (const QJsonValue entry : list)
                profiles.append(fromJson(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact)));
        } catch (const Preflight::JsonReadError& error) {
            qFatal("a built-in delivery profile does not read: %s", qPrintable(error.message()));
        }
        if (profiles.size() != 10)
            qFatal("the built-in delivery profiles are not ten");
    });
    return profiles;
}

} // namespace tarnwick
