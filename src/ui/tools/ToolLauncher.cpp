/*
 * Answers whether a catalogue entry can be offered, and starts it. The check follows the entry's
 * action: sheets ask whether their view is available, tab tools whether their kind has a body, and
 * Play Sequence whether a handler is installed now, so that answer can change between calls.
 * Starting sends the slideshow and the folder synchronisation to their own entry points and leaves
 * the other actions to the state's tool tabs.
 */
#include "ui/tools/ToolLauncher.h"

#include "actions/tools/AllTools.h"
#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "state/tools/ToolTabs.h"
#include "ui/preview/Slideshow.h"
#include "ui/preview/SlideshowWindow.h"
#include "ui/panes/WorkCopyBar.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"

namespace tarnwick::ToolLauncher {

bool builtKind(ToolTab::Kind kind)
{
    return ToolTabContent::hasBody(kind);
}

bool built(const AllTools::Item& item, const AppState& app)
{
    using A = AllTools::Action;
    switch (item.run) {
    // An entry marked as a sheet but naming none counts as not built.
    case A::sheet: return item.sheet && ToolViews::available(*item.sheet);
    case A::findDuplicates: return builtKind(ToolTab::Kind::duplicates);
    case A::sizeMap: return builtKind(ToolTab::Kind::sizeMap);
    case A::compareFiles: return ToolViews::available(SheetKind::compareFiles);
    case A::visualDiff: return ToolViews::available(SheetKind::visualDiff);
    case A::editImage: return ToolViews::available(SheetKind::imageEditor);
    case A::studio: return builtKind(ToolTab::Kind::studio);
    case A::playSequence: return bool(app.handlers().sequencePlayerHandler());
    case A::journal:
    case A::slideshow:
    case A::zip:
    case A::extractHere:
    case A::allTools:
    case A::ask:
    case A::syncFolder:
    case A::fontManager:
    case A::recordRegion:
    case A::recordWindow:
    case A::recordFullScreen: return true;
    case A::captureRegion: return false;
    }
    // The switch has no default, so a new action needs its own case; falling through to here is
    // undefined behaviour.
    Q_UNREACHABLE();
}

void run(const AllTools::Item& item, AppState& app, QWidget* over)
{
    if (item.run == AllTools::Action::slideshow)
        Slideshow::shared().start(Slideshow::picturesOf(*app.pane(app.activeSide()).activeTab()), over);
    else if (item.run == AllTools::Action::syncFolder)
        WorkCopyBar::synchronizeFolder(app);
    else
        app.toolTabs().runTool(item);
}

} // namespace tarnwick::ToolLauncher
