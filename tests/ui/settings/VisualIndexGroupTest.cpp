/*
 * Clicks through the background-indexing settings and their schedule editor, and checks what they
 * show, what they store and what they ask of the indexer. The index and the BackgroundIndexer are
 * real, but the pass is scripted: the indexer runs FakePass on its own thread, and the test lets
 * it name a file, stop or finish. Widgets and indexer work on the same defaults, so a value that
 * should be found at the start is stored before the widget is built. Tests wait for the indexer
 * with spinUntil and call settle before reading the labels that follow from it.
 */
#include "ui/settings/SettingsFixture.h"

#include "platform/files/NativePath.h"
#include "platform/store/ReferenceDate.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/VisualIndexGroup.h"
#include "ui/visualsearch/IndexScheduleEditor.h"

#include <QTimeEdit>

#include "support/EventLoop.h"

#include <atomic>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QLocale>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// A pass the test steers: it names the file it works on when told, and
// ends when stopped or released, with the counts it was given. It runs on
// an indexing thread; the test writes `file` and `result` before the
// atomic that publishes them.
struct FakePass {
    // Counts passes entered, across the whole test. Waiting for 2 proves that another pass began
    // after the first was stopped.
    std::atomic<int> started = 0;
    std::atomic<int> ended = 0;
    QUrl file;
    std::atomic<bool> tell = false;
    IndexFolders::Result result;
    std::atomic<bool> release = false;

    std::function<IndexFolders::Result(const IndexFolders::Request&)> pass()
    {
        // The function keeps a pointer to this FakePass, so the FakePass must outlive every pass
        // the indexer runs.
        return [this](const IndexFolders::Request& request) {
            ++started;
            // Local to one pass: the file is named once per pass, and a later pass names it again
            // because tell stays set.
            bool told = false;
            // Cancelling ends this pass alone. Release is never reset, so once it is set a later
            // pass also returns at once.
            while (!request.flag->isCancelled() && !release) {
                if (tell && !told) {
                    request.progress(file, 0.5);
                    told = true;
                }
                QThread::msleep(5);
            }
            ++ended;
            // The result is read only after release is seen, because before that the test may not
            // have written it. A pass that was merely stopped reports empty counts.
            IndexFolders::Result counts = release ? result : IndexFolders::Result();
            // The request's flag decides this field, whatever value the test put into result.
            counts.stopped = request.flag->isCancelled();
            return counts;
        };
    }
};

// Member order matters. The indexer's initializer calls services(), which uses index and fake, so
// both are declared before it and destroyed after it. The group refers to the indexer and the
// index, so it comes last and goes first.
class VisualIndexGroupTest : public SettingsWindowTest {
protected:
    VisualIndex index{temp / "visual-index.sqlite"};
    FakePass fake;
    BackgroundIndexer indexer{defaults, services()};
    std::unique_ptr<VisualIndexGroup> shown;

    // Replaces what the indexer would take from its surroundings: power is read from a folder
    // under temp, no manual run is ever reported, and the encoder pair is empty because the fake
    // pass uses none.
    BackgroundIndexer::Services services()
    {
        BackgroundIndexer::Services given;
        given.index = &index;
        given.power = PowerState::reader(QDBusConnection(QString()), QFile::encodeName(temp / "sys"));
        given.manualRunning = [] { return false; };
        given.encoders = [] { return IndexerEncoders::Pair(); };
        given.pass = fake.pass();
        return given;
    }
    ~VisualIndexGroupTest() override
    {
        // Runs before any member is destroyed. Stop comes first so that no new pass is wanted,
        // release then frees a pass still waiting, and the spin lets the thread leave FakePass
        // before that object goes away.
        indexer.stop();
        fake.release = true;
        spinUntil([&] { return !indexer.running(); });
    }

    VisualIndexGroup& group()
    {
        // Each call replaces the previous group, so a reference from an earlier call is dead
        // afterwards.
        shown = std::make_unique<VisualIndexGroup>(defaults, indexer, index);
        shown->resize(760, shown->sizeHint().height());
        shown->show();
        settle();
        return *shown;
    }
    QString status() const { return shown->statusRow().note().text(); }
};

