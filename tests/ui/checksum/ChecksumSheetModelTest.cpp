#include "ui/checksum/ChecksumSheetModel.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystemFaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "ui/PaneFixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ChecksumSheetModel::CompareState::Kind;
using Algorithm = Checksum::Algorithm;

// Digests of the fixture contents, as sha256sum and sha1sum print them.
const QString kAbcSha256 = u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s;
const QString kAbcSha1 = u"a9993e364706816aba3e25717850c26c9cd0d89d"_s;
const QString kEmptySha256 = u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s;

class RefusedReads : public FileSystemFaults {
public:
    int error(Call call, const QString& path) override
    {
        return call == Call::read && path.section(u'/', -1).startsWith(u"refused"_s) ? EACCES : 0;
    }
};

// The model over files selected in the left pane's folder "w".
class ChecksumSheetModelTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file(u"w/abc.txt"_s, "abc");
        temp.file(u"w/empty.txt"_s, "");
        temp.file(u"w/two.txt"_s, "two");
        temp.folder(u"w/sub"_s);
    }

    std::unique_ptr<ChecksumSheetModel> openOn(const QStringList& selected, ToolTab* tool = nullptr)
    {
        list(PaneSide::left, u"w"_s, selected);
        state().setActiveSide(PaneSide::left);
        auto model = std::make_unique<ChecksumSheetModel>(state(), tool);
        model->open();
        idle(*model);
        return model;
    }

    static void idle(ChecksumSheetModel& model)
    {
        EXPECT_TRUE(test::spinUntil([&] { return !model.running(); }));
    }

    QString read(const QString& relative) const
    {
        QFile file(temp / relative);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
    }

    QStringList names() const { return QDir(temp / u"w"_s).entryList(QDir::Files, QDir::Name); }
};

TEST_F(ChecksumSheetModelTest, FoldersAreDroppedAndNothingLeftMeansNoJobAndAnEmptyList)
{
    auto model = openOn({u"sub"_s});
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_FALSE(model->running());
    EXPECT_EQ(model->resultsText(), u"\n"_s);
    model->save();
    QTest::qWait(100);
    EXPECT_EQ(names(), (QStringList{u"abc.txt"_s, u"empty.txt"_s, u"two.txt"_s}));
}

TEST_F(ChecksumSheetModelTest, SavesOneFilesListAsSha256sumWritesItThenACopyAndSelectsIt)
{
    auto model = openOn({u"abc.txt"_s});
    ASSERT_EQ(model->files(), QList<QUrl>{url(u"w/abc.txt"_s)});
    EXPECT_EQ(model->algorithm(), Algorithm::sha256);
    EXPECT_EQ(model->results().value(url(u"w/abc.txt"_s)), kAbcSha256);
    EXPECT_EQ(model->sizeText(url(u"w/abc.txt"_s)), u"3 B"_s);
    EXPECT_EQ(model->saveTitle(false), u"Save .sha256 file"_s);
    EXPECT_EQ(model->saveTitle(true), u"Save .sha256 File"_s);

    model->save();
    ASSERT_TRUE(test::spinUntil([&] { return names().contains(u"abc.txt.sha256"_s); }));
    QProcess sum;
    sum.setWorkingDirectory(temp / u"w"_s);
    sum.start(u"sha256sum"_s, {u"abc.txt"_s});
    ASSERT_TRUE(sum.waitForFinished());
    EXPECT_EQ(read(u"w/abc.txt.sha256"_s), QString::fromUtf8(sum.readAllStandardOutput()));
    // sha256sum reads our list back.
    QProcess check;
    check.setWorkingDirectory(temp / u"w"_s);
    check.start(u"sha256sum"_s, {u"-c"_s, u"abc.txt.sha256"_s});
    ASSERT_TRUE(check.waitForFinished());
    EXPECT_EQ(check.exitCode(), 0);

    settle();
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return state().pane(PaneSide::left).activeTab()->selectedURLs() == QSet<QUrl>{url(u"w/abc.txt.sha256"_s)};
    }));
    // The sheet form says nothing on success.
    EXPECT_FALSE(state().notice());

    model->save();
    ASSERT_TRUE(test::spinUntil([&] { return names().contains(u"abc.txt (copy).sha256"_s); }));
    EXPECT_EQ(read(u"w/abc.txt (copy).sha256"_s), read(u"w/abc.txt.sha256"_s));
}

