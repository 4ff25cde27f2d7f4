#include "ui/inspector/InfoPanel.h"

#include "core/artwork/IconCache.h"
#include "core/fileops/FileOpsLinks.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/inspector/CommentBox.h"
#include "ui/inspector/InfoModule.h"
#include "ui/inspector/TagPicker.h"
#include "ui/kit/PointerSelectable.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/PreviewPanel.h"
#include "media/formats/EmbeddedPreview.h"
#include "ui/preview/EmbeddedPreviewImage.h"
#include "ui/preview/PdfPagesView.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/preview/text/TextPreviewView.h"
#include "state/ActiveTabWatch.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

// The accent bar under a largest file, as wide as its share of the largest.
class ShareBar : public QWidget {
public:
    ShareBar(double fraction, QWidget* parent) : QWidget(parent), fraction_(fraction) { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (fraction_ <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::accent();
        fill.setAlphaF(0.75);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, width() * fraction_, height()), 2, 2);
        painter.fillPath(shape, fill);
    }

private:
    double fraction_;
};

// The preview's plate: the elevated colour in the card radius, the preview
// 2 points inside it. It places the preview itself rather than by a layout:
// the column decides the plate's size, and a layout would carry whatever
// changes inside a preview (a page shown, a picture read) up into laying
// the whole column out again.
class PreviewPlate : public QWidget {
public:
    using QWidget::QWidget;

    void hold(QWidget& preview)
    {
        if (preview.parentWidget() != this)
            preview.setParent(this);
        preview.setGeometry(inside());
        preview.show();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* preview : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            preview->setGeometry(inside());
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius(), Theme::cornerRadius());
        painter.fillPath(shape, Theme::elevated().resolve());
    }

private:
    QRect inside() const { return rect().adjusted(2, 2, -2, -2); }
};

ThemeText* text(double size, QFont::Weight weight, bool dim, QWidget* parent, const QString& value = {})
{
    ThemeText::Style style;
    style.size = size;
    style.weight = weight;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    return new ThemeText(style, value, parent);
}

ThemeText* pathText(const QString& path, QWidget* parent)
{
    ThemeText::Style style;
    style.size = 9;
    style.face = ThemeText::Face::monospaced;
    style.wraps = true;
    auto* label = new ThemeText(style, path, parent);
    selectableUnderPointer(*label);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QString pathOf(const QUrl& url)
{
    return displayText(nativePath(url));
}

QString folderOf(const QUrl& url)
{
    QByteArray path = nativePath(url);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    return displayText(slash <= 0 ? QByteArray("/") : path.left(slash));
}

QString dateText(const QDateTime& date)
{
    return date == distantPast() ? QStringLiteral("—") : fileDateFormatter.string(date);
}

bool isFolder(const FileItem& item)
{
    return item.isDirectory && !item.isPackage;
}

bool isEmbedded(const FileItem& item)
{
    return EmbeddedPreview::extensions().contains(item.ext.toLower());
}

InfoPanel::PreviewKind previewKindOf(const FileItem& item)
{
    if (isEmbedded(item))
        return InfoPanel::PreviewKind::embedded;
    if (TextEditorModel::canPreview(item))
        return InfoPanel::PreviewKind::text;
    if (PdfPagesView::showsPages(item.url))
        return InfoPanel::PreviewKind::pages;
    return InfoPanel::PreviewKind::quickLook;
}

// One picture view serves every file with an embedded preview, so the last
// picture stays until the next file's is read.
QString previewKeyOf(const FileItem& item, InfoPanel::PreviewKind kind)
{
    switch (kind) {
    case InfoPanel::PreviewKind::embedded: return QStringLiteral("embedded");
    case InfoPanel::PreviewKind::text: return QStringLiteral("text|") + localPath(item.url);
    case InfoPanel::PreviewKind::pages:
    case InfoPanel::PreviewKind::quickLook: break;
    }
    return PreviewPanel::previewKey(item);
}

QString flagsText(const FileItem& item)
{
    QStringList flags;
    if (item.isHidden)
        flags << QStringLiteral("hidden");
    if (item.isSymlink)
        flags << QStringLiteral("symlink");
    if (item.isPackage)
        flags << QStringLiteral("package");
    return flags.isEmpty() ? QStringLiteral("—") : flags.join(QStringLiteral(", "));
}

// The item of the one row selected. The selected rows are those few (the
// parent row's maybe among them), so finding it walks neither a big
// selection nor the folder.
const FileItem* soleItem(const TabModel& tab)
{
    const DisplayRows& rows = tab.displayItems();
    for (const qsizetype row : tab.selectedRowIndexes()) {
        if (!rows[row].isParentLink)
            return &rows[row];
    }
    return nullptr;
}

// What decides the cards shown: another selection of the same shape keeps
// them. None for a folder, whose cards are rebuilt whenever asked for: only
// its listing changes them, never a selection.
QString shapeOf(InfoPanel::Layout layout, const FileItem* sole)
{
    if (layout == InfoPanel::Layout::selection)
        return QStringLiteral("selection");
    if (!sole)
        return {};
    // Every item shows in the same cards: a folder's Calculate Size and the
    // Extension row show or hide with the item, and the preview in them is
    // swapped for another file's. Walking from the folders into the files
    // of a folder then sets texts instead of building the column anew.
    return QStringLiteral("item");
}

// Out of a column about to go, kept for the next: hidden first, so that a
// show the layout queued when it was added finds it explicitly hidden, and
// held by the panel, so that it never becomes a window of its own.
void park(QWidget* widget, QWidget* holder)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(holder);
}

