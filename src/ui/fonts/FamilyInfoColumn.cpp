#include "ui/fonts/FamilyInfoColumn.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

namespace tarnwick {

FamilyInfoColumn::FamilyInfoColumn(FontManagerState& state, QWidget* parent) : QScrollArea(parent), state_(state)
{
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&state_, &FontManagerState::selectedChanged, this, [this] { fill(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    fill();
}

QStringList FamilyInfoColumn::lines() const
{
    QStringList shown;
    if (widget())
        for (const ThemeText* text : widget()->findChildren<ThemeText*>())
            shown.append(text->text());
    return shown;
}

void FamilyInfoColumn::fill()
{
    if (QWidget* old = takeWidget())
        old->deleteLater();
    const std::optional<FontFamily>& family = state_.selected();
    if (!family)
        return;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    ThemeText::Style title;
    title.size = 15;
    title.weight = QFont::DemiBold;
    title.wraps = true;
    column->addWidget(new ThemeText(title, family->name, page));
    ThemeText::Style dim;
    dim.size = 11;
    dim.face = ThemeText::Face::interface;
    dim.tracking = true;
    dim.wraps = true;
    dim.ink = [] { return Theme::textDim().resolve(); };
    column->addWidget(new ThemeText(dim, FontLibrary::familyFormats(family->faces), page));
    ThemeText::Style style;
    style.size = 12;
    style.wraps = true;
    for (const FontFace& face : family->faces)
        column->addWidget(new ThemeText(style, face.style, page));
    column->addStretch(1);
    setWidget(page);
    showLook();
}

void FamilyInfoColumn::showLook()
{
    for (QWidget* surface : {static_cast<QWidget*>(viewport()), widget()}) {
        if (!surface)
            continue;
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, Theme::sidebar().resolve());
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }
}

} // namespace tarnwick
