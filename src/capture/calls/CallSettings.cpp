#include "capture/calls/CallSettings.h"

#include "platform/store/Defaults.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarnwick::CallSettings {

namespace {

const QString kMic = u"callMic"_s;
const QString kSystem = u"callSystem"_s;
const QString kFolder = u"callFolder"_s;

} // namespace

bool recordsMic(const Defaults& defaults) { return defaults.boolean(kMic).value_or(true); }

bool recordsSystem(const Defaults& defaults) { return defaults.boolean(kSystem).value_or(true); }

QUrl folder(const Defaults& defaults)
{
    if (const std::optional<QString> stored = defaults.text(kFolder); stored && !stored->isEmpty())
        return QUrl::fromLocalFile(*stored);
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               + u"/Call Notes"_s);
}

} // namespace tarnwick::CallSettings
