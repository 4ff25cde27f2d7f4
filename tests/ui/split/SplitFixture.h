#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/shots/ShotTypes.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/split/SplitVideoSheet.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QSemaphore>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tarnwick::test {

// The split tool over a real application state: clips made by ffmpeg in
// the temporary folder "v", the tool in a real tool tab of the left pane
// (or as the sheet), and an analysis that blocks until stopped.
class SplitSheetTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }

    QUrl made(const QString& name, const QStringList& arguments)
    {
        temp.folder(QStringLiteral("v"));
        const QString path = temp / (QStringLiteral("v/") + name);
        EXPECT_TRUE(makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    // Flat colours of `seconds` each, one cut between two.
    QUrl scenes(const QString& name, const QStringList& colours, double seconds = 1.2)
    {
        QStringList arguments;
        for (const QString& colour : colours)
            arguments << "-f" << "lavfi" << "-i"
                      << QStringLiteral("color=c=%1:s=160x90:r=25:d=%2").arg(colour).arg(seconds);
        return made(name, arguments + QStringList{"-filter_complex",
                                                  QStringLiteral("concat=n=%1:v=1:a=0").arg(colours.size()),
                                                  "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }

    // Engines whose analysis runs until it is stopped, at a quarter.
    SplitVideoModel::Engines blocking()
    {
        SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard();
        engines.analyze = [this](const QUrl&, const auto& progress, const auto& cancelled) -> ShotDetect::Analysis {
            progress(0.25);
            started.release();
            while (!cancelled())
                QThread::msleep(5);
            throw ShotDetect::ShotError::cancelled();
        };
        return engines;
    }

    // The tool tab of the left pane over the sources, shown as the host
    // shows it, its view made with `engines`.
    SplitVideoSheet& openTab(const QList<QUrl>& sources,
                             SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard(),
                             QSize size = {900, 900})
    {
        list(PaneSide::left, QStringLiteral("v"));
        builder.reset();  // the one before puts the standard row back first
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::splitVideo,
            [engines](const ToolTabContent::Context& c) { return new SplitVideoSheet(c.app, &c.tool, engines); });
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::splitVideo, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(size.width(), size.height());
        sheet = host->findChild<SplitVideoSheet*>();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // The tool as the window's sheet, on the left pane's selection.
    SplitVideoSheet& openSheet(const QStringList& selected,
                               SplitVideoModel::Engines engines = SplitVideoModel::Engines::standard())
    {
        list(PaneSide::left, QStringLiteral("v"), selected);
        sheet = new SplitVideoSheet(state(), nullptr, std::move(engines));
        window.layout()->addWidget(sheet);
        showWindow(1000, 800);
        return *sheet;
    }

    bool settled() const
    {
        return spinUntil([this] {
            return !sheet->model().picking() && sheet->model().phase() != SplitVideoModel::Phase::analyzing;
        });
    }

    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    SplitVideoSheet* sheet = nullptr;
    QSemaphore started;
    int dismissed = 0;
};

} // namespace tarnwick::test
