/*
 * Sets up what the preflight tests share: a media folder, a custom profile, and a preflight sheet
 * shown in a real window. A test writes further files or settings first, then calls openTab or
 * openSheet, and then waits in checked until the first check is over. Both ways of opening hand
 * the sheet the same steps, in which only the measuring is wrapped so that a test can hold it. The
 * hold is steered by two atomic flags, as the measuring may run on another thread.
 */
#pragma once

#include "checks/preflight/PreflightSheetState.h"
#include "core/panes/ToolTab.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/VideoClips.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace tarnwick::test {

using namespace Qt::StringLiterals;

inline constexpr char kPlainProfile[] = R"({"id": "plain", "name": "Plain", "media": "any"})";

// The preflight over a real application state: media made by ffmpeg in the
// temporary folder "m", the tool in a real tool tab of the left pane or as
// the window's sheet over the left pane's selection; the first in-depth
// measuring may be held until the check is stopped.
class PreflightSheetFixture : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        // A request to close the sheet is only counted, so the sheet stays alive for the checks
        // after it.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        temp.folder(QStringLiteral("m"));
        temp.file(u"m/cover.png"_s, solidPicture(320, 180, Qt::darkCyan, "png"));
        // Just a header and an end mark, with no pages.
        temp.file(u"m/brief.pdf"_s, "%PDF-1.4\n%%EOF\n");
        ASSERT_TRUE(makeClip(temp / u"m/a.mp4"_s, {}));
        ASSERT_TRUE(makeClip(temp / u"m/b.mp4"_s, {}));
        writeProfile(u"plain.json"_s, kPlainProfile);
    }

    // A file of the profiles folder, made when missing.
    static void writeProfile(const QString& name, const QByteArray& bytes)
    {
        // Opening for writing empties an existing file, so a second call with the same name
        // replaces the profile. A failed assertion leaves this function only, not the test that
        // called it.
        const QString profiles = PreflightProfile::folder();
        ASSERT_TRUE(QDir().mkpath(profiles));
        QFile file(profiles + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QUrl media(const QString& name) const { return url(u"m/"_s + name); }

    PreflightFileCheck::Steps steps()
    {
        PreflightFileCheck::Steps steps = PreflightFileCheck::Steps::real();
        // The real step is copied before the member is overwritten; otherwise the wrapper would
        // end up calling itself.
        const auto measure = steps.measureMedia;
        steps.measureMedia = [this, measure](const QUrl& file, const PreflightFileCheck::Progress& progress,
                                             const PreflightFileCheck::IsCancelled& isCancelled, double scale) {
            // The exchange reads and clears the flag in one step, so one call takes the hold even
            // if several files are measured at once.
            if (holdFirst.exchange(false)) {
                progress(0.5 * scale);
                holding = true;
                // Ends the hold for a test that never stops the check, which would otherwise hang.
                const QDeadlineTimer deadline(kEventWait);
                while (!isCancelled() && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                holding = false;
            }
            // Runs after a hold as well, with the same isCancelled, so a stopped check takes the
            // real step's own way out.
            return measure(file, progress, isCancelled, scale);
        };
        return steps;
    }

    PreflightSheet& openTab(const QStringList& names)
    {
        list(PaneSide::left, QStringLiteral("m"));
        // Registered before the ToolTabView is made, since the view builds the tab's content
        // through it, and kept in a member so that it stays registered during the test.
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::preflight, [this](const ToolTabContent::Context& c) {
                return new PreflightSheet(c.app, &c.tool, steps());
            });
        QList<QUrl> sources;
        for (const QString& name : names)
            sources.append(media(name));
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::preflight, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(1000, 900);
        sheet = host->findChild<PreflightSheet*>();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    PreflightSheet& openSheet(const QStringList& selected)
    {
        list(PaneSide::left, QStringLiteral("m"), selected);
        // Without a tool the sheet takes its files from the left pane's selection, so the list
        // above must come first.
        sheet = new PreflightSheet(state(), nullptr, steps());
        window.layout()->addWidget(sheet);
        showWindow(1000, 800);
        return *sheet;
    }

    bool checked() const
    {
        // Not being busy is no proof by itself, as it may also hold before the preparation has
        // begun. The result is false when the wait runs out.
        return spinUntil([this] { return sheet->state().prepared() && !sheet->state().busy(); });
    }

    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    // Not owned here: the tool belongs to its tab, and the two widgets to the window they were
    // added to.
    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    PreflightSheet* sheet = nullptr;
    std::atomic<bool> holdFirst{false};
    // True while a measuring waits in the hold, so a test can tell when to act.
    std::atomic<bool> holding{false};
    int dismissed = 0;
};

} // namespace tarnwick::test
