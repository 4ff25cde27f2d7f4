#include "platform/media/ScreenCaptureStream.h"

namespace tarnwick {

ScreenCaptureStream::~ScreenCaptureStream() = default;

} // namespace tarnwick
