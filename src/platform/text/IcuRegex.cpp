/*
 * Compiles a pattern once with ICU and searches through matchers that carry a time limit. The
 * searches on the expression itself set up a matcher for each call, while a Matcher kept by the
 * caller reuses one. Searched texts are aliased, not copied, so each search first resets its
 * matcher to the current text and then reads positions back from it. ICU's status codes stay
 * inside: a failed compile leaves a null pattern, and a failed search turns into no match, an
 * unchanged text or false.
 */
#include "platform/text/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace tarnwick {
namespace {

// The text itself, read in place: ICU reads UTF-16 as QString holds it.
icu::UnicodeString aliasing(QStringView text)
{
    // The false tells ICU that the text need not end in a NUL, which a view into a longer string
    // does not. The result borrows the buffer, so the text must outlive it.
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

// The search budget in ICU's steps of work (on the order of a millisecond
// each): far beyond any real command, short enough that a runaway search
// gives up before anyone waits for it.
constexpr int32_t kTimeLimit = 200;

// A matcher under the time limit; null for an invalid pattern.
std::unique_ptr<icu::RegexMatcher> limitedMatcher(const icu::RegexPattern* pattern)
{
    if (!pattern)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
    // A new ICU matcher has no time limit, so one that could not be given this limit is dropped
    // rather than used.
    if (U_SUCCESS(status))
        matcher->setTimeLimit(kTimeLimit, status);
    return U_SUCCESS(status) ? std::move(matcher) : nullptr;
}

// Calls `onMatch(start, end)` for each match, leftmost first. False when the
// search ran out of time or failed, so the caller can keep the text as it was.
template <typename OnMatch>
bool eachMatch(const icu::RegexPattern* pattern, QStringView text, OnMatch onMatch)
{
    const std::unique_ptr<icu::RegexMatcher> matcher = limitedMatcher(pattern);
    // No matcher counts as a finished search without matches; replacingMatches then copies the
    // whole text over in its last append.
    if (!matcher)
        return true;
    // The matcher keeps a reference to this string, so it has to be a named local that lives
    // through the whole loop, not a temporary.
    const icu::UnicodeString input = aliasing(text);
    matcher->reset(input);
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status))
            return false;
        onMatch(start, end);
    }
    // A search that times out also ends the loop, with find returning false; only the status tells
    // it from running out of matches.
    return U_SUCCESS(status);
}

// `text` with each match replaced by what `replacement(length)` gives; the
// text unchanged when the search does not finish.
template <typename Replacement>
QString replacingMatches(const icu::RegexPattern* pattern, const QString& text, Replacement replacement)
{
    QString result;
    qsizetype kept = 0;
    const bool finished = eachMatch(pattern, text, [&](int32_t start, int32_t end) {
        // With digits matched in "ab12cd", the match 2 to 4 appends "ab" and the replacement and
        // sets kept to 4; the append after the search adds "cd".
        result += QStringView(text).sliced(kept, start - kept);
        result += replacement(end - start);
        kept = end;
    });
    if (!finished)
        return text;
    result += QStringView(text).sliced(kept);
    return result;
}

// The match the matcher stands on; none when ICU reports a failure.
std::optional<IcuRegex::Match> currentMatch(icu::RegexMatcher& matcher, QStringView text)
{
    // The matcher's last find or lookingAt must have succeeded, and text must be the one it
    // searched, since the positions are cut out of it.
    UErrorCode status = U_ZERO_ERROR;
    IcuRegex::Match match;
    match.start = matcher.start(status);
    match.groups.reserve(matcher.groupCount() + 1);
    for (int32_t group = 0; group <= matcher.groupCount(); ++group) {
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        // ICU gives -1 both for a group that took no part and on failure, so a bad position is not
        // sliced before the status is checked below.
        match.groups.append(start < 0 ? QString() : text.sliced(start, end - start).toString());
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return match;
}

} // namespace

IcuRegex::IcuRegex(const QString& pattern, bool caseInsensitive)
    : IcuRegex(pattern, Options{.caseInsensitive = caseInsensitive})
{
}

IcuRegex::IcuRegex(const QString& pattern, Options options)
{
    const uint32_t flags = (options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0)
                           | (options.multiline ? UREGEX_MULTILINE : 0);
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(reinterpret_cast<const char16_t*>(pattern.utf16()), int32_t(pattern.size())),
        flags, where, status));
    // Stays null on failure, which isValid reports and limitedMatcher turns into a null matcher.
    if (U_SUCCESS(status))
        pattern_ = std::move(compiled);
}

// Defined here because the header only declares RegexPattern, and unique_ptr needs the complete
// type to delete it.
IcuRegex::~IcuRegex() = default;

QString IcuRegex::escaped(QStringView text)
{
    static constexpr QStringView metacharacters = u"\\*?+[(){}^$|./";
    QString result;
    // Room for the worst case, a backslash before every unit; "a.b" becomes "a\.b".
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (metacharacters.contains(c))
            result += u'\\';
        result += c;
    }
    return result;
}

