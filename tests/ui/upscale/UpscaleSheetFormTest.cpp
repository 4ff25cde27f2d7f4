/*
 * Drives the upscale form inside a real sheet and checks its labels, heights, visibility and
 * enabled buttons, along with the settings its clicks store. A case writes its files to "p" and
 * prepares stored settings, networks or `hold` before it calls openSheet, since the sheet takes
 * the selection as it is made. It then clicks choices by position and reads the form back. Cases
 * that run the job wait with runToEnd before they look at the summary, and one holds the worker to
 * see the form in the middle of a run.
 */
#include "ui/upscale/UpscaleSheetForm.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/upscale/UpscaleSettings.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/upscale/UpscaleFileRows.h"
#include "ui/upscale/UpscaleFixture.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QAbstractButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using Upscaler::Denoise;
using Upscaler::Mode;
using Shown = UpscaleStatusLine::Shown;

class UpscaleSheetFormTest : public test::UpscaleSheetTest {
protected:
    // Dereferences the sheet, so openSheet has to come first in a test.
    UpscaleSheetForm& form() const { return *sheet->form(); }
    static void click(AdaptiveChoice& choice, int index)
    {
        // The index is a position in buttons(), not an enumerator, so reordering a choice's
        // buttons changes what these tests click.
        choice.buttons().at(index)->click();
        settle();
    }
    static QStringList names(int count)
    {
        // Has to follow the pattern of the fixture's pictures(), or the selection would name files
        // that do not exist: index 7 gives "picture 07.png".
        QStringList made;
        for (int index = 0; index < count; ++index)
            made.append(QStringLiteral("picture %1.png").arg(index, 2, 10, QLatin1Char('0')));
        return made;
    }
};

TEST_F(UpscaleSheetFormTest, WithoutPicturesTheCountIsPluralTheBoxOneRowAndUpscaleDisabled)
{
    openSheet({});
    EXPECT_EQ(form().countPhrase().text(), u"0 images"_s);
    // No files take the height of one row: 20 for the row and 12 around it.
    EXPECT_EQ(form().fileRows().height(), 32);
    EXPECT_TRUE(form().upscaleButton().isVisibleTo(sheet));
    EXPECT_FALSE(form().upscaleButton().isEnabled());
    EXPECT_EQ(form().dismissButton().text(), u"Cancel"_s);
    // isVisibleTo asks about the widget's own state below the sheet, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(form().statusLine().isVisibleTo(sheet));
    EXPECT_EQ(form().width(), UpscaleSheetForm::kWidth);
}

TEST_F(UpscaleSheetFormTest, TheBoxGrowsTwentyARowUpToItsLimitOrTheWideOne)
{
    // Written once for the whole table; each case selects only the first `count` of them.
    pictures(32);
    // The height is 20 a row plus 12 until the limit. Six files give 132; seven would give 152 and
    // are held at 140. In the wide form 31 files give 632, and 32 would give 652 but are held at
    // 640.
    const struct {
        int count;
        bool wide;
        int height;
        const char* phrase;
    } cases[] = {{1, false, 32, "1 image"},   {6, false, 132, "6 images"},  {7, false, 140, "7 images"},
                 {31, true, 632, "31 images"}, {32, true, 640, "32 images"}};
    for (const auto& each : cases) {
        // The sheet of the case before would otherwise share the window's layout with the new one.
        // On the first pass the pointer is null and nothing happens.
        delete sheet;
        ViewEnvironment::set<FormWideKey>(window, each.wide);
        openSheet(names(each.count), 1400);
        EXPECT_EQ(form().fileRows().height(), each.height) << each.count;
        EXPECT_EQ(form().countPhrase().text(), QString::fromUtf8(each.phrase));
        EXPECT_TRUE(form().upscaleButton().isEnabled());
    }
}

TEST_F(UpscaleSheetFormTest, AnUnknownStoredModeIsPhotoWithoutTheNoiseRow)
{
    // Stored before the sheet opens, so the form meets a name that belongs to no mode as it is
    // built.
    defaults.set(u"upscale.mode"_s, u"sharpest"_s);
    picture(u"a.png"_s, "PNG");
    openSheet({u"a.png"_s});
    EXPECT_TRUE(form().modeChoice().buttons().at(0)->isChecked());
    EXPECT_EQ(form().modeHint().text(), Mode(Mode::photo).detail());
    EXPECT_FALSE(form().noiseRow().isVisibleTo(sheet));
    EXPECT_TRUE(form().upscaleButton().isEnabled());
}

