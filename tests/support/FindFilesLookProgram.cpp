// Find Files over a folder of design files, to be looked at under Xvfb:
// "sheet" shows the sheet with a finished search and a refused one's
// message; "tab" the program's window at its default size with the tool
// tab seeded as the header does; add "narrow" for the tab in a pane of the
// least width. Add "dark" (or "light") for the appearance.
#include "app/MainWindow.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/findfiles/FindFilesSheet.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

void write(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QByteArrayList arguments = QCoreApplication::arguments().mid(1).join(' ').toUtf8().split(' ');
    const bool dark = arguments.contains("dark");
    const bool tab = arguments.contains("tab");
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString work = temporary.filePath(u"Work"_s);
    int made = 0;
    for (const char* client : {"Acme", "Northwind", "Globex"}) {
        for (const char* name : {"poster final.psd", "logo.ai", "poster draft.psd", "brief.pdf", "banner.psd"})
            write(u"%1/%2/%3/%4"_s.arg(work, QString::fromUtf8(client), u"2024"_s, QString::fromUtf8(name)),
                  (++made) * 731'000);
    }
    QDir().mkpath(work + u"/Acme/poster assets.psd"_s);
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(QUrl::fromLocalFile(work));

    // The pane the tool opens in (the right one) dragged to its least width.
    if (arguments.contains("narrow"))
        state.setPaneSplits({{u"2"_s, {0.8, 0.2}}});
    std::unique_ptr<MainWindow> main;
    QWidget window;
    FindFilesSheet* sheet = nullptr;
    if (tab) {
        main = std::make_unique<MainWindow>(state);
        main->show();
    } else {
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        window.setWindowTitle(u"Find Files"_s);
        sheet = new FindFilesSheet(state, nullptr);
        row->addWidget(sheet);
        window.show();
    }

    QTimer::singleShot(1500, [&] {
        state.setActiveSide(PaneSide::left);
        if (tab) {
            state.toolTabs().openTool(ToolTab::Kind::findFiles, u"poster psd"_s);
            return;
        }
        sheet->nameEditor().setText(u"*.psd|*draft*"_s);
        Q_EMIT sheet->nameEditor().textEdited(sheet->nameEditor().text());
        sheet->startSearch();
    });
    return QApplication::exec();
}
