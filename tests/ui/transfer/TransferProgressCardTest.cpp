/*
 * Checks the functions that turn transfer state into what the user reads: the progress card's bar,
 * lines and stall notice, the stage label with its colour, and the offer's main, size and listing
 * lines. They are called directly with hand-made records, without a sheet, a centre or a network.
 * Expected sizes are built with formatBytes, so these tests fix how the lines are put together and
 * not how a number of bytes is written.
 */
#include "ui/transfer/TransferProgressCard.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "ui/kit/SignalColors.h"
#include "ui/transfer/TransferOfferView.h"
#include "ui/transfer/TransferStageLabel.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using DirectTransfer::Progress;
using DirectTransfer::Stage;

// A record for one file. The defaults, a speed of 0 and no estimate, leave a detail line with the
// amounts alone.
Progress record(qint64 done, qint64 total, double speed = 0, std::optional<double> eta = std::nullopt)
{
    Progress progress;
    progress.file = u"cut.mov"_s;
    progress.index = 1;
    progress.count = 1;
    progress.done = done;
    progress.total = total;
    progress.speed = speed;
    progress.eta = eta;
    return progress;
}

TEST(TransferProgressCard, TheBarIsEmptyWithoutATotalAndFullPastIt)
{
    // A total of zero or less gives 0 instead of a division, and 3000 of 1000 is held at 1, so the
    // bar never gets a value outside 0 to 1 in these cases.
    const struct {
        qint64 done, total;
        double fraction;
    } cases[] = {
        {0, 0, 0}, {500, 0, 0}, {10, -5, 0}, {0, 1000, 0}, {250, 1000, 0.25}, {1000, 1000, 1}, {3000, 1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << " of " << c.total);
        EXPECT_DOUBLE_EQ(TransferProgressCard::fraction(record(c.done, c.total)), c.fraction);
    }
}

