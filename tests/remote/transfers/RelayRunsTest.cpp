#include "CenterFixture.h"
#include "support/RelayProgram.h"
#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/PairingCode.h"
#include "remote/transfers/RelaySocketUrl.h"
#include "remote/transfers/TransferFailure.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "remote/transfers/TransferLog.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

using namespace std::chrono_literals;
using Kind = Stage::Kind;
using test::CenterPlace;
using test::FakeLan;
using test::RelayProgram;
using test::settle;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool seen(const QList<Stage>& stages, Kind kind)
{
    return std::any_of(stages.cbegin(), stages.cend(), [&](const Stage& stage) { return stage.kind == kind; });
}

// Bytes that differ from piece to piece, so a piece put in the wrong place
// shows.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype index = 0; index < size; ++index)
        bytes[index] = char((index * 131 + index / 262'144) & 0xff);
    return bytes;
}

// Lets the event loop run for `ms` of real time with the clock standing.
void spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// Two computers that do not see each other, "Studio" and "Loft", both set
// to one relay program; the clock moves only in the tests.
class RelayRuns : public testing::Test {
protected:
    void use(RelayProgram& relay)
    {
        studio->setRelay(relay.url().toString());
        loft->setRelay(relay.url().toString());
    }

    QList<QUrl> oneFile(qsizetype size)
    {
        studio.temp.file("Outgoing/take.mov", patterned(size));
        return {fileURL(studio.temp / "Outgoing/take.mov")};
    }

    QString received() const { return localPath(loft.center->folder()) + "/take.mov"; }

    // Answers the offer on Loft while the clock moves, until both are done
    // or `until` holds; false when `limit` of real time passed.
    bool runToEnd(const std::function<bool()>& until = {},
                  std::chrono::milliseconds limit = tarnwick::test::kEventWait)
    {
        QDeadlineTimer deadline(limit);
        for (;;) {
            if (loft->stage().kind == Kind::offer)
                loft->answerOffer(loft->folder());
            if (until ? until() : (!studio->busy() && !loft->busy()))
                return true;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
            clock->advance(10ms);
        }
    }

    // Answers the offer on Loft with the clock standing until `done` holds;
    // false after the generous wait for an event.
    bool spinUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(tarnwick::test::kEventWait);
        while (!done()) {
            if (loft->stage().kind == Kind::offer)
                loft->answerOffer(loft->folder());
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

    // Waits until both sides pause before they connect again, and gives the
    // clock's time when the first pause began; none when they never both
    // pause. The clock stands until one of them pauses: a side caught in a
    // read or a send sees the drop at once. A sender that had sent every
    // piece before the room closed sees it only at its next look for the
    // acknowledgement, which waits on the clock, so the clock then moves a
    // millisecond a turn.
    std::optional<Clock::Duration> bothReconnecting()
    {
        if (!spinUntil([&] { return studio->reconnecting() || loft->reconnecting(); }))
            return std::nullopt;
        const Clock::Duration first = clock->now();
        QDeadlineTimer deadline(tarnwick::test::kEventWait);
        while (!studio->reconnecting() || !loft->reconnecting()) {
            if (deadline.hasExpired())
                return std::nullopt;
            clock->advance(1ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return first;
    }

    // Sends from Studio through the relay and has Loft join its code.
    QString startBoth(const QList<QUrl>& files)
    {
        studio->sendThroughRelay(files);
        const QString code = studio->stage().text;
        EXPECT_TRUE(loft->join(code));
        return code;
    }

    // What is still under way ends before the centres go.
    void TearDown() override
    {
        if (HasFailure())
            for (const QString& line : transferLogLines())
                std::fprintf(stderr, "%s\n", qPrintable(line));
        studio->cancel();
        loft->cancel();
        runToEnd({}, 5s);
    }

    std::shared_ptr<tarnwick::test::ManualClock> clock = std::make_shared<tarnwick::test::ManualClock>();
    FakeLan lan;
    CenterPlace studio{lan, clock, "Studio"};
    CenterPlace loft{lan, clock, "Loft"};
};

TEST_F(RelayRuns, RefusedCodesAndMissingRelaysStartNothing)
{
    const test::LogWatch log;
    const QList<QUrl> files = oneFile(10);
    // No relay is built in.
    EXPECT_FALSE(loft->relayURL());
    EXPECT_FALSE(loft->join(QStringLiteral("ABCD-EFGH-JKMN-PQRS")));
    studio->sendThroughRelay(files);
    EXPECT_EQ(studio->stage(), Stage::idle());

    RelayProgram relay;
    use(relay);
    for (const char* typed : {"ABCD-EFGH-JKMN-PQRO", "ABCD-EFGH-JKMN-PQR", "", "ABCD_EFGH_JKMN_PQRS"})
        EXPECT_FALSE(loft->join(QString::fromUtf8(typed))) << typed;
    studio->sendThroughRelay({});
    EXPECT_TRUE(loft.stages.isEmpty());
    EXPECT_TRUE(studio.stages.isEmpty());
    EXPECT_EQ(log.starting(QString()), 0);
    EXPECT_EQ(relay.count(QStringLiteral("open")), 0);

    // Busy: a second run of either kind is refused.
    studio->sendThroughRelay(files);
    ASSERT_EQ(studio->stage().kind, Kind::waiting);
    const Stage waiting = studio->stage();
    EXPECT_FALSE(studio->join(QStringLiteral("ABCD-EFGH-JKMN-PQRS")));
    studio->sendThroughRelay(files);
    EXPECT_EQ(studio->stage(), waiting);
    studio->cancel();
    EXPECT_EQ(studio->stage(), Stage::idle());
    // Whether or not it got as far as the relay, it is not left there.
    spin(500);
    EXPECT_EQ(relay.count(QStringLiteral("closed")), relay.count(QStringLiteral("open")));
    EXPECT_LE(relay.count(QStringLiteral("open")), 1);
}

TEST_F(RelayRuns, TheAddressIsStoredTrimmedAndEmptyMeansTheBuiltIn)
{
    studio->setRelay(QStringLiteral("  \trelay.example.org:8443/ \n"));
    EXPECT_EQ(studio.defaults->text(QString::fromLatin1(DirectTransferCenter::kRelayKey)),
              QStringLiteral("relay.example.org:8443/"));
    EXPECT_EQ(studio->relayURL(), QUrl(QStringLiteral("wss://relay.example.org:8443")));
    studio->setRelay(QStringLiteral(" \n "));
    EXPECT_EQ(studio.defaults->text(QString::fromLatin1(DirectTransferCenter::kRelayKey)), QString());
    EXPECT_EQ(studio->relayURL(), relaySocketURL(QString::fromLatin1(DirectTransferCenter::kBuiltInRelay)));
}

TEST_F(RelayRuns, TheCreatorWaitsUntilTheOtherSideComesThenTheFilesArrive)
{
    RelayProgram relay;
    use(relay);
    const QByteArray content = patterned(700'000);
    const QList<QUrl> files = oneFile(content.size());
    studio->sendThroughRelay(files);
    ASSERT_EQ(studio->stage().kind, Kind::waiting);
    const QString code = studio->stage().text;
    EXPECT_EQ(code.size(), 19);
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open")));
    clock->advance(600s);
    spin(300);
    EXPECT_EQ(studio->stage(), Stage::waiting(code));

    // Typed in lower case with blanks: the same room.
    QString typed = code.toLower();
    typed.replace(u'-', u' ');
    ASSERT_TRUE(loft->join(typed));
    EXPECT_EQ(loft->stage(), Stage::connecting(QStringLiteral("the sender")));
    ASSERT_TRUE(runToEnd());
    ASSERT_GE(studio.stages.size(), 2);
    EXPECT_EQ(studio.stages[0], Stage::waiting(code));
    EXPECT_EQ(studio.stages[1], Stage::connecting(QStringLiteral("the other computer")));
    EXPECT_EQ(studio->stage(), Stage::done(true, QStringLiteral("Loft"), files, content.size()));
    EXPECT_EQ(loft->stage().kind, Kind::done) << loft->stage().text.toStdString();
    EXPECT_EQ(loft->stage().peerName, QStringLiteral("Studio"));
    EXPECT_EQ(contentOf(received()), content);
    // The code proved itself: nobody was asked to compare numbers.
    EXPECT_FALSE(seen(studio.stages, Kind::code));
    EXPECT_FALSE(seen(loft.stages, Kind::code));
    EXPECT_EQ(loft.attentions, 1) << "the offer only";
    EXPECT_EQ(relay.count(QStringLiteral("ready")), 1);
}

TEST_F(RelayRuns, AWrongCodeMeetsNobodyAndExpires)
{
    RelayProgram relay;
    use(relay);
    studio->sendThroughRelay(oneFile(10));
    const QString code = studio->stage().text;
    // One symbol changed.
    QString wrong = code;
    wrong[0] = wrong[0] == u'A' ? u'B' : u'A';
    ASSERT_TRUE(loft->join(wrong));
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), 2));
    clock->advance(DirectTransferCenter::kRelayWait - 1s);
    spin(300);
    EXPECT_EQ(loft->stage(), Stage::connecting(QStringLiteral("the sender")));
    clock->advance(1s);
    ASSERT_TRUE(runToEnd([&] { return !loft->busy(); }));
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::expired().message()));
    EXPECT_EQ(studio->stage(), Stage::waiting(code));
    EXPECT_EQ(relay.count(QStringLiteral("ready")), 0);
    studio->cancel();
}

