/*
 * Tidies a typed alias, then removes it from or stores it in its own copy of the hash, so the
 * caller has to keep the returned one.
 */
#include "remote/peers/PeerAliases.h"

#include <QTextBoundaryFinder>

namespace tarnwick {
namespace {

QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // The size test ends the loop at the end of a short text, before toNextBoundary could answer
    // -1.
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end = characters.toNextBoundary();
    return text.first(end);
}

} // namespace

PeerAliases settingAlias(const QString& alias, const QString& key, PeerAliases aliases)
{
    const QString words = alias.simplified();
    if (words.isEmpty() || words == key)
        aliases.remove(key);
    else
        aliases.insert(key, firstCharacters(words, kMostAliasCharacters));
    return aliases;
}

} // namespace tarnwick
