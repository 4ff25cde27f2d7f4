/*
 * Checks how five model scores and the spoken text of a clip become one score from 0 to 100 with a
 * readable breakdown. The weighted scores give a base, which pace, fillers, opening and length
 * then correct. The tests build texts of a known word count and duration, mostly near two words a
 * second, so that a single correction shows at a time. The breakdown lists the five scores first
 * and the correction after them.
 */
#include "capture/transcripts/ClipVirality.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using ClipFinder::Scores;
using ClipFinder::Segment;

constexpr Scores kAllTen{10, 10, 10, 10, 10};
constexpr Scores kAllFive{5, 5, 5, 5, 5};

// `count` plain words, the first `fillers` of them fillers in mixed case.
QString spoken(int count, int fillers = 0)
{
    // Fillers cycle through the four spellings. The comma and the capitals matter: counting must
    // strip punctuation and ignore case to find them.
    QStringList made;
    const QStringList fillerWords{u"Um,"_s, u"LIKE"_s, u"ну"_s, u"prostě"_s};
    for (int at = 0; at < count; ++at)
        made.append(at < fillers ? fillerWords[at % fillerWords.size()] : u"word"_s);
    return made.join(u' ');
}

std::vector<Segment> oneSegment(const QString& text, double duration) { return {{0, duration, text}}; }

TEST(ViralityScore, PerfectScoresAtAnEvenPaceGiveAHundred)
{
    const ClipFinder::Virality judged = ClipFinder::virality(kAllTen, oneSegment(spoken(60), 30), 30, 60);
    EXPECT_EQ(judged.score, 100);
    EXPECT_EQ(judged.breakdown, (QStringList{u"hook 10"_s, u"emotion 10"_s, u"insight 10"_s, u"clear alone 10"_s,
                                             u"quote 10"_s}));
}

TEST(ViralityScore, NothingAtASlowPaceGivesZero)
{
    // 10 words in 30 s are 20 a minute. The base is already 0, so the 6 points taken off must not
    // make the score negative.
    const ClipFinder::Virality judged = ClipFinder::virality({}, oneSegment(spoken(10), 30), 30, 60);
    EXPECT_EQ(judged.score, 0);
    EXPECT_EQ(judged.breakdown.last(), u"slow \u22126"_s);
}

TEST(ViralityScore, TheModelsScoresAreWeighed)
{
    // 0.3 × 8 + 0.2 × 6 + 0.2 × 4 + 0.15 × 2 + 0.15 × 10 = 6.2.
    EXPECT_EQ(ClipFinder::virality({8, 6, 4, 2, 10}, oneSegment(spoken(60), 30), 30, 60).score, 62);
    // Only the hook: 0.3 × 10.
    EXPECT_EQ(ClipFinder::virality({10, 0, 0, 0, 0}, oneSegment(spoken(60), 30), 30, 60).score, 30);
}

TEST(ViralityScore, PaceFillersOpenerAndLengthCorrectTheScore)
{
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        double duration;
        double longest;
        qint64 score;
        const char* mark;  // the breakdown's last entry; empty for none beyond the five
    };
    // The base is 50 in each row. "Rushed" speaks 150 words in 30 s, 300 a minute, and loses 4.
    // Three fillers in 40 words are 7.5 % and cost 5, two are 5 % and cost nothing; five in 19
    // words go unpunished because the clip is too short to judge. Both length corrections stop at
    // 15.
    const std::vector<Case> cases{
        {"rushed", oneSegment(spoken(150), 30), 30, 60, 46, "rushed \u22124"},
        {"fillers above 6 %", oneSegment(spoken(40, 3), 20), 20, 40, 45, "fillers \u22125"},
        {"fillers at 5 %", oneSegment(spoken(40, 2), 20), 20, 40, 50, ""},
        {"fillers in a 19-word clip", oneSegment(spoken(19, 5), 10), 10, 40, 50, ""},
        {"a question opens", {{0, 15, u"Why? "_s + spoken(29)}, {15, 30, spoken(30)}}, 30, 60, 53,
         "strong opener +3"},
        {"a number opens", {{0, 15, u"In 2019 "_s + spoken(28)}, {15, 30, spoken(30)}}, 30, 60, 53,
         "strong opener +3"},
        {"a question later", {{0, 15, spoken(30)}, {15, 30, u"Why? "_s + spoken(29)}}, 30, 60, 50, ""},
        {"half the shortest", oneSegment(spoken(15), 7.5), 7.5, 60, 35, "short \u221215"},
        {"a little short", oneSegment(spoken(24), 12), 12, 60, 44, "short \u22126"},
        {"a quarter too long", oneSegment(spoken(150), 75), 75, 60, 43, "long \u22127"},
        {"far too long", oneSegment(spoken(400), 200), 200, 60, 35, "long \u221215"},
    };
    for (const Case& c : cases) {
        const ClipFinder::Virality judged = ClipFinder::virality(kAllFive, c.segments, c.duration, c.longest);
        EXPECT_EQ(judged.score, c.score) << c.name;
        // The marks hold a true minus sign, U+2212, and not a hyphen, so they are decoded as
        // UTF-8.
        const QString mark = QString::fromUtf8(c.mark);
        if (mark.isEmpty()) {
            EXPECT_EQ(judged.breakdown.size(), 5) << c.name;
        } else {
            EXPECT_EQ(judged.breakdown.last(), mark) << c.name;
        }
    }
}

TEST(ViralityScore, WordsKeepApostrophesAndFillersAreKnownInEveryLanguage)
{
    EXPECT_EQ(ClipFinder::words(u"don't stop—now, 9:16!"_s),
              (QStringList{u"don't"_s, u"stop"_s, u"now"_s, u"9"_s, u"16"_s}));
    EXPECT_TRUE(ClipFinder::words(u" ,. "_s).isEmpty());
    // No language is passed, so "no" counts as a filler in whatever language the clip is spoken.
    for (const QString& filler : {u"um"_s, u"basically"_s, u"эээ"_s, u"короче"_s, u"vlastně"_s, u"no"_s})
        EXPECT_TRUE(ClipFinder::isFillerWord(filler)) << filler.toStdString();
    // The lookup takes lower-case whole words: "Um" is refused here, so a caller has to fold the
    // case first.
    for (const QString& word : {u"Um"_s, u"umm"_s, u"word"_s, u""_s})
        EXPECT_FALSE(ClipFinder::isFillerWord(word)) << word.toStdString();
}

} // namespace
} // namespace tarnwick
