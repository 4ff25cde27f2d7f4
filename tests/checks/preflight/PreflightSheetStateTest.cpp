/*
 * Drives the state behind the preflight sheet through whole checks on real media. Each case builds
 * a state from a Host that supplies the selection, calls prepare, and spins the event loop until
 * the state is prepared or no longer busy, because the work goes on in the background. The Reading
 * object wraps the real measuring steps, so a case can tell which files were measured and can hold
 * one of them halfway. The media are shared by the whole suite, while settings, profiles and
 * brands start afresh for each case.
 */
#include "checks/preflight/PreflightSheetState.h"

#include "checks/preflight/PreflightSummary.h"
#include "checks/specs/SpecSheetModel.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/HangingFolder.h"
#include "support/MediaFixtures.h"
#include "support/PrivateMounts.h"
#include "support/TempHome.h"
#include "support/VideoClips.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Two profiles that differ in their safe zone; a name of its own for each lets a case tell from a
// report which profile it was checked with.
constexpr char kZoned[] = R"({"id": "zoned", "name": "Zoned", "media": "any",
    "safeZone": {"name": "Test zone", "top": 0.1, "bottom": 0.1, "left": 0.1, "right": 0.1}})";
constexpr char kPlain[] = R"({"id": "plain", "name": "Plain", "media": "any"})";

// The real file reading, each file noted down, and the first in-depth
// measuring held when asked until the check is stopped.
struct Reading {
    // Guards the list, because the measuring steps add to it from a background thread while the
    // test reads it from the main one.
    std::mutex lock;
    QStringList measured;
    std::atomic<bool> holdFirst{false};
    std::atomic<bool> holding{false};
    std::atomic<bool> sawStop{false};

