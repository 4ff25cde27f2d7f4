/*
 * Checks what each line of the upscaler's file list says about its picture: the size before and
 * after, progress, the result's name or a failure, and the ink it is drawn in. The tests put
 * pictures on disk, open them in a sheet or a tab, and read the lines back through one accessor
 * that serves both layouts. Where a run is needed, the fixture's hold flags stop it midway so that
 * passing states can be observed. Two tests need no window: one for the rounding of the run's
 * seconds, one for the contrast of the inks.
 */
#include "ui/upscale/UpscaleFileRows.h"

#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolFileList.h"
#include "ui/upscale/UpscaleDeckPage.h"
#include "ui/upscale/UpscaleFixture.h"
#include "ui/upscale/UpscaleSheetForm.h"
#include "ui/upscale/UpscaleSourceCard.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QAbstractButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::grouped;
using test::spinUntil;

using Status = UpscaleFileRow::Status;

class UpscaleFileRowsTest : public test::UpscaleSheetTest {
protected:
    // The sheet's list box, or in a tab the page's file list, opened.
    UpscaleFileRows& rows() const
    {
        if (sheet->form())
            return sheet->form()->fileRows();
        // A tab has no form, and its card has no rows until the header is clicked. The null check
        // keeps later calls from clicking the header again.
        UpscaleSourceCard& card = sheet->deck()->sourceCard();
        if (!card.fileRows())
            card.files().header().click();
        return *card.fileRows();
    }
    // Returned by value and fetched on each call, so an expectation sees the state after the
    // latest step.
    UpscaleFileRow row(int index) const { return rows().row(index); }
    QListView& list() const { return rows().list(); }
};

TEST_F(UpscaleFileRowsTest, TheSizeLineGroupsItsNumbersAndEveryLineFollowsTheFactorAtOnce)
{
    picture(u"big.jpg"_s, "JPG", {4000, 3000});
    picture(u"small.png"_s, "PNG", {1920, 1080});
    UpscaleSheet& shown = openSheet({u"big.jpg"_s, u"small.png"_s});
    ASSERT_EQ(shown.sheet().factor(), 4);
    EXPECT_EQ(row(0).status, Status::size);
    EXPECT_EQ(row(0).text, grouped("4 000 × 3 000 → 16 000 × 12 000"));
    // At factor 4 this result would have 192 million pixels and is refused, while the second
    // picture's 33 million pass. At factor 2 the first drops to 48 million and passes too.
    EXPECT_TRUE(row(0).tooLarge);
    EXPECT_EQ(UpscaleFileRowDelegate::statusInk(row(0)), Theme::dangerText());
    EXPECT_EQ(row(1).text, grouped("1 920 × 1 080 → 7 680 × 4 320"));
    EXPECT_FALSE(row(1).tooLarge);

    // Attached before the click so that the first signal is caught. Its two arguments are the
    // corners of the changed range, so rows 0 to 1 must be covered by that one signal.
    QSignalSpy changed(&shown.form()->fileRows().rows(), &QAbstractItemModel::dataChanged);
    shown.form()->scaleChoice().buttons().at(0)->click();
    settle();
    EXPECT_EQ(shown.sheet().factor(), 2);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    EXPECT_EQ(row(0).text, grouped("4 000 × 3 000 → 8 000 × 6 000"));
    EXPECT_FALSE(row(0).tooLarge);
    EXPECT_EQ(UpscaleFileRowDelegate::statusInk(row(0)), Theme::textDim().resolve());
    EXPECT_EQ(row(1).text, grouped("1 920 × 1 080 → 3 840 × 2 160"));
}

