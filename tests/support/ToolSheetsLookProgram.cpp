// The disk image sheet (as a sheet, and as the deck page of a tool tab),
// the hex viewer and the new note sheet side by side, grabbed into the PNG
// named on the command line once they have settled, to be looked at under
// Xvfb. Run with "dark" after the file name for the dark appearance.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/LookWindow.h"
#include "ui/kit/NoteEditor.h"
#include "ui/sheets/NewNoteSheet.h"
#include "ui/tools/DiskImageSheet.h"
#include "ui/tools/HexViewerSheet.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("Holiday Photos"));
    QDir().mkpath(folder + QStringLiteral("/Project X"));
    QByteArray header("MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff\x00\x00This program cannot be run in DOS mode.\r\n",
                      62);
    header.append(QByteArray(900, '\x17'));
    for (const auto& [name, bytes] : {std::pair{"Holiday.mov", QByteArray(4096, 'h')}, {"backup.tar.gz", header},
                                      {"Project X/plan.txt", QByteArray("plan")}}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(QUrl::fromLocalFile(folder));
    const auto at = [folder](const char* name) { return QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(name)); };

    // The sheets lie on the window's base colour, as the overlay shows them.
    QWidget window;
    window.setGeometry(0, 0, 2260, 960);
    window.setAutoFillBackground(true);
    window.setPalette([&window] {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, Theme::base().resolve());
        return colours;
    }());
    auto* row = new QHBoxLayout(&window);
    row->setSpacing(24);
    window.show();

    // The sheets are made once the folder is listed, with one file selected.
    const auto build = [&] {
        tab.setSelection({at("backup.tar.gz")});
        auto* left = new QVBoxLayout;
        left->setSpacing(24);
        auto* disk = new DiskImageSheet(state, nullptr);
        left->addWidget(disk, 0, Qt::AlignTop);
        auto* note = new NewNoteSheet(state);
        note->editor().setText(QStringLiteral("Groceries: milk/eggs\nbread, apples\ncoffee beans"));
        left->addWidget(note, 0, Qt::AlignTop);
        left->addStretch(1);
        row->addLayout(left);
        row->addWidget(new HexViewerSheet(state, nullptr), 0, Qt::AlignTop);
        // The tool tab comes once the sheets have taken the selection.
        QTimer::singleShot(500, [&] {
            state.toolTabs().openToolTab(ToolTab::Kind::diskImage, QList<QUrl>{at("Holiday.mov")}, PaneSide::left);
            row->addWidget(new ToolTabView(state, *state.pane(PaneSide::left).activeTab()), 1);
            QTimer::singleShot(1500, [&] {
                window.grab().save(output);
                QApplication::quit();
            });
        });
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (tab.isLoading() || tab.fileItems().isEmpty())
            return;
        poll.stop();
        build();
    });
    poll.start(100);
    return QApplication::exec();
}
