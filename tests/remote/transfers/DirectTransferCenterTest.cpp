/*
 * Exercises the transfer centre through the same hooks a run uses and the calls its sheet makes. A
 * test starts a coroutine that asks a question through prompts(), looks at the stage shown,
 * answers through the centre and then lets settle() run until the coroutine has stored the answer.
 * Stall tests report progress and move the test clock second by second. Other tests look at stored
 * names and peers, the log, and the node on the fake network. The fixture's clock and network are
 * shared by the places made on them.
 */
#include "CenterFixture.h"
#include "TransferLoopback.h"

#include "platform/files/NativePath.h"
#include "remote/transfers/RunHeader.h"
#include "remote/transfers/TransferPeers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

using Kind = Stage::Kind;
using test::CenterPlace;
using test::FakeLan;
using test::settle;

// Named for the suite; the centre itself is tarnwick::DirectTransferCenter.
class DirectTransferCenter : public testing::Test {
protected:
    // The clock and the network are declared before `place`, which is built from both and must be
    // destroyed before the network.
    std::shared_ptr<tarnwick::test::ManualClock> clock = std::make_shared<tarnwick::test::ManualClock>();
    FakeLan lan;
    CenterPlace place{lan, clock, "Workstation"};
    const Peer loft{"Loft", QByteArray(32, 'L')};
    const Offer offer{{{"a.txt", 4, 0}}};

