#include "platform/media/ScreenCaptureStream.h"

#include "platform/text/Localization.h"

namespace tarnwick {

ScreenCaptureStream::~ScreenCaptureStream() = default;

CaptureDeclined::CaptureDeclined() : Error(localized(QStringLiteral("Screen sharing was declined."))) {}

} // namespace tarnwick