TEST_F(UpscaleFileRowsTest, APictureWithoutASizeShowsNothingUntilItFailsSelectably)
{
    file(u"broken.png"_s, "not a picture");
    UpscaleSheet& shown = openSheet({u"broken.png"_s});
    ASSERT_EQ(shown.sheet().sources().size(), 1);
    EXPECT_EQ(row(0).status, Status::none);
    EXPECT_FALSE(list().isPersistentEditorOpen(list().model()->index(0, 0)));

    shown.form()->upscaleButton().click();
    runToEnd();
    EXPECT_EQ(row(0).status, Status::failure);
    EXPECT_EQ(row(0).text, u"Couldn't read “broken.png” as a picture."_s);
    EXPECT_EQ(UpscaleFileRowDelegate::statusInk(row(0)), Theme::dangerText());
    const QModelIndex first = list().model()->index(0, 0);
    // The editor opens only once there is a failure to show; it is the widget that makes the
    // message selectable by mouse.
    ASSERT_TRUE(list().isPersistentEditorOpen(first));
    const auto* text = qobject_cast<ThemeText*>(list().indexWidget(first));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), row(0).text);
    EXPECT_EQ(text->ink(), Theme::dangerText());
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(UpscaleFileRowsTest, AResultShowsItsNameAndAFailureWinsOverBeingTheCurrentPicture)
{
    const QUrl broken = file(u"broken.png"_s, "not a picture");
    const QUrl good = picture(u"good.png"_s, "PNG");
    // The same picture twice: while the second is worked on, the first's
    // failure already names it.
    holdFrom = 1;
    hold = true;
    UpscaleSheet& shown = openTab({broken, broken, good});
    shown.sheet().start();
    // Both broken entries share one URL, so the current picture alone can't tell them apart; the
    // count of two starts shows that the second has been reached.
    ASSERT_TRUE(spinUntil([&] { return started == 2 && job().current() == broken; }));
    settle();
    ASSERT_EQ(job().failures().size(), 1);
    EXPECT_EQ(row(0).status, Status::failure);
    EXPECT_EQ(row(1).status, Status::failure);

    // Released before running on, since the second picture is still being held.
    hold = false;
    runToEnd();
    EXPECT_EQ(row(2).status, Status::result);
    EXPECT_EQ(row(2).text, u"good@4x.png"_s);
    EXPECT_EQ(UpscaleFileRowDelegate::statusInk(row(2)), Theme::accentText());
}

TEST_F(UpscaleFileRowsTest, TheCurrentPictureShowsItsProgress)
{
    const QUrl first = picture(u"a.png"_s, "PNG");
    picture(u"b.png"_s, "PNG");
    hold = true;
    UpscaleSheet& shown = openSheet({u"a.png"_s, u"b.png"_s});
    shown.form()->upscaleButton().click();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    ASSERT_EQ(job().current(), first);
    EXPECT_EQ(row(0).status, Status::progress);
    // The picture is held as soon as it starts, so the fraction is still exactly zero, and the
    // waiting second line keeps its size.
    EXPECT_EQ(row(0).fraction, 0.0);
    EXPECT_EQ(row(1).status, Status::size);
}

TEST_F(UpscaleFileRowsTest, TheRunsSecondsAreRoundedHalvesAwayFromZero)
{
    // 2.5 is the telling case: rounding halves to even would give 2, whereas 3.5 gives 4 either
    // way.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3.5, "2 upscaled in 4 s"}, {2.4, "2 upscaled in 2 s"}, {2.5, "2 upscaled in 3 s"},
                 {0.2, "2 upscaled in 0 s"}};
    for (const auto& each : cases)
        EXPECT_EQ(UpscaleStatusLine::upscaledText(2, each.seconds), QString::fromUtf8(each.text)) << each.seconds;
}

// The lines' signal colours are text: each reads at 4.5:1 on the raised
// ground of the sheet in both appearances.
TEST_F(UpscaleFileRowsTest, TheStatusInksReadOnTheSheetInBothAppearances)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        // The mask drops the alpha byte, leaving plain RGB for the contrast ratio.
        const ThemeColor ground = Theme::elevated().resolve(dark).rgb() & 0xFFFFFF;
        for (const Status status : {Status::failure, Status::result}) {
            UpscaleFileRow line;
            line.status = status;
            // The ink takes no appearance argument, unlike the ground, so it depends on the
            // setDark call above.
            const ThemeColor ink = UpscaleFileRowDelegate::statusInk(line).rgb() & 0xFFFFFF;
            EXPECT_GE(Theme::contrastRatio(ink, ground), 4.5) << (dark ? "dark " : "light ") << int(status);
        }
    }
    // The appearance is global state, so it is put back to light for later tests. The EXPECT
    // checks don't return early, so a failed ratio still reaches this line.
    Theme::setDark(false);
}

} // namespace
} // namespace tarnwick
