/*
 * Builds the three kinds of ShotError: unreadable and cancelled take localized sentences, while
 * failed joins name and reason as given, such as "clip.mov: export failed".
 */
#include "media/shots/ShotTypes.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {

ShotError ShotError::unreadable(const QString& name)
{
    return {Kind::unreadable, localized(u"Cannot read the video in %1."_s).arg(name)};
}

ShotError ShotError::failed(const QString& name, const QString& reason)
{
    return {Kind::failed, name + u": "_s + reason};
}

ShotError ShotError::cancelled() { return {Kind::cancelled, localized(u"Stopped."_s)}; }

} // namespace tarnwick::ShotDetect
