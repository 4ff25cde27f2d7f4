/*
 * Checks the steps around a language model that proposes clips: wording the prompt, numbering
 * transcript lines, reading the JSON reply, and ranking the clips found. numberedLines() and
 * parseClips() work on the same half-open range of the whole transcript, so a line number in a
 * reply can be traced back to its segment. parseClips() turns proposals into clips with times,
 * scores and text, and adds to a Tally that the caller keeps across parts. select() then orders
 * clips by virality and drops those that overlap too much. The helpers spacedSegments(), reply()
 * and proposal() build the input for most parsing tests.
 */
#include "capture/transcripts/ClipPrompts.h"
#include "capture/transcripts/ClipProposals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using ClipFinder::Clip;
using ClipFinder::Segment;
using ClipFinder::Tally;

TEST(ClipFinderEngine, ThePromptNamesTheLengthRange)
{
    const QString prompt = ClipFinder::prompt(60);
    EXPECT_TRUE(prompt.startsWith(u"You pick clips from a video transcript for social media. Each line is "
                                  u"\"L<number> [time] text\".\nFind up to 5 self-contained segments, each 15–60 "
                                  u"seconds long, that would work as a separate short video:\n"_s));
    EXPECT_TRUE(prompt.endsWith(u"quotable (has a memorable line). Be strict: average material scores 4–6. Return "
                                u"only JSON."_s));
    // The upper bound is cut to whole seconds, 90.7 to 90, while the lower one is a rounded
    // quarter: 22.675 gives 23.
    EXPECT_TRUE(ClipFinder::prompt(90.7).contains(u"each 23–90 seconds long"_s));
    EXPECT_TRUE(ClipFinder::prompt(30).contains(u"each 10–30 seconds long"_s));
}

TEST(ClipFinderEngine, TheShortestLengthIsAQuarterAndAtLeastTen)
{
    // A quarter is rounded with halves going up, so 90 gives 22.5 and then 23. For 30 and 20 the
    // quarters, 7.5 and 5, fall below the floor of 10.
    for (const auto& [longest, shortest] :
         std::vector<std::pair<double, qint64>>{{60, 15}, {30, 10}, {90, 23}, {120, 30}, {300, 75}, {20, 10}})
        EXPECT_EQ(ClipFinder::shortestSeconds(longest), shortest) << longest;
}

TEST(ClipFinderEngine, TitlesAreAskedForInTheDetectedLanguage)
{
    // No language, "auto" and an empty code leave the prompt untouched, as there is no language to
    // name. Czech also gets a closing sentence in Czech, which Portuguese does not.
    EXPECT_EQ(ClipFinder::withLanguage(u"T"_s, std::nullopt), "T");
    EXPECT_EQ(ClipFinder::withLanguage(u"T"_s, u"auto"_s), "T");
    EXPECT_EQ(ClipFinder::withLanguage(u"T"_s, u""_s), "T");
    EXPECT_EQ(ClipFinder::withLanguage(u"T"_s, u"cs"_s),
              "T\n\nWrite title in Czech; hook must be quoted exactly as in the transcript. Piš všechno česky.");
    EXPECT_EQ(ClipFinder::withLanguage(u"T"_s, u"pt"_s),
              "T\n\nWrite title in Portuguese; hook must be quoted exactly as in the transcript.");
}

TEST(ClipFinderEngine, LinesAreNumberedInTheWholeTranscript)
{
    const std::vector<Segment> segments{{0, 1, "a"}, {65, 66, "b"}, {3725, 3726, "c"}};
    EXPECT_EQ(ClipFinder::numberedLines(segments, 1, 3), "L1 [1:05] b\nL2 [1:02:05] c");
    EXPECT_EQ(ClipFinder::numberedLines(segments, 0, 1), "L0 [0:00] a");
    EXPECT_EQ(ClipFinder::numberedLines(segments, 2, 2), "");
}

