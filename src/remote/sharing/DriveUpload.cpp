/*
 * Uploads a file by copying it into the Drive client's folder and waiting until the client marks
 * the copy with an identifier. Disk work runs on the work pool, while the coroutine itself reports
 * the steps and decides about failure. Copy fractions travel back through a locked list, emptied
 * either by a queued call or by the coroutine when the copy ends. After that a polling loop ends
 * in a link, a timeout or a cancellation.
 */
#include "remote/sharing/DriveUpload.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"
#include "remote/sharing/ChunkedCopy.h"
#include "remote/sharing/DriveLinks.h"
#include "remote/sharing/ShareError.h"
#include "remote/sharing/UploadEstimate.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>
#include <utility>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ShareService {
namespace {

// Without a flag the upload cannot be cancelled.
bool cancelled(const std::shared_ptr<CancelFlag>& flag) { return flag && flag->isCancelled(); }

double seconds(Clock::Duration duration) { return std::chrono::duration<double>(duration).count(); }

// The copy's fractions, reported on the pool and shown on the upload's
// thread in the order they came. A copy can end before this thread has shown
// what it reported, and the upload's own steps follow at once: so what is
// still waiting is shown first, and a showing sent later finds it gone.
class CopyFractions {
public:
    void report(double fraction)
    {
        const std::lock_guard hold(lock_);
        waiting_.append(fraction);
    }
    QList<double> take()
    {
        const std::lock_guard hold(lock_);
        // Taking the whole list at once means a fraction is shown once, whichever showing comes
        // first.
        return std::exchange(waiting_, {});
    }

private:
    std::mutex lock_;
    QList<double> waiting_;
};

} // namespace

QUrl driveRoot(const GoogleDrive::Account& account) { return account.myDrive().value_or(account.root); }

std::optional<QUrl> transfersFolder(const GoogleDrive::Account& account)
{
    const QByteArray path = nativePath(driveRoot(account)) + "/Transfers";
    if (!entryStatus(path))
        makeFolders(path);
    // The second lookup decides, not the answer of makeFolders, so a folder that appeared by other
    // means in between counts too.
    if (!entryStatus(path))
        return std::nullopt;
    return fileURL(path);
}

// File and upload are taken by value because the coroutine goes on after the caller's arguments
// may be gone. The clock and onStep must be set, as they are used without a check; account, cancel
// and defaults may be missing.
QCoro::Task<QString> uploadToDrive(QUrl file, DriveUpload upload)
{
    const std::optional<GoogleDrive::Account> account = upload.account;
    // The steps on the pool capture by reference and answer nothing: g++ 12
    // destroys a coroutine argument's captures twice when they are copied.
    std::optional<QUrl> transfers;
    if (account)
        co_await onWorkPool([&] { transfers = transfersFolder(*account); });
    if (!transfers)
        throw ShareError::noDrive();

    struct Target {
        QUrl destination;
        qint64 size = 0;
        std::optional<QString> failure;
    };
    Target target;
    co_await onWorkPool([&] {
        const std::optional<EntryStatus> status = targetStatus(nativePath(file));
        target.size = status ? status->size : 0;
        try {
            // The name is free only at this moment. If it is taken before the copy starts, copy
            // refuses it and the upload ends as copyFailed.
            target.destination =
                FileOps::duplicateURL(fileURL(nativePath(*transfers) + '/' + nativePath(lastPathComponent(file))));
        } catch (const Error& error) {
            target.failure = error.message();
        }
    });
    if (target.failure)
        throw ShareError::copyFailed(*target.failure);
    const QUrl destination = target.destination;
    const qint64 size = target.size;
    const QString sizeText = formatBytes(size);

    const QString copying = localizedFilled(u"Copying %@…"_s, {sizeText});
    const std::function<void(const ShareStep&)> onStep = upload.onStep;
    const std::shared_ptr<CancelFlag> cancel = upload.cancel;
    const auto fractions = std::make_shared<CopyFractions>();
    // Captures by value, since a queued showing may run after this coroutine has ended.
    const auto showFractions = [fractions, onStep, copying, size] {
        for (const double fraction : fractions->take())
            onStep({copying, fraction, false, size});
    };
    try {
        co_await onWorkPool([&] {
            copy(file, destination, [cancel] { return cancelled(cancel); },
                 [fractions, showFractions](double fraction) {
                     fractions->report(fraction);
                     // Queued, so the copying thread does not wait for the step to be shown.
                     QMetaObject::invokeMethod(QCoreApplication::instance(), showFractions, Qt::QueuedConnection);
                 });
        });
    } catch (const ShareError&) {
        // This handler must stand before the one for Error, its base class, or a cancellation
        // would turn into copyFailed. Emptying the list leaves showings still queued with nothing
        // to report after the failure.
        fractions->take();
        throw;
    } catch (const Error& error) {
        fractions->take();
        throw ShareError::copyFailed(error.message());
    }
    showFractions();

    // driveItemID accepts only paths in a "GoogleDrive-" folder directly inside this one, so the
    // account's root must be such a folder; otherwise no identifier is found and the wait runs to
    // its timeout.
    const QString cloudStorage = parentPath(account->root);
    const QString host = upload.defaults ? upload.defaults->text(kDriveLinkHostKey).value_or(QString()) : QString();
    const Clock::Duration start = upload.clock->now();
    // The timeout covers only the wait for the client, not the copy before it. With the default
    // 600 seconds and a pause of half a second, that is at most about 1,200 polls.
    const Clock::Duration deadline = start + upload.timeout;
    for (;;) {
        const Clock::Duration now = upload.clock->now();
        // Checked before the cancellation, so a stop noticed at or after the deadline counts as a
        // timeout and the copy stays.
        if (now >= deadline)
            throw ShareError::syncTimedOut();
        if (cancelled(cancel)) {
            co_await onWorkPool([&] { ::unlink(nativePath(destination).constData()); });
            throw ShareError::cancelled();
        }
        QString id;
        co_await onWorkPool([&] { id = Agent::driveItemID(destination, fileURL(cloudStorage)); });
        const double elapsed = seconds(now - start);
        if (!id.isEmpty()) {
            // The speed is learned only from an upload that finished, with the time counted from
            // the end of the copy.
            if (upload.defaults)
                learnUploadSpeed(size, elapsed, *upload.defaults);
            onStep({localizedFilled(u"Uploaded %@"_s, {sizeText}), 1.0, false, size});
            co_return Agent::driveWebLink(id, host.isEmpty() ? Agent::kDriveLinkHost : host);
        }
        const std::optional<double> learned = upload.defaults ? learnedSpeed(*upload.defaults) : std::nullopt;
        onStep({localizedFilled(u"Uploading %@ · %@"_s, {sizeText, timeLeftText(size, elapsed, learned)}),
                estimatedFraction(size, elapsed, learned), true, size});
        co_await upload.clock->sleep(kDrivePoll);
    }
}

} // namespace tarnwick::ShareService
