#pragma once

#include <QString>
#include <QStringView>
#include <QList>
#include <QStringList>

#include <unicode/uversion.h>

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
// reports it. A compiled expression is immutable; `firstMatch` may run on
// several threads at once.
class IcuRegex {
public:
    struct Match {
        qsizetype start = 0;   // where the whole match begins, in UTF-16 units
        // The whole match first, then each group; a group that took no part
        // is empty.
        QStringList groups;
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

    private:
        std::unique_ptr<icu::RegexMatcher> matcher_;
    };

    explicit IcuRegex(const QString& pattern, bool caseInsensitive = false);
    ~IcuRegex();
    IcuRegex(const IcuRegex&) = delete;
    IcuRegex& operator=(const IcuRegex&) = delete;

    bool isValid() const { return pattern_ != nullptr; }

    // The leftmost match in `text`, or none.
    std::optional<Match> firstMatch(const QString& text) const;
    // Every match from left to right, each search going on after the last.
    QList<Match> allMatches(const QString& text) const;
    // `text` with every match replaced by `replacement`, in which "$1" names
    // a group; the text unchanged when the pattern did not compile.
    QString replaceAll(const QString& text, const QString& replacement) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

} // namespace tarnwick
