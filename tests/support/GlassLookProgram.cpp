// The program's window with the glass look's layers laid over it the way
// the window's content will lay them, to be looked at under Xvfb: run with
// a prepared HOME, drive with xdotool, take screenshots. Folders given as
// arguments open in the active pane.
#include "GlassLayers.h"

#include "app/LaunchSequence.h"
#include "app/MainWindow.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QTimer>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    DisplayBoostWatcher::shared().install();
    Typography::start();
    AppState state(Clock::system(), Defaults::standard(), [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    MainWindow window(state);
    test::GlassLayers layers(window);
    window.show();
    LaunchSequence launch(window, [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    QTimer::singleShot(0, &launch, &LaunchSequence::run);
    QList<QUrl> folders;
    for (int i = 1; i < argc; ++i)
        folders.append(fileURL(QByteArray(argv[i])));
    state.opening().openHandedFolders(folders);
    QObject::connect(&ThemeStore::shared(), &ThemeStore::currentChanged, &application,
                     [&state] { Theme::applyAppearance(state.appearanceMode()); });
    return QApplication::exec();
}
