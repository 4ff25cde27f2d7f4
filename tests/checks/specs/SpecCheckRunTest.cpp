/*
 * Runs whole spec checks on small clips made with ffmpeg and looks at the results row by row. Most
 * tests write a CSV sheet, copy clips into a folder under the names the sheet expects, and call
 * runNow with steps that do the real work but note what they were asked. That shows both the
 * verdicts and the work behind them: which files were measured, which were scanned and with what
 * request. The clips are encoded once for the suite and shared, so tests copy them and leave the
 * originals alone. The last test goes through run instead, to see which thread does the work.
 */
#include "checks/specs/SpecCheckRun.h"

#include "checks/specs/SpecSheet.h"

#include "../safezone/SafeZoneCases.h"
#include "checks/video/VideoPreflight.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

using Preflight::Status;

// The font is given by its path so that the drawn height follows from the font size alone; the
// subtitle comparison depends on that height.
const QString kFont = u"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"_s;

// Two seconds of a dark, slightly moving ground in `size`, with `filter`
// drawn on it.
QStringList groundWith(const QString& size, const QString& filter)
{
    // The comma is added only when there is a filter to follow it, since an empty filter after a
    // comma would not parse. At 25 frames a second and a group length of 25, the two-second clip
    // has a key frame at least once a second.
    return {"-f", "lavfi", "-i", u"color=c=0x183050:size=%1:rate=25:duration=2"_s.arg(size), "-vf",
            u"noise=alls=10:allf=t"_s + (filter.isEmpty() ? QString() : u","_s + filter), "-c:v", "libx264",
            "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"};
}

// A white subtitle on a black plate, centred low in the frame.
QString subtitle(int fontSize)
{
    // The top of the text sits at 80 % of the height, which is y = 1536 in a frame 1920 high. Both
    // font sizes therefore start at the same place and differ in how tall they are.
    return u"drawtext=fontfile=%1:text='See you on the other side':fontsize=%2:fontcolor=white:box=1:"
           "boxcolor=black:boxborderw=30:x=(w-text_w)/2:y=h*0.8"_s.arg(kFont)
        .arg(fontSize);
}

// What a check told and asked, as it went.
struct Record {
    // Guards the lists below while callbacks write to them, because a run may call back from
    // another thread. The tests read the lists without it, after the run has returned.
    std::mutex lock;
    QList<std::tuple<int, int, QString>> progress;
    // A second scan of the same file name replaces the first. The keys come out sorted by name,
    // not in the order of the scans.
    QMap<QString, SafeZoneScan::Request> scans;  // by file name
    QStringList measured;
    // Gets one entry for each progress call, in step with the progress list.
    QList<Qt::HANDLE> progressThreads;

    // The callback holds a pointer to this record, so the record must outlive the run it is given
    // to.
    Progress progressCallback()
    {
        return [this](int done, int total, const QString& current) {
            const std::lock_guard<std::mutex> held(lock);
            progress.append({done, total, current});
            progressThreads.append(QThread::currentThreadId());
        };
    }
    // The real steps, noted down.
    Steps steps(const Steps& inner = Steps::real())
    {
        // Both steps capture a copy of the inner steps, so the temporary made by the default
        // argument may go away once this returns. They also capture this record, which must stay
        // alive for as long as they are called.
        Steps noted;
        // The name is noted before the measuring starts, so a measurement that is stopped or fails
        // still counts as asked for. The inner braces release the lock first; otherwise it would
        // be held for the whole measurement.
        noted.measure = [this, inner](const QUrl& file, const IsCancelled& isCancelled) {
            {
                const std::lock_guard<std::mutex> held(lock);
                measured.append(file.fileName());
            }
            return inner.measure(file, isCancelled);
        };
        // The whole request is kept, so a test can check the number of samples, the guide and the
        // zone a row led to, not just that a scan happened.
        noted.scan = [this, inner](const SafeZoneScan::Request& request, const IsCancelled& isCancelled) {
            {
                const std::lock_guard<std::mutex> held(lock);
                scans.insert(request.url.fileName(), request);
            }
            return inner.scan(request, isCancelled);
        };
        return noted;
    }
};

