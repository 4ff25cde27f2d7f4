/*
 * Selects audio files in a pane and checks what the preview beside it becomes: a player, a failure
 * message, or another kind of preview once the selection moves on. The kind is there as soon as
 * the selection settles, while opening the sound takes longer, so the tests wait until the player
 * either has its slider or has failed. Files are made on the spot, a tone with ffmpeg and two
 * broken ones by hand.
 */
#include "ui/preview/PreviewSplitView.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "ui/PaneFixture.h"
#include "ui/kit/AudioPreview.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/FolderSummary.h"
#include "ui/preview/PreviewPanel.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {
namespace {

class AudioInPreviewPanelTest : public PaneWidgetTest {
protected:
    PreviewSplitView& split(TabModel& tab)
    {
        // The window is the parent and deletes the view, so a test holds just a reference.
        auto* view = new PreviewSplitView(state(), PaneSide::left, &window);
        view->setGeometry(0, 0, 1200, 500);
        view->setTab(&tab, 16);
        showWindow(1200, 500);
        return *view;
    }
};

TEST_F(AudioInPreviewPanelTest, AnAudioFileIsPlayedAndAnotherSelectionDropsThePlayer)
{
    temp.folder("work");
    ASSERT_TRUE(makeWithFfmpeg(temp / "work/tone.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"}));
    temp.file("work/notes.html", "words");
    temp.folder("work/Takes.wav");
    TabModel& tab = list(PaneSide::left, "work", {"tone.wav"});
    PreviewSplitView& view = split(tab);

    ASSERT_EQ(view.panel().kind(), PreviewPanel::Kind::audio);
    // A QPointer turns null when its object is destroyed, which is how the test sees the player
    // go.
    QPointer<AudioPreview> preview = qobject_cast<AudioPreview*>(view.panel().content());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->url(), url("work/tone.wav"));
    ASSERT_TRUE(test::spinUntil([&] { return preview->slider() || preview->hasFailed(); }));
    ASSERT_FALSE(preview->hasFailed());
    // The tone lasts 2 seconds, so the slider's range ends at 2.0, give or take 0.05.
    EXPECT_NEAR(preview->slider()->upper(), 2.0, 0.05);

    tab.setSelection({url("work/notes.html")});
    settle();
    EXPECT_EQ(view.panel().kind(), PreviewPanel::Kind::quickLook);
    // Objects given to deleteLater go only when their event is delivered; this delivers it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()) << "gone with its player";

    tab.setSelection({url("work/Takes.wav")});
    settle();
    EXPECT_EQ(view.panel().kind(), PreviewPanel::Kind::folder) << "a folder is summed up whatever its name";
}

TEST_F(AudioInPreviewPanelTest, AFileThePlayerRefusesShowsTheFailure)
{
    // The signature is that of FLAC, the rest is filler that holds no stream.
    temp.file("work/broken.flac", QByteArray("fLaC") + QByteArray(2048, '\x5a'));
    // An interrupted download: the length of the file in zeros.
    temp.file("work/download.mp3");
    // truncate lengthens the empty file to 32 << 20, or 33,554,432 bytes, which read as zeros.
    ASSERT_EQ(::truncate(QFile::encodeName(temp / "work/download.mp3").constData(), 32 << 20), 0);
    TabModel& tab = list(PaneSide::left, "work", {"broken.flac"});
    PreviewSplitView& view = split(tab);
    for (const char* name : {"broken.flac", "download.mp3"}) {
        tab.setSelection({url(QStringLiteral("work/") + QString::fromUtf8(name))});
        settle();
        ASSERT_EQ(view.panel().kind(), PreviewPanel::Kind::audio) << name;
        auto* preview = qobject_cast<AudioPreview*>(view.panel().content());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(test::spinUntil([&] { return preview->slider() || preview->hasFailed(); })) << name;
        EXPECT_TRUE(preview->hasFailed()) << name;
        EXPECT_TRUE(preview->failure().isVisible()) << name;
        EXPECT_EQ(preview->failure().text(), QStringLiteral("This computer can't play this file.")) << name;
        EXPECT_EQ(preview->slider(), nullptr) << name;
    }
}

} // namespace
} // namespace tarnwick::test
