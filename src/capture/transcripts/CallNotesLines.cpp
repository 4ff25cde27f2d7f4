#include "capture/transcripts/CallNotesLines.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// The distinct words of a text that can tell two sentences apart (runs of
// letters and digits of two or more characters, lower-cased), each kept as
// a 64-bit hash of its characters: a call's echo check makes thousands of
// these sets, and two different words sharing a hash is a chance of one in
// 2^64 per pair, far below what the check itself gets wrong.
using WordHashes = QVarLengthArray<quint64, 32>;

// A set of at most this many words stays in the order of the text: sorting
// a dozen random hashes costs more in mispredicted branches than comparing
// every pair of two such sets, which the compiler does without branches.
// Larger sets are sorted, so two of them are compared by one walk.
constexpr qsizetype kUnsortedWords = 32;

// Whether `value` is among `values`, looked at whole without branching.
bool holds(std::span<const quint64> values, quint64 value)
{
    bool found = false;
    for (const quint64 other : values)
        found |= other == value;
    return found;
}

void addWordHashes(QStringView text, WordHashes& hashes)
{
    constexpr quint64 kOffset = 14695981039346656037ull;
    constexpr quint64 kPrime = 1099511628211ull;
    quint64 hash = kOffset;
    qsizetype length = 0;
    // Plain letters are packed eight to a word of 64 bits and mixed in
    // once per eight, so a short plain word gets a hash of its own.
    quint64 packed = 0;
    int packedCount = 0;
    const auto mix = [&](quint64 value) {
        hash = (hash ^ value) * kPrime;
        hash ^= hash >> 29;
    };
    const auto flush = [&] {
        if (packedCount > 0)
            mix(packed);
        packed = 0;
        packedCount = 0;
    };
    const auto endWord = [&] {
        flush();
        if (length > 1)
            hashes.append(hash);
        hash = kOffset;
        length = 0;
    };
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        const char16_t unit = units[at++];
        // Speech is mostly plain letters: those are judged and lowered here.
        if (unit < 0x80) {
            const char16_t folded = unit | 0x20;
            const bool letter = folded >= u'a' && folded <= u'z';
            if (!letter && !(unit >= u'0' && unit <= u'9')) {
                endWord();
                continue;
            }
            packed = packed << 8 | (letter ? folded : unit);
            if (++packedCount == 8)
                flush();
            ++length;
            continue;
        }
        char32_t character = QChar::isSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit);
        if (QChar::isHighSurrogate(unit) && at < size && QChar::isLowSurrogate(units[at]))
            character = QChar::surrogateToUcs4(unit, units[at++]);
        if (!QChar::isLetterOrNumber(character)) {
            endWord();
            continue;
        }
        // Apart from any packed plain letters by a bit they never set.
        flush();
        mix(quint64(QChar::toLower(character)) | (quint64(1) << 40));
        ++length;
    }
    endWord();
    if (hashes.size() > kUnsortedWords) {
        std::sort(hashes.begin(), hashes.end());
        hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
        if (hashes.size() > kUnsortedWords)
            return;
    }
    // Only the first of repeated words stays, in the text's order.
    qsizetype kept = 0;
    for (qsizetype at = 0; at < hashes.size(); ++at) {
        if (!holds(std::span<const quint64>(hashes.data(), size_t(kept)), hashes[at]))
            hashes[kept++] = hashes[at];
    }
    hashes.resize(kept);
}

