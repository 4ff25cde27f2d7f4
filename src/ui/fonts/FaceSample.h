#pragma once

#include "fonts/library/FontFace.h"

#include <QColor>
#include <QLabel>

#include <functional>
#include <optional>

namespace tarnwick {

class FontLibrary;

// A text set in one face: the face's own drawing font (FontLibrary::font)
// at the given size, else at the library's preview size, which it follows;
// the system font at that size when the face cannot be drawn (its file
// gone). The font is asked again whenever the size or the library's faces
// change, so a face that comes back or goes switches at once. Callers set
// its ink, alignment and lines. Main thread.
class FaceSample : public QLabel {
    Q_OBJECT
public:
    FaceSample(FontLibrary& library, FontFace face, const QString& text, std::optional<double> size = std::nullopt,
               QWidget* parent = nullptr);

    const FontFace& face() const { return face_; }
    void setSampleText(const QString& text);
    void setSize(std::optional<double> size);
    // The size drawn at now.
    double shownSize() const;
    // Drawn in the face's own font (false: the system font stands in).
    bool inFaceFont() const { return inFace_; }
    // Asked at every theme change and restyle; the theme's text when empty.
    void setInk(std::function<QColor()> ink);

    // The face's font at `size`, or the system font at it.
    static QFont sampleFont(FontLibrary& library, const FontFace& face, double size, bool* inFace = nullptr);
    // What stands in for a face: the system font at `size`.
    static QFont systemFont(double size);

private:
    void restyle();

    FontLibrary& library_;
    FontFace face_;
    std::optional<double> size_;
    std::function<QColor()> ink_;
    bool inFace_ = false;
};

} // namespace tarnwick
