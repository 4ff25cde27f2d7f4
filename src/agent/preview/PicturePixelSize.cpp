/*
 * Gives a picture file's stored pixel size by passing its native path to the header reader.
 */
#include "agent/preview/PicturePixelSize.h"

#include "media/images/PictureHeaders.h"
#include "platform/files/NativePath.h"

namespace tarnwick::Agent {

std::optional<QSize> imagePixelSize(const QUrl& file)
{
    return PictureHeaders::storedSize(nativePath(file));
}

} // namespace tarnwick::Agent
