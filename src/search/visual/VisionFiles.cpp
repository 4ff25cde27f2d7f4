/*
 * Sorts files by extension for the vision model, joining the application's file kinds with the
 * extension sets of the visual tools. A file isVideo accepts is also accepted by canDescribe, and
 * changes to either should keep that so.
 */
#include "search/visual/VisionFiles.h"

#include "core/files/FileKind.h"
#include "platform/files/FileResources.h"
#include "search/visual/VisualAnalysis.h"

namespace tarnwick::VisionLM {

bool canDescribe(const QUrl& file)
{
    const QString extension = pathExtension(file.fileName()).toLower();
    switch (FileKind::fromExtension(extension)) {
    case FileKind::image: case FileKind::exr: case FileKind::video: case FileKind::psd: case FileKind::pdf:
        return true;
    default:
        break;
    }
    // Catches extensions whose kind is not listed above, such as "svg" from the document set.
    return extension == u"ai" || VisualAnalysis::pictureExtensions().contains(extension)
        || VisualAnalysis::videoExtensions().contains(extension)
        || VisualAnalysis::documentExtensions().contains(extension);
}

bool isVideo(const QUrl& file)
{
    const QString extension = pathExtension(file.fileName()).toLower();
    return FileKind::fromExtension(extension) == FileKind::video || VisualAnalysis::videoExtensions().contains(extension);
}

} // namespace tarnwick::VisionLM
