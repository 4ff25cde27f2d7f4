// The "Reduce File Size" sheet on its own, to be looked at under Xvfb. Run
// with "dark" (or "light"), the scene ("idle": three pictures and a PDF;
// "done": the pictures reduced, a broken one among them failing; "resolution":
// Lock resolution off and the Resolution method, the other pane chosen) and
// the PNG file the sheet is drawn into.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/compress/CompressSheetView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Draws a 1200 by 800 picture whose colours and block positions follow from the seed, so each file
// looks different yet the same on every run. Seed 1 runs from hue 40 to hue 100, seed 3 from 120
// to 180.
void photo(const QString& path, int seed)
{
    QImage picture(1200, 800, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor::fromHsv((seed * 40) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 40 + 60) % 360, 160, 90));
    painter.fillRect(picture.rect(), sky);
    // The remainders keep each block's corner inside the picture: with seed 2, block 20 lands at x
    // 1480 % 1200 = 280 and y 1060 % 800 = 260.
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 37 * seed) % 1200, (i * 53) % 800, 24, 24, QColor::fromHsv((i * 7) % 360, 90, 200));
    painter.end();
    picture.save(path, "jpeg", 95);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray scene = argc > 2 ? QByteArray(argv[2]) : QByteArray("idle");
    const QString output = argc > 3 ? QString::fromLocal8Bit(argv[3]) : u"sheet.png"_s;
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    // Declared before the state and the sheet, so the folder is removed only after both are gone.
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"Trip"_s);
    QDir().mkpath(folder);
    QDir().mkpath(temporary.filePath(u"Out"_s));
    const auto at = [&](const QString& name) { return QUrl::fromLocalFile(folder + u'/' + name); };
    photo(folder + u"/harbour.jpg"_s, 1);
    photo(folder + u"/market.jpg"_s, 2);
    photo(folder + u"/a rather long name for a photo of the old lighthouse at dusk.jpg"_s, 3);
    // Plain text under a picture's name, so decoding it fails. It is written in every scene but
    // joins the sources only for "done".
    QFile broken(folder + u"/damaged.jpg"_s);
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    {
        // The inner block ends the painter and then the writer, which completes the PDF on disk
        // before the sheet reads it.
        QPdfWriter writer(folder + u"/tickets.pdf"_s);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), u"Boarding passes"_s);
    }
    QList<QUrl> sources{at(u"harbour.jpg"_s), at(u"market.jpg"_s),
                        at(u"a rather long name for a photo of the old lighthouse at dusk.jpg"_s),
                        at(u"tickets.pdf"_s)};
    if (scene == "done")
        sources.append(at(u"damaged.jpg"_s));

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(folder));
    state.pane(PaneSide::right).activeTab()->navigate(QUrl::fromLocalFile(temporary.filePath(u"Out"_s)));

    // The sources are copied into the host, but the state is held by reference and so has to
    // outlive the sheet.
    CompressSheet::Host host{nullptr, [sources] { return sources; },
                             [&state] { return state.pane(PaneSide::left).activeTab(); },
                             [&state] { return state.pane(PaneSide::right).activeTab(); }};
    CompressSheet::Services services;
    services.defaults = &defaults;
    services.journal = &state.journal();
    CompressSheetView sheet(std::move(host), std::move(services));
    sheet.show();

    QTimer::singleShot(800, [&] {
        if (scene == "resolution") {
            sheet.sheet().setLockResolution(false);
            sheet.sheet().setImageMethod(Compressor::ImageMethod::resolution);
            sheet.sheet().setDestination(CompressSheet::Destination::otherPane);
            sheet.sheet().setRatio(0.35);
        }
        if (scene == "done")
            sheet.sheet().run();
    });
    // Fits the window to its content after the scene's changes, so the picture shows the sheet at
    // its final height.
    const auto save = [&] {
        sheet.adjustSize();
        sheet.grab().save(output);
        application.quit();
    };
    QTimer poll;
    // A job that has not begun is not running either, so "done" also waits for a first outcome.
    // The timer stops once the save is scheduled; its next ticks would schedule more.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (scene == "done" && (sheet.sheet().job().running() || sheet.sheet().job().outcomes().isEmpty()))
            return;
        QTimer::singleShot(300, save);
        poll.stop();
    });
    // Polling starts 400 ms after the scene is set up. Without a job to wait for, the picture is
    // taken at about 1200 + 100 + 300 = 1600 ms.
    QTimer::singleShot(1200, [&] { poll.start(100); });
    return application.exec();
}
