#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <array>

// The 3-D model formats a conversion writes, and the one test of whether a
// file is a 3-D model or scene the preview opens. By extension; any thread.
namespace tarnwick::ModelConvert {

// The raw value is also the extension of the written file.
class Format : public RawValueMembers<Format> {
public:
    enum Value { usdz, usdc, usda, obj, stl, ply, abc };

    static constexpr std::array<Value, 7> allCases{usdz, usdc, usda, obj, stl, ply, abc};

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The short display name ("USDZ", "Alembic"), the same in every
    // language; it also stands in the failure of a conversion.
    QString title() const;
    // The one-line hint shown under the title, localised.
    QString note() const;

private:
    Value value_;
};

inline size_t qHash(Format value, size_t seed = 0)
{
    return ::qHash(int(Format::Value(value)), seed);
}

} // namespace tarnwick::ModelConvert

namespace tarnwick {

// Whether the file's lower-cased extension is one of a model or scene the
// preview reads: fbx, ma, the model library's (obj, stl, ply, abc, usd,
// usda, usdc, usdz), the scene formats (dae, scn) and glTF (gltf, glb).
bool isModelFile(const QUrl& url);
// The same for an extension the caller has read and lower-cased already.
bool isModelExtension(const QString& lowerExtension);

template <>
struct RawValueTable<ModelConvert::Format> {
    using Format = ModelConvert::Format;
    static constexpr std::array<RawValue<Format>, 7> entries{{
        {Format::usdz, "usdz"},
        {Format::usdc, "usdc"},
        {Format::usda, "usda"},
        {Format::obj, "obj"},
        {Format::stl, "stl"},
        {Format::ply, "ply"},
        {Format::abc, "abc"},
    }};
};

} // namespace tarnwick
