#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// The title of the menu entry that shows an item in the desktop's file
// manager; the menus and the symbol table use this one text.
inline constexpr const char* kRevealInFileManagerTitle = "Reveal in File Manager";

// The glyph key drawn beside a menu entry, found by the entry's English
// title: an exact title first, then the first of a few title beginnings
// ("Copy to ", "Extract" ...); none for any other title. Titles compare
// exactly. Main thread or any: the table is built once and never changes.
std::optional<QString> menuSymbol(const QString& title);

// Every glyph key the table can give, sorted, each once: the names the
// symbol catalogue must know.
QStringList menuSymbolNames();

} // namespace tarnwick