TEST_F(RelayRuns, ADropMidTransferReconnectsTwoSecondsLaterAndResumes)
{
    // Seven messages of handshake, offer and answer, then seven of the
    // eleven pieces go through before the room closes the first time; the
    // second connection has room for the rest, `done` and the ack.
    RelayProgram relay({QStringLiteral("--drop-after"), QStringLiteral("14")});
    use(relay);
    const QByteArray content = patterned(10 * 262'144 + 5);
    const QList<QUrl> files = oneFile(content.size());
    QList<bool> reconnecting;
    QObject::connect(studio.center.get(), &DirectTransferCenter::reconnectingChanged,
                     [&] { reconnecting.append(studio->reconnecting()); });
    const test::LogWatch log;
    startBoth(files);
    const std::optional<Clock::Duration> firstPause = bothReconnecting();
    ASSERT_TRUE(firstPause);
    const Clock::Duration bothPaused = clock->now();
    EXPECT_EQ(relay.count(QStringLiteral("dropped")), 1);
    EXPECT_EQ(relay.count(QStringLiteral("open")), 2);
    // The pause: nothing connects before its two seconds are over.
    clock->advance(*firstPause + 1990ms - bothPaused);
    spin(300);
    EXPECT_EQ(relay.count(QStringLiteral("open")), 2);
    EXPECT_TRUE(studio->reconnecting());
    EXPECT_EQ(studio->stage(), Stage::moving(true, QStringLiteral("the other computer")));
    // Two seconds after the later pause began, both connect.
    clock->advance(bothPaused - *firstPause + 10ms);
    ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), 4));
    ASSERT_TRUE(spinUntil([&] { return !studio->reconnecting(); }));
    EXPECT_EQ(studio->stage().kind, Kind::moving) << "the stage is not set back to connecting";

    ASSERT_TRUE(runToEnd()) << int(studio->stage().kind) << " " << int(loft->stage().kind);
    EXPECT_EQ(studio->stage(), Stage::done(true, QStringLiteral("Loft"), files, content.size()))
        << studio->stage().text.toStdString();
    EXPECT_EQ(contentOf(received()), content);
    EXPECT_EQ(reconnecting.first(), true);
    EXPECT_EQ(reconnecting.last(), false);
    // The second answer told the sender what had arrived already.
    const qsizetype resumed = log.starting(QStringLiteral("send: answer accept=true, already there "))
                              - (log.has(QStringLiteral("send: answer accept=true, already there 0 bytes")) ? 1 : 0);
    EXPECT_GE(resumed, 1);
    EXPECT_EQ(loft.attentions, 1) << "the offer was asked once";
}

