/*
 * Builds the studio's errors, each pairing a kind and a plain detail with the localized sentence
 * for the user, which for noVideo and failed ends in advice on what to do next.
 */
#include "capture/studio/StudioError.h"

#include "platform/text/Localization.h"

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

StudioError StudioError::noVideo(const QString& name)
{
    return {Kind::noVideo, name,
            localized(u"“%1” has no video track."_s).arg(name) + u' ' +
                localized(u"Choose a screen recording or another video."_s)};
}

StudioError StudioError::failed(const QString& message)
{
    return {Kind::failed, message,
            localized(u"The video could not be saved: %1"_s).arg(message) + u' ' +
                localized(u"Try a smaller size or another folder."_s)};
}

// There is nothing to name, so detail() is empty.
StudioError StudioError::cancelled() { return {Kind::cancelled, QString(), localized(u"Stopped."_s)}; }

} // namespace tarnwick::StudioRender
