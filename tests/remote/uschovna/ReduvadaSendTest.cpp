/*
 * Runs whole sends against a scripted loopback service and checks the chunks that arrive, the
 * stages and progress reported, the retries, cancelling and the removal of the packing folder. A
 * test scripts the answers and then calls run, which awaits the send in a coroutine and turns its
 * result or exception into an Outcome. Meanwhile run moves a manual clock on by a second per
 * sleep, so waits cost no real time. Stages, reports, waits and the server's requests pile up over
 * several runs in one test, so a later run has to clear them or allow for them. The last test
 * checks the chunk, rate and wait arithmetic alone.
 */
#include "remote/uschovna/ReduvadaSend.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include "platform/files/NativePath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;
using Reduvada::Failure;

const Reduvada::Package kLinkOnly{{}, {}, {}, u"Files"_s, u"cs"_s};

// The offset is how much of the file the service holds in total, not the size of the last chunk;
// the next chunk starts there and hands the token back in x_tmp.
Answer accepted(qint64 offset, const QByteArray& token = "t")
{
    return Answer::json(R"({"res":1,"usize":)" + QByteArray::number(offset) + R"(,"tmp":")" + token + R"("})");
}
// Ends the current file whatever offset was last acknowledged.
const Answer kComplete = Answer::json(R"({"res":2})");

// The service played by a server of the test's own: its page, no upload
// server of its own unless a test names one, the package "PKG" finished
// as "FIN".
class ReduvadaSendTest : public TempFolderTest {
protected:
    ReduvadaSendTest()
    {
        Answer page;
        page.headers = {{"Content-Type", "text/html"}};
        page.body = "<html></html>";
        service.answer("/poslat-zasilku", page);
        // The empty name means there is no separate upload server, so the package is created at
        // the service and its chunks go there too.
        service.answer("/ajax/package_target/", Answer::json(R"({"status":1,"name":""})"));
        service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})"),
                                                        Answer::json(R"({"status":1,"code":"FIN"})")});
    }

    QUrl file(const QString& name, qint64 size)
    {
        const QString path = temp.file(name);
        QFile::resize(path, size);
        return fileURL(path);
    }

    // Chunks in order of arrival. The stamp in the path differs from chunk to chunk, so the prefix
    // is matched.
    QList<LoopbackHttpServer::Request> chunksAt(const LoopbackHttpServer& server) const
    {
        QList<LoopbackHttpServer::Request> chunks;
        for (const auto& request : server.requests())
            if (request.path.startsWith("/ajax/ajax_upload/"))
                chunks.append(request);
        return chunks;
    }

    // A send that ends sets one of these: the link, a failure of the protocol or another error of
    // the program. None is set when run gives up waiting.
    struct Outcome {
        std::optional<QUrl> link;
        std::optional<Failure> failure;
        std::optional<QString> error;
    };
    // Runs the send to its end; every sleep on the clock is a second of a
    // wait, which `waits` records by the chunk it follows.
    Outcome run(const QList<QUrl>& items, const Reduvada::Package& package = kLinkOnly)
    {
        // The cancel callback reads the flag afresh whenever the send asks, so a test can raise it
        // in mid-send. The parent folder is read here too, so a test can change it between runs.
        Reduvada::Send send{service.base(), [this](const std::optional<QString>& stage) { stages.append(stage); },
                            [this](const Reduvada::Progress& progress) { reports.append(progress); },
                            [this] { return cancel.load(); }, clock, fileURL(parent)};
        Outcome outcome;
        bool done = false;
        // The lambda needs a name: a coroutine lambda reaches its captures through the closure
        // object, which has to outlive the suspended coroutine.
        const auto body = [&]() -> QCoro::Task<> {
            try {
                outcome.link = co_await Reduvada::sendItems(items, package, send);
            } catch (const Failure& failure) {
                outcome.failure = failure;
            } catch (const Error& error) {
                outcome.error = error.message();
            }
            done = true;
        };
        // A QCoro task starts at once and runs to its first suspension; the loop below then drives
        // the rest.
        auto task = body();
        while (!done) {
            // The count is taken before spinning, so the spin ends on a new sleep and not on one
            // already handled.
            const qsizetype slept = clock->sleeps().size();
            if (!spinUntil([&] { return done || clock->sleeps().size() > slept; }, 30s)) {
                ADD_FAILURE() << "the send neither waited nor ended";
                break;
            }
            if (done)
                break;
            // Passes that follow the same chunk count are added up. After one failed chunk a wait
            // of 2 seconds takes two passes and gives {1, 2}; after the second a wait of 4 gives
            // {2, 4}.
            const qsizetype chunk = chunksAt(service).size();
            if (waits.isEmpty() || waits.last().first != chunk)
                waits.append({chunk, 0});
            ++waits.last().second;
            // Runs before the clock moves, so a cancel raised here falls within the current second
            // and is there to see when the send wakes.
            if (atSleep)
                atSleep();
            clock->advance(1s);
        }
        return outcome;
    }
    QList<qint64> waitSeconds() const
    {
        QList<qint64> seconds;
        for (const auto& [chunk, count] : waits)
            seconds.append(count);
        return seconds;
    }
    // Hidden entries are listed as well, so a leftover with a dotted name would show.
    QStringList left() const { return QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    LoopbackHttpServer service;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::atomic<bool> cancel = false;
    QString parent = temp.folder(u"tmp"_s);
    QList<std::optional<QString>> stages;
    QList<Reduvada::Progress> reports;
    QList<std::pair<qsizetype, qint64>> waits;
    std::function<void()> atSleep;
};

