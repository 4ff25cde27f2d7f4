/*
 * Decides whether a tool can be used and starts it. isToolReady answers for an entry of AllTools
 * and a list of files, and runTool turns the entry's action into a call. Methods that show a sheet
 * store what it works on first and set the sheet last. compressSelection instead does its work on
 * a pool thread and reports back to the state afterwards.
 */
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
#include "state/command/VoiceCommandCenter.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace tarnwick {

bool AppState::isToolReady(const AllTools::Item& item, const QList<QUrl>& urls) const
{
    // An entry without a condition can always be used.
    if (!item.ready)
        return true;
    switch (*item.ready) {
    // These two conditions depend on the state of the app and ignore the given files; the others
    // are left to ToolTests.
    case AllTools::Readiness::comparePair: return filesToCompare().has_value();
    case AllTools::Readiness::recorderIdle: return recorder().canStart();
    default: break;
    }
    // The lambda below holds its own copy of the shared pointer, so the object lives as long as
    // the lambda does.
    const std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = cloudPlaceholders_;
    // The readiness is asked on the main thread as the selection changes:
    // whether a URL is a folder comes from the rows the panes list, where
    // the selection and a tool's sources were picked.
    const auto listedFolder = [this](const QUrl& url) {
        // The active side is asked first. A URL that neither side's active tab lists counts as no
        // folder, and the disk is not asked.
        for (const PaneSide side : {activeSide_, otherSide()}) {
            if (const FileItem* row = pane(side).activeTab()->displayItem(url))
                return row->isDirectory;
        }
        return false;
    };
    return ToolTests::passes(
        *item.ready, urls, [placeholders](const QUrl& url) { return placeholders->isDataless(url); }, listedFolder);
}

void AppState::runTool(const AllTools::Item& item)
{
    using A = AllTools::Action;
    switch (item.run) {
    // An entry with this action but no sheet does nothing.
    case A::sheet:
        if (item.sheet)
            setSheet(*item.sheet);
        return;
    case A::findDuplicates: findDuplicates(); return;
    case A::sizeMap: showSizeMap(); return;
    case A::journal: showJournal(); return;
    case A::compareFiles: compareFiles(); return;
    case A::visualDiff: visualDiff(); return;
    case A::editImage: editImage(); return;
    case A::fontManager: setShowFontManager(true); return;
    case A::playSequence: playSequence(); return;
    case A::zip: compressToZIP(); return;
    case A::extractHere: extractHere(); return;
    // The explicit empty list keeps openToolTab from taking the current selection as the tool's
    // files.
    case A::allTools: openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}); return;
    case A::ask: askAssistant(); return;
    // Windows and choosers of the views (ToolLauncher starts them).
    case A::slideshow:
    case A::syncFolder: return;
    // Their tools come with their subsystems (the studio, capture and the
    // recording sequence).
    case A::studio:
    case A::captureRegion:
    case A::recordRegion:
    case A::recordWindow:
    case A::recordFullScreen: return;
    }
}

void AppState::askAssistant()
{
    // The assistant is opened only while the top bar field is shown; otherwise the notice says
    // where to turn the field on.
    if (headerHidden_.contains(HeaderElement::filter)) {
        showNotice({.title = localized(QStringLiteral("Assistant")),
                    .text = localized(QStringLiteral("The top bar field is hidden — turn it on in Settings ▸ Top Bar.")),
                    .action = std::nullopt,
                    .failed = true},
                   kAskNoticeSeconds);
        return;
    }
    VoiceCommandCenter::shared().openAssistant(*this, false);
}

void AppState::showJournal() { pane(activeSide_).setTool(PaneTool::journal()); }

void AppState::visualDiff()
{
    const std::optional<std::pair<QUrl, QUrl>> pair = filesToCompare();
    if (!pair)
        return;
    // Stored before the sheet is set. openToolTab reads the same member for kinds that work on a
    // pair.
    setComparePair(pair);
    setSheet(SheetKind::visualDiff);
}

void AppState::editImage()
{
    const QList<FileItem> selected = pane(activeSide_).activeTab()->selectedItems();
    // The first image of the selection is taken and other files are passed over, so a mixed
    // selection works too; without any image nothing opens.
    const auto picture = std::ranges::find_if(selected, &FileItem::isImage);
    if (picture == selected.end())
        return;
    setEditorTarget(picture->url);
    setSheet(SheetKind::imageEditor);
}

void AppState::showChecksum(Checksum::Algorithm algorithm)
{
    // The algorithm comes first so that the sheet opens with the chosen one.
    setChecksumAlgorithm(algorithm);
    setSheet(SheetKind::checksum);
}

QCoro::Task<> AppState::compressSelection(ArchiveFormat format)
{
    const QPointer<AppState> state(this);
    const TabModel* tab = pane(activeSide_).activeTab();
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
    // An Error is caught on the pool thread and becomes text, so the wait below receives an
    // ordinary pair: an archive and an empty string, or no archive and the message. The lambda
    // captures copies only and does not touch the tab.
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
    // The reason goes to the command output as a line that starts with "compress: ", and the beep
    // draws attention to it.
    if (!archive) {
        state->command().appendLine(QStringLiteral("compress: ") + failure);
        systemBeep();
        co_return;
    }
    // The active tab is looked up again, as the user may have changed or closed tabs during the
    // packing.
    TabModel* active = state->pane(state->activeSide_).activeTab();
    // The name is handed over before the reload, so it is already waiting when the new listing
    // arrives.
    active->selectWhenLoaded(lastPathComponent(*archive));
    active->reload();
}

} // namespace tarnwick
