/*
 * Runs the upload through a Google Drive folder without a Drive client: the test itself sets the
 * item id on the copied file, and the upload turns that id into a link. Time comes from a manual
 * clock, so waits of many seconds pass at once and land on exact poll times. The fixture's run()
 * drives the coroutine poll by poll and collects the link or the error, while the reported steps
 * and poll times go into fixture members. Further tests cover the chunked copy beneath the upload,
 * and the time estimate with the speed it learns from finished uploads.
 */
#include "remote/sharing/ChunkedCopy.h"
#include "remote/sharing/DriveUpload.h"
#include "remote/sharing/ShareError.h"
#include "remote/sharing/UploadEstimate.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/UserXattrTest.h"

#include "core/jobs/CancelFlag.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::test {
namespace {

using ShareService::ShareError;

// The extended attribute the upload waits for on its copy; the tests set it in place of the Drive
// client.
constexpr const char* kItemID = "user.com.google.drivefs.item-id#S";

// A Drive account folder in a home of the test's own, the learned speed in
// a store of its own, the time on a clock the test moves.
class UploadToDriveTest : public UserXattrTest {
protected:
    void SetUp() override
    {
        UserXattrTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // rest of the set-up would still run.
        if (IsSkipped())
            return;
        account = temp.folder(u"home/GoogleDrive-ann@example.com"_s);
        QDir().mkpath(account + u"/My Drive"_s);
        // Links are built on this host instead of the default one, which lets the link test check
        // the authority exactly.
        defaults.set(QString(ShareService::kDriveLinkHostKey), u"127.0.0.1:9"_s);
    }

    ShareService::DriveUpload upload()
    {
        // The clock and the cancel flag are shared with the fixture, so advancing or cancelling
        // there reaches an upload that is already running. The ten-minute limit is far beyond the
        // waits in these tests; the time-out test sets its own.
        return {GoogleDrive::Account{u"ann@example.com"_s, fileURL(account)}, 600s, cancel,
                [this](const ShareStep& step) { steps.append(step); }, clock, &defaults};
    }

    // One of the two is set after a run: the link on success, the error when the upload throws a
    // ShareError.
    struct Outcome {
        std::optional<QString> link;
        std::optional<ShareError> error;
    };
    // Runs the upload; at each poll (the clock's seconds since the copy)
    // `atPoll` may act like the Drive client or the user, then the clock
    // moves on half a second.
    Outcome run(const QUrl& file, const std::function<void(double seconds)>& atPoll = {},
                ShareService::DriveUpload options = {})
    {
        // Default options carry no clock, which marks that the caller passed none; the fixture's
        // own are used then.
        if (!options.clock)
            options = upload();
        Outcome outcome;
        bool done = false;
        // Named: a coroutine lambda's captures live in the lambda object.
        const auto body = [&]() -> QCoro::Task<> {
            try {
                outcome.link = co_await ShareService::uploadToDrive(file, options);
            } catch (const ShareError& error) {
                outcome.error = error;
            }
            // Set on success and on a caught error alike, since the loop below ends on nothing
            // else.
            done = true;
        };
        auto task = body();
        // The clock moves only in the loop below, so this is the time the copy ended, however long
        // it really took.
        const auto started = clock->now();
        polls.clear();
        while (!done) {
            // Each poll ends in one sleep on the clock, which the clock's
            // move below ends.
            if (!spinUntil([&] { return done || clock->waitingSleepers() > 0; }))
                ADD_FAILURE() << "the upload neither polled nor ended";
            // The upload may have ended on the last advance. Leaving before the append keeps
            // `polls` to the times at which it was still waiting, so an id set at 2.0 s and seen
            // at 2.5 s leaves 2.0 as the last poll.
            if (done)
                break;
            const double seconds = std::chrono::duration<double>(clock->now() - started).count();
            polls.append(seconds);
            if (atPoll)
                atPoll(seconds);
            clock->advance(ShareService::kDrivePoll);
        }
        return outcome;
    }

    QString transfers(const QString& name) const { return account + u"/My Drive/Transfers/"_s + name; }

