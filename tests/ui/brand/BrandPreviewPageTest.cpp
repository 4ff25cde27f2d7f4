/*
 * Checks a preview page that hands a layout to an analyzer function and shows what comes back as a
 * verdict card, colour lines and a picture with rows. Most tests build a result by hand from
 * spots, wrap it in an analyzer that returns it straight away, and let the fixture wait until the
 * page stops loading before they look at it. Two tests bring an analyzer that holds the answer
 * back: one waits at a gate before calling the standard analyzer, the other runs until it is
 * cancelled. The theme and the host widget come from the fixture, and the host has to outlive the
 * pages placed in it.
 */
#include "checks/brand/ColourPdfs.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "ui/brand/BrandPreviewPage.h"
#include "ui/brand/BrandSpotPicture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandPreview::Result;
using BrandPreview::Spot;

// Makes one of three kinds of spot: matched to a guide colour, off palette with a nearest guide
// colour, or off palette with neither. When `onBrand` is true, `nearest` is ignored.
Spot spot(const QString& hex, bool onBrand, std::optional<QString> nearest = {})
{
    Spot made;
    made.hex = hex;
    if (onBrand) {
        BrandGuide::Color colour;
        colour.hex = hex;
        colour.name = u"Navy"_s;
        made.match = colour;
        made.deltaE = 0;
    } else if (nearest) {
        BrandGuide::Color colour;
        colour.hex = *nearest;
        colour.name = u"Navy"_s;
        made.nearest = colour;
        made.deltaE = 20;
    }
    // The point is a fraction of the picture's size, so this is its middle.
    made.point = QPointF(0.5, 0.5);
    return made;
}

// An engine that answers `result` at once.
BrandPreviewPage::Analyzer answering(std::optional<Result> result)
{
    // The lambda holds its own copy of the result, because it is called after this function's
    // parameter is gone.
    return [result](const QUrl&, const BrandGuide&, const CancelFlag&) { return result; };
}

Result picture(QList<Spot> spots)
{
    // A new QImage has uninitialised pixels, hence the fill.
    QImage image(400, 560, QImage::Format_RGB32);
    image.fill(Qt::white);
    return {image, std::move(spots)};
}

class BrandPreviewPageTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        // Set before a page is built, since the tests compare inks and letter spacing with values
        // read from the current theme.
        use(plainTheme());
        Theme::setDark(false);
    }

    // A page over `host`, shown, whose engine has answered.
    std::unique_ptr<BrandPreviewPage> answered(BrandPreviewPage::Analyzer analyzer)
    {
        // The page has two owners, the returned pointer and its parent `host`. Deleting the page
        // first takes it out of the host's children, so it is not deleted twice.
        auto page = std::make_unique<BrandPreviewPage>(file, guide, [this] { ++closes; }, std::move(analyzer), &host);
        page->resize(1000, 700);
        // Waiting runs the event loop, through which the answer reaches the page. ASSERT cannot be
        // used in a function that returns a value, so a timeout is recorded and the page is still
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->loading(); }, 5000));
        return page;
    }

    // A fixture member outlives the locals of a test body, so pages parented to it are gone before
    // it is.
    QWidget host;
    const QUrl file = QUrl::fromLocalFile(u"/work/Spring Poster.pdf"_s);
    BrandGuide guide{u"G"_s, u"Acme"_s};
    int closes = 0;
};