    // Asks through the run's own hook, as a receiver would, and keeps the
    // answer.
    template <typename T>
    struct Asked {
        // Stays empty until the hook has answered. For an offer the answer is itself optional, so
        // an empty outer value means still waiting and an empty inner one means declined.
        std::optional<T> answer;
    };
    // Takes the hooks of the run that is current at the moment of the call. The coroutine runs at
    // once up to its first wait, so tests can check the stage right after the call without
    // settling.
    QCoro::Task<> askingCode(Asked<bool>& asked) { return askingCodeThrough(place->prompts(), asked); }
    QCoro::Task<> askingOffer(Asked<std::optional<QUrl>>& asked, Offer asking)
    {
        return askingOfferThrough(place->prompts(), asked, std::move(asking));
    }
    // The same through hooks made earlier.
    QCoro::Task<> askingCodeThrough(Prompts hooks, Asked<bool>& asked)
    {
        // A local of the coroutine, so the text stays alive for as long as the hook is awaited.
        // The hooks are taken by value for the same reason. `asked` is only a reference, so a test
        // has to see the answer arrive before it ends.
        const QString code = "419 896";
        asked.answer = co_await hooks.confirmCode(code, loft.name, loft.id);
    }
    QCoro::Task<> askingOfferThrough(Prompts hooks, Asked<std::optional<QUrl>>& asked, Offer asking)
    {
        asked.answer = co_await hooks.accept(asking, loft);
    }
    // A run whose files move: the offer accepted into Downloads.
    void moving()
    {
        place->beginRun();
        Asked<std::optional<QUrl>> asked;
        askingOffer(asked, offer);
        place->answerOffer(place->folder());
        // The answer reaches the waiting coroutine through the event loop, so the stage is checked
        // only after it has arrived.
        ASSERT_TRUE(settle(*clock, [&] { return asked.answer.has_value(); }));
        ASSERT_EQ(place->stage(), Stage::moving(false, "Loft"));
    }
    // A progress report of the run, as the receiver makes them.
    void report(qint64 done) { place->prompts().progress(progress("a.txt", 1, 1, done, 5000, 0)); }
    // Moves the clock in steps of one second and handles events after each, so a per-second watch
    // sees ten separate seconds in tick(10) and not one jump. The second pass gives work queued by
    // the first a chance to run before the clock moves on.
    void tick(int seconds = 1)
    {
        for (int second = 0; second < seconds; ++second) {
            clock->advance(std::chrono::seconds(1));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(DirectTransferCenter, NamesGivenToComputersAreClosedUpCutAndStoredWhole)
{
    const QString fifty = QString(50, u'x');
    // Runs of white space, line ends and tabs included, shrink to one space, and the ends are
    // trimmed. What is left is cut to 40 characters. A blank name, or one equal to the computer's
    // own, removes the alias.
    const struct {
        QString typed;
        std::optional<QString> stored;
    } cases[] = {
        {"  Studio   Desk ", "Studio Desk"},
        {"   ", std::nullopt},
        {"Workstation", std::nullopt},
        {fifty, QString(40, u'x')},
        {"Studio\n\tDesk", "Studio Desk"},
    };
    for (const auto& entry : cases) {
        // An older alias is set first, so that an entry expected to be absent proves a removal and
        // not merely that nothing was ever written.
        place->setAlias("Old name", "Workstation");
        place->setAlias(entry.typed, "Workstation");
        EXPECT_EQ(place->aliases().contains("Workstation") ? std::optional(place->aliases()["Workstation"]) : std::nullopt, entry.stored)
            << entry.typed.toStdString();
        const std::optional<QVariantMap> stored = place.defaults->dictionary("directTransferAliases");
        // The dictionary itself must still be stored after its last name was removed; it is then
        // empty, not missing.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->contains("Workstation") ? std::optional(stored->value("Workstation").toString()) : std::nullopt,
                  entry.stored);
    }
}

TEST_F(DirectTransferCenter, AStoredNameListOfTheWrongShapeReadsAsNone)
{
    tarnwick::test::TempFolder temp;
    // One value of the wrong type discards the whole list: the number for "Loft" also costs
    // "Workstation" its name.
    const struct {
        const char* what;
        QVariant value;
        PeerAliases read;
    } cases[] = {
        {"texts", QVariantMap{{"Workstation", "Studio"}}, {{"Workstation", "Studio"}}},
        {"one number among texts", QVariantMap{{"Workstation", "Studio"}, {"Loft", 3}}, {}},
        {"a list", QVariantList{"Studio"}, {}},
    };
    for (const auto& entry : cases) {
        place.defaults->set("directTransferAliases", entry.value);
        tarnwick::DirectTransferCenter::Setup setup;
        setup.peersPath = temp / "peers.json";
        setup.defaults = place.defaults.get();
        setup.clock = clock;
        // A new centre is made for each value, and its names are checked with no call in between,
        // so they must have been read from the settings by then.
        const tarnwick::DirectTransferCenter center(setup);
        EXPECT_EQ(center.aliases(), entry.read) << entry.what;
    }
}

TEST_F(DirectTransferCenter, AConfirmedCodeIsRememberedOnlyWithRememberOn)
{
    // A second view of the same file the centre uses, so the test can compare what is on disk with
    // what the centre shows. The entry saved here before listening starts is what paired() must
    // pick up.
    const TransferPeers peers(place.temp / "transfer-peers.json");
    peers.remember("Attic", QByteArray(32, 'A'), 1);
    place->startListening();
    ASSERT_TRUE(settle(*clock, [&] { return place->paired().size() == 1; }));

    place->setRemember(false);
    Asked<bool> first;
    askingCode(first);
    EXPECT_EQ(place->stage(), Stage::code("419 896", loft));
    EXPECT_EQ(place.attentions, 1);
    place->answerCode(true);
    ASSERT_TRUE(settle(*clock, [&] { return first.answer.has_value(); }));
    EXPECT_TRUE(*first.answer);
    // The code was accepted, yet with remembering off both the file and the list still hold only
    // "Attic".
    EXPECT_EQ(peers.load().size(), 1);
    EXPECT_EQ(place->paired().size(), 1);

    place->setRemember(true);
    Asked<bool> second;
    askingCode(second);
    place->answerCode(true);
    ASSERT_TRUE(settle(*clock, [&] { return second.answer.has_value(); }));
    // Waited for separately, because the answer to the run may arrive before the new peer appears
    // in the list.
    ASSERT_TRUE(settle(*clock, [&] { return place->paired().size() == 2; }));
    const QList<TransferPeers::Saved> saved = peers.load();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.last().name, "Loft");
    EXPECT_EQ(saved.last().id, loft.id);
    EXPECT_EQ(place->paired(), saved);
    EXPECT_EQ(place->stage(), Stage::code("419 896", loft)) << "the run decides what follows";
}

TEST_F(DirectTransferCenter, ARefusedCodeRemembersNothing)
{
    Asked<bool> asked;
    askingCode(asked);
    place->answerCode(false);
    ASSERT_TRUE(settle(*clock, [&] { return asked.answer.has_value(); }));
    EXPECT_FALSE(*asked.answer);
    // Not even an empty file may appear: nothing else in this test saves a peer, so its existence
    // would mean that the refusal was stored.
    EXPECT_FALSE(QFile::exists(place.temp / "transfer-peers.json"));
}

TEST_F(DirectTransferCenter, AnsweringWithNothingPendingDoesNothing)
{
    // Answers given with no question open must be dropped, not kept. A kept `true` would confirm
    // the next code without anybody having seen it.
    place->answerCode(true);
    place->answerOffer(place->folder());
    EXPECT_EQ(place->stage(), Stage::idle());
    // A question asked afterwards still waits for its own answer.
    Asked<bool> asked;
    askingCode(asked);
    // Gives a wrongly kept answer the chance to arrive; without this turn the check below could
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked.answer);
    place->answerCode(true);
    place->answerCode(false); // a second answer is ignored
    ASSERT_TRUE(settle(*clock, [&] { return asked.answer.has_value(); }));
    EXPECT_TRUE(*asked.answer);
}

