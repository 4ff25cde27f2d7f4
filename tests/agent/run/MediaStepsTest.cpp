/*
 * Runs the convert, compress, resize and upscale steps of the agent on real files in a temporary
 * folder and checks progress, lines, failures, journal and result. The fixture builds one preview
 * per step, and a show step placed after it records the files it was handed, which shows what
 * passes from step to step. Where the true engine would be slow or unpredictable, a test puts its
 * own into engines before the run, often one that reports a file it never made. Progress and
 * recorded inputs pile up over several runs in one test, so they are cleared where a later check
 * needs them fresh.
 */
#include "agent/run/CompressTask.h"
#include "agent/run/ConvertTask.h"
#include "agent/run/CubicBackend.h"
#include "agent/run/MediaPictures.h"
#include "agent/run/MediaSteps.h"
#include "agent/run/ResizeTask.h"
#include "agent/run/StepRunFixture.h"
#include "core/files/FolderPaths.h"
#include "media/images/HeifImages.h"
#include "platform/Error.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/Defaults.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using tarnwick::test::cubicBackend;

// Builds inputs and previews for the media steps. Tests that replace an engine must do so before
// calling run.
class MediaStepsTest : public test::StepRunTest {
protected:
    // The step after a media step writes down what it was handed.
    void SetUp() override { recordInputsOf(Tool::show); }

    // Saves a grain picture and returns its path. With no format given, QImage chooses one by the
    // name's suffix. A failed save marks the test as failed but still returns the path, so later
    // checks may fail as well.
    QString picture(const QString& name, const char* format = nullptr, QSize size = {80, 60})
    {
        EXPECT_TRUE(test::grainPicture(size).save(temp / name, format)) << name.toStdString();
        return temp / name;
    }
    // Writes single pages and joins them with tiffcp, whose last argument is the output file. The
    // page-0.tif, page-1.tif and later pages stay in the folder beside the result.
    QString tiffPages(const QString& name, int pages)
    {
        QStringList arguments;
        for (int page = 0; page < pages; ++page)
            arguments.append(picture(u"page-%1.tif"_s.arg(page)));
        arguments.append(temp / name);
        EXPECT_EQ(ProcessRunner::run(u"/usr/bin/tiffcp"_s, arguments, {}).status, 0);
        return temp / name;
    }
    // Answers false where the encoder is missing or the file cannot be written whole, so that
    // callers can skip the test instead of failing it.
    bool heic(const QString& name)
    {
        const std::optional<QByteArray> data = HeifImages::encode(test::grainPicture({32, 24}), HeifImages::Codec::hevc, 80);
        if (!data)
            return false;
        QFile file(temp / name);
        return file.open(QIODevice::WriteOnly) && file.write(*data) == data->size();
    }

    // The word is stored just as given, in any case, because the step shows it upper-cased and has
    // to recognise it whatever its case.
    Preview convert(const QString& word, const QStringList& targets)
    {
        Preview made = preview(Tool::convert, urls(targets));
        made.step.options.format = word;
        return made;
    }
    // A targetBytes of 0 leaves the choice to the ratio: 10,000,000 bytes at 0.25 ask for
    // 2,500,000. Any target above 0 used here is passed on as it is.
    Preview compress(const QStringList& targets, qint64 targetBytes = 0, double ratio = 0.5)
    {
        Preview made = preview(Tool::compress, urls(targets));
        made.step.options.targetBytes = targetBytes;
        made.step.options.ratio = ratio;
        return made;
    }
    Preview resize(const QStringList& targets, ResizeSpec spec)
    {
        Preview made = preview(Tool::resize, urls(targets));
        made.step.options.resize = spec;
        return made;
    }
    // Without a spec the step's upscale stays unset, and the step falls back to four times in
    // photo mode. Without a destination the copy lands beside its source.
    Preview upscale(const QStringList& targets, std::optional<UpscaleSpec> spec = {},
                    std::optional<QString> destination = {})
    {
        Preview made = preview(Tool::upscale, urls(targets));
        made.step.upscale = spec;
        if (destination)
            made.destination = url(*destination);
        return made;
    }
    // Takes no targets of its own; its input is whatever the step before it handed on, possibly
    // nothing.
    static Preview showPrevious() { return preview(Tool::show, {}, Source::previous); }

