#pragma once

#include "capture/studio/StudioMark.h"

#include <QList>
#include <QString>

namespace tarnwick {

// What the studio's marks card and its rows say about a mark. Pure; main
// thread (localised texts).
namespace StudioMarkTexts {

// The kinds in the order of the add buttons.
inline constexpr StudioMark::Kind kKinds[] = {StudioMark::Kind::text, StudioMark::Kind::arrow,
                                               StudioMark::Kind::image, StudioMark::Kind::blur};

// The kind's symbol: "textformat", "arrow.up.right", "photo", "drop.halffull".
QString symbol(StudioMark::Kind kind);
// The kind's name in English (a localisation key): "Text", "Arrow",
// "Picture", "Blur".
QString name(StudioMark::Kind kind);
// The row's title: a text mark's own words when it has any, else the
// kind's localised name.
QString title(const StudioMark& mark);
// "0:04–0:07": the clock texts of the mark's start and end.
QString span(const StudioMark& mark);
// The motions in menu order with their English labels: None, Fade, Pop,
// Slide up.
struct MotionLabel {
    StudioMark::Motion motion;
    QString label;
};
QList<MotionLabel> motions();

} // namespace StudioMarkTexts

} // namespace tarnwick