TEST(TransferProgressCard, TheFileLineCountsOnlyFromTwoFiles)
{
    // The percent sign in the name must come through untouched, whether or not the line has a
    // count in front. With a count of 0 or 1 the index is not shown.
    const struct {
        int index, count;
        QString line;
    } cases[] = {
        {0, 0, u"Shots/a 50%.png"_s},
        {1, 1, u"Shots/a 50%.png"_s},
        {1, 2, u"1 of 2: Shots/a 50%.png"_s},
        {7, 12, u"7 of 12: Shots/a 50%.png"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Progress progress = record(0, 10);
        progress.file = u"Shots/a 50%.png"_s;
        progress.index = c.index;
        progress.count = c.count;
        EXPECT_EQ(TransferProgressCard::fileLine(progress), c.line);
    }
}

TEST(TransferProgressCard, TheDetailLineShowsTheReconnectThePauseOrTheSpeedAndTimeLeft)
{
    const QString amounts = formatBytes(1'500'000) + u" of "_s + formatBytes(3'000'000);
    // The rows fix an order of precedence: a reconnect hides a pause, and a pause hides speed and
    // estimate. Without a speed the estimate is dropped too, as the first row shows with 12
    // seconds left. A speed of 250'400.7 is written as 250'400 whole bytes.
    const struct {
        const char* what;
        Progress progress;
        bool reconnecting, paused;
        QString tail;
    } cases[] = {
        {"no speed", record(1'500'000, 3'000'000, 0, 12), false, false, QString()},
        {"speed without estimate", record(1'500'000, 3'000'000, 250'400.7), false, false,
         u"  ·  "_s + formatBytes(250'400) + u"/s"_s},
        {"speed and estimate", record(1'500'000, 3'000'000, 250'000, 6), false, false,
         u"  ·  "_s + formatBytes(250'000) + u"/s  ·  under a minute left"_s},
        {"paused", record(1'500'000, 3'000'000, 250'000, 6), false, true, u"  ·  paused"_s},
        {"reconnecting", record(1'500'000, 3'000'000, 250'000, 6), true, false,
         u"  ·  connection lost — reconnecting…"_s},
        {"paused and reconnecting", record(1'500'000, 3'000'000, 250'000, 6), true, true,
         u"  ·  connection lost — reconnecting…"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TransferProgressCard::detail(c.progress, c.reconnecting, c.paused), amounts + c.tail);
    }
}

TEST(TransferProgressCard, TheTimeLeftIsInMinutesBelowAnHourAndHoursAbove)
{
    // The values sit on both sides of each limit. Minutes are cut, not rounded: 119 s is 1.98
    // minutes and reads 1, and 3599 s still reads 59. From 3600 s on the line gives hours with one
    // decimal, so 5400 s is 1.5 h.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "under a minute left"},          {59.9, "under a minute left"},   {60, "about 1 min left"},
        {119, "about 1 min left"},           {3599, "about 59 min left"},     {3600, "about 1.0 h left"},
        {5400, "about 1.5 h left"},          {36000, "about 10.0 h left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The speed has to be above zero, or the line would leave out the estimate under test.
        const QString line = TransferProgressCard::detail(record(0, 10, 1000, c.seconds), false, false);
        EXPECT_TRUE(line.endsWith(u"/s  ·  "_s + QString::fromUtf8(c.text))) << line.toStdString();
    }
}

TEST(TransferProgressCard, TheStallNoticeSaysWhatHoldsEachSide)
{
    // The first argument is true for the sending side, which changes both the opening and the
    // advice that follows.
    EXPECT_TRUE(TransferProgressCard::stallNotice(true, 8).startsWith(u"No data has gone out for 8 s. "_s));
    EXPECT_TRUE(TransferProgressCard::stallNotice(true, 8).contains(u"firewall"_s));
    EXPECT_TRUE(TransferProgressCard::stallNotice(false, 8).startsWith(u"No data has arrived for 8 s. "_s));
    EXPECT_TRUE(TransferProgressCard::stallNotice(false, 8).contains(u"has not gone to sleep"_s));
    // Longer stalls stay in seconds; 125 does not become two minutes.
    EXPECT_TRUE(TransferProgressCard::stallNotice(false, 125).startsWith(u"No data has arrived for 125 s. "_s));
}

TEST(StageLabel, EveryStageHasItsTextAndColour)
{
    DirectTransfer::Offer offer;
    offer.files = {{u"a.txt"_s, 1, 0}};
    const DirectTransfer::Peer peer{u"Studio"_s, QByteArray(32, 's')};
    const QColor none;
    // The two flags count in different stages: a pause replaces SENDING or RECEIVING, and a
    // computer nearby turns LOOKING into READY when idle. An empty colour means that the label
    // asks for none of its own.
    const struct {
        const char* what;
        Stage stage;
        bool paused, nearby;
        QString text;
        std::optional<QColor> colour;
    } cases[] = {
        {"connecting", Stage::connecting(u"Studio"_s), false, false, u"CONNECTING"_s, signalOrange()},
        {"waiting", Stage::waiting(u"ABCD-EFGH-JKMN-PQRS"_s), false, false, u"WAITING"_s, signalOrange()},
        {"code", Stage::code(u"123456"_s, peer), false, false, u"COMPARE CODES"_s, signalOrange()},
        {"offer", Stage::offered(offer, peer), false, false, u"INCOMING"_s, signalOrange()},
        {"sending", Stage::moving(true, u"Studio"_s), false, false, u"SENDING"_s, signalOrange()},
        {"receiving", Stage::moving(false, u"Studio"_s), false, false, u"RECEIVING"_s, signalOrange()},
        {"sending paused", Stage::moving(true, u"Studio"_s), true, false, u"PAUSED"_s, signalOrange()},
        {"receiving paused", Stage::moving(false, u"Studio"_s), true, true, u"PAUSED"_s, signalOrange()},
        {"done", Stage::done(false, u"Studio"_s, {}, 0), false, false, u"DONE"_s, sentGreen()},
        {"failed", Stage::failed(u"The connection was lost."_s), false, false, u"FAILED"_s, Theme::danger()},
        {"idle alone", Stage::idle(), false, false, u"LOOKING"_s, std::nullopt},
        {"idle, someone nearby", Stage::idle(), false, true, u"READY"_s, std::nullopt},
        // A pause left over from the run does not mark the pages.
        {"idle after a pause", Stage::idle(), true, true, u"READY"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckHead head = transferStageLabel(c.stage, c.paused, c.nearby);
        EXPECT_EQ(head.state, c.text);
        EXPECT_EQ(head.stateColor, c.colour);
        EXPECT_FALSE(head.count || head.subtitle || head.headline);
    }
    // The rows above compare against signalOrange() itself and would follow any change to it, so
    // its value is fixed here once.
    EXPECT_EQ(signalOrange(), QColor(0xFF, 0x4F, 0x18));
}

// File n is named shot n and has 1000 * n bytes, so the total depends on the count: three files
// make 1000 + 2000 + 3000 = 6000.
DirectTransfer::Offer offerOf(int files)
{
    DirectTransfer::Offer offer;
    for (int n = 1; n <= files; ++n)
        offer.files.append({u"Shots/shot%1.png"_s.arg(n), 1000 * n, 0});
    return offer;
}

TEST(TransferOfferView, OneFileIsNamedAndSeveralAreCountedWithTheFirstSixListed)
{
    const auto paths = [](int from, int to) {
        QStringList lines;
        for (int n = from; n <= to; ++n)
            lines.append(u"Shots/shot%1.png"_s.arg(n));
        return lines.join(u'\n');
    };
    // One file is named in the main line and needs no listing. Six are listed in full; from seven
    // on the rest is counted, so ten files give six paths and "4 more".
    const struct {
        int files;
        QString main;
        std::optional<QString> listing;
    } cases[] = {
        {1, u"Shots/shot1.png"_s, std::nullopt},
        {2, u"2 files"_s, paths(1, 2)},
        {6, u"6 files"_s, paths(1, 6)},
        {7, u"7 files"_s, paths(1, 6) + u"\n… and 1 more"_s},
        {10, u"10 files"_s, paths(1, 6) + u"\n… and 4 more"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        EXPECT_EQ(TransferOfferView::mainLine(offerOf(c.files)), c.main);
        EXPECT_EQ(TransferOfferView::listing(offerOf(c.files)), c.listing);
    }
}

TEST(TransferOfferView, TheSizeLineSumsTheOfferAndNamesTheFolderUnderHomeAsTilde)
{
    // The real home folder is used, as the line shortens whatever the system reports as home. A
    // path outside it, such as /srv/in, is shown whole.
    const QString home = QDir::homePath();
    EXPECT_EQ(TransferOfferView::sizeLine(offerOf(3), fileURL(home + u"/Downloads"_s)),
              formatBytes(6000) + u" · saves to ~/Downloads"_s);
    EXPECT_EQ(TransferOfferView::sizeLine(offerOf(1), fileURL(u"/srv/in"_s)),
              formatBytes(1000) + u" · saves to /srv/in"_s);
    // Sizes the peer announced do not wrap around when summed.
    DirectTransfer::Offer huge;
    // The largest qint64 plus 10 does not fit, and signed overflow is undefined in C++. The total
    // is expected to stop at the largest value.
    huge.files = {{u"a"_s, std::numeric_limits<qint64>::max(), 0}, {u"b"_s, 10, 0}};
    EXPECT_EQ(TransferOfferView::sizeLine(huge, fileURL(u"/srv/in"_s)),
              formatBytes(std::numeric_limits<qint64>::max()) + u" · saves to /srv/in"_s);
}

} // namespace
} // namespace tarnwick
