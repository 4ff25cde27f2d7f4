/*
 * Keeps one preview view in step with the current tab's selection. Selection and listing signals
 * lead to refresh(), which picks the item, its kind and its key, and either keeps the present view
 * or replaces it. kind_, key_ and content_ change together there, so the kind also tells the type
 * behind content_ when a text view is updated in place. Theme signals take a separate path through
 * restyle(), which touches colours and leaves the view alone.
 */
#include "ui/preview/PreviewPanel.h"

#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "media/audio/AudioExtensions.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/kit/AudioPreview.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/preview/FolderSummary.h"
#include "ui/preview/PdfPagesView.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/preview/text/TextPreviewView.h"
#include "ui/tabstrip/CloseTabButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

PreviewPanel::PreviewPanel(AppState& app, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), app_(app), onClose_(std::move(onClose)), close_(new CloseTabButton([this] {
          if (onClose_)
              onClose_();
      }, this)),
      contentArea_(new QWidget(this))
{
    ThemeText::Style titleStyle;
    titleStyle.size = 13;
    titleStyle.tracking = true;
    titleStyle.elide = Qt::ElideMiddle;
    title_ = new ThemeText(titleStyle, {}, this);
    // Ignored width keeps a long file name from forcing a minimum width on the panel; the name is
    // elided in the middle instead.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString closeText = localized(QStringLiteral("Close the preview pane"));
    close_->setToolTip(closeText);
    close_->setAccessibleName(closeText);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 0, 12, 0);
    header->setSpacing(8);
    header->addWidget(title_, 1);
    header->addWidget(close_);
    auto* headerBox = new QWidget(this);
    headerBox->setFixedHeight(kHeaderHeight);
    headerBox->setLayout(header);

    auto* areaLayout = new QVBoxLayout(contentArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(headerBox);
    column->addWidget(new ThemeDivider(Qt::Horizontal, this));
    column->addWidget(contentArea_, 1);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    restyle();
    // With no tab yet this builds the placeholder, so content_ points to a view from the end of
    // construction on.
    refresh();
}

void PreviewPanel::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    // Without this the previous tab would go on triggering refreshes after the panel has moved to
    // another one.
    for (const QMetaObject::Connection& connection : std::as_const(watch_))
        disconnect(connection);
    watch_.clear();
    tab_ = tab;
    if (tab) {
        const auto refreshing = [this] { refresh(); };
        watch_ = {
            connect(&tab->selectionState(), &TabSelection::selectionChanged, this, refreshing),
            // Told before the tab's rows are rebuilt from the new items: read
            // once they are.
            connect(&tab->listing(), &TabListing::itemsChanged, this, refreshing, Qt::QueuedConnection),
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, refreshing),
        };
    }
    refresh();
}

std::optional<FileItem> PreviewPanel::previewedItem(const TabModel& tab)
{
    // Walks from the end, skipping the parent row: a selection of a, b and the parent row gives b.
    // An empty selection, or the parent row alone, gives no item.
    const QList<FileItem> selected = tab.selectedItems();
    for (auto item = selected.crbegin(); item != selected.crend(); ++item)
        if (!item->isParentLink)
            return *item;
    return std::nullopt;
}

// The order of the tests matters. Plain folders leave first, so a directory that gets past that
// line is a package and is judged like a file. Audio is tested before text, so an item that would
// pass both is played, not shown as text.
PreviewPanel::Kind PreviewPanel::kindFor(const std::optional<FileItem>& item)
{
    if (!item)
        return Kind::nothing;
    if (item->isDirectory && !item->isPackage)
        return Kind::folder;
    if (MediaConvert::audioExtensions().contains(item->ext))
        return Kind::audio;
    if (TextEditorModel::canPreview(*item))
        return Kind::text;
    return Kind::quickLook;
}

QString PreviewPanel::previewKey(const FileItem& item)
{
    // Three decimals keep the milliseconds, so two changes within the same second still give
    // different keys. A file /a/b.pdf modified 1500 ms after the epoch gives "/a/b.pdf|1.500".
    return localPath(item.url) + u'|' + QString::number(double(item.dateModified.toMSecsSinceEpoch()) / 1000.0, 'f', 3);
}

QString PreviewPanel::title() const
{
    return title_->text();
}

void PreviewPanel::refresh()
{
    // tab_ is a QPointer, so a tab that has been destroyed reads as null and counts as no item.
    const std::optional<FileItem> item = tab_ ? previewedItem(*tab_) : std::nullopt;
    const Kind kind = kindFor(item);
    const QString key = !item ? QString() : kind == Kind::text ? localPath(item->url) : previewKey(*item);
    title_->setText(item ? item->name : localized(QStringLiteral("Preview")));
    // built_ is needed for the first call: kind_ starts as nothing and key_ as empty, which would
    // match an empty selection and leave the panel without a placeholder.
    if (built_ && kind == kind_ && key == key_) {
        // The cast relies on kind_ being text only when the switch below has put a TextPreviewView
        // into content_. The view gets the fresh item because its key, the path, does not show a
        // new modification time.
        if (kind == Kind::text)
            static_cast<TextPreviewView*>(content_)->setItem(*item);
        return;
    }
    built_ = true;
    kind_ = kind;
    key_ = key;
    // Destruction waits for the event loop, so a view whose own event led here is not deleted
    // while its code is still running. Each case below then points content_ at a new view.
    if (content_)
        content_->deleteLater();
    switch (kind) {
    case Kind::nothing: {
        auto* placeholder = new PaneEmptyState(contentArea_);
        placeholder->setContent(PaneEmptyState::Content{
            QStringLiteral("sidebar.right"), localized(QStringLiteral("Nothing selected")),
            localized(QStringLiteral("Pick a file on the left to preview it here."))});
        content_ = placeholder;
        break;
    }
    case Kind::folder: content_ = new FolderSummary(*item, contentArea_); break;
    case Kind::audio: content_ = new AudioPreview(item->url, contentArea_); break;
    case Kind::text: content_ = new TextPreviewView(*item, app_, contentArea_); break;
    case Kind::quickLook: {
        // Page documents are told apart here and not in kindFor, so kind() reports quickLook for
        // them too; code that needs the exact view has to look at content().
        if (PdfPagesView::showsPages(item->url)) {
            auto* pages = new PdfPagesView(contentArea_);
            pages->setUrl(item->url);
            content_ = pages;
            break;
        }
        auto* preview = new QuickLookPreview(contentArea_);
        preview->setUrl(item->url);
        content_ = preview;
        break;
    }
    }
    contentArea_->layout()->addWidget(content_);
    content_->show();
}

void PreviewPanel::restyle()
{
    close_->setInk(Theme::textDim().resolve());
    const QColor fill = Theme::resolved().glass ? QColor(Qt::transparent) : Theme::pane().resolve();
    QPalette palette = this->palette();
    // Both parts are compared because the palette may already hold the right colour while filling
    // is still off. On a glass theme the alpha is 0, so the fill is switched off altogether.
    if (palette.color(QPalette::Window) == fill && autoFillBackground() == (fill.alpha() > 0))
        return;
    palette.setColor(QPalette::Window, fill);
    setPalette(palette);
    setAutoFillBackground(fill.alpha() > 0);
}

} // namespace tarnwick
