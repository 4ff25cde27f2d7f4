/*
 * Shows a symbol, a title and sometimes a description in a pane that has no rows to show.
 * contentFor works out the content from the pane and tab without touching a widget, and setContent
 * puts it into the labels or hides the widget. Colours, fonts and the symbol are set apart from
 * the texts in restyle, which runs for new content and again on a theme change.
 */
#include "ui/panes/PaneEmptyState.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/command/ViewModeSymbol.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

constexpr int kSymbolSide = 36;

QString emptyTitle(const TabModel& tab)
{
    // The text filter goes before the media filter: with both set, the title is "No matches".
    // emptySymbol tests it first too, so title and symbol agree.
    if (!tab.filter().isEmpty())
        return localized(QStringLiteral("No matches"));
    switch (tab.mediaFilter()) {
    case MediaFilter::images: return localized(QStringLiteral("No images here"));
    case MediaFilter::video: return localized(QStringLiteral("No video here"));
    case MediaFilter::documents: return localized(QStringLiteral("No presentations or PDFs here"));
    case MediaFilter::none: break;
    }
    return localized(QStringLiteral("Nothing here"));
}

QString emptySymbol(const PaneModel& pane, const TabModel& tab)
{
    if (!tab.filter().isEmpty())
        return QStringLiteral("magnifyingglass");
    return viewModeSymbol(pane.viewMode());
}

} // namespace

std::optional<PaneEmptyState::Content> PaneEmptyState::contentFor(const PaneModel& pane, const TabModel& tab)
{
    if (tab.toolTab() || pane.tool() || pane.page())
        return std::nullopt;
    // An error comes before the rows and the loading state, so it is shown even if the tab still
    // holds items.
    if (tab.errorText())
        return Content{QStringLiteral("lock.fill"), localized(QStringLiteral("No access")), *tab.errorText()};
    // A loading tab gets no content, or "Nothing here" would appear before its listing arrives.
    if (!tab.displayItems().isEmpty() || tab.isLoading())
        return std::nullopt;
    return Content{emptySymbol(pane, tab), emptyTitle(tab), {}};
}

PaneEmptyState::PaneEmptyState(QWidget* parent)
    : QWidget(parent), symbol_(new QLabel(this)), title_(new QLabel(this)), description_(new QLabel(this))
{
    // Clicks and drags pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    for (QLabel* label : {symbol_, title_, description_}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(label);
    }
    description_->setWordWrap(true);
    // Plain text keeps an error message that contains angle brackets from being read as markup.
    description_->setTextFormat(Qt::PlainText);
    title_->setTextFormat(Qt::PlainText);
    column->addStretch(1);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    hide();
}

void PaneEmptyState::setContent(const std::optional<Content>& content)
{
    // Equal content returns early, which spares the texts and the symbol from being set again.
    if (content == content_)
        return;
    content_ = content;
    if (!content_) {
        hide();
        return;
    }
    title_->setText(content_->title);
    description_->setText(content_->description);
    description_->setVisible(!content_->description.isEmpty());
    // Must follow the assignment of content_, from which restyle takes the symbol.
    restyle();
    show();
}

void PaneEmptyState::restyle()
{
    // Without content there is no symbol to draw; a theme change missed while hidden is made good
    // by the next setContent.
    if (!content_)
        return;
    const QColor dim = Theme::textDim().resolve();
    // The colour is part of the pixmap, so a new theme needs a new one.
    symbol_->setPixmap(SymbolCatalog::tinted(content_->symbol, kSymbolSide, dim, devicePixelRatioF()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Theme::text().resolve());
    title_->setPalette(palette);
    title_->setFont(Typography::font(15, QFont::DemiBold));
    // The same palette copy is reused: the title has already taken its own with the full text
    // colour, and the description gets the dim one.
    palette.setColor(QPalette::WindowText, dim);
    description_->setPalette(palette);
    description_->setFont(Typography::font(12));
}

} // namespace tarnwick
