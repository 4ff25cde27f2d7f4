// Sending the selection to new tabs, the other pane, a chosen application
// or the other pane's folder.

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

#include <algorithm>
#include <memory>

namespace tarnwick {
namespace {

// A set has no defined order, so the list may differ in order from what the pane shows.
QList<QUrl> listOf(const QSet<QUrl>& urls)
{
    return QList<QUrl>(urls.begin(), urls.end());
}

} // namespace

void AppState::openInNewTabs(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (Opening::canEnter(url, showPackageContents_))
            pane(activeSide_).openTab(url);
    }
}

void AppState::openHandedFolders(const QList<QUrl>& urls)
{
    // Each opens as soon as its answer is in and those before it are
    // settled, so the tabs keep the order given.
    auto opened = std::make_shared<qsizetype>(0);
    // The package setting is copied into the question, so each URL is judged by the value held at
    // the call even if the setting changes meanwhile.
    DiskQuestions::ask<QUrl, bool>(
        urls, [packages = showPackageContents_](const QUrl& url) { return Opening::canEnter(url, packages); }, this,
        [this, urls, opened](const QHash<QUrl, bool>& answers, bool) {
            const qsizetype before = *opened;
            // For A, B and C, an early answer for C opens nothing; A's answer opens A, and B's
            // then opens both B and C. A refused URL is also counted as settled, so it does not
            // hold back those after it. This needs `answers` to keep the earlier answers.
            for (; *opened < urls.size() && answers.contains(urls[*opened]); ++*opened)
                if (answers[urls[*opened]])
                    pane(activeSide_).openTab(urls[*opened]);
            if (*opened > before)
                save();
        });
}

void AppState::openInOtherPane(const QList<QUrl>& urls)
{
    // Only the first URL that can be entered is used. If none can, the other pane is not even
    // opened.
    const auto found = std::ranges::find_if(
        urls, [this](const QUrl& url) { return Opening::canEnter(url, showPackageContents_); });
    if (found == urls.end())
        return;
    if (!dualPane_)
        setDualPane(true);
    // The other side depends on dual-pane mode, so it is asked only now.
    pane(otherSide()).activeTab()->navigate(*found, true);
}

// The list is taken by value because it is needed again after the wait for an answer.
QCoro::Task<> AppState::openWithChosenApplication(QList<QUrl> urls)
{
    if (urls.isEmpty())
        co_return;
    const QPointer<AppState> self(this);
    QCoro::Task<std::optional<QUrl>> asking = prompter().ask(
        FileOps::ApplicationQuestion{fileURL(QByteArrayLiteral("/usr/share/applications")), localized("Open")});
    const std::optional<QUrl> application = co_await asking;
    if (!self || !application)
        co_return;
    // The chosen application is copied into the continuation, which may run after this coroutine
    // has ended when archived entries have to be extracted.
    extractingEntries(urls, [application = *application](const QList<QUrl>& local) {
        Workspace::openWith(application, local);
    });
}

void AppState::transferSelectionToOtherPane(bool move)
{
    const QList<QUrl> selected = listOf(pane(activeSide_).activeTab()->selectedURLs());
    // A transfer needs a selection and a second pane to receive it; unlike openInOtherPane, this
    // does not switch dual-pane mode on.
    if (selected.isEmpty() || !dualPane_) {
        systemBeep();
        return;
    }
    const TabModel& other = *pane(otherSide()).activeTab();
    // A plain folder is preferred and a server folder is the fallback. A tab offering neither,
    // such as one with no folder to receive files, ends in a beep.
    std::optional<QUrl> destination = other.plainFolderURL();
    if (!destination)
        destination = other.serverFolderURL();
    if (!destination) {
        systemBeep();
        return;
    }
    transfer(selected, *destination, move);
}

QList<QUrl> AppState::selectionOutsideArchive() const
{
    const TabModel& tab = *pane(activeSide_).activeTab();
    // An empty result can mean either that nothing is selected or that the tab is inside an
    // archive.
    if (ArchiveBrowser::split(tab.url()).has_value())
        return {};
    return listOf(tab.selectedURLs());
}

} // namespace tarnwick