// For runs that are never stopped.
const IsCancelled kGoOn = [] { return false; };

// Returns the first row of that name. When there is none, the test is marked as failed and the
// first row stands in so that the caller can go on, which means the result must have at least one
// row.
const RowResult& rowNamed(const Result& result, const QString& name)
{
    for (const RowResult& row : result.rows) {
        if (row.row.name == name)
            return row;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return result.rows.first();
}

// Keeps the order of the items, which the tests use to check what comes last and what follows
// directly on what.
QStringList codes(const Preflight::Report& report)
{
    QStringList list;
    for (const Preflight::Item& item : report.items)
        list.append(item.code);
    return list;
}

// Points into the report's own list, so the report must outlive the pointer. It is null when no
// item has the code, and callers assert on it before reading the item.
const Preflight::Item* itemCoded(const Preflight::Report& report, const QString& code)
{
    for (const Preflight::Item& item : report.items) {
        if (item.code == code)
            return &item;
    }
    return nullptr;
}

class SpecCheckRunTest : public testing::Test {
protected:
    // ASSERT_TRUE returns from the function on failure, so a clip that cannot be made leaves those
    // after it unmade.
    static void SetUpTestSuite()
    {
        clips = new test::TempFolder;
        const test::TempFolder& f = *clips;
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"plain.mp4"_s, groundWith(u"320x180"_s, {})));
        // This clip and the next differ only in font size, 60 against 78, a ratio of 1.3. The
        // subtitle comparison has to find that difference between two files of one format.
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"portrait.mp4"_s, groundWith(u"1080x1920"_s, subtitle(60))));
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"portrait-tall.mp4"_s, groundWith(u"1080x1920"_s, subtitle(78))));
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"landscape.mp4"_s, groundWith(u"1920x1080"_s, subtitle(60))));
        // The guide's logo inside title safe in the top-left corner, and in
        // the second second at the bottom right instead.
        ASSERT_TRUE(QDir().mkpath(f / u"brand"_s));
        // The picture saved here serves twice: it is drawn into the clips below, and the tests
        // name it as the guide's logo, so the scan looks for exactly what was drawn.
        ASSERT_TRUE(test::logoPicture().save(f / u"brand/logo.png"_s));
        // The list ends with -filter_complex on purpose: each clip appends its own filter graph,
        // which becomes that option's value.
        const QStringList overlaid{"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:duration=2", "-i",
                                   f / u"brand/logo.png"_s, "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                                   "-pix_fmt", "yuv420p", "-filter_complex"};
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"logo-stays.mp4"_s, overlaid + QStringList{"[0:v][1:v]overlay=x=100:y=80"}));
        // The logo input is split because each overlay needs a stream of its own. The quotes keep
        // the commas in lt(t,1) and gte(t,1) from being read as the end of a filter. The logo
        // jumps from x=100, y=80 to x=900, y=520 at one second.
        ASSERT_TRUE(test::makeWithFfmpeg(
            f / u"logo-moves.mp4"_s,
            overlaid + QStringList{"[1:v]split[a][b];[0:v][a]overlay=x=100:y=80:enable='lt(t,1)'[c];"
                                   "[c][b]overlay=x=900:y=520:enable='gte(t,1)'"}));
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder object ends the clips' use; the null pointer keeps a stale address
        // from being left behind.
        delete clips;
        clips = nullptr;
    }

    // A delivery folder holding copies of clips under the given names.
    static void deliver(const test::TempFolder& folder, const QList<std::pair<QString, QString>>& copies)
    {
        // Each pair is the name in the delivery, then the clip it is copied from. QFile::copy does
        // not overwrite, so a name may be used only once in a folder. A failure here ends this
        // helper but not the test that called it.
        for (const auto& [name, clip] : copies)
            ASSERT_TRUE(QFile::copy(*clips / clip, folder / name)) << name.toStdString();
    }

    // The sheet is written to a subfolder of its own, so it does not lie among the delivered clips
    // when the folder itself is checked. Going through load means the tests also depend on how the
    // CSV is read.
    static SpecSheet::Table sheet(const test::TempFolder& folder, const QString& csv)
    {
        return SpecSheet::load(QUrl::fromLocalFile(folder.file(u"sheet/plan.csv"_s, csv.toUtf8())));
    }

    // Owned by the suite: set before its first test and deleted after its last.
    static inline test::TempFolder* clips = nullptr;
};

} // namespace

