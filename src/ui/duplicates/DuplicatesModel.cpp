/*
 * Runs the search for duplicates on the work pool and keeps its groups, the marks on their files
 * and the progress shown meanwhile. Each search gets its own cancel flag, which tells the worker
 * to end, and its own run number, which lets the main thread drop reports and results of a search
 * that was stopped or replaced. The state changes on the main thread, through setters that signal
 * the change; the worker uses only copies and shared objects, so the model may be destroyed while
 * it runs. Groups are set before marks, so listeners to marksChanged find the matching groups in
 * place.
 */
#include "ui/duplicates/DuplicatesModel.h"

#include "core/files/FileFormatting.h"
#include "core/jobs/CancelFlag.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {

DuplicatesModel::DuplicatesModel(QObject* parent) : DuplicatesModel(Setup{}, parent) {}

DuplicatesModel::DuplicatesModel(Setup setup, QObject* parent)
    : QObject(parent), clock_(std::move(setup.clock)), scan_(std::move(setup.scan)),
      flag_(std::make_shared<CancelFlag>())
{
    if (!scan_) {
        scan_ = [](const QList<QUrl>& roots, bool includeHidden, qint64 minimumSize,
                   const DuplicateFinder::ScanProgress& progress, const std::function<bool()>& isCancelled) {
            return DuplicateFinder::scan(roots, includeHidden, minimumSize, progress, isCancelled);
        };
    }
}

// A search still running learns at its next check that nobody waits for it.
DuplicatesModel::~DuplicatesModel() { flag_->cancel(); }

void DuplicatesModel::setMarks(const QSet<QUrl>& marks)
{
    if (marks_ == marks)
        return;
    marks_ = marks;
    Q_EMIT marksChanged();
}

void DuplicatesModel::scan(const QList<QUrl>& roots, bool includeHidden)
{
    flag_->cancel();
    // A new flag and not a reset of the old one: the previous search still holds that and must go
    // on seeing it cancelled.
    flag_ = std::make_shared<CancelFlag>();
    const int run = ++run_;
    setGroups({});
    setMarks({});
    setStopped(false);
    setScanning(true);
    setFraction(std::nullopt);
    setStatusText(u"Scanning…"_s);

    // What the search's reports need, shared by its closures: the model,
    // held weakly, and the time of the last report shown, which only the
    // search's own thread touches. Reports cross to the main thread as
    // queued calls on the application object.
    struct Reports {
        QPointer<DuplicatesModel> model;
        int run = 0;
        std::shared_ptr<Clock> clock;
        std::optional<Clock::Duration> lastShown;
    };
    const auto reports = std::make_shared<Reports>(Reports{this, run, clock_, std::nullopt});
    const DuplicateFinder::ScanProgress progress = [reports](qint64 done, qint64 total, bool comparing) {
        // The first report passes because nothing was shown before; later ones are dropped until
        // more than kReportInterval has gone by, so a fast search does not flood the main thread's
        // event queue.
        const Clock::Duration now = reports->clock->now();
        if (reports->lastShown && now - *reports->lastShown <= kReportInterval)
            return;
        reports->lastShown = now;
        auto [text, fraction] = progressStatus(done, total, comparing);
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // The model may be destroyed on the main thread at any moment, so the worker does not
            // address it directly. The weak pointer is tested inside the queued call, on the
            // thread where the model lives.
            QMetaObject::invokeMethod(
                application,
                [reports, text = std::move(text), fraction] {
                    if (reports->model)
                        reports->model->applyProgress(reports->run, text, fraction);
                },
                Qt::QueuedConnection);
        }
    };
    struct Outcome {
        QList<DuplicateGroup> groups;
        bool cancelled = false;
    };
    // The search function, the roots and the flag are captured by value, so the work never reads a
    // member of the model from the pool's thread.
    answerOnMainThread(
        workPool(),
        [scan = scan_, roots, includeHidden, flag = flag_, progress] {
            Outcome outcome;
            // Empty files never count as copies of one another.
            outcome.groups = scan(roots, includeHidden, 1, progress, [flag] { return flag->isCancelled(); });
            outcome.cancelled = flag->isCancelled();
            return outcome;
        },
        [reports](Outcome outcome) {
            if (reports->model)
                reports->model->finish(reports->run, std::move(outcome.groups), outcome.cancelled);
        });
}

void DuplicatesModel::stop()
{
    flag_->cancel();
    // Makes reports and results already queued stale: if the search was run 3, run_ is now 4 and
    // both applyProgress and finish turn run 3 away. The groups stay empty, as scan() left them.
    ++run_;
    if (!scanning_)
        return;
    setStopped(true);
    setScanning(false);
}

