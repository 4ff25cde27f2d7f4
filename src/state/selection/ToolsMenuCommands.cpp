/*
 * Carries out Tools menu commands on the active side, mostly by handing over: a command stores
 * what a sheet is to work on in the application state and then opens that sheet, in this order.
 * Compression does its own work instead, as a coroutine that gathers its input from the tab, packs
 * on the work pool and then returns to the panes. Since the state may go away during that wait, it
 * is checked before anything is touched again.
 */
#include "state/selection/SelectionCommands.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveCreation.h"
#include "actions/shell/CommandSession.h"
#include "actions/tools/AllTools.h"
#include "actions/tools/ToolTests.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/Error.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace tarnwick {

void SelectionCommands::askAssistant()
{
    if (state_.bars().headerHidden().contains(HeaderElement::filter)) {
        state_.showNotice(
            {.title = localized(QStringLiteral("Assistant")),
             .text = localized(QStringLiteral("The top bar field is hidden — turn it on in Settings ▸ Top Bar.")),
             .action = std::nullopt,
             .failed = true},
            kAskNoticeSeconds);
        return;
    }
    VoiceCommandCenter::shared().openAssistant(state_, false);
}

void SelectionCommands::showJournal() { state_.pane(state_.activeSide()).setTool(PaneTool::journal()); }

void SelectionCommands::visualDiff()
{
    const std::optional<std::pair<QUrl, QUrl>> pair = filesToCompare();
    if (!pair)
        return;
    state_.setComparePair(pair);
    state_.setSheet(SheetKind::visualDiff);
}

void SelectionCommands::editImage()
{
    // Held in a local because the iterator found below points into it.
    const QList<FileItem> selected = state_.pane(state_.activeSide()).activeTab()->selectedItems();
    const auto picture = std::ranges::find_if(selected, &FileItem::isImage);
    if (picture == selected.end())
        return;
    state_.setEditorTarget(picture->url);
    state_.setSheet(SheetKind::imageEditor);
}

void SelectionCommands::showChecksum(Checksum::Algorithm algorithm)
{
    state_.setChecksumAlgorithm(algorithm);
    state_.setSheet(SheetKind::checksum);
}

QCoro::Task<> SelectionCommands::compressSelection(ArchiveFormat format)
{
    // Used instead of the member after the wait, when this object may be gone along with the
    // state.
    const QPointer<AppState> state(&state_);
    const TabModel* tab = state_.pane(state_.activeSide()).activeTab();
    const std::optional<QUrl> folder = tab->plainFolderURL();
    if (!folder) {
        systemBeep();
        co_return;
    }
    QList<QUrl> sources;
    for (const FileItem& item : tab->selectedItems())
        sources.append(item.url);
    // Archive::create refuses an empty list with its own sentence.
    const QUrl destination = *folder;
    // Captures copies only, so the pool thread never reads the tab. An Error becomes text here,
    // and an empty first value marks the failure.
    const auto pack = [sources, format, destination]() -> std::pair<std::optional<QUrl>, QString> {
        try {
            return {Archive::create(sources, format, destination), {}};
        } catch (const Error& error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        }
    };
    const auto [archive, failure] = co_await QtConcurrent::run(&workPool(), pack);
    if (!state)
        co_return;
    if (!archive) {
        state->command().appendLine(QStringLiteral("compress: ") + failure);
        systemBeep();
        co_return;
    }
    // Looked up anew, as the user may have switched or closed tabs while the archive was being
    // packed.
    TabModel* active = state->pane(state->activeSide()).activeTab();
    // Requested before the reload, so the name is already waiting when the new listing arrives.
    active->selectWhenLoaded(lastPathComponent(*archive));
    active->reload();
}

} // namespace tarnwick
