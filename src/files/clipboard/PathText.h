#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Copied text that names files: one path per line, as other programs copy
// them, and the place in a folder it leads a pane to.
namespace tarnwick::Clipboard {

// Turns a "lucid://" link into the local URL of its item; none when it
// cannot. No resolver is known yet, so the clipboard's answers none.
using LucidLinkResolver = std::function<std::optional<QUrl>(const QString& link)>;

// The standardised URLs of the existing items named by `text`, one per
// line, in order. Lines end at any line break and are trimmed of spaces;
// a line may be an absolute path, "~" or "~/…" under `home`, a file URL, a
// "lucid://" link, each possibly in quotes, and a path with "\ " for a
// space. Empty for no lines, more than 500, or when any line names nothing
// that exists (a dangling link exists), so prose never half-matches.
QList<QUrl> fileURLsFromPathText(const QString& text, const QUrl& home,
                                 const LucidLinkResolver& resolveLucidLink);

// A folder and the names of items in it, none of them when empty.
struct PasteboardLocation {
    QUrl folder;
    QSet<QString> names;

    bool operator==(const PasteboardLocation&) const = default;
};

// Where the clipboard's copied paths point: none while it holds files
// (those are pasted, not gone to), else the "lucid" URLs or the plain text
// read by fileURLsFromPathText under the user's home. One existing folder
// is that folder with no names; otherwise the first item's folder with the
// names of those items that lie directly in it.
std::optional<PasteboardLocation> pasteboardLocation();

} // namespace tarnwick::Clipboard
