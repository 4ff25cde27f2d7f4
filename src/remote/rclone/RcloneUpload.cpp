/*
 * Takes a file to an rclone remote and comes back with a link, as a series of separate blocking
 * rclone runs. `upload` checks the names, probes for a free one, copies with progress and then
 * asks for the link; the same cancel test is handed to each run and asked again between them. The
 * helpers before it choose the tool and the remote and build the paths and argument lists.
 */
#include "remote/rclone/RcloneUpload.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "remote/rclone/RcloneOutput.h"
#include "remote/rclone/RcloneShareError.h"
#include "remote/rclone/RcloneStreaming.h"
#include "remote/servers/NumberedName.h"
#include "remote/sharing/ShareError.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Rclone {
namespace {

// Each taken name costs a full rclone run, so the search has to end somewhere.
constexpr int kMaximumTakenNames = 50;

// " /a/b/ " becomes "a/b". For "//" the first loop moves `start` up to `end`, the second has
// nothing left to do, and the result is empty.
QString trimmedFolder(const QString& folder)
{
    qsizetype start = 0;
    qsizetype end = folder.size();
    const auto edge = [](QChar c) { return c == u'/' || c == u' '; };
    while (start < end && edge(folder[start]))
        ++start;
    while (end > start && edge(folder[end - 1]))
        --end;
    return folder.sliced(start, end - start);
}

// A test that also says yes once `deadline` has passed from now.
std::function<bool()> stopping(const std::function<bool()>& isCancelled, std::chrono::milliseconds deadline)
{
    // The clock starts when the test is made, not at its first call, so it is built anew for each
    // run.
    const auto until = std::chrono::steady_clock::now() + deadline;
    return [isCancelled, until] {
        return (isCancelled && isCancelled()) || std::chrono::steady_clock::now() > until;
    };
}

// The folder setting and the file name reach rclone as parts of a path:
// every part must be a name, so "..", an empty part or a NUL cannot reach
// another place on the remote than the one the setting names.
void checkNames(const QString& folder, const QString& name)
{
    QStringList parts = trimmedFolder(folder).split(u'/', Qt::KeepEmptyParts);
    // Splitting an empty text gives one empty part, which here means "no folder" and is allowed.
    // "a//b" still yields an empty part in the middle and goes through the check.
    if (parts == QStringList{QString()})
        parts.clear();
    parts.append(name);
    for (const QString& part : parts)
        if (!isUsableName(part))
            throw ShareError::uploadFailed(localizedFilled(u"“%@” is not a usable name on the storage."_s, {part}));
}

} // namespace

QUrl requireTool(const QStringList& folders)
{
    const std::optional<QUrl> tool = toolURL(folders);
    if (!tool)
        throw ShareError::noTool();
    return *tool;
}

// On S3 the first part of a path is the bucket, so without a folder the file's own name would be
// taken for one.
void requireBucket(const QString& type, const QString& folder)
{
    if (type == u"s3"_s && trimmedFolder(folder).isEmpty())
        throw ShareError::needsBucket();
}

Remote remote(const QList<Remote>& remotes, const QString& type, const QString& saved, const QString& label)
{
    const bool any = std::any_of(remotes.cbegin(), remotes.cend(), [&](const Remote& r) { return r.type == type; });
    if (!any)
        throw ShareError::noRemote(label);
    const Remote picked = *pickRemote(remotes, type, saved);
    // The pick can be another remote of the type when the saved one is gone; the file must not go
    // to an account the user did not choose.
    if (!saved.isEmpty() && picked.name != saved)
        throw ShareError::accountGone(label, saved);
    return picked;
}

QString remotePath(const QString& remote, const QString& folder, const QString& name)
{
    const QString trimmed = trimmedFolder(folder);
    return trimmed.isEmpty() ? remote + u':' + name : remote + u':' + trimmed + u'/' + name;
}

QStringList copyArguments(const QUrl& file, const QString& to)
{
    // `copyto` takes the complete target, name included, so the file can arrive under another name
    // than it has here. The statistics come every second on one line at a level rclone prints by
    // default, which gives `progress` something to read.
    return {u"copyto"_s, localPath(file), to, u"--stats"_s, u"1s"_s, u"--stats-one-line"_s, u"--stats-log-level"_s,
            u"NOTICE"_s};
}

QStringList linkArguments(const QString& remotePath, const QString& type)
{
    if (type == u"s3"_s)
        return {u"link"_s, u"--expire"_s, u"7d"_s, remotePath};
    return {u"link"_s, remotePath};
}

