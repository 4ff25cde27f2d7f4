#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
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

    explicit IcuRegex(const QString& pattern, bool caseInsensitive = false);
    ~IcuRegex();
    IcuRegex(const IcuRegex&) = delete;
    IcuRegex& operator=(const IcuRegex&) = delete;

    bool isValid() const { return pattern_ != nullptr; }

    // The leftmost match in `text`, or none.
    std::optional<Match> firstMatch(const QString& text) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

} // namespace tarnwick
