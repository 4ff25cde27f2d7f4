/*
 * Runs two complete transfer centers against each other over loopback connections, with a fake
 * network for discovery and temporary folders for the files. A test acts as both users: it sends,
 * answers the code and offer questions, or cancels, and lets settle wait until the stages show the
 * expected state. A run goes from connecting through the code question on both sides and the offer
 * on the receiver to done, failed or idle; computers that remember each other skip the code. Both
 * centers share one manual clock, so a test can step over timeouts instead of sitting through
 * them.
 */
#include "CenterFixture.h"
#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferPeers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

using Kind = Stage::Kind;
using test::CenterPlace;
using test::closedByPeer;
using test::FakeLan;
using test::rawClient;
using test::settle;

QByteArray contentOf(const QString& path)
{
    // The marker keeps a file that cannot be opened apart from one that is empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool seen(const QList<Stage>& stages, Kind kind)
{
    // Looks through the recorded stages, so it also finds one that has passed by the time of the
    // check.
    return std::any_of(stages.cbegin(), stages.cend(), [&](const Stage& stage) { return stage.kind == kind; });
}

// Two computers on one network, "Studio" and "Loft", each listening and
// listing the other.
class TransferRuns : public testing::Test {
protected:
    void SetUp() override
    {
        studio.listen();
        loft.listen();
        // The tests take nearby()[0] without a check, so each side must have listed the other
        // first. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(settle(*clock, [&] { return studio->nearby().size() == 1 && loft->nearby().size() == 1; }));
        // Each side's own identity arrives separately from the list; one test below reads its
        // public key.
        ASSERT_TRUE(settle(*clock, [&] { return studio->me() && loft->me(); }));
    }

    // A folder "Shots" with two files and a file beside it, in `place`.
    QList<QUrl> someFiles(CenterPlace& place)
    {
        const QString shots = place.temp.folder("Outgoing/Shots");
        place.temp.file("Outgoing/Shots/one.txt", "first file");
        place.temp.file("Outgoing/Shots/deep/two.txt", QByteArray(300'000, 't'));
        place.temp.file("Outgoing/note.txt", "a note");
        return {fileURL(shots), fileURL(place.temp / "Outgoing/note.txt")};
    }

    // Answers the code questions on both sides and the offer on `to`.
    bool answerAll(CenterPlace& from, CenterPlace& to)
    {
        // The condition answers as well as checks, because the questions come up at different
        // moments on the two sides. A question that is not asked is simply passed over, so this
        // also serves pairs that already know each other. It holds only once both sides are done;
        // a run that fails makes it return false.
        return settle(*clock, [&] {
            if (from->stage().kind == Kind::code)
                from->answerCode(true);
            if (to->stage().kind == Kind::code)
                to->answerCode(true);
            if (to->stage().kind == Kind::offer)
                to->answerOffer(to->folder());
            return from->stage().kind == Kind::done && to->stage().kind == Kind::done;
        });
    }

    // The clock and the network come before the two places: members are built in this order and
    // destroyed in reverse, so both are there for as long as the centers that use them.
    std::shared_ptr<tarnwick::test::ManualClock> clock = std::make_shared<tarnwick::test::ManualClock>();
    FakeLan lan;
    // The arrow on a place reaches its center; the dot reaches what surrounds it, such as the
    // temporary folder, the recorded stages and the count of attentions.
    CenterPlace studio{lan, clock, "Studio"};
    CenterPlace loft{lan, clock, "Loft"};
};

TEST_F(TransferRuns, FoldersGoBothWaysAndTheSecondRunAsksNoCode)
{
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    // Read without running the event loop in between, so send itself must set this stage.
    EXPECT_EQ(studio->stage(), Stage::connecting("Loft"));
    ASSERT_TRUE(answerAll(studio, loft)) << int(studio->stage().kind) << " " << int(loft->stage().kind) << " "
                                         << studio->stage().text.toStdString() << loft->stage().text.toStdString();

    const QString downloads = localPath(loft->folder());
    EXPECT_EQ(contentOf(downloads + "/Shots/one.txt"), "first file");
    EXPECT_EQ(contentOf(downloads + "/Shots/deep/two.txt"), QByteArray(300'000, 't'));
    EXPECT_EQ(contentOf(downloads + "/note.txt"), "a note");
    // "first file" has 10 bytes, the deep file 300,000 and "a note" 6.
    const qint64 bytes = 10 + 300'000 + 6;
    // The sender's stage keeps the two items the user picked, a folder and a file, while the
    // receiver's below counts the three files that arrived.
    EXPECT_EQ(studio->stage(), Stage::done(true, "Loft", files, bytes));
    EXPECT_EQ(loft->stage().sending, false);
    EXPECT_EQ(loft->stage().peerName, "Studio");
    EXPECT_EQ(loft->stage().bytes, bytes);
    EXPECT_EQ(loft->stage().files.size(), 3);
    EXPECT_TRUE(seen(loft.stages, Kind::code));
    EXPECT_TRUE(seen(loft.stages, Kind::offer));
    // The code and the offer, then the good end.
    EXPECT_EQ(loft.attentions, 3);
    // Finishing the first run left each side with the other saved, and that is what lets the
    // second run go without a code.
    EXPECT_EQ(studio->paired().size(), 1);
    EXPECT_EQ(loft->paired().size(), 1);

    // Back the other way: each remembers the other now.
    loft.temp.file("Outgoing/reply.txt", "thanks");
    // The records of the first run hold code questions; they are cleared so that the checks at the
    // end speak for the second run only.
    loft.stages.clear();
    studio.stages.clear();
    const QList<QUrl> reply{fileURL(loft.temp / "Outgoing/reply.txt")};
    loft->send(reply, loft->nearby()[0]);
    // The roles are swapped: Loft sends now, and the offer is answered on Studio.
    ASSERT_TRUE(answerAll(loft, studio));
    EXPECT_EQ(contentOf(localPath(studio->folder()) + "/reply.txt"), "thanks");
    EXPECT_FALSE(seen(studio.stages, Kind::code));
    EXPECT_FALSE(seen(loft.stages, Kind::code));
}

TEST_F(TransferRuns, ASendWithNothingOrWhileBusyChangesNothing)
{
    const test::LogWatch log;
    // With no files no run starts, so the stage stays idle and the log gains no session line.
    studio->send({}, studio->nearby()[0]);
    EXPECT_EQ(studio->stage(), Stage::idle());
    EXPECT_EQ(log.starting("— new session"), 0);

    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    // By the time Loft asks for the code, both computers have a run open, so the next send meets a
    // busy center.
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code; }));
    const Stage during = studio->stage();
    studio->send(files, studio->nearby()[0]);
    EXPECT_EQ(studio->stage(), during);
    // The log is shared by the whole process, so one transfer between the two centers leaves two
    // session lines. A third would mean that the refused send had started a run.
    EXPECT_EQ(log.starting("— new session"), 2) << "one run on each computer";
    studio->cancel();
    loft->cancel();
    // Both runs are waited out, so neither is still open when the fixture is torn down.
    ASSERT_TRUE(settle(*clock, [&] { return !studio->busy() && !loft->busy(); }));
}

TEST_F(TransferRuns, AConnectionDuringASendIsClosedAndTheSendGoesOn)
{
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    ASSERT_TRUE(settle(*clock, [&] { return studio->stage().kind == Kind::code; }));
    const Stage during = studio->stage();
    // A bare connection to the sender's own port, made while its run waits at the code question.
    auto stranger = rawClient(studio->node()->port(), clock);
    EXPECT_TRUE(closedByPeer(*stranger));
    // The running send holds the center: the newcomer is closed without any change to the stage
    // the user sees.
    EXPECT_EQ(studio->stage(), during);
    ASSERT_TRUE(answerAll(studio, loft));
    EXPECT_EQ(contentOf(localPath(loft->folder()) + "/note.txt"), "a note");
}

TEST_F(TransferRuns, ASilentConnectionEndsInIdleAfterTwentySecondsAndIsThenRefusedForTen)
{
    // Connects and then says nothing, so the receiver has no name to show and uses "…" instead.
    auto silent = rawClient(loft->node()->port(), clock);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::connecting("…"); }));
    // Checked on both sides of the limit: at 19 s the run must still be open, and one second later
    // it must end. The events are processed so that a timer that fired too early would show.
    clock->advance(std::chrono::seconds(19));
    QCoreApplication::processEvents();
    EXPECT_EQ(loft->stage(), Stage::connecting("…"));
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::idle(); }));
    // Nobody had been asked anything yet, so the run ends quietly in idle, without a failure and
    // without a call for attention.
    EXPECT_FALSE(seen(loft.stages, Kind::failed));
    EXPECT_TRUE(closedByPeer(*silent));
    EXPECT_EQ(loft.attentions, 0);

    // The same address again within ten seconds: closed unasked, one line.
    const test::LogWatch log;
    loft.stages.clear();
    auto again = rawClient(loft->node()->port(), clock);
    EXPECT_TRUE(closedByPeer(*again));
    // A refused connection starts no run, so not even a short connecting stage may have been
    // recorded.
    EXPECT_TRUE(loft.stages.isEmpty());
    EXPECT_EQ(log.starting("refused a connection from 127.0.0.1"), 1);

    // Ten more seconds take the address past its refusal, and the next connection is let in as a
    // run again.
    clock->advance(std::chrono::seconds(10));
    auto later = rawClient(loft->node()->port(), clock);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::connecting("…"); }));
    // Closing before the code ends the run in idle as well, like the silence above.
    later->close();
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::idle(); }));
}

