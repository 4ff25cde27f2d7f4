/*
 * Runs the preflight sheet from the main thread and sends slow work to the work pool. Preparing
 * reads everything into one result, publishes it in a fixed order and starts a run; a run checks a
 * copy of the sources one by one and grows the reports after each. The coroutines hold the state
 * only through a QPointer and test it after each wait, because the sheet may close meanwhile. A
 * stop is a plain property here, which a timer carries over to the flag that the check on the pool
 * reads. The private setters signal only real changes, so views can follow the properties alone.
 */
#include "checks/preflight/PreflightSheetState.h"

#include "checks/preflight/PreflightKind.h"
#include "checks/preflight/PreflightSummary.h"
#include "checks/specs/SpecSheetModel.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Whether the entry is a folder, a link to one included; an entry whose
// facts cannot be read is no folder.
bool isFolder(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    struct stat facts {};
    return ::stat(nativePath(url).constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

} // namespace

// What prepare reads off the main thread.
struct PreflightSheetState::Found {
    LoadedProfiles profiles;
    QList<QUrl> sources;
    QHash<QUrl, qint64> sizes;
    QList<BrandGuide> guides;
    std::optional<QUrl> folder;
    bool allPictures = false;
};

// The remembered logo guide is known from the start, but it resolves to a guide only once the
// guides are published.
PreflightSheetState::PreflightSheetState(Host host, Defaults& defaults, BrandStore brands,
                                         PreflightFileCheck::Steps steps, SpecCheck::Steps specSteps,
                                         QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      defaults_(defaults),
      brands_(std::move(brands)),
      steps_(std::move(steps)),
      spec_(new SpecSheetModel(defaults, std::move(specSteps), this)),
      logoGuideID_(defaults.text(QString::fromLatin1(kLogoGuideKey)))
{
    // The spec check is one half of busy(), so its starts and ends must pass through followBusy
    // too, or busyChanged would be missed.
    connect(spec_, &SpecSheetModel::runningChanged, this, &PreflightSheetState::followBusy);
}

// The flag is shared with the running check, so it outlives this object; the coroutine later finds
// its QPointer null and drops the report.
PreflightSheetState::~PreflightSheetState()
{
    // A check nobody will see the end of stops at its next step.
    if (flag_)
        flag_->cancel();
}

PreflightProfile PreflightSheetState::currentProfile() const
{
    const auto found = std::ranges::find(profiles_, profileID_, &PreflightProfile::id);
    // An id without a loaded profile falls back here, but profileID_ keeps it, so the choice takes
    // hold again if a reload brings that profile back.
    return found != profiles_.end() ? *found : PreflightProfile::builtIns().first();
}

bool PreflightSheetState::busy() const
{
    return running_ || spec_->running();
}

bool PreflightSheetState::hasResults() const
{
    return mode_ == 1 ? spec_->result().has_value() : !reports_.isEmpty();
}

bool PreflightSheetState::canRun() const
{
    return mode_ == 1 ? spec_->table() && spec_->folder() : !sources_.isEmpty();
}

std::optional<qint64> PreflightSheetState::fileSize(const QUrl& file) const
{
    const auto found = sizes_.constFind(file);
    return found != sizes_.constEnd() ? std::optional(*found) : std::nullopt;
}

std::optional<Preflight::Report> PreflightSheetState::reportOf(const QUrl& file) const
{
    const auto found = std::ranges::find(reports_, file, &Preflight::Report::url);
    return found != reports_.end() ? std::optional(*found) : std::nullopt;
}

std::optional<Preflight::Report> PreflightSheetState::selectedReport() const
{
    // A selected file without a report gives none; the first source stands in only when nothing is
    // selected. isSelected follows the same rule, so the marked row and the shown report agree.
    if (selected_)
        return reportOf(*selected_);
    if (sources_.isEmpty())
        return std::nullopt;
    return reportOf(sources_.first());
}

bool PreflightSheetState::isSelected(const QUrl& file) const
{
    if (selected_)
        return *selected_ == file;
    return !sources_.isEmpty() && sources_.first() == file;
}

std::optional<BrandGuide> PreflightSheetState::selectedGuide() const
{
    if (!logoGuideID_)
        return std::nullopt;
    // The stored id may name a guide that is not in the list; the check then runs without a logo,
    // and the stored choice stays.
    const auto found = std::ranges::find(guides_, *logoGuideID_, &BrandGuide::id);
    return found != guides_.end() ? std::optional(*found) : std::nullopt;
}

std::optional<SafeZoneScan::Guide> PreflightSheetState::logoSource() const
{
    const std::optional<BrandGuide> guide = selectedGuide();
    if (!guide)
        return std::nullopt;
    return SafeZoneScan::Guide{guide->name, brands_.logoURLs(*guide)};
}

QList<Preflight::Item> PreflightSheetState::issues(const Preflight::Report& report)
{
    QList<Preflight::Item> found;
    // One pass per status keeps the report order within each: warn A, fail B, warn C comes out as
    // B, A, C.
    for (const Preflight::Status status : {Preflight::Status::fail, Preflight::Status::warn})
        for (const Preflight::Item& item : report.items)
            if (item.status == status)
                found.append(item);
    return found;
}

QString PreflightSheetState::statusWord() const
{
    return PreflightSummary::statusWord(spec_->running(), spec_->done(), spec_->total(), running_, progress_,
                                        !reports_.isEmpty());
}

void PreflightSheetState::prepare()
{
    if (prepareAsked_)
        return;
    // Set when asked, not when finished, so a second call during the reading is turned away as
    // well; prepared_ becomes true only after publishing.
    prepareAsked_ = true;
    preparing(this, host_.sources(), host_.activeFolder());
}

QCoro::Task<> PreflightSheetState::preparing(QPointer<PreflightSheetState> state, QList<QUrl> files,
                                             QUrl activeFolder)
{
    // Copied so that the work pool never touches the state, which may go away during the reading.
    const BrandStore brands = state->brands_;
    // Every question here may wait on a disk: a folder of a dead server
    // answers "is a folder" only when the mount gives up.
    const auto reading = [&files, &brands] {
        Found found;
        found.profiles = PreflightProfile::loadAll(PreflightProfile::folder());
        found.sources = Preflight::checkableFiles(files);
        // A file whose facts cannot be read stays among the sources and merely has no size.
        for (const QUrl& file : found.sources)
            if (struct stat facts {}; ::stat(nativePath(file).constData(), &facts) == 0)
                found.sizes.insert(file, facts.st_size);
        found.guides = brands.list();
        // Folders are sought in the files as handed over, not in the filtered sources.
        const auto folder = std::ranges::find_if(files, isFolder);
        if (folder != files.end())
            found.folder = *folder;
        // This is also true for an empty list, so publish asks whether there are sources before it
        // uses the answer.
        found.allPictures = std::ranges::all_of(found.sources, [](const QUrl& file) {
            const std::optional<Preflight::Kind> kind = Preflight::kind(file);
            return kind && *kind == Preflight::Kind::image;
        });
        return found;
    };
    // The lambda refers to locals of this coroutine, which stay alive in its frame while it waits.
    const Found found = co_await onWorkPool(reading);
    if (state)
        state->publish(found, activeFolder);
}

void PreflightSheetState::publish(const Found& found, const QUrl& activeFolder)
{
    // The profiles come first because run resolves the profile id among them.
    setProfiles(found.profiles.profiles, found.profiles.skipped);
    // The sizes have no signal of their own, so they must be in place before sourcesChanged makes
    // views ask for them.
    sizes_ = found.sizes;
    setSources(found.sources);
    setGuides(found.guides);
    if (found.folder) {
        spec_->setFolder(*found.folder);
        // The mode is switched before the spec check starts, since setMode refuses while anything
        // runs.
        if (sources_.isEmpty())
            setMode(1);
    } else if (!sources_.isEmpty()) {
        spec_->setFolder(fileURL(parentPath(sources_.first())));
    } else if (!activeFolder.isEmpty()) {
        spec_->setFolder(activeFolder);
    }
    // The folder's remembered sheet may still be on its way; the model's
    // run waits for it and does nothing when there is none.
    if (mode_ == 1 && (spec_->table() || spec_->loading()))
        spec_->run(logoSource());
    // There are no reports yet, so setting the profile does not start a run by itself; the call at
    // the end does, with this profile.
    if (!sources_.isEmpty())
        setProfileID(found.allPictures ? u"print"_s : u"tv_hd_25"_s);
    prepared_ = true;
    Q_EMIT preparedChanged();
    run();
}

void PreflightSheetState::run()
{
    if (running_ || sources_.isEmpty())
        return;
    // Set at once, although the checking starts a turn later: a second call in between is refused,
    // and listeners to the emptied reports cannot set off another run.
    setRunning(true);
    setReports({});
    // Clears a stop left from an earlier run. It must happen here and not in the queued part,
    // which would wipe out a stop asked in between.
    setCancelled(false);
    setProgress(0);
    // The run begins on the next turn of the event loop, as a task does:
    // a stop asked right after this call is seen before the first file.
    QMetaObject::invokeMethod(
        this,
        [this, files = sources_, profile = currentProfile(), logo = logoSource()] {
            // Files, profile and logo were captured when run was called, so later changes wait for
            // the next run. With this object as context, the queued call is dropped if the state
            // goes away first.
            checkFiles(this, files, profile, logo);
        },
        Qt::QueuedConnection);
}

void PreflightSheetState::check()
{
    if (mode_ == 1)
        spec_->run(logoSource());
    else
        run();
}

void PreflightSheetState::stop()
{
    // Only marks the stop, for both checks whatever the mode. The file check learns of it at the
    // watcher's next tick, within about 100 ms, or before its next file.
    setCancelled(true);
    spec_->setCancelled(true);
}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// state may be used only up to the wait, and again after the null test that follows it.
QCoro::Task<> PreflightSheetState::checkFiles(QPointer<PreflightSheetState> state, QList<QUrl> files,
                                              PreflightProfile profile, std::optional<SafeZoneScan::Guide> logo)
{
    const PreflightFileCheck::Steps steps = state->steps_;
    for (const QUrl& file : files) {
        if (state->cancelled_)
            break;
        // The bar is back at 0 before it names the new file.
        state->setProgress(0);
        state->setCurrent(file);
        // Held by this frame, the state and the watcher, so the check can read it even after the
        // state is gone.
        const std::shared_ptr<CancelFlag> flag = std::make_shared<CancelFlag>();
        state->flag_ = flag;
        QTimer watcher;
        watcher.setInterval(kStopPoll);
        // The state is the context object, so the connection ends with it and the timer cannot
        // call into a destroyed state.
        QObject::connect(&watcher, &QTimer::timeout, state, [state, flag] { state->watchStop(flag); });
        watcher.start();

        const QPointer<PreflightSheetState> target = state;
        // Called on the work pool, so it only posts to the main thread. It posts through the
        // application object and tests the pointer there, where the state is also destroyed;
        // testing it on the pool could race with that.
        const PreflightFileCheck::Progress progress = [target](double fraction) {
            QMetaObject::invokeMethod(
                qApp,
                [target, fraction] {
                    if (target)
                        target->setProgress(fraction);
                },
                Qt::QueuedConnection);
        };
        const auto checking = [&file, &profile, &logo, &flag, &progress, &steps] {
            return PreflightFileCheck::checkNow(file, profile, logo, *flag, progress, steps);
        };
        const Preflight::Report report = co_await onWorkPool(checking);
        // Leaving here also destroys the timer, which lives in this frame.
        if (!state)
            co_return;
        watcher.stop();
        // The watcher's last look: a stop during its sleep still reaches
        // the flag.
        state->watchStop(flag);
        state->flag_.reset();
        // The longer list is built as a copy, because the setter compares it with the old one;
        // appending in place would leave no difference and send no signal.
        QList<Preflight::Report> reports = state->reports_;
        reports.append(report);
        state->setReports(reports);
    }
    // A listener may start a new run on this signal. That run is queued, so the line below clears
    // the current file before the new run names its first.
    state->setRunning(false);
    state->setCurrent(std::nullopt);
}

void PreflightSheetState::watchStop(const std::shared_ptr<CancelFlag>& flag)
{
    if (cancelled_)
        flag->cancel();
}

void PreflightSheetState::chooseLogoGuide(const std::optional<QString>& id)
{
    if (id)
        defaults_.set(QString::fromLatin1(kLogoGuideKey), *id);
    else
        defaults_.remove(QString::fromLatin1(kLogoGuideKey));
    // The new id is in place before run, which reads the logo through it. Choosing the same guide
    // again sends no signal but still checks the files again.
    if (logoGuideID_ != id) {
        logoGuideID_ = id;
        Q_EMIT logoGuideIDChanged();
    }
    if (!running_ && !reports_.isEmpty())
        run();
}

void PreflightSheetState::reloadProfiles()
{
    reloading(this);
}

QCoro::Task<> PreflightSheetState::reloading(QPointer<PreflightSheetState> state)
{
    const auto reading = [] { return PreflightProfile::loadAll(PreflightProfile::folder()); };
    const LoadedProfiles loaded = co_await onWorkPool(reading);
    if (!state)
        co_return;
    // The profiles are replaced before the run, so it uses the fresh version of the chosen one. If
    // a run is under way, it keeps its old copy and no new one starts.
    state->setProfiles(loaded.profiles, loaded.skipped);
    state->run();
}

// Like the other setters, it stores before it signals, so a listener reads the new value and
// setting the same value again ends at once.
void PreflightSheetState::setPickProfile(const std::optional<QString>& itemID)
{
    if (pickProfile_ == itemID)
        return;
    pickProfile_ = itemID;
    Q_EMIT pickProfileChanged();
}

void PreflightSheetState::setProfileID(const QString& id)
{
    if (profileID_ == id)
        return;
    profileID_ = id;
    Q_EMIT profileIDChanged();
    // A run stopped before its first file leaves no reports, so a change of profile after that
    // waits for an explicit check.
    if (!running_ && !reports_.isEmpty())
        run();
}

void PreflightSheetState::setSelected(const std::optional<QUrl>& file)
{
    if (selected_ == file)
        return;
    selected_ = file;
    Q_EMIT selectedChanged();
}

void PreflightSheetState::setPage(int page)
{
    if (page_ == page)
        return;
    page_ = page;
    Q_EMIT pageChanged();
}

void PreflightSheetState::setPaneWidth(double width)
{
    if (paneWidth_ == width)
        return;
    paneWidth_ = width;
    Q_EMIT paneWidthChanged();
}

void PreflightSheetState::setMode(int mode)
{
    // The switch stands still while a check runs.
    if (mode_ == mode || busy())
        return;
    mode_ = mode;
    Q_EMIT modeChanged();
}

// Both lists share one signal, so they are stored together before it is sent.
void PreflightSheetState::setProfiles(const QList<PreflightProfile>& profiles, const QList<SkippedProfile>& skipped)
{
    if (profiles_ == profiles && skipped_ == skipped)
        return;
    profiles_ = profiles;
    skipped_ = skipped;
    Q_EMIT profilesChanged();
}

void PreflightSheetState::setSources(const QList<QUrl>& sources)
{
    if (sources_ == sources)
        return;
    sources_ = sources;
    Q_EMIT sourcesChanged();
}

void PreflightSheetState::setReports(const QList<Preflight::Report>& reports)
{
    if (reports_ == reports)
        return;
    reports_ = reports;
    Q_EMIT reportsChanged();
}

void PreflightSheetState::setRunning(bool running)
{
    if (running_ == running)
        return;
    running_ = running;
    Q_EMIT runningChanged();
    // Sent after runningChanged, and only if the combined state changed.
    followBusy();
}

void PreflightSheetState::followBusy()
{
    // busy_ is the value last announced, while busy() is worked out afresh. If the file check ends
    // while the spec check still runs, both are true and no signal goes out.
    if (busy_ == busy())
        return;
    busy_ = busy();
    Q_EMIT busyChanged();
}

void PreflightSheetState::setCurrent(const std::optional<QUrl>& current)
{
    if (current_ == current)
        return;
    current_ = current;
    Q_EMIT currentChanged();
}

void PreflightSheetState::setProgress(double progress)
{
    if (progress_ == progress)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
}

// Does not touch the flag of the file under way; watchStop carries the value over.
void PreflightSheetState::setCancelled(bool cancelled)
{
    if (cancelled_ == cancelled)
        return;
    cancelled_ = cancelled;
    Q_EMIT cancelledChanged();
}

// The chosen guide can appear or vanish with this list while its id stays the same, so views of
// selectedGuide must follow guidesChanged too.
void PreflightSheetState::setGuides(const QList<BrandGuide>& guides)
{
    if (guides_ == guides)
        return;
    guides_ = guides;
    Q_EMIT guidesChanged();
}

} // namespace tarnwick
