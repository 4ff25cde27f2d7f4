/*
 * Gives the player's four enums their texts, lists their cases and finds a case by its text. The
 * lookups keep no table of their own: they walk the list of cases and compare each one's rawValue,
 * so both directions agree. A new case therefore needs an entry in its switch and in its list, or
 * it cannot be found by name.
 */
#include "media/player/SequencePlayer.h"

namespace tarnwick {

namespace {

// The comparison is exact and case-sensitive: "Ping-pong" finds a loop mode, "ping-pong" finds
// none. If two cases shared a text, the first in the list would win.
template <typename Value>
std::optional<Value> named(const std::vector<Value>& cases, const QString& raw)
{
    for (Value value : cases)
        if (SequencePlayer::rawValue(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace

QString SequencePlayer::rawValue(Loop value)
{
    switch (value) {
    case Loop::once:
        return QStringLiteral("Once");
    case Loop::loop:
        return QStringLiteral("Loop");
    case Loop::pingPong:
        return QStringLiteral("Ping-pong");
    }
    // Reached only by a value that is none of the cases above. With no default label, compilers
    // can warn when a case is missing from the switch.
    return {};
}

QString SequencePlayer::rawValue(Compare value)
{
    switch (value) {
    case Compare::none:
        // The text differs from the case's name, so looking up "none" finds nothing.
        return QStringLiteral("Off");
    case Compare::wipe:
        return QStringLiteral("Wipe");
    case Compare::overlay:
        return QStringLiteral("Overlay");
    case Compare::difference:
        return QStringLiteral("Difference");
    }
    return {};
}

QString SequencePlayer::rawValue(DisplayTransform value)
{
    switch (value) {
    case DisplayTransform::srgb:
        return QStringLiteral("sRGB");
    case DisplayTransform::rec709:
        return QStringLiteral("Rec.709");
    case DisplayTransform::linear:
        // The suffix is part of the text, so "Linear" alone does not match.
        return QStringLiteral("Linear (raw)");
    }
    return {};
}

QString SequencePlayer::rawValue(ChannelView value)
{
    switch (value) {
    case ChannelView::rgb:
        return QStringLiteral("RGB");
    case ChannelView::red:
        return QStringLiteral("R");
    case ChannelView::green:
        return QStringLiteral("G");
    case ChannelView::blue:
        return QStringLiteral("B");
    case ChannelView::alpha:
        return QStringLiteral("A");
    case ChannelView::luminance:
        return QStringLiteral("L");
    }
    return {};
}

const std::vector<SequencePlayer::Loop>& SequencePlayer::allLoops()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<Loop> cases{Loop::once, Loop::loop, Loop::pingPong};
    return cases;
}

const std::vector<SequencePlayer::Compare>& SequencePlayer::allCompares()
{
    static const std::vector<Compare> cases{Compare::none, Compare::wipe, Compare::overlay, Compare::difference};
    return cases;
}

const std::vector<SequencePlayer::DisplayTransform>& SequencePlayer::allTransforms()
{
    static const std::vector<DisplayTransform> cases{DisplayTransform::srgb, DisplayTransform::rec709,
                                                     DisplayTransform::linear};
    return cases;
}

const std::vector<SequencePlayer::ChannelView>& SequencePlayer::allChannelViews()
{
    static const std::vector<ChannelView> cases{ChannelView::rgb,   ChannelView::red,   ChannelView::green,
                                                ChannelView::blue,  ChannelView::alpha, ChannelView::luminance};
    return cases;
}

std::optional<SequencePlayer::Loop> SequencePlayer::loopNamed(const QString& raw)
{
    return named(allLoops(), raw);
}

std::optional<SequencePlayer::Compare> SequencePlayer::compareNamed(const QString& raw)
{
    return named(allCompares(), raw);
}

std::optional<SequencePlayer::DisplayTransform> SequencePlayer::transformNamed(const QString& raw)
{
    return named(allTransforms(), raw);
}

std::optional<SequencePlayer::ChannelView> SequencePlayer::channelViewNamed(const QString& raw)
{
    return named(allChannelViews(), raw);
}

} // namespace tarnwick
