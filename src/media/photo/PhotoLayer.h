#pragma once

#include "media/photo/PhotoGeometry.h"
#include "platform/RawValues.h"

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace tarnwick {

// One layer of a photo edit: a picture, a line of text or a shape placed in
// a box over the photo. A plain value; two layers are equal when every
// field is, their ids included.
struct PhotoLayer {
    // How a layer combines with what lies below it; its raw value is the
    // name shown and its identity.
    class Blend : public RawValueMembers<Blend> {
    public:
        enum Value { normal, multiply, screen, overlay, softLight, darken, lighten, difference, color, luminosity };

        static constexpr std::array<Value, 10> allCases{
            normal, multiply, screen, overlay, softLight, darken, lighten, difference, color, luminosity,
        };

        constexpr Blend(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }
        QString id() const { return rawValue(); }

    private:
        Value value_;
    };

    // A picture held in PhotoAssets, stretched to the layer's box.
    struct Image {
        QUuid asset;
        bool operator==(const Image&) const = default;
    };

    // One line of text fitted into the box; an empty text is measured as
    // one space. `size` is in canvas pixels before fitting; an unknown
    // `font` falls back to the system's.
    struct TextStyle {
        QString text;
        QString font;
        double size = 64;
        std::uint32_t colorHex = 0xFFFFFF;  // 0xRRGGBB, opaque
        bool bold = false;

        bool operator==(const TextStyle& other) const;
    };

    // A rectangle (rounded by `corner`) or an ellipse filling the box. No
    // stroke colour means no outline, whatever `strokeWidth` says.
    struct ShapeStyle {
        bool ellipse = false;
        std::optional<std::uint32_t> fillHex;
        std::optional<std::uint32_t> strokeHex;
        double strokeWidth = 0;
        double corner = 0;

        bool operator==(const ShapeStyle&) const = default;
    };

    using Kind = std::variant<Image, TextStyle, ShapeStyle>;

    QUuid id;
    QString name;
    Kind kind;
    PhotoPoint center;
    PhotoSize size;           // before rotation
    double rotation = 0;      // degrees, clockwise on screen
    double opacity = 1;       // 0 hides; 1 and above are opaque
    Blend blend = Blend::normal;
    bool visible = true;
    std::optional<QUuid> maskID;  // a mask over the whole canvas

    // The corners of the rotated box in canvas pixels, in the order
    // top-left, top-right, bottom-right, bottom-left of the unrotated box.
    std::array<PhotoPoint, 4> corners() const;

    bool operator==(const PhotoLayer& other) const;
};

template <>
struct RawValueTable<PhotoLayer::Blend> {
    static constexpr std::array<RawValue<PhotoLayer::Blend>, 10> entries{{
        {PhotoLayer::Blend::normal, "Normal"},
        {PhotoLayer::Blend::multiply, "Multiply"},
        {PhotoLayer::Blend::screen, "Screen"},
        {PhotoLayer::Blend::overlay, "Overlay"},
        {PhotoLayer::Blend::softLight, "Soft Light"},
        {PhotoLayer::Blend::darken, "Darken"},
        {PhotoLayer::Blend::lighten, "Lighten"},
        {PhotoLayer::Blend::difference, "Difference"},
        {PhotoLayer::Blend::color, "Color"},
        {PhotoLayer::Blend::luminosity, "Luminosity"},
    }};
};

} // namespace tarnwick