TEST_F(ReduvadaSendTest, FilesAndAZippedFolderGoInAcknowledgedChunksAndTheFinishGivesTheLink)
{
    const QUrl notes = file(u"in/Zpráva (1) & b.txt"_s, 150'000);
    const QUrl empty = file(u"in/empty.txt"_s, 0);
    temp.file(u"in/Photos/a.jpg"_s, "jpeg");
    const QUrl photos = fileURL(temp / u"in/Photos"_s);
    // The first two answers are for the notes, which need two chunks, and the third is for the
    // zip. The empty file gets none because no chunk is sent for it.
    service.answerInTurn("/ajax/ajax_upload/*", {accepted(104'858, "t1"), kComplete, kComplete});

    const Outcome outcome = run({notes, empty, photos});
    ASSERT_TRUE(outcome.link) << (outcome.failure ? qPrintable(outcome.failure->message()) : "")
                              << (outcome.error ? qPrintable(*outcome.error) : "");
    EXPECT_EQ(*outcome.link, QUrl(service.base().toString() + u"/zasilka/FIN"_s));
    // A stage with a name means that folder is being packed; the empty one marks the end of
    // packing.
    EXPECT_EQ(stages, (QList<std::optional<QString>>{u"Photos"_s, std::nullopt}));

    // Index 1 is the request after the page. Its form escapes the parentheses that the x_name
    // header below leaves as they are.
    const auto target = service.requests().value(1);
    EXPECT_TRUE(target.path.startsWith("/ajax/package_target/?"));
    EXPECT_TRUE(target.body.startsWith("filenames%5B%5D=Zpr\xC3\xA1va+%281%29+%26+b.txt&filenames%5B%5D=empty.txt"
                                       "&filenames%5B%5D=Photos.zip&size="))
        << target.body.constData();

    const auto chunks = chunksAt(service);
    ASSERT_EQ(chunks.size(), 3) << "the empty file is named but not sent";
    EXPECT_EQ(chunks[0].headers.value("x_csize"), "104858") << "the first chunk before any rate is known";
    EXPECT_EQ(chunks[0].headers.value("x_usize"), "0");
    EXPECT_EQ(chunks[0].headers.value("x_tmp"), "");
    EXPECT_EQ(chunks[0].headers.value("x_name"), "Zpr\xC3\xA1va%20(1)%20%26%20b.txt");
    EXPECT_EQ(chunks[1].headers.value("x_usize"), "104858");
    EXPECT_EQ(chunks[1].headers.value("x_tmp"), "t1");
    // The second chunk starts at the acknowledged offset and holds what is left: 150,000 − 104,858
    // = 45,142 bytes.
    EXPECT_EQ(chunks[1].body.size(), 150'000 - 104'858);
    EXPECT_EQ(chunks[2].headers.value("x_name"), "Photos.zip");
    for (const auto& chunk : chunks)
        EXPECT_EQ(chunk.headers.value("x_package"), "PKG");
    EXPECT_EQ(service.requests().last().body, "package_code=PKG&dokoncit=true");

    // One report per answered chunk. A complete reply has no offset, so the count moves to the end
    // of the file, 150,000. The size of the zip is not known here, so the last report is compared
    // with its own total.
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].sent, 104'858);
    EXPECT_EQ(reports[1].sent, 150'000);
    EXPECT_EQ(reports[2].sent, reports[2].total);
    EXPECT_EQ(reports[2].file, u"Photos.zip"_s);
    EXPECT_TRUE(left().isEmpty()) << "the packing folder goes with the send";
}

TEST_F(ReduvadaSendTest, TheUploadServerIsUsedOnlyWhenItAnswersItsTest)
{
    // With 200 the upload server is used; with 500 the send falls back to the service and still
    // succeeds.
    for (const int status : {200, 500}) {
        LoopbackHttpServer upload;
        upload.answer("/ajax/test_xss", Answer::json("{}", status));
        upload.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})")});
        upload.answer("/ajax/ajax_upload/*", kComplete);
        service.answer("/ajax/package_target/",
                       Answer::json(R"({"status":1,"name":"127.0.0.1:)" + QByteArray::number(upload.port()) + "\"}"));
        // Scripted anew in each pass because the passes use different numbers of turns: the
        // service sees just the finish when the upload server is in use, but create and finish
        // when it is not.
        service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})"),
                                                        Answer::json(R"({"status":1,"code":"FIN"})")});
        service.answer("/ajax/ajax_upload/*", kComplete);
        const qsizetype before = chunksAt(service).size();
        const Outcome outcome = run({file(u"a.txt"_s, 10)});
        ASSERT_TRUE(outcome.link) << status;
        const LoopbackHttpServer& used = status == 200 ? upload : service;
        EXPECT_EQ(chunksAt(used).size(), status == 200 ? 1 : before + 1) << status;
        // The three leave out the finish, which goes to the service even when the chunks went
        // elsewhere.
        EXPECT_EQ(upload.requests().size(), status == 200 ? 3 : 1) << "test, create and the chunk, or the test alone";
        EXPECT_EQ(upload.requests().first().headers.value("referer"), service.base().toString().toUtf8() + "/poslat-zasilku");
    }
}

