#pragma once

#include <QString>
#include <Qt>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace tarnwick {

// What the video peek's player answers when asked about its video: "ok"
// with the picture's size, "error", "novideo" or "wait".
struct PeekProbeAnswer {
    QString kind;
    std::optional<double> width;
    std::optional<double> height;
};

// The player inside the video peek: a web engine that loads one video file
// and is asked, now and then, how the video is doing.
//
// Contract:
// - loadFile loads that one file and gives the engine access to it alone,
//   never to its folder or to the network; loadBlank empties the player.
// - failed is called with a code when a load fails; the codes the peek
//   ignores (cancelledLoad, interruptedLoad, handedToPlugin) stand for loads
//   that were given up or taken over rather than refused.
// - handleKey: Space and Escape call onClose when it is set and are
//   swallowed either way (true); other keys go on (false).
// Main thread.
class PeekWebView {
public:
    static constexpr int kCancelledLoad = -999;
    static constexpr int kInterruptedLoad = 102;
    static constexpr int kHandedToPlugin = 204;

    virtual ~PeekWebView() = default;

    virtual QWidget& widget() = 0;
    virtual void loadFile(const QUrl& url) = 0;
    virtual void loadBlank() = 0;
    // The file the engine has committed to; empty before it has.
    virtual QUrl currentURL() const = 0;
    // Runs the probe in the page; `answer` gets none when it gave no usable answer.
    virtual void probe(std::function<void(std::optional<PeekProbeAnswer>)> answer) = 0;
    virtual void pause() = 0;

    // Inline, as the engine's module may call no function of the program.
    bool handleKey(int key)
    {
        if (key != Qt::Key_Space && key != Qt::Key_Escape)
            return false;
        if (onClose)
            onClose();
        return true;
    }

    std::function<void(int code)> failed;
    std::function<void()> onClose;
};

} // namespace tarnwick
