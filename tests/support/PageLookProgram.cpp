// The program's window where, some seconds after it started, the left pane
// shows a document, to be looked at under Xvfb: the web engine comes in
// only then. Arguments: the document, then "light" or "dark".
#include "app/LaunchSequence.h"
#include "app/MainWindow.h"
#include "core/panes/PaneModel.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    // As the program does: the shared context is made with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    DisplayBoostWatcher::shared().install();
    Typography::start();
    AppState state(Clock::system(), Defaults::standard(), [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    state.setAppearanceMode(QByteArray(argv[2]) == "dark" ? AppearanceMode::dark : AppearanceMode::light);
    MainWindow window(state);
    window.show();
    LaunchSequence launch(window, [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    QTimer::singleShot(0, &launch, &LaunchSequence::run);
    const QUrl document = fileURL(QByteArray(argv[1]));
    state.opening().openHandedFolders({fileURL(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath())});
    QTimer::singleShot(3000, &window, [&state, document] {
        state.left().setPage(PanePage{document, QStringLiteral("Brief")});
    });
    return QApplication::exec();
}