TEST_F(BrandPreviewPageTest, ThePageReadsTheLayoutWithASpinnerUntilTheEngineAnswers)
{
    test::TempFolder temp;
    // The content stream sets one fill colour and fills one 60 by 60 rectangle, which gives one
    // row. 0.6 × 255 = 153 = 0x99 and 0.3 × 255 = 76.5, rounded to 77 = 0x4D, hence #00994D below.
    const QUrl layout = fileURL(temp.file(u"layout.pdf"_s, test::colourPdf({"0 0.6 0.3 rg 20 120 60 60 re f"})));
    // The real engine behind a gate the test opens.
    std::promise<void> gate;
    // A shared future can be copied, and so can a lambda that captures it; a plain future would
    // make the lambda move-only.
    std::shared_future<void> opened = gate.get_future().share();
    const BrandPreviewPage::Analyzer real = BrandPreviewPage::standardAnalyzer();
    BrandPreviewPage page(layout, guide, [] {}, [opened, real](const QUrl& url, const BrandGuide& g, const CancelFlag& stop) {
        // Blocks the thread it runs on until the gate opens. The gate is opened further down on
        // the test's own thread, so the test can finish only if the page runs its analyzer on
        // another one.
        opened.wait();
        return real(url, g, stop);
    });
    page.resize(1000, 700);
    page.show();
    // Gives the page time to process events while the gate is still shut, so a page that left its
    // loading state too early would be caught.
    QTest::qWait(50);
    EXPECT_TRUE(page.loading());
    EXPECT_EQ(page.statusText(), u"Reading the layout…"_s);
    EXPECT_FALSE(page.picture());
    // The checks above are EXPECT, which carries on after a failure, so the engine is released
    // whatever they found.
    gate.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.loading(); }, 10000));
    ASSERT_TRUE(page.result());
    EXPECT_TRUE(page.statusText().isEmpty());
    // The picture and the verdict are pointers used on the next lines, so a null has to end the
    // test here.
    ASSERT_TRUE(page.picture());
    EXPECT_EQ(page.picture()->rows().size(), 1);
    ASSERT_TRUE(page.verdict());
    EXPECT_EQ(page.verdict()->text(), u"FAIL (1 ERROR)"_s) << "an empty guide calls the green off palette";
    EXPECT_EQ(page.colourLines(), QStringList{u"Colours — #00994D is off palette"_s});
}

TEST_F(BrandPreviewPageTest, TheCardCountsTheColoursOffThePalette)
{
    // The matched spot adds neither an error nor a line. The hex texts go in as lower case and
    // come out as upper case, and only the spot with a nearest colour gets the "closest" part.
    const auto two = answered(answering(picture(
        {spot(u"#0a3d62"_s, true), spot(u"#ff8000"_s, false, u"#e55039"_s), spot(u"#8e24aa"_s, false)})));
    ASSERT_TRUE(two->verdict());
    EXPECT_EQ(two->verdict()->text(), u"FAIL (2 ERRORS)"_s);
    EXPECT_EQ(two->verdict()->ink(), Theme::readable(Theme::danger()));
    EXPECT_EQ(two->colourLines(), (QStringList{u"Colours — #FF8000 is off palette, closest #E55039"_s,
                                               u"Colours — #8E24AA is off palette"_s}));

    // One error takes the singular word, and the off-palette spot counts just the same when it
    // comes first.
    const auto one = answered(answering(picture({spot(u"#8e24aa"_s, false), spot(u"#0a3d62"_s, true)})));
    EXPECT_EQ(one->verdict()->text(), u"FAIL (1 ERROR)"_s);

    const auto all = answered(answering(picture({spot(u"#0a3d62"_s, true)})));
    EXPECT_EQ(all->verdict()->text(), u"PASS"_s);
    EXPECT_EQ(all->verdict()->ink(), Theme::readable(matchGreen()));
    EXPECT_EQ(all->colourLines(), QStringList{u"Colours — all on palette"_s});

    // An empty list of spots is still an answer: it passes, keeps its picture without rows, and
    // says that nothing could be checked.
    const auto none = answered(answering(picture({})));
    EXPECT_EQ(none->verdict()->text(), u"PASS"_s);
    EXPECT_EQ(none->colourLines(),
              QStringList{u"Colours — no vector fills to check (raster isn't analysed by colour)"_s});
    ASSERT_TRUE(none->picture());
    EXPECT_TRUE(none->picture()->rows().isEmpty());

    // No result at all differs from an empty one: loading ends, but a message takes the place of
    // both card and picture.
    const auto refused = answered(answering(std::nullopt));
    EXPECT_EQ(refused->statusText(), u"This file can't be previewed."_s);
    EXPECT_FALSE(refused->verdict()) << "no card";
    EXPECT_FALSE(refused->picture());
}

