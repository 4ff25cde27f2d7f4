/*
 * Checks how a command about videos is read: the web link in it, whether a download is wanted, the
 * quality, the best parts asked for, and whether the video is to be split. Each reader is called
 * directly with the command text and keeps no state between the calls here. The link and the
 * download decision are separate steps: asksToDownloadVideo is only told whether there is a link,
 * as a flag.
 */
#include "agent/planner/VideoRequests.h"
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(VideoRequestsTest, TheLinkIsTrimmedAndGetsASchemeWhenItHasNone)
{
    // The brackets and the comma belong to the sentence, not the link. Blanking puts one space in
    // the link's place and leaves that punctuation, so "(youtube.com/watch?v=abc123)," becomes "(
    // ),".
    const QString bare = u"Скачай (youtube.com/watch?v=abc123), потом сохрани"_s;
    EXPECT_EQ(webLink(bare), u"https://youtube.com/watch?v=abc123"_s);
    EXPECT_EQ(blankingWebLink(bare), u"Скачай ( ), потом сохрани"_s);

    // A scheme that is already there keeps its letter case, and only the full stop that ends the
    // sentence is dropped.
    EXPECT_EQ(webLink(u"grab HTTPS://Vimeo.com/12345."_s), u"HTTPS://Vimeo.com/12345"_s);
    EXPECT_EQ(webLink(u"see «www.example.org/a»"_s), u"https://www.example.org/a"_s);
    EXPECT_FALSE(webLink(u"скачай видео"_s));
    EXPECT_EQ(blankingWebLink(u"скачай видео"_s), u"скачай видео"_s);
}

TEST(VideoRequestsTest, TheDownloadDecisionFollowsTheWordsAndTheLink)
{
    // "сохрани" alone is too vague and needs a link to count, while "download the clip from
    // youtube" counts without one. The participle "скачанные" describes files and is no request,
    // even with a link.
    const struct {
        QString command;
        bool hasLink;
        bool wanted;
    } cases[] = {
        {u"скачай это видео"_s, true, true},
        {u"download the clip from youtube"_s, false, true},
        {u"скачай по ссылке"_s, true, true},
        // A download link to share through a named service.
        {u"скачай ссылку на видео и отправь через дропбокс"_s, false, false},
        {u"сохрани"_s, true, true},
        {u"открой ссылку"_s, true, false},
        {u"сохрани"_s, false, false},
        {u"скачанные файлы перенеси в архив"_s, true, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(asksToDownloadVideo(entry.command, entry.hasLink), entry.wanted)
            << entry.command.toStdString() << " link " << entry.hasLink;
}

TEST(VideoRequestsTest, TheQualityAsksForTheSoundFirst)
{
    // "mp3 в 1080" names both a sound format and a height, and the sound wins. With neither named
    // the quality is "best".
    const struct {
        QString command;
        QString quality;
    } cases[] = {
        {u"скачай только звук"_s, u"audio"_s},
        {u"download in 1080p"_s, u"p1080"_s},
        {u"скачай в 720"_s, u"p720"_s},
        {u"скачай это видео"_s, u"best"_s},
        {u"mp3 в 1080"_s, u"audio"_s},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(downloadQuality(entry.command), entry.quality) << entry.command.toStdString();
}

TEST(VideoRequestsTest, TheBestPartsCountAndLengthAreRead)
{
    // The pair is the count, then the length in seconds, and 0 means that the command did not say.
    // A stated count is held to 1 to 20, so 25 becomes 20 and a stated 0 becomes 1, which keeps it
    // apart from "not said". Minutes are converted: "2 min" gives 120.
    const struct {
        QString command;
        BestPartsRequest request;
    } cases[] = {
        {u"5 лучших моментов по 30 секунд"_s, {5, 30}},
        {u"25 best clips"_s, {20, 0}},
        {u"0 best clips"_s, {1, 0}},
        {u"best parts up to a minute"_s, {0, 60}},
        {u"3 best clips, 2 min"_s, {3, 120}},
        {u"найди лучшие моменты"_s, {0, 0}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(bestPartsRequest(entry.command), entry.request) << entry.command.toStdString();
}

TEST(VideoRequestsTest, BestPartsWinOverASplitAndPiecesNeedAVideoWord)
{
    // "куски" alone could be pieces of something else, so it needs a word such as "видео"; scenes
    // and shots need none.
    const struct {
        QString command;
        bool bestParts;
        bool split;
    } cases[] = {
        {u"нарежь лучшие куски"_s, true, false},
        {u"разрежь видео на куски"_s, false, true},
        {u"разрежь на куски"_s, false, false},
        {u"раздели ролик по сценам"_s, false, true},
        {u"split into shots"_s, false, true},
        {u"split the clip into parts"_s, false, true},
    };
    // Both readers see the same command, which shows that "нарежь лучшие куски" is claimed by the
    // best parts and not by the split as well.
    for (const auto& entry : cases) {
        EXPECT_EQ(bestPartsPattern().matches(entry.command), entry.bestParts) << entry.command.toStdString();
        EXPECT_EQ(asksToSplitVideo(entry.command), entry.split) << entry.command.toStdString();
    }
}

} // namespace
} // namespace tarnwick::Agent