    // The journal expected of a step that only made copies: one entry per file, in the order of
    // the files.
    static Journal copies(const QList<QUrl>& made)
    {
        Journal journal;
        for (const QUrl& file : made)
            journal.append(Entry::copied(file));
        return journal;
    }

    // Upscales with the plain backend and writes down what each call got.
    void plainUpscaler()
    {
        // Installs an engine that notes each call and then does the true upscaling work with the
        // cubic backend, so sizes and failures are real.
        engines.set(UpscaleEngine{[this](const QUrl& picture, int factor, Upscaler::Mode mode,
                                         const std::optional<QUrl>& folder) {
            // Noted before the work begins, so a picture that turns out to be unreadable is listed
            // too.
            upscaleCalls.append(u"%1 ×%2 %3"_s.arg(picture.fileName()).arg(factor).arg(mode.rawValue()));
            return upscaleTask(picture, factor, mode, folder, cubicBackend);
        }});
    }
    // One entry per call, such as "a.png ×4 photo". It stays empty when a step ends before
    // reaching its engine.
    QStringList upscaleCalls;
};

// A converter of documents the test writes: `files` are made (those not
// named "missing…") and reported.
ConvertEngine documentsWriting(const QString& folder, QStringList files)
{
    // Only the document converter is replaced; the rest of the standard engine stays. The lambda
    // copies the folder and the names, since it is called after this function has returned.
    ConvertEngine engine = ConvertEngine::standard();
    engine.document = [=](const QUrl&, DocumentConvert::Format, const ConvertEngine::Cancel&) {
        QList<QUrl> reported;
        for (const QString& name : files) {
            if (!name.startsWith(u"missing"_s)) {
                QFile made(folder + u'/' + name);
                // NewOnly implies writing and creates the file empty. That is enough, as the step
                // asks whether a reported file is there, not what it holds.
                made.open(QIODevice::NewOnly);
            }
            // Names starting with "missing" are reported as well, which lets a test see how the
            // step treats a file that was promised but is not on disk.
            reported.append(fileURL(folder + u'/' + name));
        }
        return reported;
    };
    return engine;
}

TEST_F(MediaStepsTest, ConvertCountsEverySourceButShowsOnlyThoseWithATarget)
{
    // The sources are HEIC, so both need an HEVC encoder. The test is skipped when either cannot
    // be written.
    if (!heic(u"a.heic"_s) || !heic(u"b.heic"_s))
        GTEST_SKIP() << "this machine's libheif has no HEVC encoder";
    temp.file(u"archive.zip"_s, "PK");
    const Report report = run({convert(u"png"_s, {u"a.heic"_s, u"archive.zip"_s, u"b.heic"_s}), showPrevious()});
    // The archive cannot become a PNG, so it gets no progress line, but it keeps its place in the
    // count: the pictures are 1 and 3 of 3.
    EXPECT_EQ(progress, (QStringList{u"Converting 1 of 3 to PNG: a.heic"_s, u"Converting 3 of 3 to PNG: b.heic"_s}));
    // Passing over a file that has no such target is not a failure. Only the two copies reach the
    // journal, the summary and the next step.
    EXPECT_EQ(report.failures, QStringList{});
    EXPECT_EQ(report.journal, copies(urls({u"a.png"_s, u"b.png"_s})));
    EXPECT_EQ(report.lines.first(), u"Converted 2 files to PNG"_s);
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{urls({u"a.png"_s, u"b.png"_s})});
}

