/*
 * Turns one item's current name into its new one by a fixed chain of text steps, and moves the
 * rule that steers them to and from the settings. A name is split at its extension; the base may
 * be swapped for the folder's name, cut to a range and searched, then takes its case, prefix,
 * suffix and number before the extension returns. Each step sees the result of the one before, so
 * their order is part of what a stored rule means. Loading starts from a default rule and
 * overwrites just the fields that read well. Range bounds stay text until a name is built.
 */
#include "files/rename/RenameRule.h"

#include "platform/files/FileResources.h"
#include "platform/store/Defaults.h"
#include "platform/text/IcuRegex.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace tarnwick {
namespace {

// The text cut at its user-perceived characters.
QStringList graphemes(const QString& text)
{
    // Cutting at grapheme boundaries keeps surrogate pairs and combining marks whole. The pieces
    // joined again give the text back, and an empty text gives an empty list.
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        parts.append(text.sliced(start, finder.position() - start));
        start = finder.position();
    }
    return parts;
}

// Hyphens, underscores and dots are not in the set, so "foo-bar" capitalizes to "Foo-bar", not
// "Foo-Bar".
bool separatesWords(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)
        || c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85);
}

QString capitalized(const QString& text)
{
    QString result;
    // True at the start and after a separator, so the first character of a word goes up and the
    // rest go down: "my hOLIDAY" becomes "My Holiday".
    bool wordStart = true;
    for (const QString& character : graphemes(text)) {
        const bool separator = character.size() == 1 && separatesWords(character.front());
        result += separator ? character : wordStart ? character.toUpper() : character.toLower();
        wordStart = separator;
    }
    return result;
}

// QString's case conversions ignore the system locale, so "i" becomes "I" under Turkish settings
// too.
QString withCase(const QString& base, RenameRule::CaseMode mode)
{
    switch (mode) {
    case RenameRule::CaseMode::keep:
        return base;
    case RenameRule::CaseMode::lower:
        return base.toLower();
    case RenameRule::CaseMode::upper:
        return base.toUpper();
    case RenameRule::CaseMode::capitalized:
        return capitalized(base);
    }
    return base;
}

// Works on its own copy, as QString::replace changes the text in place. "1:2/3" becomes "1-2-3".
QString withoutSeparators(QString text)
{
    return text.replace(u'/', u'-').replace(u':', u'-');
}

// The field is written only when the key holds a string, so what the caller put there survives a
// missing or mistyped key. An empty string counts as a value and does replace the default.
void readText(const QJsonObject& object, const char* key, QString& field)
{
    if (const QJsonValue value = object.value(QLatin1StringView(key)); value.isString())
        field = value.toString();
}

void readFlag(const QJsonObject& object, const char* key, bool& field)
{
    if (const QJsonValue value = object.value(QLatin1StringView(key)); value.isBool())
        field = value.toBool();
}

void readInteger(const QJsonObject& object, const char* key, qint64& field)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isDouble())
        return;
    // toInteger answers its fallback for a number that is no whole one.
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    // The fallback is itself a valid 64-bit number, so the second test tells the two apart: 2.5
    // yields the fallback but differs from it as a double and is ignored, while a stored -2^63
    // equals it and is taken.
    if (const qint64 number = value.toInteger(notWhole); number != notWhole || value.toDouble() == double(notWhole))
        field = number;
}

} // namespace

