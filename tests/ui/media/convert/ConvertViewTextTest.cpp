/*
 * Checks the words and colours of the convert sheet, from format labels to the status word. The
 * first tests pass plain values to the ConvertViewText functions and need neither files nor an
 * event loop. The later ones, on ConvertViewTextTest, build a sheet model over small temporary
 * files, change its format, destination or run, and read the text again. Destination checks and
 * runs finish through the event loop, so settle, start or finish has to come before the text is
 * read.
 */
#include "ui/media/convert/ConvertViewText.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/SignalColors.h"

#include "ConvertViewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using ConvertViewTextTest = test::ConvertModelTest;
using F = MediaConvert::VideoFormat;

// Nothing is created on disk, so what the functions say about these files can come from their
// names alone.
QList<QUrl> urls(const QStringList& names)
{
    QList<QUrl> made;
    for (const QString& name : names)
        made.append(QUrl::fromLocalFile(u"/in/"_s + name));
    return made;
}

TEST(ConvertViewText, TheSourceLabelNamesTheOneSharedExtension)
{
    // Case is ignored and a lone jpeg reads JPG, yet jpeg beside jpg is MIX: files are compared by
    // the extension they carry, not by the label it would give. A name without an extension gives
    // MIX even when it stands alone, and an empty list gives a dash.
    const struct {
        QStringList names;
        QString label;
    } cases[] = {
        {{}, u"—"_s},
        {{u"a.png"_s, u"b.png"_s}, u"PNG"_s},
        {{u"a.jpeg"_s}, u"JPG"_s},
        {{u"a.JPEG"_s, u"b.jpeg"_s}, u"JPG"_s},
        {{u"a.jpeg"_s, u"b.jpg"_s}, u"MIX"_s},
        {{u"a.png"_s, u"b.tif"_s}, u"MIX"_s},
        {{u"README"_s, u"Makefile"_s}, u"MIX"_s},
        {{u"README"_s}, u"MIX"_s},
    };
    for (const auto& [names, label] : cases)
        EXPECT_EQ(ConvertViewText::sourceLabel(urls(names)), label) << names.join(u' ').toStdString();
}

TEST(ConvertViewText, VideoTargetsNameTheirCodec)
{
    // Several formats may share a caption: mp4H264 and m4v both name their codec, while the frame
    // formats differ only in the output label.
    const struct {
        F format;
        QString caption;
    } cases[] = {
        {F::mp4H264, u"H.264"_s},   {F::m4v, u"H.264"_s},           {F::movHEVC, u"HEVC"_s},
        {F::movProRes422, u"PRORES 422"_s}, {F::movProRes4444, u"PRORES 4444"_s}, {F::gif, u"ANIMATED"_s},
        {F::audioOnly, u"SOUND ONLY"_s}, {F::mp3, u"SOUND ONLY"_s}, {F::pngFrames, u"FRAME SEQUENCE"_s},
        {F::jp2Frames, u"FRAME SEQUENCE"_s}, {F::subtitles, u"SUBTITLES"_s},
    };
    for (const auto& [format, caption] : cases)
        EXPECT_EQ(ConvertViewText::videoCaption(format), caption) << format.rawValue().toStdString();
}

TEST(ConvertViewText, TheIdleLineCountsFilesWithAtLeastTwoDigits)
{
    // Two digits are a minimum width, so 120 is not cut. Only a count of one takes the singular;
    // zero reads FILES.
    EXPECT_EQ(ConvertViewText::idleText(1, u"READY"_s), u"01 FILE / READY"_s);
    EXPECT_EQ(ConvertViewText::idleText(3, u"READY"_s), u"03 FILES / READY"_s);
    EXPECT_EQ(ConvertViewText::idleText(120, u"READY"_s), u"120 FILES / READY"_s);
    EXPECT_EQ(ConvertViewText::idleText(0, u"WAITING"_s), u"00 FILES / WAITING"_s);
    // The eyebrow pads to three digits instead of two, and 1234 again passes through whole.
    EXPECT_EQ(ConvertViewText::eyebrow(0), u"CONVERSION / 000"_s);
    EXPECT_EQ(ConvertViewText::eyebrow(7), u"CONVERSION / 007"_s);
    EXPECT_EQ(ConvertViewText::eyebrow(1234), u"CONVERSION / 1234"_s);
}