    void note(const QUrl& file)
    {
        const std::lock_guard<std::mutex> held(lock);
        measured.append(file.fileName());
    }
    // Returns a copy made under the lock, so a caller can compare it while measuring goes on.
    QStringList names()
    {
        const std::lock_guard<std::mutex> held(lock);
        return measured;
    }
    // Wraps two of the real steps and leaves the others as they are. The lambdas keep a pointer to
    // this object, so it has to outlive each state made with them; as a member of the fixture it
    // does.
    PreflightFileCheck::Steps steps()
    {
        PreflightFileCheck::Steps steps = PreflightFileCheck::Steps::real();
        // The real step is copied before the field is replaced. If the lambda called the field
        // instead, it would call itself.
        const auto picture = steps.measurePicture;
        steps.measurePicture = [this, picture](const QUrl& file) {
            note(file);
            return picture(file);
        };
        const auto media = steps.measureMedia;
        steps.measureMedia = [this, media](const QUrl& file, const PreflightFileCheck::Progress& progress,
                                           const PreflightFileCheck::IsCancelled& isCancelled, double scale) {
            note(file);
            // The exchange reads and clears the flag in one step, so exactly one measuring is held
            // and later files pass without waiting.
            if (holdFirst.exchange(false)) {
                holding = true;
                // Bounded, so a stop that never arrives fails the test.
                const QDeadlineTimer deadline(test::kEventWait);
                while (!isCancelled() && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // Asks once more after the loop, because the loop also ends at the deadline. In
                // that case this stays false and the test fails on it.
                sawStop = isCancelled();
                holding = false;
            }
            // The real measuring still runs after a stop, with the cancel flag already raised, so
            // the state receives an ordinary result for the held file.
            return media(file, progress, isCancelled, scale);
        };
        return steps;
    }
};

// Real media made once, a fresh home (settings, profiles folder, brand
// store) per case, with a profile with a zone and one without.
class PreflightSheetStateTest : public test::TempHomeTest {
protected:
    // Runs once for the suite, as encoding clips is slow. The cases only read these files, so
    // sharing them is no problem; a case that changed one would affect those after it.
    static void SetUpTestSuite()
    {
        media = new test::TempFolder;
        const test::TempFolder& f = *media;
        f.file(u"cover.png"_s, test::solidPicture(320, 180, Qt::darkCyan, "png"));
        // A copy under another name: two pictures that differ in their URL are enough for the
        // selection cases.
        ASSERT_TRUE(QFile::copy(f / u"cover.png"_s, f / u"back.png"_s));
        ASSERT_EQ(QProcess::execute(u"heif-enc"_s, {u"-q"_s, u"50"_s, f / u"cover.png"_s, u"-o"_s, f / u"cover.heic"_s}),
                  0);
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            ASSERT_TRUE(test::makeClip(f / QString::fromLatin1(name), {}));
        ASSERT_TRUE(test::makeWithFfmpeg(f / u"tone.wav"_s, {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"}));
        // A file with the look of a PDF, there to be left out of the sources.
        f.file(u"brief.pdf"_s, "%PDF-1.4\n%%EOF\n");
        f.folder(u"Deliveries"_s);
        ASSERT_TRUE(test::makeClip(f / u"Deliveries/Spot_A.mp4"_s, {}));
        // One header line and one delivery, so a check of this sheet counts to 1. The row carries
        // the name of the clip made beside it.
        f.file(u"Deliveries/sheet.csv"_s, "Naming Convention,Dimensions\nSpot_A,320x180\n");
    }
    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    // The profiles have to be in the folder before a state is prepared, since that is when a case
    // first expects to find them.
    PreflightSheetStateTest()
    {
        write(u"zoned.json"_s, kZoned);
        write(u"plain.json"_s, kPlain);
    }

    // A function of its own because an ASSERT returns from the function it stands in, which a
    // constructor does not allow.
    static void write(const QString& name, const QByteArray& bytes)
    {
        const QString folder = PreflightProfile::folder();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Points into the shared media folder, so it works only between the suite's set-up and
    // tear-down.
    static QUrl url(const QString& name) { return QUrl::fromLocalFile(*media / name); }
    static QList<QUrl> urls(const QStringList& names)
    {
        QList<QUrl> found;
        for (const QString& name : names)
            found.append(url(name));
        return found;
    }

    // A state over the files, prepared; the folder of the active tab is
    // the temporary folder.
    std::unique_ptr<PreflightSheetState> prepared(const QList<QUrl>& files)
    {
        PreflightSheetState::Host host;
        host.sources = [files] { return files; };
        host.activeFolder = [this] { return QUrl::fromLocalFile(temp.path()); };
        auto state = std::make_unique<PreflightSheetState>(host, Defaults::standard(), BrandStore(), reading.steps());
        // Reset for each state, so that a case that makes several in a loop counts the runs of the
        // newest one only.
        runs = 0;
        // Connected before prepare, which starts the first check by itself when there are sources;
        // a later connection would miss that run. Only changes to running are counted, not the
        // ends.
        QObject::connect(state.get(), &PreflightSheetState::runningChanged, state.get(), [this, shown = state.get()] {
            runs += shown->running() ? 1 : 0;
        });
        state->prepare();
        EXPECT_TRUE(test::spinUntil([&] { return state->prepared(); }));
        return state;
    }

    // Waits until the state is neither checking files nor a sheet. It returns false when the wait
    // runs out, so callers wrap it in an assertion.
    static bool ended(const PreflightSheetState& state)
    {
        return test::spinUntil([&] { return !state.busy(); });
    }

    Reading reading;
    int runs = 0;  // of the state made last
    // Static, because the suite's set-up has no fixture object to store it in.
    static inline test::TempFolder* media = nullptr;
};

// With an empty selection the state still becomes usable: it takes the "report" profile and looks
// for sheets in the folder of the active tab. The call to check has to be harmless too.
TEST_F(PreflightSheetStateTest, NothingSelectedStartsNothingAndPointsTheSheetAtTheActiveFolder)
{
    const auto state = prepared({});
    EXPECT_EQ(state->mode(), 0);
    EXPECT_TRUE(state->sources().isEmpty());
    EXPECT_EQ(state->profileID(), u"report"_s);
    EXPECT_EQ(state->currentProfile().id, u"report"_s);
    EXPECT_FALSE(state->running());
    EXPECT_EQ(state->spec().folder(), QUrl::fromLocalFile(temp.path()));
    EXPECT_EQ(state->statusWord(), u"READY"_s);
    EXPECT_FALSE(state->selectedReport());
    state->check();
    EXPECT_FALSE(state->running()) << "no sources: nothing to check";
    // Gives a check that was started by mistake the time to show itself before the lists are
    // looked at.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(state->reports().isEmpty());
    EXPECT_TRUE(reading.names().isEmpty());
}

// Which files, which profile, which mode and which folder the spec-sheet
// mode starts from, by what was selected.
TEST_F(PreflightSheetStateTest, TheSelectionChoosesTheFilesTheProfileAndTheMode)
{
    // Pictures alone choose "print", a video or a sound among them chooses "tv_hd_25", and no
    // usable file leaves "report". A folder on its own switches to mode 1; with media next to it
    // the mode stays 0, but the folder is still the one the spec sheet starts from.
    const struct {
        const char* what;
        QStringList selection;
        QStringList sources;
        QString profile;
        int mode;
        QString specFolder;  // under the media folder; empty: the active folder
    } table[] = {
        {"only pictures", {u"cover.png"_s, u"cover.heic"_s}, {u"cover.png"_s, u"cover.heic"_s}, u"print"_s, 0, u""_s},
        {"pictures and a video", {u"cover.png"_s, u"a.mp4"_s}, {u"cover.png"_s, u"a.mp4"_s}, u"tv_hd_25"_s, 0, u""_s},
        {"a picture and a sound", {u"tone.wav"_s, u"cover.png"_s}, {u"tone.wav"_s, u"cover.png"_s}, u"tv_hd_25"_s, 0,
         u""_s},
        {"a PDF is left out", {u"brief.pdf"_s, u"back.png"_s}, {u"back.png"_s}, u"print"_s, 0, u""_s},
        {"only a PDF", {u"brief.pdf"_s}, {}, u"report"_s, 0, QString()},
        {"one folder", {u"Deliveries"_s}, {}, u"report"_s, 1, u"Deliveries"_s},
        {"a folder with media", {u"Deliveries"_s, u"a.mp4"_s}, {u"a.mp4"_s}, u"tv_hd_25"_s, 0, u"Deliveries"_s},
    };
    for (const auto& row : table) {
        const auto state = prepared(urls(row.selection));
        EXPECT_EQ(state->sources(), urls(row.sources)) << row.what;
        EXPECT_EQ(state->profileID(), row.profile) << row.what;
        EXPECT_EQ(state->mode(), row.mode) << row.what;
        // Three cases in one: a null text means the active tab's folder, an empty but non-null one
        // the media folder itself, and a name the folder below it. QString() and an empty literal
        // are therefore not interchangeable in the table.
        const QUrl folder = row.specFolder.isNull() ? QUrl::fromLocalFile(temp.path())
                            : row.specFolder.isEmpty() ? QUrl::fromLocalFile(media->path())
                                                       : url(row.specFolder);
        EXPECT_EQ(state->spec().folder(), folder) << row.what;
        for (const QUrl& source : state->sources())
            EXPECT_EQ(state->fileSize(source), QFileInfo(source.toLocalFile()).size()) << row.what;
        EXPECT_EQ(state->canRun(), !row.sources.isEmpty()) << row.what;
        // Counted rather than asked with running(), because the check of a small picture may
        // already be over by now.
        EXPECT_EQ(runs, row.sources.isEmpty() ? 0 : 1) << row.what << ": a check starts with sources";
        // The rows only look at how a check starts, so it is stopped instead of waited for, and
        // the next row begins with nothing under way.
        state->stop();
        EXPECT_TRUE(ended(*state)) << row.what;
    }
}

// A folder with a sheet remembered for it: the spec check starts at once,
// the tab's word counts it from 0 / 1, and the files' reports stay as
// they are.
TEST_F(PreflightSheetStateTest, AFolderWithARememberedSheetStartsTheSpecCheck)
{
    // Maps the folder's path to the sheet's path, and is stored before the state is made so that
    // prepare finds it.
    Defaults::standard().set(SpecSheetModel::kRememberedKey,
                             QVariantMap{{*media / u"Deliveries"_s, *media / u"Deliveries/sheet.csv"_s}});
    PreflightSheetState::Host host;
    host.sources = [] { return QList<QUrl>{url(u"Deliveries"_s)}; };
    PreflightSheetState state(host, Defaults::standard(), BrandStore(), reading.steps());
    QStringList words;
    // Takes the word at each change of busy, so exactly two entries mean one start and one end,
    // without a second run in between.
    QObject::connect(&state, &PreflightSheetState::busyChanged, &state, [&] { words.append(state.statusWord()); });
    state.prepare();
    // Waits for the result itself before waiting for the end, because busy could still be false if
    // it were asked right after prepare.
    ASSERT_TRUE(test::spinUntil([&] { return state.spec().result().has_value(); }));
    EXPECT_TRUE(ended(state));
    EXPECT_EQ(state.mode(), 1);
    EXPECT_EQ(words, (QStringList{u"CHECKING 0 / 1"_s, u"READY"_s}));
    ASSERT_EQ(state.spec().result()->rows.size(), 1);
    EXPECT_TRUE(state.spec().result()->rows.first().report) << "the delivery was checked";
    EXPECT_TRUE(state.reports().isEmpty());

    // Check in this mode runs the sheet again, never the files.
    state.check();
    // Asked straight after the call, without spinning the event loop, so the sheet's check has to
    // count as running from the call on.
    EXPECT_TRUE(state.spec().running());
    EXPECT_FALSE(state.running());
    EXPECT_TRUE(ended(state));
    EXPECT_TRUE(state.reports().isEmpty());
}

// The run's order, its profile captured at the start, a profile changed
// during it and after it, and progress that starts at 0 for each file and
// never steps back.
TEST_F(PreflightSheetStateTest, AChangedProfileChecksAgainOnlyOnceTheRunIsOver)
{
    // Three files, so that the profile can change while the first is current and two are still to
    // come.
    const QList<QUrl> files = urls({u"a.mp4"_s, u"b.mp4"_s, u"c.mp4"_s});
    PreflightSheetState::Host host;
    host.sources = [files] { return files; };
    PreflightSheetState state(host, Defaults::standard(), BrandStore(), reading.steps());
    QList<std::pair<QUrl, double>> seen;
    // A file's 0 is seen when it is named; the reset to 0 before that
    // belongs to no file.
    QObject::connect(&state, &PreflightSheetState::progressChanged, &state, [&] {
        if (state.current() && state.progress() > 0)
            seen.append({*state.current(), state.progress()});
    });
    // Records the progress at the moment a file is named, which has to be 0. A state that named
    // the next file before resetting the bar would record the old file's 1.0 here.
    QObject::connect(&state, &PreflightSheetState::currentChanged, &state, [&] {
        if (state.current())
            seen.append({*state.current(), state.progress()});
    });
    state.prepare();
    ASSERT_TRUE(test::spinUntil([&] { return state.current().has_value(); }));
    // Taken before the profile is changed, since currentProfile follows the choice while the run
    // keeps the profile it began with.
    const QString startName = state.currentProfile().name;
    ASSERT_TRUE(state.currentProfile().safeZone) << "tv_hd_25 scans its zone";
    state.setProfileID(u"plain"_s);
    state.check();  // ignored while running
    ASSERT_TRUE(ended(state));
    ASSERT_EQ(state.reports().size(), 3);
    for (qsizetype at = 0; at < 3; ++at) {
        EXPECT_EQ(state.reports()[at].url, files[at]);
        EXPECT_EQ(state.reports()[at].profileName, startName) << "the profile of the run's start";
    }
    // Three names show that neither the new profile nor the ignored call to check queued another
    // run.
    EXPECT_EQ(reading.names(), (QStringList{u"a.mp4"_s, u"b.mp4"_s, u"c.mp4"_s})) << "one run, no second";
    EXPECT_FALSE(state.current());
    EXPECT_EQ(state.progress(), 1.0) << "the last scan's end stays";
    EXPECT_EQ(state.statusWord(), u"CHECK COMPLETE"_s);

    // Sorts the recorded values by file. Each file has to begin at 0, end at 1 and not fall in
    // between; equal neighbours are allowed.
    QList<double> fractions;
    for (const QUrl& file : files) {
        QList<double> mine;
        for (const auto& [of, fraction] : seen)
            if (of == file)
                mine.append(fraction);
        ASSERT_FALSE(mine.isEmpty());
        EXPECT_EQ(mine.first(), 0.0) << file.fileName().toStdString();
        EXPECT_EQ(mine.last(), 1.0) << file.fileName().toStdString();
        for (qsizetype at = 1; at < mine.size(); ++at)
            EXPECT_GE(mine[at], mine[at - 1]) << file.fileName().toStdString() << ": the bar stepped back";
    }

    // After a run a new profile checks again at once, the old reports gone
    // first.
    state.setProfileID(u"zoned"_s);
    // Both checks come before the event loop turns again, so the old reports are dropped in the
    // call itself and can't be shown under the new profile's name.
    EXPECT_TRUE(state.running());
    EXPECT_TRUE(state.reports().isEmpty());
    ASSERT_TRUE(ended(state));
    ASSERT_EQ(state.reports().size(), 3);
    for (const Preflight::Report& report : state.reports())
        EXPECT_EQ(report.profileName, u"Zoned"_s);
}

TEST_F(PreflightSheetStateTest, AStopBeforeTheFirstFileChecksNothing)
{
    const auto state = prepared(urls({u"cover.png"_s}));
    ASSERT_TRUE(ended(*state));
    ASSERT_EQ(state->reports().size(), 1);
    // Run and stop follow each other without a turn of the event loop, so the stop arrives before
    // the first file has begun.
    state->run();
    state->stop();
    ASSERT_TRUE(ended(*state));
    // The reports of the earlier run are not brought back after a stop, so the sheet goes back to
    // its unchecked headline.
    EXPECT_TRUE(state->reports().isEmpty()) << "emptied by the run's start";
    EXPECT_FALSE(state->current());
    EXPECT_TRUE(state->cancelled());
    EXPECT_EQ(reading.names(), QStringList{u"cover.png"_s}) << "only the first run measured";
    EXPECT_EQ(PreflightSummary::headline(state->running(), state->reports()), u"Not checked yet."_s);
}

// Stopped while the first video is measured: its report stays, without
// safe-zone items, and no further file starts.
TEST_F(PreflightSheetStateTest, AStopDuringAVideoKeepsItsReportAndStartsNoOtherFile)
{
    // Set before the state is prepared, because preparing starts the check and the first video
    // could be past the hold otherwise.
    reading.holdFirst = true;
    const auto state = prepared(urls({u"a.mp4"_s, u"b.mp4"_s}));
    ASSERT_TRUE(state->currentProfile().safeZone);
    // Waits until the measuring is really held, so the stop falls inside the first video and not
    // before it.
    ASSERT_TRUE(test::spinUntil([&] { return reading.holding.load(); }));
    state->stop();
    ASSERT_TRUE(ended(*state));
    EXPECT_TRUE(reading.sawStop) << "the watcher raised the file's flag";
    ASSERT_EQ(state->reports().size(), 1);
    const Preflight::Report& report = state->reports().first();
    EXPECT_EQ(report.url, url(u"a.mp4"_s));
    EXPECT_FALSE(report.items.isEmpty());
    // The profile has a zone, as asserted above, so the missing items come from the stop and not
    // from the profile.
    EXPECT_TRUE(report.itemsIn(Preflight::Section::safeZone).isEmpty());
    EXPECT_FALSE(report.safeZone);
    EXPECT_EQ(reading.names(), QStringList{u"a.mp4"_s});
    EXPECT_FALSE(state->current());
}

// The shown report: the first source's until a row is chosen; none for a
// chosen file that has no report.
TEST_F(PreflightSheetStateTest, TheShownReportIsTheChosenFilesOrElseTheFirstSources)
{
    // With nothing chosen, the first source counts as selected, so the list and the shown report
    // agree from the start.
    const auto state = prepared(urls({u"cover.png"_s, u"back.png"_s}));
    ASSERT_TRUE(ended(*state));
    ASSERT_TRUE(state->selectedReport());
    EXPECT_EQ(state->selectedReport()->url, url(u"cover.png"_s));
    EXPECT_TRUE(state->isSelected(url(u"cover.png"_s)));
    state->setSelected(url(u"back.png"_s));
    EXPECT_EQ(state->selectedReport()->url, url(u"back.png"_s));
    EXPECT_FALSE(state->isSelected(url(u"cover.png"_s)));
    // This clip is not among the sources. The result is no report, not a fall back to the first
    // one.
    state->setSelected(url(u"a.mp4"_s));
    EXPECT_FALSE(state->selectedReport());
}

// The logo guide is remembered in the settings; chosen after a check it
// checks again, before one it only waits for the next; a guide that was
// deleted counts as none.
TEST_F(PreflightSheetStateTest, TheLogoChoiceIsStoredAndChecksAgainOnlyOverReports)
{
    const QString key = QString::fromLatin1(kLogoGuideKey);
    BrandStore brands;
    BrandGuide guide(u"north"_s, u"Northwind"_s);
    brands.save(guide);
    // An id without a guide in the store, as is left behind when a guide is deleted. The stored id
    // is kept as it is, but it yields neither a guide nor a logo source.
    Defaults::standard().set(key, u"gone"_s);
    {
        PreflightSheetState::Host host;
        PreflightSheetState state(host, Defaults::standard(), BrandStore(), reading.steps());
        state.prepare();
        ASSERT_TRUE(test::spinUntil([&] { return state.prepared(); }));
        EXPECT_EQ(state.logoGuideID(), u"gone"_s);
        EXPECT_FALSE(state.selectedGuide()) << "the deleted guide is no choice";
        EXPECT_FALSE(state.logoSource());
        state.chooseLogoGuide(u"north"_s);
        EXPECT_FALSE(state.running()) << "nothing checked, nothing to check again";
        // The choice is written to the settings at once, which lets the second state below start
        // with it.
        EXPECT_EQ(Defaults::standard().text(key), u"north"_s);
        ASSERT_TRUE(state.selectedGuide());
        EXPECT_EQ(state.logoSource(), (SafeZoneScan::Guide{u"Northwind"_s, {}}));
    }
    const auto state = prepared(urls({u"cover.png"_s}));
    EXPECT_EQ(state->logoGuideID(), u"north"_s) << "read when the sheet is made";
    ASSERT_TRUE(ended(*state));
    state->chooseLogoGuide(std::nullopt);
    // Choosing none removes the key instead of storing an empty id, so the settings look as if no
    // choice had been made.
    EXPECT_FALSE(Defaults::standard().contains(key));
    EXPECT_TRUE(state->running()) << "the reports follow the choice";
    EXPECT_TRUE(state->reports().isEmpty());
    ASSERT_TRUE(ended(*state));
    EXPECT_EQ(state->reports().size(), 1);
}

TEST_F(PreflightSheetStateTest, ReloadingTheProfilesReadsTheFolderAgainAndChecksAgain)
{
    const auto state = prepared(urls({u"cover.png"_s}));
    ASSERT_TRUE(ended(*state));
    // Compared with the count before, so the case does not depend on how many profiles come with
    // the program.
    const qsizetype before = state->profiles().size();
    write(u"later.json"_s, R"({"id": "later", "name": "Later"})");
    state->reloadProfiles();
    ASSERT_TRUE(test::spinUntil([&] { return state->profiles().size() == before + 1; }));
    EXPECT_TRUE(std::ranges::any_of(state->profiles(), [](const PreflightProfile& p) { return p.id == u"later"_s; }));
    // The first run came from prepare and the second from the reload. The measured names below
    // confirm that the picture was read twice.
    EXPECT_EQ(runs, 2) << "the reload checked again";
    ASSERT_TRUE(ended(*state));
    EXPECT_EQ(reading.names(), (QStringList{u"cover.png"_s, u"cover.png"_s}));
}

// Whether each selected entry is a folder is asked off the main thread: a
// folder that does not answer holds no window.
TEST_F(PreflightSheetStateTest, AFolderThatHangsIsAskedAboutOffTheWindow)
{
    // Mounting needs a private mount namespace; where there is none the case is skipped and not
    // failed.
    if (!test::inPrivateMounts())
        GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
    test::HangingFolder hanging(temp.folder(u"mount"_s));
    ASSERT_TRUE(hanging.isMounted()) << hanging.problem().toStdString();
    PreflightSheetState::Host host;
    // The entry lies below the mount, so asking whether it is a folder gets no reply until the
    // test lets it.
    host.sources = [this] { return QList<QUrl>{QUrl::fromLocalFile(temp / u"mount/Projects"_s)}; };
    PreflightSheetState state(host, Defaults::standard(), BrandStore(), reading.steps());
    state.prepare();
    // The event loop goes on while the folder is silent.
    test::runEventLoop(std::chrono::milliseconds(200));
    // Getting this far already shows that prepare did not block the main thread. These two lines
    // make sure that the question was still open during the wait.
    EXPECT_FALSE(state.prepared());
    EXPECT_FALSE(hanging.hasAnswered());
    hanging.answer();
    ASSERT_TRUE(test::spinUntil([&] { return state.prepared(); }));
    // Once the answer arrives, the entry is treated as a single selected folder like any other,
    // which gives mode 1.
    EXPECT_EQ(state.mode(), 1);
    EXPECT_EQ(state.spec().folder(), QUrl::fromLocalFile(temp / u"mount/Projects"_s));
}

} // namespace
} // namespace tarnwick
