#include "support/TestRun.h"

#include "ui/recorder/ScreenOverlay.h"

#include <gtest/gtest.h>

namespace {

// An overlay that comes up within a second of another going down shows that
// one's snapshot, and each overlay that goes down keeps it anew: a case
// that begins right after another would show the screen as the last case
// left it (its own windows, long gone) instead of its own. Each case starts
// on a desktop whose overlays kept nothing.
class OverlaySnapshotsForgotten : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { tarnwick::ScreenOverlay::forgetSnapshots(); }
};

} // namespace

// The main of the tests of windows over the whole desktop, which run on a
// real X display with a window manager (support/run-on-desktop).
int main(int argc, char** argv)
{
    testing::UnitTest::GetInstance()->listeners().Append(new OverlaySnapshotsForgotten);
    return tarnwick::test::runTests(argc, argv);
}
