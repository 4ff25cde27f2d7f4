#pragma once

#include "core/files/FieldSchema.h"
#include "core/files/FileItemSort.h"
#include "core/listing/DisplayRows.h"
#include "core/panes/TabFields.h"
#include "core/theme/ListScale.h"
#include "core/theme/ThemeSpec.h"
#include "ui/filelist/FileListLayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

// Everything one page of the table file list draws from, taken from its
// tab, the application state, the theme and the cut mark in one go. The
// page compares each new snapshot with the one before to decide between
// reloading its table and refreshing a few rows. Its lists share their
// storage with the models they were read from, so taking one copies no
// item. A plain value; main thread.
struct FileListState {
    QUuid tabID;
    QUrl folder;
    DisplayRows items;              // the tab's rows in display order, the parent row included
    QSet<QUrl> selection;
    qint64 selectionEpoch = 0;      // a new value asks the table to bring the selection into view
    QList<SortDescriptor> sortOrder;
    std::optional<QUrl> renaming;
    std::optional<QUrl> editingComment;
    std::optional<TabFields::FieldEdit> editingField;
    QList<FieldDefinition> fields;  // the files layout's only
    TabFields::Values fieldValues;  // the files layout's only, and only with fields
    QHash<QUrl, qint64> folderSizes;
    ListScale scale;
    double iconSize = 16;
    bool focused = false;           // the list's pane is the active one
    ThemeSpec theme;
    bool dark = false;
    bool visible = true;
    QSet<QUrl> cut;

    // The snapshot of the tab as a list of the layout shows it.
    static FileListState of(const TabModel& tab, const AppState& app, FileListLayout layout, double iconSize,
                            bool focused, bool visible);

    // The list's font size from the setting: 10 at most down, 18 at most up,
    // in half points (halves away from zero).
    static double listFont(double setting);
    // The rows' extra spacing from the setting: −8 … 16, whole points.
    static double listSpacing(double setting);
};

} // namespace tarnwick