TEST_F(TransferRuns, ARealTransferAfterARefusalIsNotHeldUp)
{
    // A connection that ends before the code marks the address; the
    // computer behind it can still send once the ten seconds are over.
    auto early = rawClient(loft->node()->port(), clock);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::connecting("…"); }));
    early->close();
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage() == Stage::idle(); }));
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    ASSERT_TRUE(settle(*clock, [&] { return !studio->busy(); }));
    EXPECT_EQ(studio->stage().kind, Kind::failed) << "turned away: " << studio->stage().text.toStdString();
    // Steps over the whole refusal by its own constant, so the test follows if that length is
    // changed.
    clock->advance(DirectTransferCenter::kRefusal);
    studio->send(files, studio->nearby()[0]);
    ASSERT_TRUE(answerAll(studio, loft));
}

TEST_F(TransferRuns, AFailureAfterTheCodeQuestionIsShownAndACancelledSendEndsIdle)
{
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    // Both questions must be open, since the cancel is meant to come after the code was asked
    // about. Before that point a run that ends shows no failure.
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code && studio->stage().kind == Kind::code; }));
    // Taken after the code question has appeared, so that the check at the end is about the
    // failure alone.
    const int attentions = loft.attentions;
    studio->cancel();
    ASSERT_TRUE(settle(*clock, [&] { return !studio->busy(); }));
    // Whoever cancels returns to idle; the failure is shown on the other side only.
    EXPECT_EQ(studio->stage(), Stage::idle());
    EXPECT_FALSE(seen(studio.stages, Kind::failed));
    // The question ends with the other side's "no", unanswered.
    ASSERT_TRUE(settle(*clock, [&] { return !loft->busy(); }));
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::declined().message()));
    EXPECT_EQ(loft.attentions, attentions) << "no call for a failed receive";
}

