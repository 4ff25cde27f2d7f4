#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// Turning the files of a share into the one file that is sent: a single
// regular file as it is, anything else packed into one ZIP archive.
namespace tarnwick::ShareService {

// The last path components of the files nothing exists at (a link that
// leads nowhere counts as gone). Reads the disk.
QStringList missingNames(const QList<QUrl>& files);
// “a”, “b”, “c” and, for more than three names, " +" and how many more.
QString nameList(const QStringList& names);

// The file a share sends. When it was packed, it lies in a private folder
// (0700) of its own that this object made and removes when it goes, so no
// copy of the user's files outlives the run that sent it. Move-only.
class SharePackage {
public:
    // A file sent as it is; nothing is removed.
    explicit SharePackage(QUrl file) : file_(std::move(file)) {}
    SharePackage(QUrl file, QByteArray folder) : file_(std::move(file)), folder_(std::move(folder)) {}
    SharePackage(SharePackage&& other) noexcept;
    SharePackage& operator=(SharePackage&& other) noexcept;
    SharePackage(const SharePackage&) = delete;
    SharePackage& operator=(const SharePackage&) = delete;
    ~SharePackage();

    const QUrl& file() const { return file_; }
    // The packing folder; none for a file sent as it is.
    std::optional<QUrl> folder() const;

private:
    void removeFolder();

    QUrl file_;
    QByteArray folder_;
};

// "Transfer yyyy-MM-dd HH-mm-ss.zip" of `moment` in local time.
QString archiveName(const QDateTime& moment);

// The file to send for `files`. Missing files throw `missing` with their
// names and make nothing. One file that is not a folder is sent unchanged.
// Otherwise `status` hears "Packing <name>…" or "Packing <n> items…", a new
// private folder "Tarnwick-share-<UUID>" is made in `parent` and zip packs
// the files into archiveName(moment) inside it, on the work pool. Every
// failure throws a ShareError (`packFailed` with the reason, `missing` for
// files gone meanwhile, `cancelled` when `cancel` was set while zip ran)
// and removes the packing folder. Main thread.
QCoro::Task<SharePackage> pack(QList<QUrl> files, QUrl parent, std::function<void(const QString&)> status,
                               std::shared_ptr<CancelFlag> cancel, QDateTime moment);

// The longest a zip run may take before it is stopped.
inline constexpr std::chrono::hours kZipDeadline{2};

// Packs `urls` into the new file `archive` (its folder exists) with
// /usr/bin/zip (recursive, quiet, links kept as links), from copies staged
// by Archive::stage when the files do not share one folder. Throws
// ShareError `packFailed` ("zip stopped with code N: <what zip said>"),
// `missing` when a staged file is gone, the staging's Error, or the
// runner's LaunchError; `shouldStop` stops zip. Blocking: a worker.
void zip(const QList<QUrl>& urls, const QUrl& archive, const std::function<bool()>& shouldStop);

// Why zip failed: "zip stopped with code <status>" and ": " + what it
// said on standard error (trimmed), or "." when it said nothing.
QString zipFailure(int status, const QString& said);

} // namespace tarnwick::ShareService
