#include "platform/text/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace tarnwick {
namespace {

icu::UnicodeString unicodeText(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString qtText(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

IcuRegex::IcuRegex(const QString& pattern, bool caseInsensitive)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        unicodeText(pattern), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_SUCCESS(status))
        pattern_ = std::move(compiled);
}

IcuRegex::~IcuRegex() = default;

std::optional<IcuRegex::Match> IcuRegex::firstMatch(const QString& text) const
{
    if (!pattern_)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = unicodeText(text);
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    Match match;
    match.start = matcher->start(status);
    for (int32_t group = 0; group <= matcher->groupCount(); ++group)
        match.groups.append(qtText(matcher->group(group, status)));
    if (U_FAILURE(status))
        return std::nullopt;
    return match;
}

} // namespace tarnwick