TEST_F(MediaStepsTest, FourTiffPagesAreFourCopiesHandedOn)
{
    // One source with four pages becomes four PNG files, numbered with two digits, so the summary
    // counts the files made rather than the one source.
    tiffPages(u"scan.tif"_s, 4);
    const Report report = run({convert(u"png"_s, {u"scan.tif"_s}), showPrevious()});
    const QList<QUrl> pages = urls({u"scan 01.png"_s, u"scan 02.png"_s, u"scan 03.png"_s, u"scan 04.png"_s});
    EXPECT_EQ(report.journal, copies(pages));
    EXPECT_EQ(report.lines.first(), u"Converted 4 files to PNG"_s);
    EXPECT_EQ(report.result, pages);
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{pages});
    // Each page has to be a readable picture of the full 80 by 60, not just a file with the right
    // name.
    for (const QUrl& page : pages)
        EXPECT_EQ(QImage(localPath(page)).size(), QSize(80, 60));
}

TEST_F(MediaStepsTest, ConvertReportsWhatTheEngineMadeAndWhatItDidNot)
{
    // The files the engine reports, and the failures and summary line the step must make of them.
    struct Case {
        QStringList files;
        QStringList failures;
        QString summary;
    };
    // The step counts reported files that exist. If none does, whether nothing was reported or the
    // one reported is missing, the source fails with "nothing came out". In the last row one of
    // two files exists, so the count is 1 and the missing one raises no failure.
    const QList<Case> cases{
        {{u"report.txt"_s}, {}, u"Converted 1 file to TXT"_s},
        {{}, {u"report.pdf: nothing came out."_s}, u"Converted 0 files to TXT"_s},
        {{u"missing.txt"_s}, {u"report.pdf: nothing came out."_s}, u"Converted 0 files to TXT"_s},
        {{u"one.txt"_s, u"missing-two.txt"_s}, {}, u"Converted 1 file to TXT"_s},
    };
    for (const Case& example : cases) {
        const QString folder = temp.folder(u"case-%1"_s.arg(example.summary.size() + example.files.size()));
        // temp.file takes a path below the temporary folder, so the absolute folder is made
        // relative first.
        temp.file(QDir(temp.path()).relativeFilePath(folder) + u"/report.pdf"_s, "%PDF-1.4\n");
        engines.set(documentsWriting(folder, example.files));
        Preview step = preview(Tool::convert, {fileURL(folder + u"/report.pdf"_s)});
        step.step.options.format = u"txt"_s;
        const Report report = run({step});
        SCOPED_TRACE(example.files.join(u", "_s).toStdString());
        EXPECT_EQ(report.failures, example.failures);
        EXPECT_EQ(report.lines, QStringList{example.summary});
        // Every file handed on must have its journal entry, or undo would leave copies behind.
        EXPECT_EQ(report.journal.size(), report.result.size());
    }
}

TEST_F(MediaStepsTest, StopReachesTheEngineOfTheFileUnderWayAndEndsTheStep)
{
    temp.file(u"a.pdf"_s, "%PDF-1.4\n");
    temp.file(u"b.pdf"_s, "%PDF-1.4\n");
    // The engine below refers to this list and to the fixture by reference, which works because
    // the run ends inside the test.
    QStringList converted;
    ConvertEngine engine = ConvertEngine::standard();
    engine.document = [&](const QUrl& source, DocumentConvert::Format, const ConvertEngine::Cancel& handed) {
        converted.append(source.fileName());
        // Stop is pressed while the first file converts; its engine sees it.
        cancel->cancel();
        // The engine must get the very token of the run; with another one, a stop could not reach
        // a conversion under way.
        EXPECT_EQ(handed, cancel);
        // An engine ends by throwing when it sees the stop. The step must take that as the end of
        // the run, not as a failure of a.pdf.
        if (handed && handed->isCancelled())
            throw Error(u"Cancelled."_s);
        return QList<QUrl>{};
    };
    engines.set(engine);
    Preview step = convert(u"txt"_s, {u"a.pdf"_s, u"b.pdf"_s});
    const Report report = run({step});
    // The second file is never started. The report then says where the run stopped and lists no
    // failure, though the first conversion threw an error.
    EXPECT_EQ(converted, QStringList{u"a.pdf"_s});
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u"; "_s).toStdString();
    EXPECT_TRUE(report.lines.contains(u"Stopped during step 1 of 1."_s)) << report.lines.join(u"; "_s).toStdString();
}

