/*
 * Runs a server's part on the work pool and turns what it throws into a value the caller can test,
 * so no handler is needed there. Beside that stand the shared notice, the facts of a local item
 * and the date test for updating.
 */
#include "state/ServerWork.h"

#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/servers/RemoteError.h"
#include "state/AppState.h"

#include <sys/stat.h>

namespace tarnwick {

QCoro::Task<std::optional<ServerFailure>> onServer(std::function<void()> work)
{
    try {
        co_await onWorkPool(std::move(work));
    } catch (const RemoteError& error) {
        co_return ServerFailure{error.message(), error.kind() == RemoteError::Kind::cancelled};
    } catch (const Error& error) {
        co_return ServerFailure{error.message(), false};
    } catch (const std::exception& error) {
        co_return ServerFailure{QString::fromLocal8Bit(error.what()), false};
    }
    co_return std::nullopt;
}

void showServerFailure(AppState& state, const char* title, const QString& server, const QString& text)
{
    AppNotice notice;
    // Localised before the name goes in, so the lookup still sees "%1".
    notice.title = localized(QString::fromUtf8(title)).arg(server);
    notice.text = text;
    notice.failed = true;
    state.showNotice(notice, 6);
}

LocalFacts localFacts(const QUrl& url)
{
    struct stat status {};
    // Any lstat failure, not only a missing item, answers exists = false.
    if (::lstat(nativePath(url).constData(), &status) != 0)
        return {};
    LocalFacts facts;
    facts.exists = true;
    facts.isFolder = S_ISDIR(status.st_mode);
    facts.size = status.st_size;
    // Nanoseconds are cut to whole milliseconds: 1 s and 999,999,999 ns become 1999.
    facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000
                                                    + status.st_mtim.tv_nsec / 1'000'000);
    return facts;
}

bool updateCopies(const std::optional<QDateTime>& source, const std::optional<QDateTime>& target)
{
    if (!source)
        return false;
    if (!target)
        return true;
    // Positive when the source is later: 2000 ms copies, 1999 does not, and an older source gives
    // a negative number.
    return target->msecsTo(*source) >= 2000;
}

} // namespace tarnwick