TEST(ClipFinderEngine, TheLengthRangeIsWordedBySize)
{
    // Up to 60 s the range is in seconds. Above that, words are used if both ends read evenly, as
    // 30 s and 2 min do for 120. For 300 the shortest length is 75 s, not a whole minute, so both
    // ends switch to clock form.
    for (const auto& [longest, text] : std::vector<std::pair<double, QString>>{{60, u"15–60 s"_s},
                                                                              {30, u"10–30 s"_s},
                                                                              {59.9, u"15–59 s"_s},
                                                                              {120, u"30 s – 2 min"_s},
                                                                              {240, u"1–4 min"_s},
                                                                              {90, u"0:23 – 1:30"_s},
                                                                              {300, u"1:15 – 5:00"_s},
                                                                              {150, u"0:38 – 2:30"_s}})
        EXPECT_EQ(ClipFinder::lengthText(longest), text) << longest;
}

TEST(ClipFinderEngine, NumbersAreReadFromNumbersAndText)
{
    struct Case {
        QJsonValue value;
        std::optional<qint64> read;
    };
    const std::vector<Case> cases{
        {42, 42},
        {41.6, 42},
        {41.5, 42},
        {-2.5, -3},
        {u"L42"_s, 42},
        {u" 41.6\t"_s, 42},
        {u"-3"_s, -3},
        {u"line 1 2"_s, 12},
        {u"1e2"_s, 100},
        {u"seven"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"nan"_s, std::nullopt},
        {u"99999999999999999999999"_s, std::nullopt},
        {u"1e400"_s, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {true, std::nullopt},
        {QJsonValue(), std::nullopt},
        {QJsonArray{3}, std::nullopt},
    };
    // The value is wrapped in an array for the failure message because a QJsonDocument holds an
    // array or an object, not a bare value.
    for (const Case& c : cases)
        EXPECT_EQ(ClipFinder::integer(c.value), c.read) << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
}

// 100 segments of 4 s every 5 s, so every line is a gap apart from the next.
std::vector<Segment> spacedSegments()
{
    std::vector<Segment> made;
    for (int at = 0; at < 100; ++at)
        made.push_back({at * 5.0, at * 5.0 + 4, u"line %1 says something here"_s.arg(at)});
    return made;
}

QString reply(const QJsonArray& clips)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"clips"_s, clips}}).toJson());
}

// The title and hook carry outer white space so that trimming shows in the parsed clip. The five
// scores differ from each other, so a mix-up between fields would be noticed.
QJsonObject proposal(const QJsonValue& start, const QJsonValue& end)
{
    return {{u"start_line"_s, start}, {u"end_line"_s, end},      {u"title"_s, u" A title \n"_s},
            {u"hook"_s, u"\tThe hook."_s}, {u"hook_score"_s, 7}, {u"emotion"_s, 6},
            {u"insight"_s, 5},            {u"standalone"_s, 8}, {u"quotable"_s, 4}};
}

