/*
 * Looks English texts up through Qt's translators and fills in counts and numbers. Most paths end
 * in lookUp, while countPhrase builds its own key and calls Qt directly to pass the count along. A
 * result equal to its key is taken to mean that no translation exists, and the callers choose
 * their fallback by that.
 */
#include "platform/text/Localization.h"

#include "platform/text/PseudoBundle.h"
#include "platform/text/Trimming.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringBuilder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace tarnwick {
namespace {

QString lookUp(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate(kTranslationContext, utf8.constData());
}

} // namespace

QString pseudoMarked(const QString& text)
{
    return PseudoBundle::isActive() ? PseudoBundle::marked(text) : text;
}

QString localized(const QString& text)
{
    if (text.isEmpty())
        return text;
    return lookUp(text);
}

QString localizedNumbers(const QString& text, std::initializer_list<qint64> numbers)
{
    const QString placeholder = QStringLiteral("%lld");
    QString filled = localized(text);
    qsizetype from = 0;
    // "%lld of %lld" with 3 and 10 becomes "3 of %lld", then the search goes on from index 1 and
    // gives "3 of 10". Surplus numbers are dropped, and surplus placeholders stay in the text.
    for (const qint64 number : numbers) {
        const qsizetype at = filled.indexOf(placeholder, from);
        if (at < 0)
            break;
        const QString decimal = QString::number(number);
        filled.replace(at, placeholder.size(), decimal);
        from = at + decimal.size();
    }
    return filled;
}

QString countPhrase(qint64 count, const QString& one, const std::optional<QString>& other,
                    const std::optional<QString>& numberText)
{
    // The untranslated phrase is put together in one piece, and the key
    // where it lies: reports write thousands of these.
    const auto phrase = [&](const auto& number) {
        if (count == 1)
            return QString(number % u' ' % one);
        if (other)
            return QString(number % u' ' % *other);
        return QString(number % u' ' % one % u's');
    };
    const auto fallback = [&] {
        if (numberText)
            return phrase(*numberText);
        // The longest qint64 takes 20 characters with its sign, so the conversion always fits and
        // its error code needs no check.
        std::array<char, 24> digits;
        const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
        return phrase(QLatin1StringView(digits.data(), end - digits.data()));
    };

    if (PseudoBundle::isActive())
        return PseudoBundle::marked(fallback());

    constexpr char kPrefix[] = "%lld ";
    constexpr qsizetype kPrefixSize = sizeof kPrefix - 1;
    QStringEncoder toUtf8(QStringConverter::Utf8);
    // requiredSpace is an upper bound, and the extra one holds the terminating zero that translate
    // relies on.
    QVarLengthArray<char, 128> key(kPrefixSize + toUtf8.requiredSpace(one.size()) + 1);
    std::copy_n(kPrefix, kPrefixSize, key.data());
    char* const keyEnd = toUtf8.appendToBuffer(key.data() + kPrefixSize, one);
    *keyEnd = '\0';
    // The count also picks the plural variant of translations that have them.
    const int pluralCount = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    const QString translation = QCoreApplication::translate(kTranslationContext, key.data(), nullptr, pluralCount);
    // An unchanged key means no translation, so the English phrase with its own plural rule is
    // used.
    if (QAnyStringView(translation) == QAnyStringView(QUtf8StringView(key.data(), keyEnd - key.data())))
        return fallback();

    const QString localeNumber = QLocale().toString(count);
    QString formatted = translation;
    formatted.replace(QStringLiteral("%lld"), localeNumber);
    // Qt has already written the count of a "%n" form, as a plain number of
    // at most int's size; it becomes the locale's rendering of the real count.
    formatted.replace(QRegularExpression(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(pluralCount)),
                      localeNumber);
    // Only the first rendering gives way: with count 7 and "007", "7 of 7" becomes "007 of 7".
    if (numberText) {
        const qsizetype at = formatted.indexOf(localeNumber, 0, Qt::CaseSensitive);
        if (at >= 0)
            formatted.replace(at, localeNumber.size(), *numberText);
    }
    return formatted;
}

QString localizedVariant(const QString& text, const QString& variant)
{
    const QString variantKey = text + variant;
    const QString variantTranslation = lookUp(variantKey);
    // The pseudo-language marks each looked-up text, so the result would differ from the key even
    // without a translation and show the variant suffix.
    if (variantTranslation != variantKey && !PseudoBundle::isActive())
        return variantTranslation;
    return localized(text);
}

QString localizedColumnTitle(const QString& title)
{
    return localizedVariant(title, QStringLiteral(" (column)"));
}

// "See [the guide] first" splits into "See", "the guide" and "first". Without a "[" and a later
// "]" the whole text comes back untrimmed in `before`, with no link.
LinkedSentence linkParts(const QString& text)
{
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
    if (close < 0)
        return {text, std::nullopt, QString()};
    return {trimmedOfSpacesAndTabs(text.left(open)),
            trimmedOfSpacesAndTabs(text.mid(open + 1, close - open - 1)),
            trimmedOfSpacesAndTabs(text.mid(close + 1))};
}

} // namespace tarnwick
