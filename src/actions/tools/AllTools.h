#pragma once

#include "core/panes/SheetKind.h"
#include "platform/text/KeyHints.h"

#include <QList>
#include <QString>

#include <optional>

// The catalogue of every tool the program offers from one place: 33 tools
// in eight groups, each with what a launcher shows (title, symbol, note,
// key), the test that says whether it can act on a selection, the hint
// shown while it cannot, and what opens or starts it. The all-tools page
// shows it, the header's quick buttons find entries in it by key, and the
// keys the user picks are stored ("quickButtons"), so a key never changes.
//
// Contract: built once, on first use, and never changed; main thread. The
// texts are the English ones; whoever shows them localises them. The tests
// and the actions that need the application state are the state's
// (ToolTabs::isToolReady, ToolTabs::runTool); the tests on a list of URLs
// alone are ToolTests.
namespace tarnwick::AllTools {

// The readiness tests, each true as soon as one URL qualifies (ToolTests).
enum class Readiness {
    anyFile,
    comparePair,     // a pair of files to compare; the URLs are not looked at
    preflightSource,
    convertible,
    compressible,
    picture,
    video,
    frameFile,
    archive,
    recorderIdle,    // the recorder idle with no start under way; no URLs
};

// What starts a tool: its sheet (`Item::sheet`), or one of the commands.
enum class Action {
    sheet,
    findDuplicates,
    sizeMap,
    journal,
    compareFiles,
    visualDiff,
    syncFolder,
    editImage,
    fontManager,
    studio,
    playSequence,
    slideshow,
    zip,
    extractHere,
    captureRegion,
    recordRegion,
    recordWindow,
    recordFullScreen,
    // The quick buttons' own entries ("More").
    allTools,
    ask,
};

struct Item {
    QString key;    // stable, lower camel case ("findFiles")
    QString id;     // the English title, unique across the catalogue
    QString symbol; // design name of the symbol
    QString note;   // one sentence shown while the tool is ready
    std::optional<Shortcut> keys;
    std::optional<Readiness> ready; // none: always ready
    QString hint = QStringLiteral("Select files first");
    Action run = Action::sheet;
    std::optional<SheetKind> sheet;

    // The key as the user reads it ("Ctrl+Shift+F"); empty without one.
    QString keysText() const;
};

struct Group {
    QString id; // the group's English title, unique
    QString symbol;
    QList<Item> items;
};

// The catalogue, in display order.
const QList<Group>& groups();
// How many entries the catalogue holds, over all groups.
int count();
// The catalogue's entry with the key; none for a key no entry has.
const Item* item(const QString& key);

} // namespace tarnwick::AllTools