TEST(ClipFinderEngine, AFencedReplyKeepsItsValidProposalAndCountsBoth)
{
    const std::vector<Segment> segments = spacedSegments();
    QJsonObject broken = proposal(3, 6);
    broken.remove(u"start_line"_s);
    const QString fenced = u"```json\n"_s + reply({proposal(3, 6), broken}) + u"\n```"_s;
    Tally tally;
    const std::vector<Clip> clips = ClipFinder::parseClips(fenced, segments, 0, 50, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    // The proposal without a start line still counts as proposed, hence two proposed and one kept.
    EXPECT_EQ(tally, (Tally{true, 2, 1}));
    const Clip& clip = clips.front();
    EXPECT_DOUBLE_EQ(clip.start, 15 - 0.15);
    EXPECT_DOUBLE_EQ(clip.end, 34 + 0.3);
    EXPECT_EQ(clip.id(), "14.85-34.30");
    EXPECT_EQ(clip.title, "A title");
    EXPECT_EQ(clip.hook, "The hook.");
    EXPECT_EQ(clip.scores, (ClipFinder::Scores{7, 6, 5, 8, 4}));
    EXPECT_EQ(clip.text, "line 3 says something here line 4 says something here line 5 says something here "
                         "line 6 says something here");
    // Only the first five entries are compared, so further ones would not fail the test.
    EXPECT_EQ(clip.breakdown.mid(0, 5),
              (QStringList{u"hook 7"_s, u"emotion 6"_s, u"insight 5"_s, u"clear alone 8"_s, u"quote 4"_s}));

    // A second part adds to the same tally.
    ClipFinder::parseClips(reply({proposal(60, 64)}), segments, 50, 100, tally, 60, 0);
    EXPECT_EQ(tally, (Tally{true, 3, 2}));
}

TEST(ClipFinderEngine, UnreadableRepliesLeaveTheTallyAlone)
{
    const std::vector<Segment> segments = spacedSegments();
    const QJsonArray oneClip{proposal(3, 6)};
    // None of these counts as an answer: a bare array, plain prose, "clips" as an object, a list
    // without objects, another key, and empty text. This differs from a proposal object with a
    // missing field, which is counted and then rejected.
    for (const QString& text :
         {QString::fromUtf8(QJsonDocument(oneClip).toJson()), u"Here are some clips: none."_s,
          u"{\"clips\": {\"start_line\": 3}}"_s, u"{\"clips\": [1, 2]}"_s, u"{\"passages\": []}"_s, u""_s}) {
        Tally tally;
        EXPECT_TRUE(ClipFinder::parseClips(text, segments, 0, 50, tally, 60, 0).empty()) << text.toStdString();
        EXPECT_EQ(tally, Tally{}) << text.toStdString();
    }
    Tally tally;
    // Without segments, or with an empty range such as 7 to 7, even a well-formed reply is not
    // counted as answered.
    EXPECT_TRUE(ClipFinder::parseClips(reply(oneClip), {}, 0, 0, tally, 60, 0).empty());
    EXPECT_TRUE(ClipFinder::parseClips(reply(oneClip), segments, 7, 7, tally, 60, 0).empty());
    EXPECT_EQ(tally, Tally{});
    // Read but empty: answered, nothing proposed.
    EXPECT_TRUE(ClipFinder::parseClips(reply({}), segments, 0, 50, tally, 60, 0).empty());
    EXPECT_EQ(tally, (Tally{true, 0, 0}));
}

TEST(ClipFinderEngine, ProposalsArePlacedOnTheLinesOfThePart)
{
    // Lines last 1.5 s and start every 2 s. The gap of 0.5 s just holds both margins, 0.45 s
    // together, so the expected times below need no trimming.
    const std::vector<Segment> segments = [] {
        std::vector<Segment> made;
        for (int at = 0; at < 300; ++at)
            made.push_back({at * 2.0, at * 2.0 + 1.5, u"w w w"_s});
        return made;
    }();
    struct Case {
        const char* name;
        QJsonValue start;
        QJsonValue end;
        std::optional<std::pair<int, int>> lines;
    };
    // Long enough a longest length that no case is shortened.
    constexpr double kLongest = 120;
    const std::vector<Case> cases{
        {"counted from the part's start", 5, 12, std::pair(205, 212)},
        {"reaching back before the part", 150, 230, std::pair(200, 230)},
        {"reaching past the part", 250, 280, std::pair(250, 259)},
        {"given backwards", 212, 205, std::pair(205, 212)},
        {"as text", u"L205"_s, u"212"_s, std::pair(205, 212)},
        {"rounded", 204.6, 212.4, std::pair(205, 212)},
        {"wholly outside", 100, 150, std::nullopt},
        {"spanning the part from both sides", 150, 300, std::nullopt},
        {"end line missing", 205, QJsonValue(), std::nullopt},
    };
    for (const Case& c : cases) {
        Tally tally;
        const std::vector<Clip> clips =
            ClipFinder::parseClips(reply({proposal(c.start, c.end)}), segments, 200, 260, tally, kLongest, 0);
        ASSERT_EQ(clips.size(), c.lines ? 1u : 0u) << c.name;
        if (!c.lines)
            continue;
        EXPECT_DOUBLE_EQ(clips[0].start, segments[size_t(c.lines->first)].start - 0.15) << c.name;
        EXPECT_DOUBLE_EQ(clips[0].end, segments[size_t(c.lines->second)].end + 0.3) << c.name;
    }
}

TEST(ClipFinderEngine, ALongProposalIsShortenedFromItsEnd)
{
    // Lines of 9 s every 10 s: lines 0–9 span 99 s.
    std::vector<Segment> segments;
    for (int at = 0; at < 12; ++at)
        segments.push_back({at * 10.0, at * 10.0 + 9, u"a few words are said here now"_s});
    Tally tally;
    std::vector<Clip> clips = ClipFinder::parseClips(reply({proposal(0, 9)}), segments, 0, 12, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].start, 0);        // not below 0
    EXPECT_DOUBLE_EQ(clips[0].end, 59 + 0.3);   // line 5 ends at 59 s
    // A single line longer than the longest length stays.
    const std::vector<Segment> oneLong{{0, 95, "a long monologue"}, {100, 104, "after"}};
    clips = ClipFinder::parseClips(reply({proposal(0, 1)}), oneLong, 0, 2, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].end, 95.3);
}