TEST_F(UpscaleSheetFormTest, FastShowsTheNoiseRowWithTheStoredLevelAndOtherModesHideIt)
{
    UpscaleSettings::setDenoise(defaults, Denoise::high);
    picture(u"a.png"_s, "PNG");
    openSheet({u"a.png"_s});
    click(form().modeChoice(), 2);
    EXPECT_EQ(UpscaleSettings::mode(defaults), Mode::fast);
    ASSERT_TRUE(form().noiseRow().isVisibleTo(sheet));
    // The stored level, high, is the third button; the row has to show it as soon as it appears,
    // without a click of its own.
    EXPECT_TRUE(form().noiseChoice().buttons().at(2)->isChecked());
    EXPECT_EQ(form().modeHint().text(), Mode(Mode::fast).detail());
    click(form().noiseChoice(), 0);
    EXPECT_EQ(UpscaleSettings::denoise(defaults), Denoise::low);
    // Leaving the fast mode hides the row but must not touch the level: the low chosen just before
    // stays stored.
    click(form().modeChoice(), 3);
    EXPECT_FALSE(form().noiseRow().isVisibleTo(sheet));
    EXPECT_EQ(UpscaleSettings::denoise(defaults), Denoise::low);
}

TEST_F(UpscaleSheetFormTest, TheSameFolderLabelNamesTheScaleAsItChanges)
{
    openSheet({});
    // These pointers are kept across the change of scale, so the form has to relabel its buttons
    // in place; making new ones would leave the list dangling.
    const QList<QAbstractButton*> places = form().destinationChoice().buttons();
    EXPECT_EQ(places.at(0)->text(), u"Next to the original, as “name@4x”"_s);
    EXPECT_EQ(places.at(1)->text(), u"Other pane"_s);
    click(form().scaleChoice(), 0);
    EXPECT_EQ(UpscaleSettings::factor(defaults), 2);
    EXPECT_EQ(places.at(0)->text(), u"Next to the original, as “name@2x”"_s);
}

TEST_F(UpscaleSheetFormTest, TheOtherPaneShowsItsPathCutAtItsStartOrWhyItCannotTakeTheResults)
{
    const QString deep = u"out/a folder with a rather long name for holiday pictures/and another one below it for the "
                         "enlarged copies of them"_s;
    temp.folder(deep);
    picture(u"a.png"_s, "PNG");
    openSheet({u"a.png"_s});
    // openSheet has put the right pane on "out". Going deeper only now shows that the form follows
    // the pane and does not keep the folder it opened with.
    state().pane(PaneSide::right).activeTab()->navigate(url(deep));
    settle();
    EXPECT_FALSE(form().destinationLine().isVisibleTo(sheet));
    click(form().destinationChoice(), 1);
    ASSERT_TRUE(form().destinationLine().isVisibleTo(sheet));
    // text() stays the whole path while shownText() is what fits the line. The cut falls at the
    // start, so the end of the path, which tells folders apart, remains readable.
    EXPECT_EQ(form().destinationLine().text(), temp / deep);
    EXPECT_EQ(form().destinationLine().ink(), Theme::textDim().resolve());
    const QString shownText = form().destinationLine().shownText();
    EXPECT_TRUE(shownText.startsWith(u'…')) << shownText.toStdString();
    EXPECT_TRUE(shownText.endsWith(u"copies of them"_s)) << shownText.toStdString();
    EXPECT_TRUE(form().upscaleButton().isEnabled());

    // A list of found files is no folder to save into.
    state().pane(PaneSide::right).activeTab()->showList(u"Found"_s, {});
    settle();
    // Goes back to the same folder first, so that the click below chooses the other pane anew
    // while it shows a list.
    sheet->sheet().setDestination(UpscaleDestination::sameFolder);
    settle();
    click(form().destinationChoice(), 1);
    EXPECT_EQ(form().destinationLine().text(), u"The other pane is not a writable folder"_s);
    EXPECT_EQ(form().destinationLine().ink(), Theme::dangerText());
    EXPECT_FALSE(form().upscaleButton().isEnabled());
}

