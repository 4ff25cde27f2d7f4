/*
 * Drives the convert tool's output controls over real ConvertSheetModel objects and checks both
 * directions: a click on a tile, option button or slider must reach the model, and a change made
 * on the model must reach the widgets. Each test writes its sources into the temporary folder,
 * lets prepared() build a model whose lookups are done, and then constructs ConvertOutputControls
 * on it. The model is declared before the controls, so it outlives them. Size estimates and
 * conversions run in the background; spinUntil waits for them, and a semaphore holds them where a
 * test has to look at the state in between.
 */
#include "ui/media/convert/ConvertOutputControls.h"

#include "ui/media/convert/ConvertAudioPanel.h"
#include "ui/media/convert/ConvertDocumentPanel.h"
#include "ui/media/convert/ConvertFormatMenuButton.h"
#include "ui/media/convert/ConvertImagePanel.h"
#include "ui/media/convert/ConvertLameHint.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "ui/media/convert/ConvertOptionsSection.h"
#include "ui/media/convert/ConvertTileGrid.h"
#include "ui/media/convert/ConvertVideoPanel.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertNotes.h"
#include "media/convert/VideoEstimate.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/FormatTile.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeSlider.h"

#include "ui/media/convert/ConvertOptionsFixture.h"
#include "support/VideoClips.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QSemaphore>
#include <QTest>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Group = ConvertGroup;
using test::spinUntil;

class ConvertOutputControlsTest : public test::ConvertOptionsTest {
protected:
    // Fills a menu through the button's static fill, so no popup has to open, and flattens it to
    // one string per entry. A separator becomes a dash, so its place can be compared like a
    // title's. With `checked` given, one flag is appended per entry, separators included, so an
    // index into one list fits the other.
    static QStringList menuTexts(ConvertSheetModel& model, QList<bool>* checked = nullptr)
    {
        MenuModel menu;
        ConvertFormatMenuButton::fill(model, menu);
        QStringList texts;
        for (const auto& entry : menu.entries()) {
            texts.append(entry->kind() == MenuEntry::Kind::separator ? u"—"_s : entry->title);
            if (checked)
                checked->append(entry->state == Qt::Checked);
        }
        return texts;
    }

    // Finds a button by its exact text. A missing title is recorded as a failure and gives null; a
    // fatal assertion can't be used here, because those need a function returning void.
    static QAbstractButton* optionButton(AdaptiveChoice& choice, const QString& title)
    {
        for (QAbstractButton* button : choice.buttons()) {
            if (button->text() == title)
                return button;
        }
        ADD_FAILURE() << "no option " << title.toStdString();
        return nullptr;
    }

    // A real clip of one second, 160 by 90 pixels, with sound. Dummy bytes wouldn't do where a
    // test depends on details or sizes read out of the file.
    QUrl clip(const QString& name)
    {
        const QString path = temp / (u"in/"_s + name);
        EXPECT_TRUE(test::makeClip(path, {.size = {160, 90}, .seconds = 1, .sound = true}));
        return fileURL(path);
    }
};

TEST_F(ConvertOutputControlsTest, TheMenuButtonSaysFormatUpToFourChoicesAndListsEveryChoice)
{
    const auto fonts = prepared({file(u"a.ttf"_s), file(u"b.woff"_s)});
    ConvertOutputControls fontControls(*fonts, false, false);
    EXPECT_EQ(fontControls.menuButton().title().text(), u"Format"_s);
    EXPECT_FALSE(fontControls.menuButton().showsChevron());
    QList<bool> checked;
    // An entry reads as its name, a dash and its hint.
    EXPECT_EQ(menuTexts(*fonts, &checked),
              (QStringList{u"TTF / OTF — For apps"_s, u"WOFF2 — For the web"_s, u"WOFF — Older browsers"_s}));
    EXPECT_EQ(checked, (QList<bool>{true, false, false}));

    // prepared() replaces the selection that the host hands out. The font model has already taken
    // its files in, so the two models can live side by side.
    const auto pictures = prepared({picture(u"a.png"_s), picture(u"b.png"_s)});
    ConvertOutputControls pictureControls(*pictures, false, false);
    EXPECT_EQ(pictureControls.menuButton().title().text(), u"Select format"_s);
    EXPECT_TRUE(pictureControls.menuButton().showsChevron());
    // No sections: a flat list, without the format both files already are.
    const QStringList texts = menuTexts(*pictures);
    EXPECT_EQ(texts.first(), u"JPEG — Smaller files"_s);
    EXPECT_FALSE(texts.contains(u"PNG — Lossless"_s));
    EXPECT_FALSE(texts.contains(u"—"_s));
}