TEST_F(MediaStepsTest, ConvertShowsTheWordUpperCasedAndTakesItInAnyCase)
{
    picture(u"photo.png"_s);
    picture(u"shot.bmp"_s, "bmp");
    temp.file(u"notes.txt"_s, "text");
    temp.folder(u"Folder"_s);
    // The note and the folder are passed over but keep their numbers, so the photo is 3 of 3. The
    // line shows the word as typed, JPEG, while the new file gets the suffix jpg.
    const Report jpeg = run({convert(u"jpeg"_s, {u"notes.txt"_s, u"Folder"_s, u"photo.png"_s})});
    EXPECT_EQ(progress, QStringList{u"Converting 3 of 3 to JPEG: photo.png"_s});
    EXPECT_EQ(jpeg.lines, QStringList{u"Converted 1 file to JPEG"_s});
    EXPECT_EQ(jpeg.result, urls({u"photo.jpg"_s}));

    // Progress gathers over all runs of a test, so it is emptied before the second run is
    // compared.
    progress.clear();
    // photo.jpg, made by the first run, is in the asked format already and is passed over. Only
    // shot.bmp is converted, as 1 of 2, and the line keeps the word JPG.
    const Report upper = run({convert(u"JPG"_s, {u"shot.bmp"_s, u"photo.jpg"_s})});
    EXPECT_EQ(progress, QStringList{u"Converting 1 of 2 to JPG: shot.bmp"_s});
    EXPECT_EQ(upper.lines, QStringList{u"Converted 1 file to JPG"_s});
    EXPECT_EQ(upper.result, urls({u"shot.jpg"_s}));
}

TEST_F(MediaStepsTest, ConvertFailureLinesStartWithTheSourcesName)
{
    // Not a movie at all, though its name says so.
    temp.file(u"clip.mov"_s, QByteArray(4096, 'x'));
    const Report report = run({convert(u"mp4"_s, {u"clip.mov"_s}), showPrevious()});
    // The sentence already names the file, yet the step still puts the name in front, as it does
    // for its other failures.
    EXPECT_EQ(report.failures,
              QStringList{u"clip.mov: Tarnwick can’t open clip.mov — the file is damaged or still being written."_s});
    EXPECT_EQ(report.lines.first(), u"Converted 0 files to MP4"_s);
    // The show step runs even after a failed conversion, and it gets an empty list, not the source
    // that could not be converted.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(MediaStepsTest, CompressPassesOverFilesWithoutAGroupAndReportsSizes)
{
    // Grain at 400 by 300 gives the JPEG reducer enough to take off for a lighter copy.
    picture(u"photo.jpg"_s, "jpeg", {400, 300});
    temp.file(u"notes.txt"_s, "text");
    const QString clip = temp / u"clip.mov"_s;
    // 0.3 seconds at 10 frames a second is a clip of three tiny frames, real enough to be opened
    // and too small to be reduced.
    ASSERT_TRUE(tarnwick::test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=10:duration=0.3"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    const Report report = run({compress({u"notes.txt"_s, u"photo.jpg"_s, u"clip.mov"_s}), showPrevious()});
    // The text file belongs to no group that can be compressed. It is not reported, but the other
    // two keep their places as 2 and 3 of 3.
    EXPECT_EQ(progress, (QStringList{u"Compressing 2 of 3: photo.jpg"_s, u"Compressing 3 of 3: clip.mov"_s}));
    // So small a clip has nothing the video reducer could take away.
    EXPECT_EQ(report.failures,
              QStringList{u"clip.mov: clip.mov cannot be made smaller without losing too much."_s});
    const QUrl copy = url(u"photo (compressed).jpg"_s);
    // An assertion, since the next checks read both lines by index. The sizes depend on the JPEG
    // encoder, so only the form of the first line is checked.
    ASSERT_EQ(report.lines.size(), 2);
    EXPECT_TRUE(report.lines[0].startsWith(u"photo.jpg: "_s) && report.lines[0].contains(u" KB → "_s))
        << report.lines[0].toStdString();
    EXPECT_EQ(report.lines[1], u"Made 1 file lighter"_s);
    EXPECT_EQ(report.journal, copies({copy}));
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{copy}});
}