QString RenameRule::newName(const QString& currentName, qint64 index, const std::optional<QString>& folderName) const
{
    const QString oldExtension = pathExtension(currentName);
    // The dot goes with the extension, hence the extra 1: "photo.jpg" with "jpg" loses four
    // characters and leaves "photo".
    QString base = oldExtension.isEmpty() ? currentName : currentName.chopped(oldExtension.size() + 1);
    // Only the base is replaced; the item keeps its own extension. Without a folder name the
    // item's base stays.
    if (baseFromFolder && folderName && !folderName->isEmpty())
        base = *folderName;
    // The bounds fall back separately: an unreadable start means the first character, an
    // unreadable end the last. This runs before find and replace, so the search sees just the kept
    // characters.
    if (keepRange)
        base = keepCharacters(base, parseRangeBound(rangeFrom).value_or(1), parseRangeBound(rangeTo).value_or(0));
    if (!findText.isEmpty()) {
        if (useRegex)
            base = IcuRegex(findText, !caseSensitive).replaceAll(base, replaceText);
        else
            base.replace(findText, replaceText, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    // The case change reaches the base alone: prefix "IMG_" and base "Foo" in lower case give
    // "IMG_foo".
    QString namePart = prefix + withCase(base, caseMode) + suffix;
    if (numbering) {
        const QString digits = QString::number(index + startNumber);
        // Clamped at 0 because a number may be longer than the padding: with padding 3, number 7
        // becomes "007" and 1234 stays as it is.
        const qint64 zeros = std::max<qint64>(0, padding - digits.size());
        namePart += separator + QString(zeros, u'0') + digits;
    }
    QString extension = oldExtension;
    // A lone "." leaves an empty extension here, which drops the old one; an empty field keeps it.
    if (!newExtension.isEmpty())
        extension = newExtension.startsWith(u'.') ? newExtension.sliced(1) : newExtension;
    // Done last, so a "/" or ":" brought in by the folder's name, the replacement, the prefix or
    // the number's separator is caught as well.
    namePart = withoutSeparators(namePart);
    extension = withoutSeparators(extension);
    // Checked before joining, or an empty base with "jpg" would come out as ".jpg".
    if (namePart.isEmpty())
        return {};
    const QString result = extension.isEmpty() ? namePart : namePart + u'.' + extension;
    return result == u"." || result == u".." ? QString() : result;
}

QJsonObject RenameRule::toJson() const
{
    // These keys must match the ones fromJson reads. A key changed on one side alone makes that
    // field fall back to its default on the next load.
    return QJsonObject{
        {"findText", findText},
        {"replaceText", replaceText},
        {"useRegex", useRegex},
        {"caseSensitive", caseSensitive},
        {"prefix", prefix},
        {"suffix", suffix},
        {"numbering", numbering},
        {"startNumber", startNumber},
        {"padding", padding},
        {"newExtension", newExtension},
        {"caseMode", rawValue(caseMode)},
        {"baseFromFolder", baseFromFolder},
        {"separator", separator},
        {"keepRange", keepRange},
        {"rangeFrom", rangeFrom},
        {"rangeTo", rangeTo},
    };
}

RenameRule RenameRule::fromJson(const QJsonObject& object)
{
    RenameRule rule;
    readText(object, "findText", rule.findText);
    readText(object, "replaceText", rule.replaceText);
    readFlag(object, "useRegex", rule.useRegex);
    readFlag(object, "caseSensitive", rule.caseSensitive);
    readText(object, "prefix", rule.prefix);
    readText(object, "suffix", rule.suffix);
    readFlag(object, "numbering", rule.numbering);
    readInteger(object, "startNumber", rule.startNumber);
    readInteger(object, "padding", rule.padding);
    readText(object, "newExtension", rule.newExtension);
    if (const QJsonValue mode = object.value(QLatin1StringView("caseMode")); mode.isString())
        rule.caseMode = fromRawValue<CaseMode>(mode.toString()).value_or(rule.caseMode);
    readFlag(object, "baseFromFolder", rule.baseFromFolder);
    readText(object, "separator", rule.separator);
    readFlag(object, "keepRange", rule.keepRange);
    readText(object, "rangeFrom", rule.rangeFrom);
    readText(object, "rangeTo", rule.rangeTo);
    return rule;
}

RenameRule RenameRule::load(const Defaults& defaults)
{
    const std::optional<QByteArray> data = defaults.data(kRuleKey);
    if (!data)
        return {};
    // Malformed data parses to a null document, which is no object, so it ends in the default rule
    // like a stored array does.
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    return document.isObject() ? fromJson(document.object()) : RenameRule{};
}

void RenameRule::save(Defaults& defaults) const
{
    defaults.set(kRuleKey, QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

bool loadRenameInsideFolders(const Defaults& defaults)
{
    return defaults.boolean(RenameRule::kInsideFoldersKey).value_or(true);
}

std::optional<qint64> parseRangeBound(const QString& text)
{
    QString bound = text;
    bound.replace(QChar(0x2212), u'-');
    qsizetype first = 0;
    qsizetype end = bound.size();
    while (first < end && (bound[first] == u' ' || bound[first] == u'\t'))
        ++first;
    while (end > first && (bound[end - 1] == u' ' || bound[end - 1] == u'\t'))
        --end;
    const QStringView digits = QStringView(bound).sliced(first, end - first);
    const QStringView unsignedPart = digits.startsWith(u'+') || digits.startsWith(u'-') ? digits.sliced(1) : digits;
    // A sign alone leaves nothing, and all_of is true for an empty range, hence the separate test.
    // Requiring ASCII digits also turns down "+-3" and "1 2".
    if (unsignedPart.isEmpty() || !std::ranges::all_of(unsignedPart, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    // The plus is dropped and the minus kept, so " +4 " gives 4 and "-3" gives -3. A number too
    // large for 64 bits clears `ok`.
    const qint64 value = (digits.startsWith(u'+') ? unsignedPart : digits).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString keepCharacters(const QString& text, qint64 from, qint64 to)
{
    const QStringList characters = graphemes(text);
    const qint64 count = characters.size();
    if (count == 0)
        return {};
    // Positions become indexes from 0. For the five characters of "photo", 2 to 4 gives indexes 1
    // to 3, "hot"; -3 to 0 gives 2 to 4, "oto".
    qint64 start = from == 0 ? 0 : from > 0 ? from - 1 : count + from;
    start = std::max<qint64>(start, 0);
    qint64 end = to == 0 ? count - 1 : to > 0 ? to - 1 : count + to;
    end = std::min(end, count - 1);
    // Start needs no upper clamp: end is at most count - 1, so a start past the text fails here,
    // as do crossed bounds and an end before the first character.
    if (end < start)
        return {};
    return characters.mid(start, end - start + 1).join(QString());
}

} // namespace tarnwick
