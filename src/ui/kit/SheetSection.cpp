/*
 * Stacks a caption over one content widget; the layout makes both of them children of the section.
 * The title is localized before it is put in capitals, so the capitals apply to the text that is
 * shown.
 */
#include "ui/kit/SheetSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

namespace tarnwick {

SheetSection::SheetSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , caption_(new ThemeText({.size = 10, .weight = QFont::DemiBold, .tracking = true,
                              .ink = [] { return Theme::textDim().resolve(); }},
                             localized(title).toUpper()))
    , content_(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(caption_);
    column->addWidget(content_);
}

} // namespace tarnwick
