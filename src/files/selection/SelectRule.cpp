/*
 * Decides which listed items a selection rule picks and combines them with the current selection.
 * A Tester does the costly part once: it reads the typed bounds, fixes the age cut-off, and folds
 * the text or compiles the expression. Its matches then runs cheap exclusions before the text
 * test, and apply gathers the matching URLs and merges them by the rule's action. A bound that
 * can't be read or doesn't fit 64 bits is dropped, so it excludes nothing.
 */
#include "files/selection/SelectRule.h"

#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <fnmatch.h>
#include <limits>

namespace tarnwick {
namespace {

// 2^63: the first double beyond the signed 64-bit range.
constexpr double kBeyond64 = 9223372036854775808.0;

// Both target tests rest on this, so an item falls under either files or folders, never both.
bool isRealFolder(const FileItem& item) { return item.isDirectory && !item.isPackage; }

QString testedText(const FileItem& item, SelectRule::Field field)
{
    switch (field) {
    case SelectRule::Field::name:
        return item.name;
    case SelectRule::Field::ext:
        return item.ext;
    case SelectRule::Field::kind:
        return item.kind;
    }
    return item.name;
}

// Composed and, without case, lower-cased, so canonically equal texts
// compare equal.
QString folded(const QString& text, bool caseSensitive)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    return caseSensitive ? composed : composed.toLower();
}

std::optional<qint64> withinRange(double value)
{
    // Converting a double outside the integer's range is undefined in C++, so the check must
    // precede the cast. -2^63 itself fits and passes; NaN and infinities don't. 1.9 becomes 1 and
    // -1.9 becomes -1.
    if (!std::isfinite(value) || value >= kBeyond64 || value < -kBeyond64)
        return std::nullopt;
    return qint64(std::trunc(value));
}

} // namespace

std::optional<double> SelectRule::parseLimit(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    const char* const end = begin + bytes.size();
    if (begin == end)
        return std::nullopt;
    // from_chars takes a minus but no plus and no "0x"; strtod, whose
    // literals the field accepts, takes both.
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    auto format = std::chars_format::general;
    // "0x" alone stays in the general format, where parsing stops at the "x" and the text is
    // refused. "-0x10" gives -16, the sign having been taken off already.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        format = std::chars_format::hex;
        begin += 2;
    }
    // from_chars would accept a minus here, letting "+-5" or "0x-5" through with a second sign.
    if (begin == end || *begin == '+' || *begin == '-')
        return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, format);
    // The whole text must be used up, so "12 MB" and "1,5" are refused. Text that is no number at
    // all also ends here, since nothing was consumed.
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    else if (error != std::errc())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<qint64> SelectRule::byteLimit(const QString& text)
{
    const std::optional<double> mebibytes = parseLimit(text);
    if (!mebibytes)
        return std::nullopt;
    // "1.5" gives 1572864 bytes. "inf" parses as a number but sets no bound, as withinRange turns
    // it down.
    return withinRange(*mebibytes * 1048576.0);
}

// What one rule comes to once read. An empty optional means that test is skipped. The rule is a
// copy, so a Tester doesn't depend on the caller's rule staying alive.
struct SelectRule::Tester::Compiled {
    SelectRule rule;
    std::optional<qint64> minBytes;
    std::optional<qint64> maxBytes;
    std::optional<QDateTime> cutOff;
    QString text;                     // folded for every test but regex
    QByteArray pattern;               // the glob's bytes
    std::unique_ptr<IcuRegex> regex;
};

SelectRule::Tester::Tester(const SelectRule& rule) : compiled_(std::make_unique<Compiled>())
{
    Compiled& c = *compiled_;
    c.rule = rule;
    c.minBytes = byteLimit(rule.minSizeMB);
    c.maxBytes = byteLimit(rule.maxSizeMB);
    if (const std::optional<double> days = parseLimit(rule.modifiedWithinDays)) {
        // The clock is read once, so items tested by one Tester face the same instant. "0.5" days
        // puts the cut-off 43200000 ms back.
        if (const std::optional<qint64> msecs = withinRange(*days * 86400000.0))
            c.cutOff = QDateTime::currentDateTime().addMSecs(-*msecs);
    }
    // An expression is kept as typed, because lower-casing would change its meaning: "\D" (no
    // digit) would turn into "\d" (digit).
    if (rule.match == Match::regex) {
        if (!rule.text.isEmpty())
            c.regex = std::make_unique<IcuRegex>(rule.text, !rule.caseSensitive);
    } else {
        c.text = folded(rule.text, rule.caseSensitive);
        c.pattern = nativePath(c.text);
    }
}

// Defined here, where Compiled is complete; unique_ptr can't delete a type that is only declared.
SelectRule::Tester::~Tester() = default;

bool SelectRule::Tester::matches(const FileItem& item) const
{
    const Compiled& c = *compiled_;
    const SelectRule& rule = c.rule;
    if (item.isParentLink)
        return false;
    if (rule.target == Target::filesOnly && isRealFolder(item))
        return false;
    if (rule.target == Target::foldersOnly && !isRealFolder(item))
        return false;
    if (c.minBytes && item.size < *c.minBytes)
        return false;
    if (c.maxBytes && item.size > *c.maxBytes)
        return false;
    if (c.cutOff && item.dateModified < *c.cutOff)
        return false;
    // Passes for every kind of match, so a rule with no text selects by target, size and age
    // alone. It also keeps an empty regex, which is never compiled, from being reached.
    if (rule.text.isEmpty())
        return true;
    const QString value = testedText(item, rule.field);
    if (rule.match == Match::regex)
        return c.regex && c.regex->matches(value);
    const QString text = folded(value, rule.caseSensitive);
    switch (rule.match) {
    case Match::contains:
        return text.contains(c.text);
    case Match::equals:
        return text == c.text;
    case Match::prefix:
        return text.startsWith(c.text);
    case Match::suffix:
        return text.endsWith(c.text);
    case Match::glob:
        // The item's text takes the same folding and byte conversion as the pattern, so "*.TXT"
        // finds "Notes.txt" without caseSensitive. Any result but 0, errors included, counts as no
        // match.
        return ::fnmatch(c.pattern.constData(), nativePath(text).constData(),
                         rule.caseSensitive ? 0 : FNM_CASEFOLD) == 0;
    case Match::regex:
        break;
    }
    return false;
}

// Prepares the rule anew on each call, so the age cut-off moves with the clock between calls.
bool SelectRule::matches(const FileItem& item) const { return Tester(*this).matches(item); }

QSet<QUrl> SelectRule::apply(const QList<FileItem>& items, const QSet<QUrl>& selection) const
{
    // Handled before a Tester is made, as inverting needs no bounds or expression.
    if (action == Action::invert) {
        QSet<QUrl> inverted;
        for (const FileItem& item : items) {
            if (!item.isParentLink && !selection.contains(item.url))
                inverted.insert(item.url);
        }
        return inverted;
    }
    const Tester tester(*this);
    QSet<QUrl> matched;
    for (const FileItem& item : items) {
        if (tester.matches(item))
            matched.insert(item.url);
    }
    // Selected URLs that `items` doesn't list survive add and remove, but not replace. With A and
    // B selected and B and C matching, add gives A, B, C, remove gives A, and replace gives B, C.
    switch (action) {
    case Action::replace:
        return matched;
    case Action::add:
        return selection | matched;
    case Action::remove:
        return selection - matched;
    case Action::invert:
        break;
    }
    return matched;
}

} // namespace tarnwick