TEST_F(MediaStepsTest, CompressTargetsAndWhatTheReducerAnswers)
{
    // The sources hold filler bytes, because the engine below stands in for the reducer. What
    // matters is their size, which the step reads to work out a target.
    temp.file(u"small.mp4"_s, QByteArray(500'000, 'v'));
    temp.file(u"big.mp4"_s, QByteArray(10'000'000, 'v'));
    temp.file(u"empty.mp4"_s);
    temp.file(u"gone.mp4"_s, "v");
    // Sets the lock to false so that the engine has to receive "free". The value is stored in the
    // shared defaults and is removed after the runs, or it would carry over into later tests.
    Defaults::standard().set(u"reduceLockResolution"_s, false);
    QStringList asked;
    CompressEngine engine = CompressEngine::standard();
    // Notes the source, the target and the lock of each call, and makes a copy for each source
    // except gone.mp4, for which it still reports success.
    engine.video = [&](const QUrl& source, qint64 target, bool lock) {
        asked.append(u"%1 %2 %3"_s.arg(source.fileName()).arg(target).arg(lock ? u"locked"_s : u"free"_s));
        const QUrl copy = fileURL(temp / (nameWithoutExtension(source) + u" (compressed).mp4"_s));
        if (source.fileName() != u"gone.mp4"_s)
            temp.file(copy.fileName(), "lighter");
        // The sizes are fixed and match no file here. The lines must therefore repeat what the
        // reducer answered: 4,200,000 bytes appear as 4.2 MB.
        return Compressor::Outcome{copy, 4'200'000, 1'300'000, {}, true};
    };
    engines.set(engine);
    // A given target goes through unchanged, even though 2,000,000 bytes are more than the 500,000
    // of the file.
    const Report given = run({compress({u"small.mp4"_s}, 2'000'000)});
    // With no target, the ratio is applied to each file's own size: big.mp4 asks for 2,500,000,
    // and the single byte of gone.mp4 comes out as 0.
    const Report byRatio = run({compress({u"big.mp4"_s, u"empty.mp4"_s, u"gone.mp4"_s}, 0, 0.25)});
    Defaults::standard().remove(u"reduceLockResolution"_s);
    // empty.mp4 is absent here: a file of no bytes gives the ratio nothing to work on, so it fails
    // before the engine is asked.
    EXPECT_EQ(asked, (QStringList{u"small.mp4 2000000 free"_s, u"big.mp4 2500000 free"_s, u"gone.mp4 0 free"_s}));
    EXPECT_EQ(given.lines, (QStringList{u"small.mp4: 4.2 MB → 1.3 MB"_s, u"Made 1 file lighter"_s}));
    EXPECT_EQ(byRatio.failures, (QStringList{u"empty.mp4: its size couldn't be read."_s,
                                             u"gone.mp4: the lighter copy didn't appear."_s}));
    EXPECT_EQ(byRatio.lines, (QStringList{u"big.mp4: 4.2 MB → 1.3 MB"_s, u"Made 1 file lighter"_s}));
    EXPECT_EQ(byRatio.journal, copies(urls({u"big (compressed).mp4"_s})));
}

TEST_F(MediaStepsTest, ResizeKeepsTheOrderAndCountsOnlyCopiesThatAreThere)
{
    picture(u"a.png"_s);
    temp.file(u"b.png"_s, "not a picture");
    picture(u"c.jpg"_s, "jpeg");
    // The broken picture stands between two good ones, so the test shows that the step goes on
    // after a failure and keeps the order of the targets.
    const Report report = run({resize({u"a.png"_s, u"b.png"_s, u"c.jpg"_s}, {.width = 40}), showPrevious()});
    EXPECT_EQ(progress, (QStringList{u"Resizing 1 of 3: a.png"_s, u"Resizing 2 of 3: b.png"_s,
                                     u"Resizing 3 of 3: c.jpg"_s}));
    EXPECT_EQ(report.failures, QStringList{u"b.png: Tarnwick can’t read b.png — the file is damaged, still "
                                           u"downloading or not really a picture."_s});
    // Only the width is given, and it becomes part of the name, as in "a 40w.png". The height
    // follows the proportions: 80 by 60 turns into 40 by 30.
    const QList<QUrl> made = urls({u"a 40w.png"_s, u"c 40w.jpg"_s});
    EXPECT_EQ(report.lines.first(), u"Resized 2 pictures to 40 px wide"_s);
    EXPECT_EQ(report.journal, copies(made));
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{made});
    EXPECT_EQ(QImage(localPath(made[1])).size(), QSize(40, 30));
}

TEST_F(MediaStepsTest, ResizeOfNothingOrOfCopiesThatVanishStillSums)
{
    // An empty selection still gets its summary line, here worded by height because no width was
    // given, but no progress.
    const Report none = run({resize({}, {.height = 1200})});
    EXPECT_EQ(none.lines, QStringList{u"Resized 0 pictures to 1200 px tall"_s});
    EXPECT_TRUE(progress.isEmpty());

    picture(u"a.png"_s);
    // Claims success without writing anything. The step has to look for the file itself, or the
    // journal would name a copy that undo cannot find.
    engines.set(ResizeEngine{[this](const QUrl&, const ResizeSpec&) {
        return StepResult<QUrl>::ok(url(u"a 40w.png"_s));
    }});
    const Report vanished = run({resize({u"a.png"_s}, {.width = 40})});
    EXPECT_EQ(vanished.failures, QStringList{u"a.png: the copy didn't appear."_s});
    EXPECT_EQ(vanished.lines, QStringList{u"Resized 0 pictures to 40 px wide"_s});
    EXPECT_TRUE(vanished.journal.isEmpty());
}

TEST_F(MediaStepsTest, UpscaleWithoutSettingsIsFourTimesInPhotoMode)
{
    picture(u"a.png"_s, nullptr, {8, 6});
    temp.file(u"b.png"_s, "not a picture");
    plainUpscaler();
    const Report report = run({upscale({u"a.png"_s, u"b.png"_s}), showPrevious()});
    EXPECT_EQ(progress, (QStringList{u"Upscaling 1 of 2 ×4: a.png"_s, u"Upscaling 2 of 2 ×4: b.png"_s}));
    // Both pictures reach the engine with the fallback of four times and photo mode. The
    // unreadable one fails there, so the call list has two entries and the summary counts one.
    EXPECT_EQ(upscaleCalls, (QStringList{u"a.png ×4 photo"_s, u"b.png ×4 photo"_s}));
    EXPECT_EQ(report.failures, QStringList{u"b.png: Couldn't read “b.png” as a picture."_s});
    EXPECT_EQ(report.lines.first(), u"Upscaled 1 picture ×4"_s);
    EXPECT_EQ(report.journal, copies(urls({u"a@4x.png"_s})));
    // 8 by 6 times 4 is 32 by 24, which shows that the factor reached the pixels and not just the
    // name.
    EXPECT_EQ(QImage(temp / u"a@4x.png"_s).size(), QSize(32, 24));
}

TEST_F(MediaStepsTest, UpscaleMakesAMissingDestinationWithItsParentsAsOneEntry)
{
    picture(u"a.png"_s, nullptr, {8, 6});
    temp.folder(u"Existing"_s);
    plainUpscaler();
    // Neither Out nor Out/Big exists. Both get made, but the journal names the destination alone,
    // ahead of the copy placed in it.
    const Report made = run({upscale({u"a.png"_s}, UpscaleSpec{2, Upscaler::Mode::fast}, u"Out/Big"_s)});
    EXPECT_EQ(made.journal, (Journal{Entry::createdFolder(url(u"Out/Big"_s)), Entry::copied(url(u"Out/Big/a@2x.png"_s))}));
    EXPECT_EQ(made.lines, QStringList{u"Upscaled 1 picture ×2"_s});

    // A folder that was there before gets no createdFolder entry, so undo has no reason to touch
    // it.
    const Report existing = run({upscale({u"a.png"_s}, UpscaleSpec{2, Upscaler::Mode::fast}, u"Existing"_s)});
    EXPECT_EQ(existing.journal, copies(urls({u"Existing/a@2x.png"_s})));
}

TEST_F(MediaStepsTest, UpscaleEndsAtOnceForADestinationThatIsAFileOrAFactorBelowOne)
{
    picture(u"a.png"_s, nullptr, {8, 6});
    temp.file(u"x"_s, "a file");
    plainUpscaler();
    // Two ways for the step to end before its first picture: a destination that is a plain file,
    // and a factor of 0. The first failure ends with the system's own reason, so only its
    // beginning is compared.
    for (const auto& [spec, destination, failure] :
         {std::tuple{UpscaleSpec{2, Upscaler::Mode::photo}, std::optional(u"x"_s), u"Couldn't create “x”: "_s},
          {UpscaleSpec{0, Upscaler::Mode::photo}, std::optional<QString>(), u"The upscale factor must be at least 1."_s}}) {
        // Both lists still hold the entries of the round before, so each round starts by emptying
        // them.
        receivedInputs.clear();
        progress.clear();
        // The resize step goes first to leave an earlier result. The upscale step takes its own
        // selection and so does not depend on it.
        const Report report = run({resize({u"a.png"_s}, {.width = 4}), upscale({u"a.png"_s}, spec, destination),
                                   showPrevious()});
        ASSERT_EQ(report.failures.size(), 1);
        EXPECT_TRUE(report.failures.first().startsWith(failure)) << report.failures.first().toStdString();
        // No progress and no summary line come from the upscale step; what remains is from the
        // resize step.
        EXPECT_EQ(progress, QStringList{u"Resizing 1 of 1: a.png"_s});
        EXPECT_EQ(report.lines, QStringList{u"Resized 1 picture to 4 px wide"_s});
        EXPECT_EQ(report.result.size(), 1) << "the resize step's result stays";
        // The show step gets nothing, because the upscale step before it made nothing; it does not
        // reach back to the resized picture.
        EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
    }
    EXPECT_TRUE(upscaleCalls.isEmpty());
}

TEST_F(MediaStepsTest, AnUpscaledPictureThatVanishesIsAFailureOfItsOwn)
{
    picture(u"a.png"_s, nullptr, {8, 6});
    // Reports a copy that was never written. The failure names the missing copy as well as its
    // source, and the picture is not counted.
    engines.set(UpscaleEngine{[this](const QUrl&, int, Upscaler::Mode, const std::optional<QUrl>&) {
        return StepResult<QUrl>::ok(url(u"a@4x.png"_s));
    }});
    const Report report = run({upscale({u"a.png"_s})});
    EXPECT_EQ(report.failures, QStringList{u"a.png: “a@4x.png” didn't appear."_s});
    EXPECT_EQ(report.lines, QStringList{u"Upscaled 0 pictures ×4"_s});
}

} // namespace
} // namespace tarnwick::Agent
