// The record bar and the recorder panel in each of its phases, light or
// dark, in the classic, instrument and teenage styles, each over a strip of
// desktop and saved as a PNG to be looked at. Run under Xvfb:
//     xvfb-run -a -s "-screen 0 1440x900x24" tarnwick-record-controls-look FOLDER light|dark
#include "capture/recorder/RecordingOptions.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "ui/recorder/RecordBarView.h"
#include "ui/recorder/RecorderPanelView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

// The view drawn over a desktop-like ground, so that its edge shows.
QImage over(QWidget& view, bool dark)
{
    // The wait runs the event loop, so the view is laid out and painted before it is grabbed.
    view.show();
    QTest::qWait(150);
    const QImage drawn = view.grab().toImage();
    // The ground is 40 pixels larger each way and the view is drawn at (20, 20), leaving a margin
    // of 20 on every side: a grab of 300 by 60 becomes a picture of 340 by 100.
    QImage ground(drawn.size() + QSize(40, 40), QImage::Format_ARGB32);
    ground.fill(dark ? QColor(30, 32, 36) : QColor(236, 238, 242));
    QPainter painter(&ground);
    painter.drawImage(20, 20, drawn);
    return ground;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Anything but the exact word "dark" gives the light look.
    const bool dark = QByteArray(argv[2]) == "dark";
    Typography::start();
    Theme::setDark(dark);
    // The settings live in a temporary folder, so the options set below are not written to the
    // user's own. It is declared before the objects that use it and so outlives them.
    QTemporaryDir store;
    Defaults defaults(store.filePath(QStringLiteral("defaults.json")));
    RecordingOptions options(defaults);
    options.setFlag(RecordingOptions::Flag::microphone, true);
    options.setFlag(RecordingOptions::Flag::camera, false);
    CaptureDevices devices;
    // Fixed device lists stand in for the machine's own, so the pictures do not depend on what is
    // plugged in.
    devices.microphones = [] {
        return QList<CaptureDevices::Device>{{QStringLiteral("a"), QStringLiteral("Desk microphone")},
                                              {QStringLiteral("b"), QStringLiteral("Headset")}};
    };
    devices.cameras = [] { return QList<CaptureDevices::Device>{}; };
    ScreenRecorder recorder;
    recorder.microphone = true;
    const RecorderArea area = RecorderArea::ofRegion(QRectF(100, 100, 1280, 720));
    const ThemeSpec base = ThemeStore::shared().current();
    const QString shade = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // Each style yields one bar and three panels, so a run writes 12 pictures. Only the style
    // differs from the theme in use at the start. It is selected before the views are built, so
    // that they are created under it.
    for (const ThemeStyle::Value style : {ThemeStyle::classic, ThemeStyle::instrument, ThemeStyle::teenage}) {
        ThemeSpec theme = base;
        theme.style = style;
        ThemeStore::shared().select(theme);
        const QString name = ThemeStyle(style).rawValue() + u'-' + shade;
        // The callbacks do nothing, because the bar is only drawn here and never operated.
        RecordBarView bar(RecordMode::region, options, devices, [](RecordMode) {}, [] {});
        over(bar, dark).save(folder.filePath(QStringLiteral("bar-%1.png").arg(name)));
        const struct {
            ScreenRecorder::Phase phase;
            const char* title;
        } phases[] = {{ScreenRecorder::Phase::inCountdown(3), "countdown"},
                      {ScreenRecorder::Phase::of(ScreenRecorder::Phase::recording), "recording"},
                      {ScreenRecorder::Phase::of(ScreenRecorder::Phase::saving), "saving"}};
        for (const auto& shown : phases) {
            // One recorder serves all the panels. Its phase is set before the panel is made, so
            // each new panel starts out in the phase to be shown.
            recorder.setPhase(shown.phase);
            RecorderPanelView panel(recorder, area, Clock::system());
            over(panel, dark).save(folder.filePath(QStringLiteral("panel-%1-%2.png").arg(QLatin1String(shown.title), name)));
        }
    }
    return 0;
}
