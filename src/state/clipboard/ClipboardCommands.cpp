// Copy, Cut, Paste, Move Items Here, the copy of a pocket, the paste of a
// copied location and New Tab.

#include "state/clipboard/ClipboardCommands.h"

#include "state/AppState.h"

#include "core/fileops/FileOpsPasteboard.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/CutMark.h"
#include "files/clipboard/NoteFiles.h"
#include "files/clipboard/PathText.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/sound/SystemBeep.h"
#include "remote/shelf/ShelfStore.h"
#include "state/opening/OpeningCommands.h"
#include "state/transfers/TransferCommands.h"

#include <QStringDecoder>

#include <algorithm>

namespace tarnwick {
namespace {

// A QSet has no defined order, so the list need not follow the order in which the pane shows the
// items.
QList<QUrl> listOf(const QSet<QUrl>& urls)
{
    return QList<QUrl>(urls.begin(), urls.end());
}

// A cut of items that do not stay where they are (archive entries are
// extracted copies, server items are downloaded) would move copies.
bool mayMarkCut(const QList<QUrl>& urls)
{
    // One such item turns the whole cut into a copy: nine plain files and one archive entry are
    // all left unmarked.
    return std::ranges::none_of(urls, [](const QUrl& url) {
        // A split with an empty inner path names no entry, so it does not stand in the way of a
        // cut.
        const auto inArchive = ArchiveBrowser::split(url);
        return (inArchive && !inArchive->second.isEmpty()) || ServerBrowser::serverLocation(url).has_value();
    });
}

// Whether the item's folder is the destination itself (the same place on
// disk, whatever the spelling).
bool liesIn(const QUrl& item, const QUrl& folder)
{
    const std::optional<EntryIdentity> parent = placeIdentity(nativePath(parentPath(item)));
    // The check that parent holds a value matters because two empty optionals compare equal. A
    // folder that cannot be identified thus counts as a different place.
    return parent && parent == placeIdentity(nativePath(folder));
}

// The text of a pocket item, or nothing when it is no note or cannot be read. copyPocket still
// copies the file itself then.
std::optional<QString> pocketText(const FileItem& item)
{
    if (!ShelfStore::isNote(item))
        return std::nullopt;
    const WholeFile file = readWholeFile(nativePath(item.url), ShelfStore::snippetSizeLimit);
    if (file.error != 0)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the file an error instead of being kept for
    // a next call, so such a file is read as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(file.content);
    if (!utf8.hasError())
        return text;
    // Every byte is a Latin-1 character, so this reading cannot fail.
    return QString::fromLatin1(file.content);
}

} // namespace

ClipboardCommands::ClipboardCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void ClipboardCommands::copySelection()
{
    if (state_.hoveredPocket()) {
        copyPocket(*state_.hoveredPocket());
        return;
    }
    // No check for an empty selection here, unlike in cutSelection: copyToPasteboard gets the
    // empty list.
    state_.opening().copyToPasteboard(listOf(state_.pane(state_.activeSide()).activeTab()->selectedURLs()));
}

void ClipboardCommands::cutSelection()
{
    // A hovered pocket plays no part in a cut, though it comes first in copySelection and paste.
    const QList<QUrl> urls = listOf(state_.pane(state_.activeSide()).activeTab()->selectedURLs());
    if (urls.isEmpty()) {
        systemBeep();
        return;
    }
    state_.opening().copyToPasteboard(urls, mayMarkCut(urls));
}

void ClipboardCommands::paste(bool move)
{
    if (state_.hoveredPocket()) {
        state_.shelf().paste(*state_.hoveredPocket());
        return;
    }
    // Comes before the files are looked at, so a copied location wins and only navigates, whatever
    // move says.
    if (pasteLocation())
        return;
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    const QList<QUrl> files = Clipboard::pasteboardFileURLs();
    // On a server the cut mark is not consulted; move alone decides.
    if (const std::optional<QUrl> server = tab.serverFolderURL()) {
        if (files.isEmpty())
            systemBeep();
        else
            state_.transfers().transfer(files, *server, move);
        return;
    }
    const std::optional<QUrl> destination = tab.plainFolderURL();
    if (!destination) {
        systemBeep();
        return;
    }
    if (!files.isEmpty()) {
        CutMark& mark = CutMark::shared();
        // A mark that no longer matches the clipboard's change count is ignored, and the files
        // then follow move.
        if (!mark.urls().isEmpty() && mark.isCurrent(Clipboard::changeCount())) {
            // One file from elsewhere is enough to go on: with two of three already in the folder,
            // all three are handed to transfer.
            if (std::ranges::all_of(files, [&](const QUrl& file) { return liesIn(file, *destination); })) {
                systemBeep();
                return;
            }
            // Cleared before the transfer, so pasting the same clipboard again follows move
            // instead of moving a second time.
            mark.clear();
            state_.transfers().transfer(files, *destination, true);
            return;
        }
        state_.transfers().transfer(files, *destination, move);
        return;
    }
    std::optional<QUrl> made;
    // A picture wins over text. If writing it fails, the text is not tried and the paste ends in
    // the beep below.
    if (const std::optional<QByteArray> png = Clipboard::pasteboardImagePNG()) {
        const QString name = QStringLiteral("Image ")
            + Clipboard::pasteTimestamp(state_.sharedClock()->date().toLocalTime()) + QStringLiteral(".png");
        made = Clipboard::writeNewFile(childURL(*destination, name), *png);
    } else if (const std::optional<QString> text = Clipboard::pasteboardString()) {
        made = Clipboard::writeNote(*text, *destination, state_.sharedClock()->date().toLocalTime());
    }
    if (!made) {
        systemBeep();
        return;
    }
    tab.refresh();
    // Selects the URL the write returned, which can differ from the name asked for when that one
    // was taken.
    tab.setSelection({*made});
}

bool ClipboardCommands::pasteLocation()
{
    const std::optional<Clipboard::PasteboardLocation> location = Clipboard::pasteboardLocation();
    if (!location)
        return false;
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    tab.navigate(location->folder, true);
    // The active tab is fetched again after navigating, so the names go to the tab that is active
    // now.
    if (!location->names.isEmpty())
        state_.pane(state_.activeSide()).activeTab()->selectNamesWhenListed(location->names);
    return true;
}

void ClipboardCommands::copyPocket(int pocket)
{
    // Must precede the cast below: -1 as size_t would be a huge index.
    if (pocket < 0 || pocket >= ShelfStore::pocketCount)
        return;
    const QList<FileItem>& items = state_.shelf().slots()[size_t(pocket)];
    if (items.isEmpty()) {
        systemBeep();
        return;
    }
    QList<QUrl> urls;
    QStringList texts;
    for (const FileItem& item : items) {
        urls.append(item.url);
        if (const std::optional<QString> text = pocketText(item))
            texts.append(*text);
    }
    // Every item goes on as a file, but only readable notes add text: three items with one note
    // give three URLs and that one text. The callback drops an earlier cut mark, so that a later
    // paste does not treat these items as cut.
    FileOps::copyToPasteboard(urls, [] { CutMark::shared().clear(); }, texts.join(QStringLiteral("\n\n")));
}

void ClipboardCommands::newTab(PaneModel& pane)
{
    // The change count is read at once, the location only if the pane calls the function. Unlike
    // pasteLocation, this navigates nothing itself and leaves the place to the pane.
    pane.newTab(Clipboard::changeCount(), []() -> std::optional<PaneModel::PastedPlace> {
        const std::optional<Clipboard::PasteboardLocation> location = Clipboard::pasteboardLocation();
        if (!location)
            return std::nullopt;
        return PaneModel::PastedPlace{location->folder, location->names};
    });
}

} // namespace tarnwick