TEST_F(UpscaleSheetFormTest, ARunOfOnlyFailuresShowsTheSummaryCloseAndUpscale)
{
    // The name makes it a picture for the sheet, but the bytes cannot be decoded, so the run ends
    // with one failure and no result.
    file(u"broken.png"_s, "not a picture");
    openSheet({u"broken.png"_s});
    form().upscaleButton().click();
    runToEnd();
    EXPECT_EQ(form().statusLine().shown(), Shown::summary);
    EXPECT_TRUE(form().statusLine().isVisibleTo(sheet));
    EXPECT_FALSE(form().statusLine().upscaledLabel().isVisibleTo(sheet));
    ASSERT_TRUE(form().statusLine().failedLabel().isVisibleTo(sheet));
    EXPECT_EQ(form().statusLine().failed().text(), u"1 failed"_s);
    EXPECT_EQ(form().statusLine().failed().ink(), Theme::dangerText());
    EXPECT_EQ(form().dismissButton().text(), u"Close"_s);
    EXPECT_TRUE(form().upscaleButton().isVisibleTo(sheet));
    // A failed run does not block the form: the same files can be tried again.
    EXPECT_TRUE(form().upscaleButton().isEnabled());
    EXPECT_FALSE(form().stopButton().isVisibleTo(sheet));
}

TEST_F(UpscaleSheetFormTest, WhileRunningReturnDoesNothingAndStopKeepsTheForm)
{
    picture(u"a.png"_s, "PNG");
    picture(u"b.png"_s, "PNG");
    // With holdFrom at 0 the very first call of the worker waits, which leaves the run standing
    // still for the checks below.
    hold = true;
    openSheet({u"a.png"_s, u"b.png"_s});
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    // `started` counts calls of the worker, so 1 means that the first picture is under way and the
    // second has not begun.
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    ASSERT_TRUE(job().running());
    EXPECT_EQ(form().statusLine().shown(), Shown::running);
    EXPECT_EQ(form().statusLine().current().text(), u"Upscaling a.png…"_s);
    EXPECT_TRUE(form().stopButton().isVisibleTo(sheet));
    EXPECT_EQ(form().stopButton().weight(), SheetButtonStyle::Weight::danger);
    EXPECT_FALSE(form().upscaleButton().isVisibleTo(sheet));
    EXPECT_FALSE(form().dismissButton().isVisibleTo(sheet));
    for (AdaptiveChoice* choice : {&form().modeChoice(), &form().scaleChoice(), &form().destinationChoice()})
        EXPECT_FALSE(choice->isEnabled());

    // Return started this run; pressed again it must neither stop it nor begin another, so the
    // count stays at 1.
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(job().running());
    EXPECT_EQ(started, 1);

    // Stop is clicked before the hold is released. The other way round, the first picture could
    // finish and leave an outcome.
    form().stopButton().click();
    hold = false;
    runToEnd();
    EXPECT_EQ(dismissed, 0);
    // A stopped picture counts neither as a result nor as a failure, and the second one is never
    // handed to the worker. With nothing to report, the dismiss button says Cancel again instead
    // of Close.
    EXPECT_TRUE(job().outcomes().isEmpty());
    EXPECT_TRUE(job().failures().isEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(form().dismissButton().text(), u"Cancel"_s);
    EXPECT_TRUE(form().upscaleButton().isVisibleTo(sheet));
    EXPECT_TRUE(form().modeChoice().isEnabled());
}

TEST_F(UpscaleSheetFormTest, AMissingNetworkReplacesTheSummaryAndBlocksUpscale)
{
    picture(u"a.png"_s, "PNG");
    // Only this network is taken away, so the mode the sheet opens with can still run and leave a
    // summary for the warning to replace.
    uninstall(Mode::graphics);
    openSheet({u"a.png"_s});
    form().upscaleButton().click();
    runToEnd();
    ASSERT_EQ(job().outcomes().size(), 1);
    EXPECT_EQ(form().statusLine().shown(), Shown::summary);
    // Only the start is compared, because the time that follows differs from run to run.
    EXPECT_TRUE(form().statusLine().upscaled().text().startsWith(u"1 upscaled in "_s));
    EXPECT_EQ(form().statusLine().upscaled().ink(), Theme::accentText());

    // The second button is the graphics mode. The finished outcome is still there, but the missing
    // network takes the status line over from it.
    click(form().modeChoice(), 1);
    EXPECT_EQ(form().statusLine().shown(), Shown::missingModel);
    EXPECT_TRUE(form().statusLine().warning().isVisibleTo(sheet));
    EXPECT_EQ(form().statusLine().warning().text(), u"The upscaling model isn't in this copy of Tarnwick."_s);
    EXPECT_EQ(form().statusLine().warning().ink(), Theme::warningInk().resolve());
    EXPECT_FALSE(form().statusLine().upscaledLabel().isVisibleTo(sheet));
    EXPECT_FALSE(form().upscaleButton().isEnabled());
}

} // namespace
} // namespace tarnwick