// With no file to work on, the run still returns every row and its group, so that missing
// deliveries can be reported.
TEST_F(SpecCheckRunTest, AFolderWithoutMatchingFilesMeasuresNothing)
{
    test::TempFolder folder;
    folder.file(u"delivery/readme.txt"_s, "nothing here");
    const SpecSheet::Table table = sheet(folder, u"Naming Convention,Dimensions,Note\nSpot_A,320x180,urgent\n"
                                                 u"Spot_B,320x180,\n"_s);
    ASSERT_EQ(table.rows.size(), 2);
    Record record;
    const Result result = runNow(table, QUrl::fromLocalFile(folder / u"delivery"_s), true, std::nullopt,
                                 record.progressCallback(), kGoOn, record.steps());
    // The only call is the closing one, with nothing done, nothing to do and no file name.
    EXPECT_EQ(record.progress, (QList<std::tuple<int, int, QString>>{{0, 0, QString()}}));
    EXPECT_TRUE(record.measured.isEmpty());
    ASSERT_EQ(result.rows.size(), 2);
    for (const RowResult& row : result.rows) {
        EXPECT_FALSE(row.file);
        EXPECT_FALSE(row.report);
    }
    // The sheet has no group heading, yet its two rows still fall into one group.
    ASSERT_EQ(result.groups.size(), 1);
    EXPECT_EQ(result.groups[0].delivered, 0);
    EXPECT_EQ(result.groups[0].total, 2);
    EXPECT_GT(result.seconds, 0);
}

