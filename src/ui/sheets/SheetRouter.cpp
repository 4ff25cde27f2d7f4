/*
 * Maps a sheet kind to a function that constructs its widget, and keeps that mapping in a single
 * table. sheetContent looks up the row and runs its builder with the state, while
 * ToolViews::available asks only whether a row exists. Because both read the same table, adding a
 * row makes a kind available and openable in one step. The table itself holds no widgets and no
 * state, so each request starts from the app state as it is at that moment.
 */
#include "ui/sheets/SheetRouter.h"

#include "core/theme/ThemeStore.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/callnotes/CallNotesSheet.h"
#include "ui/checksum/ChecksumSheet.h"
#include "ui/comment/CommentSheet.h"
#include "ui/compare/CompareFilesSheet.h"
#include "ui/compare/CompareSheet.h"
#include "ui/compress/CompressSheetView.h"
#include "ui/connect/ConnectToServerSheet.h"
#include "ui/fields/FieldsSheet.h"
#include "ui/findfiles/FindFilesSheet.h"
#include "ui/media/convert/ConvertSheetView.h"
#include "ui/photoeditor/PhotoEditorView.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/preview/QuickLookSheet.h"
#include "ui/rename/BatchRenameSheet.h"
#include "ui/selection/AdvancedSelectSheet.h"
#include "ui/sheets/NewFolderSheet.h"
#include "ui/sheets/NewNoteSheet.h"
#include "ui/split/SplitVideoSheet.h"
#include "ui/studio/StudioSheet.h"
#include "ui/theme/ColorChooser.h"
#include "ui/theme/ThemesSheet.h"
#include "ui/tools/DiskImageSheet.h"
#include "ui/tools/DownloadVideoSheet.h"
#include "ui/tools/HexViewerSheet.h"
#include "ui/transfer/DirectTransferSheet.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/uschovna/ReduvadaSheet.h"
#include "ui/visualdiff/VisualDiffSheetView.h"
#include "ui/visualsearch/VisualSearchSheet.h"

#include <functional>
#include <map>

namespace tarnwick {
namespace {

using Builder = std::function<QWidget*(AppState&)>;

// The kinds with a view. The others wait for their tools (README.md).
const std::map<SheetKind::Value, Builder>& builders()
{
    // Filled on the first call and kept until the program ends, so the reference returned below
    // stays valid. The builders capture nothing and receive the state as an argument, which lets
    // one table serve whichever AppState is passed. A kind needs exactly one row: of two with the
    // same key the map would keep just one, without any error.
    static const std::map<SheetKind::Value, Builder> table{
        {SheetKind::newFolder, [](AppState& app) { return new NewFolderSheet(app); }},
        {SheetKind::note, [](AppState& app) { return new NewNoteSheet(app); }},
        {SheetKind::advancedSelect, [](AppState& app) { return new AdvancedSelectSheet(app); }},
        {SheetKind::batchRename, [](AppState& app) { return new BatchRenameSheet(app); }},
        {SheetKind::comment, [](AppState& app) { return new CommentSheet(app); }},
        {SheetKind::compare, [](AppState& app) { return new CompareSheet(app); }},
        // Compare Files compares the state's pair; without one there is no sheet.
        {SheetKind::compareFiles,
         [](AppState& app) -> QWidget* {
             // The pair is looked up when the sheet is requested, not when the table is filled.
             // The result can therefore be null for a kind that has a row, and a caller can't take
             // a row as a promise of a view.
             const std::optional<std::pair<QUrl, QUrl>>& pair = app.comparePair();
             return pair ? new CompareFilesSheet(app, pair->first, pair->second) : nullptr;
         }},
        {SheetKind::compress, [](AppState& app) { return CompressSheetView::forWindow(app); }},
        {SheetKind::checksum, [](AppState& app) { return new ChecksumSheet(app, nullptr); }},
        {SheetKind::convert, [](AppState& app) { return ConvertSheetView::make(app, nullptr); }},
        {SheetKind::findFiles, [](AppState& app) { return new FindFilesSheet(app, nullptr); }},
        {SheetKind::connectServer, [](AppState& app) { return new ConnectToServerSheet(app, nullptr); }},
        {SheetKind::fields, [](AppState& app) { return new FieldsSheet(app, nullptr); }},
        {SheetKind::reduvada, [](AppState& app) { return new ReduvadaSheet(app, nullptr); }},
        {SheetKind::directTransfer,
         [](AppState& app) { return new DirectTransferSheet(app, DirectTransferCenter::shared(), nullptr); }},
        {SheetKind::preview, [](AppState& app) { return new QuickLookSheet(app); }},
        {SheetKind::visualSearch, [](AppState& app) { return new VisualSearchSheet(app, nullptr); }},
        {SheetKind::visualDiff, [](AppState& app) { return new VisualDiffSheetView(app, nullptr); }},
        {SheetKind::splitVideo, [](AppState& app) { return new SplitVideoSheet(app, nullptr); }},
        {SheetKind::studio, [](AppState& app) { return new StudioSheet(app, nullptr); }},
        // The editor edits the state's picture; without one there is no sheet.
        {SheetKind::imageEditor,
         [](AppState& app) -> QWidget* {
             // Here too the target is read at request time, and a null result means that no
             // picture is set. The editor receives the URL itself, so the optional must hold a
             // value before it is dereferenced.
             const std::optional<QUrl>& picture = app.editorTarget();
             return picture ? new PhotoEditorView(app, *picture, nullptr) : nullptr;
         }},
        {SheetKind::preflight, [](AppState& app) { return new PreflightSheet(app, nullptr); }},
        {SheetKind::brandGuardian, [](AppState& app) { return new BrandGuardianSheet(app, nullptr); }},
        {SheetKind::upscale, [](AppState& app) { return new UpscaleSheet(app, nullptr); }},
        {SheetKind::diskImage, [](AppState& app) { return new DiskImageSheet(app, nullptr); }},
        {SheetKind::hexViewer, [](AppState& app) { return new HexViewerSheet(app, nullptr); }},
        {SheetKind::downloadVideo, [](AppState& app) { return new DownloadVideoSheet(app, nullptr); }},
        {SheetKind::callNotes, [](AppState& app) { return new CallNotesSheet(app, nullptr); }},
        {SheetKind::themes,
         [](AppState& app) {
             // Unlike the other rows, this one doesn't pass the AppState on: the sheet gets the
             // shared theme store, the state's prompter, the system clock and the colour dialog
             // one by one.
             return new ThemesSheet(false, {ThemeStore::shared(), app.prompter(), Clock::system(), ColorChooser::dialog()});
         }},
    };
    return table;
}

} // namespace

// Null has two causes: the kind has no row, or its builder found nothing to work on, as with
// Compare Files without a pair. The builders pass no parent, so the caller has to put the returned
// widget into a widget tree or delete it.
QWidget* SheetRouter::sheetContent(SheetKind kind, AppState& app)
{
    const auto found = builders().find(kind);
    return found == builders().end() ? nullptr : found->second(app);
}

// Only the key is looked up and no view is built, so this is cheap enough to ask often. It says
// nothing about whether the state holds what a builder needs: the image editor counts as available
// even while no picture is set.
bool ToolViews::available(SheetKind kind) { return builders().contains(kind); }

} // namespace tarnwick
