#include "remote/transfers/FrameTransport.h"

namespace tarnwick::DirectTransfer {

FrameTransport::~FrameTransport() = default;

} // namespace tarnwick::DirectTransfer
