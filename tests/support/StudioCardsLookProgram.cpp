// The studio sheet's look cards (frame, zoom, camera, sound, cursor) over
// a screen recording with clicks, a camera, both sound tracks and the
// pointer recorded apart, to be looked at under Xvfb. Run with "dark" (or
// "light"), a theme style ("classic", "bauhaus", "mono", "instrument",
// "teenage"), a PNG path prefix and optionally "plain" (a video from
// elsewhere: no track, no camera); it writes <prefix>-column.png (the
// whole column of cards at the sheet's width) and <prefix>-sheet.png (the
// 820 × 760 sheet scrolled to its end), then quits.
#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioModel.h"
#include "capture/studio/StudioSideFile.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/studio/StudioSheet.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"
#include "support/StudioLookSheet.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const QString styleName = arguments.value(2, u"classic"_s);
    const QString prefix = arguments.value(3, u"studio-cards"_s);
    const bool plain = arguments.value(4) == u"plain"_s;
    for (const ThemeSpec& theme : ThemeSpec::builtIns())
        if (theme.style.rawValue() == styleName) {
            ThemeStore::shared().select(theme);
            break;
        }

    test::TempHome home;
    test::TempFolder temp;
    const QString folder = temp.folder(u"Recordings"_s);
    const QString recording = folder + u"/Screen Recording.mov"_s;
    test::makeWithFfmpeg(recording, {"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=20", "-c:v", "libx264",
                                     "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    const QUrl url = fileURL(recording);
    if (!plain) {
        const QString camera = StudioSideFile::path(url, StudioModel::tracksFolder(), u".camera.mov"_s);
        CursorTrack track;
        track.points = {{0, 0.2, 0.2, 0}, {20, 0.8, 0.7, 0}};
        track.clicks = {{3, 0.3, 0.3, -1}, {9, 0.5, 0.5, -1}, {15, 0.7, 0.6, -1}};
        track.audioTracks = QStringList{u"system"_s, u"mic"_s};
        track.cursorSeparate = true;
        track.cameraOffset = 0;
        track.save(url, StudioModel::tracksFolder());
        test::makeWithFfmpeg(camera, {"-f", "lavfi", "-i", "color=red:s=320x320:r=30:d=20", "-c:v", "libx264",
                                      "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }

    Defaults defaults(temp / u"defaults.json"_s);
    AppState state(Clock::system(), defaults);
    StudioSheet* sheet = test::showStudioOn(state, folder, url.fileName());
    QTimer::singleShot(3000, [&] {
        StudioModel& model = sheet->model();
        if (!model.allZooms().isEmpty())
            model.toggleZoom(model.allZooms().last());
    });
    QTimer::singleShot(5000, [&] {
        QScrollArea& scroll = sheet->scaffold().scrollArea();
        scroll.widget()->grab().save(prefix + u"-column.png"_s);
        scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    });
    QTimer::singleShot(5600, [&] {
        sheet->grab().save(prefix + u"-sheet.png"_s);
        application.quit();
    });
    const int status = application.exec();
    delete sheet;
    return status;
}
