// Sending the selection to new tabs, the other pane, a chosen application
// or the other pane's folder.

#include "state/opening/OpeningCommands.h"

#include "state/AppState.h"

#include "actions/opening/OpeningPlan.h"
#include "core/fileops/ApplicationQuestion.h"
#include "core/files/ArchiveSplit.h"
#include "core/panes/PaneModel.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/transfers/TransferCommands.h"

#include <algorithm>
#include <memory>

namespace tarnwick {
namespace {

// A QSet has no defined iteration order, so the list comes out in arbitrary order, not the tab's
// display order.
QList<QUrl> listOf(const QSet<QUrl>& urls)
{
    return QList<QUrl>(urls.begin(), urls.end());
}

} // namespace

void OpeningCommands::openInNewTabs(const QList<QUrl>& urls)
{
    // The active side is asked for again on each pass, so a URL opens in whichever pane is active
    // at that moment. URLs that cannot be entered are skipped without a word.
    for (const QUrl& url : urls) {
        if (Opening::canEnter(url, state_.showPackageContents()))
            state_.pane(state_.activeSide()).openTab(url);
    }
}

void OpeningCommands::openHandedFolders(const QList<QUrl>& urls)
{
    // Each opens as soon as its answer is in and those before it are
    // settled, so the tabs keep the order given.
    auto opened = std::make_shared<qsizetype>(0);
    // The callback can run several times. The shared counter is the index of the first URL not yet
    // settled and carries over between runs. With three folders, if the second is answered first,
    // nothing opens; once the first is answered too, both open in order and the index stands at 2.
    DiskQuestions::ask<QUrl, bool>(
        urls, [packages = state_.showPackageContents()](const QUrl& url) { return Opening::canEnter(url, packages); },
        this,
        [this, urls, opened](const QHash<QUrl, bool>& answers, bool) {
            const qsizetype before = *opened;
            // Testing contains() first matters: reading a missing key would give false, and a URL
            // still waiting for its answer would be passed over as one that cannot be entered.
            for (; *opened < urls.size() && answers.contains(urls[*opened]); ++*opened)
                if (answers[urls[*opened]])
                    state_.pane(state_.activeSide()).openTab(urls[*opened]);
            if (*opened > before)
                state_.save();
        });
}

void OpeningCommands::openInOtherPane(const QList<QUrl>& urls)
{
    // Only the first URL that can be entered is used; the rest are ignored. When there is none,
    // dual-pane mode is left as it was.
    const auto found = std::ranges::find_if(
        urls, [this](const QUrl& url) { return Opening::canEnter(url, state_.showPackageContents()); });
    if (found == urls.end())
        return;
    if (!state_.dualPane())
        state_.setDualPane(true);
    // The other side depends on dual-pane mode, so it is asked only now.
    state_.pane(state_.otherSide()).activeTab()->navigate(*found, true);
}

// The list is taken by value because the coroutine still needs it after the wait, when a caller's
// list may be gone.
QCoro::Task<> OpeningCommands::openWithChosenApplication(QList<QUrl> urls)
{
    if (urls.isEmpty())
        co_return;
    const QPointer<AppState> self(&state_);
    QCoro::Task<std::optional<QUrl>> asking = state_.prompter().ask(
        FileOps::ApplicationQuestion{fileURL(QByteArrayLiteral("/usr/share/applications")), localized("Open")});
    const std::optional<QUrl> application = co_await asking;
    // The state may have been destroyed while the question was open, so nothing of it is touched
    // before this check. A cancelled question ends here too.
    if (!self || !application)
        co_return;
    extractingEntries(urls, [application = *application](const QList<QUrl>& local) {
        Workspace::openWith(application, local);
    });
}

void OpeningCommands::transferSelectionToOtherPane(bool move)
{
    const QList<QUrl> selected = listOf(state_.pane(state_.activeSide()).activeTab()->selectedURLs());
    if (selected.isEmpty() || !state_.dualPane()) {
        systemBeep();
        return;
    }
    const TabModel& other = *state_.pane(state_.otherSide()).activeTab();
    // A plain folder is preferred and a server folder is the fallback. A tab that offers neither
    // cannot receive files, and the command beeps.
    std::optional<QUrl> destination = other.plainFolderURL();
    if (!destination)
        destination = other.serverFolderURL();
    if (!destination) {
        systemBeep();
        return;
    }
    state_.transfers().transfer(selected, *destination, move);
}

QList<QUrl> OpeningCommands::selectionOutsideArchive() const
{
    const TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    // An empty result stands both for a tab inside an archive and for a tab with nothing selected;
    // callers cannot tell the two apart.
    if (ArchiveBrowser::split(tab.url()).has_value())
        return {};
    return listOf(tab.selectedURLs());
}

} // namespace tarnwick
