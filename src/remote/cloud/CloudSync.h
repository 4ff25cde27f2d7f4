#pragma once

#include "core/jobs/CancelFlag.h"
#include "core/jobs/OperationProgress.h"
#include "platform/time/Clock.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Downloading the cloud provider's placeholder files before they are
// opened, converted or copied: finding the files below a selection, asking
// the provider to download the placeholders among them, and following the
// download in the shared progress until it ends.
namespace tarnwick::CloudSync {

// One regular file found; its size is 0 when it cannot be read.
struct Item {
    QUrl url;
    qint64 size = 0;

    friend bool operator==(const Item&, const Item&) = default;
};
inline size_t qHash(const Item& item, size_t seed = 0)
{
    return qHashMulti(seed, item.url, item.size);
}

// A download, file by file, in the order the files were found.
using States = QList<std::pair<QUrl, FileState>>;

// How a whole download stands.
struct Summary {
    int total = 0;
    int done = 0;
    qint64 bytes = 0;
    qint64 doneBytes = 0;
    bool active = false;            // a file not yet done is downloading now
    std::optional<QString> error;   // the first failure: "<name>: <error>"
    std::optional<QString> pending; // the name of the first file not yet done

    explicit Summary(const States& states);

    // The progress line: for one file "<name> — downloading from <provider>
    // · <size>"; else "Downloading from <provider> — <done> of <total>
    // files", with " · <done bytes> of <bytes>" when the sizes say anything;
    // " · <error>" after either when a file failed.
    QString text(const QString& provider) const;
    // doneBytes of bytes; without sizes, the share of files done (1 for
    // none at all).
    double fraction() const;
};

// The regular files at or below `urls` in the order found (folders walked
// depth first, links not followed), at most `limit`. Without
// `includeHidden`, a hidden URL given is skipped and a walk leaves out
// hidden files and does not enter hidden folders. Blocking; any thread.
QList<Item> collectFiles(const QList<QUrl>& urls, qsizetype limit, bool includeHidden);

// The items among the first 20,000 non-hidden regular files below `urls`
// that pass `test`. Runs off the main thread.
QCoro::Task<QList<Item>> placeholders(QList<QUrl> urls, std::function<bool(const Item&)> test);

// Calls `start` for each item, in order, while `cancel` is not set; sets
// `finished` when no call accepted (nothing will arrive to wait for).
// Blocking; any thread.
void startDownloads(const QList<Item>& items, const CancelFlag& cancel,
                    const std::function<bool(const QUrl&)>& start, CancelFlag& finished);

// The states brought up to date: a done file stays as it is; any other is
// done once `isDataless` says so no more, and while still a placeholder
// takes `active` and `error` from `query`, which is asked at most 20 times
// per call (an answer of none does not count). Blocking; any thread.
States refreshStates(const States& states, const std::function<bool(const QUrl&)>& isDataless,
                     const std::function<std::optional<FileState>(const QUrl&)>& query);

// Follows a started download in `progress` (main thread): every half second
// on `clock` it refreshes the states off the main thread through
// `provider`, puts the summary's line into the detail and its fraction into
// the fraction, and finishes the progress when every file is done, when
// the user cancelled, when `finished` says nothing was started, or when
// for more than 15 seconds no file was done and none was downloading.
QCoro::Task<> follow(OperationProgress& progress, States states, QString title,
                     std::shared_ptr<CancelFlag> finished,
                     std::shared_ptr<const CloudPlaceholders> provider, std::shared_ptr<Clock> clock);

// The whole download of the placeholders below `urls` from the cloud disk
// titled `title`: finds them, starts the progress (indefinite for one
// file) titled `jobTitle`, else "Downloading from <title>", asks for every
// download off the main thread and follows them. Answers how many
// placeholders there were; with none, nothing starts. Whether the user
// cancelled the wait stays in the progress until its next start.
QCoro::Task<qsizetype> download(QList<QUrl> urls, QString title, OperationProgress& progress,
                                std::shared_ptr<const CloudPlaceholders> provider,
                                std::shared_ptr<Clock> clock, std::optional<QString> jobTitle = std::nullopt);

} // namespace tarnwick::CloudSync