TEST(ConvertViewText, ButtonTitlesFollowTheRun)
{
    EXPECT_EQ(ConvertViewText::convertTitle(ConvertGroup::images, true), u"Make PDF"_s);
    EXPECT_EQ(ConvertViewText::convertTitle(ConvertGroup::images, false), u"Convert"_s);
    EXPECT_EQ(ConvertViewText::convertTitle(ConvertGroup::video, true), u"Convert"_s) << "the switch left on";
    // The first flag wins: with both set the button reads Stop. With it off, the second flag
    // chooses between Close and Cancel.
    EXPECT_EQ(ConvertViewText::secondaryTitle(true, true), u"Stop"_s);
    EXPECT_EQ(ConvertViewText::secondaryTitle(false, true), u"Close"_s);
    EXPECT_EQ(ConvertViewText::secondaryTitle(false, false), u"Cancel"_s);
    EXPECT_EQ(ConvertViewText::convertingText(QUrl::fromLocalFile(u"/in/a b.png"_s)), u"Converting a b.png…"_s);
    // Without a current file the name drops out but the space before the ellipsis stays.
    EXPECT_EQ(ConvertViewText::convertingText(std::nullopt), u"Converting …"_s);
}

TEST(ConvertViewText, TheCombineNoteCountsPagesOnlyWhileOn)
{
    EXPECT_EQ(ConvertViewText::combineNote(true, 1), u"1 page · one per image, sized by its dpi"_s);
    EXPECT_EQ(ConvertViewText::combineNote(true, 3), u"3 pages · one per image, sized by its dpi"_s);
    // Off means no note at all, not an empty one, however many images there are.
    EXPECT_EQ(ConvertViewText::combineNote(false, 3), std::nullopt);
    EXPECT_EQ(ConvertViewText::groupSegment(ConvertGroup::images, 3), u"Images · 3"_s);
    EXPECT_EQ(ConvertViewText::groupSegment(ConvertGroup::video, 1), u"Video · 1"_s);
}

TEST(ConvertViewText, TheDetailsLineOfOneFileOrSeveral)
{
    const QList<QUrl> one{QUrl::fromLocalFile(u"/work/shots/a.png"_s)};
    EXPECT_EQ(ConvertViewText::sourceDetails(one, std::nullopt, 0), u"shots"_s) << "details not known yet";
    EXPECT_EQ(ConvertViewText::sourceDetails(one, u"PNG · 10 × 20"_s, 0), u"PNG · 10 × 20 · shots"_s);
    const QList<QUrl> two{QUrl::fromLocalFile(u"/work/shots/a.png"_s), QUrl::fromLocalFile(u"/else/b.png"_s)};
    // With several files the folder shown is that of the first, so /else is not mentioned.
    EXPECT_EQ(ConvertViewText::sourceDetails(two, std::nullopt, 0), u"0 B total · shots"_s);
    // Sizes use decimal units: 1500 / 1000 gives 1.5 KB, where units of 1024 would give a smaller
    // figure.
    EXPECT_EQ(ConvertViewText::sourceDetails(two, std::nullopt, 1500), u"1.5 KB total · shots"_s);
    EXPECT_EQ(ConvertViewText::sourceDetails({}, std::nullopt, 0), QString());
    EXPECT_EQ(ConvertViewText::sourceTitle(ConvertGroup::images, one), u"a.png"_s);
    EXPECT_EQ(ConvertViewText::sourceTitle(ConvertGroup::images, two), u"2 images"_s);
    EXPECT_EQ(ConvertViewText::sourceTitle(ConvertGroup::images, {}), u"0 images"_s);
    EXPECT_EQ(ConvertViewText::sourceCaption(12'400'000), u"SOURCE / 12.4 MB"_s);
    EXPECT_EQ(ConvertViewText::sourceCaption(0), u"SOURCE / 0 B"_s);
}

