#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

// The boxes of text the studio lays over frames (captions, text marks):
// centred lines in a rounded box. Any thread.
namespace tarnwick::StudioRender {

struct TextBoxLook {
    QFont font;             // family and weight; the size is fontSize
    double fontSize = 0;    // pixels
    double padding = 0;     // left and right; 0.7 × it above and below
    double maxWidth = 0;    // of the box; the text wraps at maxWidth − 2 × padding
    QColor box;
    QColor text;
};

// The studio's text face: Inter Semi Bold when installed, else DejaVu Sans
// Bold, which every installation has.
QFont studioFont();
// DejaVu Sans Bold alone, for pictures that must look the same everywhere.
QFont fallbackStudioFont();

// The box: ceil(2p + text width) × ceil(1.4p + text height), corner radius
// min(0.6 × size, half the height), the lines centred and wrapped at word
// boundaries (inside a word only when it is longer than a line); line
// breaks in the text are kept. None for an empty text, a size of 1 pixel or
// less, or one not below the maximum width.
std::optional<QImage> textBox(const QString& text, const TextBoxLook& look);

} // namespace tarnwick::StudioRender