TEST_F(ConvertOutputControlsTest, VideoChoicesAreGroupedUnderTheirSectionsWithSeparatorsBetween)
{
    // Has to be there before prepared(), which waits for the search for an encoder to end; the
    // menu is expected to list MP3 audio below.
    install(u"ffmpeg"_s);
    // A clip with sound, its facts read, so every section is offered.
    const QUrl movie = clip(u"a.mkv"_s);
    const auto video = prepared({movie});
    ASSERT_EQ(video->group(), Group::video);
    // settle() doesn't wait for the clip's details, so they are awaited here before the menu is
    // read.
    ASSERT_TRUE(spinUntil([&] { return video->details().contains(movie); }, std::chrono::seconds(30)));
    QList<bool> checked;
    const QStringList texts = menuTexts(*video, &checked);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_NE(texts.first(), u"—"_s);
    // Three separators split the menu into four runs, from the video formats at the top to the
    // subtitles at the end.
    EXPECT_EQ(texts.count(u"—"_s), 3);
    // indexOf gives the first match, so for the dash it is the place of the first separator.
    const auto at = [&](const QString& text) { return texts.indexOf(text); };
    EXPECT_EQ(at(u"MP4 H.264"_s), 0);
    EXPECT_LT(at(u"GIF — 256 colours, no sound — keep it short"_s), at(u"AAC audio"_s));
    EXPECT_LT(at(u"MP3 audio"_s), at(u"PNG frames"_s));
    EXPECT_EQ(at(u"Subtitles SRT — The subtitle tracks of the file"_s), texts.size() - 1);
    // The first separator stands directly above AAC audio, so what comes before it, GIF included,
    // belongs to the first section.
    EXPECT_EQ(at(u"—"_s), at(u"AAC audio"_s) - 1);
    // One check mark for the whole menu, not one for each section.
    EXPECT_EQ(checked.count(true), 1);
    EXPECT_TRUE(checked.at(at(u"MP4 H.264"_s)));
}