TEST_F(TransferRuns, ACancelWaitsBeforeClosingTheConnection)
{
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    // Both questions first: an answer before its question is no answer.
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code && studio->stage().kind == Kind::code; }));
    // A paused sender sees the cancel flag only when it moves again; the
    // grace closes the connection for it.
    studio->answerCode(true);
    loft->answerCode(true);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::offer; }));
    studio->cancel();
    EXPECT_TRUE(studio->busy());
    // The run must still be open 399 ms after the cancel, so closing the connection at once would
    // fail here.
    clock->advance(std::chrono::milliseconds(399));
    QCoreApplication::processEvents();
    EXPECT_TRUE(studio->busy());
    ASSERT_TRUE(settle(*clock, [&] { return !studio->busy(); }));
    EXPECT_EQ(studio->stage(), Stage::idle());
    // The closed connection ends the other side's open offer question too.
    ASSERT_TRUE(settle(*clock, [&] { return !loft->busy(); }));
    // The text is that of a closed connection, not of a decline: at this point the other side
    // learns of the cancel by losing the connection.
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::closed().message()));
}

TEST_F(TransferRuns, CancellingAtTheCodeQuestionAnswersItNo)
{
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code; }));
    loft->cancel();
    ASSERT_TRUE(settle(*clock, [&] { return !loft->busy(); }));
    EXPECT_EQ(loft->stage(), Stage::idle());
    EXPECT_FALSE(seen(loft.stages, Kind::failed));
    // Studio's user agrees only after Loft has cancelled. The late yes must not save the run.
    studio->answerCode(true);
    ASSERT_TRUE(settle(*clock, [&] { return !studio->busy(); }));
    EXPECT_EQ(studio->stage().kind, Kind::failed);
    // The test leaves open which failure it is and asks only that the user gets a text.
    EXPECT_FALSE(studio->stage().text.isEmpty());
    // A cancel at the code question must not leave the other computer saved as known.
    EXPECT_EQ(loft->paired().size(), 0);
}

