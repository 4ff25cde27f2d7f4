/*
 * Drives the model through held searches: a test takes a search from next(), gives it a result and
 * reports, calls scan(), and lets it end with finish(), so the test decides what happens while the
 * search is still open. What comes back must match the current run and find the cancel flag unset
 * before it shows in groups and marks. The sums test uses a search that answers at once, and
 * another test searches real files.
 */
#include "ui/duplicates/DuplicatesModel.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "ui/duplicates/HeldSearches.h"
#include "support/TempFolder.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// A clock the search's own thread sets before each report it makes.
class SetClock final : public Clock {
public:
    Duration now() const override { return Duration(now_.load()); }
    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }
    QCoro::Task<> sleep(Duration) override { co_return; }
    void set(Duration at) { now_ = at.count(); }

private:
    // Atomic because the search's thread sets it while the model may read it on another.
    std::atomic<Duration::rep> now_{0};
};

class DuplicatesModelTest : public testing::Test {
protected:
    // The default locale is process-wide; US English gives texts such as 1,500 with a comma. The
    // destructor sets the C locale for the tests that follow.
    DuplicatesModelTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~DuplicatesModelTest() override { QLocale::setDefault(QLocale::c()); }

    std::shared_ptr<test::HeldSearch> next() { return held.next(); }
    DuplicatesModel::Setup setup() { return held.setup(clock); }
    static void finish(test::HeldSearch& search) { test::HeldSearches::finish(search); }

    static DuplicateFile copy(const QString& path, int year)
    {
        // Both dates are noon UTC on 1 June, so the year alone decides which copy is older.
        const QDateTime date(QDate(year, 6, 1), QTime(12, 0), Qt::UTC);
        return {QUrl::fromLocalFile(path), date, date};
    }

    std::shared_ptr<SetClock> clock = std::make_shared<SetClock>();
    test::HeldSearches held;
    const QList<DuplicateGroup> pair{{u"g"_s, 10, {copy(u"/d/a"_s, 2020), copy(u"/d/b"_s, 2021)}}};
};

TEST_F(DuplicatesModelTest, StoppingRightAfterTheStartShowsStoppedAndNothingTheSearchStillFinds)
{
    DuplicatesModel model(setup());
    const auto search = next();
    search->result = pair;
    search->reports = [](const DuplicateFinder::ScanProgress& progress) { progress(700, 0, false); };
    model.scan({QUrl::fromLocalFile(u"/d"_s)}, false);
    EXPECT_TRUE(model.scanning());
    EXPECT_EQ(model.statusText(), u"Scanning…"_s);
    const std::shared_ptr<CancelFlag> flag = model.flag();
    // The search has not been let go yet, so its report of 700 files and its pair are still to be
    // dropped. Had they got through, the text would name 700 files and the groups would not be
    // empty.
    model.stop();
    EXPECT_TRUE(flag->isCancelled()) << "the finder is told to stop";
    EXPECT_FALSE(model.scanning());
    EXPECT_TRUE(model.stopped());

    finish(*search);
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_TRUE(model.marks().isEmpty());
    EXPECT_TRUE(model.stopped());
    EXPECT_EQ(model.statusText(), u"Scanning…"_s) << "the stopped search's progress is dropped too";
}

TEST_F(DuplicatesModelTest, AFinderStoppedLateNeverShowsWhatItHandsBack)
{
    // The flag is set behind the model's back (as when the model goes
    // away): the run number still matches, so only reading the flag again
    // keeps the partial result out.
    DuplicatesModel model(setup());
    const auto search = next();
    search->result = pair;
    model.scan({QUrl::fromLocalFile(u"/d"_s)}, false);
    model.flag()->cancel();
    finish(*search);
    EXPECT_FALSE(model.scanning());
    // Counts as stopped even though stop() was not called: the cancelled flag alone decides how
    // this run ends.
    EXPECT_TRUE(model.stopped());
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_TRUE(model.marks().isEmpty());
}

