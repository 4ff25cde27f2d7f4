// The preflight's folder-against-sheet mode after a check, as the
// window's sheet in an 800-wide window and as a tool tab at the program's
// default window size (1280 × 780): a folder of clips made by ffmpeg, a
// sheet remembered for it with a column not understood and a cell that
// does not read, one row missing with a file that nearly names it. Each
// is grabbed with its first row opened: "<name>-sheet.png" (the top),
// "<name>-sheet-rows.png" (scrolled to the rows), "<name>-tab.png" and
// "<name>-tab-details.png" (scrolled to the opened row's report), to be
// looked at under Xvfb. Run with "dark" after the name for the dark
// appearance.
#include "checks/preflight/PreflightSheetState.h"
#include "checks/specs/SpecSheetModel.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/LookWindow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/preflight/SpecSheetPanel.h"
#include "ui/preflight/SpecRowList.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

void ffmpeg(const QStringList& arguments)
{
    // execute() blocks until the program ends, so the clip can be copied right after the call.
    // "-y" keeps ffmpeg from stopping to ask before it overwrites a file.
    QProcess::execute(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s} + arguments);
}

// The window has no parent, so the caller owns it; main deletes both of its windows at the end.
QWidget* windowOf(int width, int height)
{
    auto* window = new QWidget;
    window->setGeometry(0, 0, width, height);
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, Theme::base().resolve());
    window->setPalette(colours);
    new QVBoxLayout(window);
    window->layout()->setContentsMargins(0, 0, 0, 0);
    return window;
}

// Scrolls the column so `target` lies 12 below its top.
void scrollTo(QScrollArea& scroll, QWidget& target)
{
    // The position is measured inside the scrolled content, so it does not depend on the current
    // scroll: a target at 300 sets the bar to 288. The bar clamps the value, so a target near the
    // end may lie lower than 12. `target` must be inside the scroll area's widget.
    scroll.verticalScrollBar()->setValue(target.mapTo(scroll.widget(), QPoint()).y() - 12);
}

} // namespace

// Prepares clips, sheet and defaults, then lets one polling timer drive the rest: build both views
// once the folder is listed, wait for both checks, open the first rows and take the pictures in
// steps before quitting.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    const QString folder = temporary.filePath(u"Spring campaign"_s);
    QDir().mkpath(folder);
    ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=25:duration=2"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"sine=sample_rate=48000:duration=2"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s,
            u"aac"_s, folder + u"/Spot_Autumn_16x9.mp4"_s});
    // Copies of one clip, so every file is 1280 × 720 and two seconds long, and only the names
    // differ.
    for (const QString& name : {u"Spot_Autumn_9x16"_s, u"Bumper_6s"_s, u"Spot_Winter_16x9_v2"_s})
        QFile::copy(folder + u"/Spot_Autumn_16x9.mp4"_s, folder + u'/' + name + u".mp4"_s);
    const QString sheetPath = temporary.filePath(u"Deliverables.csv"_s);
    QFile sheet(sheetPath);
    sheet.open(QIODevice::WriteOnly);
    // Two sections, each with a title line and its own header. The first row asks for 1920 × 1080
    // and so disagrees with its clip, while Bumper_6s asks for the 1280 × 720 it has.
    // Spot_Winter_16x9 has no file of that exact name, only the one ending in "_v2".
    sheet.write("Social\n"
                "Naming Convention,Vendor,Duration,Dimensions,Max Size,Status,Approver\n"
                "Spot_Autumn_16x9,\"Meta, YouTube\",2s,1920x1080,50 MB,approved by the client,Jo\n"
                "Spot_Autumn_9x16,TikTok,2s,1080x1920,50 MB,,Jo\n"
                "TV\n"
                "Naming Convention,Vendor,Duration,Dimensions,Max Size,Status,Approver\n"
                "Bumper_6s,Broadcast,about six,1280x720,,final,Sam\n"
                "Spot_Winter_16x9,Broadcast,10-30s,1920x1080,,,Sam\n");
    sheet.close();

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    // Maps the folder's path to the sheet's path, and is stored before the state and the views
    // that use these defaults exist.
    defaults.set(SpecSheetModel::kRememberedKey, QVariantMap{{folder, sheetPath}});
    AppState state(Clock::system(), defaults);
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    // Lists the parent, because the campaign folder itself has to be an item that can be selected.
    tab.navigate(QUrl::fromLocalFile(temporary.path()));

    QWidget* sheetWindow = windowOf(800, 780);
    QWidget* tabWindow = windowOf(1280, 780);
    PreflightSheet* modal = nullptr;
    PreflightSheet* page = nullptr;
    // Makes both views over the same folder: the modal one after selecting it, the page one
    // through a tool tab that is given the folder directly. The modal comes first, while the
    // listing tab's selection has just been set.
    const auto build = [&] {
        tab.setSelection({QUrl::fromLocalFile(folder)});
        modal = new PreflightSheet(state, nullptr);
        sheetWindow->layout()->addWidget(modal);
        sheetWindow->layout()->setAlignment(modal, Qt::AlignHCenter | Qt::AlignTop);
        sheetWindow->show();
        state.toolTabs().openToolTab(ToolTab::Kind::preflight, QList<QUrl>{QUrl::fromLocalFile(folder)},
                                     PaneSide::left);
        auto* host = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        tabWindow->layout()->addWidget(host);
        tabWindow->show();
        page = host->findChild<PreflightSheet*>();
    };
    QTimer poll;
    bool built = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!built) {
            // An empty listing counts as not ready too, since the temporary folder is known to
            // hold items.
            if (tab.isLoading() || tab.fileItems().isEmpty())
                return;
            // Set before the call, so a tick that arrived during build() could not build a second
            // pair.
            built = true;
            build();
            return;
        }
        // Finished means prepared, no longer busy and holding a result; a null view, as when
        // findChild() found none, is not finished.
        const auto done = [](PreflightSheet* view) {
            return view && view->state().prepared() && !view->state().busy() && view->state().spec().result();
        };
        if (!done(modal) || !done(page))
            return;
        // Stopped before the rows open, or later ticks would start the picture sequence again.
        poll.stop();
        modal->specPanel().open(0);
        page->specPanel().open(0);
        QTimer::singleShot(800, [&] {
            sheetWindow->grab().save(output + u"-sheet.png"_s);

            // Taken before any scrolling, so both first pictures show the top. Each later scroll
            // gets 400 ms to settle before its grab.
            tabWindow->grab().save(output + u"-tab.png"_s);
            scrollTo(*modal->scrollArea(), modal->specPanel().rowList());
            scrollTo(page->scaffold()->scrollArea(), page->specPanel().rowList());
            QTimer::singleShot(400, [&] {
                sheetWindow->grab().save(output + u"-sheet-rows.png"_s);
                scrollTo(page->scaffold()->scrollArea(), page->specPanel().reportArea());
                QTimer::singleShot(400, [&] {
                    tabWindow->grab().save(output + u"-tab-details.png"_s);
                    QApplication::quit();
                });
            });
        });
    });
    poll.start(100);
    const int code = QApplication::exec();
    // The views were built on `state`, a local of main, so they are deleted here while it still
    // exists.
    delete sheetWindow;
    delete tabWindow;
    return code;
}
