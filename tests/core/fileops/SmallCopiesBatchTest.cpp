#include "core/fileops/CopyMoveFixture.h"
#include "core/fileops/SmallFiles.h"

#include "core/fileops/SmallCopies.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Choice = ConflictChoice;

constexpr int kFiles = 2'000;

// A batch of 2,000 small files, which it copies several at a time.
class SmallCopiesBatchTest : public CopyMoveTest {
protected:
    void SetUp() override
    {
        CopyMoveTest::SetUp();
        SmallFiles::write(temp / "src", kFiles);
        temp.folder("dst");
    }

    static QStringList frames(const QString& folder)
    {
        QStringList items;
        for (int i = 0; i < kFiles; ++i)
            items.append(folder + u'/' + SmallFiles::name(i));
        return items;
    }

    // The names in `folder`, in the order of the frames.
    QStringList namesIn(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name);
    }

    // Each name in "dst" is the whole file of that name in "src".
    void expectWholeCopies() const
    {
        for (const QString& name : namesIn("dst"))
            EXPECT_EQ(SmallFiles::differences(temp / "src/" + name, temp / "dst/" + name), "") << name.toStdString();
    }

    // The journal holds one entry: a copy of exactly what is in "dst", in
    // the order of the items.
    void expectJournalOfWhatArrived() const
    {
        QList<Item> arrived;
        for (const QString& name : namesIn("dst"))
            arrived.append({.from = temp / "src/" + name, .to = temp / "dst/" + name});
        ASSERT_EQ(journal.entries().size(), 1);
        EXPECT_EQ(journal.entries()[0].kind, Kind::copy);
        EXPECT_EQ(journal.entries()[0].items, arrived);
    }
};

TEST_F(SmallCopiesBatchTest, EveryFileArrivesAsACopyByOneWorkerWouldBe)
{
    run(frames("src"), "dst", false);
    FileCopier::copy(url("src"), url("one"), true, {}, {}, {.count = 1});

    EXPECT_EQ(namesIn("dst"), namesIn("src"));
    for (const QString& name : namesIn("one"))
        EXPECT_EQ(SmallFiles::differences(temp / "one/" + name, temp / "dst/" + name), "") << name.toStdString();
    expectJournalOfWhatArrived();
    EXPECT_TRUE(prompts.empty());
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
}

// The user stops the batch half-way: every file that arrived is whole, and
// the journal lists exactly those.
TEST_F(SmallCopiesBatchTest, StopHalfWayLeavesWholeFilesAndJournalsExactlyThose)
{
    int shown = 0;
    QObject::connect(&progress, &OperationProgress::counterChanged, [&] {
        if (++shown == 1000)
            progress.cancelFlag()->cancel();
    });
    run(frames("src"), "dst", false);

    // At least the items the batch had taken back when it stopped: the 999
    // before the thousandth, less what the workers still held (two each),
    // whose copies the stop may cut short.
    const qsizetype arrived = namesIn("dst").size();
    EXPECT_GE(arrived, 999 - 2 * FileOps::SmallCopies::kWorkers);
    EXPECT_LT(arrived, kFiles);
    expectWholeCopies();
    expectJournalOfWhatArrived();
    EXPECT_TRUE(prompts.empty());
}

// Names taken at the destination are asked about once each, in the order of
// the items, also when the item in the way is one this batch has just
// copied and still holds in hand.
TEST_F(SmallCopiesBatchTest, AClashIsAskedOnceAndInTheOrderOfTheItems)
{
    QStringList items = frames("src");
    std::vector<QUrl> clashes;
    for (int i = 7; i < kFiles; i += 7) {
        temp.file("dst/" + SmallFiles::name(i), "theirs");
        clashes.push_back(url("dst/" + SmallFiles::name(i)));
    }
    // The same name again, right after its first copy began.
    temp.file("other/" + SmallFiles::name(1), "another");
    items.insert(2, "other/" + SmallFiles::name(1));
    clashes.insert(clashes.begin(), url("dst/" + SmallFiles::name(1)));
    const Choice cycle[] = {Choice::skip, Choice::replace, Choice::keepBoth};
    for (size_t i = 0; i < clashes.size(); ++i)
        answers.push_back(answer(cycle[i % 3]));

    run(items, "dst", false);

    std::vector<QUrl> askedAbout;
    for (const ConflictQuestion& question : asked)
        askedAbout.push_back(question.dst);
    EXPECT_EQ(askedAbout, clashes);
    EXPECT_EQ(read("dst/" + SmallFiles::name(1)), SmallFiles::content(1));
    for (size_t clash = 1; clash < clashes.size(); ++clash) {
        const int i = int(clash) * 7;
        const QString name = "dst/" + SmallFiles::name(i);
        SCOPED_TRACE(name.toStdString());
        switch (cycle[clash % 3]) {
        case Choice::skip:
            EXPECT_EQ(read(name), "theirs");
            break;
        case Choice::replace:
            EXPECT_EQ(read(name), SmallFiles::content(i));
            break;
        default:
            EXPECT_EQ(read(name), "theirs");
            EXPECT_EQ(read(QString("dst/frame %1 2.jpg").arg(i, 4, 10, QChar('0'))), SmallFiles::content(i));
        }
    }
    EXPECT_EQ(read("dst/" + SmallFiles::name(1500)), SmallFiles::content(1500));
}

// One file that cannot be written stops the batch when the user says so:
// the prompt names it, the copies begun run to their end, no more begin,
// and the journal lists what arrived. Going on copies all the others.
TEST_F(SmallCopiesBatchTest, AFailingFileStopsTheBatchAndIsNamed)
{
    const QString failing = SmallFiles::name(1234);
    for (const bool continues : {false, true}) {
        SCOPED_TRACE(continues ? "Continue" : "Stop");
        FaultHook faults(FaultHook::failing(Call::write, temp / "dst/" + failing, EIO));
        goOn = {continues};
        run(frames("src"), "dst", false);

        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_TRUE(prompts[0].startsWith(failing + ": ")) << prompts[0].toStdString();
        EXPECT_TRUE(prompts[0].contains("Input/output error")) << prompts[0].toStdString();
        const QStringList names = namesIn("dst");
        EXPECT_FALSE(names.contains(failing));
        const auto after = std::count_if(names.begin(), names.end(), [&](const QString& name) { return name > failing; });
        if (continues) {
            EXPECT_EQ(names.size(), kFiles - 1);
        } else {
            EXPECT_EQ(names.size() - after, 1234);
            EXPECT_LE(after, 2 * FileOps::SmallCopies::kWorkers);
        }
        expectWholeCopies();
        expectJournalOfWhatArrived();
        QDir(temp / "dst").removeRecursively();
        temp.folder("dst");
        journal.clear();
        prompts.clear();
    }
}

} // namespace
