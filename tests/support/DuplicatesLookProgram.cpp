// Two panes, the left one with the duplicates tool tab over two folders
// holding pictures and documents in several copies, to be looked at under
// Xvfb. Run with "dark" (or "light") for the appearance; "empty" searches a
// folder without copies instead.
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
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders first, since opening a file for writing does not make them. An
// existing file is overwritten.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Draws a lighter ellipse on a plain ground and returns the PNG as bytes in memory, so a caller
// can write one encoding to several paths and get exact copies.
QByteArray picture(const QColor& colour)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.lighter(160));
    painter.drawEllipse(QPoint(320, 200), 150, 120);
    // Painting is finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const bool empty = argc > 2 && QByteArray(argv[2]) == "empty";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString photos = temporary.filePath(u"Photos"_s);
    const QString work = temporary.filePath(u"Work"_s);
    const QByteArray beach = picture(QColor(40, 120, 200));
    const QByteArray forest = picture(QColor(40, 150, 70));
    // One file in each folder, with different contents, leaves the search no copies to find.
    if (empty) {
        write(photos + u"/beach.png"_s, beach);
        write(work + u"/forest.png"_s, forest);
    } else {
        // Three sets of copies: the beach picture three times, forest.png twice and Brief.pdf
        // twice, so four files are surplus. The beach copies differ in name and depth and span
        // both folders, one with a long name.
        write(photos + u"/2024/Trip/beach.png"_s, beach);
        write(photos + u"/2024/Trip/beach copy.png"_s, beach);
        write(work + u"/Mood board/beach-final-final-version-for-the-client.png"_s, beach);
        write(photos + u"/forest.png"_s, forest);
        write(work + u"/forest.png"_s, forest);
        // 1,200,000 equal bytes in each folder, so this pair matches in content as well as name.
        write(work + u"/Brief.pdf"_s, QByteArray(1'200'000, 'p'));
        write(photos + u"/Brief.pdf"_s, QByteArray(1'200'000, 'p'));
        // Has no twin, so it belongs to no set.
        write(work + u"/notes.txt"_s, "only one");
    }
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    // Both panes show the parent of the two searched folders.
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(QUrl::fromLocalFile(temporary.path()));

    QWidget window;
    window.setWindowTitle(u"Duplicates"_s);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new PaneView(state, PaneSide::left));
    row->addWidget(new PaneView(state, PaneSide::right));
    window.resize(1600, 1000);
    window.show();

    // Runs once the event loop has had time to show the panes. The folders to search are passed
    // explicitly, and main's locals are still alive because exec() has not returned.
    QTimer::singleShot(1500, [&] {
        state.setActiveSide(PaneSide::left);
        state.toolTabs().openToolTab(ToolTab::Kind::duplicates,
                          QList<QUrl>{QUrl::fromLocalFile(photos), QUrl::fromLocalFile(work)}, PaneSide::left);
    });
    return QApplication::exec();
}
