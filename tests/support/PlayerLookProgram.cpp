// The sequence player window over two made sequences, compared by a wipe
// or by their difference with the HUD, a probe and the histogram shown, to
// be looked at. Run with "dark" (or "light"), then "wipe", "difference" or
// "keys" (Right five times, Up twice and "r" pressed on the canvas), then
// the PNG to write; it writes the window there and quits.
#include "core/theme/AppearanceMode.h"
#include "media/player/SequencePlayer.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/player/FrameCanvas.h"
#include "ui/player/PlayerView.h"
#include "ui/player/PlayerWindow.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

QString sequence(const QTemporaryDir& temporary, const QString& name, const QString& source)
{
    QDir().mkpath(temporary.filePath(name));
    test::makeWithFfmpeg(temporary.filePath(name + u"/plate_%04d.png"_s),
                         {u"-f"_s, u"lavfi"_s, u"-i"_s, source, u"-frames:v"_s, u"24"_s, u"-start_number"_s,
                          u"1001"_s});
    return temporary.filePath(name + u"/plate_1001.png"_s);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("wipe");
    const QString output = argc > 3 ? QString::fromLocal8Bit(argv[3]) : u"player.png"_s;
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString a = sequence(temporary, u"comp_v002"_s, u"testsrc2=s=960x540:r=24"_s);
    const QString b = sequence(temporary, u"comp_v001"_s, u"testsrc2=s=960x540:r=24,hue=h=40:s=0.7"_s);

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    PlayerWindow player;
    player.open(QUrl::fromLocalFile(a), state);
    PlayerView& view = *player.view();
    SequencePlayer& model = *player.player();
    if (mode != "keys") {
        model.setSequenceB(ImageSequence(QUrl::fromLocalFile(b)));
        model.setCompare(mode == "difference" ? SequencePlayer::Compare::difference : SequencePlayer::Compare::wipe);
        model.setWipe(0.4);
        model.setShowHistogram(true);
        model.invalidateCache();
        model.prefetch();
    }
    QTimer::singleShot(2500, [&] {
        if (mode == "keys") {
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(&view.canvas(), Qt::Key_Right);
            QTest::keyClick(&view.canvas(), Qt::Key_Up);
            QTest::keyClick(&view.canvas(), Qt::Key_Up);
            QTest::keyClick(&view.canvas(), Qt::Key_R);
        }
        view.updateProbe(QPoint(300, 200));
    });
    QTimer::singleShot(5000, [&] {
        player.window()->grab().save(output);
        QApplication::quit();
    });
    return QApplication::exec();
}
