// The sidebar's rows in a window of their own beside the program's main
// window, until the sidebar takes its place in it: the favourites with
// their strips and drop row, the volumes and the system places, with the
// current-folder highlight following the main window's active pane. Run
// under Xvfb with a prepared HOME, drive with xdotool, take screenshots.
// "--light" or "--dark" sets the appearance; folders given as arguments
// become the favourites.
#include "app/LaunchSequence.h"
#include "app/MainWindow.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/PlacesSection.h"
#include "ui/sidebar/SidebarCurrentTracker.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;

namespace {

// The sidebar's fill behind the sections, 10 points apart.
class SidebarColumn : public QWidget {
public:
    explicit SidebarColumn(AppState& state)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 12, 0, 12);
        column->setSpacing(10);
        column->addWidget(new FavoritesSection(state, this));
        column->addWidget(new PlacesSection(state, PlacesSection::Kind::volumes, this));
        column->addWidget(new PlacesSection(state, PlacesSection::Kind::system, this));
        column->addStretch();
        new SidebarCurrentTracker(state, this);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::sidebarFill().resolve()); }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    DisplayBoostWatcher::shared().install();
    Typography::start();
    AppState state(Clock::system(), Defaults::standard(), [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    QList<QUrl> favorites;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--light" || argument == "--dark")
            state.setAppearanceMode(argument == "--light" ? AppearanceMode::light : AppearanceMode::dark);
        else
            favorites.append(fileURL(argument));
    }
    if (!favorites.isEmpty())
        state.setFavorites(favorites);
    MainWindow window(state);
    window.setGeometry(300, 0, 1280, 900);
    window.show();
    SidebarColumn sidebar(state);
    sidebar.setWindowTitle(QStringLiteral("Sidebar"));
    sidebar.setGeometry(0, 0, 290, 900);
    sidebar.show();
    LaunchSequence launch(window, [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    QTimer::singleShot(0, &launch, &LaunchSequence::run);
    QObject::connect(&ThemeStore::shared(), &ThemeStore::currentChanged, &application,
                     [&state] { Theme::applyAppearance(state.appearanceMode()); });
    return QApplication::exec();
}
