// The visual search over a small index, to be looked at under Xvfb:
// "sheet" shows the window form after a words search with a picture
// dropped on it; "tab" two panes with the tool tab seeded with a phrase,
// and "history" the tab idle with its recent searches. Add "outside" to
// search, in either form, by a screenshot from a folder that is not
// indexed (the out-of-index notice), and "dark" (or "light") for the
// appearance.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "search/index/VisualIndex.h"
#include "search/views/VisualSearchSheet.h"
#include "state/AppState.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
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
        asset.width = 1600;
        asset.height = 900;
        asset.created = double(QDateTime(QDate(2021, 5, 1 + number), QTime(12, 0)).toSecsSinceEpoch());
        asset.colors = {{u"#D02030"_s, 0.6, u"red"_s}};
        asset.labels = {{u"car"_s, 0.9}};
        index.store(asset);
    }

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
        window.resize(1600, 1000);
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
                state.openToolTab(ToolTab::Kind::visualSearch);
            else
                state.openTool(ToolTab::Kind::visualSearch, u"red car 2021 top left"_s);
            if (outside) {
                QTimer::singleShot(800, [&] {
                    if (auto* shown = window.findChild<VisualSearchSheet*>())
                        shown->state().dropPictures({sample}, true);
                });
            }
            return;
        }
        sheet->state().search(u"red car 2021"_s);
        sheet->state().dropPictures({sample}, false);
    });
    return QApplication::exec();
}
