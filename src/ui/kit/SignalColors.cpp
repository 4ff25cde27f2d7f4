#include "ui/kit/SignalColors.h"

namespace tarnwick {

const QColor& signalOrange()
{
    static const QColor colour = QColor::fromRgbF(1.0f, 79.0f / 255, 24.0f / 255, 1.0f);
    return colour;
}

const QColor& matchGreen()
{
    static const QColor colour = QColor::fromRgbF(0.2f, 0.74f, 0.4f, 1.0f);
    return colour;
}

const QColor& sentGreen() { return matchGreen(); }

const QColor& doneGreen() { return matchGreen(); }

const QColor& signalInk()
{
    static const QColor colour = QColor::fromRgbF(0.07f, 0.06f, 0.05f, 1.0f);
    return colour;
}

} // namespace tarnwick
