#include "capture/transcripts/CallNotesLines.h"

#include "platform/text/CharacterRuns.h"

#include <QStringBuilder>

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// The distinct words of a text that can tell two sentences apart, as views
// into its lower-cased copy, sorted.
struct WordSet {
    QString lowered;
    std::vector<QStringView> words;

    explicit WordSet(const QString& text) : lowered(text.toLower())
    {
        for (const QStringView word :
             characterRunViews(lowered, [](char32_t character) { return QChar::isLetterOrNumber(character); })) {
            const bool oneCharacter = word.size() == 1 || (word.size() == 2 && word.front().isHighSurrogate());
            if (!oneCharacter)
                words.push_back(word);
        }
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
    }
    WordSet(const WordSet&) = delete;
    WordSet& operator=(const WordSet&) = delete;
};

// At least half of the words of the two together are in both.
bool sameWords(const WordSet& one, const WordSet& other)
{
    if (one.words.empty() || other.words.empty())
        return false;
    size_t shared = 0;
    auto a = one.words.begin();
    auto b = other.words.begin();
    while (a != one.words.end() && b != other.words.end()) {
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            ++shared;
            ++a;
            ++b;
        }
    }
    const size_t together = one.words.size() + other.words.size() - shared;
    return 2 * shared >= together;
}

// The system lines by start, to find those overlapping a time range without
// looking at every line: `latestEnd[k]` is the latest end among the first k
// + 1 lines in start order, so a walk back from the last line starting in
// the range stops where no earlier line reaches into it.
class Overlaps {
public:
    explicit Overlaps(std::span<const Line> lines) : lines_(lines), order_(lines.size()), latestEnd_(lines.size())
    {
        std::iota(order_.begin(), order_.end(), size_t(0));
        std::stable_sort(order_.begin(), order_.end(),
                         [&](size_t a, size_t b) { return lines_[a].start < lines_[b].start; });
        double latest = 0;
        for (size_t k = 0; k < order_.size(); ++k) {
            latest = k == 0 ? lines_[order_[k]].end : std::max(latest, lines_[order_[k]].end);
            latestEnd_[k] = latest;
        }
    }

    // Calls `visit` with the index of every line overlapping start…end until
    // it returns true; whether one did.
    template <typename Visit>
    bool any(double start, double end, Visit visit) const
    {
        auto past = std::lower_bound(order_.begin(), order_.end(), end,
                                     [&](size_t index, double time) { return lines_[index].start < time; });
        for (auto k = size_t(past - order_.begin()); k > 0 && latestEnd_[k - 1] > start; --k) {
            const Line& line = lines_[order_[k - 1]];
            if (std::min(line.end, end) > std::max(line.start, start) && visit(order_[k - 1]))
                return true;
        }
        return false;
    }

private:
    std::span<const Line> lines_;
    std::vector<size_t> order_;
    std::vector<double> latestEnd_;
};

} // namespace

std::vector<Line> lines(std::span<const ClipFinder::Segment> segments)
{
    std::vector<Line> made;
    made.reserve(segments.size());
    for (const ClipFinder::Segment& segment : segments)
        made.push_back({segment.start, segment.end, std::nullopt, segment.text});
    return made;
}

std::vector<Line> mergedLines(std::span<const ClipFinder::Segment> mic, std::span<const ClipFinder::Segment> system,
                              double systemOffset)
{
    std::vector<Line> them;
    them.reserve(system.size());
    for (const ClipFinder::Segment& segment : system)
        them.push_back({segment.start + systemOffset, segment.end + systemOffset, QString::fromLatin1(kThem),
                        segment.text});

    // Word sets are made only for the lines that overlap something.
    const Overlaps overlaps(them);
    std::vector<std::unique_ptr<WordSet>> theirWords(them.size());
    std::vector<Line> merged;
    merged.reserve(mic.size() + them.size());
    for (const ClipFinder::Segment& segment : mic) {
        std::unique_ptr<WordSet> mine;
        const bool echo = overlaps.any(segment.start, segment.end, [&](size_t index) {
            if (!mine)
                mine = std::make_unique<WordSet>(segment.text);
            if (mine->words.empty())
                return false;
            if (!theirWords[index])
                theirWords[index] = std::make_unique<WordSet>(them[index].text);
            return sameWords(*mine, *theirWords[index]);
        });
        if (!echo)
            merged.push_back({segment.start, segment.end, QString::fromLatin1(kMe), segment.text});
    }
    std::move(them.begin(), them.end(), std::back_inserter(merged));
    std::stable_sort(merged.begin(), merged.end(), [](const Line& a, const Line& b) { return a.start < b.start; });
    return merged;
}

QString transcript(std::span<const Line> lines, qsizetype first, qsizetype end)
{
    QString text;
    end = std::min(end, qsizetype(lines.size()));
    for (qsizetype at = std::max(first, qsizetype(0)); at < end; ++at) {
        const Line& line = lines[size_t(at)];
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' % ClipFinder::timeText(line.start) % u"] "_s;
        if (line.speaker)
            text += *line.speaker % u": "_s;
        text += line.text;
    }
    return text;
}

std::vector<ClipFinder::Window> windows(std::span<const Line> lines)
{
    std::vector<ClipFinder::Segment> times;
    times.reserve(lines.size());
    for (const Line& line : lines)
        times.push_back({line.start, line.end, {}});
    return ClipFinder::windows(times, 480, 60);
}

} // namespace tarnwick::CallNotes