TEST_F(DuplicatesModelTest, ASecondStartHidesTheFirstSearchEntirely)
{
    DuplicatesModel model(setup());
    const auto first = next();
    first->result = pair;
    first->reports = [](const DuplicateFinder::ScanProgress& progress) { progress(5000, 0, false); };
    const auto second = next();
    second->result = {};
    model.scan({QUrl::fromLocalFile(u"/d"_s)}, false);
    const std::shared_ptr<CancelFlag> firstFlag = model.flag();
    // Waits until the first search is under way, so the second scan replaces a running search and
    // not one still waiting to start.
    ASSERT_TRUE(test::spinUntil([&] { return bool(first->started); }));
    model.scan({QUrl::fromLocalFile(u"/e"_s)}, false);
    EXPECT_TRUE(firstFlag->isCancelled());
    EXPECT_FALSE(model.flag()->isCancelled()) << "the second search has a flag of its own";

    // Made after the second scan, so the text set by that start is not counted.
    QSignalSpy texts(&model, &DuplicatesModel::statusTextChanged);
    finish(*first);
    EXPECT_EQ(texts.count(), 0) << "the first search's progress never shows";
    EXPECT_TRUE(model.groups().isEmpty()) << "nor its result";
    EXPECT_TRUE(model.scanning());
    EXPECT_FALSE(model.stopped());

    finish(*second);
    EXPECT_FALSE(model.scanning());
    EXPECT_FALSE(model.stopped()) << "done, with nothing found";
}

TEST_F(DuplicatesModelTest, StopWithNothingRunningOnlyMovesTheRunAndSetsTheFlag)
{
    DuplicatesModel model(setup());
    QSignalSpy scanning(&model, &DuplicatesModel::scanningChanged);
    QSignalSpy stopped(&model, &DuplicatesModel::stoppedChanged);
    const int before = model.run();
    model.stop();
    // The run number moves even when idle, but stopped stays false because no search was cut
    // short.
    EXPECT_EQ(model.run(), before + 1);
    EXPECT_TRUE(model.flag()->isCancelled());
    EXPECT_FALSE(model.stopped());
    EXPECT_EQ(scanning.count() + stopped.count(), 0);
}

TEST_F(DuplicatesModelTest, ProgressShowsAtMostEveryTenthOfASecondAndNotExactlyATenthLater)
{
    DuplicatesModel model(setup());
    const auto search = next();
    search->result = pair;
    // A copy of the shared pointer, so the callback keeps the clock alive by itself and does not
    // reach into the fixture from the search's thread.
    const auto clockHere = clock;
    search->reports = [clockHere](const DuplicateFinder::ScanProgress& progress) {
        const struct {
            std::chrono::milliseconds at;
            qint64 done;
            qint64 total;
            bool comparing;
        } reports[] = {
            {0ms, 200, 0, false},          // the first always shows
            {50ms, 400, 0, false},         // 50 ms later: dropped
            {100ms, 600, 0, false},        // exactly 0.1 s after the last shown: dropped
            {101ms, 1500, 0, false},       // shown
            {150ms, 0, 10'000'000, true},  // dropped
            {250ms, 2'500'000, 10'000'000, true},
        };
        // The gap counts from the last shown report, not the last received. After the one shown at
        // 101 ms, 150 is 49 ms later and dropped, while 250 is 149 ms later and shown.
        for (const auto& report : reports) {
            clockHere->set(report.at);
            progress(report.done, report.total, report.comparing);
        }
    };
    QStringList texts;
    QList<std::optional<double>> fractions;
    QObject::connect(&model, &DuplicatesModel::statusTextChanged, [&] { texts.append(model.statusText()); });
    QObject::connect(&model, &DuplicatesModel::fractionChanged, [&] { fractions.append(model.fraction()); });
    model.scan({QUrl::fromLocalFile(u"/d"_s)}, false);
    finish(*search);
    EXPECT_EQ(texts, (QStringList{u"Scanning…"_s, u"Scanning… 200 files"_s, u"Scanning… 1,500 files"_s,
                                  u"Comparing… 2.5 MB of 10 MB"_s}));
    // Scanning reports carry no fraction, so the value changes just once, to 2.5 of 10 million.
    // The dropped report at 150 ms would have added 0.0 before it.
    EXPECT_EQ(fractions, (QList<std::optional<double>>{0.25}));
    EXPECT_EQ(model.statusText(), u"Comparing… 2.5 MB of 10 MB"_s) << "the last text stays after the end";
}

