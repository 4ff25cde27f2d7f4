/*
 * Locates the rclone program, runs it to list its configured remotes, and chooses among them. The
 * tool from toolURL goes to remotes(), which runs it under environment() and limits() and hands
 * the output to parseRemotes. That list is the input of pickRemote, accountPicker and
 * freshRemoteName, which work on it in memory. An empty list can mean a failed run as well as a
 * configuration without remotes.
 */
#include "remote/rclone/Rclone.h"

#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/LoginShellPath.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Trimming.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Rclone {

namespace {

// Keeps the order of the list, so the first match is also the first in rclone's own order, which
// pickRemote falls back to.
QList<Remote> ofType(const QList<Remote>& remotes, const QString& type)
{
    QList<Remote> found;
    for (const Remote& remote : remotes)
        if (remote.type == type)
            found.append(remote);
    return found;
}

} // namespace

const QStringList& browserSignInTypes()
{
    static const QStringList types{u"onedrive"_s, u"dropbox"_s, u"box"_s, u"pcloud"_s};
    return types;
}

QStringList toolFolders() { return {AppFolders::toolsPath(), u"/usr/local/bin"_s, u"/usr/bin"_s}; }

std::optional<QUrl> toolURL(const QStringList& folders) { return MediaConvert::toolURL(u"rclone"_s, folders); }

QProcessEnvironment environment(QProcessEnvironment base)
{
    base.insert(u"PATH"_s, LoginShellPath::searchPath(LoginShellPath::cached()));
    base.insert(u"RCLONE_ASK_PASSWORD"_s, u"false"_s);
    return base;
}

ProcessRunner::ResourceLimits limits()
{
    // rclone is a Go program: its runtime reserves address space well
    // beyond what it uses, so the limit is generous but still ends a run
    // that truly runs away.
    return {.addressSpace = quint64(8) << 30};
}

QList<Remote> parseRemotes(const QString& listing)
{
    QList<Remote> remotes;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        // “work:   s3” gives the name “work” and the type “s3”: the padding after the colon goes
        // with the trimming.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        Remote remote{trimmedOfSpacesAndTabs(line.first(colon)),
                      trimmedOfSpacesAndTabs(line.sliced(colon + 1))};
        if (!remote.name.isEmpty() && !remote.type.isEmpty())
            remotes.append(remote);
    }
    return remotes;
}

QList<Remote> remotes(const QUrl& tool, std::chrono::milliseconds deadline)
{
    // Fixed once as a point on the steady clock, so a change of the system time neither stretches
    // nor cuts the wait.
    const auto until = std::chrono::steady_clock::now() + deadline;
    try {
        const ProcessRunner::Result result = ProcessRunner::run(
            localPath(tool), {u"listremotes"_s, u"--long"_s},
            {.environment = environment(),
             .outputLimit = qsizetype(1) << 20,
             .shouldStop = [until] { return std::chrono::steady_clock::now() > until; },
             .limits = limits()});
        // A run that fails may have printed part of its list already; none of it is used.
        if (result.status != 0)
            return {};
        return parseRemotes(result.outputText());
    } catch (const ProcessRunner::LaunchError&) {
        return {};
    }
}

std::optional<Remote> pickRemote(const QList<Remote>& remotes, const QString& type, const QString& saved)
{
    const QList<Remote> candidates = ofType(remotes, type);
    for (const Remote& remote : candidates)
        if (remote.name == saved)
            return remote;
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first();
}

std::optional<AccountPicker> accountPicker(const QList<Remote>& remotes, const QString& type,
                                           const std::optional<QString>& saved)
{
    const QList<Remote> candidates = ofType(remotes, type);
    if (candidates.isEmpty())
        return std::nullopt;
    AccountPicker picker;
    for (const Remote& remote : candidates)
        picker.options.append({remote.name, false});
    // No saved account and an empty saved name count as the same: nothing was chosen yet, so
    // nothing can be missing.
    const QString savedName = saved.value_or(QString());
    const bool savedPresent = std::any_of(candidates.cbegin(), candidates.cend(),
                                          [&](const Remote& remote) { return remote.name == savedName; });
    // With “old” saved and only “a” left, the options become “old” (missing) and “a”, with “old”
    // selected, so the user sees the loss instead of being moved to another account. This has to
    // come before the test for a single candidate, which would otherwise hide the picker.
    if (!savedName.isEmpty() && !savedPresent) {
        picker.options.prepend({savedName, true});
        picker.selected = savedName;
        picker.missing = true;
        return picker;
    }
    if (candidates.size() == 1)
        return std::nullopt;
    // There are at least two candidates here, so pickRemote has an answer: the saved remote, or
    // the first when none was saved.
    picker.selected = pickRemote(remotes, type, savedName)->name;
    return picker;
}

QString freshRemoteName(const QString& base, const QList<Remote>& remotes)
{
    QSet<QString> taken;
    for (const Remote& remote : remotes)
        taken.insert(remote.name);
    if (!taken.contains(base))
        return base;
    // Ends because the taken names are finite: with “box” and “box2” taken, the answer is “box3”.
    for (qint64 number = 2;; ++number) {
        const QString candidate = base + QString::number(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace tarnwick::Rclone