TEST_F(ConvertViewTextTest, TheOutputLabelFollowsTheTarget)
{
    const auto sheet = model({u"a.png"_s, u"b.png"_s});
    sheet->pickImageFormat(ImageFormat::jpeg);
    EXPECT_EQ(ConvertViewText::outputLabel(*sheet), u"JPG"_s);
    EXPECT_EQ(ConvertViewText::outputCaption(*sheet), u"OUTPUT FORMAT"_s);
    // The PDF switch takes precedence over the JPEG picked above, and the caption stays the same.
    sheet->setImageToPDF(true);
    EXPECT_EQ(ConvertViewText::outputLabel(*sheet), u"PDF"_s);
    EXPECT_EQ(ConvertViewText::outputCaption(*sheet), u"OUTPUT FORMAT"_s);

    const auto clips = model({u"a.mov"_s});
    const struct {
        F format;
        QString label;
    } videos[] = {{F::movProRes4444, u"MOV"_s}, {F::audioOnly, u"AAC"_s}, {F::pngFrames, u"PNG"_s},
                  {F::subtitles, u"SRT"_s}, {F::mp4H264, u"MP4"_s}};
    // The label names the file type written, not the codec: ProRes 4444 is MOV, and a frame
    // sequence is labelled by its single frames.
    for (const auto& [format, label] : videos) {
        clips->setVideoFormat(format);
        EXPECT_EQ(ConvertViewText::outputLabel(*clips), label) << format.rawValue().toStdString();
    }
}

TEST_F(ConvertViewTextTest, TheStatusWordFollowsTheFilesTheDestinationAndTheRun)
{
    const auto empty = model({});
    EXPECT_EQ(ConvertViewText::statusWord(*empty), u"WAITING"_s);
    EXPECT_EQ(ConvertViewText::statusColor(*empty), Theme::textDim().resolve());

    const auto sheet = model({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"READY"_s);
    // The custom destination has no folder yet, so its check ends in a problem. The word may be
    // read only after settle, since the check runs on past this call.
    sheet->setDestination(ConvertSheetModel::Destination::custom);
    settle(*sheet);
    ASSERT_TRUE(sheet->destinationProblem());
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"WAITING"_s) << "no folder chosen";
    sheet->setDestination(ConvertSheetModel::Destination::sameFolder);
    settle(*sheet);
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"READY"_s);
}

TEST_F(ConvertViewTextTest, WhileRunningTheWordIsTheRoundedProgress)
{
    QStringList names;
    for (int index = 0; index < 8; ++index)
        names.append(u"p%1.png"_s.arg(index));
    const auto sheet = model(names);
    // Must come before start: the engines let everything through by default, and the run could be
    // over before the first reading.
    engines.hold();
    start(*sheet);
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"0 %"_s);
    EXPECT_EQ(ConvertViewText::statusColor(*sheet), signalOrange());
    // Lets exactly one file pass, because hold set the allowance to the number already started.
    // The other seven keep waiting, which pins progress at 1/8.
    engines.release(1);
    ASSERT_TRUE(test::spinUntil([&] { return sheet->job().overall() > 0; }));
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"13 %"_s) << "one of eight is 12.5, rounded up";
    // More than the seven files left, so no engine is still waiting when finish spins for the end
    // of the run.
    engines.release(100);
    finish(*sheet);
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"DONE"_s);
    EXPECT_EQ(ConvertViewText::statusColor(*sheet), Theme::textDim().resolve()) << "outputs keep the dim colour";
}

TEST_F(ConvertViewTextTest, FailuresCountInTheDangerColour)
{
    // The engines throw for names starting with "bad", so this run gives two failures and one
    // output without any damaged image.
    const auto sheet = model({u"bad1.png"_s, u"bad2.png"_s, u"good.png"_s});
    start(*sheet);
    finish(*sheet);
    ASSERT_EQ(sheet->job().outputs().size(), 1);
    // Failures take precedence over DONE even though one file was written.
    EXPECT_EQ(ConvertViewText::statusWord(*sheet), u"FAILED 2"_s);
    EXPECT_EQ(ConvertViewText::statusColor(*sheet), Theme::danger());
}

} // namespace
} // namespace tarnwick
