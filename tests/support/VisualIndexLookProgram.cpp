// The index controls of visual search over a small real index, to be looked
// at under Xvfb: the index bar, the scope line of the tool tab with its
// menu button, the semantic status line, the tab's empty results state and
// its footer, one above the other. Add "dark" (or "light") for the
// appearance, and a file name ending in ".png" to write a picture of the
// window there and quit; "schedule" opens the bar's schedule popover.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticInstaller.h"
#include "state/AppState.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/visualsearch/IndexBar.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexScopeLine.h"
#include "ui/visualsearch/SemanticStatusLine.h"
#include "ui/visualsearch/SheetFace.h"
#include "ui/visualsearch/TabResultsArea.h"
#include "ui/visualsearch/TabResultsFooter.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

// The objects are built in the order they need each other: index, state, job and indexer, figures,
// commands, installer, then the window. Later ones get references or pointers to earlier ones, and
// leaving main destroys them in reverse, so keep this order when adding one.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool dark = arguments.contains(u"dark"_s);
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
    QString picture;
    // Arguments may come in any order; of several names ending in ".png" the last one counts.
    for (const QString& argument : arguments)
        if (argument.endsWith(u".png"_s))
            picture = argument;

    QTemporaryDir temporary;
    const QString work = temporary.filePath(u"Work"_s);
    // The database lies in the temporary folder and is declared after it, so the index is closed
    // before the folder is removed.
    VisualIndex index(temporary.filePath(u"visual-index.sqlite"_s));
    for (const char* folder : {"Shoot 2024", "Brand"}) {
        const QString path = work + u'/' + QString::fromUtf8(folder);
        QDir().mkpath(path);
        index.addRoot(fileURL(path));
        // Two folders of 620 entries make 1240 assets. Only index records are stored; no frame
        // file is written to disk.
        for (int file = 0; file < 620; ++file) {
            VisualAsset asset;
            asset.path = path + u"/frame%1.png"_s.arg(file);
            asset.mtime = 100;
            asset.width = 400;
            asset.height = 300;
            index.store(asset);
        }
    }
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    // The pane stands in one of the two indexed folders, so the scope line has a current folder
    // that the index covers.
    state.pane(PaneSide::left).activeTab()->navigate(fileURL(work + u"/Brand"_s));

    VisualIndexJob::Services jobServices;
    // The index is the only service set here and for the background indexer below; the others keep
    // their defaults.
    jobServices.index = &index;
    VisualIndexJob job(jobServices);
    BackgroundIndexer::Services backgroundServices;
    backgroundServices.index = &index;
    BackgroundIndexer background(defaults, backgroundServices);
    background.setScheduleEnabled(true);
    // Both callbacks answer null, which leaves the index as the only source the figures are given.
    IndexFigures figures(IndexFigures::Services{&index, [] { return nullptr; }, [] { return nullptr; }});
    IndexCommands::Services services;
    services.index = &index;
    services.job = &job;
    services.background = &background;
    IndexCommands commands(state, nullptr, figures, services);
    SemanticInstaller installer(SemanticModel::base(), index);

    QWidget window;
    window.setWindowTitle(u"Visual search index"_s);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // Resolved after `applyAppearance`, so the colour belongs to the appearance chosen above.
    palette.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(palette);
    auto* column = new QVBoxLayout(&window);
    // No margin at the bottom: with the stretch above it taking the spare height, the footer sits
    // on the window's lower edge.
    column->setContentsMargins(24, 24, 24, 0);
    column->setSpacing(22);
    auto* bar = new IndexBar(commands);
    column->addWidget(bar);
    auto* scope = new IndexScopeLine(commands);
    column->addWidget(scope);
    auto* status = new SemanticStatusLine(figures, job, installer);
    column->addWidget(status);
    column->addWidget(new TabResultsArea(figures));
    column->addStretch(1);
    column->addWidget(new TabResultsFooter(figures, job, installer));
    window.resize(1100, 640);
    window.show();
    // Asked for once the widgets that show the figures exist.
    figures.refreshRoots();
    figures.refreshSemantic();

    // 800 ms lets the window appear first, and comes well before the picture at 2000 ms, so the
    // open popover is in it.
    if (arguments.contains(u"schedule"_s))
        QTimer::singleShot(800, [bar] { bar->scheduleButton().click(); });
    if (!picture.isEmpty()) {
        QTimer::singleShot(2000, [&] {
            QScreen* screen = window.screen();
            // Window 0 is the whole screen. `window.grab()` would leave out a popover that is a
            // window of its own.
            screen->grabWindow(0).save(picture);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
