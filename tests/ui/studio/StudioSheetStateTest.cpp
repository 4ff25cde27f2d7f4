/*
 * Checks the state behind a studio sheet: the export format shared through the defaults, bindings
 * that write one style field each, the picture chooser, and the text for a time. Restyles are
 * counted by the sleeps the manual clock was asked for, since each write to a binding starts one.
 */
#include "ui/studio/StudioSheetState.h"

#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class StudioSheetState : public test::TempHomeTest {
protected:
    using State = ::tarnwick::StudioSheetState;

    void TearDown() override
    {
        // Sleeps begun by restyles may still be pending when a test's own state has gone. A second
        // on the clock wakes them, and the wait lets them end before the fixture does.
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
};

TEST_F(StudioSheetState, TheExportFormatIsOneSettingForEverySheet)
{
    State first(nullptr, clock);
    EXPECT_FALSE(first.exportGIF());
    first.setExportGIF(true);
    EXPECT_EQ(Defaults::standard().boolean(u"studio.exportGIF"_s), true);
    // The two states share nothing but the defaults, so the second can have the value only from
    // there.
    State second(nullptr, clock);
    EXPECT_TRUE(second.exportGIF());
    EXPECT_EQ(first.paneWidth(), 800);
    EXPECT_EQ(first.tool(), nullptr);
    EXPECT_EQ(first.model().phase(), StudioModel::Phase::idle());
}

TEST_F(StudioSheetState, WritingABindingStoresTheFieldAndAlwaysRestyles)
{
    State state(nullptr, clock);
    StudioModel& model = state.model();
    const auto restyles = [this] { return clock->sleeps().size(); };

    auto padding = state.binding(&StudioStyle::padding);
    EXPECT_EQ(padding.get(), 0.08);
    padding.set(0.2);
    EXPECT_EQ(model.style().padding, 0.2);
    EXPECT_EQ(restyles(), 1);
    // The binding does not compare the new value with the old one; the last step of this test
    // depends on that.
    padding.set(0.2);
    EXPECT_EQ(restyles(), 2) << "an equal value restyles too";

    auto rings = state.binding(&StudioStyle::clickRings);
    rings.set(false);
    EXPECT_FALSE(model.style().clickRings);
    auto size = state.binding(&StudioStyle::outputSize);
    size.set(720);
    EXPECT_EQ(model.style().outputSize, 720);
    auto aspect = state.binding(&StudioStyle::aspect);
    aspect.set(StudioStyle::Aspect::square);
    EXPECT_EQ(aspect.get(), StudioStyle::Aspect::square);
    // Two writes to the padding and one each to the rings, the size and the aspect.
    EXPECT_EQ(restyles(), 5);

    // A finished export no longer matches: the binding's restyle says so.
    model.setPhase(StudioModel::Phase::done(QUrl::fromLocalFile(u"/videos/a Studio.mp4"_s)));
    // The rings are already off, so the style stays as it was, and only the restyle itself can
    // take the phase from done back to ready.
    rings.set(false);
    EXPECT_EQ(model.phase(), StudioModel::Phase::ready());
}

TEST_F(StudioSheetState, ThePictureChooserAsksForOnePictureAndAnswersItsPath)
{
    std::optional<FileOps::FilesQuestion> asked;
    // Two files are answered although one was asked for, and the first is taken. The chooser
    // captures this list by reference, so clearing it below turns the next answer into a cancel.
    QList<QUrl> answer = {QUrl::fromLocalFile(u"/pictures/my logo.png"_s), QUrl::fromLocalFile(u"/pictures/b.png"_s)};
    State state(nullptr, clock, [&](FileOps::FilesQuestion question, QWidget*) -> QCoro::Task<QList<QUrl>> {
        asked = question;
        co_return answer;
    });
    EXPECT_EQ(test::runTask(state.chooseMarkPicture(nullptr)), u"/pictures/my logo.png"_s);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->onePicture);
    EXPECT_FALSE(asked->pictures) << "one picture, not several";
    EXPECT_EQ(asked->message, u"Choose a picture to put over the video"_s);

    answer.clear();
    EXPECT_EQ(test::runTask(state.chooseMarkPicture(nullptr)), std::nullopt) << "cancelled";
}

TEST(ClockText, SecondsShowAsMinutesAndSeconds)
{
    // Seconds are rounded to the nearest whole before they are split, so 59.5 becomes 60 and shows
    // as 1:00, while 59.4 stays 0:59. Minutes run on past an hour, and a time below zero shows as
    // 0:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"}, {59.5, "1:00"}, {61.4, "1:01"}, {3600, "60:00"}, {-3, "0:00"}, {59.4, "0:59"}, {0.5, "0:01"},
        {-0.4, "0:00"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(::tarnwick::StudioSheetState::clockText(each.seconds), QString::fromUtf8(each.text)) << each.seconds;
}

} // namespace
} // namespace tarnwick
