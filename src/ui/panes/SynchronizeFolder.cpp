// The "Synchronize Folder" command of the work copy bar.
#include "ui/panes/WorkCopyBar.h"

#include "core/fileops/FolderQuestion.h"
#include "core/fileops/Prompter.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"

namespace tarnwick {
namespace {

constexpr double kRefusedSeconds = 6;

} // namespace

// Runs in steps with two waits, for the chosen folder and for the disk check. Either may outlast
// the app state, so after the first wait it is reached only through the QPointer and not through
// `state`.
QCoro::Task<> WorkCopyBar::synchronizeFolder(AppState& state)
{
    const QPointer<AppState> app(&state);
    const QUrl folder = WorkCopy::source(state);
    // When this returns true the command is done, and no question is asked.
    if (WorkCopy::openExisting(folder, state))
        co_return;
    FileOps::FolderQuestion question{
        WorkCopy::parentFolder(state.d()), pseudoMarked(localized(QStringLiteral("Synchronize Here"))),
        pseudoMarked(localized(QStringLiteral("Where should the local copy of “%1” live? A folder with its name is "
                                              "made inside the one you choose."))
                         .arg(displayName(folder)))};
    QCoro::Task<std::optional<QUrl>> asking = state.prompter().ask(std::move(question));
    const std::optional<QUrl> parent = co_await asking;
    // No parent means that no folder was chosen, which ends the command without a notice.
    if (!app || !parent)
        co_return;
    // Whether the parent lies inside the folder is a look at both on the
    // disk, which a slow cloud folder may hold up.
    auto look = [folder, chosen = *parent] { return WorkCopy::problem(folder, chosen); };
    QCoro::Task<std::optional<QString>> looking = onWorkPool(std::move(look));
    const std::optional<QString> problem = co_await looking;
    if (!app)
        co_return;
    if (problem) {
        app->showNotice({.title = QStringLiteral("Synchronize Folder"), .text = *problem, .action = std::nullopt,
                         .failed = true},
                        kRefusedSeconds);
        co_return;
    }
    // Stored only after the check has passed, so a refused folder does not become the remembered
    // parent.
    app->d().set(QStringLiteral("workcopy.parent"), standardizedPath(*parent));
    WorkCopy::start(folder, *parent, *app);
}

} // namespace tarnwick
