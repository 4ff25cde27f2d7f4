// Find Files over a folder of design files, to be looked at under Xvfb:
// "sheet" shows the sheet with a finished search and a refused one's
// message; "tab" two panes with the tool tab seeded as the header does.
// Add "dark" (or "light") for the appearance.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/findfiles/FindFilesSheet.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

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

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    FindFilesSheet* sheet = nullptr;
    if (tab) {
        window.setWindowTitle(u"Find Files tab"_s);
        row->addWidget(new PaneView(state, PaneSide::left));
        row->addWidget(new PaneView(state, PaneSide::right));
        window.resize(1600, 1000);
    } else {
        window.setWindowTitle(u"Find Files"_s);
        sheet = new FindFilesSheet(state, nullptr);
        row->addWidget(sheet);
    }
    window.show();

    QTimer::singleShot(1500, [&] {
        state.setActiveSide(PaneSide::left);
        if (tab) {
            state.openTool(ToolTab::Kind::findFiles, u"poster psd"_s);
            return;
        }
        sheet->nameEditor().setText(u"*.psd|*draft*"_s);
        Q_EMIT sheet->nameEditor().textEdited(sheet->nameEditor().text());
        sheet->startSearch();
    });
    return QApplication::exec();
}
