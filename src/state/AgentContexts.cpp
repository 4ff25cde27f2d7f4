#include "state/AgentContexts.h"

#include "agent/planner/PhraseClassifiers.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/clipboard/ClipboardReaders.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"

#include <QDir>

namespace tarnwick::Agent {
namespace {

std::optional<QUrl> plainFolder(const PaneModel& pane)
{
    const TabModel* tab = pane.activeTab();
    return tab ? tab->plainFolderURL() : std::nullopt;
}

} // namespace

Context makeContext(const AppState& state, const CommandMemory& memory)
{
    Context context(fileURL(QDir::homePath()));
    const PaneModel& issuing = state.pane(state.activeSide());
    context.current = plainFolder(issuing);
    if (const TabModel* tab = issuing.activeTab()) {
        for (const FileItem& item : tab->selectedItems())
            context.selection.append(item.url);
    }
    if (state.dualPane())
        context.other = plainFolder(state.pane(state.otherSide()));
    context.lastResult = memory.lastResult;
    context.lastDestination = memory.lastDestination;
    context.lastCommand = memory.lastCommand;
    context.now = state.clock().date();
    context.cloudDisks = state.cloudDisks();
    context.shelfDestination = state.shareDestination();
    context.places = state.favorites() + state.volumes();
    for (const CloudDisks::Disk& disk : state.cloudDisks())
        context.places.append(disk.url);
    if (const std::optional<QString> text = Clipboard::pasteboardString())
        context.clipboardLink = clipboardVideoLink(*text);
    return context;
}

void completeForCommand(Context& context, const AppState& state, const QString& command)
{
    context.tools = Tools::make(context.driveStorage);
    context.tools.shareHistory = state.shareHistory();
    context.languages = replyLanguages(command);
}

} // namespace tarnwick::Agent
