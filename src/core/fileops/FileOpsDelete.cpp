/*
 * Deletes items for good: a coroutine waits for the prompter's answer and hands the list to a
 * plain loop, which gathers one failure for each removal that throws.
 */
#include "core/fileops/FileOpsDelete.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QDir>

namespace tarnwick::FileOps {

QCoro::Task<FailureList> deletePermanently(QList<QUrl> urls, Prompter& prompter)
{
    // A named task: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    QCoro::Task<bool> asking = prompter.ask(deletionQuestion(urls.size()));
    // A no gives the same empty list as a deletion without failures, so callers cannot tell the
    // two apart.
    if (!co_await asking)
        co_return FailureList{};
    co_return deleteItems(urls);
}

FailureList deleteItems(const QList<QUrl>& urls)
{
    FailureList failures;
    for (const QUrl& url : urls) {
        try {
            FileCopier::removeItem(url);
        } catch (const Error& failure) {
            // Read only after a removal has failed, to choose the sentence; without a readable
            // status the error's own message stands.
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
