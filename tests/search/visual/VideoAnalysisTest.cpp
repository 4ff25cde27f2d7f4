/*
 * Checks how a video becomes a VisualAsset, first through sampleTimes and VideoEvidence with plain
 * numbers, then through analyzeVideo on clips that ffmpeg makes in a temporary folder. The clip
 * tests hand in their own shot source and classifier, so the sampled times, labels and colour
 * shares can be worked out from the clip by hand. The classifier counts the frames it is shown,
 * and that count tells how many frames were sampled.
 */
#include "search/visual/VideoAnalysis.h"

#include "platform/files/NativePath.h"
#include "search/visual/AnalysisFixtures.h"
#include "search/visual/VisualAnalysis.h"
#include "search/visual/VisualAnalysisFailure.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::VisualAnalysis {
namespace {

using namespace Qt::StringLiterals;
using Label = VisualAsset::Label;
using Swatch = VisualAsset::Swatch;
using TextBox = VisualAsset::TextBox;
using testing::DoubleNear;
using testing::ElementsAre;

// Shots the test decides.
class FixedShots final : public ShotSource {
public:
    // An absent list and an empty one stay distinct here, so a test can hand over either.
    explicit FixedShots(std::optional<QList<Shot>> shots) : shots_(std::move(shots)) {}
    std::optional<QList<Shot>> analysis(const QByteArray&) const override { return shots_; }

private:
    std::optional<QList<Shot>> shots_;
};

// One label: the name of the colour in the middle of the frame.
QList<Label> middleColour(const QImage& frame)
{
    // The confidence is the same 0.6 for every frame, so equal labels tie, and the tests can see
    // which frame's time is kept on a tie.
    const QColor colour = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    return {{colorName(colour.redF(), colour.greenF(), colour.blueF()), 0.6}};
}

class VideoAnalysisTest : public test::TempFolderTest {
protected:
    // A failed ffmpeg run is recorded but does not stop the test, which goes on with the URL of a
    // file that may not exist.
    QUrl video(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    // Four seconds of red, then eight of blue.
    QUrl redThenBlue()
    {
        // The concat filter puts the inputs end to end: red fills 0 to 4 s, blue 4 to 12 s. The
        // expected times and shares below rest on these lengths.
        return video(u"red-blue.mp4"_s, {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=10:d=4", "-f", "lavfi", "-i",
                                          "color=c=blue:s=160x90:r=10:d=8", "-filter_complex", "concat=n=2",
                                          "-pix_fmt", "yuv420p"});
    }

    // The services share the fixture's classifier, so a test can read its count after the
    // analysis.
    Services with(std::optional<QList<ShotSource::Shot>> shots)
    {
        return {classifier, std::make_shared<FixedShots>(std::move(shots))};
    }

    // Only a Failure is turned into its reason; another exception leaves the helper and fails the
    // test. When nothing is thrown, the failure is recorded first and the returned reason merely
    // fills the return type.
    static Failure::Reason failureOf(const std::function<void()>& analysis)
    {
        try {
            analysis();
        } catch (const Failure& failure) {
            return failure.reason();
        }
        ADD_FAILURE() << "no failure";
        return Failure::Reason::noSuchFile;
    }

    // GoogleTest builds a new fixture for each test, so the count does not carry over from one
    // test to the next.
    const std::shared_ptr<test::ExactClassifier> classifier = std::make_shared<test::ExactClassifier>(middleColour);
};

TEST(VideoSampleTimesTest, EvenTimesStartEarlyAndAreAtLeastTwoSecondsApart)
{
    // 100 s over 40 frames gives steps of 2.5 s, and the last time is 0.5 + 39 × 2.5 = 98.
    const QList<double> hundred = sampleTimes(40, 100);
    ASSERT_EQ(hundred.size(), 40);
    for (qsizetype index = 0; index < hundred.size(); ++index)
        EXPECT_DOUBLE_EQ(hundred[index], 0.5 + 2.5 * double(index));
    EXPECT_DOUBLE_EQ(hundred.last(), 98.0);
    // 10 s over 40 frames would be 0.25 s apart, so the two-second minimum takes over and fewer
    // times come back; the next one, 10.5, would lie past the end.
    EXPECT_THAT(sampleTimes(40, 10), ElementsAre(0.5, 2.5, 4.5, 6.5, 8.5));
    // A very short video is sampled at its middle, 0.6 / 2 = 0.3, and not at 0.5.
    EXPECT_THAT(sampleTimes(40, 0.6), ElementsAre(0.3));
    // A length that is zero, negative or no number still gives one time, the very start, so there
    // is a frame to try.
    for (const double none : {0.0, -3.0, std::nan("")})
        EXPECT_THAT(sampleTimes(40, none), ElementsAre(0.0)) << none;
}

TEST(VideoEvidenceTest, AnEqualLineNearbyIsKeptOnceAndOneFurtherAwayAgain)
{
    const TextBox title{u"GRAND OPENING"_s, 0.3, 0.4, 0.4, 0.1, std::nullopt};
    TextBox higher = title;
    // y grows upwards, so adding to it moves the box higher. A shift of 0.2 counts as another
    // place, while the 0.09 below still counts as the same one.
    higher.y += 0.2;
    TextBox nudged = title;
    nudged.x += 0.09;
    TextBox other = title;
    other.text = u"GRAND OPENING!"_s;
    VideoEvidence evidence;
    evidence.add(2, {}, {title}, {});
    evidence.add(8, {}, {nudged}, {});
    // Of these three only the last two are new: title matches the line kept from 2 s, higher is
    // too far off, and other differs by one character though it sits in the same place.
    evidence.add(14, {}, {title, higher, other}, {});
    ASSERT_EQ(evidence.text().size(), 3);
    EXPECT_EQ(evidence.text()[0].time, 2.0);
    // The first box stays as it was; the nudged one at x = 0.39 does not replace it.
    EXPECT_EQ(evidence.text()[0].x, 0.3);
    EXPECT_EQ(evidence.text()[1].time, 14.0);
    EXPECT_DOUBLE_EQ(evidence.text()[1].y, 0.6);
    EXPECT_EQ(evidence.text()[2].text, u"GRAND OPENING!"_s);
}

TEST(VideoEvidenceTest, EachLabelKeepsItsBestConfidenceAndItsTime)
{
    VideoEvidence evidence;
    evidence.add(3, {{u"dog"_s, 0.4}, {u"sky"_s, 0.9}}, {}, {});
    // The dog rises from 0.4 to 0.7 and takes the new time, 20. The sky only equals its 0.9, so it
    // keeps 3.
    evidence.add(20, {{u"dog"_s, 0.7}, {u"sky"_s, 0.9}}, {}, {});
    evidence.add(25, {{u"dog"_s, 0.5}}, {}, {});
    EXPECT_EQ(evidence.labels(), (QList<Label>{{u"sky"_s, 0.9}, {u"dog"_s, 0.7}}));
    EXPECT_EQ(evidence.labelTimes(), (QMap<QString, double>{{u"dog"_s, 20}, {u"sky"_s, 3}}));

    // Beyond forty names the labels stop; their times do not.
    VideoEvidence many;
    QList<Label> labels;
    // Confidences climb from 0.10 to 0.54, so the strongest label is added last and must still
    // come out first.
    for (int index = 0; index < 45; ++index)
        labels.append({u"label%1"_s.arg(index), 0.1 + index / 100.0});
    many.add(1, labels, {}, {});
    ASSERT_EQ(many.labels().size(), 40);
    EXPECT_EQ(many.labels().first().name, u"label44"_s);
    EXPECT_EQ(many.labelTimes().size(), 45);
}

TEST(VideoEvidenceTest, ColourSharesAreDividedByTheDecodedFrames)
{
    // Two decoded frames of four asked for: the two that failed add nothing.
    VideoEvidence evidence;
    evidence.add(1, {}, {}, {{u"#0000FF"_s, 0.5, u"blue"_s}, {u"#FFFFFF"_s, 0.5, u"white"_s}});
    // Swatches are joined by name, not by hex: blue is (0.5 + 0.3) / 2 = 0.4, black 0.7 / 2 =
    // 0.35, white 0.5 / 2 = 0.25. Blue shows the hex of the frame where it had the larger share,
    // which is also the first.
    evidence.add(2, {}, {}, {{u"#1010EE"_s, 0.3, u"blue"_s}, {u"#000000"_s, 0.7, u"black"_s}});
    EXPECT_EQ(evidence.decodedFrames(), 2);
    const QList<Swatch> colors = evidence.colors();
    ASSERT_EQ(colors.size(), 3);
    EXPECT_EQ(colors[0].name, u"blue"_s);
    EXPECT_EQ(colors[0].hex, u"#0000FF"_s);
    EXPECT_DOUBLE_EQ(colors[0].share, 0.4);
    EXPECT_DOUBLE_EQ(colors[1].share, 0.35);
    EXPECT_DOUBLE_EQ(colors[2].share, 0.25);

    // Four decoded frames of which two show the blue: 0.2.
    VideoEvidence four;
    four.add(1, {}, {}, {{u"#0000FF"_s, 0.5, u"blue"_s}});
    four.add(2, {}, {}, {{u"#0000FF"_s, 0.3, u"blue"_s}});
    // A frame without swatches still counts as decoded, so the sum 0.8 is divided by 4.
    four.add(3, {}, {}, {});
    four.add(4, {}, {}, {});
    EXPECT_DOUBLE_EQ(four.colors().first().share, 0.2);
    // With no frames at all the list is empty, so no share is divided by zero.
    EXPECT_TRUE(VideoEvidence().colors().isEmpty());
}

TEST_F(VideoAnalysisTest, FramesAreTakenInsideTheShots)
{
    const QUrl file = redThenBlue();
    // One frame is taken from the middle of each shot: (0 + 4) / 2 = 2 s and (4 + 12) / 2 = 8 s.
    const VisualAsset asset = analyzeVideo(file, with(QList<ShotSource::Shot>{{0, 4}, {4, 12}}));
    EXPECT_EQ(classifier->seen, 2);
    ASSERT_TRUE(asset.duration);
    EXPECT_NEAR(*asset.duration, 12, 0.1);
    EXPECT_EQ(asset.width, 160);
    EXPECT_EQ(asset.height, 90);
    // Both confidences are equal, and the label seen first is listed first.
    EXPECT_EQ(asset.labels, (QList<Label>{{u"red"_s, 0.6}, {u"blue"_s, 0.6}}));
    EXPECT_EQ(asset.labelTimes, (QMap<QString, double>{{u"red"_s, 2}, {u"blue"_s, 8}}));
    ASSERT_EQ(asset.colors.size(), 2);
    EXPECT_DOUBLE_EQ(asset.colors[0].share, 0.5);
    EXPECT_DOUBLE_EQ(asset.colors[1].share, 0.5);
    EXPECT_FALSE(asset.lowRes);
    EXPECT_GT(asset.size, 0);
}

TEST_F(VideoAnalysisTest, WithoutShotsFramesAreTakenEvenly)
{
    const QUrl file = redThenBlue();
    for (const std::optional<QList<ShotSource::Shot>>& none :
         {std::optional<QList<ShotSource::Shot>>(), std::optional(QList<ShotSource::Shot>{})}) {
        // Both rounds use the same classifier, so its count has to start again.
        classifier->seen = 0;
        const VisualAsset asset = analyzeVideo(file, with(none));
        // 0.5, 2.5, … 10.5: the first equal confidence keeps its time.
        EXPECT_EQ(classifier->seen, 6);
        EXPECT_EQ(asset.labelTimes, (QMap<QString, double>{{u"red"_s, 0.5}, {u"blue"_s, 4.5}}));
        ASSERT_EQ(asset.colors.size(), 2);
        // Red is seen at 0.5 and 2.5, blue at 4.5, 6.5, 8.5 and 10.5, so blue has four frames of
        // six and leads.
        EXPECT_EQ(asset.colors[0].name, u"blue"_s);
        EXPECT_NEAR(asset.colors[0].share, 4.0 / 6, 1e-9);
    }
}

TEST_F(VideoAnalysisTest, ATitleIsReadOnceWithTheTimeItFirstShowed)
{
    // The words stay in one place all along, and show once more a fifth of
    // the frame higher from 13 s on.
    const QString font = u"fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:fontsize=56:fontcolor=black"_s;
    // drawtext counts y in pixels from the top, so the second title is (220 − 148) / 360 = 0.2 of
    // the frame higher.
    const QUrl file = video(
        u"title.mp4"_s,
        {"-f", "lavfi", "-i", "color=c=white:s=640x360:r=10:d=16", "-vf",
         "drawtext=" + font + ":text='GRAND OPENING':x=60:y=220,drawtext=" + font
             + ":text='GRAND OPENING':x=60:y=148:enable='gte(t,13)'",
         "-pix_fmt", "yuv420p"});
    const auto nothing = std::make_shared<test::ExactClassifier>(QList<Label>{});
    // The shot middles are 2, 8 and 14 s. The lower title is found at 2 and not kept again; the
    // higher one is first met at 14, as it appears at 13.
    const VisualAsset asset =
        analyzeVideo(file, {nothing, std::make_shared<FixedShots>(QList<ShotSource::Shot>{{0, 4}, {4, 12}, {12, 16}})});
    QList<std::pair<QString, double>> read;
    // A line without a time shows up as -1 in the comparison.
    for (const TextBox& line : asset.text)
        read.append({line.text, line.time.value_or(-1)});
    EXPECT_EQ(read, (QList<std::pair<QString, double>>{{u"GRAND OPENING"_s, 2}, {u"GRAND OPENING"_s, 14}}));
    ASSERT_EQ(asset.text.size(), 2);
    EXPECT_NEAR(asset.text[1].y - asset.text[0].y, 0.2, 0.03);
}

TEST_F(VideoAnalysisTest, AQuarterTurnIsRecordedUpright)
{
    const QUrl wide = video(u"wide.mp4"_s, {"-f", "lavfi", "-i", "testsrc=size=1920x1080:duration=1:rate=5",
                                            "-pix_fmt", "yuv420p"});
    // The stream is copied and only a rotation tag is added, so the coded frames stay 1920 × 1080
    // and the swapped size must come from the tag.
    const QUrl turned = video(u"phone.mp4"_s, {"-i", localPath(wide), "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const VisualAsset asset = analyzeVideo(turned, with(std::nullopt));
    EXPECT_EQ(asset.width, 1080);
    EXPECT_EQ(asset.height, 1920);
}

TEST_F(VideoAnalysisTest, WhatHoldsNoDecodableFrameFails)
{
    const QUrl sound =
        video(u"sound.mp4"_s, {"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "aac"});
    const QUrl text = fileURL(temp.file(u"notes.mov"_s, "not a video"));
    // The index at the front, most of the frames cut off after it.
    const QUrl whole = video(u"whole.mp4"_s, {"-f", "lavfi", "-i", "testsrc=size=320x180:duration=4:rate=10",
                                              "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
    QFile source(localPath(whole));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const qsizetype media = bytes.indexOf("mdat");
    ASSERT_GT(media, 0);
    // The cut comes right after the four letters of the media box's name, so the index is still
    // there but no frame data follows it.
    const QUrl cut = fileURL(temp.file(u"cut.mp4"_s, bytes.left(media + 4)));
    for (const QUrl& file : {sound, text, cut}) {
        EXPECT_EQ(failureOf([&] { analyzeVideo(file, with(std::nullopt)); }), Failure::Reason::corruptFile)
            << file.toString().toStdString();
    }
    // None of the three files gets as far as the classifier.
    EXPECT_EQ(classifier->seen, 0);
}

} // namespace
} // namespace tarnwick::VisualAnalysis
