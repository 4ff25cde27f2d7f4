// The studio's player view over a model with a 4:3 recording with sound
// open in the default look, in a window of the preview's size, to be
// looked at. Run with "dark" (or "light"), the PNG to write and, to see
// the preview while its sound is still being made, "early"; it writes the
// window there (late: once the sound has had time to be made) and quits.
#include "capture/studio/StudioModel.h"
#include "core/theme/AppearanceMode.h"
#include "ui/studio/StudioPlayerView.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"studio-player.png"_s;
    const bool early = argc > 3 && QByteArray(argv[3]) == "early";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString recording = temporary.filePath(u"recording.mp4"_s);
    test::makeWithFfmpeg(recording, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=s=640x480:r=30:d=4"_s, u"-f"_s,
                                     u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=4"_s, u"-c:v"_s, u"libx264"_s,
                                     u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, u"-shortest"_s});
    const QUrl url = QUrl::fromLocalFile(recording);

    StudioModel model;
    model.setUrl(url);
    model.setProject(StudioRender::Project::open(url, QUrl::fromLocalFile(temporary.filePath(u"tracks"_s))));
    StudioStyle style;
    style.aspect = StudioStyle::Aspect::wide;
    style.cuts = {{1.0, 1.5}};
    model.setStyle(style);
    model.rebuildPreview();

    QWidget window;
    window.resize(820, 560);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* view = new StudioPlayerView(&model.player(), &window);
    layout->addWidget(view);
    window.show();

    if (early) {
        // Shown as soon as the first frame is, before the mix can be done.
        QObject::connect(&model.player(), &StudioPreviewPlayer::frameChanged, &window, [&] {
            window.grab().save(output);
            QApplication::quit();
        });
        return QApplication::exec();
    }
    QTimer::singleShot(1500, [&] { model.seek(2.2); });
    QTimer::singleShot(4000, [&] {
        window.grab().save(output);
        QApplication::quit();
    });
    return QApplication::exec();
}
