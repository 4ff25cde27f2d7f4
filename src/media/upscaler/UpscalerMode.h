#pragma once

#include "platform/RawValues.h"

#include <QString>

#include <array>

namespace tarnwick::Upscaler {

// The kind of super-resolution network that enlarges a picture. The raw
// values are stored in settings and written in agent plans.
class Mode : public RawValueMembers<Mode> {
public:
    enum Value {
        photo, graphics, fast, accurate,
    };

    static constexpr std::array<Value, 4> allCases{
        photo, graphics, fast, accurate,
    };

    constexpr Mode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Photo", "Graphics", "Fast", "Accurate", localised.
    QString title() const;
    // What the mode's network does to a picture, in a sentence or two,
    // localised.
    QString detail() const;
    // The network the mode runs (the fast mode's at the medium noise level).
    QString networkName() const;
    // Whether the mode's network is installed (modelPath finds it in the
    // program's models folders). Reads the disk.
    bool isAvailable() const;

private:
    Value value_;
};

} // namespace tarnwick::Upscaler

namespace tarnwick {

template <>
struct RawValueTable<Upscaler::Mode> {
    using Mode = Upscaler::Mode;
    static constexpr std::array<RawValue<Mode>, 4> entries{{
        {Mode::photo, "photo"},
        {Mode::graphics, "graphics"},
        {Mode::fast, "fast"},
        {Mode::accurate, "accurate"},
    }};
};

} // namespace tarnwick
