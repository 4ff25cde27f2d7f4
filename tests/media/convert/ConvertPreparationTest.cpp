/*
 * Runs ConvertSheetModel through its preparation over files in a temporary folder and checks the
 * group and target it settles on, what it recalls, and what a removal, a stop or a regrouping
 * does. The fixture's host supplies the selection, and prepared() writes the files, builds the
 * sheet and waits until it is ready. The sheet works asynchronously, so a test must spin the event
 * loop until the matching state is reached before it reads a result. The last test uses a real
 * clip and picture, because it checks details read from their content.
 */
#include "media/convert/ConvertSheetModel.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/convert/ConvertError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;
using Group = ConvertGroup;
using AudioFormat = MediaConvert::AudioFormat;

class ConvertPreparationTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // The lambda reads the member when it is called, so assigning to selection later changes
        // what the host answers from then on.
        host.activeSelection = [this] { return selection; };
        // The script holds no commands. It has to be found as an executable, which is why the
        // execute permission is set next.
        const QString ffmpeg = temp.file(u"tools/ffmpeg"_s, "#!/bin/sh\n");
        QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::ExeOwner);
        temp.folder(u"no-tools"_s);
    }

    // The content is a bare "x", so the groups expected for these files cannot come from real
    // media data.
    QList<QUrl> make(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(fileURL(temp.file(u"in/"_s + name, "x")));
        return urls;
    }

    // A sheet prepared over `names` as the pane's selection.
    std::unique_ptr<ConvertSheetModel> prepared(const QStringList& names, bool mp3 = true,
                                                ConversionJob::Engines engines = ConversionJob::Engines::standard())
    {
        // The selection must be in place before the sheet is built and prepared, since the host
        // hands out whatever it holds at that moment.
        selection = make(names);
        auto made = std::make_unique<ConvertSheetModel>(host, std::move(engines),
                                                        QStringList{temp / (mp3 ? u"tools"_s : u"no-tools"_s)},
                                                        &defaults);
        made->prepare();
        // Both conditions are needed: a sheet that is prepared may still be sorting. EXPECT is
        // used because the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(spinUntil([&] { return made->prepared() && !made->sorting(); }));
        return made;
    }

    ConvertHost host;
    QList<QUrl> selection;
    // Remembered choices go to a file in the temporary folder, so they stay apart from the user's
    // own settings.
    Defaults defaults{temp / u"defaults.json"_s};
};

TEST_F(ConvertPreparationTest, TargetsThatDependOnTheFiles)
{
    struct Case {
        QStringList names;
        bool mp3;
        std::function<bool(const ConvertSheetModel&)> holds;
        const char* what;
    };
    // The two a.wav rows differ only in the tool folder: with the ffmpeg script present the target
    // is MP3, with the empty folder it is AAC.
    const Case cases[] = {
        {{u"a.png"_s}, true, [](const auto& s) { return s.group() == Group::images && s.imageFormat() == ImageFormat::jpeg; },
         "one PNG goes to JPEG"},
        {{u"a.jpg"_s}, true, [](const auto& s) { return s.imageFormat() == ImageFormat::png; }, "one JPEG keeps PNG"},
        {{u"a.mp3"_s, u"b.mp3"_s}, true,
         [](const auto& s) { return s.group() == Group::audio && s.audioFormat() == AudioFormat::wav; },
         "compressed sounds go to WAV"},
        {{u"a.wav"_s}, true, [](const auto& s) { return s.audioFormat() == AudioFormat::mp3; }, "WAV to MP3"},
        {{u"a.wav"_s}, false, [](const auto& s) { return s.audioFormat() == AudioFormat::aac; },
         "WAV to AAC without an encoder"},
        {{u"a.ttf"_s, u"b.woff"_s}, true,
         [](const auto& s) { return s.group() == Group::fonts && s.fontFormat() == FontConvert::Format::desktop; },
         "a WOFF among the fonts"},
        {{u"a.ttf"_s, u"b.otf"_s}, true, [](const auto& s) { return s.fontFormat() == FontConvert::Format::woff2; },
         "desktop fonts keep WOFF2"},
    };
    for (const Case& c : cases) {
        const auto sheet = prepared(c.names, c.mp3);
        EXPECT_TRUE(c.holds(*sheet)) << c.what;
    }

    // The text file comes first in the selection, yet video is chosen, so the order of the groups
    // decides and not the order of the files.
    const auto mixed = prepared({u"notes.txt"_s, u"clip.mp4"_s});
    EXPECT_EQ(mixed->group(), Group::video) << "the first present group";
    const QList<DocumentConvert::Format> targets = DocumentConvert::targets(mixed->groups().value(Group::documents)[0]);
    // first() must not be called on an empty list, so the test has to stop here if there are no
    // targets.
    ASSERT_FALSE(targets.isEmpty());
    EXPECT_EQ(mixed->documentFormat(), targets.first());
}

TEST_F(ConvertPreparationTest, EachGroupIsRecalledOnlyOnItsFirstVisit)
{
    // The remembered files are not those opened below, so the recall is not tied to particular
    // files. Without it, the WAV would go to MP3, as the table above shows, and not to FLAC.
    ConvertMemory::remember(u"webp"_s, u"images"_s, {}, make({u"x.png"_s}), defaults);
    ConvertMemory::remember(u"flac"_s, u"audio"_s, {}, make({u"x.wav"_s}), defaults);
    const auto sheet = prepared({u"a.png"_s, u"b.png"_s, u"c.wav"_s});
    EXPECT_EQ(sheet->imageFormat(), ImageFormat::webp);
    sheet->pickImageFormat(ImageFormat::tiff);
    sheet->setGroup(Group::audio);
    EXPECT_EQ(sheet->audioFormat(), AudioFormat::flac);
    // This is the second visit to the pictures. Recalling again would put WebP back over the TIFF
    // picked by hand.
    sheet->setGroup(Group::images);
    EXPECT_EQ(sheet->imageFormat(), ImageFormat::tiff) << "the hand's choice stays";
}

