#pragma once

#include <cstdint>

namespace tarnwick::FBX {

// Nodes nested deeper than this are refused as damage: the readers descend
// one call per level, so the file would otherwise choose the stack's depth.
inline constexpr int kMostNodeDepth = 256;

// The memory a whole tree may take: every node and property counts its own
// size and its payload (an array element as the 8 bytes it is held in), and
// a file whose tree would need more is refused before that memory is taken.
inline constexpr std::uint64_t kMostTreeBytes = std::uint64_t(3) << 30;

// Counts what one tree being read takes against its limit.
class TreeBudget {
public:
    explicit TreeBudget(std::uint64_t limit = kMostTreeBytes) : left_(limit) {}

    // Takes `bytes`; throws FBXError::tooLarge when fewer are left.
    void take(std::uint64_t bytes);
    // A node or a property, besides its payload.
    void takeNode();
    void takeValue();

private:
    std::uint64_t left_;
};

} // namespace tarnwick::FBX
