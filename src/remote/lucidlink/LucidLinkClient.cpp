// The Lucid client's tool and REST interface, asked for links and pins.

#include "remote/lucidlink/LucidLink.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/network/HttpExchange.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace tarnwick::LucidLink {
namespace {

// One run of the tool on the thread pool; none when it could not start.
// A bounded run is stopped once it has taken kListSeconds.
QCoro::Task<std::optional<ProcessRunner::Result>> runTool(QString tool, QStringList arguments, bool bounded)
{
    auto running = QtConcurrent::run(&workPool(), [tool, arguments, bounded]() -> std::optional<ProcessRunner::Result> {
        ProcessRunner::Options options;
        if (bounded) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kListSeconds);
            options.shouldStop = [deadline] { return std::chrono::steady_clock::now() > deadline; };
        }
        try {
            return ProcessRunner::run(tool, arguments, options);
        } catch (const ProcessRunner::LaunchError&) {
            return std::nullopt;
        }
    });
    std::optional<ProcessRunner::Result> result = co_await running;
    co_return result;
}

// One REST request to the instance at `port`; the body of a 200 answer that
// came within the time-out, none otherwise.
QCoro::Task<std::optional<QByteArray>> get(int port, QString pathAndQuery)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(port) + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid())
        co_return std::nullopt;
    auto sending = Http::send({.url = url, .timeout = kRequestTimeout});
    const Http::Answer answer = co_await sending;
    if (answer.outcome != Http::Answer::Outcome::answered || answer.status != 200)
        co_return std::nullopt;
    co_return answer.body;
}

QCoro::Task<std::optional<QString>> instanceMountPoint(int port)
{
    auto asking = get(port, QStringLiteral("/app/status"));
    const std::optional<QByteArray> body = co_await asking;
    if (!body)
        co_return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*body);
    const QString mount = document.object().value(QStringLiteral("mountPoint")).toString();
    if (!document.isObject() || mount.isEmpty())
        co_return std::nullopt;
    co_return QDir::cleanPath(mount);
}

// The mount point of every instance that tells it, by id; nothing is asked
// of a single instance, which serves every file.
QCoro::Task<QHash<QString, QString>> instanceMountPoints(QList<Instance> instances)
{
    QHash<QString, QString> mounts;
    if (instances.size() < 2)
        co_return mounts;
    for (const Instance& instance : instances) {
        auto asking = instanceMountPoint(instance.port);
        if (const std::optional<QString> mount = co_await asking)
            mounts.insert(instance.id, *mount);
    }
    co_return mounts;
}

QCoro::Task<std::optional<QUrl>> filespaceOf(QUrl file, QList<MountEntry> mounts)
{
    auto looking = QtConcurrent::run(&workPool(), [file, mounts] { return mountPoint(file, mounts); });
    std::optional<QUrl> mount = co_await looking;
    co_return mount;
}

// The entry of the file at `relative` that the first candidate knows.
QCoro::Task<std::optional<std::pair<Instance, Entry>>> firstEntry(QList<Instance> candidates, QString relative)
{
    for (const Instance& instance : candidates) {
        auto asking = get(instance.port, QStringLiteral("/fsEntry?path=") + queryValue(relative));
        const std::optional<QByteArray> body = co_await asking;
        if (!body)
            continue;
        if (const std::optional<Entry> entry = Entry::fromJson(*body))
            co_return std::pair(instance, *entry);
    }
    co_return std::nullopt;
}

} // namespace

std::optional<QString> toolLocation()
{
    return ArchiveEngines::find(QStringLiteral("lucid"));
}

QCoro::Task<QList<Instance>> instances()
{
    const std::optional<QString> tool = toolLocation();
    if (!tool)
        co_return {};
    auto running = runTool(*tool, {QStringLiteral("list")}, true);
    const std::optional<ProcessRunner::Result> result = co_await running;
    if (!result || result->status != 0)
        co_return {};
    co_return instancesFromListing(result->outputText());
}

QCoro::Task<QHash<QUrl, QString>> links(QList<QUrl> files, QList<MountEntry> mounts)
{
    QList<std::pair<QUrl, QUrl>> onFilespace;
    for (const QUrl& file : files) {
        auto looking = filespaceOf(file, mounts);
        if (const std::optional<QUrl> mount = co_await looking)
            onFilespace.append({file, *mount});
    }
    QHash<QUrl, QString> found;
    if (onFilespace.isEmpty())
        co_return found;
    auto listing = instances();
    const QList<Instance> running = co_await listing;
    auto asking = instanceMountPoints(running);
    const QHash<QString, QString> mountPoints = co_await asking;
    for (const auto& [file, mount] : onFilespace) {
        auto finding = firstEntry(candidates(mount, running, mountPoints), relativePath(file, mount));
        if (const auto entry = co_await finding)
            found.insert(file, link(entry->first.filespace, entry->second.id, lastPathComponent(file)));
    }
    co_return found;
}

