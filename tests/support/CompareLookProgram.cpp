// The folder comparison and the file comparison, each as a sheet and as a
// tool tab beside the pane it was opened from, to be looked at under Xvfb.
// Run with "dark" (or "light") for the appearance, then "folders" (the tool
// page), "folders-sheet", "files" (the tool page) or "files-sheet", and
// optionally "scroll" to show the lower half of a page.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/compare/CompareFilesSheet.h"
#include "ui/compare/CompareSheet.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

void write(const QString& path, const QByteArray& bytes, qint64 seconds)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray which = argc > 2 ? QByteArray(argv[2]) : QByteArray("folders");
    const bool scroll = argc > 3 && QByteArray(argv[3]) == "scroll";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString left = temporary.filePath(u"Photos"_s);
    const QString right = temporary.filePath(u"Backup"_s);
    const qint64 day = 1'700'000'000;
    write(left + u"/2024/beach.jpg"_s, QByteArray(240'000, 'b'), day);
    write(right + u"/2024/beach.jpg"_s, QByteArray(240'000, 'b'), day);
    write(left + u"/2024/ferry.mov"_s, QByteArray(1'800'000, 'f'), day + 3600);
    write(right + u"/2024/ferry.mov"_s, QByteArray(1'200'000, 'f'), day);
    write(left + u"/2024/notes.txt"_s, "left notes", day);
    write(right + u"/2024/notes.txt"_s, "right note", day);
    write(left + u"/holiday.jpg"_s, QByteArray(512'000, 'h'), day);
    write(left + u"/IMG_0001.jpg"_s, QByteArray(2'048'000, 'i'), day);
    write(right + u"/old export.png"_s, QByteArray(96'000, 'o'), day);
    write(right + u"/tickets.pdf"_s, QByteArray(64'000, 't'), day + 86'400);
    write(left + u"/tickets.pdf"_s, QByteArray(60'000, 't'), day);
    QByteArray a(4096, 'a');
    for (int i = 0; i < a.size(); ++i)
        a[i] = char("Tarnwick compares bytes. "[i % 25]);
    QByteArray b = a;
    for (const int at : {26, 27, 30, 300, 301, 2000})
        b[at] = char(b[at] ^ 0x20);
    b.append("and then some");
    write(left + u"/a.txt"_s, a, day);
    write(left + u"/b.txt"_s, b, day);

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(left));
    state.pane(PaneSide::right).activeTab()->navigate(QUrl::fromLocalFile(right));

    QWidget window;
    window.setWindowTitle(u"Compare"_s);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool sheet = which.endsWith("-sheet");
    if (sheet) {
        QPalette back = window.palette();
        back.setColor(QPalette::Window, Theme::base().resolve());
        window.setPalette(back);
        window.setAutoFillBackground(true);
    } else {
        row->addWidget(new PaneView(state, PaneSide::left));
        row->addWidget(new PaneView(state, PaneSide::right));
    }
    window.resize(1600, 1000);
    window.show();

    const QList<QUrl> files{QUrl::fromLocalFile(left + u"/a.txt"_s), QUrl::fromLocalFile(left + u"/b.txt"_s)};
    QTimer::singleShot(1500, [&] {
        if (which == "folders-sheet") {
            row->addWidget(new CompareSheet(state), 0, Qt::AlignTop | Qt::AlignLeft);
        } else if (which == "files-sheet") {
            row->addWidget(new CompareFilesSheet(state, files[0], files[1]), 0, Qt::AlignTop | Qt::AlignLeft);
        } else if (which == "files") {
            state.setActiveSide(PaneSide::left);
            state.toolTabs().openToolTab(ToolTab::Kind::compareFiles, files, PaneSide::right);
        } else {
            state.setActiveSide(PaneSide::left);
            state.toolTabs().openToolTab(ToolTab::Kind::compare, QList<QUrl>{}, PaneSide::right);
        }
    });
    if (scroll)
        QTimer::singleShot(3000, [&] {
            for (auto* deck : window.findChildren<ToolDeckScaffold*>())
                deck->scrollArea().verticalScrollBar()->setValue(deck->scrollArea().verticalScrollBar()->maximum());
        });
    return QApplication::exec();
}