// Six rows each ask for something different in one run, so a check that leaks from one row into
// another shows up as an extra scan or item.
TEST_F(SpecCheckRunTest, EachRowGetsTheChecksItAsksFor)
{
    test::TempFolder folder;
    deliver(folder, {{u"Plain.mp4"_s, u"plain.mp4"_s},
                     {u"Logo_NoGuide.mp4"_s, u"logo-stays.mp4"_s},
                     {u"Sub_Only.mp4"_s, u"portrait.mp4"_s},
                     {u"Safe_Col.mp4"_s, u"plain.mp4"_s},
                     {u"Safe_Note.mp4"_s, u"plain.mp4"_s}});
    const SpecSheet::Table table = sheet(folder, u"Instagram\n"
                                                 u"Naming Convention,Dimensions,Subtitles,Logo,Safe zone,Note\n"
                                                 u"Plain,320x180,,,,delivered early\n"
                                                 u"Missing_One,320x180,,,,late\n"
                                                 u"Logo_NoGuide,1280x720,,YES,,\n"
                                                 u"Sub_Only,1080x1920,EN,,,\n"
                                                 u"Safe_Col,320x180,,,yes,\n"
                                                 u"Safe_Note,320x180,,,,Check safe zones\n"_s);
    ASSERT_EQ(table.rows.size(), 6);
    Record record;
    const Result result =
        runNow(table, QUrl::fromLocalFile(folder.path()), false, std::nullopt, record.progressCallback(), kGoOn,
               record.steps());

    // The total counts the five matched files, not the six rows. The first number is how many
    // files were finished before the named one, and the closing call has all five done and no
    // name.
    EXPECT_EQ(record.progress, (QList<std::tuple<int, int, QString>>{{0, 5, u"Plain.mp4"_s},
                                                                     {1, 5, u"Logo_NoGuide.mp4"_s},
                                                                     {2, 5, u"Sub_Only.mp4"_s},
                                                                     {3, 5, u"Safe_Col.mp4"_s},
                                                                     {4, 5, u"Safe_Note.mp4"_s},
                                                                     {5, 5, QString()}}));
    // A row that asks for no frame check is not scanned.
    EXPECT_EQ(record.scans.keys(),
              (QStringList{u"Logo_NoGuide.mp4"_s, u"Safe_Col.mp4"_s, u"Safe_Note.mp4"_s, u"Sub_Only.mp4"_s}));

    const RowResult& plain = rowNamed(result, u"Plain"_s);
    ASSERT_TRUE(plain.report);
    EXPECT_EQ(plain.report->profileName, u"Spec sheet · row 3 · Instagram"_s);
    EXPECT_EQ(plain.report->kind, Preflight::Kind::video);
    ASSERT_GT(plain.report->items.size(), 1);
    // A note that asks for no check is still shown, as the last item and for information only, so
    // it cannot change the verdict.
    const Preflight::Item& note = plain.report->items.last();
    EXPECT_EQ(note.code, u"SPEC_NOTE"_s);
    EXPECT_EQ(note.name, u"Status/Note"_s);
    EXPECT_EQ(note.value, u"delivered early"_s);
    EXPECT_EQ(note.status, Status::info);
    EXPECT_EQ(note.note, u"From the sheet's unlabelled column; not used for the verdict."_s);
    EXPECT_FALSE(plain.report->safeZone);

    const RowResult& missing = rowNamed(result, u"Missing_One"_s);
    EXPECT_FALSE(missing.file);
    EXPECT_FALSE(missing.report);

    // The logo asked for without a guide: looked for by nobody, and said so.
    const SafeZoneScan::Request& logoScan = record.scans[u"Logo_NoGuide.mp4"_s];
    // A logo check needs 16 samples, and no title looks are collected because the row names no
    // subtitle language. The duration is the clip's real two seconds, taken from the measurement
    // before the scan.
    EXPECT_EQ(logoScan.samples, 16);
    EXPECT_EQ(logoScan.zone.logo, true);
    EXPECT_FALSE(logoScan.guide);
    EXPECT_FALSE(logoScan.looks);
    EXPECT_EQ(logoScan.duration, 2);
    EXPECT_TRUE(logoScan.cuts.isEmpty());
    const RowResult& logoRow = rowNamed(result, u"Logo_NoGuide"_s);
    ASSERT_TRUE(logoRow.report);
    EXPECT_FALSE(codes(*logoRow.report).contains(u"SAFE_ZONE_TITLES"_s));
    // The item has to be there even though nothing was looked for; leaving it out would hide that
    // the sheet's request was not met.
    ASSERT_TRUE(itemCoded(*logoRow.report, u"SPEC_LOGO_TOP_LEFT"_s));
    EXPECT_EQ(itemCoded(*logoRow.report, u"SPEC_LOGO_TOP_LEFT"_s)->value, u"not checked — no brand guide chosen"_s);
    EXPECT_EQ(codes(*logoRow.report).last(), u"SPEC_LOGO_TOP_LEFT"_s);

    // Subtitles alone: sixteen frames, their looks, no logo, no safe zone.
    const SafeZoneScan::Request& subtitleScan = record.scans[u"Sub_Only.mp4"_s];
    EXPECT_EQ(subtitleScan.samples, 16);
    EXPECT_EQ(subtitleScan.zone.logo, false);
    EXPECT_FALSE(subtitleScan.guide);
    EXPECT_TRUE(subtitleScan.looks);
    const RowResult& subtitles = rowNamed(result, u"Sub_Only"_s);
    ASSERT_TRUE(subtitles.report);
    EXPECT_FALSE(codes(*subtitles.report).contains(u"SAFE_ZONE_TITLES"_s));
    EXPECT_FALSE(codes(*subtitles.report).contains(u"SPEC_LOGO_TOP_LEFT"_s));
    EXPECT_FALSE(subtitles.report->safeZone);
    // One file with subtitles has nothing to be compared with, so the item says that instead of
    // giving a verdict on the style.
    const Preflight::Item& style = subtitles.report->items.last();
    EXPECT_EQ(style.section, Preflight::Section::subtitles);
    EXPECT_EQ(style.value, u"found; the only EN file with subtitles — nothing to compare"_s);

    // A safe zone asked by its column keeps the items' notes; asked by the
    // note, the items say so.
    const RowResult& column = rowNamed(result, u"Safe_Col"_s);
    const RowResult& byNote = rowNamed(result, u"Safe_Note"_s);
    // A safe zone takes 40 samples where a logo or subtitles alone take 16, and it makes no
    // difference whether the column or the note asked for it.
    EXPECT_EQ(record.scans[u"Safe_Col.mp4"_s].samples, 40);
    EXPECT_EQ(record.scans[u"Safe_Note.mp4"_s].samples, 40);
    EXPECT_EQ(record.scans[u"Safe_Note.mp4"_s].zone.logo, true);
    for (const RowResult* row : {&column, &byNote}) {
        ASSERT_TRUE(row->report);
        ASSERT_TRUE(row->report->safeZone) << row->row.name.toStdString();
        const QStringList found = codes(*row->report);
        const qsizetype titles = found.indexOf(u"SAFE_ZONE_TITLES"_s);
        ASSERT_GE(titles, 0);
        // The logo item has to follow directly on the titles item.
        EXPECT_EQ(found.value(titles + 1), u"SAFE_ZONE_LOGO"_s);
    }
    // The reason quotes the note from the sheet, so a reader can see why a check ran that no
    // column asked for.
    const QString because = u"Checked because the sheet's note asks for it: “Check safe zones”."_s;
    for (const Preflight::Item& item : column.report->items)
        EXPECT_FALSE(item.note.contains(u"Checked because"_s)) << item.code.toStdString();
    for (const QString& code : {u"SAFE_ZONE_TITLES"_s, u"SAFE_ZONE_LOGO"_s}) {
        const Preflight::Item* item = itemCoded(*byNote.report, code);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->note.endsWith(because)) << item->note.toStdString();
        // Both rows use the same clip, so their items differ only by the reason. If the column's
        // item has no note, the reason is the whole note here; if it has one, the reason comes
        // after it.
        EXPECT_EQ(item->note == because, itemCoded(*column.report, code)->note.isEmpty()) << item->note.toStdString();
    }
    EXPECT_EQ(codes(*byNote.report).last(), u"SPEC_NOTE"_s);

    // Missing_One counts towards the total but not as delivered, hence 5 of 6.
    ASSERT_EQ(result.groups.size(), 1);
    EXPECT_EQ(result.groups[0].name, u"Instagram"_s);
    EXPECT_EQ(result.groups[0].total, 6);
    EXPECT_EQ(result.groups[0].delivered, 5);
}

