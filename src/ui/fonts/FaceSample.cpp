#include "ui/fonts/FaceSample.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"

#include <QFontDatabase>

namespace tarnwick {

FaceSample::FaceSample(FontLibrary& library, FontFace face, const QString& text, std::optional<double> size,
                       QWidget* parent)
    : QLabel(text, parent), library_(library), face_(std::move(face)), size_(size)
{
    setTextFormat(Qt::PlainText);
    connect(&library_, &FontLibrary::stateChanged, this, [this] {
        if (!size_)
            restyle();
    });
    connect(&library_, &FontLibrary::facesChanged, this, [this] { restyle(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

QFont FaceSample::sampleFont(FontLibrary& library, const FontFace& face, double size, bool* inFace)
{
    const std::optional<QFont> own = library.font(face, size);
    if (inFace)
        *inFace = own.has_value();
    return own ? *own : systemFont(size);
}

QFont FaceSample::systemFont(double size)
{
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(size);
    return system;
}

void FaceSample::setSampleText(const QString& text) { setText(text); }

void FaceSample::setSize(std::optional<double> size)
{
    size_ = size;
    restyle();
}

double FaceSample::shownSize() const { return size_.value_or(library_.state().previewSize); }

void FaceSample::setInk(std::function<QColor()> ink)
{
    ink_ = std::move(ink);
    restyle();
}

void FaceSample::restyle()
{
    setFont(sampleFont(library_, face_, shownSize(), &inFace_));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ink_ ? ink_() : Theme::text().resolve());
    setPalette(palette);
}

} // namespace tarnwick