TEST_F(RelayRuns, ADropBeforeAnyProgressEndsTheRunAtOnce)
{
    RelayProgram relay({QStringLiteral("--drop-after"), QStringLiteral("3")});
    use(relay);
    startBoth(oneFile(600'000));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(studio->stage(), Stage::failed(Failure::closed().message()));
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::closed().message()));
    EXPECT_FALSE(seen(studio.stages, Kind::moving));
    EXPECT_EQ(relay.count(QStringLiteral("open")), 2);
}

TEST_F(RelayRuns, TheSeventhDropFailsWithoutAnEighthConnection)
{
    // Three pieces a connection: seven connections carry 21 of 40.
    RelayProgram relay({QStringLiteral("--drop-after"), QStringLiteral("10")});
    use(relay);
    startBoth(oneFile(40 * 262'144));
    ASSERT_TRUE(runToEnd()) << int(studio->stage().kind) << " " << studio->stage().text.toStdString() << " / "
                                  << int(loft->stage().kind) << " " << loft->stage().text.toStdString() << " opens "
                                  << relay.count(QStringLiteral("open")) << " drops "
                                  << relay.count(QStringLiteral("dropped")) << " " << studio->reconnecting()
                                  << loft->reconnecting();
    EXPECT_EQ(studio->stage(), Stage::failed(Failure::closed().message())) << studio->stage().text.toStdString();
    EXPECT_EQ(loft->stage().kind, Kind::failed);
    EXPECT_FALSE(studio->reconnecting());
    EXPECT_EQ(relay.count(QStringLiteral("dropped")), 7);
    clock->advance(60s);
    spin(500);
    EXPECT_EQ(relay.count(QStringLiteral("open")), 14);
    // The part file kept what arrived.
    EXPECT_TRUE(QFile::exists(received() + ".vlpart"));
}

TEST_F(RelayRuns, ACancelDuringThePauseEndsIdleWithoutANewConnection)
{
    RelayProgram relay({QStringLiteral("--drop-after"), QStringLiteral("10")});
    use(relay);
    startBoth(oneFile(20 * 262'144));
    ASSERT_TRUE(bothReconnecting());
    studio->cancel();
    clock->advance(3s);
    ASSERT_TRUE(runToEnd([&] { return !studio->busy(); }));
    EXPECT_EQ(studio->stage(), Stage::idle());
    EXPECT_FALSE(studio->reconnecting());
    EXPECT_FALSE(seen(studio.stages, Kind::failed));
    // Only Loft came back; it waits alone until its own limit.
    spin(500);
    EXPECT_EQ(relay.count(QStringLiteral("open")), 3);
    clock->advance(DirectTransferCenter::kRelayWait);
    ASSERT_TRUE(runToEnd([&] { return !loft->busy(); }));
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::expired().message()));
}

// A cancel while waiting shows idle at once, with the cancelled run still
// waiting on the relay or on this computer's identity; a session begun
// right after keeps its own stage and connection when that run ends.
TEST_F(RelayRuns, ARunCancelledWhileWaitingEndsUnseenUnderTheNextSession)
{
    RelayProgram relay;
    use(relay);
    const QList<QUrl> files = oneFile(10);
    const struct {
        const char* what;
        bool atTheRelay;
    } cases[] = {
        {"its connection waits in the room", true},
        {"its identity is still being made", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // A computer of its own each time: the identity is made on first use.
        CenterPlace desk{lan, clock, "Desk"};
        desk->setRelay(relay.url().toString());
        const qsizetype opened = relay.count(QStringLiteral("open"));
        const qsizetype closed = relay.count(QStringLiteral("closed"));
        desk->sendThroughRelay(files);
        const Stage first = desk->stage();
        if (entry.atTheRelay) {
            ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), opened + 1));
        }
        desk->cancel();
        ASSERT_EQ(desk->stage(), Stage::idle());
        desk->sendThroughRelay(files);
        const Stage second = desk->stage();
        ASSERT_EQ(second.kind, Kind::waiting);
        ASSERT_NE(second.text, first.text);

        // The first run's end is on its way once the relay saw its socket
        // close (the transport fails the start before it closes), or once
        // the second run connected (both waited on one identity, the
        // first run first); one more turn of the loop delivers it.
        if (entry.atTheRelay) {
            ASSERT_TRUE(relay.waitFor(QStringLiteral("closed"), closed + 1));
        }
        ASSERT_TRUE(relay.waitFor(QStringLiteral("open"), opened + (entry.atTheRelay ? 2 : 1)));
        QCoreApplication::processEvents();
        EXPECT_EQ(desk->stage(), second) << desk->stage().text.toStdString();
        EXPECT_EQ(desk.stages, (QList<Stage>{first, Stage::idle(), second}));

        // The second session is whole: its code meets Loft and the file goes.
        ASSERT_TRUE(loft->join(second.text));
        ASSERT_TRUE(runToEnd([&] { return !desk->busy() && !loft->busy(); }));
        EXPECT_EQ(desk->stage(), Stage::done(true, QStringLiteral("Loft"), files, 10))
            << desk->stage().text.toStdString();
        EXPECT_EQ(loft->stage().kind, Kind::done) << loft->stage().text.toStdString();
        // The next case sends the whole file again.
        QFile::remove(received());
    }
}