TEST(DuplicatesProgressStatus, TextsAndFractions)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        qint64 done;
        qint64 total;
        bool comparing;
        const char16_t* text;
        std::optional<double> fraction;
    } cases[] = {
        {1500, 0, false, u"Scanning… 1,500 files", std::nullopt},
        {0, 0, false, u"Scanning… 0 files", std::nullopt},
        {2'500'000, 10'000'000, true, u"Comparing… 2.5 MB of 10 MB", 0.25},
        {0, 0, true, u"Comparing… 0 B of 0 B", 0.0},
    };
    // Scanning has no fraction, as its total is not known yet. Comparing with a total of 0 must
    // give 0.0 and not the result of a division by zero.
    for (const auto& row : cases) {
        const auto [text, fraction] = DuplicatesModel::progressStatus(row.done, row.total, row.comparing);
        EXPECT_EQ(text, QString::fromUtf16(row.text));
        EXPECT_EQ(fraction, row.fraction) << text.toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(DuplicatesModelTest, ACompletedSearchMarksEveryCopyButTheOldest)
{
    DuplicatesModel model(setup());
    const auto search = next();
    // The finder's order is oldest first, but the rule does not rely on it.
    search->result = {{u"g"_s, 100, {copy(u"/p/2022.jpg"_s, 2022), copy(u"/p/2021.jpg"_s, 2021),
                                     copy(u"/p/2023.jpg"_s, 2023)}}};
    model.scan({QUrl::fromLocalFile(u"/p"_s)}, false);
    finish(*search);
    EXPECT_FALSE(model.scanning());
    EXPECT_FALSE(model.stopped());
    EXPECT_EQ(model.groups(), search->result);
    // 2021 is the oldest though it is listed second, so 2022 and 2023 are marked; a rule that kept
    // the first entry would have spared 2022 instead.
    EXPECT_EQ(model.marks(), (QSet<QUrl>{QUrl::fromLocalFile(u"/p/2022.jpg"_s), QUrl::fromLocalFile(u"/p/2023.jpg"_s)}));
}

TEST_F(DuplicatesModelTest, ASearchOfRealFilesThatFindsNoCopiesEndsDoneAndEmpty)
{
    const test::TempFolder folder;
    // Both texts are three bytes long, so size cannot tell these files apart and their contents
    // have to.
    folder.file(u"a.txt"_s, "one");
    folder.file(u"b.txt"_s, "two");
    folder.file(u"empty1"_s, "");
    folder.file(u"empty2"_s, "");
    DuplicatesModel model;
    model.scan({fileURL(folder.path())}, false);
    ASSERT_TRUE(test::spinUntil([&] { return !model.scanning(); }));
    EXPECT_FALSE(model.stopped());
    EXPECT_TRUE(model.groups().isEmpty()) << "two empty files are no copies";
    EXPECT_TRUE(model.marks().isEmpty());
}

// A model whose every search answers `found` at once.
DuplicatesModel::Setup answering(QList<DuplicateGroup> found)
{
    // The list is captured by value, so it outlives this call. The callback ignores its arguments,
    // so it neither reports progress nor looks at cancellation.
    return {.clock = Clock::system(),
            .scan = [found](const QList<QUrl>&, bool, qint64, const DuplicateFinder::ScanProgress&,
                            const std::function<bool()>&) { return found; }};
}

TEST(DuplicatesModelSums, ForgetTogglesAndTheSums)
{
    const auto url = [](const char* name) { return QUrl::fromLocalFile(u"/v/"_s + QString::fromLatin1(name)); };
    const auto file = [&](const char* name) { return DuplicateFile{url(name), {}, {}}; };
    // Three copies of 1,500,000 bytes and a pair of 10.
    DuplicatesModel model(answering({{u"big"_s, 1'500'000, {file("a"), file("b"), file("c")}},
                                     {u"small"_s, 10, {file("x"), file("y")}}}));
    model.scan({url("")}, false);
    ASSERT_TRUE(test::spinUntil([&] { return !model.scanning(); }));
    // Each group keeps one copy: 2 × 1,500,000 + 1 × 10 = 3,000,010.
    EXPECT_EQ(model.reclaimableBytes(), 3'000'010);
    EXPECT_EQ(model.markedBytes(), 3'000'010) << "all but the keeper of each group";
    EXPECT_FALSE(model.anyGroupFullyMarked());

    QSignalSpy marks(&model, &DuplicatesModel::marksChanged);
    model.setMarks({url("b"), url("c")});
    model.setMarks({url("b"), url("c")});
    EXPECT_EQ(marks.count(), 1) << "an equal set notifies nobody";
    // Now a, b and c are marked: 3 × 1,500,000 = 4,500,000. The pair adds nothing, since setMarks
    // replaced the earlier marks and left x and y out.
    model.toggle(url("a"));
    EXPECT_TRUE(model.anyGroupFullyMarked());
    EXPECT_EQ(model.markedBytes(), 4'500'000) << "raised by the group's size";
    EXPECT_EQ(model.reclaimableBytes(), 3'000'010) << "whatever the marks";
    model.toggle(url("a"));
    EXPECT_FALSE(model.anyGroupFullyMarked());

    // One of three copies goes: the group stays with two.
    model.setMarks({url("b"), url("y")});
    // Forgetting a file takes it out of its group and out of the marks; y, in the other group,
    // stays marked.
    model.forget({url("b")});
    ASSERT_EQ(model.groups().size(), 2);
    EXPECT_EQ(model.groups()[0].files, (QList<DuplicateFile>{file("a"), file("c")}));
    EXPECT_EQ(model.groups()[0].id, u"big"_s);
    EXPECT_EQ(model.marks(), QSet<QUrl>{url("y")});
    // The marked copy of a pair goes: so does the group.
    model.forget({url("y")});
    // A single copy is no duplicate, so the pair's group is gone although x itself was not
    // forgotten.
    ASSERT_EQ(model.groups().size(), 1);
    EXPECT_EQ(model.groups()[0].id, u"big"_s);
    EXPECT_TRUE(model.marks().isEmpty());

    // A group without files counts as fully marked and frees nothing.
    DuplicatesModel bare(answering({{u"bare"_s, 5, {}}}));
    bare.scan({url("")}, false);
    ASSERT_TRUE(test::spinUntil([&] { return !bare.scanning(); }));
    EXPECT_TRUE(bare.anyGroupFullyMarked());
    // An empty group needs care here: its size times one less than its number of files would give
    // 5 × -1 = -5.
    EXPECT_EQ(bare.reclaimableBytes(), 0);
}

TEST_F(DuplicatesModelTest, AModelReleasedDuringASearchGetsNothing)
{
    auto model = std::make_unique<DuplicatesModel>(setup());
    const auto search = next();
    search->result = pair;
    search->reports = [](const DuplicateFinder::ScanProgress& progress) { progress(1, 0, false); };
    model->scan({QUrl::fromLocalFile(u"/d"_s)}, false);
    // Taken while the model still exists; the shared pointer keeps the flag readable after the
    // model is gone.
    const std::shared_ptr<CancelFlag> flag = model->flag();
    model.reset();
    EXPECT_TRUE(flag->isCancelled()) << "the finder stops at its next check";
    // The search now ends with its model gone, so neither its report nor its result may reach for
    // the model.
    finish(*search);
}

} // namespace
} // namespace tarnwick
