#pragma once

#include <QString>
#include <QUrl>

// How names of files and applications show in tight places: a file name
// shortened in the middle so its extension stays, the character budget of
// a name under a grid icon, an application's display name and what kind of
// shortcut a launcher entry is. Lengths count characters as the user sees
// them (grapheme clusters). Any thread.
namespace tarnwick {

// At most `maxLength` characters: the front, "…", and a tail that keeps
// the extension (3 characters, or the extension and 3 more up to 12). A
// maximum below 6, or one the name fits, leaves the name as it is.
QString middleTruncated(const QString& name, int maxLength);

// How many characters fit in `lines` lines of `width` points at `fontSize`:
// lines × width ÷ (fontSize × 0.55) × 0.85, truncated; 0 when the width or
// the font size is not above 0.
int gridNameBudget(int lines, double width, double fontSize);

// The name of an application: a ".desktop" file's Name in the user's
// language (else its plain Name), otherwise the file name; a trailing
// ".app" is dropped.
QString appDisplayName(const QUrl& url);

enum class ShortcutKind { application, folder, file };

// What a click on a launcher shortcut does: an application (or any path
// ending in ".app", readable or not) launches, a folder that is no package
// opens in the pane, anything else, unreadable items included, is a file.
ShortcutKind shortcutKind(const QUrl& url);

} // namespace tarnwick
