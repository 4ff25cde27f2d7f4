/*
 * Swaps an empty fill for signalOrange, so the base bar gets a callable colour source.
 */
#include "ui/compress/CompressProgressBar.h"

#include "ui/kit/SignalColors.h"

namespace tarnwick {

CompressProgressBar::CompressProgressBar(std::function<QColor()> fill, QWidget* parent)
    : ToolProgressBar(fill ? std::move(fill) : std::function<QColor()>(signalOrange), parent)
{
}

} // namespace tarnwick
