#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the family download reads and writes of the service's CSS API: the
// request address, the "@font-face" blocks of its answer and the check that
// a downloaded body is a font. Every piece of a style sheet is the
// network's word: keys and names that end up in file paths are checked here.
namespace tarnwick::GoogleStyleSheet {

struct FontFace {
    QString key; // the block's weight, with "i" when its style is italic
    QUrl url;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// The "@font-face" blocks in text order: each needs "font-style:",
// "font-weight:" and "url(" with a closing ")" around a valid address.
QList<FontFace> parseFontFaces(const QString& text);

// The address on `base` (scheme and host of the CSS API) for the family and
// keys: "/css2?family=Open+Sans:ital,wght@0,400;1,700", the tuples sorted
// as text. None when the name holds a character a query may not carry
// unescaped, or one that would change the query's meaning.
std::optional<QUrl> css2Url(const QUrl& base, const QString& family, const QStringList& keys);

// The sfnt signatures: 00 01 00 00, "OTTO", "true" or "ttcf".
bool isFontData(const QByteArray& bytes);

// A key that may name a file: one to three digits, then "i" or nothing.
bool isSafeKey(const QString& key);
// A family name that may name a folder: one path component, not "." or
// "..", without "/" or NUL, at most 255 bytes in UTF-8.
bool isSafeFamilyName(const QString& family);

} // namespace tarnwick::GoogleStyleSheet
