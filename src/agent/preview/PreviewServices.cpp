/*
 * Answers small questions for single tool previews from URLs, options and schema fields alone,
 * with no state kept between calls.
 */
#include "agent/preview/PreviewServices.h"

#include "core/files/FolderPaths.h"
#include "media/documents/DocumentIndex.h"
#include "platform/files/NativePath.h"
#include "search/visual/VisionFiles.h"

#include <algorithm>

namespace tarnwick::Agent {

bool needsPictureModel(const QList<QUrl>& files)
{
    // Both tests must hold for the same file, and the search stops at the first one that passes.
    return std::any_of(files.cbegin(), files.cend(), [](const QUrl& file) {
        return VisionLM::canDescribe(file) && !DocumentIndex::canIndex(file);
    });
}

bool schemaHasField(const QList<FieldDefinition>& fields, const StepOptions& options)
{
    const QString wanted = options.field.toLower();
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&](const FieldDefinition& field) { return field.name.toLower() == wanted; });
}

QList<QUrl> convertedURLs(const QList<QUrl>& files, const QString& extension)
{
    QList<QUrl> outputs;
    outputs.reserve(files.size());
    // One entry per input, in the same order, so index i of the result belongs to file i;
    // photo.heic and photo.tiff both give photo.png.
    for (const QUrl& file : files)
        outputs.append(childURL(fileURL(parentPath(file)), nameWithoutExtension(file) + u'.' + extension));
    return outputs;
}

} // namespace tarnwick::Agent
