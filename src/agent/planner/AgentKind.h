#pragma once

#include "core/files/FileKind.h"
#include "platform/RawValues.h"

#include <QHashFunctions>

#include <array>

namespace tarnwick::Agent {

// A kind of file a command can name, coarser than the file model's kinds:
// "document" takes PDF and text, "file" everything but folders.
class Kind : public RawValueMembers<Kind> {
public:
    enum Value {
        file, folder, image, video, audio, psd,
        design, pdf, document, table, slides, archive,
        font, model, code,
    };

    static constexpr std::array<Value, 15> allCases{
        file, folder, image, video, audio, psd,
        design, pdf, document, table, slides, archive,
        font, model, code,
    };

    constexpr Kind(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Whether an item of the file model's kind is of this kind.
    bool matches(FileKind kind) const;

private:
    Value value_;
};

// Sets of kinds hash by the raw name, the same key the plan JSON uses.
inline size_t qHash(Kind kind, size_t seed = 0)
{
    return ::qHash(kind.rawValue(), seed);
}

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Kind> {
    using Kind = Agent::Kind;
    static constexpr std::array<RawValue<Kind>, 15> entries{{
        {Kind::file, "file"},
        {Kind::folder, "folder"},
        {Kind::image, "image"},
        {Kind::video, "video"},
        {Kind::audio, "audio"},
        {Kind::psd, "psd"},
        {Kind::design, "design"},
        {Kind::pdf, "pdf"},
        {Kind::document, "document"},
        {Kind::table, "table"},
        {Kind::slides, "slides"},
        {Kind::archive, "archive"},
        {Kind::font, "font"},
        {Kind::model, "model"},
        {Kind::code, "code"},
    }};
};

} // namespace tarnwick
