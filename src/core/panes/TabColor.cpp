/*
 * Maps a tab's colour to its localized menu text and to the colour of its mark, each through a
 * switch over all five cases.
 */
#include "core/panes/TabColor.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString TabColor::label() const
{
    switch (value_) {
    case none: return localized(QStringLiteral("No Color"));
    case red: return localized(QStringLiteral("Red"));
    case blue: return localized(QStringLiteral("Blue"));
    case orange: return localized(QStringLiteral("Orange"));
    case gray: return localized(QStringLiteral("Gray"));
    }
    // Reached only by a value outside the enum, which is undefined behaviour; a new case needs its
    // own return above.
    Q_UNREACHABLE();
}

QColor TabColor::color() const
{
    switch (value_) {
    case none: return QColor::fromRgbF(0, 0, 0, 0);
    // Components run from 0 to 1: 0.871 is about 222 of 255. Alpha is left at its default of 1.
    case red: return QColor::fromRgbF(0.871f, 0.29f, 0.216f);
    case blue: return QColor::fromRgbF(0.227f, 0.412f, 0.541f);
    case orange: return QColor::fromRgbF(0.941f, 0.569f, 0.173f);
    case gray: return QColor::fromRgbF(0.725f, 0.725f, 0.745f);
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