TEST_F(DirectTransferCenter, ADeclinedOfferKeepsTheQuestionShownAndAnAcceptedOneAnswersTheNextAtOnce)
{
    place->beginRun();
    Asked<std::optional<QUrl>> declined;
    askingOffer(declined, offer);
    EXPECT_EQ(place->stage(), Stage::offered(offer, loft));
    place->answerOffer(std::nullopt);
    ASSERT_TRUE(settle(*clock, [&] { return declined.answer.has_value(); }));
    EXPECT_EQ(*declined.answer, std::nullopt);
    // Declining answers the run but leaves the stage alone, just as confirming a code does.
    EXPECT_EQ(place->stage(), Stage::offered(offer, loft));

    place->beginRun();
    Asked<std::optional<QUrl>> accepted;
    askingOffer(accepted, offer);
    const QUrl chosen = fileURL(place.temp.folder("Chosen"));
    place->answerOffer(chosen);
    ASSERT_TRUE(settle(*clock, [&] { return accepted.answer.has_value(); }));
    EXPECT_EQ(*accepted.answer, chosen);
    EXPECT_EQ(place->stage(), Stage::moving(false, "Loft"));
    const int attentions = place.attentions;

    // A different list of files in the same run is accepted into the folder already chosen. The
    // stage goes on showing the move, and `attentions` must not rise.
    const Offer again{{{"a.txt", 4, 0}, {"b.txt", 2, 0}}};
    Asked<std::optional<QUrl>> reoffered;
    askingOffer(reoffered, again);
    ASSERT_TRUE(settle(*clock, [&] { return reoffered.answer.has_value(); }));
    EXPECT_EQ(*reoffered.answer, chosen);
    EXPECT_EQ(place->stage(), Stage::moving(false, "Loft"));
    EXPECT_EQ(place.attentions, attentions) << "nobody was asked";

    // The next run asks again.
    place->beginRun();
    Asked<std::optional<QUrl>> nextRun;
    askingOffer(nextRun, offer);
    EXPECT_EQ(place->stage(), Stage::offered(offer, loft));
    // Ends the open question, so that the coroutine stores its answer while `nextRun` still
    // exists.
    place->cancel();
    ASSERT_TRUE(settle(*clock, [&] { return nextRun.answer.has_value(); }));
}