TEST_F(ConvertOutputControlsTest, ATileClickPicksItsFormatAndTheCurrentTargetStaysATile)
{
    const auto pictures = prepared({picture(u"a.png"_s), picture(u"b.png"_s)});
    ConvertOutputControls controls(*pictures, false, false);
    show(controls);
    ConvertTileGrid& grid = controls.tileGrid();
    // Two PNGs have more targets than there are tiles; the others are reached through the menu.
    ASSERT_EQ(grid.tiles().size(), 4);
    EXPECT_EQ(grid.tiles().at(0)->toolTip(), u"Smaller files"_s);
    // The tiles share one row of four columns.
    EXPECT_EQ(grid.tiles().at(3)->y(), grid.tiles().at(0)->y());
    // The click has to set the model's format, and the selection mark has to move from tile 0 to
    // tile 1.
    QTest::mouseClick(grid.tiles().at(1), Qt::LeftButton);
    EXPECT_EQ(pictures->imageFormat(), ImageFormat::webp);
    EXPECT_TRUE(grid.tiles().at(1)->isSelected());
    EXPECT_FALSE(grid.tiles().at(0)->isSelected());

    // A target past the fourth tile takes the fourth place.
    pictures->pickImageFormat(ImageFormat::eps);
    // Fetched through tiles() again, so the check holds whether the grid reuses its fourth tile or
    // makes a new one.
    EXPECT_EQ(grid.tiles().at(3)->toolTip(), u"Raster for print"_s);
    EXPECT_TRUE(grid.tiles().at(3)->isSelected());

    // With the first flag set the grid goes from four columns to two, so the tile at index 2
    // begins the second row. Events are processed before looking, so that a pending layout has
    // moved the tiles.
    controls.setLayoutFlags(true, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_GT(grid.tiles().at(2)->y(), grid.tiles().at(0)->y());
}

TEST_F(ConvertOutputControlsTest, PicturesShowTheirNoteAndAQualityOnlyForTargetsThatTakeOne)
{
    // A PNG can carry transparency and a JPEG can't, which is what the note for the JPEG target is
    // about.
    const auto pictures = prepared({picture(u"a.png"_s), file(u"b.jpg"_s, test::solidPicture(8, 8, Qt::blue, "JPEG"))});
    ConvertOutputControls controls(*pictures, false, false);
    show(controls);
    pictures->pickImageFormat(ImageFormat::jpeg);
    ConvertImagePanel* panel = controls.options().imagePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->note().text(), u"transparency is flattened on white"_s);
    // isVisibleTo asks whether the row would show if the controls did. That tells a row hidden on
    // purpose from one whose window just isn't on screen.
    EXPECT_TRUE(panel->qualityRow().isVisibleTo(&controls));
    EXPECT_EQ(panel->qualityLabel().text(), u"90%"_s);
    // Dragging to the start sets the least quality.
    ThemeSlider& slider = panel->slider();
    // x = 0 is the left end of the slider and half the height keeps the press on its middle line.
    // No move is sent: the press alone has to set the value. The model keeps a fraction and the
    // label shows a percentage, so the least value 0.1 reads 10%.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(0, slider.height() / 2));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(0, slider.height() / 2));
    EXPECT_DOUBLE_EQ(pictures->imageOptions().quality, 0.1);
    EXPECT_EQ(panel->qualityLabel().text(), u"10%"_s);

    // TIFF has neither a note nor a quality here, so both rows have to go.
    pictures->pickImageFormat(ImageFormat::tiff);
    EXPECT_FALSE(panel->note().isVisibleTo(&controls));
    EXPECT_FALSE(panel->qualityRow().isVisibleTo(&controls));

    pictures->pickImageFormat(ImageFormat::webp);
    // Once the pictures go into a PDF, the options of the picked format no longer apply, so its
    // note and quality are hidden although WebP is still picked.
    pictures->setImageToPDF(true);
    EXPECT_FALSE(panel->note().isVisibleTo(&controls));
    EXPECT_FALSE(panel->qualityRow().isVisibleTo(&controls));
}

