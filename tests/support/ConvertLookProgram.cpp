// The convert view over a folder of pictures, clips and a sound, as a
// sheet (620 wide on the base colour) or a tool tab's page (760 wide), to
// be looked at under Xvfb. Run with "dark" or "light", then "sheet" or
// "tab", then the state: "idle" (three pictures), "groups" (pictures and
// a clip, the file list open), "running" (held on the second picture),
// "done" (a run with one failure), "pdf" (pictures into one PDF, More
// options open) or "empty"; and a file to save the window's picture to,
// after which it quits.
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/kit/Disclosure.h"
#include "ui/media/convert/ConvertContentColumn.h"
#include "ui/media/convert/ConvertSheetView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const bool tab = argc > 2 && QByteArray(argv[2]) == "tab";
    const QByteArray which = argc > 3 ? QByteArray(argv[3]) : QByteArray("idle");
    const QString save = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"Shoot"_s);
    QDir().mkpath(folder);
    const auto picture = [&](const QString& name, QColor colour) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(colour);
        image.save(folder + u'/' + name);
        return fileURL(folder + u'/' + name);
    };
    QList<QUrl> files;
    if (which != "empty")
        files = {picture(u"beach at dusk.png"_s, QColor(230, 120, 60)), picture(u"IMG_0002.png"_s, Qt::darkCyan),
                 picture(u"IMG_0010.png"_s, Qt::darkMagenta)};
    if (which == "done")
        files.append(picture(u"broken.png"_s, Qt::gray));
    if (which == "groups") {
        QFile clip(folder + u"/ferry.mov"_s);
        clip.open(QIODevice::WriteOnly);
        clip.write(QByteArray(20000, 'm'));
        files.append(fileURL(clip.fileName()));
    }

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    const auto standardImage = engines.image;
    engines.image = [standardImage, which](const QUrl& file, ImageFormat format, const std::optional<QUrl>& into,
                                           double quality, const ConversionJob::Cancel& cancel) {
        if (which == "running" && !file.fileName().startsWith(u"beach"_s))
            QThread::sleep(60);
        if (file.fileName().startsWith(u"broken"_s))
            throw Error(file.fileName() + u": the picture is damaged"_s);
        return standardImage(file, format, into, quality, cancel);
    };

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QPalette back = window.palette();
    back.setColor(QPalette::Window, tab ? Theme::pane().resolve() : Theme::base().resolve());
    window.setPalette(back);
    window.setAutoFillBackground(true);

    ToolTab tool(ToolTab::Kind::convert, files);
    ConvertSheetView::Setup setup;
    if (tab)
        setup.host.tool = &tool;
    else
        setup.host.activeSelection = [files] { return files; };
    setup.engines = engines;
    setup.toolFolders = {};
    setup.defaults = &defaults;
    auto* view = new ConvertSheetView(std::move(setup), ConvertColumnParts::standard());
    layout->addWidget(view, 0, tab ? Qt::Alignment() : Qt::AlignTop | Qt::AlignHCenter);
    window.resize(tab ? 760 : 660, 1000);
    window.show();

    QTimer::singleShot(1200, [&] {
        ConvertSheetModel& model = view->model();
        ConvertContentColumn& column = view->column();
        if (which == "groups")
            column.sourceHeader().disclosure().header().click();
        if (which == "pdf") {
            model.setImageToPDF(true);
            column.moreOptions().header().click();
        }
        if (which == "running" || which == "done")
            model.convert();
        if (which == "running")
            column.sourceHeader().disclosure().header().click();
    });
    QTimer::singleShot(3500, [&] {
        if (!save.isEmpty()) {
            window.grab().save(save);
            QCoreApplication::exit(0);
        }
    });
    const int code = QApplication::exec();
    view->model().job().cancel();
    std::_Exit(code);
}
