#pragma once

#include "core/panes/ToolTab.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace tarnwick {

class AppState;
class PaneModel;
class TabModel;

// The tool's own view inside a tool tab, by kind: one table from
// ToolTab::Kind to the builder of its view, and the rules by which the four
// kinds that take arguments get them from the tool and its tab.
//
// Contract:
// - A kind with a row builds that row's view; else a kind with a sheet
//   whose view is built (ToolViews::available) builds the sheet's view
//   (SheetRouter); else none, and the tab shows an empty page. Today's
//   rows: advancedSelect (AdvancedSelectPage), allTools (AllToolsView),
//   batchRename (BatchRenamePage), checksum (ChecksumPage), compare
//   (ComparePage), compress (CompressDeck), compareFiles (CompareFilesPage
//   over comparePair), convert (ConvertSheetView with its tool),
//   directTransfer (DirectTransferSheet with its tool), duplicates
//   (DuplicatesView over duplicateRoots), editImage (PhotoEditorView of
//   editImageURL), findFiles (FindFilesSheet
//   with its tool), connectServer (ConnectToServerSheet with its tool, the
//   page layout), fields (FieldsSheet with its tool), preflight
//   (PreflightSheet with its tool), sizeMap (SizeMapView
//   of sizeMapFolder, following the source side), splitVideo
//   (SplitVideoSheet with its tool), studio (StudioSheet with its
//   tool), visualSearch
//   (VisualSearchSheet with its tool), visualDiff (VisualDiffSheetView
//   with its tool). A builder may answer
//   none too (an image editor without a picture).
// - Every call builds a fresh view, unparented, which finds the state, its
//   tool context and its dismiss action in its environment once the page
//   holds it.
// - `hasBody` is whether a tab of the kind shows a view: the test the
//   Tools menu and the quick buttons ask (ToolLauncher::builtKind).
// Main thread.
namespace ToolTabContent {

struct Context {
    AppState& app;
    ToolTab& tool;
    TabModel& tab;
};

using Builder = std::function<QWidget*(const Context&)>;

QWidget* toolBody(const Context& context);
bool hasBody(ToolTab::Kind kind);

// Puts a builder in the table for the kind while it lives, and the one
// before back after: for a view whose row is made elsewhere, and for tests.
class ScopedBuilder {
public:
    ScopedBuilder(ToolTab::Kind kind, Builder builder);
    ~ScopedBuilder();
    ScopedBuilder(const ScopedBuilder&) = delete;
    ScopedBuilder& operator=(const ScopedBuilder&) = delete;

private:
    ToolTab::Kind kind_;
    std::optional<Builder> before_;
};

// The image editor's picture: the first source; none without sources
// (the page stays empty).
std::optional<QUrl> editImageURL(const ToolTab& tool);
// The size map's folder: the first source, else the tab's own folder.
QUrl sizeMapFolder(const ToolTab& tool, const TabModel& tab);
// The pane the tool was opened from, which need not hold the tab.
PaneModel& sourcePane(AppState& app, const ToolTab& tool);
// Closes the tool tab at once, as its dismiss action does.
std::function<void()> closeAction(AppState& app, TabModel& tab);
// The duplicate search's roots: the sources, else the tab's own folder.
QList<QUrl> duplicateRoots(const ToolTab& tool, const TabModel& tab);
// Whether the tab is still held by any of the four panes, shown or not,
// found by identity; false once it is closed.
std::function<bool()> isOpen(const AppState& app, const TabModel& tab);
// The two files compared: the pair, else the first two sources; none
// without either (the page stays empty).
std::optional<std::pair<QUrl, QUrl>> comparePair(const ToolTab& tool);

} // namespace ToolTabContent
} // namespace tarnwick