TEST_F(ReduvadaSendTest, FailedChunksAreTriedAgainAfterGrowingWaitsAtMostNineTimes)
{
    const Answer busy = Answer::json("{}", 503, "Service Unavailable");
    service.answerInTurn("/ajax/ajax_upload/*", {busy, busy, busy, busy, kComplete});
    Outcome outcome = run({file(u"a.txt"_s, 10)});
    ASSERT_TRUE(outcome.link);
    // Four failures give four waits, each twice the last, and the fifth try succeeds.
    EXPECT_EQ(waitSeconds(), (QList<qint64>{2, 4, 8, 16}));
    EXPECT_EQ(reports.size(), 1) << "no progress during retries";

    // Drops the waits of the first run, which would otherwise stand before those of the second.
    waits.clear();
    service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})")});
    service.answer("/ajax/ajax_upload/*", busy);
    outcome = run({file(u"b.txt"_s, 10)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::http(503));
    // Nine tries have eight waits between them. Doubling stops at 30 seconds, and the ninth
    // failure is thrown with no wait after it.
    EXPECT_EQ(waitSeconds(), (QList<qint64>{2, 4, 8, 16, 30, 30, 30, 30}));
}

TEST_F(ReduvadaSendTest, RepliesWithoutProgressStallAndAGreaterOffsetStartsTheCountAgain)
{
    // Four replies at 0 are still tolerated. The reply at 50 is progress and starts the count
    // again, so it takes five more at 50 to stall: 4 + 1 + 5 = 10 chunks.
    QList<Answer> replies{accepted(0), accepted(0), accepted(0), accepted(0), accepted(50)};
    for (int at = 0; at < 5; ++at)
        replies.append(accepted(50));
    service.answerInTurn("/ajax/ajax_upload/*", replies);
    const Outcome outcome = run({file(u"slow.bin"_s, 200'000)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::stalled(u"slow.bin"_s));
    EXPECT_EQ(chunksAt(service).size(), 10);
    EXPECT_EQ(reports.size(), 9) << "no progress after the stalling reply";
}

TEST_F(ReduvadaSendTest, AnOffsetThatGoesBackIsFollowedWithoutTakingBackWhatWasSent)
{
    // The second reply takes the offset back from 100,000 to 50,000, so the third chunk starts
    // there and repeats bytes already sent.
    service.answerInTurn("/ajax/ajax_upload/*", {accepted(100'000), accepted(50'000), kComplete});
    const Outcome outcome = run({file(u"back.bin"_s, 200'000)});
    ASSERT_TRUE(outcome.link);
    const auto chunks = chunksAt(service);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[2].headers.value("x_usize"), "50000");
    EXPECT_EQ(chunks[2].body.size(), 150'000);
    QList<qint64> sent;
    for (const auto& report : reports)
        sent.append(report.sent);
    // Progress keeps its highest value: the second report stays at 100,000 although the offset
    // fell to 50,000.
    EXPECT_EQ(sent, (QList<qint64>{100'000, 100'000, 200'000}));
}

TEST_F(ReduvadaSendTest, ACancelEndsAWaitAtItsNextSecondAndARequestWithinAFifthOfASecond)
{
    service.answer("/ajax/ajax_upload/*", Answer::json("{}", 503, "Service Unavailable"));
    // Cancels in the first second of a 2-second wait, so just that one second is recorded.
    atSleep = [this] { cancel = true; };
    Outcome outcome = run({file(u"a.txt"_s, 10)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::cancelled());
    EXPECT_EQ(waitSeconds(), QList<qint64>{1});

    // Both are reset, or the second run would start out cancelled.
    atSleep = {};
    cancel = false;
    service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})")});
    // With no answer coming, the request is still open when the timer fires, so the cancel has to
    // break into it. This part runs in real time, and the bound of a second leaves room for a slow
    // machine.
    service.answer("/ajax/ajax_upload/*", Answer::silence());
    QElapsedTimer sinceCancel;
    QTimer::singleShot(300ms, [&] {
        cancel = true;
        sinceCancel.start();
    });
    outcome = run({file(u"b.txt"_s, 10)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::cancelled());
    EXPECT_LT(sinceCancel.elapsed(), 1000);
}

TEST_F(ReduvadaSendTest, ACancelWhilePackingEndsBeforeAnyRequestAndLeavesNoFolder)
{
    temp.file(u"in/Photos/a.jpg"_s, "jpeg");
    // Raised before the run: the send still names the folder it starts on, then stops, so the
    // empty stage that ends packing does not appear.
    cancel = true;
    const Outcome outcome = run({fileURL(temp / u"in/Photos"_s), file(u"in/b.txt"_s, 3)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::cancelled());
    EXPECT_EQ(stages, (QList<std::optional<QString>>{u"Photos"_s}));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(left().isEmpty());
}

TEST_F(ReduvadaSendTest, FilesAloneNeedNoPackingFolderAndFailuresStillRemoveIt)
{
    service.answer("/ajax/ajax_upload/*", kComplete);
    // This builds a path without making the folder, so a send that tried to pack there would have
    // no parent folder to use.
    parent = temp / u"never made"_s;
    Outcome outcome = run({file(u"a.txt"_s, 5)});
    EXPECT_TRUE(outcome.link) << "files alone never make the packing folder";

    parent = temp.folder(u"tmp2"_s);
    temp.file(u"in/Photos/a.jpg"_s, "jpeg");
    // The failure comes after packing, when the folder already exists, and so shows that it is
    // removed on this way out too.
    service.answer("/ajax/package_target/", Answer::json("{}", 500, "Internal Server Error"));
    outcome = run({fileURL(temp / u"in/Photos"_s)});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Failure::http(500));
    EXPECT_TRUE(left().isEmpty());
}

TEST(ReduvadaSend, TheChunkFollowsTheRateAndTheWaitsGrow)
{
    EXPECT_EQ(Reduvada::chunkSize(0), 104'858);
    // Up to this rate the chunk stays at the minimum; five seconds' worth would be 524,288 bytes.
    EXPECT_EQ(Reduvada::chunkSize(104'857.6), 104'858);
    // With no earlier rate the measured one is taken whole: 104,858 bytes in half a second are
    // 209,716 a second, and five seconds of that make 1,048,580.
    EXPECT_EQ(Reduvada::chunkSize(Reduvada::nextRate(0, 104'858, 0.5)), 1'048'580);
    // Five seconds at this rate reach the upper limit exactly; the next line shows that a faster
    // rate adds nothing.
    EXPECT_EQ(Reduvada::chunkSize(2'097'152), 10'485'760);
    EXPECT_EQ(Reduvada::chunkSize(2'097'153), 10'485'760);
    // An earlier rate keeps 70 per cent of the weight, so one fast chunk moves 1000 only to 1600.
    EXPECT_DOUBLE_EQ(Reduvada::nextRate(1000, 3000, 1), 0.7 * 1000 + 0.3 * 3000);
    EXPECT_DOUBLE_EQ(Reduvada::nextRate(0, 10, 0), 10'000) << "at least a millisecond";
    QList<qint64> waits;
    // The argument counts from 0: the wait is 2 to the power of attempts + 1, so 3 gives 16, and 4
    // would give 32 but is cut to 30.
    for (int attempts = 0; attempts < 8; ++attempts)
        waits.append(Reduvada::retryWait(attempts).count());
    EXPECT_EQ(waits, (QList<qint64>{2, 4, 8, 16, 30, 30, 30, 30}));
}

} // namespace
} // namespace tarnwick::test
