// The colour tags of the selection and the shelf's pockets: small commands
// that answer a refusal with the alert sound and do their file work on a
// pool thread, as a network volume may keep an attribute or a copy waiting.

#include "state/shelf/PocketCommands.h"

#include "state/AppState.h"

#include "core/files/FinderTags.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace tarnwick {
namespace {

// How long the notice of items a pocket skipped stays.
constexpr double kSkippedSeconds = 6;

} // namespace

PocketCommands::PocketCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void PocketCommands::showPocketSkipped(int skipped)
{
    if (skipped <= 0)
        return;
    AppNotice notice;
    notice.title = localized(QStringLiteral("Pocket"));
    notice.text = skipped == 1 ? localized(QStringLiteral("1 item couldn’t be copied."))
                               : localizedNumbers(QStringLiteral("%lld items couldn’t be copied."), {skipped});
    notice.failed = true;
    state_.showNotice(notice, kSkippedSeconds);
}

QCoro::Task<std::optional<ShelfStore::Unloaded>> PocketCommands::unloadPocket(int pocket, bool move,
                                                                         std::optional<QList<FileItem>> only)
{
    const std::optional<QUrl> folder = state_.pane(state_.activeSide()).activeTab()->plainFolderURL();
    if (!folder) {
        systemBeep();
        co_return std::nullopt;
    }
    const QPointer<AppState> self(&state_);
    const QList<FileItem> items = only.value_or(state_.shelf().slots()[size_t(pocket)]);
    QFuture<ShelfStore::Unloaded> unloading =
        QtConcurrent::run(&workPool(), [items, destination = *folder, move] { return ShelfStore::transferItems(items, destination, move); });
    const ShelfStore::Unloaded unloaded = co_await unloading;
    if (!self)
        co_return unloaded;
    state_.shelf().recordUnload(unloaded, move);
    state_.refreshAll();
    showPocketSkipped(unloaded.skipped);
    co_return unloaded;
}

} // namespace tarnwick