TEST_F(ConvertOutputControlsTest, GifRowsStartANewEstimateRunAndTheOutputRowShowsTheTotal)
{
    // Matroska, so no clip is already the first target and the target
    // stays MP4 H.264 once the sources' details come in.
    const QUrl one = clip(u"one.mkv"_s);
    const QUrl two = clip(u"two.mkv"_s);
    const auto video = prepared({one, two});
    // The real estimate, held until the waiting row has been looked at.
    QSemaphore gate;
    // Counts the estimator's calls. Atomic, because the calls block on the gate while the test
    // goes on, so they run on other threads.
    std::atomic<int> asked = 0;
    // Set before the controls are made, because making the video panel starts the first run. Set
    // later, that run would get past the gate and the count.
    video->estimates().setEstimator([&gate, &asked](const QUrl& file, MediaConvert::VideoFormat format,
                                                    MediaConvert::VideoSize size, const MediaConvert::GIFOptions& gif) {
        ++asked;
        // Acquiring and releasing at once turns the semaphore into a gate. The test's single
        // release lets one call through, which hands the permit on to the next, so the later runs
        // pass without another release.
        gate.acquire();
        gate.release();
        return MediaConvert::estimateVideoSize(file, format, size, gif);
    });
    ConvertOutputControls controls(*video, false, false);
    ConvertVideoPanel* panel = controls.options().videoPanel();
    ASSERT_NE(panel, nullptr);
    // Made, the panel sizes the files straight away.
    EXPECT_TRUE(video->estimates().estimating());
    EXPECT_TRUE(panel->spinning());
    EXPECT_EQ(panel->outputText().text(), u"estimating…"_s);
    show(controls);
    gate.release();
    // The target is still MP4 H.264, so the frame rate and the note that belong to GIF stay
    // hidden.
    EXPECT_FALSE(panel->frameRateRow().isVisibleTo(&controls));
    EXPECT_FALSE(panel->note().isVisibleTo(&controls));
    ASSERT_TRUE(spinUntil([&] { return !video->estimates().estimating(); }, std::chrono::seconds(60)));
    const qint64 total = video->estimates().total({one, two});
    ASSERT_GT(total, 0);
    // Compared with the text made from the model's own total rather than a fixed size, since the
    // size depends on how the clip was encoded.
    EXPECT_EQ(panel->outputText().text(), ConvertNotes::totalText(total));
    EXPECT_FALSE(panel->spinning());

    // Each change sizes both files again.
    const auto anotherRun = [&](int runs) {
        // `runs` counts from the start of the test, the panel's first run included. Two files make
        // two calls a run, so the waits are for 4, 6 and 8 calls. The end of estimating is awaited
        // too, because a call is counted when it begins, not when its size is there.
        return spinUntil([&] { return asked == 2 * runs && !video->estimates().estimating(); },
                         std::chrono::seconds(60));
    };
    EXPECT_EQ(asked, 2);
    // The rows and the note are checked right after this, without a turn of the event loop, so
    // they have to follow the model's change at once.
    video->setVideoFormat(MediaConvert::VideoFormat::gif);
    EXPECT_TRUE(panel->frameRateRow().isVisibleTo(&controls));
    EXPECT_TRUE(panel->scaleRow().isVisibleTo(&controls));
    EXPECT_EQ(panel->note().text(), u"256 colours, no sound — keep it short"_s);
    ASSERT_TRUE(anotherRun(2));

    QAbstractButton* fastest = optionButton(panel->frameRateChoice(), u"24 fps"_s);
    ASSERT_NE(fastest, nullptr);
    QTest::mouseClick(fastest, Qt::LeftButton);
    EXPECT_EQ(video->gif().fps, 24);
    ASSERT_TRUE(anotherRun(3));

    QAbstractButton* quarter = optionButton(panel->scaleChoice(), u"25%"_s);
    ASSERT_NE(quarter, nullptr);
    QTest::mouseClick(quarter, Qt::LeftButton);
    // 25% is kept as the fraction 0.25, which a double holds exactly, so a plain comparison is
    // enough.
    EXPECT_EQ(video->gif().scale, 0.25);
    ASSERT_TRUE(anotherRun(4));
    EXPECT_GT(video->estimates().total({one, two}), 0);
}

TEST_F(ConvertOutputControlsTest, AVideoGroupWithNothingToSizeShowsADash)
{
    // The name puts the file in the video group, but its content is no movie, so the estimate
    // finds no size to show.
    const auto video = prepared({file(u"broken.mp4"_s, "not a movie")});
    ConvertOutputControls controls(*video, false, false);
    ConvertVideoPanel* panel = controls.options().videoPanel();
    ASSERT_NE(panel, nullptr);
    // The dash belongs to a finished run. While the run that the panel started is still going, the
    // row would read as estimating.
    ASSERT_TRUE(spinUntil([&] { return !video->estimates().estimating(); }, std::chrono::seconds(30)));
    EXPECT_EQ(panel->outputText().text(), u"—"_s);
    EXPECT_FALSE(panel->spinning());
}