// The hooks of a run that the next run replaced report nothing and ask
// nobody; the current run's hooks still do both.
TEST_F(DirectTransferCenter, AReplacedRunsHooksChangeNothing)
{
    place->beginRun();
    // The hooks belong to the run that was current when they were taken. beginRun() on the next
    // line replaces that run, so these are now out of date.
    const Prompts replaced = place->prompts();
    place->beginRun();
    const Prompts currentHooks = place->prompts();

    replaced.progress(progress("a.txt", 1, 1, 1000, 5000, 0));
    EXPECT_EQ(place->progress(), Progress{});
    Asked<bool> code;
    askingCodeThrough(replaced, code);
    ASSERT_TRUE(settle(*clock, [&] { return code.answer.has_value(); }));
    // An outdated hook still has to answer, or the old run would wait for ever. It answers no for
    // a code and gives no folder for an offer, without touching the stage.
    EXPECT_FALSE(*code.answer);
    Asked<std::optional<QUrl>> folder;
    askingOfferThrough(replaced, folder, offer);
    ASSERT_TRUE(settle(*clock, [&] { return folder.answer.has_value(); }));
    EXPECT_EQ(*folder.answer, std::nullopt);
    EXPECT_EQ(place->stage(), Stage::idle());
    EXPECT_EQ(place.attentions, 0);

    const Progress reported = progress("a.txt", 1, 1, 2000, 5000, 0);
    currentHooks.progress(reported);
    EXPECT_EQ(place->progress(), reported);
    Asked<bool> asked;
    askingCodeThrough(currentHooks, asked);
    EXPECT_EQ(place->stage(), Stage::code("419 896", loft));
    place->answerCode(true);
    ASSERT_TRUE(settle(*clock, [&] { return asked.answer.has_value(); }));
    EXPECT_TRUE(*asked.answer);
}

// Time is counted from the tick at which the watch first sees the new byte count, not from the
// report. That is second 1, so second 8 makes 7 s without movement and still reads 0, and second 9
// makes 8 s and reads 8. From there the value grows each second, but the log line is written once
// per stall. A single further byte, 1001, starts the count afresh.
TEST_F(DirectTransferCenter, ProgressStuckForEightSecondsIsAStallLoggedOnce)
{
    moving();
    const test::LogWatch log;
    report(1000);
    tick(); // the watch sees the bytes move
    tick(7);
    EXPECT_EQ(place->stalledFor(), 0);
    tick();
    EXPECT_EQ(place->stalledFor(), 8);
    EXPECT_TRUE(log.has("no bytes for 8 s at 1000/5000"));
    tick();
    EXPECT_EQ(place->stalledFor(), 9);
    EXPECT_EQ(log.starting("no bytes for"), 1);
    report(1001);
    tick();
    EXPECT_EQ(place->stalledFor(), 0);
    tick(7);
    EXPECT_EQ(place->stalledFor(), 0);
    tick();
    EXPECT_EQ(place->stalledFor(), 8);
    EXPECT_EQ(log.starting("no bytes for"), 2) << "a new stall, a new line";
}

TEST_F(DirectTransferCenter, APauseEndsAStallWithinASecondAndIsNoStall)
{
    moving();
    report(1000);
    tick(10);
    // Ten ticks give 9, since the first one only notes the new byte count.
    ASSERT_EQ(place->stalledFor(), 9);
    place->togglePause();
    tick();
    EXPECT_EQ(place->stalledFor(), 0);
    // Twenty more seconds without a byte are far beyond the limit of 8, so the pause must hold the
    // watch back and not just reset it once.
    tick(20);
    EXPECT_EQ(place->stalledFor(), 0);
}

TEST_F(DirectTransferCenter, PausingTwiceLeavesNothingPausedAndARunStartsUnpaused)
{
    place->beginRun();
    place->togglePause();
    place->togglePause();
    EXPECT_FALSE(place->paused());
    place->togglePause();
    ASSERT_TRUE(place->paused());
    // Started while the earlier run is still paused, so an inherited pause would show.
    place->beginRun();
    EXPECT_FALSE(place->paused());
}

TEST_F(DirectTransferCenter, EveryRunBeginsWithTheHeaderLine)
{
    const test::LogWatch log;
    place->beginRun();
    EXPECT_TRUE(log.has(thisRunHeader()));
    EXPECT_TRUE(thisRunHeader().startsWith("— new session — Tarnwick ")) << thisRunHeader().toStdString();
}