TEST_F(BrandPreviewPageTest, EscapeGoesBackToTheReviewLikeTheButton)
{
    // The sheet below the page closes on Escape too: the page comes first.
    int sheetCloses = 0;
    // Stands in for the sheet's own Escape. If the page merely added a second window-wide shortcut
    // on that key, Qt would find the two ambiguous and emit `activated` for neither.
    auto* sheetClose = new QShortcut(QKeySequence(Qt::Key_Escape), &host);
    sheetClose->setContext(Qt::WindowShortcut);
    QObject::connect(sheetClose, &QShortcut::activated, [&] { ++sheetCloses; });
    // Made before the host is shown, so it becomes visible together with it.
    const auto page = answered(answering(picture({})));
    host.resize(1000, 700);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    page->setFocus();
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sheetCloses, 0);
    // The back button is the first button on the page.
    QAbstractButton* back = page->findChild<QAbstractButton*>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), u"Review"_s);
    // The close callback only counts, so the page is still there after Escape and the button can
    // take the count from 1 to 2.
    back->click();
    EXPECT_EQ(closes, 2);
}

TEST_F(BrandPreviewPageTest, TheTitleAndThePictureFollowTheFormsWidth)
{
    // Narrow wins over compact: both narrow rows give 22. Compact alone gives 26, and neither
    // gives 36.
    const struct {
        bool narrow, compact;
        BrandPreviewPage::TitleSize size;
    } table[] = {
        {true, false, {22, -0.6}}, {true, true, {22, -0.6}}, {false, true, {26, -1.4}}, {false, false, {36, -1.4}}};
    for (const auto& row : table) {
        EXPECT_EQ(BrandPreviewPage::titleSize(row.narrow, row.compact), row.size) << row.narrow << row.compact;
        // Set on the host before the page is made; the page picks the values up from its parent.
        ViewEnvironment::set<FormNarrowKey>(host, row.narrow);
        ViewEnvironment::set<FormCompactKey>(host, row.compact);
        const auto page = answered(answering(picture({spot(u"#0a3d62"_s, true)})));
        EXPECT_EQ(page->title().style().size, row.size.size);
        // The size's tracking is added to the theme's own rather than replacing it.
        EXPECT_DOUBLE_EQ(*page->title().style().letterSpacing, Theme::resolved().tracking + row.size.tracking);
        ASSERT_TRUE(page->picture());
        // Only compact decides the layout, so a narrow form that is not compact keeps the rows
        // beside the picture.
        EXPECT_EQ(page->picture()->layout(), row.compact ? BrandSpotPicture::Layout::stacked
                                                         : BrandSpotPicture::Layout::sideBySide);
    }
    ViewEnvironment::set<FormNarrowKey>(host, false);
    ViewEnvironment::set<FormCompactKey>(host, false);
    QList<Spot> six;
    for (int index = 0; index < 6; ++index)
        six.append(spot(u"#0A3D6%1"_s.arg(index), true));
    // Five rows fit in the least height of 420. Six need 6 × 64 + 40 = 424. The temporary page
    // lives until the end of the statement, so its picture can be read here.
    EXPECT_EQ(answered(answering(picture(six.mid(0, 5))))->picture()->height(), 420);
    EXPECT_EQ(answered(answering(picture(six)))->picture()->height(), 424);
}

