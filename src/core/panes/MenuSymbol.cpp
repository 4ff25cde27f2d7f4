/*
 * Maps a menu title to a glyph key in two steps: a hash lookup of the whole title, then a walk
 * over a short list of title beginnings. The exact table must come first, because some of its
 * titles also match a beginning and need another glyph. menuSymbolNames reads both tables, so an
 * entry added to either one appears in the list of names without further work.
 */
#include "core/panes/MenuSymbol.h"

#include <QHash>

#include <array>
#include <utility>

namespace tarnwick {
namespace {

// The table is handed out by reference, so that the iterators menuSymbol compares, from two
// separate calls, belong to the same container.
const QHash<QString, QString>& exactSymbols()
{
    // C++ runs this initialiser once, even when several threads make the first call together. Keys
    // must match the menu text to the character: "Rename" and "Rename…" are different keys, and
    // the ellipsis is one character, not three dots. A title entered twice would keep only one of
    // its glyphs.
    static const QHash<QString, QString> symbols{
        {QStringLiteral("Open"), QStringLiteral("arrow.up.forward.square")},
        {QStringLiteral("Open With"), QStringLiteral("arrow.up.forward.app")},
        {QStringLiteral("Other…"), QStringLiteral("ellipsis.circle")},
        {QStringLiteral("Open in New Tab"), QStringLiteral("plus.square.on.square")},
        {QStringLiteral("Open in Other Pane"), QStringLiteral("rectangle.split.2x1")},
        {QStringLiteral("Quick Look"), QStringLiteral("eye")},
        {QStringLiteral("Play Sequence…"), QStringLiteral("play.rectangle")},
        {QStringLiteral("Annotate Image…"), QStringLiteral("pencil.tip.crop.circle")},
        {QStringLiteral("Split Video…"), QStringLiteral("film.stack")},
        {QStringLiteral("Open Archive as Folder"), QStringLiteral("archivebox")},
        {QStringLiteral("Show Package Contents"), QStringLiteral("shippingbox")},
        {QStringLiteral("Cut"), QStringLiteral("scissors")},
        {QStringLiteral("Copy"), QStringLiteral("doc.on.doc")},
        {QStringLiteral("Paste"), QStringLiteral("doc.on.clipboard")},
        {QStringLiteral("Move Items Here"), QStringLiteral("arrow.down.doc")},
        {QStringLiteral("Copy Path"), QStringLiteral("point.topleft.down.to.point.bottomright.curvepath")},
        {QStringLiteral("Copy Address"), QStringLiteral("link")},
        {QStringLiteral("Copy to Other Pane"), QStringLiteral("arrow.right.doc.on.clipboard")},
        {QStringLiteral("Move to Other Pane"), QStringLiteral("arrow.right.square")},
        {QStringLiteral("Rename"), QStringLiteral("pencil")},
        {QStringLiteral("Batch Rename…"), QStringLiteral("character.cursor.ibeam")},
        {QStringLiteral("Duplicate"), QStringLiteral("plus.square.on.square")},
        {QStringLiteral("Compress to ZIP"), QStringLiteral("doc.zipper")},
        {QStringLiteral("Edit Comment…"), QStringLiteral("text.bubble")},
        {QStringLiteral("Set Comment…"), QStringLiteral("text.bubble")},
        {QString::fromUtf8(kRevealInFileManagerTitle), QStringLiteral("folder")},
        {QStringLiteral("Show in Enclosing Folder"), QStringLiteral("folder.badge.questionmark")},
        {QStringLiteral("Open in Terminal"), QStringLiteral("terminal")},
        {QStringLiteral("More"), QStringLiteral("ellipsis.circle")},
        {QStringLiteral("Make Alias"), QStringLiteral("arrow.turn.up.right")},
        {QStringLiteral("Toggle Hidden Flag"), QStringLiteral("eye.slash")},
        {QStringLiteral("Move to Trash"), QStringLiteral("trash")},
        {QStringLiteral("Delete Permanently"), QStringLiteral("trash.slash")},
        {QStringLiteral("Delete Immediately"), QStringLiteral("trash.slash")},
        {QStringLiteral("Shred…"), QStringLiteral("scissors.badge.ellipsis")},
        {QStringLiteral("Delete from Server…"), QStringLiteral("trash")},
        {QStringLiteral("New Folder…"), QStringLiteral("folder.badge.plus")},
        {QStringLiteral("New Text File"), QStringLiteral("doc.badge.plus")},
        {QStringLiteral("Select All"), QStringLiteral("checkmark.circle")},
        {QStringLiteral("Advanced Selection…"), QStringLiteral("checklist")},
        {QStringLiteral("Hide Hidden Files"), QStringLiteral("eye.slash")},
        {QStringLiteral("Show Hidden Files"), QStringLiteral("eye")},
        {QStringLiteral("Calculate Folder Sizes"), QStringLiteral("sum")},
        {QStringLiteral("Refresh"), QStringLiteral("arrow.clockwise")},
        {QStringLiteral("Pin in Lucid"), QStringLiteral("pin")},
        {QStringLiteral("Unpin in Lucid"), QStringLiteral("pin.slash")},
    };
    return symbols;
}

// Tried in this order; the last three end with a space on purpose, so that
// "Copy to" alone or "Move toward" does not match.
constexpr std::array<std::pair<const char*, const char*>, 8> kPrefixSymbols{{
    {"Copy Share Link", "link"},
    {"Copy Link", "link"},
    {"Copy Lucid Link", "link"},
    {"Copy Google Drive Link", "link"},
    {"Extract", "arrow.up.bin"},
    {"Copy to ", "arrow.right.doc.on.clipboard"},
    {"Move to ", "arrow.right.square"},
    {"Open in ", "arrow.up.forward.square"},
}};

} // namespace

std::optional<QString> menuSymbol(const QString& title)
{
    // "Move to Trash" ends here with "trash"; left to the beginnings, it would match "Move to "
    // and get "arrow.right.square".
    if (const auto found = exactSymbols().constFind(title); found != exactSymbols().cend())
        return *found;
    for (const auto& [prefix, symbol] : kPrefixSymbols) {
        // The beginnings are read as Latin-1 and compared with case, so they must stay within
        // plain ASCII; a character such as "…" would be misread here, unlike in the exact table.
        // "Extract" has no closing space, so the bare word matches too.
        if (title.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(symbol);
    }
    return std::nullopt;
}

QStringList menuSymbolNames()
{
    // Hash values come in no fixed order and repeat where titles share a glyph: "eye" serves both
    // "Quick Look" and "Show Hidden Files".
    QStringList names = exactSymbols().values();
    for (const auto& [prefix, symbol] : kPrefixSymbols)
        names.append(QString::fromLatin1(symbol));
    // Sorting gives callers the same order on every run, whatever order the hash gave.
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace tarnwick