// A cancel or a "no" on either side while both compare the codes ends the
// other side's question too: it fails with the decline and its question is
// withdrawn, so a late "Codes match" remembers nobody.
TEST_F(TransferRuns, ACancelOrANoDuringTheCodesEndsTheOtherSidesQuestion)
{
    // The side that ends the run sees the result of its own act: idle after a cancel, the mismatch
    // after saying that the codes differ. The other side sees the same decline in all three rows.
    const struct {
        const char* what;
        bool senderEnds;
        bool cancels;
        Stage ending; // of the side that ended it
    } cases[] = {
        {"the sender cancels", true, true, Stage::idle()},
        {"the receiver cancels", false, true, Stage::idle()},
        {"the receiver's user says the codes differ", false, false, Stage::failed(Failure::codeMismatch().message())},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        studio->send(someFiles(studio), studio->nearby()[0]);
        ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code && studio->stage().kind == Kind::code; }));
        // The names follow the roles of the row, so the checks below read the same whichever
        // computer ends the run.
        CenterPlace& ending = entry.senderEnds ? studio : loft;
        CenterPlace& other = entry.senderEnds ? loft : studio;
        if (entry.cancels)
            ending->cancel();
        else
            ending->answerCode(false);
        ASSERT_TRUE(settle(*clock, [&] { return !studio->busy() && !loft->busy(); }));
        EXPECT_EQ(ending->stage(), entry.ending) << ending->stage().text.toStdString();
        EXPECT_EQ(other->stage(), Stage::failed(Failure::declined().message()));
        other->answerCode(true);
        QCoreApplication::processEvents();
        // A wrongly accepted answer could pass through the event loop, a pool thread and the event
        // loop again before it is saved. All three are drained, so that finding nothing below
        // means that nothing is still on its way.
        workPool().waitForDone();
        QCoreApplication::processEvents();
        EXPECT_TRUE(other->paired().isEmpty());
        // The file is checked as well as the list, since an entry on disk would count at the next
        // start.
        EXPECT_FALSE(QFile::exists(other.temp / "transfer-peers.json"));
        // Clears the ended stage, so that the next row starts from idle on both sides.
        studio->setStageIdle();
        loft->setStageIdle();
    }
}

