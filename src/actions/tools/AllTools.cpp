/*
 * Builds the fixed catalogue of tools once and answers lookups on it. Two helpers turn a row of
 * texts into an Item, one for tools that open a sheet and one for tools that start a command, and
 * build() lays the rows out group by group. groups() keeps the result in a function-local static;
 * count() and item() read it through groups(), so whichever call comes first triggers the build.
 * Nothing here changes the list afterwards, which is why item() can hand out a pointer into it.
 * Readiness tests and commands appear only as enum values: this code neither tests nor runs them.
 */
#include "actions/tools/AllTools.h"

using namespace Qt::StringLiterals;

namespace tarnwick::AllTools {
namespace {

using S = Shortcut;
using T = Readiness;
using A = Action;

// Makes an entry that opens a sheet. `run` is fixed to Action::sheet and the sheet is a required
// argument, so the two fields cannot disagree. `keys` has no default, so a tool without a shortcut
// must say std::nullopt, as the checksum row does. Leaving out `ready` makes the tool ready at all
// times; the default hint is still stored then, but has no occasion to be shown.
Item sheetItem(QString key, QString id, QString symbol, QString note, std::optional<Shortcut> keys,
               SheetKind sheet, std::optional<Readiness> ready = std::nullopt, QString hint = u"Select files first"_s)
{
    // Aggregate initialisation goes by position, so this order must follow the fields of Item.
    // Key, title, symbol, note and hint are all strings: swapping two of them, here or in a
    // catalogue row, still compiles and puts the text in the wrong field.
    return {std::move(key), std::move(id), std::move(symbol), std::move(note), keys, ready, std::move(hint),
            Action::sheet, sheet};
}

// Makes an entry that starts a command. It differs from sheetItem in its sixth argument, an Action
// instead of a SheetKind, so a row written with the wrong helper does not compile. Action::sheet
// must not be passed here: the entry would ask for a sheet and name none.
Item actionItem(QString key, QString id, QString symbol, QString note, std::optional<Shortcut> keys, Action run,
                std::optional<Readiness> ready = std::nullopt, QString hint = u"Select files first"_s)
{
    // A command leaves `sheet` empty, so a caller has to look at `run` before it reads the sheet.
    return {std::move(key), std::move(id), std::move(symbol), std::move(note), keys, ready, std::move(hint), run,
            std::nullopt};
}

QList<Group> build()
{
    // A row's place in the braces is its place on screen. A new key must be unique across all
    // groups, not just its own, because item() searches them as one sequence and would never reach
    // a second entry with the same key.
    return {
        {u"Find"_s, u"magnifyingglass"_s,
         {
             sheetItem(u"findFiles"_s, u"Find Files"_s, u"magnifyingglass"_s, u"Find anything."_s, S::findFiles,
                       SheetKind::findFiles),
             sheetItem(u"visualSearch"_s, u"Visual Search"_s, u"sparkle.magnifyingglass"_s,
                       u"Find it by what's in it."_s, S::visualSearch, SheetKind::visualSearch),
             actionItem(u"duplicates"_s, u"Find Duplicates"_s, u"doc.on.doc"_s, u"The same file, twice."_s,
                        S::findDuplicates, A::findDuplicates),
             actionItem(u"sizeMap"_s, u"Size Map"_s, u"square.grid.3x3.square"_s, u"Where the space goes."_s,
                        S::sizeMap, A::sizeMap),
             actionItem(u"journal"_s, u"Operation Journal"_s, u"clock.arrow.circlepath"_s,
                        u"Every operation, with undo."_s, S::operationJournal, A::journal),
         }},
        {u"Compare"_s, u"rectangle.split.2x1"_s,
         {
             sheetItem(u"compare"_s, u"Compare Panes"_s, u"rectangle.split.2x1"_s, u"Spot the differences."_s,
                       S::comparePanes, SheetKind::compare),
             actionItem(u"compareFiles"_s, u"Compare by Content"_s, u"equal.square"_s, u"Byte for byte."_s,
                        S::compareByContent, A::compareFiles, T::comparePair, u"Select two files"_s),
             actionItem(u"visualDiff"_s, u"Visual Diff"_s, u"square.on.square.intersection.dashed"_s,
                        u"See what changed."_s, S::visualDiff, A::visualDiff, T::comparePair, u"Select two files"_s),
             actionItem(u"syncFolder"_s, u"Synchronize Folder"_s, u"arrow.2.squarepath"_s,
                        u"Work locally, sync back."_s, std::nullopt, A::syncFolder),
         }},
        {u"Check"_s, u"checkmark.seal"_s,
         {
             sheetItem(u"preflight"_s, u"Preflight"_s, u"checkmark.seal"_s, u"Check before it ships."_s,
                       S::preflight, SheetKind::preflight, T::preflightSource,
                       u"Select a video, picture, PDF or a delivery folder"_s),
             sheetItem(u"brandGuardian"_s, u"Brand Guardian"_s, u"paintpalette"_s, u"Keep it on brand."_s,
                       S::brandGuardian, SheetKind::brandGuardian, T::anyFile, u"Select layouts to check"_s),
             sheetItem(u"checksum"_s, u"Checksum"_s, u"number"_s, u"Prove it's the same."_s, std::nullopt,
                       SheetKind::checksum, T::anyFile),
             sheetItem(u"hexViewer"_s, u"Hex Viewer"_s, u"chevron.left.forwardslash.chevron.right"_s,
                       u"Read the raw bytes."_s, std::nullopt, SheetKind::hexViewer, T::anyFile, u"Select a file"_s),
         }},
        {u"Make"_s, u"wand.and.stars"_s,
         {
             sheetItem(u"convert"_s, u"Convert"_s, u"arrow.triangle.2.circlepath"_s, u"Change the format."_s,
                       S::convert, SheetKind::convert, T::convertible),
             sheetItem(u"compress"_s, u"Reduce File Size"_s, u"arrow.down.right.and.arrow.up.left"_s,
                       u"Make it lighter."_s, S::reduceFileSize, SheetKind::compress, T::compressible),
             sheetItem(u"upscale"_s, u"Upscale"_s, u"arrow.up.left.and.arrow.down.right"_s, u"Make it bigger."_s,
                       S::upscale, SheetKind::upscale, T::picture, u"Select pictures"_s),
             actionItem(u"editImage"_s, u"Edit Image"_s, u"slider.horizontal.3"_s, u"Edit the image."_s,
                        S::editImage, A::editImage, T::picture, u"Select a picture"_s),
             sheetItem(u"batchRename"_s, u"Batch Rename"_s, u"character.cursor.ibeam"_s, u"Rename in one go."_s,
                       std::nullopt, SheetKind::batchRename, T::anyFile),
             actionItem(u"fontManager"_s, u"Font Manager"_s, u"textformat"_s, u"Preview, activate, compare."_s,
                        S::fontManager, A::fontManager),
         }},
        {u"Video and Sound"_s, u"film"_s,
         {
             sheetItem(u"downloadVideo"_s, u"Download Video"_s, u"arrow.down.circle"_s, u"Grab the video."_s,
                       S::downloadVideo, SheetKind::downloadVideo),
             sheetItem(u"splitVideo"_s, u"Split Video"_s, u"scissors"_s, u"Cut it into shots."_s, std::nullopt,
                       SheetKind::splitVideo, T::video, u"Select a video"_s),
             actionItem(u"studio"_s, u"Studio"_s, u"sparkles.rectangle.stack"_s, u"Polish a screen recording."_s,
                        std::nullopt, A::studio, T::video, u"Select a video"_s),
             sheetItem(u"callNotes"_s, u"Call Notes"_s, u"waveform"_s, u"Record it. Get the gist."_s, S::callNotes,
                       SheetKind::callNotes),
             actionItem(u"playSequence"_s, u"Play Sequence"_s, u"play.rectangle"_s, u"EXR and DPX frames, played."_s,
                        S::playSequence, A::playSequence, T::frameFile, u"Select a sequence"_s),
             actionItem(u"slideshow"_s, u"Slideshow"_s, u"play.square.stack"_s, u"Pictures, full screen."_s,
                        std::nullopt, A::slideshow, T::picture, u"Select pictures"_s),
         }},
        {u"Archive"_s, u"archivebox"_s,
         {
             actionItem(u"zip"_s, u"Compress to ZIP"_s, u"archivebox"_s, u"Pack the selection."_s, std::nullopt,
                        A::zip, T::anyFile),
             actionItem(u"extractHere"_s, u"Extract Here"_s, u"shippingbox"_s, u"Unpack next to the archive."_s,
                        std::nullopt, A::extractHere, T::archive, u"Select an archive"_s),
             sheetItem(u"diskImage"_s, u"Disk Image"_s, u"externaldrive"_s, u"Pack a disk image."_s, std::nullopt,
                       SheetKind::diskImage, T::anyFile),
         }},
        {u"Send"_s, u"arrow.left.arrow.right"_s,
         {
             // The designs' "Mac to Mac": any two computers here.
             sheetItem(u"directTransfer"_s, u"Direct Transfer"_s, u"arrow.left.arrow.right"_s,
                       u"Computer to computer, no cloud."_s, std::nullopt, SheetKind::directTransfer),
         }},
        {u"Capture"_s, u"camera.viewfinder"_s,
         {
             actionItem(u"captureRegion"_s, u"Capture Region"_s, u"rectangle.dashed"_s,
                        u"A screenshot, saved as a file."_s, std::nullopt, A::captureRegion),
             actionItem(u"recordRegion"_s, u"Record Region"_s, u"record.circle"_s, u"Video of part of the screen."_s,
                        S::recordRegion, A::recordRegion, T::recorderIdle, u"Already recording"_s),
             actionItem(u"recordWindow"_s, u"Record Window"_s, u"macwindow.badge.plus"_s, u"Video of one window."_s,
                        S::recordWindow, A::recordWindow, T::recorderIdle, u"Already recording"_s),
             actionItem(u"recordFullScreen"_s, u"Record Full Screen"_s, u"display"_s, u"Video of the whole screen."_s,
                        S::recordFullScreen, A::recordFullScreen, T::recorderIdle, u"Already recording"_s),
         }},
    };
}

} // namespace

// The optional is read only when set: the checksum entry has no shortcut and gives an empty
// string.
QString Item::keysText() const { return keys ? keyHint(*keys) : QString(); }

// The reference stays valid until the program's static objects are destroyed, so callers need not
// copy the list.
const QList<Group>& groups()
{
    // Being const matters as well as being static: a non-const QList may detach when it is
    // iterated, which would move the entries and break pointers item() has given out.
    static const QList<Group> catalogue = build();
    return catalogue;
}

int count()
{
    // Summed from the groups, so it follows any row added: 5 + 4 + 4 + 6 + 6 + 3 + 1 + 4 = 33.
    int entries = 0;
    for (const Group& group : groups())
        entries += int(group.items.size());
    return entries;
}

// The result points into the static catalogue, so the caller must not delete it and may keep it,
// but has to check for null first.
const Item* item(const QString& key)
{
    for (const Group& group : groups()) {
        // The loop must bind by reference. With a copy, the address returned below would belong to
        // a local that is gone after the return.
        for (const Item& entry : group.items) {
            // The comparison is exact and case-sensitive: "findFiles" is found, "findfiles" is
            // not.
            if (entry.key == key)
                return &entry;
        }
    }
    return nullptr;
}

} // namespace tarnwick::AllTools
