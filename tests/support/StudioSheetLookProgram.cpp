// The studio sheet over a screen recording with clicks, a camera and a
// microphone track, to be looked at under Xvfb. Run with "dark" (or
// "light"), "tab" (or "sheet") and the PNG to write; it writes the page
// once the recording has opened, with a cut and a zoom switched off, and
// quits. A fourth argument, "end", shows the end of the page (the
// background and export cards over the footer) with, as a fifth, the
// background "colour" or "picture", or the export "exporting" or "done",
// and as a sixth a theme style ("mono", "teenage" ...) to draw it in.
#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioModel.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/studio/StudioSheet.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabView.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const bool inTab = arguments.value(2) == u"tab"_s;
    const QString output = arguments.value(3, u"studio-sheet.png"_s);
    const bool atEnd = arguments.value(4) == u"end"_s;
    const QString part = arguments.value(5);
    for (const ThemeSpec& theme : ThemeSpec::builtIns())
        if (theme.style.rawValue() == arguments.value(6)) {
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
    CursorTrack track;
    track.points = {{0, 0.2, 0.2, 0}, {20, 0.8, 0.7, 0}};
    track.clicks = {{3, 0.3, 0.3, -1}, {9, 0.5, 0.5, -1}, {15, 0.7, 0.6, -1}};
    track.audioTracks = QStringList{u"mic"_s};
    track.cursorSeparate = true;
    track.save(url, StudioModel::tracksFolder());

    Defaults defaults(temp / u"defaults.json"_s);
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(fileURL(folder));

    QWidget* shown = nullptr;
    StudioSheet* sheet = nullptr;
    if (inTab) {
        state.toolTabs().openToolTab(ToolTab::Kind::studio, QList<QUrl>{url}, PaneSide::left);
        shown = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        // A pane of the program's default window (1280 × 780).
        shown->resize(640, 740);
    } else {
        state.pane(PaneSide::left).activeTab()->selectWhenLoaded(url.fileName());
        QElapsedTimer listing;
        listing.start();
        while (listing.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        sheet = new StudioSheet(state, nullptr);
        shown = sheet;
    }
    shown->show();
    QTimer::singleShot(2500, [&] {
        if (!sheet)
            sheet = shown->findChild<StudioSheet*>();
        StudioModel& model = sheet->model();
        StudioStyle style = model.style();
        style.cuts = {{11, 12.5}};
        model.setStyle(style);
        if (!model.allZooms().isEmpty())
            model.toggleZoom(model.allZooms().last());
        model.seek(6);
        StudioStyle look = model.style();
        if (part == u"colour"_s) {
            look.background = StudioStyle::Background::color;
        } else if (part == u"picture"_s) {
            look.background = StudioStyle::Background::image;
            look.imagePath = folder + u"/holiday-photo-with-a-very-long-name-from-the-summer-of-last-year.png"_s;
        }
        model.setStyle(look);
        if (part == u"exporting"_s) {
            model.setPhase(StudioModel::Phase::exporting());
            model.setProgress(0.42);
        } else if (part == u"done"_s) {
            model.setPhase(StudioModel::Phase::done(fileURL(folder + u"/Screen Recording Studio.mp4"_s)));
        }
    });
    QTimer::singleShot(4000, [&] {
        if (atEnd) {
            QScrollBar* bar = sheet->scaffold().scrollArea().verticalScrollBar();
            bar->setValue(bar->maximum());
        }
    });
    QTimer::singleShot(5000, [&] {
        shown->grab().save(output);
        application.quit();
    });
    const int status = application.exec();
    delete shown;
    return status;
}
