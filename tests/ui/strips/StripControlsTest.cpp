/*
 * Checks the small controls of the strips one by one, without an application state. Rules that are
 * plain functions are compared with tables, while the widgets are judged by clicks, grabbed
 * pixels, tool tips or counted events. Tests that depend on the look choose a theme with use()
 * before building the widget, and some change it while the widget lives to see that it follows.
 */
#include "core/jobs/OperationProgress.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "support/ShownToolTip.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/strips/FitFirst.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/strips/StatusProgress.h"
#include "ui/strips/StripButton.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QTest>

#include <memory>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// A variant that asks for a given size.
class Sized : public QWidget {
public:
    // FitFirst is tested with these because their size hint is known exactly and does not depend
    // on a font.
    explicit Sized(QSize size) : size_(size) {}
    QSize sizeHint() const override { return size_; }

private:
    QSize size_;
};

class StripControlsTest : public test::CurrentThemeTest {
protected:
    // Only the style differs from the plain theme, so a difference between two cases comes from
    // the style alone.
    static ThemeSpec styled(ThemeStyle style)
    {
        ThemeSpec theme = plainTheme();
        theme.style = style;
        return theme;
    }
};

TEST_F(StripControlsTest, ANoticeTextShowsItsLinesJoinedByADotEmptyOnesDropped)
{
    // A run of breaks gives one dot, and breaks at either end give none. The string with \x0c is
    // split before "b" because b is a hex digit and would otherwise become part of the escape.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {"a\n\nb", "a · b"},
        {"one line", "one line"},
        {"a\r\nb", "a · b"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c", "a · b · c"},
        {"\na\x0b\x0c" "b\n", "a · b"},
        {QString("a") + QChar(0x85) + "b", "a · b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoticeStrip::noticeLine(c.text), c.shown) << c.text.toStdString();
}

TEST_F(StripControlsTest, ANoticeNamingAFileThatLooksLikeMarkupShowsItAsTyped)
{
    use(plainTheme());
    NoticeStrip strip([] {});
    AppNotice notice;
    notice.title = "Couldn’t rename";
    notice.text = "<img src=\"probe.png\"> <b>draft</b>.txt is open elsewhere";
    strip.setNotice(notice);
    // Starts as true, so the check below passes only if the helper really reports that no picture
    // was found.
    bool hasPicture = true;
    EXPECT_EQ(test::shownToolTip(strip.toolTip(), &hasPicture), notice.text);
    EXPECT_FALSE(hasPicture);
}

TEST_F(StripControlsTest, ANoticeWithoutActionHasOnlyOkAndItsButtonsRunThenDismiss)
{
    use(plainTheme());
    int dismissed = 0;
    QStringList ran;
    NoticeStrip strip([&] { ++dismissed; });
    AppNotice plain;
    plain.title = "Rename";
    plain.text = "first\n\nsecond";
    strip.setNotice(plain);
    EXPECT_EQ(strip.actionButton(), nullptr);
    // The strip has room for one line only, so the paragraphs are joined there, while the tool tip
    // keeps the original breaks.
    EXPECT_EQ(strip.lineText().text(), "first · second");
    EXPECT_EQ(strip.toolTip(), "first\n\nsecond");
    EXPECT_EQ(strip.icon().symbol(), "checkmark.circle.fill");
    QTest::mouseClick(&strip.okButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);

    AppNotice withAction;
    withAction.title = "Renamed";
    // Notes how many dismissals there were when the action ran. The OK click above made one, so
    // "1" means this notice was not yet dismissed, and the count reaches 2 afterwards.
    withAction.action = AppNotice::Action{"Undo", [&] { ran << QString::number(dismissed); }};
    withAction.failed = true;
    strip.setNotice(withAction);
    ASSERT_NE(strip.actionButton(), nullptr);
    EXPECT_EQ(strip.icon().symbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(strip.icon().ink(), QColor(255, 149, 0)) << "a failed notice is orange whatever the theme";
    QTest::mouseClick(strip.actionButton(), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"1"}) << "the action runs before the dismissal";
    EXPECT_EQ(dismissed, 2);
}

TEST_F(StripControlsTest, ATextAsWideAsTheOneBeforeLeavesTheLayoutAboveAlone)
{
    QWidget strip;
    auto* line = new QHBoxLayout(&strip);
    auto* text = new StripText([] { return QFont(); }, [](const QPalette& palette) { return palette.color(QPalette::Text); });
    line->addWidget(text);
    // The stretch takes the spare width, so the text is only as wide as its size hint and a change
    // of width can be seen.
    line->addStretch(1);
    text->setText(QStringLiteral("24 selected"));
    strip.resize(400, 20);
    strip.show();
    test::runEventLoop(20ms);
    const int before = text->width();

    // Digits share one width, so counting on keeps the strip's layout.
    ASSERT_EQ(QFontMetrics(text->font()).horizontalAdvance(QStringLiteral("25 selected")),
              QFontMetrics(text->font()).horizontalAdvance(QStringLiteral("24 selected")));
    // Made after the first layout has run, so it counts only requests caused by the texts set
    // below.
    const test::EventCounter layouts(strip, {QEvent::LayoutRequest});
    text->setText(QStringLiteral("25 selected"));
    test::runEventLoop(20ms);
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(text->width(), before);

    text->setText(QStringLiteral("125 selected"));
    test::runEventLoop(20ms);
    // The count runs on from the check above: none for "25 selected" and one for the extra digit,
    // which makes the text wider.
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_GT(text->width(), before);
    EXPECT_EQ(text->width(), text->sizeHint().width());
}

TEST_F(StripControlsTest, TheProgressStripDropsTheTitleThenTheDetailAsItNarrows)
{
    use(plainTheme());
    OperationProgress progress(0ms);
    progress.start(QStringLiteral("Copying a rather long title of the operation"));
    progress.setItem(QStringLiteral("holiday-video-final-cut.mov"));
    progress.setDetail(QStringLiteral("1.2 GB of 3 GB"));
    progress.setCounter(QStringLiteral("3 of 40"));
    StatusProgress strip(progress);
    strip.show();

    // Collects the variant for each width from wide to narrow. Sorted order then means that a
    // narrower strip never goes back to a fuller variant, without fixing the widths at which it
    // switches.
    std::vector<int> shown;
    for (const int width : {1400, 700, 560, 420, 300, 200}) {
        strip.resize(width, 20);
        // Lets the strip deal with its new size before the variant is read.
        QCoreApplication::processEvents();
        shown.push_back(strip.shownVariant());
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 2);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_NE(std::ranges::find(shown, 1), shown.end()) << "B comes between A and C";

    // parts() answers for any variant, whatever the strip shows now. The item stays in all three,
    // since it says what is being worked on.
    const StatusProgress::Parts a = strip.parts(0), b = strip.parts(1), c = strip.parts(2);
    EXPECT_TRUE(a.title && a.item && a.detail && a.counter);
    EXPECT_TRUE(!b.title && b.item && b.detail);
    EXPECT_TRUE(!c.title && c.item && !c.detail);

    // Without an item every variant keeps the title; empty texts are absent.
    progress.setItem(QString());
    progress.setCounter(QString());
    // With the item gone the title has to stay even in variants 1 and 2, or the strip would no
    // longer name the operation.
    for (int variant = 0; variant < 3; ++variant) {
        EXPECT_TRUE(strip.parts(variant).title) << variant;
        EXPECT_FALSE(strip.parts(variant).item) << variant;
        EXPECT_FALSE(strip.parts(variant).counter) << variant;
    }
}

TEST_F(StripControlsTest, CancelTwiceLeavesTheJobCancelled)
{
    OperationProgress progress(0ms);
    progress.start(QStringLiteral("Copying"));
    StatusProgress strip(progress);
    strip.cancel();
    // The second call must not undo the first. Both the progress and its flag have to stay
    // cancelled.
    strip.cancel();
    EXPECT_TRUE(progress.cancelled());
    EXPECT_TRUE(progress.cancelFlag()->isCancelled());
}

TEST_F(StripControlsTest, SegmentsFollowTheirTable)
{
    // The share is rounded to whole segments: 0.55 of 10 is 5.5 and lights 6, while 0.54 is 5.4
    // and lights 5. Values below 0 or above 1 are clamped to none or all.
    EXPECT_EQ(ProgressTrack::litSegments(0.55, 10), 6);
    EXPECT_EQ(ProgressTrack::litSegments(0.54, 10), 5);
    EXPECT_EQ(ProgressTrack::litSegments(-1, 10), 0);
    EXPECT_EQ(ProgressTrack::litSegments(2, 10), 10);
    EXPECT_EQ(ProgressTrack::segmentCount(60), 10);
    EXPECT_EQ(ProgressTrack::segmentCount(30), 8);
    EXPECT_EQ(ProgressTrack::indefiniteWindow(10, 0.0), std::make_pair(0, 0));
    EXPECT_EQ(ProgressTrack::indefiniteWindow(8, 0.5), std::make_pair(3, 5));
}

TEST_F(StripControlsTest, TheSegmentTrackLightsSixOfTenAtFiftyFivePercent)
{
    use(styled(ThemeStyle::instrument));
    ProgressTrack track;
    track.resize(60, 12);
    track.setFraction(0.55);
    const QImage image = track.grab().toImage();
    int lit = 0;
    // Nine gaps of 2 pixels leave 42 of the 60 for ten segments, 4.2 each. A segment thus starts
    // every 6.2 pixels: the sixth starts at 31 and is sampled at 33.
    const double segment = (60 - 2 * 9) / 10.0;
    for (int index = 0; index < 10; ++index) {
        const QColor centre = image.pixelColor(QPoint(int(index * (segment + 2) + segment / 2), 6));
        // The colour must match exactly, so the sample is taken in the middle of a segment, away
        // from its edges.
        lit += centre == Theme::accent() ? 1 : 0;
    }
    EXPECT_EQ(lit, 6);
}

TEST_F(StripControlsTest, OnlyAShownIndefiniteTrackOfADrawnStyleRunsATimer)
{
    for (const ThemeStyle::Value style : ThemeStyle::allCases) {
        use(styled(style));
        ProgressTrack track;
        track.resize(90, 12);
        track.setIndefinite(true);
        EXPECT_FALSE(track.isAnimating()) << "not on screen";
        track.show();
        // These three styles need the timer for their moving track. In the others it must not run
        // even while the track is shown.
        const bool drawn = style == ThemeStyle::mono || style == ThemeStyle::instrument || style == ThemeStyle::teenage;
        EXPECT_EQ(track.isAnimating(), drawn) << ThemeStyle(style).rawValue().toStdString();
        track.setIndefinite(false);
        EXPECT_FALSE(track.isAnimating());
        // Made indefinite again while on screen, so that hiding is what has to stop the timer.
        track.setIndefinite(true);
        track.hide();
        EXPECT_FALSE(track.isAnimating());
    }
    use(styled(ThemeStyle::mono));
    ProgressTrack track;
    track.setIndefinite(true);
    track.show();
    // The timer must be running here, or the check after the theme change would pass without
    // showing anything.
    ASSERT_TRUE(track.isAnimating());
    use(styled(ThemeStyle::classic));
    EXPECT_FALSE(track.isAnimating()) << "a theme change stops it at once";
}

TEST_F(StripControlsTest, TheButtonCasesItsTranslatedTitleByStyleAndRunsItsActionOnce)
{
    const struct {
        ThemeStyle::Value style;
        QString label;
    } cases[] = {
        {ThemeStyle::classic, "Show All"},
        {ThemeStyle::bauhaus, "Show All"},
        {ThemeStyle::mono, "Show All"},
        {ThemeStyle::instrument, "show all"},
        {ThemeStyle::teenage, "SHOW ALL"},
    };
    // Instrument lowers the title, teenage raises it, and the others leave it as given. The
    // counter is new in each round, so one click must give exactly one run.
    for (const auto& c : cases) {
        use(styled(c.style));
        int runs = 0;
        StripButton button(QStringLiteral("Show All"), [&] { ++runs; });
        button.show();
        EXPECT_EQ(button.text(), c.label);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(runs, 1);
    }
    use(styled(ThemeStyle::classic));
    StripButton button(QStringLiteral("Show All"), [] {});
    use(styled(ThemeStyle::teenage));
    EXPECT_EQ(button.text(), "SHOW ALL") << "a theme change restyles it at once";
}

TEST_F(StripControlsTest, APlatformDrawnButtonTakesTheThemesColoursInEitherAppearance)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The appearance is set before the theme and the button, so the button is built with both
        // in place.
        Theme::setDark(dark);
        use(styled(ThemeStyle::classic));
        StripButton button(QStringLiteral("OK"), [] {});
        button.resize(button.sizeHint());
        const QImage face = button.grab().toImage();
        // Two pixels below the top edge, to meet the button's face and not the letters in its
        // middle.
        const QColor middle = face.pixelColor(face.width() / 2, 2);
        // One comparison covers both rounds: the face must be darker than half in dark appearance
        // and must not be in light.
        EXPECT_EQ(middle.lightnessF() < 0.5, dark) << middle.name().toStdString();
    }
}

TEST_F(StripControlsTest, FitFirstShowsTheFirstVariantThatFits)
{
    QWidget window;
    window.resize(500, 50);
    auto& fit = *new FitFirst(&window);
    // Added from widest to narrowest, and the position in this order is the index that
    // shownIndex() returns.
    for (const int width : {300, 200, 100}) {
        fit.addVariant(new Sized(QSize(width, 10)));
    }
    // A visible widget gets its resize event at once, so the loop below can read the index without
    // running the event loop.
    window.show();
    // An exact fit counts: 300 still shows variant 0, and 299 moves on to variant 1. At 50 not
    // even the narrowest fits, and the last one is shown all the same.
    const struct {
        int width, shown;
    } cases[] = {{400, 0}, {300, 0}, {299, 1}, {200, 1}, {150, 2}, {50, 2}};
    for (const auto& c : cases) {
        fit.resize(c.width, 10);
        EXPECT_EQ(fit.shownIndex(), c.shown) << c.width;
    }
}

} // namespace
} // namespace tarnwick