bool exists(const QString& remotePath, const QUrl& tool, const std::function<bool()>& isCancelled)
{
    try {
        const ProcessRunner::Result result =
            ProcessRunner::run(localPath(tool), {u"lsf"_s, remotePath},
                               {.environment = environment(),
                                .outputLimit = qsizetype(1) << 20,
                                .shouldStop = stopping(isCancelled, kShortRunDeadline),
                                .limits = limits()});
        return result.status == 0 && !result.outputText().trimmed().isEmpty();
    } catch (const ProcessRunner::LaunchError&) {
        // A false answer ends the search in `freeName`; a tool that cannot start is then reported
        // by the copy, where LaunchError is not caught.
        return false;
    }
}

QString freeName(const QString& name, const QUrl& tool, const QString& remote, const QString& folder,
                 const std::function<bool()>& isCancelled)
{
    QString candidate = name;
    QSet<QString> taken;
    while (taken.size() < kMaximumTakenNames) {
        if (!exists(remotePath(remote, folder, candidate), tool, isCancelled))
            return candidate;
        taken.insert(candidate);
        // Numbering starts from `name` each time, not from the last candidate, so "a.txt" leads to
        // "a 2.txt" and "a 3.txt" rather than "a 2 2.txt". The loop counts the set, so it relies
        // on getting a name that is not in it yet.
        candidate = ServerBrowser::numberedName(name, taken, false);
    }
    return candidate;
}

QString upload(const Upload& upload)
{
    // Without a flag the upload cannot be cancelled. The lambda holds its own reference to the
    // flag.
    const auto cancelled = [cancel = upload.cancel] { return cancel && cancel->isCancelled(); };
    const QString name = lastPathComponent(upload.file);
    checkNames(upload.folder, name);
    const QString free = freeName(name, upload.tool, upload.remote, upload.folder, cancelled);
    // A probe stopped by the flag can look like a free name, so this test has to stand before the
    // copy.
    if (cancelled())
        throw ShareService::ShareError::cancelled();
    const QString to = remotePath(upload.remote, upload.folder, free);
    const std::optional<EntryStatus> status = targetStatus(nativePath(upload.file));
    // An unreadable status only makes the shown size 0; the copy itself does not use it.
    const qint64 size = status ? status->size : 0;
    const QString text = localizedFilled(u"Uploading %@ to %@…"_s, {formatBytes(size), upload.remote});
    const auto step = [&upload](const ShareStep& s) {
        if (upload.onStep)
            upload.onStep(s);
    };
    step({text, 0.0, false, size});

    const Streamed copied = runStreaming(upload.tool, copyArguments(upload.file, to),
                                         {kUploadDeadline, cancelled, [&](const QString& line) {
                                              // Full progress is kept for the link step: a line
                                              // saying 100% is shown as 0.99. The captured
                                              // references stay valid because `runStreaming`
                                              // blocks until the run is over.
                                              if (const std::optional<double> fraction = progress(line))
                                                  step({text, std::min(*fraction, 0.99), false, size});
                                          }});
    // Asked before the status, so a cancel is not reported as a failed copy, and it wins even over
    // a copy that finished.
    if (cancelled())
        throw ShareService::ShareError::cancelled();
    if (copied.status != 0)
        throw ShareError::uploadFailed(errorText(copied.lines));

    step({localized(u"Making a link…"_s), 1.0, false, std::nullopt});
    ProcessRunner::Result linked;
    try {
        linked = ProcessRunner::run(localPath(upload.tool), linkArguments(to, upload.type),
                                    {.environment = environment(),
                                     .outputLimit = qsizetype(1) << 20,
                                     .shouldStop = stopping(cancelled, kShortRunDeadline),
                                     .limits = limits()});
    } catch (const ProcessRunner::LaunchError& error) {
        if (cancelled())
            throw ShareService::ShareError::cancelled();
        // The file is already on the remote by now, so the error carries its path.
        throw ShareError::noLink(to, error.message());
    }
    if (cancelled())
        throw ShareService::ShareError::cancelled();
    // A run that succeeds without printing a recognisable link falls through to `noLink` as well.
    if (linked.status == 0)
        if (const std::optional<QString> link = shareLink(linked.outputText()))
            return *link;
    throw ShareError::noLink(to, errorText(linked.errorText().split(u'\n')));
}

} // namespace tarnwick::Rclone