// A side that said yes and then cancels, while the other side's user is
// still asked (the codes, or the offer), ends that question within a
// second: the other side fails, and a late answer there changes nothing.
TEST_F(TransferRuns, APeerThatCancelsAfterSayingYesEndsTheOtherSidesQuestionWithinASecond)
{
    const struct {
        const char* what;
        bool senderCancels;
        bool atTheOffer;
    } cases[] = {
        {"the sender said the codes match, then cancels", true, false},
        {"the receiver said the codes match, then cancels", false, false},
        {"the sender cancels while the offer is asked about", true, true},
    };
    // Every run asks for the codes, however the one before it ended.
    studio->setRemember(false);
    loft->setRemember(false);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        studio->send(someFiles(studio), studio->nearby()[0]);
        ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::code && studio->stage().kind == Kind::code; }));
        CenterPlace& cancelling = entry.senderCancels ? studio : loft;
        CenterPlace& other = entry.senderCancels ? loft : studio;
        cancelling->answerCode(true);
        if (entry.atTheOffer) {
            // With both codes confirmed the run moves on to the offer, which is the question left
            // open in this row.
            other->answerCode(true);
            ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::offer; }));
        } else {
            // The "yes" reaches the other side before the cancel.
            for (int turn = 0; turn < 20; ++turn) {
                QCoreApplication::processEvents();
                clock->advance(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(other->stage().kind, Kind::code);
        }
        // Both times come from the shared manual clock, so the span measured does not depend on
        // how fast the machine is.
        const Clock::Duration cancelledAt = clock->now();
        std::optional<Clock::Duration> endedAt;
        const QMetaObject::Connection watching
            = QObject::connect(other.center.get(), &DirectTransferCenter::stageChanged, [&] {
                  // Keeps the first moment at which the other side is no longer busy; later stage
                  // changes must not move it.
                  if (!endedAt && !other->busy())
                      endedAt = clock->now();
              });
        cancelling->cancel();
        ASSERT_TRUE(settle(*clock, [&] { return !studio->busy() && !loft->busy(); }));
        // The callback refers to variables of this row, so it is removed before they go out of
        // scope.
        QObject::disconnect(watching);
        EXPECT_EQ(cancelling->stage(), Stage::idle());
        EXPECT_EQ(other->stage().kind, Kind::failed) << other->stage().text.toStdString();
        ASSERT_TRUE(endedAt);
        EXPECT_LE(*endedAt - cancelledAt, std::chrono::seconds(1));
        // The withdrawn question's late answer neither pairs nor receives.
        other->answerCode(true);
        other->answerOffer(other->folder());
        // Drained as in the test above, so that a late answer that did have an effect would show.
        QCoreApplication::processEvents();
        workPool().waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(other->busy());
        // The folder may be empty or may never have been made; either way nothing of the transfer
        // is left in it.
        EXPECT_TRUE(QDir(loft.incoming()).isEmpty() || !QDir(loft.incoming()).exists());
        studio->setStageIdle();
        loft->setStageIdle();
    }
}

TEST_F(TransferRuns, AKnownComputersSendMovesOnWithinAFifthOfASecondOfItsFirstProgress)
{
    // Each already remembers the other, so nobody is asked for a code and
    // the sender stays connecting until its files move.
    TransferPeers(studio.temp / "transfer-peers.json").remember("Loft", loft->me()->key.publicKey(), 1);
    TransferPeers(loft.temp / "transfer-peers.json").remember("Studio", studio->me()->key.publicKey(), 1);
    studio.listen();
    loft.listen();
    // The lists were written to disk beside the running centers, so the send waits until both show
    // the new entry.
    ASSERT_TRUE(settle(*clock, [&] { return studio->paired().size() == 1 && loft->paired().size() == 1; }));

    std::optional<Clock::Duration> firstProgress;
    std::optional<Clock::Duration> movingAt;
    QObject::connect(studio.center.get(), &DirectTransferCenter::progressChanged, [&] {
        // Reports with a count of 0 are passed over, as no file is under way yet. Only the first
        // moment is kept.
        if (!firstProgress && studio->progress().count > 0)
            firstProgress = clock->now();
    });
    QObject::connect(studio.center.get(), &DirectTransferCenter::stageChanged, [&] {
        if (studio->stage() == Stage::moving(true, "Loft") && !movingAt)
            movingAt = clock->now();
    });
    const QList<QUrl> files = someFiles(studio);
    studio->send(files, studio->nearby()[0]);
    ASSERT_TRUE(settle(*clock, [&] { return loft->stage().kind == Kind::offer; }));
    // The receiver's user is already looking at the offer, while the sender still shows
    // connecting: its stage changes with the files, not with the question.
    EXPECT_EQ(studio->stage(), Stage::connecting("Loft"));
    // Paused before the offer is answered, so that the pause already holds when the first piece
    // arrives.
    loft->togglePause(); // the receiver holds the pieces back, so the send lasts
    loft->answerOffer(loft->folder());
    ASSERT_TRUE(settle(*clock, [&] { return movingAt.has_value(); }));
    // Also protects the subtraction below from an empty value, if the stage had changed without
    // any progress.
    ASSERT_TRUE(firstProgress);
    // The stage may trail the first progress by one tick at most.
    EXPECT_LE(*movingAt - *firstProgress, DirectTransferCenter::kSendStageTick);
    // Lets the pieces through again, so that the run can reach done on both sides.
    loft->togglePause();
    ASSERT_TRUE(answerAll(studio, loft));
    EXPECT_FALSE(seen(studio.stages, Kind::code));
}

} // namespace
} // namespace tarnwick::DirectTransfer
