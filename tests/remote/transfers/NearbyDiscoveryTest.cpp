/*
 * Joins two isolated sides through a veth pair and checks that two nodes started with the same
 * name end up with different names and see each other. The test writes the shell script and both
 * daemon configurations to a temp folder, starts the script once per side under unshare, then
 * moves one veth end into each side's network. From there it only reads: each node's printed lines
 * collect in a Side, and settled() compares the newest ones. The sides have to be running before
 * the links are moved, because a link is handed over by process id. A machine that can't host the
 * setup skips the test instead of failing it.
 */
#include "support/TempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick {
namespace {

// Each side of the test network: a mount namespace with a /run of its own,
// a network namespace whose one link is the veth end the test moves in, a
// bus daemon as its system bus and a discovery daemon on it, and then the
// node program. It prints "ready" once the discovery daemon answers, or
// "no daemon" and ends.
const char kSide[] = R"(#!/bin/sh
interface=$1 address=$2 host=$3 folder=$4; shift 4
mount -t tmpfs tmpfs /run || { echo "no private run"; exit 0; }
mkdir -p /run/dbus /run/avahi-daemon
tries=0
while ! ip link show "$interface" >/dev/null 2>&1; do
    tries=$((tries + 1)); [ $tries -gt 100 ] && { echo "no link"; exit 0; }
    sleep 0.1
done
ip link set lo up
ip addr add "$address"/16 dev "$interface"
ip link set "$interface" up
bus=$(dbus-daemon --config-file="$folder/bus.conf" --fork --print-pid --nopidfile)
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket
sed "s/^\[server\]/[server]\nhost-name=$host\nallow-interfaces=$interface/" "$folder/avahi.conf" > /run/avahi.conf
avahi-daemon --no-drop-root --no-chroot -f /run/avahi.conf >/run/avahi.log 2>&1 & avahi=$!
ready=
for i in $(seq 100); do
    if dbus-send --system --dest=org.freedesktop.Avahi --print-reply / org.freedesktop.Avahi.Server.GetState 2>/dev/null | grep -q "int32 2"; then ready=1; break; fi
    sleep 0.1
done
if [ -z "$ready" ]; then echo "no daemon"; cat /run/avahi.log; kill $avahi $bus; wait; exit 0; fi
echo ready
# The test may end the side early: the node goes, then both daemons.
"$@" & node=$!
trap 'kill $node' TERM
wait $node
kill $avahi $bus
wait $avahi
)";

// The listening socket lies under /run, which each side has covered with its own tmpfs, so two
// buses with the same path don't meet. The open policy lets the discovery daemon own its name and
// lets the node and dbus-send talk to it without any installed policy files.
const char kBus[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

// IPv4 on the link only: the addresses are link-local ones the side sets.
const char kAvahi[] = R"([server]
use-ipv4=yes
use-ipv6=no
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
)";