TEST(ClipFinderEngine, MarginsStopAtTheNeighboursAndTheVideo)
{
    const std::vector<Segment> touching{{0, 5, "before"}, {5.05, 9, "the clip itself"}, {9.1, 14, "after"}};
    Tally tally;
    // The margins would give 4.9 to 9.3 s. They stop at 5 and 9.1 so that no speech from the
    // neighbouring lines gets in.
    std::vector<Clip> clips = ClipFinder::parseClips(reply({proposal(1, 1)}), touching, 0, 3, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].start, 5);   // the previous end
    EXPECT_DOUBLE_EQ(clips[0].end, 9.1);   // the next start

    const std::vector<Segment> last{{0, 5, "before"}, {5.5, 9, "the clip itself"}};
    // The last argument is the video's length. At 9.1 it caps the end that would be 9.3; the 0 in
    // the next call means no cap.
    clips = ClipFinder::parseClips(reply({proposal(1, 1)}), last, 0, 2, tally, 60, 9.1);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].end, 9.1);   // the video ends there
    clips = ClipFinder::parseClips(reply({proposal(1, 1)}), last, 0, 2, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].end, 9.3);
    // A segment that overruns the next start keeps its own end.
    const std::vector<Segment> overrun{{0, 2, "a"}, {2, 6, "the clip"}, {5, 8, "b"}};
    // The next line starts at 5 s, before this one ends at 6. The limit set by a neighbour only
    // holds back the margin and does not cut into the clip's own line.
    clips = ClipFinder::parseClips(reply({proposal(1, 1)}), overrun, 0, 3, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].end, 6);
}

TEST(ClipFinderEngine, ClipsUnderThreeSecondsAreRejected)
{
    Tally tally;
    const std::vector<Segment> alone{{10, 12.5, "Short one."}};
    // The margins count towards the minimum: 9.85 to 12.8 is 2.95 s and is rejected, while an end
    // of 12.6 gives 9.85 to 12.9, or 3.05 s. The rejected clip still counts as proposed.
    EXPECT_TRUE(ClipFinder::parseClips(reply({proposal(0, 0)}), alone, 0, 1, tally, 60, 0).empty());
    EXPECT_EQ(tally, (Tally{true, 1, 0}));
    const std::vector<Segment> longer{{10, 12.6, "Just enough."}};
    EXPECT_EQ(ClipFinder::parseClips(reply({proposal(0, 0)}), longer, 0, 1, tally, 60, 0).size(), 1u);
}

