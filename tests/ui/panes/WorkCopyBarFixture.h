#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "remote/workcopies/WorkCopy.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/panes/PaneView.h"
#include "ui/panes/WorkCopyBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnwick::test {

// A cloud folder "Cloud" (any folder stands for one) with two files and a
// subfolder, its work copy under "Local" in the state's store, and the left
// pane on the screen.
class WorkCopyBarTest : public PaneWidgetTest {
protected:
    static constexpr double kBase = 1'700'000'000;

    void SetUp() override
    {
        cloudFile(QStringLiteral("a.txt"), "alpha");
        cloudFile(QStringLiteral("b.txt"), "bravo");
        cloudFile(QStringLiteral("sub/c.txt"), "charlie");
        made = WorkCopy::make(url(QStringLiteral("Cloud")), url(QStringLiteral("Local")));
        state().workCopies().add(made);
        view = new PaneView(state(), PaneSide::left, &window);
        view->setGeometry(0, 0, 900, 500);
        showWindow(900, 500);
    }

    QString cloud(const QString& relative) const { return temp / (QStringLiteral("Cloud/") + relative); }
    QString local(const QString& relative) const { return made.local + u'/' + relative; }

    static void dated(const QString& path, double seconds)
    {
        const timespec times[2] = {{qint64(seconds), 0}, {qint64(seconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    static void write(const QString& path, const QByteArray& data, double mtime = kBase + 60)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(data);
        file.close();
        dated(path, mtime);
    }
    void cloudFile(const QString& relative, const QByteArray& data) { write(cloud(relative), data, kBase); }

    TabModel& tab() { return *state().pane(PaneSide::left).activeTab(); }

    // The left tab in the copy's folder (or one below it), with the bar there.
    WorkCopyBar& open(const QString& relative = {})
    {
        TabModel& shown = tab();
        shown.navigate(QUrl::fromLocalFile(relative.isEmpty() ? made.local : local(relative)));
        settle();
        EXPECT_TRUE(test::spinUntil([&] { return view->workCopyBar() != nullptr; }));
        return *view->workCopyBar();
    }

    // Lists the tab again after an edit, as its folder watch would, and
    // waits for the bar to take the new changes.
    void relist(WorkCopyBar& bar)
    {
        const WorkCopy::Changes before = bar.changes();
        tab().refresh();
        settle();
        EXPECT_TRUE(test::spinUntil([&] { return bar.changes() != before; })) << "the bar took no new changes";
    }

    static void waitForSync(WorkCopyBar& bar)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !bar.syncing(); }));
    }

    QString noticeText() { return state().notice() ? state().notice()->text : QString(); }

    WorkCopy made;
    PaneView* view = nullptr;
};

} // namespace tarnwick::test