TEST_F(VisualIndexGroupTest, WithNothingStoredTheSwitchIsOffAndThirtyMinutesAreChosen)
{
    VisualIndexGroup& shownGroup = group();
    EXPECT_FALSE(shownGroup.background().isOn());
    EXPECT_EQ(status(), QStringLiteral("Off."));
    EXPECT_FALSE(shownGroup.runNow().isEnabled());
    // Segments count from 0: 1 is 30 minutes, 3 is 180, and -1 means that none is chosen.
    EXPECT_EQ(shownGroup.interval().chosen(), 1);
    EXPECT_EQ(shownGroup.freshRow().note().text(),
              QStringLiteral("Every 30 minutes an unhurried pass over the indexed folders."));
    EXPECT_EQ(row(shownGroup, QStringLiteral("Indexed folders"))->note().text(),
              QStringLiteral("None yet — open a folder and choose Go ▸ Visual Search… ▸ Index Current Folder."));
}

TEST_F(VisualIndexGroupTest, AnIndexThatCannotBeOpenedHasARowSayingWhyAndAnOpenOneNone)
{
    EXPECT_EQ(row(group(), QStringLiteral("Index")), nullptr);
    VisualIndex unopened(temp.folder("blocked.sqlite"));
    // Confirms that the index really failed to open; otherwise a missing row below would prove
    // nothing.
    ASSERT_TRUE(unopened.openFailure());
    VisualIndexGroup failing(defaults, indexer, unopened);
    SettingsRow* why = row(failing, QStringLiteral("Index"));
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->note().text(), *unopened.openFailure());
}

TEST_F(VisualIndexGroupTest, AStoredIntervalBelowFiveReadsAsFiveAndChoosesNoSegment)
{
    // 2 is raised to 5 for the note, but no segment stands for 5, so chosen() is -1. The raised
    // value is for reading; nothing here writes it back.
    defaults.set(QString::fromLatin1(BackgroundIndexer::kIntervalKey), qint64(2));
    VisualIndexGroup& shownGroup = group();
    EXPECT_EQ(shownGroup.interval().chosen(), -1);
    EXPECT_EQ(shownGroup.freshRow().note().text(),
              QStringLiteral("Every 5 minutes an unhurried pass over the indexed folders."));
    // Choosing 180 while off only stores it.
    click(shownGroup.interval(), 3);
    EXPECT_EQ(defaults.storedInteger(QString::fromLatin1(BackgroundIndexer::kIntervalKey)), 180);
    EXPECT_FALSE(indexer.loop()) << "the indexer is not started";
    EXPECT_EQ(fake.started, 0);
    EXPECT_EQ(shownGroup.interval().chosen(), 3);
}