// At least half of the words of the two together are in both.
bool sameWords(std::span<const quint64> one, std::span<const quint64> other)
{
    if (one.empty() || other.empty())
        return false;
    size_t shared = 0;
    if (one.size() <= size_t(kUnsortedWords) || other.size() <= size_t(kUnsortedWords)) {
        const bool oneSmaller = one.size() <= other.size();
        for (const quint64 word : oneSmaller ? one : other)
            shared += holds(oneSmaller ? other : one, word);
    } else {
        auto a = one.begin();
        auto b = other.begin();
        while (a != one.end() && b != other.end()) {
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
    }
    const size_t together = one.size() + other.size() - shared;
    return 2 * shared >= together;
}

using ClipFinder::Segment;

// Indices 0…count−1 in the order of their segments' starts, equal starts in
// index order; transcripts come in order, so this is mostly a check.
std::vector<size_t> startOrder(std::span<const Segment> segments, std::vector<size_t> indices)
{
    const auto byStart = [&](size_t a, size_t b) { return segments[a].start < segments[b].start; };
    if (!std::is_sorted(indices.begin(), indices.end(), byStart))
        std::stable_sort(indices.begin(), indices.end(), byStart);
    return indices;
}

std::vector<size_t> allIndices(size_t count)
{
    std::vector<size_t> indices(count);
    std::iota(indices.begin(), indices.end(), size_t(0));
    return indices;
}

// The system segments on the call's time line, by start, to find those
// overlapping a time range without looking at every one: `latestEnd[k]` is
// the latest end among the first k + 1 in start order, so a walk back from
// the last one starting in the range stops where no earlier one reaches
// into it. Their word sets are made when a microphone segment first
// overlaps them, kept end to end in one array.
class TheirSide {
public:
    TheirSide(std::span<const Segment> segments, double offset)
        : segments_(segments), offset_(offset), order_(startOrder(segments, allIndices(segments.size()))),
          latestEnd_(segments.size()), spans_(segments.size(), {-1, 0})
    {
        double latest = 0;
        for (size_t k = 0; k < order_.size(); ++k) {
            latest = k == 0 ? end(order_[k]) : std::max(latest, end(order_[k]));
            latestEnd_[k] = latest;
        }
    }

    double start(size_t index) const { return segments_[index].start + offset_; }
    double end(size_t index) const { return segments_[index].end + offset_; }
    const std::vector<size_t>& order() const { return order_; }

    // Whether `matches` holds for the words of a segment overlapping
    // from…to, asked from the one overlapping most: an echo's source
    // usually, so the others' words are seldom needed.
    template <typename Matches>
    bool anyOverlapping(double from, double to, Matches matches)
    {
        auto past = std::lower_bound(order_.begin(), order_.end(), to,
                                     [&](size_t index, double time) { return start(index) < time; });
        QVarLengthArray<std::pair<double, size_t>, 8> overlapping;
        for (auto k = size_t(past - order_.begin()); k > 0 && latestEnd_[k - 1] > from; --k) {
            const size_t index = order_[k - 1];
            const double overlap = std::min(end(index), to) - std::max(start(index), from);
            if (overlap > 0)
                overlapping.append({overlap, index});
        }
        // A handful at most: sorted in place, equal overlaps in walk order.
        for (auto at = overlapping.begin(); at != overlapping.end(); ++at)
            std::rotate(std::upper_bound(overlapping.begin(), at, *at,
                                         [](const auto& a, const auto& b) { return a.first > b.first; }),
                        at, at + 1);
        return std::any_of(overlapping.begin(), overlapping.end(),
                           [&](const auto& found) { return matches(words(found.second)); });
    }

private:
    std::span<const quint64> words(size_t index)
    {
        auto& [offset, count] = spans_[index];
        if (offset < 0) {
            WordHashes hashes;
            addWordHashes(segments_[index].text, hashes);
            offset = qsizetype(all_.size());
            count = hashes.size();
            all_.insert(all_.end(), hashes.begin(), hashes.end());
        }
        return std::span<const quint64>(all_).subspan(size_t(offset), size_t(count));
    }

    std::span<const Segment> segments_;
    double offset_;
    std::vector<size_t> order_;
    std::vector<double> latestEnd_;
    std::vector<std::pair<qsizetype, qsizetype>> spans_;
    std::vector<quint64> all_;
};

} // namespace

std::vector<Line> lines(std::span<const Segment> segments)
{
    std::vector<Line> made;
    made.reserve(segments.size());
    for (const Segment& segment : segments)
        made.push_back({segment.start, segment.end, std::nullopt, segment.text});
    return made;
}

std::vector<Line> mergedLines(std::span<const Segment> mic, std::span<const Segment> system, double systemOffset)
{
    TheirSide them(system, systemOffset);
    std::vector<size_t> kept;
    kept.reserve(mic.size());
    for (size_t index = 0; index < mic.size(); ++index) {
        const Segment& segment = mic[index];
        std::optional<WordHashes> words;
        const bool echo = them.anyOverlapping(segment.start, segment.end, [&](std::span<const quint64> theirs) {
            if (!words) {
                words.emplace();
                addWordHashes(segment.text, *words);
            }
            return sameWords(*words, theirs);
        });
        if (!echo)
            kept.push_back(index);
    }

    // A stable sort of the microphone's lines followed by the system's is
    // the merge of the two, each in start order, a "Me" line first at equal
    // starts.
    kept = startOrder(mic, std::move(kept));
    // Literal texts: the lines share them without counting references.
    const QString me = meSpeaker();
    const QString theirs = themSpeaker();
    std::vector<Line> merged;
    merged.reserve(kept.size() + system.size());
    auto mine = kept.begin();
    auto other = them.order().begin();
    while (mine != kept.end() || other != them.order().end()) {
        if (other == them.order().end() || (mine != kept.end() && mic[*mine].start <= them.start(*other))) {
            merged.push_back({mic[*mine].start, mic[*mine].end, me, mic[*mine].text});
            ++mine;
        } else {
            merged.push_back({them.start(*other), them.end(*other), theirs, system[*other].text});
            ++other;
        }
    }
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
