/*
 * Checks which targets the sheet offers for a set of files, which one is selected, and how options
 * and the last target pass to and from ConvertMemory. No conversion is run. The files hold a
 * single byte, so the lists follow from the names, the group, the encoder lookup and what a test
 * sets by hand, such as silent videos. Tests read the choices as ids through idsOf() and
 * selectedOf(), and ask the model for them again after changing it.
 */
#include "media/convert/ConvertSheetModel.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;
using Group = ConvertGroup;
using VideoFormat = MediaConvert::VideoFormat;

// Keeps the order of the choices, so tests can check position as well as presence.
QStringList idsOf(const QList<ConvertChoice>& choices)
{
    QStringList ids;
    for (const ConvertChoice& choice : choices)
        ids.append(choice.id);
    return ids;
}

// Collects every selected id instead of stopping at the first, so comparing with a list of one
// also proves that nothing else is selected.
QStringList selectedOf(const QList<ConvertChoice>& choices)
{
    QStringList ids;
    for (const ConvertChoice& choice : choices) {
        if (choice.selected)
            ids.append(choice.id);
    }
    return ids;
}

class ConvertChoicesTest : public test::TempFolderTest {
protected:
    // A sheet over `names` in the group, with or without an MP3 encoder.
    std::unique_ptr<ConvertSheetModel> sheet(Group group, const QStringList& names, bool mp3 = true)
    {
        // The two cases use different folders because one test may build both kinds of sheet; an
        // ffmpeg left by an earlier call must not turn up in the sheet without an encoder.
        const QString tools = temp.folder(mp3 ? u"tools"_s : u"no-tools"_s);
        if (mp3) {
            const QString ffmpeg = temp.file(u"tools/ffmpeg"_s, "#!/bin/sh\n");
            // The stub has to be executable to pass as a program. setPermissions() replaces the
            // whole set, so the read permission is named as well.
            QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::ExeOwner);
        }
        auto made = std::make_unique<ConvertSheetModel>(ConvertHost{}, ConversionJob::Engines::standard(),
                                                        QStringList{tools}, &defaults);
        files.clear();
        for (const QString& name : names)
            files.append(fileURL(temp.file(u"in/"_s + name, "x")));
        made->takeIn(files);
        made->setGroup(group);
        // Sorting and the encoder lookup can end after setGroup() returns. Choices read too early
        // could lack mp3 even though the stub is there.
        EXPECT_TRUE(spinUntil([&] { return !made->sorting() && !made->lookingForEncoder(); }));
        return made;
    }

    // Shared by all sheets of one test, so a target remembered earlier in the test can reach a
    // sheet built later.
    Defaults defaults{temp / u"defaults.json"_s};
    QList<QUrl> files;
};

TEST_F(ConvertChoicesTest, TheFormatEveryPictureHasIsLeftOut)
{
    // jpg, JPG and jpeg count as one format, so the whole set is JPEG already and that target
    // goes. In the mixed set below, jpeg is still of use to b.png and png to a.jpg, so both stay.
    const auto jpegs = sheet(Group::images, {u"a.jpg"_s, u"b.JPG"_s, u"c.jpeg"_s});
    const QStringList ids = idsOf(jpegs->choices());
    EXPECT_FALSE(ids.contains(u"jpeg"_s));
    EXPECT_EQ(ids.mid(0, 3), (QStringList{u"png"_s, u"webp"_s, u"tiff"_s}));
    EXPECT_TRUE(ids.contains(u"eps"_s));

    const auto mixed = sheet(Group::images, {u"a.jpg"_s, u"b.png"_s});
    EXPECT_EQ(idsOf(mixed->choices()).mid(0, 4), (QStringList{u"jpeg"_s, u"png"_s, u"webp"_s, u"tiff"_s}));
    EXPECT_EQ(mixed->choices()[0].title, u"JPEG"_s);
    EXPECT_EQ(mixed->choices()[0].subtitle, u"Smaller files"_s);
}