TEST_F(VisualIndexGroupTest, TheSwitchRunsPassesAndStopEndsOnlyThePassUnderWay)
{
    index.addRoot(url(QStringLiteral("Pictures")));
    VisualIndexGroup& shownGroup = group();
    click(shownGroup.background());
    EXPECT_EQ(defaults.boolean(QString::fromLatin1(BackgroundIndexer::kEnabledKey)), true);
    ASSERT_TRUE(spinUntil([&] { return indexer.running(); }));
    settle();
    EXPECT_EQ(status(), QStringLiteral("Indexing …")) << "no file reached yet";
    fake.file = url(QStringLiteral("Pictures/a.jpg"));
    // The waiting pass notices this within one 5 ms sleep and reports the file. The status then
    // shows the file name without its folder.
    fake.tell = true;
    ASSERT_TRUE(spinUntil([&] { return indexer.current().has_value(); }));
    settle();
    EXPECT_EQ(status(), QStringLiteral("Indexing a.jpg…"));
    ASSERT_TRUE(shownGroup.stop().isVisibleTo(&shownGroup));
    EXPECT_FALSE(shownGroup.runNow().isVisibleTo(&shownGroup));

    click(shownGroup.stop());
    // The second pass waits in its loop because release is still false, so exactly one pass has
    // ended when the next line counts.
    ASSERT_TRUE(spinUntil([&] { return fake.started == 2; }));
    EXPECT_EQ(fake.ended, 1);
    EXPECT_TRUE(defaults.flag(QString::fromLatin1(BackgroundIndexer::kEnabledKey))) << "indexing stays on";
    EXPECT_TRUE(indexer.loop());

    // A pass that ends tells its summary and the next one's time.
    fake.result = {12, 340, 0, false};
    // Publishes the result to the pass now waiting, which returns 12 new and 340 unchanged. The
    // indexer can then set the time of the next pass.
    fake.release = true;
    ASSERT_TRUE(spinUntil([&] { return indexer.nextPass().has_value(); }));
    settle();
    const QLocale locale;
    // Times are formatted with the same default locale and short format as the page, so the
    // expected text holds under any system language.
    EXPECT_EQ(status(), QStringLiteral("Last pass ") + locale.toString(indexer.lastPass()->time(), QLocale::ShortFormat)
                            + QStringLiteral(" — 12 new, 340 unchanged · under a minute · next ")
                            + locale.toString(indexer.nextPass()->time(), QLocale::ShortFormat));
    // With no interval stored, the default of 30 minutes gives 1800 seconds, counted from the time
    // of the last pass.
    EXPECT_EQ(indexer.lastPass()->secsTo(*indexer.nextPass()), 30 * 60);
    click(shownGroup.background());
    EXPECT_EQ(status(), QStringLiteral("Off."));
    EXPECT_FALSE(indexer.loop());
}

TEST_F(VisualIndexGroupTest, AFolderShowsItsNameAndItsPathFromHomeAndTheLastRemoveLeavesTheNoneYetRow)
{
    // The folder lies under the home folder that Qt reports, because that prefix is what the note
    // shortens to a tilde.
    const QString shoot = QDir::homePath() + QStringLiteral("/Pictures/Shoot");
    QDir().mkpath(shoot);
    index.addRoot(fileURL(shoot));
    VisualIndexGroup& shownGroup = group();
    SettingsRow* folder = row(shownGroup, QStringLiteral("Shoot"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->note().text(), QStringLiteral("~/Pictures/Shoot"));
    EXPECT_EQ(row(shownGroup, QStringLiteral("Indexed folders")), nullptr);
    // The control of a folder's row is its remove button. The cast result is used unchecked, so
    // another kind of control would crash here.
    click(*qobject_cast<SheetButton*>(folder->control()));
    settle();
    EXPECT_TRUE(index.roots().isEmpty());
    // Looked up again by title, since the old row pointer must not be used after the removal.
    EXPECT_EQ(row(shownGroup, QStringLiteral("Shoot")), nullptr);
    EXPECT_NE(row(shownGroup, QStringLiteral("Indexed folders")), nullptr);
}

// Borrows the fixture for its indexer and defaults. The editors talk to the indexer directly, so
// these tests never build the group.
class IndexScheduleEditorTest : public VisualIndexGroupTest {};

TEST_F(IndexScheduleEditorTest, WithTheDefaultsTheBoxIsOffAtTwoAndNoNextLineShows)
{
    IndexScheduleEditor editor(indexer, true);
    editor.show();
    settle();
    EXPECT_FALSE(editor.toggle().isOn());
    EXPECT_EQ(editor.shownTime(), QTime(2, 0));
    EXPECT_FALSE(editor.next().isVisibleTo(&editor));
    ASSERT_NE(editor.explanation(), nullptr);
    // The second constructor argument picks the variant: true gives an explanation and size 11,
    // false gives no explanation and size 10.
    EXPECT_EQ(editor.next().style().size, 11);
    IndexScheduleEditor plain(indexer, false);
    EXPECT_EQ(plain.explanation(), nullptr);
    EXPECT_EQ(plain.next().style().size, 10);
}

TEST_F(IndexScheduleEditorTest, ThePickerIsWideEnoughForItsTimeInThePanelsFont)
{
    // The popover and the settings page may give the editor a larger font
    // than the one it was made with; the picker must follow it.
    QWidget panel;
    panel.setFixedWidth(300);
    // The panel is the Qt parent and deletes the editor when it goes out of scope.
    auto* editor = new IndexScheduleEditor(indexer, true, &panel);
    QFont larger = panel.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.6);
    // Set after the editor exists, so the picker gets the larger font through Qt's inheritance and
    // must work out its width anew.
    panel.setFont(larger);
    panel.show();
    settle();
    auto& picker = static_cast<QTimeEdit&>(editor->picker());
    // Measured with the picker's own font. This is a lower bound, as it leaves out the frame and
    // the buttons.
    const int text = picker.fontMetrics().horizontalAdvance(picker.text());
    EXPECT_GE(picker.width(), text) << qPrintable(picker.text());
}

