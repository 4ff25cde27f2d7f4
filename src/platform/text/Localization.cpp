#include "platform/text/Localization.h"

#include "platform/text/PseudoBundle.h"
#include "platform/text/Trimming.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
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
    // The untranslated phrase is put together in one piece: reports write
    // thousands of these.
    const auto fallback = [&] {
        const QString shownNumber = numberText.value_or(QString::number(count));
        if (count == 1)
            return QString(shownNumber % u' ' % one);
        if (other)
            return QString(shownNumber % u' ' % *other);
        return QString(shownNumber % u' ' % one % u's');
    };

    if (PseudoBundle::isActive())
        return PseudoBundle::marked(fallback());

    // The count also picks the plural variant of translations that have them.
    const QByteArray utf8 = QByteArray("%lld " % one.toUtf8());
    const int pluralCount = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    const QString translation =
        QCoreApplication::translate(kTranslationContext, utf8.constData(), nullptr, pluralCount);
    if (QAnyStringView(translation) == QAnyStringView(QUtf8StringView(utf8)))
        return fallback();

    const QString localeNumber = QLocale().toString(count);
    QString formatted = translation;
    formatted.replace(QStringLiteral("%lld"), localeNumber);
    // Qt has already written the count of a "%n" form, as a plain number of
    // at most int's size; it becomes the locale's rendering of the real count.
    formatted.replace(QRegularExpression(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(pluralCount)),
                      localeNumber);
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
    if (variantTranslation != variantKey && !PseudoBundle::isActive())
        return variantTranslation;
    return localized(text);
}

QString localizedColumnTitle(const QString& title)
{
    return localizedVariant(title, QStringLiteral(" (column)"));
}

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
