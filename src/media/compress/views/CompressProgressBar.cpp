#include "media/compress/views/CompressProgressBar.h"

#include "ui/kit/SignalColors.h"

namespace tarnwick {

CompressProgressBar::CompressProgressBar(QWidget* parent) : ToolProgressBar(signalOrange, parent) {}

} // namespace tarnwick
