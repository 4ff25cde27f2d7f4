#pragma once

#include "platform/Error.h"

#include <QJsonValue>

#include <optional>

namespace tarnwick {

// One element of a JSON array read on its own: when the element cannot be
// read, `value` is empty and the rest of the array still reads. `Decoded`
// reads one JSON value and throws a tarnwick::Error when it cannot.
template <typename Decoded>
struct Lossy {
    std::optional<Decoded> value;

    template <typename Decode>
    static Lossy decode(const QJsonValue& json, Decode&& decodeValue)
    {
        try {
            return {decodeValue(json)};
        } catch (const Error&) {
            return {};
        }
    }
};

} // namespace tarnwick
