// Select all, invert, the pattern rule, folder sizes, the space bar, Quick
// Look, Play Sequence and Compare Files.

#include "state/AppState.h"

#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The comparison is case-sensitive, so item.ext must hold the extension in lower case and without
// its dot to match.
bool isFrame(const FileItem& item)
{
    static const QStringList extensions{"exr", "sxr", "png", "jpg",  "jpeg", "tif",  "tiff", "hdr",
                                        "psd", "tga", "bmp", "gif",  "heic", "webp", "dpx",  "cin"};
    return extensions.contains(item.ext);
}

} // namespace

void AppState::compareFiles()
{
    const std::optional<std::pair<QUrl, QUrl>> pair = filesToCompare();
    if (!pair) {
        systemBeep();
        return;
    }
    setComparePair(pair);
    setSheet(SheetKind::compareFiles);
}

void AppState::selectAll() { pane(activeSide_).activeTab()->selectAll(); }

void AppState::invertSelection() { pane(activeSide_).activeTab()->invertSelection(); }

// Prepares a rule matching names that begin with the text "*." and leaves the rest to the sheet.
// The rule is set before the sheet is requested, so it is in place when the sheet appears.
void AppState::selectByPattern(bool adding)
{
    SelectRule rule;
    rule.field = SelectRule::Field::name;
    rule.match = SelectRule::Match::glob;
    rule.text = QStringLiteral("*.");
    rule.caseSensitive = false;
    rule.target = SelectRule::Target::all;
    rule.action = adding ? SelectRule::Action::add : SelectRule::Action::remove;
    setPendingSelectRule(rule);
    setSheet(SheetKind::advancedSelect);
}

void AppState::calculateFolderSizes()
{
    TabModel& tab = *pane(activeSide_).activeTab();
    const QList<FileItem> selected = tab.selectedItems();
    // With nothing selected, the sizes are worked out for the tab's file items instead.
    tab.computeFolderSizes(selected.isEmpty() ? tab.fileItems() : selected);
}

// Returns false only when nothing is selected, and then leaves the active side alone. A selection
// of real folders gets its sizes computed; a single file or symlink among them turns the whole
// selection over to Quick Look.
bool AppState::spaceAction(TabModel& tab, PaneSide side)
{
    const QList<FileItem> selected = tab.selectedItems();
    if (selected.isEmpty())
        return false;
    setActiveSide(side);
    if (std::ranges::all_of(selected, [](const FileItem& item) { return item.isDirectory && !item.isSymlink; }))
        tab.computeFolderSizes(selected);
    else
        quickLook(tab);
    return true;
}

void AppState::quickLook(TabModel& tab)
{
    QList<QUrl> urls;
    std::optional<QUrl> sequence;
    for (const FileItem& item : tab.selectedItems()) {
        if (item.isParentLink)
            continue;
        urls.append(item.url);
        // Holds the state of the last counted item only, which is enough because it is used just
        // when there is one URL.
        sequence = item.sequence ? std::optional(item.url) : std::nullopt;
    }
    // A lone sequence is played rather than previewed. Selected with other items, it goes to Quick
    // Look with them.
    if (urls.size() == 1 && sequence) {
        if (sequencePlayerHandler_)
            sequencePlayerHandler_(*sequence, *this);
        return;
    }
    if (!urls.isEmpty())
        quickLook(urls);
}

void AppState::playSequence()
{
    const QList<FileItem> selected = pane(activeSide_).activeTab()->selectedItems();
    // Takes the first frame in selection order and ignores the others; with no frame at all it
    // beeps.
    const auto frame = std::ranges::find_if(selected, isFrame);
    if (frame == selected.end()) {
        systemBeep();
        return;
    }
    playSequence(QList<QUrl>{frame->url});
}

} // namespace tarnwick