TEST_F(ConvertPreparationTest, ARemovalKeepsToTheToolsOwnFiles)
{
    const auto sheet = prepared({u"a.png"_s, u"b.png"_s});
    // A copy is kept because the member is about to be replaced.
    const QList<QUrl> opened = selection;
    selection = make({u"other.mp3"_s});  // the pane's selection moved on
    sheet->remove(opened[0]);
    ASSERT_TRUE(spinUntil([&] { return !sheet->sorting(); }));
    // Had the removal asked the host again, other.mp3 would appear here as a sound.
    EXPECT_EQ(sheet->groups(), (QMap<Group, QList<QUrl>>{{Group::images, {opened[1]}}}));
}

TEST_F(ConvertPreparationTest, InAToolTabARemovalRegroupsAndStopCancels)
{
    const QList<QUrl> files = make({u"a.png"_s, u"b.mp3"_s});
    ToolTab tool(ToolTab::Kind::convert, files);
    host.tool = &tool;
    // The engine's lambda holds a reference to this flag. It is declared before the sheet and so
    // outlives it, as locals are destroyed in reverse order.
    std::atomic<bool> started = false;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.audio = [&](const QUrl&, const QUrl&, const ConversionJob::Task::Audio&, const ConversionJob::Progress&,
                        const ConversionJob::Cancel& cancel) -> QUrl {
        started = true;
        // Waits for the cancellation for at most 2000 × 5 ms, about 10 s, so a stop that never
        // arrives fails the test instead of hanging it.
        for (int turn = 0; turn < 2000 && !cancel->isCancelled(); ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        throw MediaConvert::ConvertError::cancelled();
    };
    // The selection is empty here; the two files come from the tool tab.
    const auto sheet = prepared({}, true, engines);
    EXPECT_EQ(sheet->group(), Group::images);
    // This takes away the only picture, so the sheet has to move on to the sounds, and the tab's
    // own sources must shrink as well.
    sheet->remove(files[0]);
    ASSERT_TRUE(spinUntil([&] { return !sheet->sorting() && sheet->group() == Group::audio; }));
    EXPECT_EQ(tool.sources(), QList<QUrl>{files[1]});

    sheet->attachStop();
    ASSERT_TRUE(spinUntil([&] { return !sheet->checkingDestination(); }));
    sheet->convert();
    // The stop should meet a conversion that is under way, so the test waits until the engine has
    // been entered.
    ASSERT_TRUE(spinUntil([&] { return started.load(); }));
    EXPECT_TRUE(tool.busy());
    // The first pair of parentheses fetches the stop function, the second runs it.
    tool.onStop()();
    EXPECT_TRUE(sheet->job().cancelled());
    // The request is visible at once, but the engine notices it on its next turn, so the end of
    // the run has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return !sheet->job().running(); }));
    EXPECT_FALSE(tool.busy());
    EXPECT_EQ(sheet->job().failures().size(), 1);
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// The details loader over real files: every grouped file described after
// the preparation, a silent video's silence and own format known when its
// line shows, and a regrouping describing only the newcomers.
TEST_F(ConvertPreparationTest, SourceDetailsFollowThePreparationAndEachRegrouping)
{
    // The clip and the picture are written by path and not through temp.file(), so their folder is
    // made first.
    temp.folder(u"in"_s);
    const QString clip = temp / u"in/clip.mp4"_s;
    ASSERT_TRUE(test::makeClip(clip, {QSize(64, 48), 1}));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(temp / u"in/a.png"_s));
    // notes.xyz belongs to no group, which is why two details are awaited below and not three.
    selection = {fileURL(clip), fileURL(temp / u"in/a.png"_s), fileURL(temp.file(u"in/notes.xyz"_s, "x"))};
    ConvertSheetModel sheet(host, ConversionJob::Engines::standard(), QStringList{temp / u"tools"_s}, &defaults);
    bool lineBeforeFacts = false;
    // Connected before prepare() so that early changes are seen. The flag is set and never
    // cleared, so a single moment with the clip's line shown but its silence unknown fails the
    // test.
    QObject::connect(&sheet, &ConvertSheetModel::changed, [&] {
        if (sheet.details().contains(selection[0]) && !sheet.allVideosSilent())
            lineBeforeFacts = true;
    });
    sheet.prepare();
    ASSERT_TRUE(spinUntil([&] { return sheet.details().size() == 2; }));
    // A no-break space stands between "no" and "sound"; an ordinary space would not match.
    EXPECT_TRUE(sheet.details().value(selection[0]).endsWith(u" · H.264 · no\u00A0sound"_s));
    EXPECT_TRUE(sheet.details().value(selection[1]).startsWith(u"40 × 30"_s));
    EXPECT_TRUE(sheet.allVideosSilent());
    EXPECT_FALSE(lineBeforeFacts);

    // A stale line stays the one shown until the file is described again.
    sheet.regroup({selection[0], selection[1], fileURL(temp.file(u"in/b.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"))});
    ASSERT_TRUE(spinUntil([&] { return sheet.details().size() == 3; }));
    EXPECT_EQ(sheet.details().value(fileURL(temp / u"in/b.obj"_s)), u"1 object · 1 triangles"_s);
}

} // namespace
} // namespace tarnwick
