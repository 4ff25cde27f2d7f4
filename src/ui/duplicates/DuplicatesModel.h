#pragma once

#include "files/duplicates/DuplicateFinder.h"
#include "files/duplicates/DuplicateGroup.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

class CancelFlag;

// The state behind one duplicates view: the search for identical files
// under a set of folders, its progress, the groups it found, the copies
// marked to go to the Trash, and the sums the view shows. Knows nothing of
// the view.
//
// Contract:
// - Main thread only. Each search runs on the work pool with its own
//   CancelFlag and a run number; every start and every stop raises `run`
//   and sets the flag of the search before, and a report (progress or
//   result) is applied only while its number is still `run`, so neither a
//   stopped nor an older search ever shows. A released model drops every
//   report.
// - Progress reaches the model at most once per 0.1 s of the clock per
//   search: a report no more than 0.1 s after the last one shown is dropped
//   (the first one of a search always passes).
// - When the finder returns, the flag is read once more: a search stopped
//   late shows nothing of what it found, whatever the finder gave back, and
//   leaves the model stopped. A search that completes sets `groups` and
//   marks every copy but the oldest of each group.
// - `groups` always notifies when set; `marks`, `scanning`, `stopped`,
//   `statusText` and `fraction` only when the value changes.
// - The sums are computed on each call from `groups` and `marks`.
class DuplicatesModel : public QObject {
    Q_OBJECT
public:
    // What searches: DuplicateFinder::scan unless tests put a gate in front
    // of it. Runs on the work pool.
    using Scan = std::function<QList<DuplicateGroup>(const QList<QUrl>& roots, bool includeHidden, qint64 minimumSize,
                                                     const DuplicateFinder::ScanProgress& progress,
                                                     const std::function<bool()>& isCancelled)>;

    struct Setup {
        std::shared_ptr<Clock> clock = Clock::system();
        Scan scan = {};
    };

    static constexpr Clock::Duration kReportInterval = std::chrono::milliseconds(100);

    explicit DuplicatesModel(QObject* parent = nullptr);
    explicit DuplicatesModel(Setup setup, QObject* parent = nullptr);
    ~DuplicatesModel() override;

    const QList<DuplicateGroup>& groups() const { return groups_; }
    const QSet<QUrl>& marks() const { return marks_; }
    void setMarks(const QSet<QUrl>& marks);
    bool scanning() const { return scanning_; }
    bool stopped() const { return stopped_; }
    const QString& statusText() const { return statusText_; }
    const std::optional<double>& fraction() const { return fraction_; }
    int run() const { return run_; }
    // The flag of the current (or last) search.
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }

    // Starts a search of `roots` from empty groups and marks; a search
    // still running is stopped and its reports are dropped.
    void scan(const QList<QUrl>& roots, bool includeHidden);
    // Stops the running search and shows nothing of it; with none running
    // only the run number moves (and the flag is set).
    void stop();
    // Marks the file, or unmarks it when it was marked.
    void toggle(const QUrl& url);
    // Forgets files that left their place: they leave their groups and the
    // marks, and a group left with fewer than two files goes.
    void forget(const QSet<QUrl>& urls);

    // What keeping one copy of every group frees, whatever the marks.
    qint64 reclaimableBytes() const;
    // The bytes of the marked copies.
    qint64 markedBytes() const;
    // Whether some group has every copy marked (a group without files
    // counts as fully marked).
    bool anyGroupFullyMarked() const;

    // The status text and the fraction done of one progress report: while
    // walking "Scanning… 1,500 files" and no fraction; while comparing
    // "Comparing… 2.5 MB of 10 MB" and the share done (0 of nothing).
    static std::pair<QString, std::optional<double>> progressStatus(qint64 done, qint64 total, bool comparing);

Q_SIGNALS:
    void groupsChanged();
    void marksChanged();
    void scanningChanged();
    void stoppedChanged();
    void statusTextChanged();
    void fractionChanged();

private:
    void applyProgress(int run, const QString& text, std::optional<double> fraction);
    void finish(int run, QList<DuplicateGroup> groups, bool cancelled);
    void setGroups(QList<DuplicateGroup> groups);
    void setScanning(bool scanning);
    void setStopped(bool stopped);
    void setStatusText(const QString& text);
    void setFraction(std::optional<double> fraction);

    std::shared_ptr<Clock> clock_;
    Scan scan_;
    QList<DuplicateGroup> groups_;
    QSet<QUrl> marks_;
    bool scanning_ = false;
    bool stopped_ = false;
    QString statusText_;
    std::optional<double> fraction_;
    std::shared_ptr<CancelFlag> flag_;
    int run_ = 0;
};

} // namespace tarnwick
