#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Counting and cutting text by user-perceived characters, so no letter with
// its accents and no emoji is cut in half or counted twice.
namespace tarnwick {

// How many user-perceived characters `text` holds.
qsizetype characterCount(const QString& text);
// The first `count` user-perceived characters; all of `text` when it holds
// no more.
QString leftCharacters(const QString& text, qsizetype count);
// The user-perceived characters of `text` in order, each a view into it.
QList<QStringView> characters(const QString& text);

// The Levenshtein distance in user-perceived characters: inserting,
// deleting or replacing one costs 1.
qsizetype editDistance(const QString& first, const QString& second);
// The same when it is at most `limit` (0 or more); otherwise `limit` + 1,
// found sooner.
qsizetype editDistance(const QString& first, const QString& second, qsizetype limit);

} // namespace tarnwick