TEST_F(ChecksumSheetModelTest, AnUnreadableFileGetsItsSentenceAndNoLineWhileTheOthersAreHashed)
{
    temp.file(u"w/refused.bin"_s, "secret");
    RefusedReads faults;
    auto model = openOn({u"abc.txt"_s, u"refused.bin"_s, u"empty.txt"_s});
    ASSERT_EQ(model->files().size(), 3);
    EXPECT_EQ(model->results().size(), 2);
    ASSERT_TRUE(model->errors().contains(url(u"w/refused.bin"_s)));
    EXPECT_FALSE(model->errors().value(url(u"w/refused.bin"_s)).isEmpty());
    EXPECT_EQ(model->resultsText(), kAbcSha256 + u"  abc.txt\n"_s + kEmptySha256 + u"  empty.txt\n"_s);

    model->save();
    ASSERT_TRUE(test::spinUntil([&] { return names().contains(u"Checksums.sha256"_s); }));
    EXPECT_EQ(read(u"w/Checksums.sha256"_s), model->resultsText());
}

TEST_F(ChecksumSheetModelTest, AFifoAmongTheFilesFailsAtOnceInsteadOfWaitingForAWriter)
{
    ASSERT_EQ(::mkfifo((temp / u"w/pipe"_s).toLocal8Bit().constData(), 0600), 0);
    auto model = openOn({u"pipe"_s, u"abc.txt"_s});
    ASSERT_EQ(model->files().size(), 2);
    EXPECT_TRUE(model->errors().contains(url(u"w/pipe"_s)));
    EXPECT_EQ(model->results().value(url(u"w/abc.txt"_s)), kAbcSha256);
}

TEST_F(ChecksumSheetModelTest, StopDuringTheThirdOfFiveKeepsTheFirstTwoAndNeverStartsTheRest)
{
    QStringList five;
    for (int i = 1; i <= 5; ++i) {
        five.append(u"f%1.bin"_s.arg(i));
        temp.file(u"w/"_s + five.last(), QByteArray(1 << 20, char('a' + i)));
    }
    list(PaneSide::left, u"w"_s, five);
    ChecksumSheetModel model(state(), nullptr);
    QList<QUrl> started;
    bool stopped = false;
    QObject::connect(&model, &ChecksumSheetModel::changed, [&] {
        if (model.current() && (started.isEmpty() || started.last() != *model.current()))
            started.append(*model.current());
        if (!stopped && model.current() == url(u"w/f3.bin"_s)) {
            stopped = true;
            model.stop();
            // The read in progress has not answered yet.
            EXPECT_TRUE(model.running());
        }
    });
    model.open();
    ASSERT_TRUE(test::spinUntil([&] { return stopped && !model.running(); }));
    EXPECT_EQ(model.results().keys().size(), 2);
    EXPECT_TRUE(model.results().contains(url(u"w/f1.bin"_s)));
    EXPECT_TRUE(model.results().contains(url(u"w/f2.bin"_s)));
    EXPECT_TRUE(model.errors().isEmpty());
    EXPECT_EQ(started, (QList<QUrl>{url(u"w/f1.bin"_s), url(u"w/f2.bin"_s), url(u"w/f3.bin"_s)}));
    EXPECT_EQ(model.current(), std::nullopt);
    EXPECT_EQ(model.readingText(), u"Reading…"_s);
}

TEST_F(ChecksumSheetModelTest, AStopWhileTheSizesAreReadStartsNoJob)
{
    list(PaneSide::left, u"w"_s, {u"abc.txt"_s, u"two.txt"_s});
    ChecksumSheetModel model(state(), nullptr);
    model.open();
    ASSERT_TRUE(model.running()) << "the sizes are read off the window's thread";
    model.stop();
    idle(model);
    QTest::qWait(50);
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.results().isEmpty()) << "nothing was hashed after the stop";
    EXPECT_EQ(model.files().size(), 2) << "the files are known for a later start";
}

