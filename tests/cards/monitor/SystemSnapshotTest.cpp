/*
 * Checks which processes a system snapshot lists and what it reports about the startup volume. The
 * process tests feed hand-made entries through the ranking, so their results are fixed. The
 * storage test reads the real machine and compares it with what Qt says about the root volume.
 */
#include "cards/monitor/SystemSnapshot.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Name and command line are derived from the pid, so a row can be traced back to its entry.
ProcessList::Entry entry(qint32 pid, double cpu)
{
    return ProcessList::Entry{pid, 1, cpu, 4096, "me", QString("p%1").arg(pid), QString("/usr/bin/p%1 --go").arg(pid)};
}

QList<qint32> pids(const QList<SystemSnapshot::Process>& rows)
{
    QList<qint32> result;
    for (const SystemSnapshot::Process& row : rows)
        result.append(row.pid);
    return result;
}

TEST(SystemSnapshotTest, TheTopProcessesAreTheBusiestAboveZeroInAStableOrder)
{
    QList<ProcessList::Entry> twelve;
    for (qint32 pid = 1; pid <= 12; ++pid)
        twelve.append(entry(pid, 0));
    // Indexes run one behind the pids: these are 4, 8 and 11, which rank as 8 (40), 4 (2.5) and 11
    // (0.1).
    twelve[3].cpu = 2.5;
    twelve[7].cpu = 40;
    twelve[10].cpu = 0.1;

    // Pids 1, 3 and 4 tie at 5 behind pid 2, so an unstable sort could swap them.
    const QList<ProcessList::Entry> ties{entry(1, 5), entry(2, 9), entry(3, 5), entry(4, 5), entry(5, 0)};
    struct Case {
        const char* what;
        QList<ProcessList::Entry> entries;
        qsizetype limit;
        QList<qint32> pids;
    };
    const Case cases[] = {
        {"three of twelve above zero", twelve, 10, {8, 4, 11}},
        {"equal CPU keeps the list's order", ties, 10, {2, 1, 3, 4}},
        {"the limit cuts before zeros are dropped", ties, 3, {2, 1, 3}},
        {"a limit of 0", twelve, 0, {}},
        {"a limit beyond the list", {entry(7, 1)}, 10, {7}},
        {"no processes", {}, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pids(SystemSnapshot::topProcesses(c.entries, c.limit)), c.pids) << c.what;

    // A single full row shows that name, load and command line are carried over, not just the pid.
    const QList<SystemSnapshot::Process> rows = SystemSnapshot::topProcesses(twelve, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front(), (SystemSnapshot::Process{8, "p8", 40, "/usr/bin/p8 --go"}));
}

TEST(SystemSnapshotTest, TheStartupStorageIsTheRootVolumeUnderItsDiskName)
{
    const std::optional<SystemSnapshot::Storage> storage = SystemSnapshot::startupStorage();
    ASSERT_TRUE(storage);
    const QStorageInfo root(QStringLiteral("/"));
    EXPECT_EQ(storage->total, root.bytesTotal());
    // Other programs write while the test runs.
    EXPECT_NEAR(double(storage->free), double(root.bytesAvailable()), 256.0 * 1024 * 1024);
    EXPECT_LE(storage->free, storage->total);
    // The disk name may be unknown on a machine; the fixed text then stands in.
    EXPECT_EQ(storage->name, SystemSnapshot::internalDiskName().value_or("Startup Disk"));
}

} // namespace
} // namespace tarnwick