TEST(RunHeader, MissingValuesAreQuestionMarks)
{
    EXPECT_EQ(runHeader("1.4", "212", "x86_64", "Debian GNU/Linux 12 (bookworm)"),
              "— new session — Tarnwick 1.4 (212), x86_64, Debian GNU/Linux 12 (bookworm)");
    // An operating system name of only blanks counts as missing, just like an empty version or
    // build.
    EXPECT_EQ(runHeader("", "", "arm64", " "), "— new session — Tarnwick ? (?), arm64, ?");
}

TEST_F(DirectTransferCenter, StartingToListenTwiceMakesOneNode)
{
    place.listen();
    TransferNode* node = place->node();
    ASSERT_NE(node, nullptr);
    place->startListening();
    // Waits until browsing has begun before comparing, so that the counts describe a node that is
    // fully up. A second node would show as another pointer or a second announcement.
    ASSERT_TRUE(settle(*clock, [&] { return lan.browses() == 1; }));
    EXPECT_EQ(place->node(), node);
    EXPECT_EQ(lan.announcements(), 1);
    ASSERT_TRUE(place->me());
    EXPECT_EQ(place->me()->name, "Workstation");
}

TEST_F(DirectTransferCenter, TheNodesReportsReachTheCentre)
{
    lan.add("Desk 10");
    lan.add("desk 2");
    place.listen();
    ASSERT_TRUE(settle(*clock, [&] { return place->nearby().size() == 2; }));
    // The names sort without regard to case and with their numbers compared as numbers. A plain
    // text comparison would put "Desk 10" first, both for its capital and because '1' comes before
    // '2'.
    EXPECT_EQ(place->nearby()[0].name, "desk 2");
    EXPECT_EQ(place->nearby()[1].name, "Desk 10");
    EXPECT_FALSE(place->problem());
}

TEST_F(DirectTransferCenter, WithoutADaemonTheProblemIsShown)
{
    // The argument makes a network without a daemon. Listening itself still has to work there, as
    // listen() waits for a port; only the problem text tells the user what to install.
    FakeLan quiet(false);
    CenterPlace alone(quiet, clock, "Workstation");
    alone.listen();
    ASSERT_TRUE(settle(*clock, [&] { return alone->problem().has_value(); }));
    EXPECT_TRUE(alone->problem()->contains("sudo apt install avahi-daemon"));
}

TEST_F(DirectTransferCenter, OpeningTheSheetTurnsListeningOnForLaterLaunches)
{
    place->sheetOpened();
    // The setting is stored by opening the sheet itself, and the node comes up without a separate
    // call to startListening().
    EXPECT_EQ(place.defaults->boolean("directTransfer.enabled"), true);
    ASSERT_TRUE(settle(*clock, [&] { return place->node() && place->node()->port() != 0; }));
}

TEST_F(DirectTransferCenter, TheSheetsSettersChangeOnlyWhatDiffers)
{
    int folders = 0;
    QObject::connect(place.center.get(), &tarnwick::DirectTransferCenter::folderChanged, [&] { ++folders; });
    const QUrl chosen = fileURL(place.temp.folder("Chosen"));
    place->setFolder(chosen);
    place->setFolder(chosen);
    EXPECT_EQ(place->folder(), chosen);
    // The second call passes the same folder and must not signal again. The choice also stays out
    // of the settings, as the next check shows.
    EXPECT_EQ(folders, 1);
    EXPECT_FALSE(place.defaults->contains("directTransferFolder"));

    place->beginRun();
    Asked<bool> asked;
    askingCode(asked);
    place->setStageIdle();
    EXPECT_EQ(place->stage().kind, Kind::code) << "a busy stage stays";
    // With the stage still at the code question, cancelling is what ends it, and the waiting run
    // gets false.
    place->cancel();
    ASSERT_TRUE(settle(*clock, [&] { return asked.answer.has_value(); }));
    EXPECT_FALSE(*asked.answer);

    place->setPaired({{"Attic", QByteArray(32, 'A'), 2}});
    EXPECT_EQ(place->paired().size(), 1);
}

} // namespace
} // namespace tarnwick::DirectTransfer