TEST_F(RelayRuns, ARelaysComplaintFailsTheRunWithItsTextCleanedAndCut)
{
    const QString complaint = QStringLiteral("This relay is closed\r\nfor the night.") + QString(10'000, u'!');
    RelayProgram relay({QStringLiteral("--complain"), complaint});
    use(relay);
    ASSERT_TRUE(loft->join(QStringLiteral("ABCD-EFGH-JKMN-PQRS")));
    ASSERT_TRUE(runToEnd([&] { return !loft->busy(); }));
    const QString kept = QStringLiteral("This relay is closedfor the night.");
    const QString shown = kept + QString(200 - kept.size(), u'!');
    EXPECT_EQ(loft->stage(), Stage::failed(Failure::protocolError(shown).message()));
}

// A relay that holds every message three seconds and damages pieces: the
// sender's announcements repeated during the long silences must not count
// as rounds of missing pieces.
TEST_F(RelayRuns, ASlowDamagingRelayStillCompletesWithinTheRounds)
{
    RelayProgram relay({QStringLiteral("--delay"), QStringLiteral("3000"), QStringLiteral("--damage-every"),
                        QStringLiteral("3")});
    use(relay);
    const QByteArray content = patterned(12 * 262'144);
    const QList<QUrl> files = oneFile(content.size());
    const test::LogWatch log;
    startBoth(files);
    // The clock keeps pace with real time here, as the relay's hold does.
    QElapsedTimer real;
    real.start();
    const auto started = clock->now();
    QDeadlineTimer deadline(100'000);
    while ((studio->busy() || loft->busy()) && !deadline.hasExpired()) {
        if (loft->stage().kind == Kind::offer)
            loft->answerOffer(loft->folder());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        const auto due = started + std::chrono::milliseconds(real.elapsed());
        if (due > clock->now())
            clock->advance(due - clock->now());
    }
    ASSERT_FALSE(studio->busy() || loft->busy()) << int(studio->stage().kind) << " " << int(loft->stage().kind);
    EXPECT_EQ(loft->stage().kind, Kind::done) << loft->stage().text.toStdString();
    EXPECT_EQ(studio->stage().kind, Kind::done) << studio->stage().text.toStdString();
    EXPECT_EQ(contentOf(received()), content);
    EXPECT_GE(log.starting(QStringLiteral("receive: asked again")), 1);
    for (const QString& line : transferLogLines())
        if (line.contains(QLatin1String("done rounds")))
            std::printf("%s\n", qPrintable(line));
}

} // namespace
} // namespace tarnwick::DirectTransfer