TEST_F(ConvertChoicesTest, OnePDFSelectsNoPictureFormatUntilOneIsPicked)
{
    const auto images = sheet(Group::images, {u"a.png"_s, u"b.png"_s});
    // One PDF and a picture format exclude each other: while the PDF is on no format reads as
    // selected, and picking a format turns it off.
    images->setImageToPDF(true);
    EXPECT_TRUE(selectedOf(images->choices()).isEmpty());
    images->pickDefaultChoice();
    EXPECT_TRUE(images->imageToPDF()) << "the default pick leaves the one PDF alone";
    for (const ConvertChoice& choice : images->choices()) {
        if (choice.id == u"webp"_s)
            choice.pick();
    }
    EXPECT_FALSE(images->imageToPDF());
    EXPECT_EQ(selectedOf(images->choices()), QStringList{u"webp"_s});
}

TEST_F(ConvertChoicesTest, TilesKeepTheSelectedChoiceInView)
{
    // Makes choices with the ids 1 to count. A selected of 0 matches none of them.
    const auto choicesOf = [](int count, int selected) {
        QList<ConvertChoice> made;
        for (int at = 1; at <= count; ++at)
            made.append({QString::number(at), {}, {}, {}, at == selected, {}});
        return made;
    };
    struct Case {
        int count;
        int selected;
        QStringList tiles;
    };
    // There are at most four tiles, normally the first four. A selected choice further down takes
    // the fourth place: with 6 of 6 selected, 4 gives way and the tiles are 1, 2, 3, 6.
    const Case cases[] = {
        {6, 6, {u"1"_s, u"2"_s, u"3"_s, u"6"_s}},
        {6, 2, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {6, 0, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {4, 4, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {2, 1, {u"1"_s, u"2"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(tileChoices(choicesOf(c.count, c.selected))), c.tiles) << c.count << " " << c.selected;
}

TEST_F(ConvertChoicesTest, SoundTargetsGoWhenEveryVideoIsSilentOrNoEncoderIsThere)
{
    const auto videos = sheet(Group::video, {u"a.mp4"_s, u"b.mov"_s});
    const QStringList sound{u"audioOnly"_s, u"wav"_s, u"aiff"_s, u"mp3"_s};
    videos->setSilentVideos({files[0]});
    for (const QString& id : sound)
        EXPECT_TRUE(idsOf(videos->choices()).contains(id)) << "b.mov's sound is not known yet";
    // Now both files are known to be silent, so no sound target would have anything to write.
    videos->setSilentVideos({files[0], files[1]});
    for (const QString& id : sound)
        EXPECT_FALSE(idsOf(videos->choices()).contains(id)) << id.toStdString();
    // The exact count means that a new video target that needs no sound has to be reflected here.
    EXPECT_EQ(idsOf(videos->choices()).size(), 15);

    // The videos' own format drops out once both are known to be it.
    videos->setSilentVideos({});
    // Supplies by hand a format that cannot be read from a one-byte file. One known file of two is
    // not enough, as b.mov may hold something else.
    videos->setOwnVideo({{files[0], VideoFormat::mp4H264}});
    EXPECT_TRUE(idsOf(videos->choices()).contains(u"mp4H264"_s));
    videos->setOwnVideo({{files[0], VideoFormat::mp4H264}, {files[1], VideoFormat::mp4H264}});
    EXPECT_FALSE(idsOf(videos->choices()).contains(u"mp4H264"_s));

    // sheet() replaces files, so this has to come after the last use of files[0] and files[1]
    // above.
    const auto noEncoderVideo = sheet(Group::video, {u"a.mp4"_s}, false);
    EXPECT_FALSE(idsOf(noEncoderVideo->choices()).contains(u"mp3"_s));
    const auto noEncoderAudio = sheet(Group::audio, {u"a.wav"_s}, false);
    EXPECT_FALSE(idsOf(noEncoderAudio->choices()).contains(u"mp3"_s));
    const auto audio = sheet(Group::audio, {u"a.wav"_s});
    const QList<ConvertChoice> offered = audio->choices();
    EXPECT_TRUE(idsOf(offered).contains(u"mp3"_s));
    EXPECT_FALSE(idsOf(offered).contains(u"wav"_s)) << "the sound's own format";
    EXPECT_EQ(offered[0].title, u"AIFF"_s);
    EXPECT_EQ(offered[0].subtitle, u"Lossless"_s);
}

TEST_F(ConvertChoicesTest, SubtitleModelAndDocumentListsFollowTheirFiles)
{
    struct Case {
        Group group;
        QStringList names;
        QString left;  // the one id missing, or none
        qsizetype count;
    };
    // A target goes only when all the files have it already: smi and sami are one format, and ttf
    // and otf both count as desktop. The seven subtitle or model targets then become six, while a
    // mixed set keeps all seven.
    const Case cases[] = {
        {Group::subtitles, {u"a.smi"_s, u"b.sami"_s}, u"sami"_s, 6},
        {Group::subtitles, {u"a.srt"_s, u"b.vtt"_s}, {}, 7},
        {Group::models, {u"a.usdz"_s, u"b.USDZ"_s}, u"usdz"_s, 6},
        {Group::models, {u"a.obj"_s, u"b.fbx"_s}, {}, 7},
        {Group::fonts, {u"a.ttf"_s, u"b.otf"_s}, u"desktop"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u' ').toStdString());
        const auto model = sheet(c.group, c.names);
        const QStringList ids = idsOf(model->choices());
        EXPECT_EQ(ids.size(), c.count);
        if (!c.left.isEmpty()) {
            EXPECT_FALSE(ids.contains(c.left));
        }
    }
    // No document target is offered for a PDF and a Pages file together. With an empty list there
    // is no first choice to take, so the default pick must leave the format alone.
    const auto none = sheet(Group::documents, {u"a.pdf"_s, u"b.pages"_s});
    EXPECT_TRUE(none->choices().isEmpty());
    const DocumentConvert::Format before = none->documentFormat();
    none->pickDefaultChoice();
    EXPECT_EQ(none->documentFormat(), before);
}

TEST_F(ConvertChoicesTest, TheDefaultPickTakesTheFirstChoiceWhenNoneIsSelected)
{
    const auto models = sheet(Group::models, {u"a.usdz"_s});
    EXPECT_TRUE(selectedOf(models->choices()).isEmpty()) << "usdz, the start, is the files' own";
    // The starting format is not in the list, so the pick moves to the first choice that is, usdc.
    models->pickDefaultChoice();
    EXPECT_EQ(models->modelFormat(), ModelConvert::Format::usdc);
}

TEST_F(ConvertChoicesTest, OptionsRememberedWithATarget)
{
    struct Case {
        const char* what;
        std::function<void(ConvertSheetModel&)> set;
        Group group;
        QString file;
        QVariantMap stored;
    };
    // A target stores only the options it uses: mp3 a bitrate, flac a depth, PNG pages a dpi and
    // JPEG a quality. PDF documents and PNG pictures store none.
    const Case cases[] = {
        {"mp3", [](ConvertSheetModel& s) { s.setAudioFormat(MediaConvert::AudioFormat::mp3); }, Group::audio,
         u"a.wav"_s, {{u"bitrate"_s, 256000.0}}},
        {"flac",
         [](ConvertSheetModel& s) {
             s.setAudioFormat(MediaConvert::AudioFormat::flac);
             // A bitrate is set along with the depth to show that it is not stored for flac.
             s.setAudioOptions({256000, MediaConvert::AudioDepth::bits16});
         },
         Group::audio, u"a.wav"_s, {{u"depth"_s, 16.0}}},
        {"pdf", [](ConvertSheetModel& s) { s.setDocumentFormat(DocumentConvert::Format::pdf); }, Group::documents,
         u"a.docx"_s, {}},
        {"png pages", [](ConvertSheetModel& s) { s.setDocumentFormat(DocumentConvert::Format::png); },
         Group::documents, u"a.pdf"_s, {{u"dpi"_s, 150.0}}},
        {"jpeg", [](ConvertSheetModel& s) { s.pickImageFormat(ImageFormat::jpeg); }, Group::images, u"a.png"_s,
         {{u"quality"_s, 0.9}}},
        {"png", [](ConvertSheetModel& s) { s.pickImageFormat(ImageFormat::png); }, Group::images, u"a.jpg"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = sheet(c.group, {c.file});
        c.set(*model);
        EXPECT_EQ(model->rememberedSettings().dictionary(), c.stored);
    }
}

TEST_F(ConvertChoicesTest, RecallPicksAnOfferedTargetOncePerGroupAndAppliesItsOptions)
{
    // The paths need not exist, because the memory goes by group and extension. What is stored for
    // a.png is found for any PNG picture.
    const auto png = [](const QString& name) { return QList<QUrl>{QUrl::fromLocalFile(u"/x/"_s + name)}; };
    ConvertMemory::remember(u"png"_s, u"images"_s, [] {
        ConvertMemory::Settings settings;
        settings.quality = 0.5;
        return settings;
    }(), png(u"a.png"_s), defaults);
    const auto pngs = sheet(Group::images, {u"a.png"_s, u"b.png"_s});
    // Moves away from png first, so that a wrongly applied recall would show in imageFormat().
    pngs->pickImageFormat(ImageFormat::jpeg);
    pngs->recallTarget();
    EXPECT_EQ(pngs->imageFormat(), ImageFormat::jpeg) << "png is not offered for PNG files";
    EXPECT_DOUBLE_EQ(pngs->imageOptions().quality, 0.5) << "its options are applied all the same";
    // The group counts as recalled even though its target was not taken, and this is what stops
    // the second recall below.
    EXPECT_TRUE(pngs->recalled().contains(Group::images));

    // webp is offered for PNG files, so only the rule of one recall per group can keep it from
    // being picked.
    ConvertMemory::remember(u"webp"_s, u"images"_s, {}, png(u"a.png"_s), defaults);
    pngs->recallTarget();
    EXPECT_EQ(pngs->imageFormat(), ImageFormat::jpeg) << "once per group";

    ConvertMemory::remember(u"combined-pdf"_s, u"images"_s, {}, png(u"a.gif"_s), defaults);
    // A new sheet has recalled nothing yet, so its first recall goes through.
    const auto gifs = sheet(Group::images, {u"a.gif"_s});
    gifs->recallTarget();
    EXPECT_TRUE(gifs->imageToPDF());
    EXPECT_EQ(gifs->imageFormat(), ImageFormat::png) << "a picture target is chosen before the one PDF";

    // Started from here, the combined PDF is what is remembered.
    gifs->rememberTarget();
    // combined-pdf was stored before this sheet was built. Had rememberTarget() gone by
    // imageFormat(), png would have replaced it.
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, png(u"b.gif"_s), defaults).target, u"combined-pdf"_s);
}

TEST_F(ConvertChoicesTest, NothingIsRememberedWithoutAChoice)
{
    const auto none = sheet(Group::documents, {u"a.pdf"_s, u"b.pages"_s});
    // documentFormat() has a value even when nothing is offered. Storing it would bring back a
    // target that was never chosen.
    none->rememberTarget();
    EXPECT_FALSE(defaults.contains(u"convert.lastTargets"_s));
}

TEST_F(ConvertChoicesTest, AGifScaleAloneChangesOnlyTheScale)
{
    const auto videos = sheet(Group::video, {u"a.mov"_s});
    ConvertMemory::Settings settings;
    // Empty fields are skipped when settings are applied, so the 12 and the video format below are
    // still the starting values.
    settings.gifScale = 0.25;
    videos->applyRemembered(settings);
    EXPECT_EQ(videos->gif(), (MediaConvert::GIFOptions{12, 0.25}));
    EXPECT_EQ(videos->videoFormat(), VideoFormat::mp4H264);
}

TEST(SplitTitleTest, TheFirstPartIsTheTitle)
{
    EXPECT_EQ(splitTitle(u"PDF"_s), (std::pair<QString, std::optional<QString>>{u"PDF"_s, std::nullopt}));
    // Only the first middle dot splits the title; later ones stay in the second part. A plain
    // space does not split, so "PPTX PowerPoint" has no second part.
    EXPECT_EQ(splitTitle(u"PNG \u00B7 pages \u00B7 300 dpi"_s),
              (std::pair<QString, std::optional<QString>>{u"PNG"_s, u"pages \u00B7 300 dpi"_s}));
    EXPECT_EQ(splitTitle(u"PPTX PowerPoint"_s).second, std::nullopt);
}

} // namespace
} // namespace tarnwick
