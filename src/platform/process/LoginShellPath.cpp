#include "platform/process/LoginShellPath.h"

#include "platform/process/LoginShell.h"
#include "platform/process/ProcessRunner.h"
#include "platform/process/ToolFolders.h"
#include "platform/threads/ExitDrainedPool.h"

#include <QStringList>
#include <QThreadPool>

#include <chrono>
#include <mutex>

namespace tarnwick::LoginShellPath {
namespace {

// How long a login shell may take to print its PATH.
constexpr auto kProbeLimit = std::chrono::seconds(5);

struct Cache {
    std::mutex lock;
    std::optional<QString> stored;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

void store(const QString& value)
{
    std::lock_guard guard(cache().lock);
    cache().stored = value;
}

} // namespace

QString probeCommand(const QString& shell)
{
    if (shell.endsWith(QLatin1StringView("/fish")))
        return QStringLiteral("printf '<<VL>>%s<<VL>>' (string join : $PATH)");
    return QStringLiteral("printf '<<VL>>%s<<VL>>' \"$PATH\"");
}

std::optional<QString> probedValue(const QString& printed)
{
    const QStringList pieces = printed.split(kMarker);
    if (pieces.size() < 3 || pieces[1].isEmpty())
        return std::nullopt;
    return pieces[1];
}

void probe()
{
    const QString shell = loginShell();
    const auto started = std::chrono::steady_clock::now();
    ProcessRunner::Options options;
    options.shouldStop = [started] { return std::chrono::steady_clock::now() - started > kProbeLimit; };
    try {
        const ProcessRunner::Result result
            = ProcessRunner::run(shell, {QStringLiteral("-i"), QStringLiteral("-l"), QStringLiteral("-c"),
                                         probeCommand(shell)},
                                 options);
        if (const std::optional<QString> value = probedValue(result.outputText()))
            store(*value);
    } catch (const ProcessRunner::LaunchError&) {
        // A shell that cannot start leaves the cache as it was.
    }
}

void warmUp()
{
    // Its own pool: a shell that hangs in its start-up files never holds up
    // other work, and the program's exit waits only the probe's own limit.
    static QThreadPool& pool = exitDrainedPool(1, std::chrono::seconds(9));
    pool.start([] { probe(); });
}

std::optional<QString> cached()
{
    std::lock_guard guard(cache().lock);
    return cache().stored;
}

QString searchPath(const std::optional<QString>& extending)
{
    QStringList folders;
    const auto add = [&folders](const QString& list) {
        for (const QString& folder : list.split(u':', Qt::SkipEmptyParts)) {
            if (!folders.contains(folder))
                folders.append(folder);
        }
    };
    if (extending)
        add(*extending);
    add(ToolFolders::searchPath());
    return folders.join(u':');
}

} // namespace tarnwick::LoginShellPath