TEST_F(ConvertOutputControlsTest, SoundsShowTheirSourcesTheRowOfTheTargetAndTheLameHint)
{
    // One MP3 and two WAVs: the note names each type once. The tools folder is empty, so no MP3
    // encoder is found.
    const auto sounds = prepared({file(u"a.mp3"_s), file(u"b.wav"_s), file(u"c.wav"_s)});
    ASSERT_FALSE(sounds->canEncodeMP3());
    ConvertOutputControls controls(*sounds, false, false);
    show(controls);
    sounds->setAudioFormat(MediaConvert::AudioFormat::aac);
    ConvertAudioPanel* panel = controls.options().audioPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->note().text(), u"From MP3, WAV · Up to 48 kHz and 8 channels — higher rates are converted"_s);
    // AAC takes a bit rate and FLAC a bit depth, so the two rows take turns as the target changes.
    EXPECT_TRUE(panel->bitrateRow().isVisibleTo(&controls));
    EXPECT_FALSE(panel->depthRow().isVisibleTo(&controls));
    QTest::mouseClick(optionButton(panel->bitrateChoice(), u"320 kbit/s"_s), Qt::LeftButton);
    // The button speaks of kbit/s while the option holds bit/s, so 320 becomes 320000.
    EXPECT_EQ(sounds->audioOptions().bitrate, 320000);

    // No encoder: only the distribution's package is offered, also while
    // the program coming to the front has the encoder looked for again.
    EXPECT_TRUE(panel->lameHint().isVisibleTo(&controls));
    // Emits the application's own signal to act out the program coming to the front. The hint is
    // checked before the event loop turns and again after the renewed search has ended, so one
    // that hides itself for the length of the search would be noticed.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(panel->lameHint().isVisibleTo(&controls));
    settle(*sounds);
    EXPECT_TRUE(panel->lameHint().isVisibleTo(&controls));
    EXPECT_EQ(panel->lameHint().command().command(), u"sudo apt install lame"_s);
    EXPECT_EQ(panel->lameHint().command().title(), u"Install LAME"_s);

    sounds->setAudioFormat(MediaConvert::AudioFormat::flac);
    EXPECT_EQ(panel->note().text(), u"From MP3, WAV"_s);
    EXPECT_FALSE(panel->bitrateRow().isVisibleTo(&controls));
    EXPECT_TRUE(panel->depthRow().isVisibleTo(&controls));
    QStringList depths;
    for (const QAbstractButton* button : panel->depthChoice().buttons())
        depths.append(button->text());
    EXPECT_EQ(depths, (QStringList{u"Same as source"_s, u"16-bit"_s, u"24-bit"_s}));
    // Index 2 is 24-bit, as the list compared just above shows.
    QTest::mouseClick(panel->depthChoice().buttons().at(2), Qt::LeftButton);
    EXPECT_EQ(sounds->audioOptions().depth, MediaConvert::AudioDepth::bits24);
}

TEST_F(ConvertOutputControlsTest, WithFfmpegAndNoLameTheHintStaysAway)
{
    install(u"ffmpeg"_s);
    const auto sounds = prepared({file(u"a.wav"_s)});
    ASSERT_TRUE(sounds->canEncodeMP3());
    ConvertOutputControls controls(*sounds, false, false);
    show(controls);
    ASSERT_NE(controls.options().audioPanel(), nullptr);
    EXPECT_FALSE(controls.options().audioPanel()->lameHint().isVisibleTo(&controls));
}

TEST_F(ConvertOutputControlsTest, DocumentsWithoutACommonTargetShowOnlyTheMessage)
{
    // The two files have no target in common. The grid then stays empty, and the message takes the
    // place of the note and the resolution row.
    const auto apart = prepared({file(u"a.pdf"_s, "%PDF-1.4"), file(u"b.pages"_s)});
    ConvertOutputControls controls(*apart, false, false);
    show(controls);
    ConvertDocumentPanel* panel = controls.options().documentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->noCommonFormat().isVisibleTo(&controls));
    EXPECT_EQ(panel->noCommonFormat().ink(), Theme::danger());
    EXPECT_FALSE(panel->note().isVisibleTo(&controls));
    EXPECT_FALSE(panel->dpiRow().isVisibleTo(&controls));
    EXPECT_TRUE(controls.tileGrid().tiles().isEmpty());

    // The PDF alone has targets again, so the same panel type now shows the note and the
    // resolution and hides the message.
    const auto slides = prepared({file(u"a.pdf"_s, "%PDF-1.4")});
    ConvertOutputControls slideControls(*slides, false, false);
    show(slideControls);
    slides->setDocumentFormat(DocumentConvert::Format::png);
    ConvertDocumentPanel* pages = slideControls.options().documentPanel();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->noCommonFormat().isVisibleTo(&slideControls));
    EXPECT_EQ(pages->note().text(), u"One image per page, as the default viewer shows it"_s);
    EXPECT_TRUE(pages->dpiRow().isVisibleTo(&slideControls));
    QTest::mouseClick(optionButton(pages->dpiChoice(), u"300"_s), Qt::LeftButton);
    EXPECT_EQ(slides->documentDPI(), 300);
}