    QString account;
    // Has to be the same object the upload sleeps on, or advancing it would wake nothing.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    Defaults defaults{temp / u"defaults.json"_s};
    // Grows over all runs of a test, while `polls` starts afresh with each run.
    QList<ShareStep> steps;
    QList<double> polls;
};

TEST_F(UploadToDriveTest, TheCopyWaitsForItsItemIdAndAnswersTheEncodedLinkOnTheSetHost)
{
    const QUrl file = fileURL(temp.file(u"out/Cut.mov"_s, QByteArray(100'000, 'c')));
    // The name is taken in the Transfers folder, so the copy has to go to "Cut (copy).mov".
    temp.file(u"home/GoogleDrive-ann@example.com/My Drive/Transfers/Cut.mov"_s, "taken");
    const Outcome outcome = run(file, [&](double seconds) {
        // The id holds characters that would split or end a query if they were not encoded, and a
        // NUL at its end that must not reach the link.
        if (seconds >= 2.0)
            setRaw(transfers(u"Cut (copy).mov"_s), kItemID, QByteArray("1a&b=c#d é") + '\0');
    });
    ASSERT_TRUE(outcome.link) << (outcome.error ? qPrintable(outcome.error->message()) : "");
    const QUrl link(*outcome.link);
    EXPECT_EQ(link.scheme(), u"https"_s);
    EXPECT_EQ(link.authority(), u"127.0.0.1:9"_s);
    EXPECT_EQ(link.path(), u"/open"_s);
    const QUrlQuery query(link);
    // Comparing the full list of decoded pairs also catches an extra parameter that an unencoded &
    // in the id would create.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{u"id"_s, u"1a&b=c#d é"_s}, {u"usp"_s, u"drive_fs"_s}}))
        << "the trailing NUL goes and nothing in the id adds a parameter";
    EXPECT_EQ(QFile(transfers(u"Cut.mov"_s)).readAll(), QByteArray()) << "the file there is left alone";
    QFile copy(transfers(u"Cut (copy).mov"_s));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(100'000, 'c'));

    // One chunk of 64 KiB, then the rest.
    ASSERT_GE(steps.size(), 4);
    // The first chunk is 65,536 of 100,000 bytes, hence 0.65536; the remaining 34,464 bytes bring
    // the second step to 1.0. These fractions are measured, so the steps are not marked as
    // estimated.
    EXPECT_EQ(steps[0], (ShareStep{u"Copying 100 KB…"_s, 0.65536, false, 100'000}));
    EXPECT_EQ(steps[1], (ShareStep{u"Copying 100 KB…"_s, 1.0, false, 100'000}));
    // At the first poll the estimate is 100,000 / 2,600,000 + 7, about 7.04 s.
    EXPECT_EQ(steps[2].text, u"Uploading 100 KB · ~7s left"_s);
    EXPECT_TRUE(steps[2].estimated);
    EXPECT_EQ(steps.last(), (ShareStep{u"Uploaded 100 KB"_s, 1.0, false, 100'000}));
    EXPECT_EQ(polls.last(), 2.0);
    EXPECT_FALSE(ShareService::learnedSpeed(defaults)) << "an id within 7.5 s teaches nothing";
}

TEST_F(UploadToDriveTest, AnIdAfterFortySevenSecondsTeachesTheSpeed)
{
    // The estimate's size comes from the file; a sparse one is quick to copy.
    const QString path = temp.file(u"out/big.bin"_s);
    ASSERT_TRUE(QFile::resize(path, 100'000'000));
    const Outcome outcome = run(fileURL(path), [&](double seconds) {
        // Seen at the next poll, 47 s after the copy.
        if (seconds >= 46.5)
            setRaw(transfers(u"big.bin"_s), kItemID, "1Big");
    });
    ASSERT_TRUE(outcome.link);
    // The measured speed is 100,000,000 / (47 - 7) = 2,500,000 bytes/s. With nothing stored it is
    // weighed against the default: 0.7 * 2,600,000 + 0.3 * 2,500,000 = 2,570,000.
    EXPECT_NEAR(ShareService::learnedSpeed(defaults).value_or(0), 2'570'000, 1e-6);
    QStringList texts;
    for (const ShareStep& step : steps)
        texts.append(step.text);
    // The whole upload is expected to take 100,000,000 / 2,600,000 + 7, about 45.5 s, so 35 s are
    // left after 10 s, and the last polls before 47 s are past the estimate.
    EXPECT_TRUE(texts.contains(u"Uploading 100 MB · ~35s left"_s));
    EXPECT_TRUE(texts.contains(u"Uploading 100 MB · finishing up"_s));
    for (const ShareStep& step : steps)
        if (step.estimated) {
            // An estimate stops at 95 %, so the bar is not full before the id has really come.
            EXPECT_LE(*step.fraction, 0.95);
        }
}

TEST_F(UploadToDriveTest, ATimeOutKeepsTheCopyAndACancelRemovesIt)
{
    const QUrl file = fileURL(temp.file(u"out/a.txt"_s, "a"));
    ShareService::DriveUpload options = upload();
    // With polls every half second, 2.5 s is the last one before the limit of 3 s ends the wait.
    options.timeout = 3s;
    Outcome outcome = run(file, {}, options);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), ShareError::Kind::syncTimedOut);
    EXPECT_EQ(polls.last(), 2.5);
    EXPECT_TRUE(QFile::exists(transfers(u"a.txt"_s))) << "the client may still finish it";

    // This run uses the fixture's default options. The copy kept by the timed-out run still holds
    // the name a.txt, so this one is made as "a (copy).txt".
    outcome = run(file, [&](double seconds) {
        if (seconds >= 1.0)
            cancel->cancel();
    });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), ShareError::Kind::cancelled);
    EXPECT_FALSE(QFile::exists(transfers(u"a (copy).txt"_s)));
    EXPECT_TRUE(QFile::exists(transfers(u"a.txt"_s))) << "only this run's copy goes";
}

TEST_F(UploadToDriveTest, NoAccountOrACopyThatFailsEndsWithItsError)
{
    ShareService::DriveUpload options = upload();
    // An upload without an account is refused with its own error kind, not as a failed copy.
    options.account.reset();
    Outcome outcome = run(fileURL(temp.file(u"out/a.txt"_s, "a")), {}, options);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), ShareError::Kind::noDrive);

    // The path is only composed here and no file is made, so the copy fails on its source.
    outcome = run(fileURL(temp / u"out/gone.txt"_s));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), ShareError::Kind::copyFailed);
    EXPECT_TRUE(outcome.error->message().startsWith(u"Could not copy the file into Google Drive: "_s));
    EXPECT_FALSE(QFile::exists(transfers(u"gone.txt"_s)));
}

TEST_F(UploadToDriveTest, TheRootIsMyDriveWhenThereIsOneElseTheAccountFolder)
{
    // This account folder has no My Drive inside, so Transfers goes directly beneath it.
    const QString bare = temp.folder(u"home/GoogleDrive-bob@example.com"_s);
    const GoogleDrive::Account bob{u"bob@example.com"_s, fileURL(bare)};
    EXPECT_EQ(ShareService::transfersFolder(bob), fileURL(bare + u"/Transfers"_s));
    const GoogleDrive::Account ann{u"ann@example.com"_s, fileURL(account)};
    EXPECT_EQ(ShareService::transfersFolder(ann), fileURL(account + u"/My Drive/Transfers"_s));
    // SetUp makes My Drive but not Transfers, so asking for the folder is what creates it.
    EXPECT_TRUE(QFileInfo(account + u"/My Drive/Transfers"_s).isDir());
}

class ChunkedCopyTest : public TempFolderTest {};

TEST_F(ChunkedCopyTest, ChunksFollowTheSizeAndProgressComesInHalfPercents)
{
    // A chunk is a 200th of the size, held between 64 KiB and 1 MiB: 50,000,000 / 200 = 250,000,
    // while 300,000,000 / 200 = 1,500,000 is cut to 1,048,576. The lower bound holds up to
    // 13,107,200 bytes, which is 200 * 65,536.
    EXPECT_EQ(ShareService::chunkSize(0), 65'536);
    EXPECT_EQ(ShareService::chunkSize(13'107'199), 65'536);
    EXPECT_EQ(ShareService::chunkSize(50'000'000), 250'000);
    EXPECT_EQ(ShareService::chunkSize(300'000'000), 1'048'576);

    const QString source = temp.file(u"medium.bin"_s);
    ASSERT_TRUE(QFile::resize(source, 50'000'000));
    QList<double> fractions;
    ShareService::copy(fileURL(source), fileURL(temp / u"copy.bin"_s), [] { return false; },
                       [&](double fraction) { fractions.append(fraction); });
    EXPECT_EQ(QFileInfo(temp / u"copy.bin"_s).size(), 50'000'000);
    // 200 chunks of 250,000 bytes, each half a percent.
    EXPECT_EQ(fractions.size(), 200);
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);

    fractions.clear();
    // An empty source has no chunk to report, yet the copy is made and progress still arrives
    // once, as 1.0, so a caller sees it finish.
    ShareService::copy(fileURL(temp.file(u"empty"_s)), fileURL(temp / u"empty copy"_s), [] { return false; },
                       [&](double fraction) { fractions.append(fraction); });
    EXPECT_EQ(fractions, QList<double>{1.0});
    EXPECT_TRUE(QFile::exists(temp / u"empty copy"_s));
}

TEST_F(ChunkedCopyTest, ACancelledOrRefusedCopyRemovesOnlyWhatItMade)
{
    const QString source = temp.file(u"big.bin"_s, QByteArray(200'000, 'b'));
    int chunks = 0;
    // 200,000 bytes take four chunks of 64 KiB or less. The cancel check says yes the third time
    // it is asked, which stops the copy partway, and the partial file must be gone afterwards.
    EXPECT_THROW(ShareService::copy(fileURL(source), fileURL(temp / u"partial.bin"_s), [&] { return ++chunks > 2; },
                                    [](double) {}),
                 ShareError);
    EXPECT_FALSE(QFile::exists(temp / u"partial.bin"_s));

    const QString taken = temp.file(u"taken.bin"_s, "someone else's");
    // A destination that exists is refused, not overwritten. The clean-up after a failure must not
    // remove it either, since this copy did not make it.
    EXPECT_THROW(ShareService::copy(fileURL(source), fileURL(taken), [] { return false; }, [](double) {}),
                 PosixError);
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone else's"));
}

TEST(TimeLeft, TheEstimateFollowsTheSizeAndTheLearnedSpeed)
{
    struct Case {
        qint64 bytes;
        double elapsed;
        std::optional<double> learned;
        QString text;
        double fraction;
    };
    // The expected total is bytes / speed + 7 s, with 2,600,000 bytes/s when no speed is learned.
    // For 100,000,000 bytes that is about 45.46 s: after 43.2 s some 2 s are left and the
    // fraction, 0.9503, is already cut to 0.95; after 45 s less than a second is left and the text
    // changes to "finishing up".
    const QList<Case> cases{
        {0, 0, std::nullopt, u"~7s left"_s, 0.0},
        {100'000'000, 10, std::nullopt, u"~35s left"_s, 10 / (100'000'000 / 2'600'000.0 + 7)},
        {100'000'000, 43.2, std::nullopt, u"~2s left"_s, 0.95},
        {100'000'000, 45.0, std::nullopt, u"finishing up"_s, 0.95},
        {100'000'000, 60.0, std::nullopt, u"finishing up"_s, 0.95},
        // 125 s left at a learned 1 MB/s: 118 + 7.
        {118'000'000, 0, 1'000'000, u"~2m 5s left"_s, 0.0},
        // A stored speed that is not positive counts as none.
        {0, 0, -5, u"~7s left"_s, 0.0},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ShareService::timeLeftText(each.bytes, each.elapsed, each.learned), each.text) << each.elapsed;
        EXPECT_NEAR(ShareService::estimatedFraction(each.bytes, each.elapsed, each.learned), each.fraction, 1e-9);
    }
    // Checks the same case against a plain number, so a mistake shared by the table's formula and
    // the code would still show: 10 / 45.46 is about 0.22.
    EXPECT_NEAR(ShareService::estimatedFraction(100'000'000, 10, std::nullopt), 0.22, 0.005);
}

TEST(TimeLeft, TheLearnedSpeedWeighsTheStoredOneAndStaysInItsBounds)
{
    TempFolder temp;
    struct Case {
        std::optional<double> stored;
        qint64 bytes;
        double elapsed;
        std::optional<double> expected;
    };
    // A sample is bytes / (elapsed - 7), blended as 0.7 of the old speed and 0.3 of the sample,
    // and the result is kept within 100,000 and 200,000,000. So 100 GB in 8 s is cut to the upper
    // bound, and 1 byte in 60 s, which would pull 100,000 down to about 70,000, stays at the lower
    // one. An elapsed time of 7.5 s or a size of 0 teaches nothing.
    const QList<Case> cases{
        {std::nullopt, 100'000'000, 47, 2'570'000},
        {1'000'000, 10'000'000, 17, 0.3 * 1'000'000 + 0.7 * 1'000'000},
        {std::nullopt, 100'000'000, 7.5, std::nullopt},
        {std::nullopt, 0, 47, std::nullopt},
        {std::nullopt, 100'000'000'000, 8, 200'000'000},
        {100'000, 1, 60, 100'000},
    };
    for (const Case& each : cases) {
        Defaults defaults(temp / u"speed.json"_s);
        // The cases share one store file, so the speed an earlier case left there has to go first.
        defaults.remove(QString::fromLatin1(ShareService::kLearnedSpeedKey));
        if (each.stored)
            defaults.set(QString::fromLatin1(ShareService::kLearnedSpeedKey), *each.stored);
        ShareService::learnUploadSpeed(each.bytes, each.elapsed, defaults);
        const std::optional<double> learned = ShareService::learnedSpeed(defaults);
        EXPECT_EQ(learned.has_value(), each.expected.has_value() || each.stored.has_value()) << each.elapsed;
        if (each.expected) {
            EXPECT_NEAR(*learned, *each.expected, 1e-6) << each.elapsed;
        }
    }
}

} // namespace
} // namespace tarnwick::test
