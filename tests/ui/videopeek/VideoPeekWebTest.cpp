#include "ui/panes/web/EnginePeekWeb.h"

#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::test {
namespace {

// Asks the real engine until it answers something other than "wait".
std::optional<PeekProbeAnswer> settled(PeekWebView& web)
{
    std::optional<PeekProbeAnswer> last;
    spinUntil([&] {
        bool answered = false;
        web.probe([&](std::optional<PeekProbeAnswer> answer) {
            last = answer;
            answered = true;
        });
        spinUntil([&] { return answered; }, 5s);
        runEventLoop(250ms);
        return last && last->kind != u"wait";
    }, 60s);
    return last;
}

// The real web engine plays a WebM it can read, and the H.264 MP4 that the
// peek's preview copy is, and reports their size; it says "error" or fails
// for a file it cannot.
TEST(VideoPeekWebTest, TheEngineReportsAPlayableVideoAndARefusedOne)
{
    TempFolder temp;
    Clip vp9{.size = {320, 180}, .codec = u"libvpx-vp9"_s};
    vp9.extra = {u"-deadline"_s, u"realtime"_s};
    const Clip h264{.size = {320, 180}};
    QWidget window;
    window.resize(640, 360);
    EnginePeekWeb web(&window);
    web.widget().resize(640, 360);
    window.show();
    int failures = 0;
    web.failed = [&](int) { ++failures; };

    for (const auto& [name, clip] : {std::pair{u"clip.webm"_s, vp9}, std::pair{u"copy.mp4"_s, h264}}) {
        const QString path = temp / name;
        ASSERT_TRUE(makeClip(path, clip));
        web.loadFile(fileURL(path));
        ASSERT_TRUE(spinUntil([&] { return web.currentURL() == fileURL(path); }, 30s)) << name.toStdString();
        const std::optional<PeekProbeAnswer> playing = settled(web);
        ASSERT_TRUE(playing) << name.toStdString();
        EXPECT_EQ(playing->kind, u"ok"_s) << name.toStdString();
        EXPECT_EQ(playing->width, 320) << name.toStdString();
        EXPECT_EQ(playing->height, 180) << name.toStdString();
    }
    EXPECT_EQ(failures, 0);

    const QString broken = temp.file(u"broken.mkv"_s, QByteArray(4096, 'x'));
    web.loadFile(fileURL(broken));
    const std::optional<PeekProbeAnswer> refused = settled(web);
    EXPECT_TRUE(failures > 0 || (refused && (refused->kind == u"error" || refused->kind == u"novideo")));
    web.loadBlank();
}

} // namespace
} // namespace tarnwick::test
