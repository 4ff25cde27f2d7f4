// Two panes inside work copies, to be looked at under Xvfb: the left one
// in a copy with local edits, one of them also changed in the cloud (the
// status in the warning colour), the right one in a copy just synchronised.
// Run with "dark" (or "light") for the appearance. The store is the one of
// the XDG folders the program is started with: give it a temporary home.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "remote/workcopies/WorkCopy.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "state/AppState.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;

namespace {

void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data);
    file.close();
    // Well apart from the copy's own times.
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString cloud = temporary.filePath(QStringLiteral("Studio Share/Campaign 2027"));
    for (const char* name : {"brief.pdf", "logo.svg", "poster.psd", "stills/frame-0001.exr", "stills/frame-0002.exr"})
        write(cloud + u'/' + QString::fromLatin1(name), QByteArray(4096, 'x'));
    const QString other = temporary.filePath(QStringLiteral("Studio Share/Type Specimens"));
    write(other + QStringLiteral("/Specimen.otf"), QByteArray(2048, 'f'));

    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    const QUrl copies = QUrl::fromLocalFile(temporary.filePath(QStringLiteral("Tarnwick Sync")));
    const WorkCopy edited = WorkCopy::make(QUrl::fromLocalFile(cloud), copies);
    WorkCopy synced = WorkCopy::make(QUrl::fromLocalFile(other), copies);
    synced = synced.sync(false).second;
    state.workCopies().add(edited);
    state.workCopies().add(synced);
    write(edited.local + QStringLiteral("/poster.psd"), QByteArray(8192, 'p'));
    write(edited.local + QStringLiteral("/logo.svg"), QByteArray(100, 's'));
    write(edited.local + QStringLiteral("/stills/frame-0003.exr"), QByteArray(4096, 'n'));
    write(cloud + QStringLiteral("/poster.psd"), QByteArray(5000, 'c'));

    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(edited.local));
    state.pane(PaneSide::right).activeTab()->navigate(QUrl::fromLocalFile(synced.local));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Work copies"));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new PaneView(state, PaneSide::left));
    row->addWidget(new PaneView(state, PaneSide::right));
    window.resize(1600, 1000);
    window.show();
    return QApplication::exec();
}