TEST_F(ChecksumSheetModelTest, AnotherAlgorithmHashesEveryFileAgainAndKeepsThePaste)
{
    auto model = openOn({u"abc.txt"_s});
    model->setExpected(kAbcSha1);
    EXPECT_EQ(model->compareState().kind, Kind::wrongLength);
    EXPECT_EQ(model->compareState().guess, Algorithm::sha1);
    EXPECT_EQ(model->compareTitle(), u"Looks like SHA-1"_s);
    EXPECT_EQ(model->compareDetail(), u"40 characters — SHA-256 has 64."_s);
    EXPECT_EQ(model->status(), std::nullopt);

    // The new job's read is held, so it has not ended by the time it is looked at.
    test::HeldCall held(FileSystemFaults::Call::read, temp / u"w/abc.txt"_s, 1);
    model->setAlgorithm(Algorithm::sha1);
    EXPECT_TRUE(model->running());
    EXPECT_TRUE(model->results().isEmpty());
    EXPECT_EQ(model->compareState().kind, Kind::pending);
    EXPECT_EQ(model->status(), ChecksumSheetModel::Status::hashing);
    held.release();
    idle(*model);
    EXPECT_EQ(model->expected(), kAbcSha1);
    EXPECT_EQ(model->results().value(url(u"w/abc.txt"_s)), kAbcSha1);
    EXPECT_EQ(model->compareState(), (ChecksumSheetModel::CompareState{Kind::matches, 1, 1}));
    EXPECT_EQ(model->compareDetail(), u"abc.txt has exactly this SHA-1."_s);
    EXPECT_EQ(model->status(), ChecksumSheetModel::Status::match);
    EXPECT_FALSE(model->weakNote().isEmpty());
}

TEST_F(ChecksumSheetModelTest, ASaveInATabWithoutAPlainFolderWritesNothing)
{
    auto model = openOn({u"abc.txt"_s});
    // A search listing has no folder of its own to write into.
    TabModel* tab = state().pane(PaneSide::left).activeTab();
    tab->setVirtualTitle(u"Found"_s);
    settle();
    ASSERT_EQ(tab->plainFolderURL(), std::nullopt);
    model->save();
    QTest::qWait(200);
    EXPECT_EQ(names(), (QStringList{u"abc.txt"_s, u"empty.txt"_s, u"two.txt"_s}));
    EXPECT_FALSE(state().notice());
}

TEST_F(ChecksumSheetModelTest, InAToolTabTheListGoesToTheHostFolderWithASavedNotice)
{
    list(PaneSide::left, u"w"_s);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::checksum,
                                               QList<QUrl>{url(u"w/abc.txt"_s), url(u"w/two.txt"_s)}, PaneSide::left));
    settle();
    ToolTab* tool = state().pane(PaneSide::left).activeTab()->toolTab().get();
    ASSERT_NE(tool, nullptr);
    ChecksumSheetModel model(state(), tool);
    model.open();
    idle(model);
    ASSERT_EQ(model.results().size(), 2);
    model.save();
    ASSERT_TRUE(test::spinUntil([&] { return names().contains(u"Checksums.sha256"_s); }));
    ASSERT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_EQ(state().notice()->title, u"Checksum"_s);
    EXPECT_EQ(state().notice()->text, u"Saved Checksums.sha256 in w"_s);
    EXPECT_FALSE(state().notice()->failed);
}

TEST_F(ChecksumSheetModelTest, CopyHashMovesTheMarkAndEachTimerClearsOnlyItsOwnFile)
{
    auto model = openOn({u"abc.txt"_s, u"empty.txt"_s});
    const QUrl a = url(u"w/abc.txt"_s);
    const QUrl b = url(u"w/empty.txt"_s);
    model->copyHash(a);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kAbcSha256);
    EXPECT_EQ(model->copied(), a);
    QTest::qWait(800);
    model->copyHash(b);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kEmptySha256);
    EXPECT_EQ(model->copied(), b);
    // A's timer fires first and leaves B's mark alone.
    QTest::qWait(1000);
    EXPECT_EQ(model->copied(), b);
    EXPECT_TRUE(test::spinUntil([&] { return !model->copied(); }));

    model->copyAll();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), model->resultsText());
}

