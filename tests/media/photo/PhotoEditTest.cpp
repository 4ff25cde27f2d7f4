/*
 * Checks the value types behind the photo editor: the edit with its adjustments, the layers, the
 * blend modes and the selections. Equality gets the most attention, because an edit must differ
 * from the defaults as soon as one field does. The remaining tests cover small calculations on
 * these values: turns modulo four, the corners of a turned layer and the bounds of a selection.
 * The values are built in the tests, so no picture is read or rendered.
 */
#include "media/photo/PhotoEdit.h"

#include "media/photo/PhotoSelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// One row of the equality test: a way to change a single field and a way to put its default back,
// held as functions so that fields of different types fit in one array.
struct FieldChange {
    const char* name;
    std::function<void(PhotoEdit&)> change;
    std::function<void(PhotoEdit&)> reset;
};

// Value is deduced from the member and from the new value, and both must agree. That is why the
// rows spell out types such as std::int64_t(1) or std::optional<PhotoRect>(...): a plain 1 would
// be an int and not compile.
template <typename Value>
FieldChange field(const char* name, Value PhotoEdit::*member, Value changed)
{
    // The lambdas copy the member pointer and the value, since they run after this function has
    // returned. The reset reads the default from a fresh PhotoEdit, so it follows the type if a
    // default changes.
    return {name, [=](PhotoEdit& edit) { edit.*member = changed; },
            [=](PhotoEdit& edit) { edit.*member = PhotoEdit().*member; }};
}

PhotoLayer textLayer()
{
    PhotoLayer layer;
    // A fixed id makes two calls give equal layers.
    layer.id = QUuid::fromString(u"{9b2f1c1e-3a0e-4c55-8d2f-0f1e2d3c4b5a}"_s);
    layer.name = u"Caption"_s;
    layer.kind = PhotoLayer::TextStyle{u"Hello"_s, u"DejaVu Sans"_s, 48, 0xFF0000, true};
    // With size 200 by 60 the upright box spans x from 0 to 200 and y from 50 to 110.
    layer.center = {100, 80};
    layer.size = {200, 60};
    return layer;
}

TEST(PhotoEditTest, DefaultsAreEqualAndEveryFieldBreaksThat)
{
    Annotation mark;
    mark.id = QUuid::createUuid();
    // The list is kept by hand: a field added to PhotoEdit is covered once it has a row here. Each
    // changed value must differ from the default, or its row fails.
    const FieldChange changes[] = {
        field("quarterTurns", &PhotoEdit::quarterTurns, std::int64_t(1)),
        field("flipH", &PhotoEdit::flipH, true),
        field("flipV", &PhotoEdit::flipV, true),
        field("straighten", &PhotoEdit::straighten, 2.5),
        field("crop", &PhotoEdit::crop, std::optional<PhotoRect>(PhotoRect{0, 0, 1, 1})),
        field("longSide", &PhotoEdit::longSide, std::optional<std::int64_t>(1080)),
        field("lightOn", &PhotoEdit::lightOn, false),
        field("exposure", &PhotoEdit::exposure, 0.5),
        field("brightness", &PhotoEdit::brightness, 0.1),
        field("contrast", &PhotoEdit::contrast, -0.1),
        field("highlights", &PhotoEdit::highlights, 0.2),
        field("shadows", &PhotoEdit::shadows, 0.2),
        field("levelsOn", &PhotoEdit::levelsOn, false),
        field("black", &PhotoEdit::black, 0.1),
        field("gamma", &PhotoEdit::gamma, 1.2),
        field("white", &PhotoEdit::white, 0.9),
        field("curveOn", &PhotoEdit::curveOn, false),
        field("curve", &PhotoEdit::curve, std::vector<double>{0, 0.25, 0.55, 0.75, 1}),
        field("colorOn", &PhotoEdit::colorOn, false),
        field("temperature", &PhotoEdit::temperature, 0.3),
        field("tint", &PhotoEdit::tint, -0.3),
        field("vibrance", &PhotoEdit::vibrance, 0.4),
        field("saturation", &PhotoEdit::saturation, -1.0),
        field("hue", &PhotoEdit::hue, 90.0),
        field("monochrome", &PhotoEdit::monochrome, true),
        field("detailOn", &PhotoEdit::detailOn, false),
        field("sharpen", &PhotoEdit::sharpen, 0.5),
        field("noise", &PhotoEdit::noise, 0.5),
        field("blur", &PhotoEdit::blur, 0.5),
        field("effectsOn", &PhotoEdit::effectsOn, false),
        field("vignette", &PhotoEdit::vignette, 0.5),
        field("layers", &PhotoEdit::layers, std::vector<PhotoLayer>{textLayer()}),
        field("backgroundVisible", &PhotoEdit::backgroundVisible, false),
        field("backgroundMaskID", &PhotoEdit::backgroundMaskID, std::optional<QUuid>(QUuid::createUuid())),
        field("annotations", &PhotoEdit::annotations, std::vector<Annotation>{mark}),
    };
    EXPECT_EQ(PhotoEdit(), PhotoEdit());
    for (const FieldChange& row : changes) {
        PhotoEdit edit;
        row.change(edit);
        EXPECT_NE(edit, PhotoEdit()) << row.name;
        row.reset(edit);
        // Equality after the reset shows that the row changed nothing but its own field.
        EXPECT_EQ(edit, PhotoEdit()) << row.name;
    }
}

