#include "state/ServerActions.h"

#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

// Until saved servers can be reached, every request about one ends in the
// same failed notice, so nothing behind a server is acted on silently.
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
    void disconnect(AppState& state, const QUrl&) override { refuse(state); }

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
