/*
 * Sends files to one destination at a time and keeps the status, progress, error, history and
 * queue shown for it. shareSelection picks the route: an existing Drive link is recorded at once,
 * otherwise startShareRun makes a cancel flag and a static coroutine does the work, then calls
 * recordShare for a link and endShare to close the run. The flag is the run's identity: progress
 * steps and endShare compare it with shareCancel_, so a stopped run finishing late leaves a newer
 * one alone. The coroutines hold the state through a QPointer and test it after waits, as it may
 * be gone by then.
 */
#include "state/sharing/Sharing.h"

#include "state/AppState.h"

#include "core/files/FileFormatting.h"
#include "core/panes/ObservedField.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "core/files/ResolvedPath.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/google/GoogleDrive.h"
#include "remote/rclone/RcloneUpload.h"
#include "remote/sharing/DriveLinks.h"
#include "remote/sharing/DriveUpload.h"
#include "remote/sharing/ShareError.h"
#include "remote/sharing/SharePacking.h"
#include "remote/sharing/ShareSetUp.h"
#include "remote/uschovna/ReduvadaSend.h"
#include "state/ShareSteps.h"
#include "state/settings/SettingsWindow.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>

#include <QCoro/QCoroTimer>

#include <algorithm>

namespace tarnwick {

namespace {

// The settings store is given a variant, so the hash is copied entry by entry; an empty hash gives
// an empty map.
QVariantMap variantMap(const QHash<QString, QString>& texts)
{
    QVariantMap map;
    for (auto entry = texts.cbegin(); entry != texts.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    return map;
}

} // namespace

Sharing::Sharing(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void Sharing::setIsSharing(bool value)
{
    // The old value has to be read before the write below replaces it. Writing false a second
    // time, as endShare does after cancelShare, is not an end and does not release the queue
    // again.
    const bool ended = isSharing_ && !value;
    storeObserved(this, isSharing_, value, &Sharing::isSharingChanged);
    if (ended)
        setShareQueue(shareQueue_.released());
}

void Sharing::setShareQueue(const ShareQueue& value)
{
    storeObserved(this, shareQueue_, value, &Sharing::shareQueueChanged);
}

void Sharing::setShareDestination(ShareDestination value)
{
    storeObserved(this, shareDestination_, value, &Sharing::shareDestinationChanged);
}

void Sharing::setShareRunDestination(const std::optional<ShareDestination>& value)
{
    storeObserved(this, shareRunDestination_, value, &Sharing::shareRunDestinationChanged);
}

void Sharing::setShareFraction(const std::optional<double>& value)
{
    storeObserved(this, shareFraction_, value, &Sharing::shareFractionChanged);
}

void Sharing::setShareEstimated(bool value)
{
    storeObserved(this, shareEstimated_, value, &Sharing::shareEstimatedChanged);
}

void Sharing::setShareTotal(const std::optional<qint64>& value)
{
    storeObserved(this, shareTotal_, value, &Sharing::shareTotalChanged);
}

void Sharing::setShareShown(const QList<ShareDestination>& value)
{
    storeObserved(this, shareShown_, value, &Sharing::shareShownChanged);
}

void Sharing::setShareRemotes(const QHash<QString, QString>& value)
{
    storeObserved(this, shareRemotes_, value, &Sharing::shareRemotesChanged);
}

void Sharing::setShareFolders(const QHash<QString, QString>& value)
{
    storeObserved(this, shareFolders_, value, &Sharing::shareFoldersChanged);
}

void Sharing::setShareStatus(const QString& value)
{
    storeObserved(this, shareStatus_, value, &Sharing::shareStatusChanged);
}

void Sharing::setShareError(const std::optional<QString>& value)
{
    storeObserved(this, shareError_, value, &Sharing::shareErrorChanged);
}

void Sharing::setShareHistory(const QList<SharedItem>& value)
{
    storeObserved(this, shareHistory_, value, &Sharing::shareHistoryChanged);
}

void Sharing::setShareHistoryLimit(int value)
{
    storeObserved(this, shareHistoryLimit_, value, &Sharing::shareHistoryLimitChanged);
}

void Sharing::setCopiedShareID(const std::optional<QUuid>& value)
{
    storeObserved(this, copiedShareID_, value, &Sharing::copiedShareIDChanged);
}

QString Sharing::shareFolder(ShareDestination destination) const
{
    // The lookup asks whether the key exists, not whether the text is empty, so a folder stored as
    // an empty string is returned and the default is not used.
    if (const auto stored = shareFolders_.constFind(destination.rawValue()); stored != shareFolders_.cend())
        return *stored;
    // A folder's name on the user's storage, the same in every language.
    return destination == ShareDestination::s3 ? QString() : QStringLiteral("Tarnwick Transfers");
}

std::optional<QString> Sharing::shareRemote(ShareDestination destination) const
{
    if (const auto stored = shareRemotes_.constFind(destination.rawValue()); stored != shareRemotes_.cend())
        return *stored;
    return std::nullopt;
}

void Sharing::setShareRemote(const QString& remote, ShareDestination destination)
{
    // The change is made on a copy, as the setter must compare the old value with the new one to
    // know whether to emit. Inserting straight into shareRemotes_ would leave it nothing to
    // compare.
    QHash<QString, QString> remotes = shareRemotes_;
    remotes.insert(destination.rawValue(), remote);
    setShareRemotes(remotes);
    // The store receives the whole map under one key, so the entries of the other destinations
    // have to be in it too.
    state_.d().set(QStringLiteral("shareRemotes"), variantMap(shareRemotes_));
}

void Sharing::setShareFolder(const QString& folder, ShareDestination destination)
{
    QHash<QString, QString> folders = shareFolders_;
    folders.insert(destination.rawValue(), folder);
    setShareFolders(folders);
    state_.d().set(QStringLiteral("shareFolders"), variantMap(shareFolders_));
}

void Sharing::setShareDestinationShown(ShareDestination destination, bool on)
{
    // A request that changes nothing, such as showing a destination already shown, ends at the
    // comparison below and writes no setting.
    const QList<ShareDestination> shown = ShareDestination::switched(shareShown_, destination, on);
    if (shown == shareShown_)
        return;
    setShareShown(shown);
    QStringList words;
    for (const ShareDestination each : shown)
        words.append(each.rawValue());
    state_.d().set(QStringLiteral("shareShown"), QVariantList(words.cbegin(), words.cend()));
    // With Drive and Úschovna shown and Drive current, hiding Drive leaves Úschovna alone in the
    // list; it becomes the current destination and both settings are written. first() needs a list
    // that is not empty, which holds as the last destination is never hidden.
    if (!shown.contains(shareDestination_)) {
        setShareDestination(shown.first());
        state_.d().set(QStringLiteral("shareDestination"), shareDestination_.rawValue());
    }
}

void Sharing::limitShareHistory(int wanted)
{
    // A wanted 0 becomes 1 and a wanted 25 becomes 10. The setting is stored from the field, so
    // the store gets the limited number and not the wanted one.
    setShareHistoryLimit(std::clamp(wanted, 1, 10));
    state_.d().set(QStringLiteral("shareHistoryLimit"), qint64(shareHistoryLimit_));
    // The entries are newest first, so keeping the front drops the oldest: five entries under a
    // limit of 3 lose the last two. A history within the limit is neither changed nor saved.
    if (shareHistory_.size() > shareHistoryLimit_) {
        setShareHistory(shareHistory_.first(shareHistoryLimit_));
        SharedItem::saveHistory(shareHistory_, state_.d());
    }
}

void Sharing::removeShareHistory(const std::optional<QUuid>& id)
{
    // An id that matches no entry leaves the list equal, so no signal is emitted, though the
    // history is still saved.
    QList<SharedItem> history = shareHistory_;
    if (id)
        history.removeIf([&](const SharedItem& item) { return item.id == *id; });
    else
        history.clear();
    setShareHistory(history);
    SharedItem::saveHistory(shareHistory_, state_.d());
}

void Sharing::shareSelection(const QList<QUrl>& urls, std::optional<ShareDestination> via)
{
    if (urls.isEmpty() || (isSharing_ && via)) {
        systemBeep();
        return;
    }
    // Here via is absent, as a named destination has already beeped above. add returns how many
    // files it took; at 0 the queue stays as it was.
    if (isSharing_) {
        ShareQueue queue = shareQueue_;
        if (queue.add(urls, true) > 0)
            setShareQueue(queue);
        return;
    }
    const ShareDestination destination = via.value_or(shareDestination_);
    // Set before the run starts, so that a slot on isSharingChanged already finds this run's
    // destination.
    setShareRunDestination(destination);
    if (destination == ShareDestination::reduvada) {
        const auto flag = startShareRun(localized(QStringLiteral("Connecting to Úschovna…")));
        setShareEstimated(false);
        // The returned task is dropped on purpose: a QCoro task starts at once and goes on by
        // itself. Its arguments are therefore passed by value, since references would not outlive
        // this call.
        uschovnaShare(QPointer<AppState>(&state_), urls, flag);
        return;
    }
    if (destination.rcloneType()) {
        const auto flag = startShareRun(localized(QStringLiteral("Preparing…")));
        setShareEstimated(false);
        storageShare(QPointer<AppState>(&state_), urls, destination, flag);
        return;
    }
    // The desktop's sync clients keep their folders in the home folder.
    if (const std::optional<QString> link = Agent::driveLink(urls, fileURL(QDir::homePath()))) {
        // No run was started on this path, so there is no flag and no endShare; recordShare clears
        // an earlier error itself. first() is valid because an empty list has returned above.
        recordShare(*link, lastPathComponent(urls.first()), destination.shortName(), {urls.first()});
        return;
    }
    driveShare(QPointer<AppState>(&state_), urls, startShareRun(localized(QStringLiteral("Preparing…"))));
}

std::shared_ptr<CancelFlag> Sharing::startShareRun(const QString& status)
{
    setIsSharing(true);
    setShareError(std::nullopt);
    setShareStatus(status);
    setShareFraction(std::nullopt);
    // Each run gets a new flag object instead of a reset one. The coroutine of a stopped run may
    // still hold the old flag and must go on seeing it as cancelled.
    shareCancel_ = std::make_shared<CancelFlag>();
    return shareCancel_;
}

namespace {

// Packs the files in the temporary folder, its status shown while the run
// that packs is still the current one.
QCoro::Task<ShareService::SharePackage> packForRun(QPointer<AppState> state, QList<QUrl> files,
                                                  std::shared_ptr<CancelFlag> flag)
{
    // The state is tested first because the other tests go through it. Comparing the flag is not
    // enough: cancelShare leaves it in shareCancel_, so the run must also be going and not
    // cancelled.
    auto status = [state, flag](const QString& text) {
        if (state && state->sharing().isSharing() && state->sharing().shareCancel() == flag && !flag->isCancelled())
            state->sharing().setShareStatus(text);
    };
    QCoro::Task<ShareService::SharePackage> packing =
        ShareService::pack(std::move(files), fileURL(QDir::tempPath()), status, flag, QDateTime::currentDateTime());
    co_return co_await std::move(packing);
}

// The package goes (and with it any packing folder) on the work pool, as
// removing a folder waits on the disk.
QCoro::Task<> dropPackage(std::optional<ShareService::SharePackage>& package)
{
    if (package && package->folder()) {
        // The work captures the caller's optional by reference. That holds because the caller
        // awaits this task, which keeps its frame, and the package in it, alive until the removal
        // is done.
        QCoro::Task<> removing = onWorkPool([&package] { package.reset(); });
        co_await std::move(removing);
    }
    package.reset();
}

QString failureText(const std::exception& failure)
{
    // The pointer form of dynamic_cast gives null for another exception type, which then falls
    // through to what(), read as UTF-8.
    if (const auto* error = dynamic_cast<const Error*>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}

} // namespace

QCoro::Task<> Sharing::driveShare(QPointer<AppState> state, QList<QUrl> files, std::shared_ptr<CancelFlag> flag)
{
    // The state needs no test here: a coroutine runs straight on from its caller up to the first
    // wait. The address is copied out so that the work pool never touches the state.
    const std::optional<QString> email = state->d().text(QString::fromLatin1(SettingsWindow::kDriveAccountKey));
    auto finding = [email] { return GoogleDrive::current(GoogleDrive::accounts(), email); };
    QCoro::Task<std::optional<GoogleDrive::Account>> reading = onWorkPool(std::move(finding));
    const std::optional<GoogleDrive::Account> account = co_await std::move(reading);
    // Without the state there are no fields left to reset, so the run may end without endShare.
    if (!state)
        co_return;
    // Google makes no Drive client for Linux: without its folder, Drive is
    // reached through an rclone remote of type drive.
    if (!account) {
        // The same flag goes along, so this is still one run, and storageShare closes it through
        // endShare. Calling endShare here as well would end it twice.
        QCoro::Task<> sending = storageShare(state, std::move(files), ShareDestination::googleDrive, flag);
        co_await std::move(sending);
        co_return;
    }
    // These live outside the try block because the clean-up has to wait, and C++ allows no
    // co_await inside a catch handler. The handler just keeps the text; dropping the package and
    // ending the run follow for success and failure alike.
    std::optional<ShareService::SharePackage> package;
    std::optional<QString> link, failure;
    try {
        QCoro::Task<ShareService::SharePackage> packing = packForRun(state, files, flag);
        package.emplace(co_await std::move(packing));
        // A cancelled run leaves by the same way as a failed one, so its package is dropped too.
        // endShare sees the set flag and does not show the text.
        if (flag->isCancelled() || !state)
            throw ShareService::ShareError::cancelled();
        ShareService::DriveUpload upload;
        upload.account = account;
        upload.cancel = flag;
        // The step is applied directly, without the queue to the main thread that storageShare
        // needs for its work pool. The flag comparison keeps a late step out of a newer run.
        upload.onStep = [state, flag](const ShareStep& step) {
            if (state && state->sharing().shareCancel() == flag)
                applyShareStep(*state, step, flag);
        };
        upload.clock = state->sharedClock();
        upload.defaults = &state->d();
        QCoro::Task<QString> uploading = ShareService::uploadToDrive(package->file(), std::move(upload));
        link = co_await std::move(uploading);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    // Taken before the package is dropped, as the history entry is written after that. It is empty
    // if packing failed, but then there is no link to record either.
    const QString name = package ? lastPathComponent(package->file()) : QString();
    QCoro::Task<> dropping = dropPackage(package);
    co_await std::move(dropping);
    if (!state)
        co_return;
    if (link) {
        state->sharing().recordShare(*link, name, ShareDestination(ShareDestination::googleDrive).shortName(), files);
        // The copy appeared in a synchronised folder a pane may show.
        state->refreshAll();
    }
    state->sharing().endShare(flag, failure, true);
}

QCoro::Task<> Sharing::uschovnaShare(QPointer<AppState> state, QList<QUrl> files, std::shared_ptr<CancelFlag> flag)
{
    // "A consignment of the Úschovna service": the mail's subject, in the
    // language the mail is written in.
    Reduvada::Package package{QString(), {}, QString(), QStringLiteral("Zásilka ze služby Úschovna"),
                              QStringLiteral("cs")};
    Reduvada::Send send;
    send.service = Reduvada::serviceAddress(state->d());
    send.onStage = [state, flag](const std::optional<QString>& stage) {
        if (!stage)
            return;
        // The text is copied into the closure because it runs later from the event queue, when the
        // stage passed here may be gone. Fraction and total are cleared since packing has no known
        // size to show.
        onShareRun(state, flag, [text = *stage](AppState& app) {
            app.sharing().setShareStatus(localized(QStringLiteral("Packing %1…")).arg(text));
            app.sharing().setShareFraction(std::nullopt);
            app.sharing().setShareTotal(std::nullopt);
        });
    };
    send.progress = [state, flag](const Reduvada::Progress& progress) {
        onShareRun(state, flag, [progress](AppState& app) {
            // The test keeps the division from a total of 0. With 50 of 200 bytes sent the
            // fraction is 0.25; with a total of 0 both fraction and total are absent and just the
            // status text changes.
            const bool known = progress.total >= 1;
            app.sharing().setShareFraction(known ? std::optional<double>(double(progress.sent) / double(progress.total))
                                       : std::nullopt);
            app.sharing().setShareTotal(known ? std::optional<qint64>(progress.total) : std::nullopt);
            app.sharing().setShareStatus(localized(QStringLiteral("Úschovna · %1 of %2"))
                                   .arg(formatBytes(progress.sent), formatBytes(progress.total)));
        });
    };
    send.isCancelled = [flag] { return flag->isCancelled(); };
    send.clock = state->sharedClock();
    send.temporaryParent = fileURL(QDir::tempPath());
    std::optional<QString> link, failure;
    try {
        // files is passed without a move because the name and the history entry below still need
        // it.
        QCoro::Task<QUrl> sending = Reduvada::sendItems(files, std::move(package), std::move(send));
        const QUrl sent = co_await std::move(sending);
        // Fully encoded, so spaces and letters outside ASCII are percent-encoded in the link that
        // goes to the clipboard.
        link = sent.toString(QUrl::FullyEncoded);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (!state)
        co_return;
    if (link) {
        // One file gives its own name; three files give "3 items".
        const QString name = files.size() == 1 ? lastPathComponent(files.first())
                                               : localized(QStringLiteral("%1 items")).arg(files.size());
        state->sharing().recordShare(*link, name, ShareDestination(ShareDestination::reduvada).shortName(), files);
    }
    state->sharing().endShare(flag, failure, false);
}

QCoro::Task<> Sharing::storageShare(QPointer<AppState> state, QList<QUrl> files, ShareDestination destination,
                                     std::shared_ptr<CancelFlag> flag)
{
    // Google Drive arrives here from driveShare when no local account is found, and gets its
    // rclone type and label here instead of from the destination.
    const bool drive = destination == ShareDestination::googleDrive;
    const QString type = drive ? QString(kDriveRcloneType) : destination.rcloneType().value_or(QString());
    const QString label = drive ? localized(QStringLiteral("Google Drive")) : destination.title();
    // Folder and remote are read before the first wait, so a setting changed during the run
    // affects the next run and not this one.
    const QString folder = state->sharing().shareFolder(destination);
    const QString saved = state->sharing().shareRemote(destination).value_or(QString());
    std::optional<ShareService::SharePackage> package;
    std::optional<QString> link, failure;
    QString name;
    try {
        QCoro::Task<QUrl> finding = onWorkPool([] { return Rclone::requireTool(); });
        const QUrl tool = co_await std::move(finding);
        // The folder and the remote are settled before packing, so a failure in either costs no
        // packing work.
        Rclone::requireBucket(type, folder);
        auto listing = [tool] { return Rclone::remotes(tool); };
        QCoro::Task<QList<Rclone::Remote>> asking = onWorkPool(std::move(listing));
        const QList<Rclone::Remote> remotes = co_await std::move(asking);
        const Rclone::Remote remote = Rclone::remote(remotes, type, saved, label);
        if (!state)
            throw ShareService::ShareError::cancelled();
        QCoro::Task<ShareService::SharePackage> packing = packForRun(state, files, flag);
        package.emplace(co_await std::move(packing));
        if (flag->isCancelled() || !state)
            throw ShareService::ShareError::cancelled();
        // Kept outside the try block's scope, since the package is gone when recordShare needs the
        // name.
        name = lastPathComponent(package->file());
        // The steps carry this run's flag, so a late one of a run stopped
        // meanwhile never shows in the next run's fields.
        Rclone::Upload upload;
        upload.file = package->file();
        upload.tool = tool;
        upload.remote = remote.name;
        upload.type = type;
        upload.folder = folder;
        upload.cancel = flag;
        upload.onStep = [state, flag](const ShareStep& step) { postShareStep(state, step, flag); };
        // The upload is moved into the closure, which then owns all it needs on the work pool. Its
        // steps come from there, hence postShareStep instead of a direct call.
        auto uploading = [upload = std::move(upload)] { return Rclone::upload(upload); };
        QCoro::Task<QString> sending = onWorkPool(std::move(uploading));
        link = co_await std::move(sending);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    QCoro::Task<> dropping = dropPackage(package);
    co_await std::move(dropping);
    if (!state)
        co_return;
    if (link) {
        state->sharing().recordShare(*link, name, destination.shortName(), files);
    }
    state->sharing().endShare(flag, failure, false);
}

void Sharing::onShareRun(QPointer<AppState> state, std::shared_ptr<CancelFlag> flag,
                          std::function<void(AppState&)> apply)
{
    // Queued on the application object, which outlives every state: the
    // pointer is only looked at on the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state = std::move(state), flag = std::move(flag), apply = std::move(apply)] {
            // Tested on delivery and not when posting: a step already queued when the user
            // cancels, or when another run begins, is dropped here.
            if (state && state->sharing().isSharing() && state->sharing().shareCancel() == flag && !flag->isCancelled())
                apply(*state);
        },
        Qt::QueuedConnection);
}

void Sharing::postShareStep(QPointer<AppState> state, ShareStep step, std::shared_ptr<CancelFlag> flag)
{
    // The flag is copied and not moved into the call, because the closure captures it too and the
    // order in which arguments are evaluated is not fixed.
    onShareRun(std::move(state), flag, [step = std::move(step), flag](AppState& app) {
        applyShareStep(app, step, flag);
    });
}

void Sharing::recordShare(const QString& link, const QString& name, const QString& place, const QList<QUrl>& files)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(link);
    QStringList paths;
    for (const QUrl& file : files)
        paths.append(standardizedPath(file));
    // An empty list of files is stored as no paths at all, not as an empty list. The time comes
    // from the state's clock, like the mark's delay.
    const SharedItem item{QUuid::createUuid(), name, link, state_.clock().date(), place,
                          paths.isEmpty() ? std::nullopt : std::optional<QStringList>(paths)};
    setShareHistory(SharedItem::adding(item, shareHistory_, shareHistoryLimit_));
    SharedItem::saveHistory(shareHistory_, state_.d());
    setShareError(std::nullopt);
    // Comes after the history is set, so the marked id already has its entry.
    markShareCopied(item.id);
}

void Sharing::endShare(const std::shared_ptr<CancelFlag>& flag, const std::optional<QString>& failure, bool drive)
{
    // A run stopped and followed by another leaves every field to that one,
    // its status line too.
    if (!shareCancel_ || shareCancel_ != flag)
        return;
    setShareStatus(QString());
    // The error is written before isSharing turns false, so a slot on isSharingChanged finds the
    // outcome in place. After cancelShare the flag is still current, so this code runs, but the
    // set flag keeps the error away.
    if (failure && !flag->isCancelled())
        setShareError(*failure);
    setIsSharing(false);
    setShareFraction(std::nullopt);
    setShareTotal(std::nullopt);
    if (drive)
        setShareEstimated(false);
}

void Sharing::sendReadyShares()
{
    if (isSharing_)
        return;
    // The ready files are taken out before the share starts, so the same batch cannot be sent
    // twice; watchReadyBatch puts them back if it fails. The waiting files stay in the queue.
    const QList<QUrl> batch = shareQueue_.ready;
    ShareQueue queue = shareQueue_;
    queue.ready.clear();
    setShareQueue(queue);
    if (batch.isEmpty())
        return;
    // watchReadyBatch judges the batch by shareError and the flag, so both are cleared first. If a
    // Drive link is found at once no new flag is made, and an old cancelled one would make the
    // batch look cancelled.
    setShareError(std::nullopt);
    shareCancel_.reset();
    shareSelection(batch, std::nullopt);
    // Read after shareSelection, so this is the new run's flag, or null when the batch needed no
    // run.
    watchReadyBatch(QPointer<AppState>(&state_), batch, shareCancel_);
}

QCoro::Task<> Sharing::watchReadyBatch(QPointer<AppState> state, QList<QUrl> batch, std::shared_ptr<CancelFlag> flag)
{
    while (state && state->sharing().isSharing())
    {
        QCoro::Task<> sleeping = QCoro::sleepFor(kReadyBatchPoll);
        co_await std::move(sleeping);
    }
    // The flag has to be asked besides the error, as cancelShare clears the error. A null flag
    // counts as not cancelled, so a batch answered with a ready link is not put back.
    if (!state || (!state->sharing().shareError() && (!flag || !flag->isCancelled())))
        co_return;
    // Read afresh after the wait: the end of the run has released waiting files into ready, and an
    // older copy would lose them.
    ShareQueue queue = state->sharing().shareQueue();
    queue.putBack(batch);
    state->sharing().setShareQueue(queue);
}

void Sharing::cancelShare()
{
    // The flag is set but kept in shareCancel_. The coroutine notices it at its next check and
    // ends later, while the fields below clear now.
    if (shareCancel_)
        shareCancel_->cancel();
    // This also releases the waiting files at once, and a new share may start while the stopped
    // one is still winding up.
    setIsSharing(false);
    setShareFraction(std::nullopt);
    setShareTotal(std::nullopt);
    setShareEstimated(false);
    setShareStatus(QString());
    setShareError(std::nullopt);
}

void Sharing::markShareCopied(const QUuid& id)
{
    setCopiedShareID(id);
    // Runs by itself; the pointer is how it learns the state is gone.
    clearCopiedMark(QPointer<AppState>(&state_), id, state_.sharedClock());
}

QCoro::Task<> Sharing::clearCopiedMark(QPointer<AppState> state, QUuid id, std::shared_ptr<Clock> clock)
{
    // The seconds are a double, so they are cast to the clock's own unit; in milliseconds 2.5
    // would be 2500. The coroutine shares ownership of the clock, which therefore lasts through
    // the sleep even if the state does not.
    QCoro::Task<> sleeping =
        clock->sleep(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(kCopiedMarkSeconds)));
    co_await sleeping;
    // If another entry was copied during the sleep, the id differs and the mark is left to that
    // entry's own timer.
    if (state && state->sharing().copiedShareID() == id)
        state->sharing().setCopiedShareID(std::nullopt);
}

} // namespace tarnwick
