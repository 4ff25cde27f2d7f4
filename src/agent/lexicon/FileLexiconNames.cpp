/*
 * Compares a spoken name with a file or folder name by bringing both to bare Latin letters and
 * digits and allowing a few wrong letters. namesMatch() tries equality first, then the application
 * table, then the edit distance over several respellings. mentions() slides a window of words over
 * a command and puts each window through namesMatch().
 */
#include "agent/lexicon/FileLexiconNames.h"

#include "agent/lexicon/FileLexicon.h"
#include "platform/text/Graphemes.h"
#include "platform/text/TextFolding.h"

#include <QHash>

#include <algorithm>

namespace tarnwick::FileLexicon {
namespace {

// Folding drops the marks a letter carries, so only letters and digits are
// left to keep.
QString normalised(const QString& text)
{
    // Transliterates before folding, then drops blanks and punctuation, so "Тест 01" and "test_01"
    // both become "test01". Works on whole code points, which keeps surrogate pairs together.
    QString kept;
    for (const char32_t character : foldedForMatching(transliterated(text)).toUcs4()) {
        if (QChar::isLetterOrNumber(character))
            kept += QString::fromUcs4(&character, 1);
    }
    return kept;
}

bool closeEnough(const QString& variant, const QString& name)
{
    const qsizetype variantLength = characterCount(variant);
    const qsizetype nameLength = characterCount(name);
    if (variantLength < 4 || nameLength < 4)
        return variant == name;
    // One error per four characters of the shorter text: lengths 6 and 9 allow 1, lengths 8 and 9
    // allow 2. The allowance is not worked out anew for the name with "ou" shortened to "u".
    const qsizetype allowed = std::min(variantLength, nameLength) / 4;
    return editDistance(variant, name) <= allowed
        || editDistance(variant, QString(name).replace(QStringLiteral("ou"), QStringLiteral("u"))) <= allowed;
}

} // namespace

qsizetype characterCount(const QString& text)
{
    // The qualifier is needed: without it the function would call itself without end.
    return tarnwick::characterCount(text);
}

QString transliterated(const QString& text)
{
    static const QHash<QChar, QString> table{
        {u'а', "a"}, {u'б', "b"}, {u'в', "v"},  {u'г', "g"},  {u'д', "d"},   {u'е', "e"},  {u'ё', "e"},
        {u'ж', "zh"}, {u'з', "z"}, {u'и', "i"}, {u'й', "y"},  {u'к', "k"},   {u'л', "l"},  {u'м', "m"},
        {u'н', "n"}, {u'о', "o"}, {u'п', "p"},  {u'р', "r"},  {u'с', "s"},   {u'т', "t"},  {u'у', "u"},
        {u'ф', "f"}, {u'х', "h"}, {u'ц', "ts"}, {u'ч', "ch"}, {u'ш', "sh"},  {u'щ', "sch"}, {u'ъ', ""},
        {u'ы', "y"}, {u'ь', ""},  {u'э', "e"},  {u'ю', "yu"}, {u'я', "ya"},
    };
    QString result;
    for (const QChar c : text.toLower()) {
        const auto found = table.constFind(c);
        // The test is for a missing entry, not an empty one: "ь" and "ъ" are found with empty text
        // and so vanish, while an unlisted character stays.
        result += found == table.constEnd() ? QString(c) : *found;
    }
    return result;
}

bool namesMatch(const QString& spoken, const QString& name)
{
    if (foldedForMatching(spoken) == foldedForMatching(name))
        return true;
    if (const std::optional<QString> application = applicationName(spoken);
        application && application->toLower() == name.toLower())
        return true;
    const QString target = normalised(name);
    const QString lowered = spoken.toLower();
    // Letters are swapped before normalised() runs, as the Cyrillic ones are gone after it. Each
    // variant carries one kind of swap. "макс" reads plainly as "maks", which cannot equal the
    // short name "Max", but with "кс" as "x" it becomes "max" and matches.
    const QString variants[] = {
        normalised(lowered),
        normalised(QString(lowered).replace(u'г', u'х')),
        normalised(QString(lowered).replace(QStringLiteral("х"), QStringLiteral("ch"))),
        normalised(QString(lowered).replace(QStringLiteral("кс"), QStringLiteral("x"))),
        normalised(QString(lowered).replace(QStringLiteral("ю"), QStringLiteral("you"))),
    };
    return std::any_of(std::begin(variants), std::end(variants),
                       [&](const QString& variant) { return closeEnough(variant, target); });
}

QStringList nameWords(const QString& text)
{
    QStringList found;
    QString word;
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isLetterOrNumber(character) || character == U'_' || character == U'-') {
            word += QString::fromUcs4(&character, 1);
        } else if (!word.isEmpty()) {
            found.append(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to close it.
    if (!word.isEmpty())
        found.append(word);
    return found;
}

bool mentions(const QString& name, const QString& command)
{
    const QStringList words = nameWords(command);
    const qsizetype count = name.split(u' ', Qt::SkipEmptyParts).size();
    // A name made only of blanks has no words and matches nothing; a command shorter than the name
    // is turned away as well.
    if (count == 0 || words.size() < count)
        return false;
    // For a two-word name and four command words the starts are 0, 1 and 2, so each window lies
    // fully inside the list.
    for (qsizetype start = 0; start + count <= words.size(); ++start) {
        if (namesMatch(words.sliced(start, count).join(u' '), name))
            return true;
    }
    return false;
}

} // namespace tarnwick::FileLexicon
