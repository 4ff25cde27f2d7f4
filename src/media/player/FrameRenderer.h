#pragma once

#include "media/formats/Frame.h"
#include "media/player/SequencePlayer.h"

#include <QColorSpace>
#include <QImage>

#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// Turns the frame at the playhead, and the B frame when comparing, into the
// bitmap the player window draws: exposure, gamma and the channel view on
// each, then the A/B comparison, then the display transform.
//
// Values stay linear and unclamped, in half-float precision, until the
// display transform; each transform's table of 8-bit values for every half
// value is made once, with the renderer, and a table of the viewing
// adjustments once per exposure and gamma, so a frame costs a pass, not a
// power per sample. One thread at a time; the window's is the main one.
class FrameRenderer {
public:
    // The viewing settings the renderer reads from the player.
    struct Settings {
        double exposure = 0;
        double gamma = 1;
        SequencePlayer::ChannelView channel = SequencePlayer::ChannelView::rgb;
        SequencePlayer::Compare compare = SequencePlayer::Compare::none;
        double wipe = 0.5;
        SequencePlayer::DisplayTransform transform = SequencePlayer::DisplayTransform::srgb;

        static Settings of(const SequencePlayer& player);
    };

    FrameRenderer();

    // A bitmap of the A frame's size, opaque, tagged with the transform's
    // colour space (sRGB, a BT.709-curve space, linear sRGB); nothing when
    // no bitmap can be made. A B frame of another size is laid from the top
    // left corner; where it holds no pixel a wipe shows black and the other
    // modes A.
    std::optional<QImage> render(const Frame& frame, const Frame* frameB, const SequencePlayer& player) const;
    std::optional<QImage> render(const Frame& frame, const Frame* frameB, const Settings& settings) const;
    // The same for a shared frame. Rendered again and again (a slider
    // dragged over a paused frame), a frame's values are rounded to halves
    // once, on its second render, and kept while it is the frame rendered.
    std::optional<QImage> render(const FramePtr& frame, const Frame* frameB, const SequencePlayer& player) const;
    std::optional<QImage> render(const FramePtr& frame, const Frame* frameB, const Settings& settings) const;

private:
    using ByteTable = std::vector<std::uint8_t>;
    using FloatTable = std::vector<float>;

    struct Output {
        ByteTable encode;  // 8-bit display value of every half value
        QColorSpace space;
    };

    const Output& output(SequencePlayer::DisplayTransform transform) const;
    // Exposure and gamma of every half value.
    const FloatTable& adjustment(double exposure, double gamma) const;
    // The adjustment and the display transform of every half value.
    const ByteTable& fused(double exposure, double gamma, SequencePlayer::DisplayTransform transform) const;

    // Memory a bitmap is drawn into, free again once the last image over
    // it has gone.
    struct Buffer {
        std::vector<std::uint32_t> words;
        std::atomic<bool> inUse{false};
    };
    // A bitmap of the frame's size over a free buffer of the renderer's
    // (one it made before when one is free), so a new frame does not map
    // and clear megabytes of fresh memory while the window shows the last.
    QImage bitmap(int width, int height) const;

    // The halves of the frame rendered last, once it was rendered twice,
    // for the plain view of A alone; empty otherwise.
    const std::vector<std::uint16_t>* repeatedHalves(const FramePtr& frame) const;
    std::optional<QImage> render(const Frame& frame, const Frame* frameB, const Settings& settings,
                                 const std::vector<std::uint16_t>* halves) const;

    std::array<Output, 3> outputs_;
    mutable std::weak_ptr<const Frame> lastFrame_;
    mutable std::vector<std::uint16_t> lastHalves_;
    mutable std::vector<std::shared_ptr<Buffer>> buffers_;

    mutable std::optional<std::pair<double, double>> adjustmentKey_;
    mutable FloatTable adjustment_;
    mutable std::optional<std::tuple<double, double, SequencePlayer::DisplayTransform>> fusedKey_;
    mutable ByteTable fused_;
};

} // namespace tarnwick