TEST(ClipFinderEngine, ScoresDefaultToFiveAndAreClamped)
{
    QJsonObject scored = proposal(3, 6);
    scored.remove(u"emotion"_s);
    scored[u"insight"_s] = 14;
    scored[u"quotable"_s] = -3;
    scored[u"standalone"_s] = u"7.5"_s;
    scored[u"hook_score"_s] = u"high"_s;
    scored[u"title"_s] = 12;
    scored.remove(u"hook"_s);
    Tally tally;
    const std::vector<Clip> clips = ClipFinder::parseClips(reply({scored}), spacedSegments(), 0, 50, tally, 60, 0);
    ASSERT_EQ(clips.size(), 1u);
    // A score that is missing or unreadable, such as "high", becomes 5. Others are rounded and
    // held within 0 to 10: 14 gives 10, "7.5" gives 8 and -3 gives 0. A title that is not text
    // becomes empty and does not reject the clip.
    EXPECT_EQ(clips[0].scores, (ClipFinder::Scores{5, 5, 10, 8, 0}));
    EXPECT_EQ(clips[0].title, "");
    EXPECT_EQ(clips[0].hook, "");
}

// Sets just the times and virality that selection is tested with; the title serves as a label to
// recognise the clip in the result.
Clip clip(double start, double end, qint64 virality, const char* title)
{
    Clip made;
    made.start = start;
    made.end = end;
    made.virality = virality;
    made.title = QString::fromLatin1(title);
    return made;
}

// Keeps the order of the clips, so one comparison checks both the ranking and what was dropped.
QStringList titles(const std::vector<Clip>& clips)
{
    QStringList found;
    for (const Clip& each : clips)
        found.append(each.title);
    return found;
}

// Clips are taken from the highest virality down, and each is compared with those already kept.
// The overlap is measured against the shorter clip: 57 to 62 shares 3 of its 5 s with 0 to 60,
// which is 60 %. In the last case "c" shares 8 of 10 s with "a" and goes. "d" shares 3.5 s with
// "c" but only 1.5 s with "a", so it stays.
TEST(ClipFinderEngine, SelectionRanksAndDropsOverlapsBeyondAThird)
{
    // Durations of 10 s: 4 s of overlap is 40 %, 3 s is 30 %.
    EXPECT_EQ(titles(ClipFinder::select({clip(0, 10, 50, "lower"), clip(6, 16, 80, "higher")})),
              QStringList{u"higher"_s});
    EXPECT_EQ(titles(ClipFinder::select({clip(0, 10, 50, "lower"), clip(7, 17, 80, "higher")})),
              (QStringList{u"higher"_s, u"lower"_s}));
    // The shorter clip decides: 3 s of a 5 s clip inside a 60 s one.
    EXPECT_EQ(titles(ClipFinder::select({clip(0, 60, 90, "long"), clip(57, 62, 40, "short")})),
              QStringList{u"long"_s});
    // Equal scores keep their order.
    EXPECT_EQ(titles(ClipFinder::select({clip(0, 10, 70, "a"), clip(20, 30, 70, "b"), clip(5, 25, 60, "c"),
                                         clip(40, 50, 10, "d")})),
              (QStringList{u"a"_s, u"b"_s, u"d"_s}));
    // A dropped clip blocks nothing: "d" overlaps only the dropped "c" by more than a third.
    EXPECT_EQ(titles(ClipFinder::select({clip(0, 10, 70, "a"), clip(2, 12, 60, "c"), clip(8.5, 18.5, 50, "d")})),
              (QStringList{u"a"_s, u"d"_s}));
    EXPECT_TRUE(ClipFinder::select({}).empty());
}

} // namespace
} // namespace tarnwick
