#pragma once

#include <QString>
#include <QStringView>
#include <QList>
#include <QStringList>

#include <unicode/uversion.h>

#include <functional>
#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class RegexMatcher;
class RegexPattern;
U_NAMESPACE_END

namespace tarnwick {

// A regular expression in ICU's syntax, the dialect the system's patterns are
// written in (\d, \s and \w are Unicode-aware, as on the platform they come
// from), so a pattern is used as written, never translated.
//
// Contract: a pattern that fails to compile matches nothing, and nothing
// reports it. Every search runs under ICU's time limit: one that exceeds it
// (a pattern backtracking through a long dictated command) counts as no
// match, so no text makes a search hang. A compiled expression is
// immutable; its searches may run on several threads at once, so callers
// compile a fixed pattern once per process (a function-local static).
class IcuRegex {
public:
    struct Match {
        qsizetype start = 0;   // where the whole match begins, in UTF-16 units
        // The whole match first, then each group; a group that took no part
        // is empty.
        QStringList groups;
    };

    // Where a match or one of its groups lies, in UTF-16 units of the text
    // searched; `start` is -1 for a group that took no part.
    struct Range {
        qsizetype start = -1;
        qsizetype length = 0;
    };

    // Matches one text after another with the same working state, which
    // saves setting it up for each of many texts (the lines of a listing).
    // One thread at a time; it must not outlive its expression.
    class Matcher {
    public:
        explicit Matcher(const IcuRegex& regex);
        ~Matcher();
        Matcher(const Matcher&) = delete;
        Matcher& operator=(const Matcher&) = delete;

        // The leftmost match in `text`, or none.
        std::optional<Match> firstMatch(QStringView text);
        // Whether `text` holds a match, without taking out its groups.
        bool matches(QStringView text);
        // The match that begins exactly at `start` in `text`, or none.
        std::optional<Match> matchAt(QStringView text, qsizetype start);
        // As IcuRegex::visitMatches, with this matcher's working state.
        bool visitMatches(QStringView text, const std::function<void(const QList<Range>&)>& visit);

    private:
        std::unique_ptr<icu::RegexMatcher> matcher_;
    };

    // How a pattern is read besides its own inline flags.
    struct Options {
        bool caseInsensitive = false;
        // "^" and "$" match at the start and end of every line, not only of
        // the whole text.
        bool multiline = false;
    };

    explicit IcuRegex(const QString& pattern, bool caseInsensitive = false);
    IcuRegex(const QString& pattern, Options options);

    // `text` as a pattern that matches exactly it: a backslash before every
    // character that means something to the expression syntax.
    static QString escaped(QStringView text);
    ~IcuRegex();
    IcuRegex(const IcuRegex&) = delete;
    IcuRegex& operator=(const IcuRegex&) = delete;

    bool isValid() const { return pattern_ != nullptr; }

    // The leftmost match in `text`, or none.
    std::optional<Match> firstMatch(const QString& text) const;
    bool matches(const QString& text) const { return firstMatch(text).has_value(); }

    // Every match in `text`, leftmost first, each searched from the end of
    // the one before; none at all when the search runs out of time.
    QList<Match> allMatches(const QString& text) const;

    // Calls `visit` with the ranges of the whole match and of each group
    // (index 0 the whole match) for every match in `text`, leftmost first,
    // without copying any of the text, for callers that only need where
    // things are (colouring a long text). False when the search ran out of
    // time or failed; the matches visited until then stand.
    bool visitMatches(QStringView text, const std::function<void(const QList<Range>&)>& visit) const;

    // The index in Match::groups of the group named `name` ("(?<word>…)");
    // none when the pattern has no such group.
    std::optional<qsizetype> groupIndex(const QString& name) const;

    // `text` with each match replaced by one blank, so the words on either
    // side stay apart.
    QString blankingMatches(const QString& text) const;

    // `text` with each match overwritten by as many blanks as it has UTF-16
    // units, so every position found in the result is a position in `text`.
    QString overwritingMatches(const QString& text) const;

    // `text` with every match replaced by `replacement`, in which "$1" names
    // a group; the text unchanged when the pattern did not compile or the
    // search ran out of time.
    QString replaceAll(const QString& text, const QString& replacement) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

} // namespace tarnwick
