/*
 * Composes the folder question for saving results, preferring an earlier choice over the first
 * file's folder.
 */
#include "ui/deck/DeckSaveFolder.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::DeckSaveFolder {

FileOps::FolderQuestion question(const std::optional<QUrl>& chosen, const std::optional<QUrl>& first)
{
    // Stays an empty URL when neither is given; with only a file /a/b.txt it becomes /a.
    QUrl start;
    if (chosen)
        start = *chosen;
    else if (first)
        start = fileURL(parentPath(*first));
    return {start, pseudoMarked(localized(u"Save Here"_s))};
}

} // namespace tarnwick::DeckSaveFolder
