/*
 * Emits application state changes on qApp by hand and checks that the shared InstallWatch counts
 * and reports each return to the active state.
 */
#include "platform/desktop/InstallWatch.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(InstallWatchTest, EachReturnToTheFrontRaisesTheRevisionOnceAndTellsTheWatchers)
{
    InstallWatch& watch = InstallWatch::shared();
    // The instance is shared by the whole process, so the count is measured from here and not from
    // zero.
    const qint64 before = watch.revision();
    int evaluations = 0;
    const QMetaObject::Connection watching =
        QObject::connect(&watch, &InstallWatch::revisionChanged, [&] { ++evaluations; });
    for (int round = 0; round < 3; ++round) {
        // Nine changes in three rounds must add only three.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    }
    QObject::disconnect(watching);
    EXPECT_EQ(watch.revision(), before + 3);
    EXPECT_EQ(evaluations, 3);
    EXPECT_EQ(&InstallWatch::shared(), &watch);
}

} // namespace
} // namespace tarnwick
