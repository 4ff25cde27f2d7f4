#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class UpscaleJob;
class UpscaleSheetState;

// The texts of the upscale tool's tool-tab page, worked out from the
// sheet's state each time it is drawn. Fixed texts are localised.
namespace UpscaleDeckText {

// A first picture's name longer than this many characters offers "Full
// filename".
constexpr qsizetype kLongName = 36;

// The head's word: "UPSCALING" while running, then "<n> FAILED", then
// "DONE" once a run saved something; none before a run.
std::optional<QString> stateWord(const UpscaleJob& job);
// Whether the name of `source` is longer than kLongName characters.
bool longName(const std::optional<QUrl>& source);

// The source card's title: the one picture's name, else "<n> images".
QString sourceTitle(const UpscaleSheetState& sheet);
// The line under it, the first that applies: "Saved as <name>" or "Didn’t
// work — the reason is below" for one picture after a run; the too-large
// line; else "<format> · <w> × <h> px" of the first picture, each part
// only when known, with " · first of <n>" for two or more.
QString sourceStatus(const UpscaleSheetState& sheet);

// "FROM 1 920 × 1 080 PX" (grouped by U+202F); empty without a size.
QString fromLabel(const std::optional<QSize>& size);
// "16× the pixels" for factor 4.
QString pixelsLine(int factor);

// Where the results go, the first that applies: the destination's problem;
// else the first picture's folder name, the other pane's folder name or the
// chosen folder's whole path ("~ / Pictures / Out"), then " /". `home` is
// the home folder's path.
QString destinationText(const UpscaleSheetState& sheet, const QString& home);

// The main button: "Upscale 4×" for fewer than two pictures, else "Upscale
// 3 images 2×".
QString mainTitle(qsizetype count, int factor);

} // namespace UpscaleDeckText
} // namespace tarnwick