// Both clips show the same logo on the same ground and differ only in where it is during the
// second second, so position alone separates the pass from the failure.
TEST_F(SpecCheckRunTest, TheLogoIsJudgedWhereTheGuidesFileIsFound)
{
    test::TempFolder folder;
    deliver(folder, {{u"Stays.mp4"_s, u"logo-stays.mp4"_s}, {u"Moves.mp4"_s, u"logo-moves.mp4"_s}});
    const SpecSheet::Table table = sheet(folder, u"Naming Convention,Dimensions,Logo\nStays,1280x720,YES\n"
                                                 u"Moves,1280x720,YES\n"_s);
    const SafeZoneScan::Guide guide{u"Acme"_s, {QUrl::fromLocalFile(*clips / u"brand/logo.png"_s)}};
    Record record;
    const Result result = runNow(table, QUrl::fromLocalFile(folder.path()), false, guide, record.progressCallback(),
                                 kGoOn, record.steps());
    // The guide reaches the scan unchanged, with its name and its logo file.
    EXPECT_EQ(record.scans[u"Stays.mp4"_s].guide, guide);

    const RowResult& stays = rowNamed(result, u"Stays"_s);
    ASSERT_TRUE(stays.report);
    const Preflight::Item* kept = itemCoded(*stays.report, u"SPEC_LOGO_TOP_LEFT"_s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, Status::pass);
    EXPECT_EQ(kept->value, u"top-left, inside the zone on all 2 frames where it appears"_s);
    // The frame with the logo is pictured though no safe zone was asked.
    ASSERT_TRUE(stays.report->safeZone);
    // The row asked for its logo but not for a safe zone, so it gets the sheet's logo item and not
    // the safe zone's own.
    EXPECT_FALSE(codes(*stays.report).contains(u"SAFE_ZONE_LOGO"_s));

    const RowResult& moves = rowNamed(result, u"Moves"_s);
    ASSERT_TRUE(moves.report);
    const Preflight::Item* moved = itemCoded(*moves.report, u"SPEC_LOGO_TOP_LEFT"_s);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, Status::fail);
    // One frame out of place is enough to fail the row, even though the logo is right during the
    // first second. The value names the time at which it was wrong.
    EXPECT_EQ(moved->value, u"00:01: the logo is not in the top-left corner inside the zone"_s);
    EXPECT_TRUE(moves.report->safeZone);
}