SheetButton* smallButton(const QString& title, QWidget* parent)
{
    auto* button = new SheetButton(localized(title), SheetButtonStyle::Weight::normal, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

InfoPanel::InfoPanel(AppState& app, QWidget* parent)
    : QScrollArea(parent), app_(app), watch_(new ActiveTabWatch(app, this)), blankFacts_(new QTimer(this))
{
    blankFacts_->setSingleShot(true);
    blankFacts_->setInterval(kFactsBlankDelay);
    connect(blankFacts_, &QTimer::timeout, this, [this] {
        if (facts_)
            return;
        if (layout_ == Layout::selection && commentBox_)
            commentBox_->hide();
        showFacts();
    });
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    connect(watch_, &ActiveTabWatch::changed, this, [this] { follow(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    restyle();
    follow();
}

InfoPanel::~InfoPanel() = default;

void InfoPanel::follow()
{
    TabModel* tab = watch_->tab();
    if (tab != tab_) {
        for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
            disconnect(connection);
        tabWatch_.clear();
        tab_ = tab;
        if (tab) {
            tabWatch_ = {
                connect(&tab->selectionState(), &TabSelection::selectionChanged, this, [this] { refresh(true); }),
                // Told before the rows are rebuilt from the new items: read once they are.
                connect(&tab->listing(), &TabListing::itemsChanged, this, [this] { refresh(true); },
                        Qt::QueuedConnection),
                connect(&tab->listing(), &TabListing::displayItemsChanged, this, [this] { refresh(false); }),
                connect(&tab->listing(), &TabListing::folderSizesChanged, this, [this] { refresh(false); }),
            };
            if (const std::shared_ptr<ToolTab> tool = tab->toolTab()) {
                for (const auto changed : {&ToolTab::sourcesChanged, &ToolTab::busyChanged})
                    tabWatch_.append(connect(tool.get(), changed, this, [this] { refresh(false); }));
            }
        }
    }
    refresh(true);
}

QList<InfoModule*> InfoPanel::modules() const
{
    return modules_;
}

InfoModule* InfoPanel::module(const QString& title) const
{
    for (InfoModule* module : modules_)
        if (module->title() == title)
            return module;
    return nullptr;
}

std::optional<QString> InfoPanel::row(const QString& module, const QString& key) const
{
    const ThemeText* value = rows_.value(module + u'\n' + key);
    // A row hidden for this item (Extension for a name without one) is none.
    if (!value || value->parentWidget()->isHidden())
        return std::nullopt;
    return value->text();
}

QList<std::pair<QString, double>> InfoPanel::largestFiles() const
{
    return largest_;
}

QStringList InfoPanel::itemLines() const
{
    return itemLines_;
}

TagPicker* InfoPanel::tagPicker() const
{
    return tagPicker_;
}

CommentBox* InfoPanel::commentBox() const
{
    return commentBox_;
}

QAbstractButton* InfoPanel::button(const QString& text) const
{
    if (!column_)
        return nullptr;
    for (QAbstractButton* button : column_->findChildren<QAbstractButton*>())
        if (button->text() == localized(text) && !button->isHidden())
            return button;
    return nullptr;
}

void InfoPanel::refresh(bool readFacts)
{
    if (!tab_) {
        layout_ = Layout::none;
        return;
    }
    // The tab keeps how many rows are selected: neither the layout nor the
    // one item shown needs the selected items gathered.
    const qsizetype count = tab_->selectionFigures().rows;
    const bool tool = tab_->toolTab() != nullptr;
    const FileItem* sole = !tool && count == 1 ? soleItem(*tab_) : nullptr;
    const Layout layout = tool         ? Layout::tool
                          : count == 0 ? Layout::folder
                          : sole       ? Layout::item
                                       : Layout::selection;
    if (layout != layout_)
        closed_.clear();
    layout_ = layout;

    // The tab hands out one shared set while its selection stays, so an
    // unchanged selection of a whole big folder compares at once.
    if (tab_->selection() != selectionKey_) {
        selectionKey_ = tab_->selection();
        facts_.reset();
        readFacts = true;
        // Edits of other files are not carried over: the box starts again
        // with the next comment shown, for several items once their facts
        // came; until then it takes no typing, and goes if they are slow.
        commentRestarts_ = true;
        if (commentBox_ && layout == Layout::selection)
            commentBox_->hold();
    }
    // The same cards serve another selection of several items, or another
    // item of the same kind: only their texts are set. Rebuilding the column
    // and laying it out anew is most of what a selection change costs.
    const QString shape = shapeOf(layout, sole);
    if (!shape.isEmpty() && shape == shape_ && column_) {
        if (sole) {
            placePreview(*sole);
            fillItem(*tab_, *sole);
        } else {
            fillSelection(*tab_);
        }
        if (facts_)
            showFacts();
        else
            awaitFacts();
    } else {
        shape_ = shape;
        build(*tab_, sole);
    }
    // Asked for once the cards are there: facts already read answer at once.
    if (layout == Layout::folder || layout == Layout::tool)
        ++generation_;
    else if (readFacts)
        readSelectionFacts();
}

void InfoPanel::readSelectionFacts()
{
    const qint64 generation = ++generation_;
    // The worker gathers the items from the rows, which it shares with the
    // tab: the main thread copies neither them nor the selected items.
    QPointer<InfoPanel> self(this);
    answerOnMainThread(
        workPool(),
        [rows = tab_->displayItems(), selected = tab_->selectedRowIndexes()] {
            const DisplayRows picked = rows.itemRowsAt(selected);
            return SelectionFacts::read(picked.itemAddresses());
        },
        [self, generation](const SelectionFacts& facts) {
            if (!self || generation != self->generation_)
                return;
            self->facts_ = std::make_shared<const SelectionFacts>(facts);
            self->blankFacts_->stop();
            self->showFacts();
            Q_EMIT self->factsRead();
        });
}

void InfoPanel::build(TabModel& tab, const FileItem* sole)
{
    // The preview and the comment editor stay through a rebuild for the same files.
    park(preview_, this);
    park(commentBox_, this);
    const int scrolled = verticalScrollBar()->value();
    modules_.clear();
    rows_.clear();
    largest_.clear();
    itemLines_.clear();
    tagPicker_ = nullptr;
    title_ = nullptr;
    plate_ = nullptr;
    itemPath_ = nullptr;
    calculateSize_ = nullptr;
    commentModule_ = nullptr;
    namesModule_ = nullptr;
    names_.clear();
    more_ = nullptr;

    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(14);
    if (sole) {
        buildItem(*layout, tab, *sole);
    } else {
        if (preview_)
            preview_->deleteLater();
        preview_ = nullptr;
        previewKey_.clear();
        for (QPointer<QWidget>& spare : spares_) {
            if (spare)
                spare->deleteLater();
            spare = nullptr;
        }
        if (layout_ == Layout::tool)
            buildTool(*layout, tab);
        else if (layout_ == Layout::folder)
            buildFolder(*layout, tab);
        else
            buildSelection(*layout, tab);
    }
    layout->addStretch(1);
    column_ = column;
    setWidget(column); // deletes the previous column
    verticalScrollBar()->setValue(scrolled);
    showFacts();
}

InfoModule* InfoPanel::addModule(QVBoxLayout& column, const QString& title)
{
    auto* module = new InfoModule(title, !closed_.contains(title), column.parentWidget());
    connect(module, &InfoModule::toggled, this, [this, title](bool expanded) {
        if (expanded)
            closed_.remove(title);
        else
            closed_.insert(title);
    });
    column.addWidget(module);
    modules_.append(module);
    return module;
}

void InfoPanel::addRow(InfoModule& module, const QString& key, const QString& value)
{
    rows_.insert(module.title() + u'\n' + key, module.addRow(key, value));
}

void InfoPanel::buildFolder(QVBoxLayout& column, TabModel& tab)
{
    QWidget* parent = column.parentWidget();
    auto* icon = new QLabel(parent);
    icon->setPixmap(IconCache::shared().icon(tab.url(), 64).pixmap(QSize(64, 64), devicePixelRatioF()));
    icon->setFixedSize(64, 64);
    ThemeText* title = text(13, QFont::DemiBold, false, parent, tab.title());
    title->setAlignment(Qt::AlignCenter);
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(icon, 0, Qt::AlignHCenter);
    header->addWidget(title);
    column.addLayout(header);

    // A big folder is walked once, without copying its items: only the
    // few largest files are sorted out of it.
    const DisplayRows& rows = tab.displayItems();
    qint64 total = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
    std::vector<qsizetype> files;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const FileItem& item = rows[row];
        if (item.isParentLink)
            continue;
        ++total;
        bytes += item.size;
        if (isFolder(item))
            ++folders;
        else
            files.push_back(row);
    }
    InfoModule* contents = addModule(column, QStringLiteral("Folder Contents"));
    addRow(*contents, QStringLiteral("Total"), QString::number(total));
    addRow(*contents, QStringLiteral("Folders"), QString::number(folders));
    addRow(*contents, QStringLiteral("Files"), QString::number(total - folders));
    addRow(*contents, QStringLiteral("Size of files"), formatBytes(bytes));

    // Larger first; of equal sizes the one listed first.
    const auto shown = std::min<qsizetype>(qsizetype(files.size()), kLargestShown);
    std::partial_sort(files.begin(), files.begin() + shown, files.end(), [&](qsizetype one, qsizetype other) {
        return rows[one].size != rows[other].size ? rows[one].size > rows[other].size : one < other;
    });
    InfoModule* largest = addModule(column, QStringLiteral("Largest Files"));
    const qint64 reference = files.empty() ? 1 : rows[files.front()].size;
    for (qsizetype index = 0; index < shown; ++index) {
        const FileItem& file = rows[files[size_t(index)]];
        const double fraction = reference == 0 ? 0.0 : std::max(0.02, double(file.size) / double(reference));
        largest_.append({file.name, fraction});
        QWidget* area = &largest->contentArea();
        auto* line = new QHBoxLayout;
        ThemeText* name = text(10, QFont::Normal, false, area, file.name);
        ThemeText::Style style = name->style();
        style.elide = Qt::ElideMiddle;
        name->setStyle(style);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        line->addWidget(text(9, QFont::Normal, true, area, formatBytes(file.size)));
        auto* entry = new QVBoxLayout;
        entry->setSpacing(2);
        entry->addLayout(line);
        entry->addWidget(new ShareBar(fraction, area));
        largest->content().addLayout(entry);
    }

    InfoModule* path = addModule(column, QStringLiteral("Path"));
    path->content().addWidget(pathText(pathOf(tab.url()), &path->contentArea()));
}

void InfoPanel::buildTool(QVBoxLayout& column, TabModel& tab)
{
    const ToolTab& tool = *tab.toolTab();
    QWidget* parent = column.parentWidget();
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(new GlyphImage(tool.kind().symbol(), 40, Theme::accent(), parent), 0, Qt::AlignHCenter);
    ThemeText* title = text(13, QFont::DemiBold, false, parent, localized(tool.kind().title()));
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title);
    ThemeText* tagline = text(10, QFont::Normal, true, parent, localized(tool.kind().tagline()));
    ThemeText::Style style = tagline->style();
    style.wraps = true;
    tagline->setStyle(style);
    tagline->setAlignment(Qt::AlignCenter);
    header->addWidget(tagline);
    column.addLayout(header);

    InfoModule* facts = addModule(column, QStringLiteral("Tool"));
    addRow(*facts, QStringLiteral("Files"), QString::number(tool.sources().size()));
    addRow(*facts, QStringLiteral("State"), localized(tool.busy() ? QStringLiteral("Working") : QStringLiteral("Idle")));
    if (!tool.sources().isEmpty()) {
        InfoModule* files = addModule(column, QStringLiteral("Files"));
        const qsizetype shown = std::min<qsizetype>(tool.sources().size(), kLargestShown);
        for (qsizetype index = 0; index < shown; ++index) {
            ThemeText* name = text(10, QFont::Normal, false, &files->contentArea(), displayName(tool.sources()[index]));
            ThemeText::Style nameStyle = name->style();
            nameStyle.elide = Qt::ElideMiddle;
            name->setStyle(nameStyle);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            files->content().addWidget(name);
        }
        if (tool.sources().size() > shown)
            files->content().addWidget(text(10, QFont::Normal, true, &files->contentArea(),
                                             localizedNumbers(QStringLiteral("and %lld more"),
                                                              {qint64(tool.sources().size() - shown)})));
    }
    InfoModule* path = addModule(column, QStringLiteral("Path"));
    path->content().addWidget(pathText(pathOf(tab.url()), &path->contentArea()));
}

void InfoPanel::buildItem(QVBoxLayout& column, TabModel& tab, const FileItem& item)
{
    QWidget* parent = column.parentWidget();
    plate_ = new PreviewPlate(parent);
    plate_->setFixedHeight(kPreviewHeight);
    plate_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    placePreview(item);
    title_ = text(13, QFont::DemiBold, false, parent);
    ThemeText::Style style = title_->style();
    style.wraps = true;
    title_->setStyle(style);
    title_->setAlignment(Qt::AlignCenter);
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 3 + 2);
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(plate_);
    header->addWidget(title_);
    column.addLayout(header);

    InfoModule* details = addModule(column, QStringLiteral("Details"));
    addRow(*details, QStringLiteral("Kind"), {});
    addRow(*details, QStringLiteral("Size"), {});
    calculateSize_ = smallButton(QStringLiteral("Calculate Size"), &details->contentArea());
    // The cards outlive the item they were built for, maybe its tab.
    connect(calculateSize_, &QAbstractButton::clicked, this, [this] {
        if (const FileItem* shown = tab_ ? soleItem(*tab_) : nullptr)
            tab_->computeFolderSizes({*shown});
    });
    details->content().addWidget(calculateSize_, 0, Qt::AlignLeft);
    addRow(*details, QStringLiteral("Where"), {});
    addRow(*details, QStringLiteral("Created"), {});
    addRow(*details, QStringLiteral("Modified"), {});
    addRow(*details, QStringLiteral("Extension"), {});

    InfoModule* tags = addModule(column, QStringLiteral("Tags"));
    tagPicker_ = new TagPicker(app_, &tags->contentArea());
    tags->content().addWidget(tagPicker_);

    commentModule_ = addModule(column, QStringLiteral("Comment"));

    InfoModule* permissions = addModule(column, QStringLiteral("Permissions"));
    addRow(*permissions, QStringLiteral("Owner"), {});
    addRow(*permissions, QStringLiteral("Group"), {});
    addRow(*permissions, QStringLiteral("POSIX"), {});
    addRow(*permissions, QStringLiteral("Flags"), {});

    InfoModule* path = addModule(column, QStringLiteral("Path"));
    itemPath_ = pathText({}, &path->contentArea());
    path->content().addWidget(itemPath_);
    SheetButton* copy = smallButton(QStringLiteral("Copy Path"), &path->contentArea());
    connect(copy, &QAbstractButton::clicked, this, [this] { FileOps::copyPaths({itemUrl_}); });
    path->content().addWidget(copy, 0, Qt::AlignLeft);
    fillItem(tab, item);
}

// The preview kept for the same key: the picture and the text follow the
// item, the other previews are not read again. Another key shows the
// preview of the item's kind, the one last used for that kind when it can
// show another file (read anew), else a new one.
void InfoPanel::placePreview(const FileItem& item)
{
    const PreviewKind kind = previewKindOf(item);
    const QString key = previewKeyOf(item, kind);
    if (preview_ && key == previewKey_) {
        if (kind == PreviewKind::embedded)
            static_cast<EmbeddedPreviewImage*>(preview_.data())->setUrl(item.url);
        else if (kind == PreviewKind::text)
            static_cast<TextPreviewView*>(preview_.data())->setItem(item);
    } else {
        // A view of the same kind serves again where it is; one of another
        // kind waits as its kind's spare. Taking a view out of the plate and
        // back lays the whole column out again.
        if (preview_ && kind != previewKind_) {
            park(preview_, this);
            QPointer<QWidget>& spare = spares_[size_t(previewKind_)];
            delete spare;
            spare = preview_;
            preview_ = nullptr;
        }
        if (!preview_)
            preview_ = std::exchange(spares_[size_t(kind)], nullptr);
        previewKind_ = kind;
        switch (previewKind_) {
        case PreviewKind::embedded: {
            auto* picture = preview_ ? static_cast<EmbeddedPreviewImage*>(preview_.data()) : new EmbeddedPreviewImage;
            picture->setUrl(item.url);
            preview_ = picture;
            break;
        }
        case PreviewKind::text:
            // Another file in the view there is saves what was typed in the
            // last one, as the view going would.
            if (preview_)
                static_cast<TextPreviewView*>(preview_.data())->setItem(item);
            else
                preview_ = new TextPreviewView(item, app_);
            break;
        case PreviewKind::pages: {
            auto* pages = static_cast<PdfPagesView*>(preview_.data());
            // The same document changed since: read it from the start.
            if (pages && pages->url() && localPath(*pages->url()) == localPath(item.url)) {
                delete pages;
                pages = nullptr;
            }
            if (!pages)
                pages = new PdfPagesView;
            pages->setUrl(item.url);
            preview_ = pages;
            break;
        }
        case PreviewKind::quickLook: {
            auto* quickLook = preview_ ? static_cast<QuickLookPreview*>(preview_.data()) : new QuickLookPreview;
            quickLook->setUrl(item.url, QuickLookPreview::Read::anew);
            preview_ = quickLook;
            break;
        }
        }
        previewKey_ = key;
        // The preview takes the column's width; its own wishes (a text
        // preview's header) must not widen the panel.
        preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    static_cast<PreviewPlate*>(plate_)->hold(*preview_);
}

void InfoPanel::fillItem(TabModel& tab, const FileItem& item)
{
    title_->setText(item.name);
    itemUrl_ = item.url;
    itemPath_->setText(pathOf(item.url));

    const QString details = QStringLiteral("Details");
    setRow(details, QStringLiteral("Kind"), item.kind);
    QString size = formatBytes(item.size);
    if (item.isDirectory && !item.isSymlink) {
        const auto known = tab.folderSizes().constFind(item.url);
        size = known == tab.folderSizes().cend() ? QStringLiteral("not calculated") : formatBytes(*known);
    }
    setRow(details, QStringLiteral("Size"), size);
    setRow(details, QStringLiteral("Where"), folderOf(item.url));
    setRow(details, QStringLiteral("Created"), dateText(item.dateCreated));
    setRow(details, QStringLiteral("Modified"), dateText(item.dateModified));
    setRow(details, QStringLiteral("Extension"), u'.' + item.ext);
    // A row or button shown or hidden only when it changes, which lays the
    // card out again.
    calculateSize_->setVisible(isFolder(item));
    rows_.value(details + QStringLiteral("\nExtension"))->parentWidget()->setVisible(!item.ext.isEmpty());
    // Owner, group and mode come with the facts.
    setRow(QStringLiteral("Permissions"), QStringLiteral("Flags"), flagsText(item));
    showComment(item.comment);
}

void InfoPanel::buildSelection(QVBoxLayout& column, TabModel& tab)
{
    InfoModule* summary = addModule(column, QStringLiteral("Selection"));
    addRow(*summary, QStringLiteral("Items"), {});
    addRow(*summary, QStringLiteral("Folders"), {});
    addRow(*summary, QStringLiteral("Files"), {});
    addRow(*summary, QStringLiteral("Total size"), {});
    SheetButton* calculate = smallButton(QStringLiteral("Calculate Folder Sizes"), &summary->contentArea());
    // The cards outlive a selection, so the items are the tab's at the click.
    connect(calculate, &QAbstractButton::clicked, this, [this] {
        if (tab_)
            tab_->computeFolderSizes(tab_->selectedItems());
    });
    summary->content().addWidget(calculate, 0, Qt::AlignLeft);

    InfoModule* tags = addModule(column, QStringLiteral("Tags"));
    tagPicker_ = new TagPicker(app_, &tags->contentArea());
    tags->content().addWidget(tagPicker_);

    commentModule_ = addModule(column, QStringLiteral("Comment"));

    namesModule_ = addModule(column, QStringLiteral("Items"));
    more_ = text(9, QFont::Normal, true, &namesModule_->contentArea());
    namesModule_->content().addWidget(more_);
    fillSelection(tab);
}

void InfoPanel::fillSelection(TabModel& tab)
{
    // The tab keeps the count, the bytes and the files of its selection:
    // the folders are the rest, packages being files.
    const SelectionTotals::Figures figures = tab.selectionFigures();
    const QString summary = QStringLiteral("Selection");
    setRow(summary, QStringLiteral("Items"), QString::number(figures.rows));
    setRow(summary, QStringLiteral("Folders"), QString::number(figures.rows - figures.files));
    setRow(summary, QStringLiteral("Files"), QString::number(figures.files));
    setRow(summary, QStringLiteral("Total size"), formatBytes(figures.bytes));

    // The comment they share comes with the facts, which look at every item.

    // Only the first names are listed, so only the first selected rows are
    // looked at. The name lines are kept and their texts set; only a count
    // that grew or shrank adds or drops lines.
    const DisplayRows& rows = tab.displayItems();
    QStringList shownNames;
    for (const qsizetype row : tab.selectedRowIndexes()) {
        if (shownNames.size() == kNamesShown)
            break;
        if (!rows[row].isParentLink)
            shownNames.append(rows[row].name);
    }
    const qsizetype shown = shownNames.size();
    itemLines_ = shownNames;
    while (names_.size() > shown)
        delete names_.takeLast();
    for (qsizetype index = 0; index < shown; ++index) {
        if (index < names_.size()) {
            names_[index]->setText(shownNames[index]);
            continue;
        }
        ThemeText* name = text(10, QFont::Normal, false, &namesModule_->contentArea(), shownNames[index]);
        ThemeText::Style style = name->style();
        style.elide = Qt::ElideMiddle;
        name->setStyle(style);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        namesModule_->content().insertWidget(int(index), name);
        names_.append(name);
    }
    const bool more = figures.rows > kNamesShown;
    if (more) {
        const QString rest = localizedNumbers(QStringLiteral("…and %lld more"), {figures.rows - kNamesShown});
        itemLines_.append(rest);
        more_->setText(rest);
    }
    more_->setVisible(more);
}

void InfoPanel::showComment(const QString& initial)
{
    if (!commentBox_)
        commentBox_ = new CommentBox(app_, initial, &commentModule_->contentArea());
    else if (commentRestarts_)
        commentBox_->restart(initial);
    else
        commentBox_->setInitial(initial);
    commentRestarts_ = false;
    if (commentModule_->content().indexOf(commentBox_) < 0)
        commentModule_->content().addWidget(commentBox_);
    commentBox_->show();
}

void InfoPanel::setRow(const QString& module, const QString& key, const QString& value)
{
    if (ThemeText* row = rows_.value(module + u'\n' + key))
        InfoModule::setValue(*row, value);
}

void InfoPanel::showFacts()
{
    // The comment several items share is known with their facts, and its
    // editor starts with it: made once they come.
    if (layout_ == Layout::selection && commentModule_ && facts_)
        showComment(facts_->comment);
    if (tagPicker_)
        tagPicker_->setFacts(facts_);
    if (commentBox_)
        commentBox_->setFacts(facts_);
    // Blank while there are none, and for a file that could not be read.
    const FileStatus* status = facts_ && facts_->status ? &*facts_->status : nullptr;
    const QString module = QStringLiteral("Permissions");
    setRow(module, QStringLiteral("Owner"), status ? status->owner : QString());
    setRow(module, QStringLiteral("Group"), status ? status->group : QString());
    setRow(module, QStringLiteral("POSIX"), status ? posixText(status->mode) : QString());
}

void InfoPanel::awaitFacts()
{
    if (tagPicker_)
        tagPicker_->forgetFacts();
    if (commentBox_)
        commentBox_->setFacts(nullptr);
    // Not put off again by a refresh while waiting: the last facts show
    // for one delay at most.
    if (!blankFacts_->isActive())
        blankFacts_->start();
}

void InfoPanel::restyle()
{
    QColor fill = Theme::resolved().glass ? Theme::glassColor(GlassSurface::pane).resolve() : Theme::pane().resolve();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::Base, fill);
    setPalette(palette);
    setAutoFillBackground(true);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

} // namespace tarnwick
