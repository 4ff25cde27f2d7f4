#include "ui/tools/ToolTabContent.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "ui/compress/CompressDeck.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/callnotes/CallNotesSheet.h"
#include "ui/checksum/ChecksumPage.h"
#include "ui/compare/CompareFilesPage.h"
#include "ui/compare/ComparePage.h"
#include "ui/connect/ConnectToServerSheet.h"
#include "ui/duplicates/DuplicatesView.h"
#include "ui/fields/FieldsSheet.h"
#include "ui/findfiles/FindFilesSheet.h"
#include "ui/media/convert/ConvertSheetView.h"
#include "ui/photoeditor/PhotoEditorView.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/rename/BatchRenamePage.h"
#include "ui/selection/AdvancedSelectPage.h"
#include "ui/sizemap/SizeMapView.h"
#include "ui/split/SplitVideoSheet.h"
#include "ui/studio/StudioSheet.h"
#include "ui/tools/AllToolsView.h"
#include "ui/tools/DiskImageSheet.h"
#include "ui/tools/DownloadVideoSheet.h"
#include "ui/tools/HexViewerSheet.h"
#include "ui/transfer/DirectTransferSheet.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/uschovna/ReduvadaSheet.h"
#include "ui/visualdiff/VisualDiffSheetView.h"
#include "ui/visualsearch/VisualSearchSheet.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace tarnwick::ToolTabContent {
namespace {

using Kind = ToolTab::Kind;

// The tab-only tools and the tools whose tab view is not their sheet's;
// each tool's change adds its row.
std::map<Kind::Value, Builder>& rows()
{
    static std::map<Kind::Value, Builder> table{
        {Kind::advancedSelect, [](const Context& context) -> QWidget* {
             return new AdvancedSelectPage(context.app, context.tool);
         }},
        {Kind::allTools, [](const Context& context) -> QWidget* {
             return new AllToolsView(context.app, &context.tool);
         }},
        // Batch rename renames the tool's sources as its source tab lists them.
        {Kind::batchRename, [](const Context& context) -> QWidget* {
             return new BatchRenamePage(context.app, context.tool);
         }},
        // The checksum tool hashes the tab's sources and saves beside its host.
        {Kind::checksum, [](const Context& context) -> QWidget* {
             return new ChecksumPage(context.app, context.tool);
         }},
        // The folder comparison compares its source tab with its host.
        {Kind::compare, [](const Context& context) -> QWidget* { return new ComparePage(context.app, context.tool); }},
        // The file comparison compares the tab's pair, else its first two
        // sources; without either the page stays empty.
        {Kind::compareFiles, [](const Context& context) -> QWidget* {
             const std::optional<std::pair<QUrl, QUrl>> pair = comparePair(context.tool);
             return pair ? new CompareFilesPage(context.app, context.tool, pair->first, pair->second) : nullptr;
         }},
        // The compress tool's tab shows its deck page, over the tab's sources.
        {Kind::compress, [](const Context& context) -> QWidget* {
             return CompressDeck::forTool(context.app, context.tool);
         }},
        // The convert view converts the tab's sources and offers the newer
        // selection of the pane they came from.
        {Kind::convert, [](const Context& context) -> QWidget* {
             return ConvertSheetView::make(context.app, &context.tool);
         }},
        // The connect sheet's page closes its tab and opens the server in
        // the tab it was opened from.
        {Kind::connectServer, [](const Context& context) -> QWidget* {
             return new ConnectToServerSheet(context.app, &context.tool);
         }},
        // The duplicate search reveals in the pane it was opened from.
        {Kind::duplicates, [](const Context& context) -> QWidget* {
             return new DuplicatesView(context.app, duplicateRoots(context.tool, context.tab),
                                       context.tool.sourceSide(), isOpen(context.app, context.tab));
         }},
        // The disk image tool images the tab's sources into its source tab's folder.
        {Kind::diskImage, [](const Context& context) -> QWidget* {
             return new DiskImageSheet(context.app, &context.tool);
         }},
        // Call notes take the last sound or video among the tab's sources
        // and list their notes in its source tab.
        {Kind::callNotes, [](const Context& context) -> QWidget* {
             return new CallNotesSheet(context.app, &context.tool);
         }},
        // The download tool saves into its source tab's folder.
        {Kind::downloadVideo, [](const Context& context) -> QWidget* {
             return new DownloadVideoSheet(context.app, &context.tool);
         }},
        // The hex viewer shows the first file among the tab's sources.
        {Kind::hexViewer, [](const Context& context) -> QWidget* {
             return new HexViewerSheet(context.app, &context.tool);
         }},
        // The fields editor edits its source tab's folder.
        {Kind::fields, [](const Context& context) -> QWidget* { return new FieldsSheet(context.app, &context.tool); }},
        // Find Files searches its source tab and feeds the tab beside it.
        {Kind::findFiles, [](const Context& context) -> QWidget* {
             return new FindFilesSheet(context.app, &context.tool);
         }},
        // Direct transfer starts from the tab's sources.
        {Kind::directTransfer, [](const Context& context) -> QWidget* {
             return new DirectTransferSheet(context.app, DirectTransferCenter::shared(), &context.tool);
         }},
        // The Úschovna send shows its page, not its sheet, and sends the
        // tab's sources.
        {Kind::reduvada, [](const Context& context) -> QWidget* {
             return new ReduvadaSheet(context.app, &context.tool);
         }},
        // The visual diff compares the tab's pair, else its first two
        // sources, else the state's compare pair.
        {Kind::visualDiff, [](const Context& context) -> QWidget* {
             return new VisualDiffSheetView(context.app, &context.tool);
         }},
        // The image editor edits the tab's first source; without one the
        // page stays empty.
        {Kind::editImage, [](const Context& context) -> QWidget* {
             const std::optional<QUrl> picture = editImageURL(context.tool);
             return picture ? new PhotoEditorView(context.app, *picture, &context.tool) : nullptr;
         }},
        // The preflight checks the tab's sources.
        {Kind::preflight, [](const Context& context) -> QWidget* {
             return new PreflightSheet(context.app, &context.tool);
         }},
        // The brand guardian checks the tab's sources.
        {Kind::brandGuardian, [](const Context& context) -> QWidget* {
             return new BrandGuardianSheet(context.app, &context.tool);
         }},
        // The split tool takes the last video among its tab's sources.
        {Kind::splitVideo, [](const Context& context) -> QWidget* {
             return new SplitVideoSheet(context.app, &context.tool);
         }},
        // The studio opens the last video among the tab's sources.
        {Kind::studio, [](const Context& context) -> QWidget* {
             return new StudioSheet(context.app, &context.tool);
         }},
        // The upscale tool enlarges the tab's sources and closes the tab
        // after a clean run.
        {Kind::upscale, [](const Context& context) -> QWidget* {
             return new UpscaleSheet(context.app, &context.tool);
         }},
        // The visual search takes its tool's seeds.
        {Kind::visualSearch, [](const Context& context) -> QWidget* {
             return new VisualSearchSheet(context.app, &context.tool);
         }},
        // The size map follows the pane it was opened from and reveals there.
        {Kind::sizeMap, [](const Context& context) -> QWidget* {
             return new SizeMapView(context.app, sizeMapFolder(context.tool, context.tab),
                                    sourcePane(context.app, context.tool), context.tool.sourceSide(), true,
                                    closeAction(context.app, context.tab));
         }},
    };
    return table;
}

} // namespace

