#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Whole-name matching with the masks people type ("*.psd", "IMG_????.jpg"),
// for the file search and the file list's mask filter. Pure; any thread.
namespace tarnwick {

// Whether `pattern` covers the whole of `text`. Both are read as
// user-perceived characters (grapheme clusters) compared by canonical
// equivalence, so "e" + a combining acute accent is one character equal to
// "é". "*" stands for any run of characters (also none), "?" for exactly
// one, and "\" makes the next pattern character literal ('\*', '\?', '\\');
// a "\" that ends the pattern is a literal backslash. Letter case counts:
// callers that ignore it lower-case both sides first.
bool wildcardMatch(QStringView pattern, QStringView text);

// Whether `name` passes a mask list: unless `caseSensitive`, the name and
// every term are lower-cased first; any exclude term that matches rejects
// it; with no include terms it passes, otherwise it passes exactly when an
// include term matches. Each term is matched with wildcardMatch.
bool matchesMasks(const QString& name, bool caseSensitive, const QStringList& include,
                  const QStringList& exclude);

// Whether `text` holds a "*" or a "?".
bool containsWildcard(QStringView text);

} // namespace tarnwick