QCoro::Task<std::optional<QString>> linkText(QList<QUrl> files, QList<MountEntry> mounts)
{
    QStringList lines;
    for (const QUrl& file : files) {
        auto looking = filespaceOf(file, mounts);
        const std::optional<QUrl> mount = co_await looking;
        if (!mount)
            continue;
        // Asked anew for each file, as an instance may have come or gone.
        auto listing = instances();
        const QList<Instance> running = co_await listing;
        auto asking = instanceMountPoints(running);
        const QHash<QString, QString> mountPoints = co_await asking;
        auto finding = firstEntry(candidates(*mount, running, mountPoints), relativePath(file, *mount));
        if (const auto entry = co_await finding)
            lines.append(link(entry->first.filespace, entry->second.id, lastPathComponent(file)));
    }
    if (lines.isEmpty())
        co_return std::nullopt;
    co_return lines.join(u'\n');
}

QCoro::Task<std::optional<QUrl>> resolve(QString text)
{
    const std::optional<LinkParts> parts = parse(text);
    if (!parts)
        co_return std::nullopt;
    auto listing = instances();
    const QList<Instance> running = co_await listing;
    QList<Instance> kept;
    for (const Instance& instance : running) {
        if (instance.filespace.compare(parts->filespace, Qt::CaseInsensitive) == 0)
            kept.append(instance);
    }
    if (kept.isEmpty())
        kept = running;
    for (const Instance& instance : kept) {
        auto askingMount = instanceMountPoint(instance.port);
        const std::optional<QString> mount = co_await askingMount;
        if (!mount)
            continue;
        auto asking = get(instance.port, QStringLiteral("/fsEntry?id=") + queryValue(parts->id));
        const std::optional<QByteArray> body = co_await asking;
        const std::optional<Entry> entry = body ? Entry::fromJson(*body) : std::nullopt;
        if (!entry || entry->id != parts->id)
            continue;
        QString inside = entry->path;
        while (inside.startsWith(u'/'))
            inside.remove(0, 1);
        while (inside.endsWith(u'/'))
            inside.chop(1);
        co_return fileURL(inside.isEmpty() ? *mount : QDir(*mount).filePath(inside));
    }
    co_return std::nullopt;
}

QCoro::Task<QStringList> pin(QList<QUrl> files, bool pinned, QList<MountEntry> mounts)
{
    const std::optional<QString> tool = toolLocation();
    if (!tool)
        co_return QStringList{localized(QStringLiteral("The Lucid tool “lucid” isn’t installed."))};
    auto listing = instances();
    const QList<Instance> running = co_await listing;
    auto asking = instanceMountPoints(running);
    const QHash<QString, QString> mountPoints = co_await asking;
    QStringList problems;
    for (const QUrl& file : files) {
        const QString name = lastPathComponent(file);
        auto looking = filespaceOf(file, mounts);
        const std::optional<QUrl> mount = co_await looking;
        if (!mount) {
            problems.append(name + localized(QStringLiteral(": not on a Lucid filespace.")));
            continue;
        }
        // No instance: one run without naming one; several: those that may
        // serve the volume, possibly none.
        QList<std::optional<QString>> choices;
        if (running.size() == 1)
            choices.append(running.first().id);
        else if (running.isEmpty())
            choices.append(std::nullopt);
        else
            for (const Instance& instance : candidates(*mount, running, mountPoints))
                choices.append(instance.id);
        bool done = false;
        QString message;
        for (const std::optional<QString>& choice : choices) {
            QStringList arguments;
            if (choice)
                arguments << QStringLiteral("--instance") << *choice;
            // The path inside the filespace starts with "/", so it is never
            // taken for an option.
            arguments << QStringLiteral("pin") << (pinned ? QStringLiteral("--set") : QStringLiteral("--unset"))
                      << relativePath(file, *mount);
            auto pinning = runTool(*tool, arguments, false);
            const std::optional<ProcessRunner::Result> result = co_await pinning;
            if (!result)
                continue;
            if (result->status == 0) {
                done = true;
                break;
            }
            message = !result->errorText().isEmpty() ? result->errorText() : result->outputText().trimmed();
        }
        if (!done)
            problems.append(message.isEmpty() ? name + localized(QStringLiteral(": Lucid didn’t accept it."))
                                              : name + QStringLiteral(": ") + message);
    }
    co_return problems;
}

} // namespace tarnwick::LucidLink
