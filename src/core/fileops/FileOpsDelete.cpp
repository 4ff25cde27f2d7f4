#include "core/fileops/FileOpsDelete.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QDir>

namespace tarnwick::FileOps {

DeletionPresenter deletionPresenter;

DeletionQuestion deletionQuestion(qsizetype count)
{
    return {localized("Permanently delete %1 item(s)?").arg(count),
            localized("Items will not go to the Trash and cannot be recovered.")};
}

FailureList deletePermanently(const QList<QUrl>& urls)
{
    if (!deletionPresenter || !deletionPresenter(deletionQuestion(urls.size())))
        return {};
    return deleteItems(urls);
}

FailureList deleteItems(const QList<QUrl>& urls)
{
    FailureList failures;
    for (const QUrl& url : urls) {
        try {
            FileCopier::removeItem(url);
        } catch (const Error& failure) {
            const auto status = entryStatus(nativePath(QDir::cleanPath(localPath(url))));
            failures.append(
                {url, status && status->immutable
                          ? localized(QStringLiteral("It is locked. Unlock it (sudo chattr -i), then "
                                                     "delete it again."))
                          : failure.message()});
        }
    }
    return failures;
}

} // namespace tarnwick::FileOps
