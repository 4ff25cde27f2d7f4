#include "platform/text/LocalizedStandardCompare.h"

#include "platform/text/AsciiCollation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace tarnwick {

namespace {

QByteArray collatorName(QLocale locale)
{
    // The C locale would mean comparing code units; English collates like
    // the root locale.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.bcp47Name().replace(u'-', u'_').toLatin1();
}

icu::LocalUCollatorPointer openCollator(const QByteArray& name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUCollatorPointer collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status))
        return icu::LocalUCollatorPointer();
    // Every attribute is set, not left to the locale: a few locales default
    // to ignoring punctuation or to other strengths.
    ucol_setAttribute(collator.getAlias(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.getAlias(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.getAlias(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator.getAlias(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

// Learning the ASCII shortcut walks every contraction of the collator, tens
// of milliseconds; it is learnt once per collator name and then only read,
// by any thread.
const AsciiCollation* sharedAsciiCollation(const QByteArray& name, const UCollator& collator)
{
    static std::mutex mutex;
    static std::map<QByteArray, std::optional<AsciiCollation>> learnt;
    const std::lock_guard lock(mutex);
    auto [entry, added] = learnt.try_emplace(name);
    if (added)
        entry->second = AsciiCollation::learn(collator);
    return entry->second ? &*entry->second : nullptr;
}

struct ThreadCollation {
    icu::LocalUCollatorPointer collator;
    const AsciiCollation* ascii = nullptr;
};

const ThreadCollation& threadCollation()
{
    // A collator may not be shared between threads, and building one per
    // comparison would dominate the cost of sorting.
    thread_local const ThreadCollation collation = [] {
        const QByteArray name = collatorName(QLocale());
        ThreadCollation made{openCollator(name)};
        if (made.collator.isValid())
            made.ascii = sharedAsciiCollation(name, *made.collator.getAlias());
        return made;
    }();
    return collation;
}

// Whether the text holds a decimal digit other than 0-9, in the basic plane
// or beyond it.
bool holdsOtherDigits(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        if (unit.unicode() <= 0x7F)
            continue;
        char32_t point = unit.unicode();
        if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            point = QChar::surrogateToUcs4(unit, text[++at]);
        if (QChar::isDigit(point))
            return true;
    }
    return false;
}

} // namespace

icu::LocalUCollatorPointer openStandardCollator(const QLocale& locale)
{
    return openCollator(collatorName(locale));
}

std::weak_ordering localizedStandardCompare(QStringView first, QStringView second)
{
    // Before the collator: an empty text goes first even against one made
    // only of characters the collator ignores.
    if (first.isEmpty() || second.isEmpty())
        return !first.isEmpty() <=> !second.isEmpty();

    const ThreadCollation& collation = threadCollation();
    if (collation.ascii) {
        if (const std::optional<std::weak_ordering> order = collation.ascii->compare(first, second))
            return *order;
    }
    if (!collation.collator.isValid())
        return first.compare(second, Qt::CaseInsensitive) <=> 0;
    return ucol_strcoll(collation.collator.getAlias(), first.utf16(), int32_t(first.size()),
                        second.utf16(), int32_t(second.size()))
        <=> 0;
}

std::optional<QByteArray> localizedStandardSortKey(QStringView text)
{
    // An empty text keeps an empty key, and every other key starts with a
    // marker byte, so that it goes before a text the collator ignores whole.
    if (text.isEmpty())
        return QByteArray();
    if (holdsOtherDigits(text))
        return std::nullopt;
    const ThreadCollation& collation = threadCollation();
    if (!collation.collator.isValid())
        return std::nullopt;
    const UCollator* collator = collation.collator.getAlias();
    // Keys run about twice the text's length; one retry covers the rest.
    QByteArray key(2 * text.size() + 16, Qt::Uninitialized);
    for (;;) {
        const int32_t needed = ucol_getSortKey(collator, text.utf16(), int32_t(text.size()),
                                               reinterpret_cast<uint8_t*>(key.data()) + 1,
                                               int32_t(key.size() - 1));
        if (needed <= 0)
            return std::nullopt;
        if (needed <= key.size() - 1) {
            key[0] = 1;
            // The key's own terminating zero is dropped: a prefix then sorts first by length.
            key.truncate(needed);
            return key;
        }
        key.resize(needed + 1);
    }
}

std::weak_ordering compareSortKeys(const QByteArray& first, const QByteArray& second)
{
    // Keys of one text are often one shared array.
    if (first.constData() == second.constData() && first.size() == second.size())
        return std::weak_ordering::equivalent;
    const qsizetype common = std::min(first.size(), second.size());
    if (const int order = common == 0 ? 0 : std::memcmp(first.constData(), second.constData(), size_t(common)))
        return order <=> 0;
    return first.size() <=> second.size();
}

} // namespace tarnwick
