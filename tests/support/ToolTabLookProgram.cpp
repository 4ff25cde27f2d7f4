// Two panes with tool tabs, to be looked at under Xvfb: the left pane a
// hex viewer tab (the tab's header over the tool) whose source folder, in
// the right pane, has other files selected; the all-tools tab on request.
// Run with "dark" (or "light") for the appearance, then "deck" for the
// all-tools tab in the right pane too.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("Shoot"));
    QDir().mkpath(folder);
    for (const char* name : {"frame-0001.exr", "frame-0002.exr", "header.bin", "notes.txt", "poster.png"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(4096, 'x'));
    }
    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    const QUrl shoot = QUrl::fromLocalFile(folder);
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(shoot);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tool tabs"));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new PaneView(state, PaneSide::left));
    row->addWidget(new PaneView(state, PaneSide::right));
    window.resize(1600, 1000);
    window.show();

    // Once listed: the hex viewer opens from the right pane's folder in the
    // left pane, and that folder's selection moves on, so the header offers
    // it; later the all-tools tab opens in the right pane.
    const auto at = [folder](const char* name) { return QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(name)); };
    QTimer::singleShot(1500, [&] {
        state.setActiveSide(PaneSide::right);
        state.pane(PaneSide::right).activeTab()->setSelection({at("header.bin")});
        state.toolTabs().openToolTab(ToolTab::Kind::hexViewer, QList<QUrl>{at("header.bin")}, PaneSide::left);
        state.pane(PaneSide::right).activeTab()->setSelection({at("poster.png"), at("notes.txt")});
        state.setActiveSide(PaneSide::left);
    });
    if (argc > 2 && QByteArray(argv[2]) == "deck") {
        QTimer::singleShot(2500, [&] {
            state.setActiveSide(PaneSide::right);
            state.toolTabs().openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}, PaneSide::right);
        });
    }
    return QApplication::exec();
}
