/*
 * Holds the folder-against-sheet state on the main thread and hands slow work to coroutines that
 * await the work pool. A folder can start a lookup, a remembered file that exists goes on to load,
 * and a load goes through read to published; run ends in check. Lookups and reads carry a number,
 * and one that comes back with an outdated number is dropped. Code that may alter loading()
 * samples it first and calls loadingMayHaveChanged last, which also starts a run that was waiting.
 */
#include "checks/specs/SpecSheetModel.h"

#include "checks/specs/SpecSheet.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/Error.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <exception>

namespace tarnwick {
namespace {

// The key a folder is remembered under; none for a folder that is not a
// local one.
std::optional<QString> folderPathOf(const std::optional<QUrl>& folder)
{
    // Without a key a folder has no memory: setFolder looks nothing up for it and published stores
    // no pairing.
    if (!folder || !folder->isLocalFile())
        return std::nullopt;
    // "/jobs/a/" and "/jobs/a" must give the same key, or a sheet stored under one spelling would
    // not be found under the other.
    return withoutTrailingSlashes(folder->toLocalFile());
}

} // namespace

SpecSheetModel::SpecSheetModel(Defaults& defaults, SpecCheck::Steps steps, QObject* parent)
    : QObject(parent), defaults_(defaults), steps_(std::move(steps))
{
    stopWatch_.setInterval(kStopPoll);
    connect(&stopWatch_, &QTimer::timeout, this, &SpecSheetModel::watchStop);
}

SpecSheetModel::~SpecSheetModel()
{
    // A check nobody will see the end of stops at its next file.
    if (flag_)
        flag_->cancel();
}

void SpecSheetModel::setFolder(const QUrl& folder)
{
    const bool before = loading();
    if (folder_ != folder) {
        folder_ = folder;
        Q_EMIT folderChanged();
    }
    // A lookup for the folder chosen before no longer counts.
    ++lookup_.number;
    // The outdated lookup returns without touching the state, so its active mark has to be cleared
    // here; otherwise loading() would stay true.
    lookup_.active = false;
    const std::optional<QString> path = folderPathOf(folder_);
    const std::optional<QVariantMap> pairs = remembered();
    if (path && pairs && pairs->contains(*path)) {
        // Set before the call, because a QCoro task starts running at once, inside the call, and
        // goes on after the returned task is dropped.
        lookup_.active = true;
        lookUp(this, lookup_.number, pairs->value(*path).toString());
    }
    loadingMayHaveChanged(before);
}

void SpecSheetModel::load(const QUrl& sheet)
{
    const bool before = loading();
    if (sheet_ != sheet) {
        sheet_ = sheet;
        Q_EMIT sheetChanged();
    }
    // The result goes at once, while the old table stays until published replaces it; a run asked
    // for in between waits and so never checks against that old table.
    setResult(std::nullopt);
    setSelected(std::nullopt);
    // The sheet chosen now wins over one a folder's lookup would bring.
    ++lookup_.number;
    lookup_.active = false;
    ++reading_.number;
    reading_.active = true;
    // The folder is fixed now. If another folder without an entry is chosen during the read, the
    // sheet is still published, but it is remembered for the folder that was set when the load
    // began.
    read(this, reading_.number, sheet, folderPathOf(folder_));
    loadingMayHaveChanged(before);
}

QCoro::Task<> SpecSheetModel::lookUp(QPointer<SpecSheetModel> model, quint64 number, QString sheetPath)
{
    // Named work holding its own copy: g++ 12 destroys a coroutine
    // parameter captured inside a co_await operand twice.
    const QString path = sheetPath;
    const auto exists = [path] { return QFileInfo::exists(path); };
    const bool found = co_await QtConcurrent::run(&workPool(), exists);
    // The pointer is tested first, since the model may be gone after the wait. On a different
    // number, a newer call already owns `active`, so it must be left alone.
    if (!model || model->lookup_.number != number)
        co_return;
    // `active` is not cleared before this call: load clears it while marking its own read, so
    // loading() stays true across the hand-over and a waiting run is not started on the old table.
    if (found) {
        model->load(QUrl::fromLocalFile(path));
        co_return;
    }
    const bool before = model->loading();
    model->lookup_.active = false;
    model->loadingMayHaveChanged(before);
}

QCoro::Task<> SpecSheetModel::read(QPointer<SpecSheetModel> model, quint64 number, QUrl sheet,
                                   std::optional<QString> folderPath)
{
    const QUrl url = sheet;
    const std::optional<QString> pairedFolder = folderPath;
    // Captures only a copy of the address, as it runs on a pool thread where the model must not be
    // touched. Failures become text there: an Error gives its message, another standard exception
    // its what().
    const auto reading = [url] {
        Read outcome;
        try {
            outcome.table = SpecSheet::load(url);
        } catch (const Error& failure) {
            outcome.error = failure.message();
        } catch (const std::exception& failure) {
            outcome.error = QString::fromUtf8(failure.what());
        }
        return outcome;
    };
    const Read outcome = co_await QtConcurrent::run(&workPool(), reading);
    if (!model || model->reading_.number != number)
        co_return;
    model->published(outcome, url, pairedFolder);
}

void SpecSheetModel::published(const Read& outcome, const QUrl& sheet, const std::optional<QString>& folderPath)
{
    // The table and error are written before `active` is cleared, because loadingMayHaveChanged
    // can start the waiting run straight away and that run uses table_.
    const bool before = loading();
    if (outcome.table) {
        setTable(outcome.table);
        setError(std::nullopt);
    } else {
        setTable(std::nullopt);
        // The error is set even when its text is empty, so the test of error_ below still tells a
        // failed read from a good one.
        setError(outcome.error);
    }
    if (folderPath && !error_)
        remember(*folderPath, sheet.toLocalFile());
    reading_.active = false;
    loadingMayHaveChanged(before);
}

std::optional<QVariantMap> SpecSheetModel::remembered() const
{
    const std::optional<QVariantMap> stored = defaults_.dictionary(kRememberedKey);
    if (!stored)
        return std::nullopt;
    // A single value that is not a text discards the whole dictionary, so a caller never gets a
    // partly usable one.
    for (const QVariant& value : *stored) {
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
    }
    return stored;
}

void SpecSheetModel::remember(const QString& folderPath, const QString& sheetPath)
{
    // Reads, changes and writes back the whole dictionary: the other folders' entries survive, and
    // an older sheet for this folder is replaced.
    QVariantMap pairs = remembered().value_or(QVariantMap());
    pairs.insert(folderPath, sheetPath);
    defaults_.set(kRememberedKey, pairs);
}

void SpecSheetModel::loadingMayHaveChanged(bool before)
{
    // A load that supersedes a running one goes from true to true and ends here, with no signal
    // and the waiting run still waiting.
    if (loading() == before)
        return;
    Q_EMIT loadingChanged();
    // loading() is asked again because a slot on the signal may have begun another load.
    if (loading() || !waitingRun_)
        return;
    // Taken out before the run starts, so one request starts one check.
    const std::optional<SafeZoneScan::Guide> logo = *waitingRun_;
    waitingRun_.reset();
    run(logo);
}

void SpecSheetModel::run(const std::optional<SafeZoneScan::Guide>& logo)
{
    // A request during a check is dropped, not queued.
    if (running_)
        return;
    if (loading()) {
        // The outer optional says that a run waits, the inner one whether it has a guide, so a
        // request without a guide waits too. A second request replaces the first.
        waitingRun_ = logo;
        return;
    }
    // A waiting run whose read failed ends here, since published has cleared the table.
    if (!table_ || !folder_)
        return;
    // First, so that a slot reacting to one of the signals below cannot start a second check.
    setRunning(true);
    // A true left over from the last check would make watchStop cancel the new one at its first
    // tick.
    setCancelled(false);
    setProgress(0, 0, current_);
    setResult(std::nullopt);
    flag_ = std::make_shared<CancelFlag>();
    check(this, *table_, *folder_, recursive_, logo, flag_);
}

QCoro::Task<> SpecSheetModel::check(QPointer<SpecSheetModel> model, SpecSheet::Table table, QUrl folder,
                                    bool recursive, std::optional<SafeZoneScan::Guide> logo,
                                    std::shared_ptr<CancelFlag> flag)
{
    // These lines still run inside the call from run, before the first wait, so the model is known
    // to exist.
    model->stopWatch_.start();
    const QPointer<SpecSheetModel> target = model;
    // Each report hops to the main thread as a call of its own; calls
    // posted from one thread arrive in the order they were posted, and all
    // of them before the check's end is seen here.
    const SpecCheck::Progress progress = [target](int done, int total, const QString& current) {
        QMetaObject::invokeMethod(
            qApp,
            [target, done, total, current] {
                if (target)
                    target->setProgress(done, total, current);
            },
            Qt::QueuedConnection);
    };
    // Shares ownership of the flag, so the check can go on asking after the model has let go of
    // it.
    const std::shared_ptr<CancelFlag> stop = flag;
    const SpecCheck::IsCancelled isCancelled = [stop] { return stop->isCancelled(); };
    // A named task: g++ 12 destroys the arguments of a call inside a
    // co_await operand twice.
    QCoro::Task<SpecCheck::Result> checking =
        SpecCheck::run(table, folder, recursive, logo, progress, isCancelled, model->steps_);
    const SpecCheck::Result outcome = co_await checking;
    if (!model)
        co_return;
    // The timer and flag are released before `running` turns false: a slot on that signal may
    // start the next check, whose own timer and flag would otherwise be undone here.
    model->stopWatch_.stop();
    model->flag_.reset();
    model->setResult(outcome);
    model->setRunning(false);
}

void SpecSheetModel::watchStop()
{
    if (!cancelled_ || !flag_)
        return;
    // The flag needs setting only once, so the timer stops with it; the next check starts it
    // again.
    flag_->cancel();
    stopWatch_.stop();
}

void SpecSheetModel::setRecursive(bool recursive)
{
    if (recursive_ == recursive)
        return;
    recursive_ = recursive;
    Q_EMIT recursiveChanged();
}

void SpecSheetModel::setSelected(const std::optional<QString>& id)
{
    if (selected_ == id)
        return;
    selected_ = id;
    Q_EMIT selectedChanged();
}

void SpecSheetModel::setCancelled(bool cancelled)
{
    if (cancelled_ == cancelled)
        return;
    cancelled_ = cancelled;
    Q_EMIT cancelledChanged();
}

void SpecSheetModel::setProgress(int done, int total, const QString& current)
{
    // All three are written before any is announced, so a reader never
    // sees half of one report.
    const bool doneMoved = done_ != done;
    const bool totalMoved = total_ != total;
    const bool currentMoved = current_ != current;
    done_ = done;
    total_ = total;
    current_ = current;
    if (doneMoved)
        Q_EMIT doneChanged();
    if (totalMoved)
        Q_EMIT totalChanged();
    if (currentMoved)
        Q_EMIT currentChanged();
}

void SpecSheetModel::setTable(const std::optional<SpecSheet::Table>& table)
{
    // Reading an unchanged file again gives an equal table and no signal here, although load has
    // cleared the result.
    if (table_ == table)
        return;
    table_ = table;
    Q_EMIT tableChanged();
}

void SpecSheetModel::setResult(const std::optional<SpecCheck::Result>& result)
{
    result_ = result;
    Q_EMIT resultChanged();
}

void SpecSheetModel::setError(const std::optional<QString>& error)
{
    if (error_ == error)
        return;
    error_ = error;
    Q_EMIT errorChanged();
}

void SpecSheetModel::setRunning(bool running)
{
    if (running_ == running)
        return;
    running_ = running;
    Q_EMIT runningChanged();
}

} // namespace tarnwick
