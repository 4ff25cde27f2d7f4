// The visual search over a small index, to be looked at under Xvfb:
// "sheet" shows the window form after a words search with a picture
// dropped on it; "tab" two panes with the tool tab seeded with a phrase,
// and "history" the tab idle with its recent searches. Add "outside" to
// search, in either form, by a screenshot from a folder that is not
// indexed (the out-of-index notice), "grid" (with "sheet" or "tab") for
// the results over real pictures and a video, one of them an exact match,
// "small" (with "tab") for the program's default window size, and "dark"
// (or "light") for the appearance.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "search/index/VisualIndex.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/VisualSearchSheet.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // A home of its own, so the index and the settings are this program's.
    QTemporaryDir temporary;
    qputenv("HOME", temporary.path().toUtf8());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, (temporary.path() + u'/' + QString::fromLatin1(name)).toUtf8());
    QApplication application(argc, argv);
    const QByteArrayList arguments = QCoreApplication::arguments().mid(1).join(' ').toUtf8().split(' ');
    const bool dark = arguments.contains("dark");
    const bool tab = arguments.contains("tab") || arguments.contains("history");
    const bool grid = arguments.contains("grid");
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    const QString work = temporary.filePath(u"Pictures"_s);
    QDir().mkpath(work);
    QImage poster(640, 400, QImage::Format_RGB32);
    poster.fill(QColor(200, 30, 40));
    {
        QPainter painter(&poster);
        painter.fillRect(120, 180, 400, 120, QColor(30, 30, 40));
    }
    poster.save(work + u"/red car poster.png"_s);
    const QString shots = temporary.filePath(u"Screenshots"_s);
    QDir().mkpath(shots);
    poster.copy(100, 150, 460, 180).save(shots + u"/banner crop.png"_s);
    const bool outside = arguments.contains("outside");
    const QUrl sample = QUrl::fromLocalFile(outside ? shots + u"/banner crop.png"_s : work + u"/red car poster.png"_s);
    VisualIndex& index = VisualIndex::shared();
    index.addRoot(QUrl::fromLocalFile(work));
    for (int number = 0; number < 12; ++number) {
        VisualAsset asset;
        asset.path = work + u"/red car %1.jpg"_s.arg(number);
        if (grid) {
            QImage shot(480, 300 + 20 * number, QImage::Format_RGB32);
            shot.fill(QColor::fromHsv(number * 29 % 360, 160, 220));
            QPainter painter(&shot);
            painter.fillRect(80, 120, 320, 90, QColor(200, 30, 40));
            painter.end();
            shot.save(asset.path);
        }
        asset.width = 1600;
        asset.height = 900;
        asset.created = double(QDateTime(QDate(2021, 5, 1 + number), QTime(12, 0)).toSecsSinceEpoch());
        asset.colors = {{u"#D02030"_s, 0.6, u"red"_s}};
        asset.labels = {{u"car"_s, 0.9}};
        if (number % 3 == 0)
            asset.colors += {{u"#F0F0F0"_s, 0.2, u"white"_s}, {u"#202020"_s, 0.1, u"black"_s},
                             {u"#2040E0"_s, 0.05, u"blue"_s}, {u"#20E020"_s, 0.05, u"green"_s}};
        index.store(asset);
    }
    // A clip whose car was seen at 65 s.
    VisualAsset clip;
    clip.path = work + u"/red car drive.mp4"_s;
    if (grid) {
        QProcess::execute(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                        u"testsrc2=size=320x180:rate=2:duration=70"_s, u"-pix_fmt"_s, u"yuv420p"_s,
                                        clip.path});
    }
    clip.width = 320;
    clip.height = 180;
    clip.duration = 70;
    clip.created = double(QDateTime(QDate(2021, 6, 1), QTime(12, 0)).toSecsSinceEpoch());
    clip.colors = {{u"#D02030"_s, 0.5, u"red"_s}};
    clip.labels = {{u"car"_s, 0.8}};
    clip.labelTimes = {{u"car"_s, 65}};
    index.store(clip);

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    if (arguments.contains("history"))
        defaults.set(u"visualSearchHistory"_s, u"red car 2021\nlogo top left"_s);
    AppState state(Clock::system(), defaults);
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(QUrl::fromLocalFile(work));

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    VisualSearchSheet* sheet = nullptr;
    if (tab) {
        window.setWindowTitle(u"Visual Search tab"_s);
        row->addWidget(new PaneView(state, PaneSide::left));
        row->addWidget(new PaneView(state, PaneSide::right));
        // "small": the program's default window size.
        window.resize(arguments.contains("small") ? QSize(1280, 780) : QSize(1600, 1000));
    } else {
        window.setWindowTitle(u"Visual Search"_s);
        sheet = new VisualSearchSheet(state, nullptr);
        row->addWidget(sheet);
    }
    window.show();

    QTimer::singleShot(1500, [&] {
        state.setActiveSide(PaneSide::left);
        if (tab) {
            if (arguments.contains("history"))
                state.toolTabs().openToolTab(ToolTab::Kind::visualSearch);
            else
                state.toolTabs().openTool(ToolTab::Kind::visualSearch, u"red car 2021 top left"_s);
            if (outside) {
                QTimer::singleShot(800, [&] {
                    if (auto* shown = window.findChild<VisualSearchSheet*>())
                        shown->state().dropPictures({sample}, true);
                });
            }
            return;
        }
        sheet->state().search(u"red car 2021"_s);
        if (!grid)
            sheet->state().dropPictures({sample}, false);
    });
    // The second match shown as an exact one, as a picture search marks it.
    if (grid) {
        QTimer::singleShot(3500, [&] {
            auto* shown = window.findChild<VisualSearchSheet*>();
            if (!shown)
                return;
            QList<VisualQuery::Match> matches = shown->state().matches();
            if (matches.size() > 1)
                matches[1].exact = true;
            // The clip first, so its moment shows without scrolling.
            for (qsizetype i = 0; i < matches.size(); ++i) {
                if (matches[i].asset.duration)
                    matches.move(i, 0);
            }
            shown->state().results().setMatches(matches);
        });
    }
    return QApplication::exec();
}
