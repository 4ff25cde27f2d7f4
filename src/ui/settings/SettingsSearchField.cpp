/*
 * Keeps a line edit and the model's query in step, and dresses the edit in the current theme. What
 * the user types goes to the model through textEdited; a query changed there comes back through
 * queryChanged. Font and colours are set in restyle alone, which runs at construction, on a theme
 * change and on a palette change.
 */
#include "ui/settings/SettingsSearchField.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/settings/SettingsWindow.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/FieldFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

namespace tarnwick {

SettingsSearchField::SettingsSearchField(SettingsWindow& model, QWidget* parent)
    : QWidget(parent), model_(model), field_(new QLineEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    row->addWidget(new GlyphImage(QStringLiteral("magnifyingglass"), 11, Theme::textDim().resolve(), this));
    row->addWidget(field_, 1);
    field_->setFrame(false);
    field_->setClearButtonEnabled(false);
    field_->setPlaceholderText(localized(QStringLiteral("Search")));
    field_->setText(model_.query());
    // textEdited, unlike textChanged, is not sent for setText, so a query written into the field
    // below does not go back to the model.
    connect(field_, &QLineEdit::textEdited, &model_, &SettingsWindow::setQuery);
    connect(&model_, &SettingsWindow::queryChanged, this, [this] {
        // setText moves the cursor to the end. Typing "e" into "thme" after "th" makes the text
        // "theme"; when the model reports that same query, the field is left alone and the cursor
        // stays after "the".
        if (field_->text() != model_.query())
            field_->setText(model_.query());
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SettingsSearchField::restyle);
    restyle();
}

void SettingsSearchField::restyle()
{
    field_->setFont(Typography::contentFont(12));
    QPalette palette = field_->palette();
    // Lets the frame drawn by paintEvent show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    palette.setColor(QPalette::PlaceholderText, Theme::textDim().resolve());
    field_->setPalette(palette);
    // The glass holds a colour already resolved when it was made, so it needs a new one at each
    // restyle. No member keeps it, hence the search among the children.
    for (GlyphImage* glass : findChildren<GlyphImage*>())
        glass->setInk(Theme::textDim().resolve());
    update();
}

// restyle sets the palette of field_, not of this widget, so it does not bring another
// PaletteChange here.
void SettingsSearchField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of appearance arrives as a new palette.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void SettingsSearchField::paintEvent(QPaintEvent*)
{
    paintFieldFrame(*this);
}

} // namespace tarnwick
