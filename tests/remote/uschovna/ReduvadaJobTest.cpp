/*
 * Drives a send job against a loopback server and checks what it shows: its phases, progress, link
 * and cancel flag. The fixture scripts a service that accepts a whole send, and a test replaces
 * single answers before calling start. The job works through the event loop, so a test starts it,
 * spins until the phase no longer counts as running, and then compares the phases recorded on the
 * way. Answers given in turn are used up by one send, so a test that checks the link of a second
 * send scripts them again.
 */
#include "remote/uschovna/ReduvadaJob.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;
using Phase = ReduvadaJob::Phase;
using Kind = ReduvadaJob::Phase::Kind;

// Sender, recipients and message are empty, in that order; with no recipients the package needs no
// sender. The last two are the subject and the language.
const Reduvada::Package kLinkOnly{{}, {}, {}, u"Files"_s, u"cs"_s};

// A job sending to a server of the test's own, every phase it shows
// recorded in order.
class ReduvadaJobTest : public TempFolderTest {
protected:
    ReduvadaJobTest()
    {
        Answer page;
        page.body = "<html></html>";
        service.answer("/poslat-zasilku", page);
        service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
        // Creating and finishing a package go to the same path, so the first answer serves the
        // create and the second the finish. The link therefore ends in FIN, not PKG.
        service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})"),
                                                        Answer::json(R"({"status":1,"code":"FIN"})")});
        service.answer("/ajax/ajax_upload/*", Answer::json(R"({"res":2})"));
        // The phase is read inside the signal, so the job has to set it before it emits.
        QObject::connect(&job, &ReduvadaJob::phaseChanged, [this] { phases.append(job.phase()); });
    }

    QUrl file(const QString& name, qint64 size)
    {
        const QString path = temp.file(name);
        // resize fails on a path with no file, so temp.file has to come first.
        QFile::resize(path, size);
        return fileURL(path);
    }
    bool resting() { return spinUntil([this] { return !job.phase().isRunning(); }, 20s); }

    LoopbackHttpServer service;
    // No test here advances this clock, so the scripted answers have to steer clear of the retry
    // waits.
    ReduvadaJob job{service.base(), std::make_shared<ManualClock>(), fileURL(temp.folder(u"tmp"_s))};
    QList<Phase> phases;
    QUrl link = QUrl(service.base().toString() + u"/zasilka/FIN"_s);
};

TEST_F(ReduvadaJobTest, FilesOnlyGoFromSendingToDoneWithTheLinkAndASecondStartIsIgnored)
{
    EXPECT_EQ(job.phase(), Phase{});
    EXPECT_EQ(job.progress(), std::nullopt);
    EXPECT_FALSE(job.cancelFlag()->isCancelled());
    // A flag raised while nothing runs stops nothing.
    job.cancelFlag()->cancel();

    const QList<QUrl> files{file(u"a.txt"_s, 10), file(u"b.txt"_s, 20)};
    // The phase is checked before the event loop runs again, so start itself has to set it.
    job.start(files, kLinkOnly);
    EXPECT_EQ(job.phase().kind, Kind::sending) << "before the send has said anything";
    job.start(files, kLinkOnly);
    ASSERT_TRUE(resting());
    EXPECT_EQ(phases, (QList<Phase>{{Kind::sending, {}, {}}, {Kind::done, {}, link}}));
    // The done phase may show before the last report arrives, hence the spin; 30 is 10 + 20 bytes.
    ASSERT_TRUE(spinUntil([this] { return job.progress() && job.progress()->sent == 30; }));
    EXPECT_EQ(service.requests("/poslat-zasilku").size(), 1) << "one send only";

    // From done, a start runs the whole send anew.
    service.answerInTurn("/ajax/zalozeni_zasilky", {Answer::json(R"({"status":1,"code":"PKG"})"),
                                                    Answer::json(R"({"status":1,"code":"AGAIN"})")});
    job.start(files, kLinkOnly);
    EXPECT_EQ(job.phase().kind, Kind::sending);
    EXPECT_EQ(job.progress(), std::nullopt);
    ASSERT_TRUE(resting());
    EXPECT_EQ(job.phase().link, QUrl(service.base().toString() + u"/zasilka/AGAIN"_s));
}

TEST_F(ReduvadaJobTest, FoldersShowAsPackingWithTheirNamesBeforeTheUpload)
{
    temp.file(u"in/Photos/a.jpg"_s, "a");
    temp.file(u"in/Scans/b.png"_s, "b");
    job.start({fileURL(temp / u"in/Photos"_s), fileURL(temp / u"in/Scans"_s), file(u"in/c.txt"_s, 3)}, kLinkOnly);
    ASSERT_TRUE(resting());
    // The last stage may come after the end; a finished job keeps its end.
    spinUntil([] { return false; }, 100ms);
    // The first sending phase comes from start itself, the second from the end of packing. The
    // plain file c.txt gets no phase of its own.
    EXPECT_EQ(phases, (QList<Phase>{{Kind::sending, {}, {}},
                                    {Kind::packing, u"Photos"_s, {}},
                                    {Kind::packing, u"Scans"_s, {}},
                                    {Kind::sending, {}, {}},
                                    {Kind::done, {}, link}}));
}

TEST_F(ReduvadaJobTest, AStoppedSendRestsIdleWithItsLastProgressAndAFailureShowsItsSentence)
{
    // The first 104,858 of 300,000 bytes are acknowledged and the next chunk gets no answer, which
    // keeps the job running until the cancel.
    service.answerInTurn("/ajax/ajax_upload/*",
                         {Answer::json(R"({"res":1,"usize":104858,"tmp":"t"})"), Answer::silence()});
    job.start({file(u"big.bin"_s, 300'000)}, kLinkOnly);
    ASSERT_TRUE(spinUntil([this] { return job.progress().has_value(); }));
    job.cancelFlag()->cancel();
    ASSERT_TRUE(resting());
    // A cancel leads back to idle, not to failed.
    EXPECT_EQ(job.phase(), Phase{});
    EXPECT_EQ(job.progress()->sent, 104'858) << "the last report stays";

    service.answer("/ajax/package_target/", Answer::json("{}", 500, "Internal Server Error"));
    job.start({file(u"a.txt"_s, 10)}, kLinkOnly);
    EXPECT_EQ(job.progress(), std::nullopt) << "a new start clears the progress";
    EXPECT_FALSE(job.cancelFlag()->isCancelled()) << "and has a flag of its own";
    ASSERT_TRUE(resting());
    EXPECT_EQ(job.phase(), (Phase{Kind::failed, u"Úschovna answered with an error (HTTP 500)."_s, {}}));

    service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
    // Replaces the turns that ended in silence, so that this upload is answered.
    service.answer("/ajax/ajax_upload/*", Answer::json(R"({"res":2})"));
    job.start({file(u"a.txt"_s, 10)}, kLinkOnly);
    ASSERT_TRUE(resting());
    EXPECT_EQ(job.phase().kind, Kind::done) << "a send after a failure starts over";
}

} // namespace
} // namespace tarnwick::test
