/*
 * Builds the reference list of shortcuts from a table written out in build(). Each entry pairs an
 * English action with one or more keys, and group() turns such entries into display strings:
 * keyText() writes a key, the keys are joined with a slash, and the title and action are
 * localized. A key may be a menu command, a key sequence or plain text, so a command's combination
 * is looked up and not repeated here. shared() keeps one finished table for the life of the
 * program.
 */
#include "ui/settings/ShortcutTable.h"

#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"

#include <QKeySequence>
#include <QStringList>

#include <variant>

namespace tarnwick {
namespace {

// A key in the table: a command's own combination, or one that no command
// of the menus binds (the list's and the function-key bar's keys).
using Key = std::variant<tarnwick::Shortcut, QKeySequence, const char*>;

// Tries the three kinds of key in turn. The last line is reached when the key is neither a command
// nor a sequence, so std::get finds the text it asks for. As an example, Shift, Ctrl and G come
// out as "Ctrl+Shift+G".
QString keyText(const Key& key)
{
    // Portable text: Qt's native text would translate the modifier names.
    if (const auto* shortcut = std::get_if<tarnwick::Shortcut>(&key))
        return keySequence(*shortcut).toString(QKeySequence::PortableText);
    if (const auto* sequence = std::get_if<QKeySequence>(&key))
        return sequence->toString(QKeySequence::PortableText);
    return QString::fromUtf8(std::get<const char*>(key));
}

// One line of the table as written in build(). An initializer_list does not own its elements, so a
// Row must not be kept beyond the group() call it is written in; group() copies what it needs into
// strings.
struct Row {
    const char* action;
    std::initializer_list<Key> keys;
};

// Keeps the rows in the order given. The title and actions are UTF-8 literals that serve as the
// English text and as what localized() looks up.
ShortcutTable::Group group(const char* title, std::initializer_list<Row> rows)
{
    ShortcutTable::Group made{localized(QString::fromUtf8(title)), {}};
    for (const Row& row : rows) {
        QStringList keys;
        for (const Key& key : row.keys)
            keys.append(keyText(key));
        made.shortcuts.append({keys.join(QStringLiteral(" / ")), localized(QString::fromUtf8(row.action))});
    }
    return made;
}

} // namespace

// The enum is written as tarnwick::Shortcut because inside this struct the bare name Shortcut
// means the table's own entry type. With the enumerators brought in, a bare name such as rename
// stands for that command's current entry in the key table.
ShortcutTable ShortcutTable::build()
{
    using enum tarnwick::Shortcut;
    // The outer braces make the table, the inner ones its list of groups, in the order the page
    // shows them.
    return {{
        group("Navigation",
              {
                  {"Parent folder", {enclosingFolder}},
                  {"Open", {QKeySequence(Qt::Key_Return), open}},
                  {"Rename", {rename}},
                  {"Back / Forward", {back, forward}},
                  {"Go to folder", {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_G)}},
                  {"Connect to server", {connectToServer}},
                  {"New tab", {newTab}},
                  {"Close tab", {closeTab}},
              }),
        group("Files",
              {
                  {"Copy / Move to the other pane", {copyToOtherPane, moveToOtherPane}},
                  {"New folder", {QKeySequence(Qt::Key_F7)}},
                  {"Move to Trash", {QKeySequence(Qt::Key_F8), moveToTrash}},
                  {"Duplicate", {duplicate}},
                  {"Inspector", {inspector}},
                  {"Quick Look, or folder size", {QKeySequence(Qt::Key_Space)}},
                  {"View / Edit", {QKeySequence(Qt::Key_F3), editFile}},
              }),
        group("Selection",
              {
                  {"Select all", {selectAll}},
                  {"Invert", {invertSelection}},
                  {"Select by mask / Unselect / Invert", {"+", "\u2212", "*"}},
                  {"Advanced selection", {advancedSelection}},
                  {"Find files", {findFiles}},
              }),
        group("Tools",
              {
                  {"Ask", {ask}},
                  {"All tools", {allTools}},
                  {"Convert", {convert}},
                  {"Reduce file size", {reduceFileSize}},
                  {"Preflight", {preflight}},
                  {"Compare by content", {compareByContent}},
                  {"Download video", {downloadVideo}},
                  {"Record region / screen", {recordRegion, recordFullScreen}},
              }),
        group("View",
              {
                  {"Command line", {commandLine}},
                  {"Shortcut bar", {shortcutBar}},
                  {"Themes", {themes}},
                  {"Hidden files", {showHidden}},
                  // The modifiers are written once for both keys.
                  {"Row shading subtler / stronger", {subtlerShading, "]"}},
              }),
    }};
}

const ShortcutTable& ShortcutTable::shared()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the table is const afterwards, so callers need no lock.
    static const ShortcutTable table = build();
    return table;
}

} // namespace tarnwick
