#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tarnwick::test {

// The spaces between digits as narrow no-break spaces: "4 000".
inline QString grouped(const char* text)
{
    return QString::fromUtf8(text).replace(QRegularExpression(QStringLiteral("(\\d) (\\d)")),
                                           QStringLiteral("\\1\u202F\\2"));
}

// The upscale tool over a real application state: pictures written in the
// temporary folder "p" of the left pane, the right pane (the other pane) on
// "out", the test network installed for every mode in a models folder of
// its own (none for the modes a test takes away), and the real job, whose
// work on a picture waits while `hold` is set.
class UpscaleSheetTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        temp.folder(QStringLiteral("p"));
        temp.folder(QStringLiteral("out"));
        models = temp.folder(QStringLiteral("models"));
        for (const Upscaler::Mode mode : Upscaler::Mode::allCases)
            install(mode);
        environment.set("VELLORAN_MODELS", models.toUtf8());
    }
    void TearDown() override
    {
        hold = false;
        if (sheet) {
            EXPECT_TRUE(spinUntil([&] { return !sheet || !sheet->sheet().job().running(); }));
        }
        delete sheet;
        delete host;
    }

    void install(Upscaler::Mode mode)
    {
        QFile::copy(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/../media/upscaler/data/tiny-x4.onnx"),
                    models + u'/' + mode.networkName() + QStringLiteral(".onnx"));
    }
    void uninstall(Upscaler::Mode mode) { QFile::remove(models + u'/' + mode.networkName() + QStringLiteral(".onnx")); }

    // A picture of one colour in "p".
    QUrl picture(const QString& name, const char* format, QSize size = {24, 16})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        QImageWriter writer(temp / (QStringLiteral("p/") + name), format);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return url(QStringLiteral("p/") + name);
    }
    QUrl file(const QString& name, const QByteArray& bytes)
    {
        return fileURL(temp.file(QStringLiteral("p/") + name, bytes));
    }
    QList<QUrl> pictures(int count)
    {
        QList<QUrl> made;
        for (int index = 0; index < count; ++index)
            made.append(picture(QStringLiteral("picture %1.png").arg(index, 2, 10, QLatin1Char('0')), "PNG"));
        return made;
    }

    // The real work on one picture, waiting first while `hold` is set (for
    // the pictures after the first `holdFrom`).
    UpscaleJob::Worker worker()
    {
        return [this, standard = UpscaleJob::standardWorker()](const Upscaler::FileOrder& order,
                                                               const std::function<void(double)>& progress,
                                                               const std::function<bool()>& isCancelled) {
            const int call = ++started;
            while (hold && call > holdFrom)
                QThread::msleep(5);
            return standard(order, progress, isCancelled);
        };
    }

    // The tool as the window's sheet, on the named files of "p" selected in
    // the left pane.
    UpscaleSheet& openSheet(const QStringList& selected, int width = 700, int height = 900)
    {
        list(PaneSide::left, QStringLiteral("p"), selected);
        state().pane(PaneSide::right).activeTab()->navigate(url(QStringLiteral("out")));
        settle();
        sheet = new UpscaleSheet(state(), nullptr, worker());
        window.layout()->addWidget(sheet);
        showWindow(width, height);
        measured();
        return *sheet;
    }

    // The tool in a real tool tab of the right pane over `sources`.
    UpscaleSheet& openTab(const QList<QUrl>& sources, int width = 900, int height = 900)
    {
        list(PaneSide::left, QStringLiteral("p"));
        state().pane(PaneSide::right).activeTab()->navigate(url(QStringLiteral("out")));
        settle();
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::upscale,
            [this](const ToolTabContent::Context& c) { return new UpscaleSheet(c.app, &c.tool, worker()); });
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::upscale, sources, PaneSide::right));
        TabModel& tab = *state().pane(PaneSide::right).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(width, height);
        sheet = host->findChild<UpscaleSheet*>();
        EXPECT_NE(sheet, nullptr);
        if (sheet)
            measured();
        return *sheet;
    }

    // The sizes of the pictures land from the work pool.
    void measured()
    {
        EXPECT_TRUE(spinUntil([&] { return !sheet->sheet().measuring(); }));
        settle();
    }
    UpscaleJob& job() const { return sheet->sheet().job(); }
    void runToEnd()
    {
        ASSERT_TRUE(spinUntil([&] { return !job().running(); }, std::chrono::seconds(60)));
        settle();
    }

    ScopedEnvironment environment;
    QString models;
    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    ToolTab* tool = nullptr;
    QPointer<ToolTabView> host;
    QPointer<UpscaleSheet> sheet;
    std::atomic<bool> hold = false;
    std::atomic<int> started = 0;
    int holdFrom = 0;
    int dismissed = 0;
};

} // namespace tarnwick::test