// Whether `text` shows all of its words inside its rectangle: a line cut
// with "…" or running past its width, or wrapped lines taller than it, is
// cut.
std::optional<std::string> cutText(const ThemeText& text)
{
    const std::string name = text.text().toStdString();
    if (text.style().wraps) {
        const QFontMetricsF metrics(text.font());
        // Wrapping breaks between words, so a word that is too long would stick out sideways while
        // the height still fitted. That is why words are measured before the height.
        for (const QString& word : text.text().split(u' '))
            if (metrics.horizontalAdvance(word) > text.width())
                return name + " has a word wider than its " + std::to_string(text.width()) + " points";
        // The label's width with practically endless height gives the height the wrapped text
        // needs. The half point below allows for rounding to whole widget sizes.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, text.width(), 1e6), Qt::TextWordWrap, text.text());
        if (needed.height() > text.height() + 0.5)
            return name + " needs " + std::to_string(needed.height()) + " points of its " +
                   std::to_string(text.height());
        return std::nullopt;
    }
    if (text.shownText() != text.text())
        return name + " is shown as " + text.shownText().toStdString();
    // A label may show its text smaller than its style says, so the font is scaled before
    // measuring: shown at 27 for a style of 36, it is measured at 0.75 of its point size.
    QFont shown = text.styledFont();
    shown.setPointSizeF(shown.pointSizeF() * text.shownSize() / text.style().size);
    const double width = QFontMetricsF(shown).horizontalAdvance(text.text());
    if (width > text.width() + 0.5)
        return name + " is " + std::to_string(width) + " wide in " + std::to_string(text.width());
    return std::nullopt;
}

TEST_F(BrandPreviewPageTest, NoLabelIsCutOnACompactPageAndTheFooterKeepsOneLineWhenItHasRoom)
{
    ViewEnvironment::set<FormCompactKey>(host, true);
    auto page = answered(answering(picture({spot(u"#0a3d62"_s, true), spot(u"#FF8000"_s, false, u"#F6B93B"_s)})));
    // Layouts are laid out only in shown windows.
    host.resize(1000, 1400);
    host.show();
    page->resize(460, 1400);
    QCoreApplication::processEvents();
    int looked = 0;
    ThemeText* footer = nullptr;
    // Labels that are hidden or empty are passed over, since they have nothing to cut.
    for (ThemeText* text : page->findChildren<ThemeText*>()) {
        if (!text->isVisibleTo(page.get()) || text->text().isEmpty())
            continue;
        ++looked;
        if (text->text().startsWith(u"BRAND GUARDIAN"_s))
            footer = text;
        const std::optional<std::string> cut = cutText(*text);
        // The message is evaluated only when the check fails, and then `cut` holds a text, so the
        // dereference is valid.
        EXPECT_FALSE(cut) << *cut;
    }
    // Without this count the loop would also pass if it had found no labels.
    EXPECT_GT(looked, 6) << "the title, the rows, the card and the footer";
    ASSERT_TRUE(footer);
    // One and a half line heights lie between one line and two, which tells them apart without
    // exact font sizes.
    EXPECT_GT(footer->height(), QFontMetricsF(footer->font()).lineSpacing() * 1.5) << "broken onto lines";

    // The same page is widened, not a new one made, and `footer` still points at the label found
    // above, so that label has to survive the change.
    ViewEnvironment::set<FormCompactKey>(host, false);
    page->resize(1000, 1400);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cutText(*footer));
    EXPECT_LT(footer->height(), QFontMetricsF(footer->font()).lineSpacing() * 1.5) << "one line";
}

TEST_F(BrandPreviewPageTest, APageClosedWhileReadingStopsTheEngineAndGetsNoAnswer)
{
    // Written by the analyzer and read by the test while it waits, hence atomic.
    std::atomic<bool> stopped = false, finished = false;
    auto page = std::make_unique<BrandPreviewPage>(
        file, guide, [] {},
        [&](const QUrl&, const BrandGuide&, const CancelFlag& stop) -> std::optional<Result> {
            // A long render: it ends only when told to stop.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // The deadline only keeps a run that is never cancelled from lasting forever. The test
            // waits 5 seconds and the deadline is 20, so reaching it counts as a failure.
            while (!stop.isCancelled() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Stored before `finished`, so once the test sees `finished` it also sees the final
            // value of `stopped`.
            stopped = stop.isCancelled();
            finished = true;
            // A full result is returned even after the stop, so there is an answer that the closed
            // page must not receive.
            return picture({spot(u"#8e24aa"_s, false)});
        },
        &host);
    QTest::qWait(30);
    EXPECT_TRUE(page->loading());
    page.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 5000));
    EXPECT_TRUE(stopped) << "closing the page set the engine's stop flag";
    QTest::qWait(30);  // a late answer would arrive now, at a page no longer there
}

} // namespace
} // namespace tarnwick
