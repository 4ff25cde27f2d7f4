/*
 * Finds a name's extension without copying text.
 */
#include "platform/files/PathExtension.h"

namespace tarnwick {

QStringView pathExtensionView(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // No dot, ".bashrc" and "a." give nothing; "a.tar.gz" gives "gz".
    if (dot <= 0 || dot == fileName.size() - 1)
        return {};
    return fileName.sliced(dot + 1);
}

} // namespace tarnwick
