#pragma once

#include "platform/RawValues.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>

// The stored forms of the state's settings that the store's typed readers
// do not give directly: lists that count only when every element is text,
// sets of enumeration cases kept as their words, and dictionaries that count
// only when every value has the wanted type.
namespace tarnwick {

// The list as texts; none when it is missing or any element is not text.
std::optional<QStringList> textList(const std::optional<QVariantList>& stored);

// The words of the cases, sorted in ascending order (a set has no order of
// its own, and a stable file diffs well).
template <typename Enum>
QStringList sortedWords(const QSet<Enum>& cases)
{
    QStringList words;
    for (const Enum value : cases)
        words.append(value.rawValue());
    std::sort(words.begin(), words.end());
    return words;
}

// The cases the words name; unknown words are skipped, no list is no case.
template <typename Enum>
QSet<Enum> casesNamed(const std::optional<QStringList>& words)
{
    QSet<Enum> cases;
    for (const QString& word : words.value_or(QStringList()))
        if (const std::optional<Enum> value = Enum::fromRawValue(word))
            cases.insert(*value);
    return cases;
}

// Every case the stored words of hidden cases leave shown; no list shows all.
template <typename Enum>
QSet<Enum> casesShown(const std::optional<QStringList>& hiddenWords)
{
    const QSet<Enum> hidden = casesNamed<Enum>(hiddenWords);
    QSet<Enum> shown;
    for (const Enum value : Enum::allCases)
        if (!hidden.contains(value))
            shown.insert(value);
    return shown;
}

// The sorted words of the cases not shown: what is stored is the hidden ones,
// so a case added by a later version starts shown.
template <typename Enum>
QStringList hiddenWords(const QSet<Enum>& shown)
{
    QSet<Enum> hidden;
    for (const Enum value : Enum::allCases)
        if (!shown.contains(value))
            hidden.insert(value);
    return sortedWords(hidden);
}

// The dictionary with text values; none when any value is not text.
std::optional<QHash<QString, QString>> stringDictionary(const std::optional<QVariantMap>& stored);
// The dictionary with lists of numbers as values; none when any value is not
// a list of numbers.
std::optional<QHash<QString, QList<double>>> numberListDictionary(const std::optional<QVariantMap>& stored);

} // namespace tarnwick