// All three files are in EN, but size and position are compared only within one format, while
// plate and colour are compared across all of them. Two portrait files and one landscape file
// cover both rules.
TEST_F(SpecCheckRunTest, SubtitlesAreComparedAmongTheFilesOfOneLanguage)
{
    test::TempFolder folder;
    deliver(folder, {{u"Story.mp4"_s, u"portrait.mp4"_s},
                     {u"Story_Big.mp4"_s, u"portrait-tall.mp4"_s},
                     {u"Wide.mp4"_s, u"landscape.mp4"_s}});
    const SpecSheet::Table table =
        sheet(folder, u"Naming Convention,Dimensions,Subtitles\nStory,1080x1920,EN\nStory_Big,1080x1920,EN\n"
                      u"Wide,1920x1080,EN\n"_s);
    Record record;
    const Result result = runNow(table, QUrl::fromLocalFile(folder.path()), false, std::nullopt,
                                 record.progressCallback(), kGoOn, record.steps());
    // The style is read from the last item of a row's report. Without a report it returns an empty
    // item, so the expectations that follow fail rather than crash.
    const auto styleOf = [&](const QString& name) {
        const RowResult& row = rowNamed(result, name);
        EXPECT_TRUE(row.report) << name.toStdString();
        return row.report ? row.report->items.last() : Preflight::Item();
    };
    // Fonts of 78 and 60 pixels: titles 30 % taller, give or take the
    // recogniser's boxes.
    const Preflight::Item big = styleOf(u"Story_Big"_s);
    EXPECT_EQ(big.code, u"SPEC_SUBTITLES_STYLE"_s);
    EXPECT_EQ(big.status, Status::warn);
    EXPECT_TRUE(big.value.contains(u"% larger than in the other EN 1080×1920 files"_s)) << big.value.toStdString();
    // Takes the text before the first percent sign and then its last word: a value with "30%
    // larger" in it gives 30.
    const int larger = big.value.section(u'%', 0, 0).section(u' ', -1).toInt();
    // Sizes of 78 and 60 make 78 / 60 = 1.3, so 30 % is expected, and ten points either way are
    // allowed for the recogniser.
    EXPECT_GE(larger, 20);
    EXPECT_LE(larger, 40);
    const Preflight::Item small = styleOf(u"Story"_s);
    EXPECT_EQ(small.status, Status::warn);
    EXPECT_TRUE(small.value.contains(u"% smaller than in the other EN 1080×1920 files"_s)) << small.value.toStdString();
    // The landscape file has no other of its format; its plate and colour
    // are the others'.
    const Preflight::Item wide = styleOf(u"Wide"_s);
    EXPECT_EQ(wide.status, Status::pass) << wide.value.toStdString();
    EXPECT_TRUE(wide.note.startsWith(u"Plate and colour compared with all EN files: this file plate,"_s))
        << wide.note.toStdString();
    EXPECT_TRUE(wide.note.endsWith(u"no other EN file in 1920×1080 — other formats are laid out differently."_s));
}