void DuplicatesModel::toggle(const QUrl& url)
{
    if (!marks_.remove(url))
        marks_.insert(url);
    Q_EMIT marksChanged();
}

// Takes files out of the groups without a new search. A group needs two files to be one of
// duplicates, so when B and C of A, B and C are forgotten, the whole group goes and A leaves the
// list with it. Groups that stay keep their id, under which the delegate finds their picture
// again.
void DuplicatesModel::forget(const QSet<QUrl>& urls)
{
    QList<DuplicateGroup> kept;
    kept.reserve(groups_.size());
    for (const DuplicateGroup& group : std::as_const(groups_)) {
        DuplicateGroup left{group.id, group.size, {}};
        for (const DuplicateFile& file : group.files) {
            if (!urls.contains(file.url))
                left.files.append(file);
        }
        if (left.files.size() >= 2)
            kept.append(std::move(left));
    }
    setGroups(std::move(kept));
    setMarks(marks_ - urls);
}

// What is freed if one file of each group stays: three files of 100 bytes give 200. A group
// without files is passed over, as it would otherwise subtract its size.
qint64 DuplicatesModel::reclaimableBytes() const
{
    qint64 bytes = 0;
    for (const DuplicateGroup& group : groups_) {
        if (!group.files.isEmpty())
            bytes += group.size * (group.files.size() - 1);
    }
    return bytes;
}

// Counts marked files that are still in a group. When all three files of 100 bytes are marked this
// is 300, more than the 200 of reclaimableBytes(), which spares one.
qint64 DuplicatesModel::markedBytes() const
{
    qint64 bytes = 0;
    for (const DuplicateGroup& group : groups_) {
        for (const DuplicateFile& file : group.files) {
            if (marks_.contains(file.url))
                bytes += group.size;
        }
    }
    return bytes;
}

bool DuplicatesModel::anyGroupFullyMarked() const
{
    return std::ranges::any_of(groups_, [this](const DuplicateGroup& group) {
        return std::ranges::all_of(group.files, [this](const DuplicateFile& file) { return marks_.contains(file.url); });
    });
}

// `done` and `total` are bytes while comparing, so 30 of 120 gives a share of 0.25, and a total of
// 0 gives 0 instead of a division by zero. While scanning, `done` counts files and the fraction
// stays empty.
std::pair<QString, std::optional<double>> DuplicatesModel::progressStatus(qint64 done, qint64 total, bool comparing)
{
    if (comparing) {
        const double share = total >= 1 ? double(done) / double(total) : 0.0;
        return {u"Comparing… "_s + formatBytes(done) + u" of "_s + formatBytes(total), share};
    }
    return {u"Scanning… "_s + QLocale().toString(done) + u" files"_s, std::nullopt};
}

void DuplicatesModel::applyProgress(int run, const QString& text, std::optional<double> fraction)
{
    if (run != run_)
        return;
    setStatusText(text);
    setFraction(fraction);
}

void DuplicatesModel::finish(int run, QList<DuplicateGroup> groups, bool cancelled)
{
    if (run != run_)
        return;
    setScanning(false);
    if (cancelled) {
        // A finder stopped late may still hand back what it had; it is
        // never shown.
        setStopped(true);
        return;
    }
    setGroups(std::move(groups));
    // Reads the groups_ member because the parameter was moved from in the line before.
    setMarks(DuplicateFinder::marks(groups_, DuplicateFinder::KeepRule::oldest));
}

// Signals even when the groups are equal to the old ones, unlike the setters below, so the row
// model rebuilds its positions after each replacement.
void DuplicatesModel::setGroups(QList<DuplicateGroup> groups)
{
    groups_ = std::move(groups);
    Q_EMIT groupsChanged();
}

void DuplicatesModel::setScanning(bool scanning)
{
    if (scanning_ == scanning)
        return;
    scanning_ = scanning;
    Q_EMIT scanningChanged();
}

void DuplicatesModel::setStopped(bool stopped)
{
    if (stopped_ == stopped)
        return;
    stopped_ = stopped;
    Q_EMIT stoppedChanged();
}

void DuplicatesModel::setStatusText(const QString& text)
{
    if (statusText_ == text)
        return;
    statusText_ = text;
    Q_EMIT statusTextChanged();
}

void DuplicatesModel::setFraction(std::optional<double> fraction)
{
    // An empty fraction and 0.0 compare as different, so going from scanning to the start of
    // comparing is signalled.
    if (fraction_ == fraction)
        return;
    fraction_ = fraction;
    Q_EMIT fractionChanged();
}

} // namespace tarnwick
