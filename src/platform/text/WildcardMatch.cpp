#include "platform/text/WildcardMatch.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

// Below U+0300 no character combines with its neighbour into one
// user-perceived character except a carriage return before a line feed, and
// none changes under composition: such a text is read a UTF-16 unit at a
// time without asking for its grapheme boundaries (nearly every file name).
// The replacement character, which stands for each byte of a name that is
// not UTF-8, is no different: it joins nothing before it, composes with
// nothing, and what would join it after is itself no simple character.
bool isSimple(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) {
        return (c.unicode() < 0x300 && c != u'\r') || c == QChar::ReplacementCharacter;
    });
}

// A text seen one UTF-16 unit at a time.
struct Units {
    QStringView text;
    qsizetype size() const { return text.size(); }
    QChar operator[](qsizetype i) const { return text[i]; }
};

bool is(QChar character, char16_t wanted)
{
    return character == wanted;
}

bool is(QStringView cluster, char16_t wanted)
{
    return cluster.size() == 1 && cluster.front() == wanted;
}

// A composed text seen one grapheme cluster at a time.
class Clusters {
public:
    explicit Clusters(const QString& composed) : text_(composed)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
            clusters_.push_back(QStringView(text_).sliced(start, end - start));
            start = end;
        }
    }
    qsizetype size() const { return qsizetype(clusters_.size()); }
    QStringView operator[](qsizetype i) const { return clusters_[size_t(i)]; }

private:
    QString text_;
    std::vector<QStringView> clusters_;
};

// The single-backtrack scan: on a mismatch after a "*", the "*" takes one
// more text character and matching resumes just after it.
template <typename Pattern, typename Text>
bool scan(const Pattern& pattern, const Text& text)
{
    const qsizetype patternSize = pattern.size();
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < patternSize && is(pattern[p], u'*')) {
            star = p++;
            starText = t;
            continue;
        }
        if (p < patternSize) {
            const bool escaped = is(pattern[p], u'\\') && p + 1 < patternSize;
            const auto wanted = escaped ? pattern[p + 1] : pattern[p];
            if ((!escaped && is(wanted, u'?')) || wanted == text[t]) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (star < 0)
            return false;
        p = star + 1;
        t = ++starText;
    }
    while (p < patternSize && is(pattern[p], u'*'))
        ++p;
    return p == patternSize;
}

} // namespace

bool wildcardMatch(QStringView pattern, QStringView text)
{
    if (isSimple(pattern) && isSimple(text))
        return scan(Units{pattern}, Units{text});
    const QString composedPattern = pattern.toString().normalized(QString::NormalizationForm_C);
    const QString composedText = text.toString().normalized(QString::NormalizationForm_C);
    return scan(Clusters(composedPattern), Clusters(composedText));
}

bool matchesMasks(const QString& name, bool caseSensitive, const QStringList& include,
                  const QStringList& exclude)
{
    const QString subject = caseSensitive ? name : name.toLower();
    const auto matches = [&](const QString& term) {
        return wildcardMatch(caseSensitive ? term : term.toLower(), subject);
    };
    if (std::ranges::any_of(exclude, matches))
        return false;
    return include.isEmpty() || std::ranges::any_of(include, matches);
}

bool containsWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

} // namespace tarnwick