// Stopping must neither throw away finished work nor start more. Five identical clips make the
// position in the sheet the only thing that decides which rows have a report.
TEST_F(SpecCheckRunTest, AStopDuringTheThirdFileEndsTheRunAfterIt)
{
    test::TempFolder folder;
    QString csv = u"Naming Convention,Dimensions\n"_s;
    QList<std::pair<QString, QString>> copies;
    for (int i = 1; i <= 5; ++i) {
        copies.append({u"Cut_%1.mp4"_s.arg(i), u"plain.mp4"_s});
        csv += u"Cut_%1,320x180\n"_s.arg(i);
    }
    deliver(folder, copies);
    const SpecSheet::Table table = sheet(folder, csv);
    CancelFlag cancel;
    Record record;
    Steps steps = record.steps();
    // The recording step is kept aside before it is replaced. Calling steps.measure from inside
    // the new step would call the new step itself.
    const auto measure = steps.measure;
    steps.measure = [&](const QUrl& file, const IsCancelled& isCancelled) {
        // The flag is set before the third file is measured, so that file goes through its checks
        // with the stop already asked for, and its report must still be kept.
        if (file.fileName() == u"Cut_3.mp4"_s)
            cancel.cancel();
        return measure(file, isCancelled);
    };
    const Result result = runNow(table, QUrl::fromLocalFile(folder.path()), false, std::nullopt,
                                 record.progressCallback(), [&] { return cancel.isCancelled(); }, steps);
    ASSERT_EQ(result.rows.size(), 5);
    // Indices 0 to 2 are Cut_1 to Cut_3, which have reports; the last two rows come back without
    // one.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(result.rows[i].report.has_value(), i < 3) << i;
    EXPECT_EQ(record.measured, (QStringList{u"Cut_1.mp4"_s, u"Cut_2.mp4"_s, u"Cut_3.mp4"_s}));
    ASSERT_FALSE(record.progress.isEmpty());
    // Three calls announce a file and one closes the run. The closing call says 5 of 5 even though
    // two files were never measured, so progress always ends complete.
    EXPECT_EQ(record.progress.size(), 4);
    EXPECT_EQ(record.progress.last(), (std::tuple<int, int, QString>{5, 5, QString()}));
    ASSERT_EQ(result.groups.size(), 1);
    // Delivered means a file was found for the row, so the two unchecked files count as well.
    EXPECT_EQ(result.groups[0].delivered, 5);
}

TEST_F(SpecCheckRunTest, TwoRowsOfOneNameGetOneSubtitleItemFromTheLaterRow)
{
    // Frames built in code: every file's titles look alike, and one file
    // yields no frame at all.
    Steps steps = Steps::real();
    // Only the scan is replaced; measuring stays real. It gives every file the same titles, so a
    // difference between results must come from the rows and not from the pictures.
    steps.scan = [](const SafeZoneScan::Request& request, const IsCancelled&) -> std::optional<SafeZoneScan::Outcome> {
        if (request.url.fileName() == u"Unread.mp4"_s)
            return std::nullopt;
        SafeZoneScan::Outcome outcome;
        for (double time : {0.5, 1.5}) {
            SafeZoneCheck::Frame frame;
            frame.time = time;
            frame.titles = {QRectF(0.2, 0.8, 0.6, 0.05)};
            // The first two numbers agree with the title box above: its height is 0.05 and its
            // middle is at 0.8 + 0.05 / 2 = 0.825. Both are fractions of the frame.
            frame.looks = {TitleLook{0.05, 0.825, true, 1, 1, 1}};
            outcome.marked.append(frame);
        }
        outcome.frames = outcome.marked.size();
        return outcome;
    };
    test::TempFolder folder;
    deliver(folder, {{u"Dup.mp4"_s, u"plain.mp4"_s}, {u"Other.mp4"_s, u"plain.mp4"_s}, {u"Unread.mp4"_s, u"plain.mp4"_s}});
    // Rows are built directly rather than read from a CSV, which gives full control over two rows
    // that share a name but ask for different sizes.
    const auto row = [](int line, const QString& name, int width, int height) {
        SpecSheet::Row made;
        made.sheet = made.group = u"Plan"_s;
        made.line = line;
        made.name = name;
        made.width = width;
        made.height = height;
        made.subtitles = u"EN"_s;
        return made;
    };
    SpecSheet::Table table;
    // Both Dup rows take the same file. The first asks for 1080×1920 and the second for 1920×1080,
    // the size that Other also asks for.
    table.rows = {row(2, u"Dup"_s, 1080, 1920), row(3, u"Dup"_s, 1920, 1080), row(4, u"Other"_s, 1920, 1080),
                  row(5, u"Unread"_s, 1920, 1080)};
    table.groups = {u"Plan"_s};
    Record record;
    const Result result = runNow(table, QUrl::fromLocalFile(folder.path()), false, std::nullopt,
                                 record.progressCallback(), kGoOn, steps);
    ASSERT_EQ(result.rows.size(), 4);
    ASSERT_TRUE(result.rows[0].report);
    ASSERT_TRUE(result.rows[1].report);
    // The later row's format is the one compared: another 1920×1080 file
    // shares it.
    const Preflight::Item& style = result.rows[0].report->items.last();
    EXPECT_EQ(style.section, Preflight::Section::subtitles);
    EXPECT_EQ(style.status, Status::pass);
    EXPECT_TRUE(style.note.contains(u"Size and position compared with the other EN 1920×1080 files"_s))
        << style.note.toStdString();
    // The second row of the same file must not repeat the item.
    EXPECT_FALSE(codes(*result.rows[1].report).contains(style.code));
    // A file without a scanned frame gets no subtitle item.
    ASSERT_TRUE(result.rows[3].report);
    for (const Preflight::Item& item : result.rows[3].report->items)
        EXPECT_NE(item.section, Preflight::Section::subtitles) << item.code.toStdString();
}

