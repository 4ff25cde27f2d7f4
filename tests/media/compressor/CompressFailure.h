#pragma once

#include "media/compressor/CompressError.h"

#include <functional>
#include <optional>

namespace tarnwick::test {

// The error the run threw, or none.
inline std::optional<Compressor::CompressError> compressFailure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Compressor::CompressError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace tarnwick::test
