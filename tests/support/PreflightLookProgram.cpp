// The preflight as the window's sheet (in an 800-wide window, two
// pictures selected) and as a tool tab at the program's default window
// size (a video and a picture), each grabbed once its check has ended into
// "<name>-sheet.png" and "<name>-tab.png" (and the tab scrolled to its
// issue cards, "<name>-tab-issues.png"), to be looked at under Xvfb. Run
// with "dark" after the name for the dark appearance.
#include "checks/preflight/PreflightSheetState.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "support/LookWindow.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Waits for ffmpeg to end, so a picture or video is complete on disk before the folder is opened
// and listed. `-y` lets it overwrite without asking, which matters because nobody is there to
// answer.
void ffmpeg(const QStringList& arguments)
{
    QProcess::execute(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s} + arguments);
}


} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    // Set before `Defaults` and `AppState` are built, so that what they look up under
    // XDG_DATA_HOME lies in the temporary folder.
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    const QString folder = temporary.filePath(u"Deliveries"_s);
    QDir().mkpath(folder);
    // The clip holds 2 seconds at 25 fps, 50 frames, although its name speaks of 30 seconds; the
    // picture size in the name does match.
    ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=25:duration=2"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"sine=sample_rate=48000:duration=2"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s,
            u"aac"_s, folder + u"/Spot_Autumn_30s_1280x720.mp4"_s});
    ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1200x800"_s, u"-frames:v"_s, u"1"_s,
            folder + u"/Poster A2.png"_s});
    ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=steelblue:s=800x600"_s, u"-frames:v"_s, u"1"_s,
            folder + u"/Cover.png"_s});
    const auto at = [&folder](const QString& name) { return QUrl::fromLocalFile(folder + u'/' + name); };

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(QUrl::fromLocalFile(folder));

    QWidget* sheetWindow = test::lookWindow(800, 780);
    QWidget* tabWindow = test::lookWindow(1280, 780);
    PreflightSheet* sheet = nullptr;
    PreflightSheet* page = nullptr;
    // The selection has to be in place before the sheet is built, as the sheet is handed only the
    // state and no files. The tool tab gets its files as an argument instead.
    const auto build = [&] {
        tab.setSelection({at(u"Poster A2.png"_s), at(u"Cover.png"_s)});
        sheet = new PreflightSheet(state, nullptr);
        sheetWindow->layout()->addWidget(sheet);
        sheetWindow->layout()->setAlignment(sheet, Qt::AlignHCenter | Qt::AlignTop);
        sheetWindow->show();
        state.toolTabs().openToolTab(ToolTab::Kind::preflight,
                                     QList<QUrl>{at(u"Spot_Autumn_30s_1280x720.mp4"_s), at(u"Cover.png"_s)},
                                     PaneSide::left);
        // Asks for the active tab again, since `tab` still refers to the folder's tab and not to
        // the one just opened.
        auto* host = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        tabWindow->layout()->addWidget(host);
        tabWindow->show();
        page = host->findChild<PreflightSheet*>();
    };
    QTimer poll;
    bool built = false;
    // Works in two phases on a tick of 100 ms. First it waits for the folder's listing, then
    // builds both windows once; later ticks wait until both checks have ended. An empty listing
    // counts as not loaded yet.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!built) {
            if (tab.isLoading() || tab.fileItems().isEmpty())
                return;
            built = true;
            build();
            return;
        }
        // A null view counts as not done, so the polling goes on while there is no sheet to ask.
        const auto done = [](PreflightSheet* view) {
            return view && view->state().prepared() && !view->state().busy();
        };
        if (!done(sheet) || !done(page))
            return;
        // Stopped first, or further ticks during the 800 ms pause would schedule the pictures
        // again.
        poll.stop();
        QTimer::singleShot(800, [&] {
            sheetWindow->grab().save(output + u"-sheet.png"_s);
            tabWindow->grab().save(output + u"-tab.png"_s);
            // Then the issue cards of the video, scrolled into view.
            QScrollArea& scroll = page->scaffold()->scrollArea();
            scroll.ensureWidgetVisible(&page->resultArea(), 0, 0);
            // Puts the top of the result area 12 pixels below the top of the view: an area at y
            // 500 gives a scroll value of 488. The scroll bar clamps a value beyond its range.
            scroll.verticalScrollBar()->setValue(page->resultArea().mapTo(scroll.widget(), QPoint()).y() - 12);
            QTimer::singleShot(400, [&] {
                tabWindow->grab().save(output + u"-tab-issues.png"_s);
                QApplication::quit();
            });
        });
    });
    poll.start(100);
    const int code = QApplication::exec();
    // The windows go while `state`, which their views were built on, is still alive; it is
    // destroyed only when main returns.
    delete sheetWindow;
    delete tabWindow;
    return code;
}
