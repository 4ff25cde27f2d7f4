#include "platform/text/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace tarnwick {
namespace {

// The text itself, read in place: ICU reads UTF-16 as QString holds it.
icu::UnicodeString aliasing(QStringView text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

} // namespace

IcuRegex::IcuRegex(const QString& pattern, bool caseInsensitive)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(reinterpret_cast<const char16_t*>(pattern.utf16()), int32_t(pattern.size())),
        caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_SUCCESS(status))
        pattern_ = std::move(compiled);
}

IcuRegex::~IcuRegex() = default;

std::optional<IcuRegex::Match> IcuRegex::firstMatch(const QString& text) const
{
    Matcher matcher(*this);
    return matcher.firstMatch(text);
}

QList<IcuRegex::Match> IcuRegex::allMatches(const QString& text) const
{
    QList<Match> matches;
    if (!pattern_)
        return matches;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(status));
    const icu::UnicodeString input = aliasing(text);
    if (U_FAILURE(status))
        return matches;
    matcher->reset(input);
    while (matcher->find(status) && U_SUCCESS(status)) {
        Match match;
        match.start = matcher->start(status);
        for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
            const int32_t start = matcher->start(group, status);
            const int32_t end = matcher->end(group, status);
            match.groups.append(start < 0 ? QString() : text.sliced(start, end - start));
        }
        matches.append(match);
    }
    return matches;
}

QString IcuRegex::replaceAll(const QString& text, const QString& replacement) const
{
    if (!pattern_)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(status));
    const icu::UnicodeString input = aliasing(text);
    if (U_FAILURE(status))
        return text;
    matcher->reset(input);
    const icu::UnicodeString replaced = matcher->replaceAll(aliasing(replacement), status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar*>(replaced.getBuffer()), replaced.length());
}

IcuRegex::Matcher::Matcher(const IcuRegex& regex)
{
    UErrorCode status = U_ZERO_ERROR;
    if (regex.pattern_)
        matcher_.reset(regex.pattern_->matcher(status));
    if (U_FAILURE(status))
        matcher_.reset();
}

IcuRegex::Matcher::~Matcher() = default;

std::optional<IcuRegex::Match> IcuRegex::Matcher::firstMatch(QStringView text)
{
    if (!matcher_)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher keeps reading the text it was given while it is searched.
    const icu::UnicodeString input = aliasing(text);
    matcher_->reset(input);
    if (!matcher_->find(status) || U_FAILURE(status))
        return std::nullopt;
    Match match;
    match.start = matcher_->start(status);
    for (int32_t group = 0; group <= matcher_->groupCount(); ++group) {
        const int32_t start = matcher_->start(group, status);
        const int32_t end = matcher_->end(group, status);
        match.groups.append(start < 0 ? QString() : text.sliced(start, end - start).toString());
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return match;
}

} // namespace tarnwick