TEST(PhotoEditTest, TheDefaultsAreTheNeutralValues)
{
    // The switches of the adjustment groups start on, and it is the neutral values inside them
    // that leave the picture alone.
    const PhotoEdit edit;
    EXPECT_EQ(edit.curve, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(edit.gamma, 1);
    EXPECT_EQ(edit.white, 1);
    EXPECT_TRUE(edit.lightOn && edit.levelsOn && edit.curveOn && edit.colorOn && edit.detailOn && edit.effectsOn);
    EXPECT_TRUE(edit.backgroundVisible);
    EXPECT_FALSE(edit.crop || edit.longSide || edit.backgroundMaskID);
}

TEST(PhotoEditTest, ANotANumberIsUnequalToItself)
{
    PhotoEdit edit;
    edit.exposure = std::numeric_limits<double>::quiet_NaN();
    const PhotoEdit copy = edit;
    // Equality follows floating-point rules through to the fields, also inside the optional crop
    // below. A copy holding a NaN thus counts as a change from its source.
    EXPECT_NE(edit, copy);
    PhotoEdit cropped;
    cropped.crop = PhotoRect{0, 0, std::numeric_limits<double>::quiet_NaN(), 1};
    EXPECT_NE(cropped, PhotoEdit(cropped));
}

TEST(PhotoEditTest, QuarterTurnsAreReadModuloFour)
{
    const struct {
        std::int64_t stored;
        // The C++ remainder takes the sign of the stored value, so negative turns need lifting
        // into 0 to 3: −6 % 4 is −2, which becomes 2, and −1 becomes 3.
        int turns;
    } table[] = {{-1, 3}, {3, 3}, {7, 3}, {0, 0}, {4, 0}, {-4, 0}, {-6, 2}, {5, 1}};
    for (const auto& row : table) {
        PhotoEdit edit;
        edit.quarterTurns = row.stored;
        EXPECT_EQ(edit.clockwiseQuarterTurns(), row.turns) << row.stored;
    }
}

TEST(PhotoEditTest, LayerCornersTurnClockwiseOnScreen)
{
    PhotoLayer layer = textLayer();
    const std::array<PhotoPoint, 4> upright = layer.corners();
    // The order is top left, top right, bottom right, bottom left, with y growing downwards.
    EXPECT_EQ(upright, (std::array<PhotoPoint, 4>{{{0, 50}, {200, 50}, {200, 110}, {0, 110}}}));
    layer.rotation = 90;
    const std::array<PhotoPoint, 4> turned = layer.corners();
    // (cx + h/2, cy − w/2), then round the box clockwise.
    const PhotoPoint expected[] = {{130, -20}, {130, 180}, {70, 180}, {70, -20}};
    // A quarter turn takes an offset (dx, dy) from the centre to (−dy, dx). The top left offset
    // (−100, −30) becomes (30, −100), which added to (100, 80) gives (130, −20). Sine and cosine
    // are not exact, hence the tolerance.
    for (int index = 0; index < 4; ++index) {
        EXPECT_NEAR(turned[size_t(index)].x, expected[index].x, 1e-9) << index;
        EXPECT_NEAR(turned[size_t(index)].y, expected[index].y, 1e-9) << index;
    }
}

TEST(PhotoEditTest, LayersDifferByIdAndTextsCompareCanonically)
{
    const PhotoLayer layer = textLayer();
    PhotoLayer other = layer;
    EXPECT_EQ(other, layer);
    other.id = QUuid::createUuid();
    EXPECT_NE(other, layer);

    // The same name and text, one precomposed and one decomposed.
    PhotoLayer accented = layer;
    // An e with its accent as one code point here and as two below. The strings differ unit by
    // unit, so a plain string comparison would call the layers different.
    accented.name = u"Caf\u00e9"_s;
    accented.kind = PhotoLayer::TextStyle{u"Cr\u00e8me"_s, u"DejaVu Sans"_s, 48, 0xFF0000, true};
    PhotoLayer decomposed = layer;
    decomposed.name = u"Cafe\u0301"_s;
    decomposed.kind = PhotoLayer::TextStyle{u"Cre\u0300me"_s, u"DejaVu Sans"_s, 48, 0xFF0000, true};
    EXPECT_EQ(accented, decomposed);

    PhotoLayer shape = layer;
    shape.kind = PhotoLayer::ShapeStyle{true, 0x00FF00, std::nullopt, 4, 0};
    // The kind is part of the equality: a shape or an image with the same id, name and box is
    // another layer.
    EXPECT_NE(shape, layer);
    PhotoLayer image = layer;
    image.kind = PhotoLayer::Image{QUuid::createUuid()};
    EXPECT_NE(image, layer);
    PhotoLayer hidden = layer;
    hidden.opacity = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(hidden, PhotoLayer(hidden));
}

TEST(PhotoEditTest, BlendsAreBuiltOnlyFromTheirExactNames)
{
    const char* names[] = {"Normal",  "Multiply", "Screen",     "Overlay", "Soft Light",
                           "Darken",  "Lighten",  "Difference", "Color",   "Luminosity"};
    // The names pair with the blends by position, so the number must match before the loop indexes
    // both lists.
    ASSERT_EQ(PhotoLayer::Blend::allCases.size(), std::size(names));
    for (size_t index = 0; index < std::size(names); ++index) {
        const PhotoLayer::Blend blend = PhotoLayer::Blend::allCases[index];
        EXPECT_EQ(blend.rawValue(), QString::fromLatin1(names[index]));
        EXPECT_EQ(blend.id(), QString::fromLatin1(names[index]));
        EXPECT_EQ(PhotoLayer::Blend::fromRawValue(QString::fromLatin1(names[index])), blend);
    }
    EXPECT_EQ(PhotoLayer::Blend::fromRawValue(u"Soft Light"), PhotoLayer::Blend::softLight);
    // Names match to the letter and the space; a near miss gives no value and does not fall back
    // to the normal blend.
    for (const char* near : {"soft light", "SoftLight", "Soft  Light", "normal", " Normal", ""})
        EXPECT_FALSE(PhotoLayer::Blend::fromRawValue(QString::fromLatin1(near)).has_value()) << near;
}

TEST(PhotoEditTest, SelectionBoundsHoldTheSelectedArea)
{
    const PhotoRect box{10, 20, 30, 40};
    const struct {
        const char* name;
        PhotoSelection selection;
        PhotoRect bounds;
    } table[] = {
        {"rectangle", {PhotoSelection::Rect{box}}, box},
        {"ellipse", {PhotoSelection::Ellipse{box}}, box},
        {"lasso of one point", {PhotoSelection::Lasso{{{7, 9}}}}, {7, 9, 0, 0}},
        {"empty lasso", {PhotoSelection::Lasso{}}, {0, 0, 0, 0}},
        {"lasso", {PhotoSelection::Lasso{{{5, 50}, {-5, 10}, {20, 30}}}}, {-5, 10, 25, 40}},
        {"mask", {PhotoSelection::Mask{QUuid::createUuid()}}, {0, 0, 640, 480}},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.selection.bounds(640, 480), row.bounds) << row.name;
    // The same box as a rectangle and as an ellipse selects different areas, so the two must not
    // compare equal although their bounds do.
    EXPECT_NE((PhotoSelection{PhotoSelection::Rect{box}}), (PhotoSelection{PhotoSelection::Ellipse{box}}));
    EXPECT_NE((PhotoSelection{PhotoSelection::Lasso{{{1, 2}, {3, 4}}}}),
              (PhotoSelection{PhotoSelection::Lasso{{{1, 2}, {3, 5}}}}));
}

} // namespace
} // namespace tarnwick