// Each row: what is pasted, the algorithm, and the verdicts for a.txt,
// b.txt, c.txt (holding "abc", "two" and "") with the card they give.
TEST_F(ChecksumSheetModelTest, ThePastedTextComparesByTheListRules)
{
    temp.file(u"w/a.txt"_s, "abc");
    temp.file(u"w/b.txt"_s, "two");
    temp.file(u"w/c.txt"_s, "");
    auto model = openOn({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    const QString wrong = QString(64, u'0');
    const struct {
        QString pasted;
        std::optional<bool> a, b, c;
        Kind kind;
        QString title;
        QString detail;
    } table[] = {
        {u"  "_s + kAbcSha256.toUpper() + u" "_s, true, false, false, Kind::matches, u"1 of 3 match"_s,
         u"2 files differ — marked above."_s},
        {kAbcSha256 + u"  a.txt\n"_s + wrong + u"  b.txt\n"_s, true, false, std::nullopt, Kind::matches,
         u"1 of 2 match"_s, u"1 file differ — marked above."_s},
        {wrong + u"  a.txt\n"_s + wrong + u"  b.txt\n"_s, false, false, std::nullopt, Kind::noMatch, u"No match"_s,
         u"None of the 3 files has this SHA-256."_s},
        // The digest counts wherever it stands in the list.
        {u"SHA256 (a.txt) = "_s + kEmptySha256, false, std::nullopt, true, Kind::matches, u"1 of 2 match"_s,
         u"1 file differ — marked above."_s},
        {QString(32, u'1'), false, false, false, Kind::wrongLength, u"Looks like MD5"_s,
         u"32 characters — SHA-256 has 64."_s},
        {QString(50, u'1'), false, false, false, Kind::noMatch, u"No match"_s, u"None of the 3 files has this SHA-256."_s},
        {QString(32, u'1') + u"\n"_s + QString(32, u'2'), false, false, false, Kind::noMatch, u"No match"_s,
         u"None of the 3 files has this SHA-256."_s},
        {u"no hints"_s, std::nullopt, std::nullopt, std::nullopt, Kind::idle, u"Ready to compare"_s,
         u"Paste the expected hash to check for a match."_s},
    };
    for (const auto& row : table) {
        model->setExpected(row.pasted);
        EXPECT_EQ(model->matchState(url(u"w/a.txt"_s)), row.a) << row.pasted.toStdString();
        EXPECT_EQ(model->matchState(url(u"w/b.txt"_s)), row.b) << row.pasted.toStdString();
        EXPECT_EQ(model->matchState(url(u"w/c.txt"_s)), row.c) << row.pasted.toStdString();
        EXPECT_EQ(model->compareState().kind, row.kind) << row.pasted.toStdString();
        EXPECT_EQ(model->compareTitle(), row.title) << row.pasted.toStdString();
        EXPECT_EQ(model->compareDetail(), row.detail) << row.pasted.toStdString();
    }
}

TEST_F(ChecksumSheetModelTest, OneFilesCardAndTheSheetsVerifyFieldReadTheTextWhole)
{
    auto model = openOn({u"abc.txt"_s});
    model->setExpected(QString(64, u'0'));
    EXPECT_EQ(model->compareDetail(), u"abc.txt has a different SHA-256."_s);
    EXPECT_EQ(model->status(), ChecksumSheetModel::Status::noMatch);

    const struct {
        QString pasted;
        std::optional<bool> verdict;
    } table[] = {
        {QString(), std::nullopt},
        {kAbcSha256.toUpper(), true},
        {kAbcSha256.left(32) + u" "_s + kAbcSha256.mid(32), true},
        // The name's letters a to f join the digits.
        {kAbcSha256 + u"  abc.txt"_s, false},
        {u"zzz"_s, false},
    };
    for (const auto& row : table) {
        model->setExpected(row.pasted);
        EXPECT_EQ(model->verifyMatches(), row.verdict) << row.pasted.toStdString();
    }

    // Under MD4, whose length the 32 digits have, there is nothing to suggest
    // while its read is held.
    test::HeldCall held(FileSystemFaults::Call::read, temp / u"w/abc.txt"_s, 1);
    model->setAlgorithm(Algorithm::md4);
    model->setExpected(QString(32, u'1'));
    EXPECT_EQ(model->compareState().kind, Kind::pending);
    held.release();
    idle(*model);
    EXPECT_EQ(model->compareState().kind, Kind::noMatch);
}

} // namespace
} // namespace tarnwick