// Gives the full path of a tool, or an empty string when it is not installed; the test turns the
// empty result into a skip.
QString program(const QString& name)
{
    // With an explicit list of folders findExecutable does not look at PATH, so tools in the sbin
    // folders are found even when the caller's PATH leaves them out.
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// True just for a command that started, ended by itself within ten seconds and returned 0. A
// missing program, a timeout, a crash and an error code all come back as false, so calls can be
// chained with &&.
bool run(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// One running side and everything it has printed so far. Output is only appended and is split anew
// on each question, so a line that arrived in two reads is whole again once its second half is in.
struct Side {
    QProcess process;
    QString output;

    void read() { output += QString::fromUtf8(process.readAllStandardOutput()); }
    // Returns what follows the given start on each matching line, oldest first: "own Twin #2"
    // asked with "own " gives "Twin #2".
    QStringList lines(const QString& start) const
    {
        QStringList found;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(start))
                found.append(line.mid(start.size()));
        return found;
    }
    // The last line counts, since a node can report a new name after a clash. With no such line
    // the index is -1, and value() then gives an empty string instead of failing.
    QString own() const { return lines("own ").value(lines("own ").size() - 1); }
    QString nearby() const { return lines("nearby ").value(lines("nearby ").size() - 1, "<none>"); }
};

// Two computers that both call themselves "Twin", each on a network of its
// own joined by a veth pair, with real discovery daemons: one of them is
// renamed, and each lists and resolves only the other.
TEST(TransferNode, OnRealDiscoveryDaemonsTwinsAreToldApartAndListEachOther)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "the namespaces of this test need root";
    for (const char* needed : {"unshare", "ip", "dbus-daemon", "dbus-send", "avahi-daemon"})
        if (program(needed).isEmpty())
            GTEST_SKIP() << needed << " is missing (scripts/install-deps installs avahi-daemon and iproute2)";
    // The folder must outlive both sides: their scripts read the configurations from it after they
    // have started.
    test::TempFolder temp;
    temp.file("side.sh", kSide);
    temp.file("bus.conf", kBus);
    temp.file("avahi.conf", kAvahi);
    // One figure for three things: the run time handed to each node, the deadline of the polling
    // loop, and the base of the wait for the end.
    constexpr int kSeconds = 30;
    Side sides[2];
    const char* interfaces[2] = {"va", "vb"};
    // The script adds /16 to both, so they share one subnet and need no route or gateway.
    const char* addresses[2] = {"169.254.154.1", "169.254.154.2"};
    for (int index = 0; index < 2; ++index) {
        // The first four words after the script are its interface, address, host and folder; after
        // its shift the rest is the node's command line. Without --fork, unshare turns into the
        // shell itself, so processId() names a process inside the new namespaces, which the link
        // moves below depend on.
        sides[index].process.start(program("unshare"),
                                   {"--net", "--mount", "--propagation", "private", "sh", temp / "side.sh",
                                    interfaces[index], addresses[index], QStringLiteral("side%1").arg(index), temp.path(),
                                    TARNWICK_TRANSFER_NODE_PROGRAM, "Twin", QString::number(kSeconds)});
        ASSERT_TRUE(sides[index].process.waitForStarted());
    }
    // Allows each side its 30 seconds plus 15 for start and cleanup. Leaving earlier would let the
    // QProcess destructor kill the shell outright, and then its last lines, which stop the two
    // daemons, would not run.
    const auto waitBoth = [&] {
        for (Side& side : sides)
            side.process.waitForFinished(kSeconds * 1000 + 15'000);
    };
    // Names of links on this machine's own network: made here, moved at once.
    const QString first = QStringLiteral("tw%1a").arg(::getpid() % 100000);
    const QString second = QStringLiteral("tw%1b").arg(::getpid() % 100000);
    // The order is fixed: create the pair, then hand one end to each side, renaming it on the way
    // to the name that side's script is polling for. The first failure skips the rest.
    const bool linked = run(program("ip"), {"link", "add", first, "type", "veth", "peer", "name", second})
                        && run(program("ip"), {"link", "set", first, "netns", QString::number(sides[0].process.processId()),
                                               "name", "va"})
                        && run(program("ip"), {"link", "set", second, "netns", QString::number(sides[1].process.processId()),
                                               "name", "vb"});
    if (!linked) {
        // Deleting one end removes its peer too. The result is ignored because the pair may not
        // exist, or its first end may have left already. Sides without a link give up after about
        // 100 tries of 0.1 s.
        run(program("ip"), {"link", "del", first});
        waitBoth();
        GTEST_SKIP() << "no veth pair between the namespaces";
    }

    const QRegularExpression located(R"(^located Twin( #2)? 169\.254\.154\.[12] \d+$)", QRegularExpression::MultilineOption);
    QDeadlineTimer deadline{std::chrono::seconds(kSeconds)};
    // Holds once both sides have resolved a Twin and each one's list is exactly the other's own
    // name, for example "Twin" lists "Twin #2" and the reverse. The last comparison rules out two
    // sides that still share a name.
    const auto settled = [&] {
        for (const Side& side : sides)
            if (!side.output.contains(located) || side.own().isEmpty() || side.nearby() == "<none>")
                return false;
        return sides[0].nearby() == sides[1].own() && sides[1].nearby() == sides[0].own() && sides[0].own() != sides[1].own();
    };
    // No event loop runs here, so waitForReadyRead both waits and moves the data. One pass lasts
    // at most about 200 ms, which keeps the deadline check frequent.
    while (!settled() && !deadline.hasExpired()) {
        for (Side& side : sides) {
            side.process.waitForReadyRead(100);
            side.read();
        }
        bool skipped = false;
        // These are the words the script prints before it gives up with exit code 0, so the
        // output, not the exit code, tells that the environment was the obstacle.
        for (const Side& side : sides)
            skipped = skipped || side.output.contains("no daemon") || side.output.contains("no private run")
                      || side.output.contains("no link");
        if (skipped) {
            waitBoth();
            GTEST_SKIP() << "a side could not start: " << sides[0].output.toStdString() << " / "
                         << sides[1].output.toStdString();
        }
    }
    for (Side& side : sides) {
        side.read();
        // SIGTERM reaches the shell, whose trap passes it to the node; the shell then stops avahi
        // and the bus in turn.
        side.process.terminate();
    }
    waitBoth();
    for (Side& side : sides)
        side.read();
    const QString report = sides[0].output + "\n---\n" + sides[1].output;
    // Asked again over the complete output, so names that changed between the loop and the end
    // would still fail the test.
    ASSERT_TRUE(settled()) << report.toStdString();
    // Which side has to give way is not fixed, so the two names are looked for in either order.
    const QStringList owns{sides[0].own(), sides[1].own()};
    EXPECT_TRUE(owns.contains("Twin")) << report.toStdString();
    EXPECT_TRUE(owns.contains("Twin #2")) << report.toStdString();
    for (const Side& side : sides) {
        EXPECT_TRUE(side.lines("problem ").isEmpty()) << report.toStdString();
        EXPECT_FALSE(side.nearby().contains(u'|')) << "only the other one is listed: " << report.toStdString();
    }
}

} // namespace
} // namespace tarnwick