// The scan needs a length to spread its samples over. Without one, each check the row asked for
// must still appear and say that it did not happen.
TEST_F(SpecCheckRunTest, AVideoOfUnknownLengthIsNotCheckedRatherThanPassed)
{
    test::TempFolder folder;
    // The file has a video's name but holds plain text, so it matches its row and then yields no
    // length.
    folder.file(u"Mystery.mp4"_s, "no video at all, so no length");
    const SpecSheet::Table table = sheet(folder, u"Naming Convention,Dimensions,Subtitles,Logo,Safe zone\n"
                                                 u"Mystery,1080x1920,EN,YES,yes\n"_s);
    const SafeZoneScan::Guide guide{u"Acme"_s, {QUrl::fromLocalFile(*clips / u"brand/logo.png"_s)}};
    Record record;
    const Result result = runNow(table, QUrl::fromLocalFile(folder.path()), false, guide, record.progressCallback(),
                                 kGoOn, record.steps());
    EXPECT_TRUE(record.scans.isEmpty());
    const RowResult& row = rowNamed(result, u"Mystery"_s);
    ASSERT_TRUE(row.report);
    // The row asks for everything at once, so all four items are expected, each for information
    // only and with the same reason.
    for (const QString& code : {u"SAFE_ZONE_TITLES"_s, u"SAFE_ZONE_LOGO"_s, u"SPEC_LOGO_TOP_LEFT"_s, u"SPEC_SUBTITLES"_s}) {
        const Preflight::Item* item = itemCoded(*row.report, code);
        ASSERT_TRUE(item) << code.toStdString();
        EXPECT_EQ(item->status, Status::info) << code.toStdString();
        EXPECT_EQ(item->value, u"not checked — the length could not be read"_s) << code.toStdString();
    }
    EXPECT_FALSE(row.report->safeZone);
}

TEST_F(SpecCheckRunTest, TheTaskRunsOffTheMainThread)
{
    test::TempFolder folder;
    deliver(folder, {{u"Solo.mp4"_s, u"plain.mp4"_s}});
    const SpecSheet::Table table = sheet(folder, u"Naming Convention,Dimensions\nSolo,320x180\n"_s);
    Record record;
    // No steps are passed, so the real ones are used. runTask hands back the finished result,
    // after which the record can be read.
    const Result result = test::runTask(
        run(table, QUrl::fromLocalFile(folder.path()), false, std::nullopt, record.progressCallback(), kGoOn));
    ASSERT_EQ(result.rows.size(), 1);
    ASSERT_TRUE(result.rows[0].report);
    // One call names the file and one closes the run, and both have to come from a thread other
    // than the one running this test.
    ASSERT_EQ(record.progressThreads.size(), 2);
    for (Qt::HANDLE thread : record.progressThreads)
        EXPECT_NE(thread, QThread::currentThreadId());
}
