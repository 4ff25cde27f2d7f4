/*
 * Checks the helpers that word, sort and relay things for the video steps. The text helpers and
 * the choice of frames are compared directly. The captioner is a coroutine that test::runTask
 * drives to its end, and the progress relay is tried with a real second thread while the test
 * turns the event queue by hand.
 */
#include "agent/run/VideoHelpers.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

QList<QUrl> files(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

TEST(VideoHelpersTest, TheNoteFollowsAnEmDashUntrimmed)
{
    // The note's own spaces are kept, so three follow the dash: one from the helper and two from
    // the note.
    EXPECT_EQ(noteSuffix(u"  sound only "_s), u" —   sound only "_s);
}

TEST(VideoHelpersTest, TheFolderPhraseNamesTheFolderThatHoldsTheFileAndTheRootAsASlash)
{
    EXPECT_EQ(inFolderPhrase(QUrl::fromLocalFile(u"/work/talk clips/1.mp4"_s)), u" in “talk clips”"_s);
    // The root folder has an empty name, so a slash stands in for it.
    EXPECT_EQ(inFolderPhrase(QUrl::fromLocalFile(u"/clip.mp4"_s)), u" in “/”"_s);
}

TEST(VideoHelpersTest, OnlyLowerCaseJpgPicturesOtherThanTheSheetAreFrames)
{
    EXPECT_TRUE(storyboardFramePictures({}).isEmpty());
    EXPECT_TRUE(storyboardFramePictures(files({u"/s/storyboard.jpg"_s, u"/s/storyboard.txt"_s})).isEmpty());
    // Two of six pass, in their given order. The sheet itself, the upper-case JPG, the jpeg suffix
    // and the text file drop out.
    EXPECT_EQ(storyboardFramePictures(files({u"/s/storyboard.jpg"_s, u"/s/01 — 00m00s.jpg"_s, u"/s/02.JPG"_s,
                                             u"/s/03.jpeg"_s, u"/s/04 — 00m09s.jpg"_s, u"/s/storyboard.txt"_s})),
              files({u"/s/01 — 00m00s.jpg"_s, u"/s/04 — 00m09s.jpg"_s}));
}

TEST(VideoHelpersTest, TheShotsRemarkIsSingularOnlyForOne)
{
    EXPECT_EQ(shotsRemark(1), u" (1 shot)"_s);
    EXPECT_EQ(shotsRemark(0), u" (0 shots)"_s);
    EXPECT_EQ(shotsRemark(12), u" (12 shots)"_s);
}

TEST(VideoHelpersTest, ACaptionIsTheSeersDescriptionAnEmptyOneIncludedAndNoneWithoutAnAnswer)
{
    QList<VisionLM::Languages> asked;
    // Three kinds of answer: none at all, a description with an empty text, and a full one. The
    // languages of each call are noted for the checks at the end.
    const Tools::Describer seer = [&asked](QUrl frame,
                                           VisionLM::Languages languages) -> QCoro::Task<std::optional<VisionDescription>> {
        asked.append(languages);
        if (frame.fileName() == u"dark.jpg"_s)
            co_return std::nullopt;
        if (frame.fileName() == u"blank.jpg"_s)
            co_return VisionDescription{u"blank"_s, QString(), {}};
        co_return VisionDescription{u"beach"_s, u"A beach at dusk"_s, {u"sea"_s}};
    };
    VisionLM::Languages languages{u"de"_s, u"fr"_s};
    const FrameCaptioner caption = frameCaptioner(seer, languages);
    languages.text = u"it"_s;  // the captioner kept the languages of its making
    EXPECT_EQ(test::runTask(caption(QUrl::fromLocalFile(u"/s/01.jpg"_s))), std::optional(u"A beach at dusk"_s));
    const std::optional<QString> blank = test::runTask(caption(QUrl::fromLocalFile(u"/s/blank.jpg"_s)));
    // An empty caption is still an answer and must not turn into “none”.
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->isEmpty());
    EXPECT_FALSE(test::runTask(caption(QUrl::fromLocalFile(u"/s/dark.jpg"_s))));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].name, u"de"_s);
    // Still “fr”, although the variable was changed to “it” before the first call.
    EXPECT_EQ(asked[0].text, u"fr"_s);
}

TEST(VideoHelpersTest, ProgressFromAnotherThreadReturnsAtOnceAndArrivesOnTheMainThreadInOrder)
{
    QStringList shown;
    bool onMainThread = true;
    QThread* const main = QThread::currentThread();
    const auto relay = mainThreadProgress([&](const QString& text) {
        shown.append(text);
        // Once false it stays false, so a single delivery on the wrong thread is enough to fail
        // the test.
        onMainThread = onMainThread && QThread::currentThread() == main;
    });
    // The main thread waits in join() and turns no queue meanwhile. A relay that waited for its
    // text to be shown would therefore hang here.
    std::thread worker([&] {
        relay(u"Transcribing…"_s);
        relay(u"Reading…"_s);
    });
    worker.join();
    // Nothing is shown until the main thread turns its queue.
    EXPECT_TRUE(shown.isEmpty());
    // Both texts are delivered here, while the locals that the relay's callback refers to still
    // exist.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (QStringList{u"Transcribing…"_s, u"Reading…"_s}));
    EXPECT_TRUE(onMainThread);
}

} // namespace
} // namespace tarnwick::Agent