QWidget* toolBody(const Context& context)
{
    const Kind kind = context.tool.kind();
    if (const auto row = rows().find(kind); row != rows().end())
        return row->second(context);
    const std::optional<SheetKind> sheet = kind.sheet();
    if (sheet && ToolViews::available(*sheet))
        return SheetRouter::sheetContent(*sheet, context.app);
    return nullptr;
}

bool hasBody(ToolTab::Kind kind)
{
    if (rows().contains(kind))
        return true;
    const std::optional<SheetKind> sheet = kind.sheet();
    return sheet && ToolViews::available(*sheet);
}

ScopedBuilder::ScopedBuilder(ToolTab::Kind kind, Builder builder) : kind_(kind)
{
    if (const auto row = rows().find(kind); row != rows().end())
        before_ = row->second;
    rows()[kind] = std::move(builder);
}

ScopedBuilder::~ScopedBuilder()
{
    if (before_)
        rows()[kind_] = std::move(*before_);
    else
        rows().erase(kind_);
}

std::optional<QUrl> editImageURL(const ToolTab& tool)
{
    if (tool.sources().isEmpty())
        return std::nullopt;
    return tool.sources().first();
}

QUrl sizeMapFolder(const ToolTab& tool, const TabModel& tab)
{
    return tool.sources().isEmpty() ? tab.url() : tool.sources().first();
}

PaneModel& sourcePane(AppState& app, const ToolTab& tool)
{
    return app.pane(tool.sourceSide());
}

std::function<void()> closeAction(AppState& app, TabModel& tab)
{
    return [&app, held = QPointer<TabModel>(&tab)] {
        if (held)
            app.toolTabs().closeToolTab(held);
    };
}

QList<QUrl> duplicateRoots(const ToolTab& tool, const TabModel& tab)
{
    return tool.sources().isEmpty() ? QList<QUrl>{tab.url()} : tool.sources();
}

std::function<bool()> isOpen(const AppState& app, const TabModel& tab)
{
    return [&app, held = QPointer<const TabModel>(&tab)] {
        if (!held)
            return false;
        for (const PaneSide side : PaneSide::allCases) {
            if (app.pane(side).tabs().contains(const_cast<TabModel*>(held.data())))
                return true;
        }
        return false;
    };
}

std::optional<std::pair<QUrl, QUrl>> comparePair(const ToolTab& tool)
{
    if (tool.pair())
        return tool.pair();
    if (tool.sources().size() >= 2)
        return std::pair{tool.sources()[0], tool.sources()[1]};
    return std::nullopt;
}

} // namespace tarnwick::ToolTabContent
