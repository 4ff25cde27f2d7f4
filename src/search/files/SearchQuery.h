#pragma once

#include "platform/text/IcuRegex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

// The criteria of one file search as the Find Files view edits them: a name
// condition, an optional text to look for inside files, the switches of the
// walk and the size, age and content-size limits. A plain value; everything
// here is pure and runs on any thread.
//
// The three number fields keep the text as typed. They are all read by one
// rule (number): blanks and tabs trimmed from both ends, every "," read as
// ".", the whole rest a number in the C locale (sign and exponent allowed).
struct SearchQuery {
    QString namePattern;             // masks, words or an expression; empty: any name
    bool nameIsRegex = false;
    bool nameAllWords = false;       // every word, in any order (not with nameIsRegex)
    bool nameCaseSensitive = false;
    QString contentText;             // empty: no content condition
    bool contentIsRegex = false;
    bool contentCaseSensitive = false;
    bool wholeWords = false;         // no letter, digit or "_" right before or after a find
    bool invertContent = false;      // a file matches when the content is not found
    bool includeSubfolders = true;
    bool includeHidden = false;
    bool searchInsidePackages = false;
    bool foldersToo = true;          // folders can be results
    QString minSizeKB;               // KiB of 1024 bytes, as typed
    QString maxSizeKB;
    QString notOlderThanDays;
    qint64 maxContentScanBytes = 32 * 1024 * 1024; // the largest file whose content is searched

    // Texts compare by canonical equivalence.
    friend bool operator==(const SearchQuery& a, const SearchQuery& b);

    using NameMatcher = std::function<bool(const QString& name)>;

    // The first problem that keeps the query from running, as the sentence
    // the user reads; none when it can run. A number that parses but is not
    // finite, or whose bytes (or milliseconds) leave the 64-bit range, is
    // refused with its field's sentence like text that does not parse.
    std::optional<QString> validate() const;

    // Whether a name passes the name condition; built once per search.
    NameMatcher nameMatcher() const;
    // The expression for contentText; none when it is empty or does not
    // compile. Shared, so one compiled expression serves a whole walk.
    std::shared_ptr<const IcuRegex> contentRegex() const;
    // Whether `text` (searched as read) passes the content test.
    static bool contentMatches(const QString& text, const IcuRegex& regex, bool invert);
    // Whether an entry of `size` bytes passes the size bounds; folders always do.
    bool sizeMatches(qint64 size, bool isFolder) const;
    // The age bound in milliseconds: an entry passes only when modified at
    // or after start − this. None when notOlderThanDays does not restrict
    // (empty, unparseable, zero or below, or out of range).
    std::optional<qint64> maxAgeMilliseconds() const;

    // The include and exclude terms of a mask list ("*.txt;*.md|*~.tmp").
    static std::pair<QStringList, QStringList> parseMasks(const QString& pattern);
    // The wildcard terms of one part of a mask list; a plain word w becomes "*w*".
    static QStringList maskTerms(const QString& part);
    // The all-words reading of a pattern: a mask list when it has one word
    // or none (flag off), otherwise an expression of one lookahead per word
    // (flag on).
    static std::pair<QString, bool> allWordsPattern(const QString& pattern);
    // The number rule; none for empty or unparseable text.
    static std::optional<double> number(const QString& text);
};

} // namespace tarnwick
