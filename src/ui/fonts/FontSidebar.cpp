/*
 * The column keeps almost nothing itself: clicks and the Add button change FontManagerState, and
 * its signals come back to repaint the rows, present the popover or lay out the name field. The
 * model rebuilds its rows on the same state and on the library, and each reset leads to fitRows,
 * which gives the list the exact height of its rows. The name field is a child of the list's
 * viewport, outside the model, so a rebuild moves it but does not replace it.
 */
#include "ui/fonts/FontSidebar.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FolderActions.h"
#include "ui/fonts/FontAddFlow.h"
#include "ui/fonts/FontAddMenu.h"
#include "ui/fonts/FontNamingField.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/FontSidebarDelegate.h"
#include "ui/fonts/FontSidebarModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/ContextClickCatcher.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

using Type = FontSidebarModel::Type;
using Kind = FontLibrarySection::Kind;

constexpr int kStackPad = 10;
constexpr double kSide = 12;
constexpr double kAddAbove = 8;
constexpr double kAddGlyph = 13;
constexpr double kAddGap = 6;

// "Add" after its symbol, in the content font 13, 12 in from the sides
// and 8 below the rows; drawn plainly, in the text colour.
class AddButton : public QAbstractButton {
public:
    explicit AddButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(localized(QStringLiteral("Add")));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Uses the same numbers as paintEvent: a text 27 wide and 16 high gives 12 + 13 + 6 + 27 +
        // 12 = 70 by 8 + 16 + 4 = 28.
        const QFontMetricsF metrics(Typography::contentFont(13));
        return {int(std::ceil(kSide + kAddGlyph + kAddGap + metrics.horizontalAdvance(text()) + kSide)),
                int(std::ceil(kAddAbove + std::max(metrics.height(), kAddGlyph) + 4))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF line(kSide, kAddAbove, width() - 2 * kSide, height() - kAddAbove - 4);
        const QColor ink = Theme::text().resolve();
        GlyphImage::paint(painter, QRectF(line.left(), line.center().y() - kAddGlyph / 2, kAddGlyph, kAddGlyph),
                          QStringLiteral("plus.circle.fill"), ink, false);
        painter.setFont(Typography::contentFont(13));
        painter.setPen(ink);
        painter.drawText(line.adjusted(kAddGlyph + kAddGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

// The members are made in the order the class declares them, and some need earlier ones: the
// delegate takes the model, and the popover takes the Add button as its anchor. The popover's
// factory reads flow_ only when it is called.
FontSidebar::FontSidebar(FontManagerState& state, AppState& app, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , actions_(std::make_unique<FolderActions>(state, app))
    , model_(new FontSidebarModel(state, this))
    , list_(new QListView(this))
    , delegate_(new FontSidebarDelegate(*model_, this))
    , add_(new AddButton(this))
    , busy_(new QProgressBar(this))
    , flow_(new FontAddFlow(state, windowModalFontChooser(*this), this))
    , popover_(new ThemedPopover(*add_, [this] { return new FontAddMenu(*flow_); }, Qt::RightEdge))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kStackPad, 0, 0);
    column->setSpacing(0);
    list_->setFrameShape(QFrame::NoFrame);
    // The current section is kept in the state and painted by the delegate, so the view must hold
    // no selection of its own that could disagree with it.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Headings, naming rows and ordinary rows differ in height, so the view has to ask for each
    // one.
    list_->setUniformItemSizes(false);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    // An item view gets its mouse events on the viewport, so a filter on the list itself would
    // miss the clicks.
    list_->viewport()->installEventFilter(this);
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(list_);
    column->addSpacing(kStackPad);
    column->addWidget(add_);
    // An empty range makes the bar show endless activity instead of a percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedHeight(6);
    auto* busyRow = new QHBoxLayout;
    busyRow->setContentsMargins(12, 12, 12, 12);
    busyRow->addWidget(busy_);
    column->addLayout(busyRow);
    column->addStretch(1);

    // The button only sets the flag; the flag's change presents the popover, and a dismissal
    // clears the flag again. Code that sets addMenu elsewhere therefore opens the same popover.
    connect(add_, &QAbstractButton::clicked, this, [this] { state_.setAddMenu(true); });
    connect(&state_, &FontManagerState::addMenuChanged, this, [this] { popover_->setPresented(state_.addMenu()); });
    connect(popover_, &ThemedPopover::dismissed, this, [this] { state_.setAddMenu(false); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitRows(); });
    // Before the rows are built again, so the naming row has its height.
    connect(&state_, &FontManagerState::namingChanged, this, [this] {
        showNaming();
        // Fits again once showNaming has given the delegate the field's height; a fit made on the
        // model's own reset may still have used the previous height.
        fitRows();
    });
    // A new section changes only which row is tinted, so a repaint is enough and the rows stay as
    // they are.
    connect(&state_, &FontManagerState::sectionChanged, list_->viewport(), qOverload<>(&QWidget::update));
    FontLibrary& library = state_.library();
    connect(&library, &FontLibrary::scanningChanged, this, [this] { busy_->setVisible(state_.library().scanning()); });
    // The signal reports changes only, so a scan already running has to be read once here.
    busy_->setVisible(library.scanning());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    themedContextMenuAt(*list_, [this](MenuModel& menu, QPoint at) {
        if (const QModelIndex index = list_->indexAt(at); index.isValid())
            rowMenu(menu, index.row());
    });
    // The model built its first rows in its constructor, before its reset was connected here, so
    // this call does the first fit.
    showLook();
}

FontSidebar::~FontSidebar() = default;

// Rows that match no branch leave the menu untouched, which is how headings and the fixed sections
// end up without one.
void FontSidebar::rowMenu(MenuModel& menu, int index) const
{
    const FontSidebarModel::Row& row = model_->row(index);
    if (row.type == Type::folder)
        actions_->folderMenu(menu, row.section.folder, row.depth);
    else if (row.type == Type::section && row.section.kind == Kind::collection)
        actions_->collectionMenu(menu, row.section.collection);
    else if (row.type == Type::section && row.section.kind == Kind::files)
        actions_->singleFilesMenu(menu);
}

bool FontSidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Requires no modifier at all, so a Meta+click that asks for the context menu does not
        // select the row too. The event still goes on to the view afterwards.
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier)
            clicked(mouse->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void FontSidebar::clicked(QPoint at)
{
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid())
        return;
    const FontSidebarModel::Row& row = model_->row(index.row());
    if (row.type != Type::section && row.type != Type::folder)
        return;
    if (row.hasChevron && FontSidebarDelegate::chevronHitBox(list_->visualRect(index)).contains(at)) {
        QSet<QString> collapsed = state_.collapsedFolders();
        const QString path = row.section.folder.toLocalFile();
        // A toggle in one step: remove answers false when the path was not in the set, and only
        // then is it inserted. A first click on an expanded folder adds its path, the next takes
        // it out. The return below keeps folding from also selecting the folder.
        if (!collapsed.remove(path))
            collapsed.insert(path);
        state_.setCollapsedFolders(collapsed);
        return;
    }
    // Copied: selecting may rebuild the rows.
    const FontLibrarySection section = row.section;
    state_.select(section);
}

void FontSidebar::showNaming()
{
    const std::optional<FontManagerState::Naming> naming = state_.naming();
    // A field is kept while its kind of naming goes on. Going from a collection straight to a
    // folder drops the old field here and makes a new one below.
    if (field_ && (!naming || field_->naming() != *naming)) {
        // Later: the naming may end from the field's own signal.
        field_->hide();
        field_->deleteLater();
        // Cleared by hand, since the guarded pointer would empty itself only at the later deletion
        // and the next step would then make no new field.
        field_ = nullptr;
    }
    if (naming && !field_) {
        // Made a child of the viewport so that visualRect, which answers in viewport coordinates,
        // can be used directly as its geometry.
        field_ = new FontNamingField(*flow_, *naming, list_->viewport());
        delegate_->setNamingHeight(field_->sizeHint().height());
        field_->show();
    }
}

void FontSidebar::fitRows()
{
    // The column scrolls as a whole; the rows never scroll on their own.
    int height = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        height += list_->sizeHintForRow(row);
    list_->setFixedHeight(height);
    if (!field_)
        return;
    // visualRect needs a current layout; without this the field could be placed by positions from
    // before the reset or the new height.
    list_->doItemsLayout();
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->row(row).type == Type::naming)
            field_->setGeometry(list_->visualRect(model_->index(row)).adjusted(0, 0, 0, -int(FontSidebarDelegate::kGap)));
}

// A theme can change fonts and tracking, and with them the row heights, so the rows are fitted as
// well as repainted.
void FontSidebar::showLook()
{
    list_->viewport()->update();
    add_->update();
    fitRows();
}

} // namespace tarnwick
