#pragma once

#include "search/visual/VisualAsset.h"

#include <QList>
#include <QString>
#include <QStringList>

// Colour words of a command in Russian, English and Czech, read as the
// fourteen canonical colour names the colour measure gives pictures, and the
// test of whether a colour is prominent in a picture's swatches. Plain
// functions, any thread.
namespace tarnwick::Agent {

// The maximal runs of letters of `text`, unchanged in case.
QStringList letterWords(const QString& text);

// The canonical colour names `text` mentions, in order of first mention,
// each once ("Красная и синяя" gives red, blue).
QStringList colorNames(const QString& text);

// Whether `text` names at least one colour and otherwise only filler words
// ("with", "and", "и" …) and words about colour or pictures ("photos").
bool isColorPhrase(const QString& text);

// Whether `color` covers at least 8% of the picture in `swatches`; gray
// counts silver swatches too.
bool swatchesContain(const QString& color, const QList<VisualAsset::Swatch>& swatches);

} // namespace tarnwick::Agent
