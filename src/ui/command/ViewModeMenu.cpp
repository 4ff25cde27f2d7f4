/*
 * Shows the pane's view mode as an icon and offers the modes in a menu. `refresh` renews the icon
 * and help on each mode change, while `build` reads the mode afresh, so its check mark fits the
 * moment the menu is filled.
 */
#include "ui/command/ViewModeMenu.h"

#include "core/panes/PaneModel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/command/ViewModeSymbol.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

namespace tarnwick {

ViewModeMenu::ViewModeMenu(AppState& app, PaneSide side, QWidget* parent)
    : ViewModeMenu(app, side, ThemedMenu::shared(), parent)
{
}

// The base is built before `app_` and `side_` are set, so its symbol comes from the parameters,
// and the callback must not run until construction is over.
ViewModeMenu::ViewModeMenu(AppState& app, PaneSide side, ThemedMenu& menu, QWidget* parent)
    : ToolbarIconMenu(viewModeSymbol(app.pane(side).viewMode()), QString(), [this](MenuModel& model) { build(model); },
                      menu, parent)
    , app_(app)
    , side_(side)
{
    connect(&app_.pane(side_), &PaneModel::viewModeChanged, this, &ViewModeMenu::refresh);
    refresh();
}

void ViewModeMenu::refresh()
{
    const ViewMode current = app_.pane(side_).viewMode();
    setSymbol(viewModeSymbol(current));
    setHelp(localized(QStringLiteral("View: ")) + current.label());
}

void ViewModeMenu::build(MenuModel& menu)
{
    const ViewMode current = app_.pane(side_).viewMode();
    for (const ViewMode mode : ViewMode::allCases) {
        MenuEntry& entry = menu.item(mode.label(), true, [this, mode] {
            app_.setViewMode(mode, app_.pane(side_), side_);
        });
        entry.toolTip = mode.help();
        entry.state = mode == current ? Qt::Checked : Qt::Unchecked;
    }
}

} // namespace tarnwick
