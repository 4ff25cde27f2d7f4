/*
 * Starts a repeating timer on construction and passes a tick on only if the application is active
 * at that moment.
 */
#include "core/listing/FrontmostTimer.h"

#include <QGuiApplication>

#include <chrono>

namespace tarnwick {

using namespace std::chrono_literals;

FrontmostTimer::FrontmostTimer(std::function<void()> onTick)
{
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(12s);
    // A tick skipped in the background is not made up for on return.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [onTick = std::move(onTick)] {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            onTick();
    });
    timer_.start();
}

} // namespace tarnwick
