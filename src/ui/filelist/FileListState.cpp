/*
 * Gathers the snapshot a list page draws from and brings the font and spacing settings into range.
 * The models are read one after the other into a value that holds no reference to the tab or the
 * application state. The scale is clamped on the way in, so pages receive it within its limits.
 */
#include "ui/filelist/FileListState.h"

#include "core/panes/TabModel.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "files/clipboard/CutMark.h"
#include "state/AppState.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

FileListState FileListState::of(const TabModel& tab, const AppState& app, FileListLayout layout, double iconSize,
                                 bool focused, bool visible)
{
    FileListState state;
    state.tabID = tab.id();
    state.folder = tab.url();
    state.items = tab.displayItems();
    state.selection = tab.selection();
    state.selectionEpoch = tab.selectionEpoch();
    state.sortOrder = tab.sortOrder();
    state.renaming = tab.renaming();
    state.editingComment = tab.fields().editingComment();
    state.editingField = tab.fields().editingField();
    // The other layouts leave both members empty, so a change of fields does not make their
    // snapshots differ.
    if (layout == FileListLayout::files) {
        state.fields = tab.fields().fieldSchema().fields;
        if (!state.fields.isEmpty())
            state.fieldValues = tab.fields().fieldValues();
    }
    state.folderSizes = tab.folderSizes();
    state.scale = {iconSize, listFont(app.listFontSize()), listSpacing(app.listRowSpacing())};
    state.iconSize = iconSize;
    state.focused = focused;
    state.theme = Theme::resolved();
    state.dark = Theme::isDark();
    state.visible = visible;
    state.cut = CutMark::shared().urls();
    return state;
}

double FileListState::listFont(double setting)
{
    if (setting <= 10)
        return 10;
    // Doubling, rounding and halving gives half points: 13.3 becomes 26.6, then 27, then 13.5.
    return std::round(std::min(setting, 18.0) * 2) / 2;
}

double FileListState::listSpacing(double setting)
{
    if (setting <= -8)
        return -8;
    // Halves go away from zero: 3.5 gives 4 and −2.5 gives −3.
    return std::round(std::min(setting, 16.0));
}

} // namespace tarnwick