TEST_F(ConvertOutputControlsTest, GroupsWithoutOptionsShowTheirNotes)
{
    const auto fonts = prepared({file(u"a.woff2"_s), file(u"b.otf"_s)});
    ConvertOutputControls controls(*fonts, false, false);
    // One source is a WOFF2 already, so the note counts it as skipped. With WOFF as the target
    // neither source matches, and the count goes away.
    fonts->setFontFormat(FontConvert::Format::woff2);
    ASSERT_NE(controls.options().groupNote(), nullptr);
    EXPECT_EQ(controls.options().groupNote()->text(),
              u"For the web — smallest, every current browser · 1 already WOFF2, skipped"_s);
    fonts->setFontFormat(FontConvert::Format::woff);
    EXPECT_EQ(controls.options().groupNote()->text(), u"For the web — older browsers"_s);

    const auto subtitles = prepared({file(u"a.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\nHi\n")});
    ConvertOutputControls subtitleControls(*subtitles, false, false);
    // No target is set first: the subtitles' note has to be there as soon as the controls are
    // made.
    ASSERT_NE(subtitleControls.options().groupNote(), nullptr);
    EXPECT_EQ(subtitleControls.options().groupNote()->note(), ConvertNotes::subtitlesNote());
}

TEST_F(ConvertOutputControlsTest, NothingReactsWhileTheJobRuns)
{
    QSemaphore gate;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    // A copy of the standard converter, taken before the member is replaced. Without it the
    // wrapper would have nothing but itself to call.
    const auto convert = engines.image;
    // Each picture has to take a permit before it is converted. The gate starts with none, so the
    // job stays running for as long as the test looks at the locked controls.
    engines.image = [&gate, convert](const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder,
                                     double quality, const ConversionJob::Cancel& cancel) {
        gate.acquire();
        return convert(file, format, folder, quality, cancel);
    };
    const auto pictures = prepared({picture(u"a.png"_s), picture(u"b.png"_s)}, engines);
    pictures->pickImageFormat(ImageFormat::jpeg);
    ConvertOutputControls controls(*pictures, false, false);
    show(controls);
    pictures->convert();
    // convert() has to have the job running by the time it returns, so there is no wait here.
    ASSERT_TRUE(pictures->job().running());
    EXPECT_FALSE(controls.menuButton().isEnabled());
    for (FormatTile* tile : controls.tileGrid().tiles())
        EXPECT_FALSE(tile->isEnabled());
    ConvertImagePanel* panel = controls.options().imagePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->slider().isEnabled());
    // The note stays.
    EXPECT_TRUE(panel->qualityRow().isVisibleTo(&controls));
    // With two PNGs tile 1 is WebP, so a click that got through would change the format.
    QTest::mouseClick(controls.tileGrid().tiles().at(1), Qt::LeftButton);
    EXPECT_EQ(pictures->imageFormat(), ImageFormat::jpeg);

    // One permit for each of the two pictures; with fewer, the job would go on waiting in the
    // converter.
    gate.release(2);
    ASSERT_TRUE(spinUntil([&] { return !pictures->job().running(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(controls.menuButton().isEnabled());
    EXPECT_TRUE(controls.tileGrid().tiles().at(1)->isEnabled());
    EXPECT_TRUE(panel->slider().isEnabled());
}

} // namespace
} // namespace tarnwick
