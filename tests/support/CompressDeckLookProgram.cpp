// The "Reduce File Size" tool tab beside the pane it was opened from, to be
// looked at under Xvfb. Run with "dark" (or "light") for the appearance,
// then the scene: "pictures" (three pictures and a PDF, the file list
// open), "done" (the pictures reduced), "failed" (a broken picture among
// them), "running" (a long clip being reduced), "video" (two clips, their
// output card), "pdf" (Lock resolution off, the PDF group), "office", and
// optionally "scroll" to show the lower half of the page; "running" takes
// a file to draw the window into while the run goes on.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "ui/compress/CompressDeck.h"
#include "ui/compress/CompressFileCard.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

void photo(const QString& path, int seed)
{
    QImage picture(1200, 800, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor::fromHsv((seed * 40) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 40 + 60) % 360, 160, 90));
    painter.fillRect(picture.rect(), sky);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 37 * seed) % 1200, (i * 53) % 800, 24, 24, QColor::fromHsv((i * 7) % 360, 90, 200));
    painter.end();
    picture.save(path, path.endsWith(u".png"_s) ? "png" : "jpeg", 95);
}

void pdf(const QString& path)
{
    QImage picture(900, 1200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter drawing(&picture);
    for (int i = 0; i < 300; ++i)
        drawing.fillRect((i * 41) % 900, (i * 67) % 1200, 40, 30, QColor::fromHsv((i * 11) % 360, 150, 210));
    drawing.end();
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), u"Boarding passes"_s);
    painter.drawImage(QRectF(100, 200, 1800, 2400), picture);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray scene = argc > 2 ? QByteArray(argv[2]) : QByteArray("pictures");
    const bool scroll = argc > 3 && QByteArray(argv[3]) == "scroll";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"Trip"_s);
    const QString out = temporary.filePath(u"Out"_s);
    QDir().mkpath(folder);
    QDir().mkpath(out);
    const auto at = [&](const QString& name) { return QUrl::fromLocalFile(folder + u'/' + name); };
    photo(folder + u"/harbour.jpg"_s, 1);
    photo(folder + u"/market.jpg"_s, 2);
    photo(folder + u"/map.png"_s, 3);
    pdf(folder + u"/tickets.pdf"_s);
    QFile broken(folder + u"/damaged.jpg"_s);
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    QList<QUrl> sources;
    if (scene == "video" || scene == "running") {
        const QString length = scene == "running" ? u"20"_s : u"2"_s;
        for (const QString& name : {u"ferry.mp4"_s, u"waves.mp4"_s})
            QProcess::execute(u"/usr/bin/ffmpeg"_s,
                              {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"testsrc2=size=1920x1080:rate=30:duration="_s + length, u"-c:v"_s, u"libx264"_s,
                               u"-b:v"_s, u"8M"_s, u"-pix_fmt"_s, u"yuv420p"_s, folder + u'/' + name});
        sources = {at(u"ferry.mp4"_s), at(u"waves.mp4"_s)};
    } else if (scene == "office") {
        QDir().mkpath(temporary.filePath(u"docx/word"_s));
        QFile types(temporary.filePath(u"docx/[Content_Types].xml"_s));
        types.open(QIODevice::WriteOnly);
        types.write("<Types/>");
        types.close();
        QProcess zip;
        zip.setWorkingDirectory(temporary.filePath(u"docx"_s));
        zip.start(u"/usr/bin/zip"_s, {u"-qr"_s, folder + u"/Report.docx"_s, u"."_s});
        zip.waitForFinished();
        sources = {at(u"Report.docx"_s)};
    } else {
        sources = {at(u"harbour.jpg"_s), at(u"market.jpg"_s), at(u"map.png"_s), at(u"tickets.pdf"_s)};
        if (scene == "failed")
            sources.append(at(u"damaged.jpg"_s));
    }

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    if (scene == "pdf")
        defaults.set(u"reduceLockResolution"_s, false);
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(folder));
    state.pane(PaneSide::right).activeTab()->navigate(QUrl::fromLocalFile(out));

    QWidget window;
    window.setWindowTitle(u"Reduce File Size"_s);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new PaneView(state, PaneSide::left));
    row->addWidget(new PaneView(state, PaneSide::right));
    window.resize(1600, 1000);
    window.show();

    QTimer::singleShot(800, [&] {
        state.setActiveSide(PaneSide::left);
        state.toolTabs().openToolTab(ToolTab::Kind::compress, sources, PaneSide::right);
    });
    QTimer::singleShot(1800, [&] {
        for (auto* page : window.findChildren<CompressDeck*>()) {
            CompressSheetModel& sheet = page->sheet();
            if (scene == "pictures") {
                page->fileCard().listToggle().click();
                page->howRow().header().click();
            }
            if (scene == "pdf")
                sheet.setGroup(CompressSheet::Group::pdf);
            if (scene == "done" || scene == "failed" || scene == "running")
                sheet.run();
            // A run is over before a screenshot from outside can catch it:
            // the window draws itself into the file named after the scene.
            if (scene == "running" && argc > 4)
                QTimer::singleShot(1500, &window, [&window, path = QString::fromLocal8Bit(argv[4])] {
                    window.grab().save(path);
                });
            if (scroll)
                QTimer::singleShot(600, page, [page] {
                    QScrollBar& bar = *page->deck().scrollArea().verticalScrollBar();
                    bar.setValue(bar.maximum());
                });
        }
    });
    return QApplication::exec();
}
