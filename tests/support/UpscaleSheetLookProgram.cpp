// The upscale sheet on its own, or with "tab" as a fourth argument its page
// in a tool tab, to be looked at under Xvfb. Run with "dark" (or "light"),
// the scene ("idle": four pictures, one of 4000 × 3000, with the other pane
// chosen; "running": the second of three being enlarged; "failed": a run
// over three in which a damaged one failed; "done": a clean run over two;
// "missing": no network installed) and the PNG file the tool is drawn into;
// after "tab" the width of the tab's window (720 when not given).
// The network every mode runs is the file TARNWICK_TEST_NETWORK names (the
// tests' tiny one); without it no mode has one.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// A picture of two bands of colour with a sun in between.
void photo(const QString& path, QSize size, int seed, const char* format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((seed * 50) % 360, 90, 220));
    QPainter painter(&picture);
    painter.fillRect(0, size.height() * 2 / 3, size.width(), size.height() / 3, QColor::fromHsv(seed * 20, 140, 110));
    painter.setBrush(QColor(250, 220, 120));
    painter.drawEllipse(QPoint(size.width() / 2, size.height() * 2 / 3), size.height() / 6, size.height() / 6);
    painter.end();
    picture.save(path, format, 90);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const QByteArray scene = arguments.value(2, u"idle"_s).toUtf8();
    const QString output = arguments.value(3, u"sheet.png"_s);
    const bool inTab = arguments.value(4) == u"tab"_s;
    const int tabWidth = arguments.value(5, u"720"_s).toInt();

    // The pictures in "Trip", results into "Out", the networks in "Models".
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"Trip"_s);
    const QString models = temporary.filePath(u"Models"_s);
    for (const QString& made : {folder, models, temporary.filePath(u"Out"_s)})
        QDir().mkpath(made);
    const QString network = qEnvironmentVariable("TARNWICK_TEST_NETWORK");
    if (scene != "missing" && !network.isEmpty())
        for (const Upscaler::Mode mode : Upscaler::Mode::allCases)
            QFile::copy(network, models + u'/' + mode.networkName() + u".onnx"_s);
    qputenv("VELLORAN_MODELS", models.toUtf8());

    photo(folder + u"/harbour.jpg"_s, {640, 426}, 1, "JPG");
    photo(folder + u"/market square at noon.png"_s, {800, 600}, 2, "PNG");
    // Too large at 4× (the danger colour); left out of the runs, which it
    // would hold for minutes.
    if (scene == "idle" || scene == "missing")
        photo(folder + u"/lighthouse panorama.webp"_s, {4000, 3000}, 3, "WEBP");
    if (scene != "done") {
        QFile broken(folder + u"/damaged scan.png"_s);
        broken.open(QIODevice::WriteOnly);
        broken.write("not a picture");
        broken.close();
    }

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    TabModel& left = *state.pane(PaneSide::left).activeTab();
    left.navigate(QUrl::fromLocalFile(folder));
    state.pane(PaneSide::right).activeTab()->navigate(QUrl::fromLocalFile(temporary.filePath(u"Out"_s)));

    std::atomic<bool> hold = scene == "running";
    std::atomic<int> started = 0;
    UpscaleSheet* sheet = nullptr;
    QWidget* shown = nullptr;
    const UpscaleJob::Worker work = [&, standard = UpscaleJob::standardWorker()](const Upscaler::FileOrder& order,
                                                                               const auto& progress,
                                                                               const auto& isCancelled) {
        if (++started > 1)
            progress(0.4);
        while (hold && started > 1 && !isCancelled())
            QThread::msleep(20);
        return standard(order, progress, isCancelled);
    };
    const ToolTabContent::ScopedBuilder builder(
        ToolTab::Kind::upscale, [&](const ToolTabContent::Context& c) { return new UpscaleSheet(c.app, &c.tool, work); });
    QTimer::singleShot(600, [&] {
        QList<QUrl> all;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            all.append(QUrl::fromLocalFile(folder + u'/' + name));
        left.setSelection(QSet<QUrl>(all.begin(), all.end()));
        if (inTab) {
            state.toolTabs().openToolTab(ToolTab::Kind::upscale, all, PaneSide::right);
            auto* window = new QWidget;
            auto* column = new QVBoxLayout(window);
            column->setContentsMargins(0, 0, 0, 0);
            auto* view = new ToolTabView(state, *state.pane(PaneSide::right).activeTab());
            column->addWidget(view);
            window->resize(tabWidth, 1500);
            window->show();
            sheet = view->findChild<UpscaleSheet*>();
            shown = window;
        } else {
            sheet = new UpscaleSheet(state, nullptr, work);
            sheet->show();
            shown = sheet;
        }
        if (scene == "idle")
            sheet->sheet().setDestination(UpscaleDestination::otherPane);
        if (scene == "running" || scene == "failed" || scene == "done") {
            sheet->sheet().setFactor(2);
            sheet->sheet().start();
        }
    });
    const auto save = [&] {
        if (!inTab)
            sheet->adjustSize();
        shown->grab().save(output);
        hold = false;
        sheet->sheet().stop();
        application.quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!sheet)
            return;
        const UpscaleJob& job = sheet->sheet().job();
        if (scene == "failed" && (job.running() || job.failures().isEmpty()))
            return;
        if (scene == "done" && (job.running() || job.outcomes().isEmpty()))
            return;
        if (scene == "running" && started < 2)
            return;
        QTimer::singleShot(300, save);
        poll.stop();
    });
    QTimer::singleShot(1200, [&] { poll.start(100); });
    const int status = application.exec();
    delete shown;
    return status;
}
