#pragma once

#include "PlayerSequences.h"
#include "media/player/PlayerFixtures.h"
#include "state/FolderStateFixture.h"
#include "support/EventLoop.h"
#include "ui/player/FrameCanvas.h"
#include "ui/player/PlayerView.h"
#include "ui/player/PlayerWindow.h"

#include <QTest>

#include <optional>

namespace tarnwick::test::player {

// The real player window over sequences the tests make, decoding them for
// real through a loader that holds or fails the files a test names.
class PlayerWindowFixture : public FolderStateTest {
protected:
    PlayerView& open(const QString& path)
    {
        player.open(QUrl::fromLocalFile(path), state());
        return *player.view();
    }
    // Whether the frame at `index` is the one on screen, within the wait.
    static bool shows(PlayerView& view, int index)
    {
        return spinUntil([&] {
            const FramePtr frame = view.player().cache().value(index);
            return view.player().index() == index && frame && view.lastRendered() == frame->url();
        });
    }
    // The grey level of the picture on screen, once the frame at `index` is.
    static std::optional<int> shownGrey(PlayerView& view, int index)
    {
        if (!shows(view, index) || !view.image())
            return std::nullopt;
        return view.image()->pixelColor(0, 0).red();
    }
    static void key(PlayerView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view.canvas(), key, modifiers);
    }

    ScriptedLoader loads;
    PlayerWindow player{loads.loader()};
};

} // namespace tarnwick::test::player