std::optional<IcuRegex::Match> IcuRegex::firstMatch(const QString& text) const
{
    Matcher matcher(*this);
    return matcher.firstMatch(text);
}

QList<IcuRegex::Match> IcuRegex::allMatches(const QString& text) const
{
    const std::unique_ptr<icu::RegexMatcher> matcher = limitedMatcher(pattern_.get());
    if (!matcher)
        return {};
    const icu::UnicodeString input = aliasing(text);
    matcher->reset(input);
    QList<Match> found;
    UErrorCode status = U_ZERO_ERROR;
    // A match of length zero does not repeat forever, because ICU's find moves past it before
    // searching on.
    while (matcher->find(status) && U_SUCCESS(status)) {
        std::optional<Match> match = currentMatch(*matcher, text);
        if (!match)
            return {};
        found.append(std::move(*match));
    }
    return U_SUCCESS(status) ? found : QList<Match>();
}

bool IcuRegex::visitMatches(QStringView text, const std::function<void(const QList<Range>&)>& visit) const
{
    Matcher matcher(*this);
    return matcher.visitMatches(text, visit);
}

QString IcuRegex::replaceAll(const QString& text, const QString& replacement) const
{
    const std::unique_ptr<icu::RegexMatcher> matcher = limitedMatcher(pattern_.get());
    if (!matcher)
        return text;
    const icu::UnicodeString input = aliasing(text);
    matcher->reset(input);
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads "$" and backslash in the replacement as syntax. Naming a group that the pattern
    // lacks is a failure too, and leaves the text unchanged.
    const icu::UnicodeString replaced = matcher->replaceAll(aliasing(replacement), status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar*>(replaced.getBuffer()), replaced.length());
}

std::optional<qsizetype> IcuRegex::groupIndex(const QString& name) const
{
    if (!pattern_)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = pattern_->groupNumberFromName(
        icu::UnicodeString(reinterpret_cast<const char16_t*>(name.utf16()), int32_t(name.size())), status);
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU numbers groups from 1, and Match::groups keeps the whole match at 0, so the number is
    // the index without any shift.
    return number;
}

QString IcuRegex::blankingMatches(const QString& text) const
{
    return replacingMatches(pattern_.get(), text, [](int32_t) { return QStringLiteral(" "); });
}

QString IcuRegex::overwritingMatches(const QString& text) const
{
    // Matching digits in "ab12cd" leaves "cd" at position 4, where blankingMatches would move it
    // to 3.
    return replacingMatches(pattern_.get(), text, [](int32_t length) { return QString(length, u' '); });
}

// ICU's matcher refers to the pattern without owning it, which is why the expression must live
// longer. For an invalid pattern matcher_ is null, and the methods below test for that.
IcuRegex::Matcher::Matcher(const IcuRegex& regex) : matcher_(limitedMatcher(regex.pattern_.get())) {}

IcuRegex::Matcher::~Matcher() = default;

bool IcuRegex::Matcher::matches(QStringView text)
{
    if (!matcher_)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher reads the text it was given while it is searched; what it
    // found after that is only positions.
    const icu::UnicodeString input = aliasing(text);
    // After this method returns, the matcher still refers to the destroyed input, so a later
    // search has to reset it first.
    matcher_->reset(input);
    return matcher_->find(status) && U_SUCCESS(status);
}

std::optional<IcuRegex::Match> IcuRegex::Matcher::firstMatch(QStringView text)
{
    if (!matches(text))
        return std::nullopt;
    return currentMatch(*matcher_, text);
}

std::optional<IcuRegex::Match> IcuRegex::Matcher::matchAt(QStringView text, qsizetype start)
{
    // A start equal to the text's size is let through, since a pattern may match the empty string
    // there.
    if (!matcher_ || start < 0 || start > text.size())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = aliasing(text);
    matcher_->reset(input);
    // lookingAt fixes only where the match begins; it may end before the end of the text.
    if (!matcher_->lookingAt(int64_t(start), status) || U_FAILURE(status))
        return std::nullopt;
    return currentMatch(*matcher_, text);
}

bool IcuRegex::Matcher::visitMatches(QStringView text, const std::function<void(const QList<Range>&)>& visit)
{
    if (!matcher_)
        return true;
    const icu::UnicodeString input = aliasing(text);
    matcher_->reset(input);
    // One list serves every match and is overwritten by the next, so a visitor that keeps the
    // ranges must copy the list, not hold the reference.
    QList<Range> ranges(matcher_->groupCount() + 1);
    UErrorCode status = U_ZERO_ERROR;
    while (matcher_->find(status) && U_SUCCESS(status)) {
        for (int32_t group = 0; group < int32_t(ranges.size()); ++group) {
            const int32_t start = matcher_->start(group, status);
            const int32_t end = matcher_->end(group, status);
            ranges[group] = start < 0 ? Range{} : Range{start, end - start};
        }
        // Checked before the call, so that the visitor is not handed ranges from a failed read.
        if (U_FAILURE(status))
            return false;
        visit(ranges);
    }
    return U_SUCCESS(status);
}

} // namespace tarnwick
