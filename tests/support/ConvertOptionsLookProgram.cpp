// The convert tool's output controls and destination card for pictures,
// videos, sounds, documents and fonts side by side, to be looked at under
// Xvfb. Run with "dark" for the dark appearance and a file name to save the
// window's picture there and quit once the estimates are in.
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertDestinationCard.h"
#include "ui/media/convert/ConvertOutputControls.h"
#include "ui/media/convert/ConvertRunStatus.h"
#include "platform/files/NativePath.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/theme/ApplyAppearance.h"

#include "support/MediaFixtures.h"
#include "support/VideoClips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace tarnwick;

namespace {

// The model's host keeps a plain pointer to the tab. Members are destroyed in reverse order, so
// the model goes first and the tab must stay declared above it.
struct Column {
    std::unique_ptr<TabModel> tab;
    std::unique_ptr<ConvertSheetModel> model;
};

// The file is closed when the function returns, so its content is on disk before the URL is used.
// An existing file of that name is overwritten.
QUrl write(const QString& folder, const QString& name, const QByteArray& content)
{
    QFile file(QDir(folder).filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return fileURL(file.fileName());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QString saveTo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temp;
    const QString in = temp.filePath(QStringLiteral("Shoot"));
    QDir().mkpath(in);
    const QByteArray png = test::solidPicture(64, 64, Qt::red, "PNG");
    // The order matters: the timer below picks columns by number, and the last set gets the
    // compact layout. The PNG pictures and the clip are real media, while the others hold a few
    // bytes and show their kind only by name.
    const QList<QList<QUrl>> sets{
        {write(in, QStringLiteral("cover.png"), png), write(in, QStringLiteral("back.png"), png)},
        {[&] {
            const QString clip = QDir(in).filePath(QStringLiteral("A001_C003.mp4"));
            test::makeClip(clip, {.size = {320, 180}, .seconds = 2, .sound = true});
            return fileURL(clip);
        }()},
        {write(in, QStringLiteral("take.mp3"), "x"), write(in, QStringLiteral("room.wav"), "x")},
        {write(in, QStringLiteral("report.pdf"), "%PDF-1.4"), write(in, QStringLiteral("letter.pages"), "x")},
        {write(in, QStringLiteral("Inter.woff2"), "x"), write(in, QStringLiteral("Inter.otf"), "x")},
    };

    QWidget window;
    window.setWindowTitle(QStringLiteral("Convert options"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(palette);
    auto* page = new QHBoxLayout(&window);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(24);

    std::vector<Column> columns;
    int index = 0;
    for (const QList<QUrl>& files : sets) {
        Column column;
        column.tab = std::make_unique<TabModel>(fileURL(in));
        ConvertHost host;
        // The list is copied into the function, which the model can call long after this pass of
        // the loop.
        host.activeSelection = [files] { return files; };
        // Points at the tab itself and not at the local column, which is moved into the vector
        // below. The tab stays where it is on the heap, so the pointer remains good.
        TabModel* tab = column.tab.get();
        host.activeTab = [tab] { return tab; };
        // Both panes are given the same tab, so the other pane's folder is the source folder here.
        host.otherPaneTab = [tab] { return tab; };
        column.model = std::make_unique<ConvertSheetModel>(host, ConversionJob::Engines::standard(), QStringList{});
        // Comes before the controls are made, so they are built on a model that already knows its
        // files.
        column.model->prepare();
        // Index 4 is the fonts' column, the only narrow one: 300 wide where the others have 420.
        const bool compact = index == 4;
        auto* holder = new QWidget;
        holder->setFixedWidth(compact ? 300 : 420);
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        stack->addWidget(new ConvertOutputControls(*column.model, compact, false));
        stack->addWidget(new ConvertDestinationCard(*column.model, compact, false));
        stack->addWidget(new ConvertRunStatus(column.model->job()));
        stack->addStretch(1);
        page->addWidget(holder, 0, Qt::AlignTop);
        // Moving the column, or a later growth of the vector, moves only the owning pointers. The
        // models keep their addresses, which the widgets made above rely on.
        columns.push_back(std::move(column));
        ++index;
    }
    // A folder that is not there, so its card shows the problem.
    QTimer::singleShot(500, [&] {
        // Column 3 holds the documents. The folder "gone" is never created, and it is set before
        // the custom destination is chosen so that the choice already has a folder to check.
        // Columns 0 and 1, the pictures and the clip, then switch to other output formats.
        columns[3].model->setCustomFolder(fileURL(temp.filePath(QStringLiteral("gone"))));
        columns[3].model->setDestination(ConvertSheetModel::Destination::custom);
        columns[0].model->pickImageFormat(ImageFormat::jpeg);
        columns[1].model->setVideoFormat(MediaConvert::VideoFormat::gif);
    });

    // Wide enough for all five columns: 4 * 420 + 300 for the holders, 4 * 24 between them and 2 *
    // 20 at the edges make 2116.
    window.resize(2200, 900);
    window.show();
    if (!saveTo.isEmpty()) {
        // A fixed wait, 5.5 seconds after the changes above, for the estimates to arrive; nothing
        // checks that they have. Without a file name the window stays open.
        QTimer::singleShot(6000, [&] {
            window.grab().save(saveTo);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