TEST_F(IndexScheduleEditorTest, SwitchingOnPlansTheNextPassWithoutStartingOne)
{
    IndexScheduleEditor editor(indexer, false);
    editor.show();
    settle();
    // Taken before the click, so the planned time must lie after it and at most a day ahead: at
    // 01:00 the next 02:00 is one hour away, at 03:00 it is 23 hours.
    const QDateTime before = QDateTime::currentDateTime();
    click(editor.toggle());
    EXPECT_EQ(defaults.boolean(QString::fromLatin1(BackgroundIndexer::kScheduleEnabledKey)), true);
    ASSERT_TRUE(indexer.nextScheduled());
    EXPECT_GT(*indexer.nextScheduled(), before);
    EXPECT_LE(before.secsTo(*indexer.nextScheduled()), 24 * 3600);
    EXPECT_EQ(indexer.nextScheduled()->time(), QTime(2, 0));
    EXPECT_TRUE(defaults.storedNumber(QString::fromLatin1(BackgroundIndexer::kScheduleLastRunKey)));
    EXPECT_TRUE(editor.next().isVisibleTo(&editor));
    EXPECT_EQ(editor.next().text(), IndexScheduleEditor::nextLine(*indexer.nextScheduled(), QDateTime::currentDateTime()));
    EXPECT_TRUE(editor.next().text().startsWith(QStringLiteral("Next: ")));
    EXPECT_FALSE(indexer.running()) << "no pass at once";
    click(editor.toggle());
    EXPECT_FALSE(indexer.nextScheduled());
    EXPECT_FALSE(editor.next().isVisibleTo(&editor));
}

TEST_F(IndexScheduleEditorTest, AChosenTimeIsStoredAsMinutesWithinTheDayEvenWhileOff)
{
    IndexScheduleEditor editor(indexer, false);
    editor.chooseTime(QTime(23, 59));
    EXPECT_EQ(defaults.storedInteger(QString::fromLatin1(BackgroundIndexer::kScheduleMinutesKey)), 1439);
    EXPECT_EQ(indexer.scheduleMinutes(), 1439);
    EXPECT_FALSE(editor.next().isVisibleTo(&editor)) << "the schedule is off";
    // Seconds are dropped, so 23:59:59 gives 23 * 60 + 59 = 1439. An invalid time counts as 0, and
    // 13:07 gives 787.
    const std::pair<QTime, qint64> cases[] = {
        {QTime(0, 0), 0}, {QTime(2, 0), 120}, {QTime(23, 59, 59), 1439}, {QTime(), 0}, {QTime(13, 7), 787}};
    for (const auto& [time, minutes] : cases)
        EXPECT_EQ(IndexScheduleEditor::minutes(time), minutes) << qPrintable(time.toString());
    // A fixed 10:00 makes the wording independent of the clock. An hour later is still today,
    // while 02:00 on the next date is tomorrow although it is only 16 hours off: the date decides,
    // not the distance.
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0));
    EXPECT_TRUE(IndexScheduleEditor::nextLine(now.addSecs(3600), now).startsWith(QStringLiteral("Next: today · ")));
    EXPECT_TRUE(IndexScheduleEditor::nextLine(QDateTime(QDate(2026, 3, 5), QTime(2, 0)), now)
                    .startsWith(QStringLiteral("Next: tomorrow · ")));
}

} // namespace
} // namespace tarnwick::test
