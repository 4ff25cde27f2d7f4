#include "state/ServerActions.h"

#include "platform/text/Localization.h"
#include "remote/servers/SavedServers.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

// Until the server file operations arrive, every request to act on files
// behind a server ends in the same failed notice, so nothing there is acted
// on silently. Disconnecting forgets the saved server.
class UnavailableServers : public ServerActions {
public:
    QCoro::Task<> open(AppState& state, QList<FileItem>, QPointer<TabModel>, bool) override
    {
        refuse(state);
        co_return;
    }
    QCoro::Task<bool> downloadFiles(AppState& state, QList<QUrl>, QUrl) override
    {
        refuse(state);
        co_return false;
    }
    QCoro::Task<std::optional<QList<QUrl>>> downloadFolders(AppState& state, QList<QUrl>) override
    {
        refuse(state);
        co_return std::nullopt;
    }
    QCoro::Task<> upload(AppState& state, QList<QUrl>, QUrl) override
    {
        refuse(state);
        co_return;
    }
    void move(AppState& state, const QList<QUrl>&, const QUrl&) override { refuse(state); }
    void remove(AppState& state, const QList<QUrl>&) override { refuse(state); }
    void rename(AppState& state, const QUrl&, const QString&) override { refuse(state); }
    void makeFolder(AppState& state, const QUrl&, const QString&) override { refuse(state); }
    void disconnect(AppState&, const QUrl& serverFile) override { SavedServers::forget(serverFile); }

private:
    static void refuse(AppState& state)
    {
        AppNotice notice;
        notice.title = localized(QStringLiteral("Saved servers aren't available yet."));
        notice.failed = true;
        state.showNotice(notice, kSeconds);
    }
    static constexpr double kSeconds = 6;
};

} // namespace

ServerActions::~ServerActions() = default;

std::unique_ptr<ServerActions> ServerActions::unavailable()
{
    return std::make_unique<UnavailableServers>();
}

} // namespace tarnwick
