/*
 * Builds the connect sheet's controls once and keeps them in step with the ConnectServerModel.
 * Control handlers call the model, apart from Cancel, which runs dismiss_. The model's signals
 * lead back to refresh(), which reads its state anew, while the browser's signals need only
 * refreshList(), and showSelection() brings the list's current row in line with the model. The
 * build methods must run before the signals are connected and before the first refresh(), because
 * these use the controls without testing for null.
 */
#include "ui/connect/ConnectDialogView.h"

#include "core/panes/ToolTab.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "remote/mounts/NetworkMount.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/connect/ConnectListModel.h"
#include "ui/connect/ConnectServerModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/theme/SegmentedChoice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The help text of the scheme picker: each kind's label and note.
QString kindsHelp()
{
    QStringList lines;
    for (const NetworkMount::Kind& kind : NetworkMount::kinds())
        lines.append(kind.label + QStringLiteral(": ") + kind.note);
    return lines.join(u'\n');
}

// A box with the theme's corner radius: its fill and a stroke drawn inside.
class Box : public QWidget {
public:
    // Fill and stroke are functions called at each paint, so a repaint picks up the colours of the
    // theme in force at that moment.
    Box(std::function<QColor()> fill, std::function<QColor()> stroke, double width, QWidget* parent = nullptr)
        : QWidget(parent), fill_(std::move(fill)), stroke_(std::move(stroke)), width_(width)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(box, fill_());
        const double half = width_ / 2;
        painter.setPen(QPen(stroke_(), width_));
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
    }

private:
    std::function<QColor()> fill_;
    std::function<QColor()> stroke_;
    double width_;
};

// The dialog's rows: a favourite's text, or a server's symbol, name and
// scheme.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height is the same for each row, and buildList() relies on this when it turns on uniform
    // item sizes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(100, 24); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            QPainterPath pill;
            pill.addRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 5, 5);
            painter->fillPath(pill, Theme::accent());
        }
        // On the accent pill both inks are white; the dim ink differs only on unselected rows.
        const QColor ink = selected ? QColor(Qt::white) : Theme::text().resolve();
        const QColor dimInk = selected ? ink : Theme::textDim().resolve();
        double x = option.rect.left() + 10;
        const QString scheme = index.data(ConnectListModel::SchemeRole).toString();
        // Only rows that are not favourites have a symbol. It is 10 wide with 6 after it, so in a
        // row starting at 0 the symbol sits at 10 and the name starts at 26, against 10 for a
        // favourite.
        if (!index.data(ConnectListModel::FavouriteRole).toBool()) {
            GlyphImage::paint(*painter, QRectF(x, option.rect.center().y() - 5, 10, 10),
                              index.data(ConnectListModel::SymbolRole).toString(), dimInk, selected);
            x += 16;
        }
        QFont font = Typography::contentFont(13);
        font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
        painter->setFont(font);
        painter->setPen(ink);
        const QString name = index.data(Qt::DisplayRole).toString();
        const QFontMetricsF metrics(font);
        // The name may use the width up to 10 before the right edge. Here x is already past the
        // symbol, if there is one.
        const double room = option.rect.right() - 10 - x;
        const QString shown = metrics.elidedText(name, Qt::ElideMiddle, room);
        painter->drawText(QRectF(x, option.rect.top(), room, option.rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          shown);
        if (!scheme.isEmpty()) {
            // The scheme follows the text as drawn, so the advance is measured on the elided
            // string and not on the full name.
            x += metrics.horizontalAdvance(shown) + 6;
            QFont small = Typography::contentFont(10);
            small.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
            painter->setFont(small);
            painter->setPen(dimInk);
            painter->drawText(QRectF(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, scheme);
        }
        painter->restore();
    }
};

} // namespace

ConnectDialogView::ConnectDialogView(ConnectServerModel& sheet, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), sheet_(sheet), dismiss_(std::move(dismiss))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    column->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(QStringLiteral("Connect to Server"))));

    // Labels are taken in the order of kinds(), which makes a segment's number the row in that
    // list. Both functions given to the picker depend on this, so the labels must not be sorted or
    // filtered on their own.
    QStringList labels;
    for (const NetworkMount::Kind& kind : NetworkMount::kinds())
        labels.append(kind.label);
    // The picker gets two functions. The first finds the selected segment from the model's scheme,
    // with -1 when no kind has it; the second turns a chosen segment into a scheme for the model.
    // The selection is therefore not kept in this view.
    picker_ = new SegmentedChoice(labels, {[this] {
                                               const QList<NetworkMount::Kind> kinds = NetworkMount::kinds();
                                               for (int row = 0; row < kinds.size(); ++row)
                                                   if (kinds[row].scheme == sheet_.scheme())
                                                       return row;
                                               return -1;
                                           },
                                           [this](int row) {
                                               const QList<NetworkMount::Kind> kinds = NetworkMount::kinds();
                                               // The row is checked against the list just fetched
                                               // before it is used as an index.
                                               if (row >= 0 && row < kinds.size())
                                                   sheet_.replaceScheme(kinds[row].scheme);
                                           }});
    picker_->setToolTip(kindsHelp());
    picker_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(picker_, 0, Qt::AlignLeft);

    column->addWidget(buildAddressRow());

    caption_ = new ThemeText({.size = 12, .tracking = true});
    column->addWidget(caption_);
    column->addWidget(buildList());

    error_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true});
    // Lets the user select the message with the mouse and copy it.
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(error_);

    trust_ = new SheetButton(localized(QStringLiteral("Trust This Certificate…")), SheetButtonStyle::Weight::normal);
    connect(trust_, &QAbstractButton::clicked, this, [this] {
        // The problem is optional and is tested at the click, since reading an empty optional is
        // undefined. refresh() shows the button only while there is one.
        if (sheet_.certProblem())
            sheet_.trustAndRetry(*sheet_.certProblem());
    });
    column->addWidget(trust_, 0, Qt::AlignLeft);

    column->addWidget(buildBar());

    // The signals can share one loop because their member pointers have the same type; a signal
    // with other parameters needs its own connect(). Since refresh() reads the state anew on each
    // call, it does not matter which of them fires, or how many fire for one change.
    for (const auto changed :
         {&ConnectServerModel::addressChanged, &ConnectServerModel::schemeChanged, &ConnectServerModel::browsingChanged,
          &ConnectServerModel::connectingChanged, &ConnectServerModel::errorTextChanged,
          &ConnectServerModel::certProblemChanged, &ConnectServerModel::selectedChanged,
          &ConnectServerModel::favouritesChanged})
        connect(&sheet_, changed, this, &ConnectDialogView::refresh);
    // These two signals change just the empty states, so they skip the full refresh.
    connect(&sheet_.browser(), &NetworkBrowser::serversChanged, this, &ConnectDialogView::refreshList);
    connect(&sheet_.browser(), &NetworkBrowser::isSearchingChanged, this, &ConnectDialogView::refreshList);
    connect(&sheet_, &ConnectServerModel::selectedChanged, this, &ConnectDialogView::showSelection);
    // A reset makes the view drop its current row and selection, so they are set again from the
    // model's selected address. rows_ is created in buildList(), so this connection has to come
    // after that call.
    connect(rows_, &QAbstractItemModel::modelReset, this, &ConnectDialogView::showSelection);
    refresh();
}

// The box is returned without a parent; adding it to the constructor's column makes it a child of
// this view. The other build methods do the same.
QWidget* ConnectDialogView::buildAddressRow()
{
    auto* box = new Box([] { return Theme::elevated().resolve(); },
                        [] {
                            QColor accent = Theme::accent();
                            // The accent's own alpha is scaled, not replaced: 1.0 becomes 0.7 and
                            // 0.5 becomes 0.35.
                            accent.setAlphaF(accent.alphaF() * 0.7);
                            return accent;
                        },
                        2);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 3, 4, 3);
    row->setSpacing(6);

    address_ = new QLineEdit;
    address_->setFrame(false);
    address_->setAccessibleName(localized(QStringLiteral("Server address")));
    address_->setPlaceholderText(localized(QStringLiteral("Server Address")));
    address_->setFont(Typography::contentFont(14));
    address_->setFixedHeight(26);
    address_->setTextMargins(8, 0, 8, 0);
    // The palette holds resolved colours, so this runs once now and again at each theme change.
    // The base is transparent to let the fill of the box show behind the text. The field itself is
    // the context of the connection, which ends when the field is destroyed.
    const auto style = [this] {
        QPalette palette = address_->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Theme::text().resolve());
        QColor prompt = Theme::textDim().resolve();
        prompt.setAlphaF(prompt.alphaF() * 0.7);
        palette.setColor(QPalette::PlaceholderText, prompt);
        address_->setPalette(palette);
    };
    style();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, address_, style);
    // textEdited fires for the user's edits but not for setText(), so the text that refresh()
    // writes is not sent back to the model.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setAddress(text); });
    connect(address_, &QLineEdit::returnPressed, this, [this] { sheet_.connectFromAddress(); });
    row->addWidget(address_, 1);

    // The button gets a function and not a finished menu, so the recent addresses are read when
    // the menu is built.
    recent_ = new ThemedMenuButton([this](MenuModel& menu) { buildRecentMenu(menu); });
    recent_->setAccessibleName(localized(QStringLiteral("Recent servers")));
    recent_->setFixedSize(26, 26);
    auto* chevron = new GlyphImage(QStringLiteral("chevron.down"), 10, Theme::textDim().resolve());
    recent_->setLabel(chevron);
    row->addWidget(recent_);
    return box;
}

void ConnectDialogView::buildRecentMenu(MenuModel& menu)
{
    const QStringList& recents = sheet_.recents();
    // With no recent servers the disabled line stands alone, and the separator and the clear entry
    // are left out.
    if (recents.isEmpty()) {
        menu.item(QStringLiteral("No recent servers"), false, [] {});
        return;
    }
    for (const QString& address : recents) {
        // An address is shown as it is, never translated.
        MenuEntry& entry = menu.item(address, true, [this, address] { sheet_.setAddress(address); });
        entry.title = address;
    }
    menu.separator();
    menu.item(QStringLiteral("Clear Recents"), true, [this] { sheet_.clearRecents(); });
}

// The list and both empty states share one grid cell, so a visible empty state lies over the list
// and the layout does not move when it comes or goes.
QWidget* ConnectDialogView::buildList()
{
    auto* box = new Box([] { return Theme::pane().resolve(); }, [] { return Theme::stroke().resolve(); }, 1);
    box->setFixedHeight(kListHeight);
    auto* grid = new QGridLayout(box);
    // The margin of 1 keeps the list off the box's stroke, which is 1 wide and would otherwise be
    // covered.
    grid->setContentsMargins(1, 1, 1, 1);

    // A QListView does not own its model, so the rows get this view as their parent. The delegate
    // is likewise not owned through setItemDelegate() and is parented to the list.
    rows_ = new ConnectListModel(sheet_, this);
    list_ = new QListView;
    list_->setModel(rows_);
    list_->setItemDelegate(new RowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all of them, which holds only while
    // RowDelegate::sizeHint() ignores the index.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // List and viewport leave their background unpainted, so the fill of the surrounding box shows
    // through.
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Must follow setModel(), which gives the view a new selection model. Mouse and keyboard both
    // move the current row, so both end up here. An invalid row is ignored: it comes from a reset
    // or from showSelection() clearing the list, and must not change the model's selection. When
    // showSelection() picks a row, this runs as well.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            sheet_.setSelected(current.data(ConnectListModel::AddressRole).toString());
    });
    grid->addWidget(list_, 0, 0);

    noFavourites_ = new SheetEmptyState(QStringLiteral("star"), QStringLiteral("No favourites yet"),
                                        QStringLiteral("Add the servers you use often."), false);
    noServers_ = new SheetEmptyState(
        QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("Looking for servers…"),
        QStringLiteral("Only servers that announce themselves on the local network appear here. Type an address "
                       "above for the rest."),
        false);
    // Both states are added after the list and so lie above it; being transparent for the mouse,
    // they let clicks through to the list. refreshList() decides which one is visible.
    for (SheetEmptyState* state : {noFavourites_, noServers_}) {
        state->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->addWidget(state, 0, 0);
    }
    return box;
}

QWidget* ConnectDialogView::buildBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto ink = [] { return Theme::text().resolve(); };
    plus_ = new ConnectGlyphButton({.symbol = QStringLiteral("plus"), .symbolSize = 13, .ink = ink,
                                    .frame = QSize(22, 22)});
    plus_->setToolTip(localized(QStringLiteral("Add this address to favourites")));
    plus_->setAccessibleName(localized(QStringLiteral("Add to favourites")));
    // The click is passed on without a test of its own; refresh() keeps plus and minus disabled
    // while they do not apply.
    connect(plus_, &QAbstractButton::clicked, this, [this] { sheet_.addFavourite(); });
    row->addWidget(plus_);
    minus_ = new ConnectGlyphButton({.symbol = QStringLiteral("minus"), .symbolSize = 13, .ink = ink,
                                     .frame = QSize(22, 22)});
    minus_->setToolTip(localized(QStringLiteral("Remove from favourites")));
    minus_->setAccessibleName(localized(QStringLiteral("Remove from favourites")));
    connect(minus_, &QAbstractButton::clicked, this, [this] { sheet_.removeSelectedFavourite(); });
    row->addWidget(minus_);
    row->addStretch(1);

    browse_ = new SheetButton(localized(QStringLiteral("Browse")), SheetButtonStyle::Weight::normal);
    connect(browse_, &QAbstractButton::clicked, this, [this] { sheet_.toggleBrowsing(); });
    row->addWidget(browse_);
    cancel_ = new SheetButton(localized(QStringLiteral("Cancel")), SheetButtonStyle::Weight::normal);
    // The function is called without a test for empty, so the constructor has to be given a
    // callable one.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { dismiss_(); });
    // The context covers child widgets, so the shortcut also works while the address field or the
    // list has the focus. It clicks the button instead of calling dismiss_, which leaves one path
    // for cancelling.
    auto* escape = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cancel_, &QAbstractButton::click);
    row->addWidget(cancel_);
    connect_ = new SheetButton(localized(QStringLiteral("Connect")), SheetButtonStyle::Weight::primary);
    // Asked again at the click, because the button's enabled state is only as recent as the last
    // refresh().
    connect(connect_, &QAbstractButton::clicked, this, [this] {
        if (sheet_.canConnect())
            sheet_.connectFromAddress();
    });
    row->addWidget(connect_);
    return bar;
}

void ConnectDialogView::refresh()
{
    // Typing calls setAddress(), and a change signal then comes back here. Writing the same text
    // again would send the cursor to the end and clear the undo history in the middle of an edit,
    // so an equal text is left alone.
    if (address_->text() != sheet_.address())
        address_->setText(sheet_.address());
    // Repaints the picker for the scheme the model has now, as there is no selection to set on it.
    picker_->update();
    caption_->setText(localized(sheet_.browsing() ? QStringLiteral("Servers on this network:")
                                                  : QStringLiteral("Favourite Servers:")));
    error_->setText(sheet_.errorText().value_or(QString()));
    error_->setVisible(sheet_.errorText().has_value());
    trust_->setVisible(sheet_.certProblem().has_value());
    // An address of blanks alone counts as empty.
    plus_->setEnabled(!sheet_.address().trimmed().isEmpty());
    minus_->setEnabled(sheet_.selected().has_value() && !sheet_.browsing());
    // The button names the list a click leads to, while the caption above names the one on show,
    // so the two texts are opposites.
    browse_->setText(localized(sheet_.browsing() ? QStringLiteral("Favourites") : QStringLiteral("Browse")));
    // The new word may have another width, and this makes the layout ask for the size hint again.
    // The Connect button below needs it for the same reason.
    browse_->updateGeometry();
    connect_->setText(localized(sheet_.connecting() ? QStringLiteral("Connecting…") : QStringLiteral("Connect")));
    connect_->setEnabled(sheet_.canConnect());
    connect_->updateGeometry();
    refreshList();
}

// At most one empty state is visible. Browsing with no servers shows noServers_, not browsing with
// no favourites shows noFavourites_, and a list with rows shows neither. The title is set even
// while hidden, so it is right when the state appears.
void ConnectDialogView::refreshList()
{
    const bool browsing = sheet_.browsing();
    noServers_->title().setText(localized(sheet_.browser().isSearching() ? QStringLiteral("Looking for servers…")
                                                                         : QStringLiteral("Nothing found")));
    noServers_->setVisible(browsing && sheet_.browser().servers().isEmpty());
    noFavourites_->setVisible(!browsing && sheet_.favourites().isEmpty());
}

// The selected address may be missing from the rows on show, in which case indexOf() gives an
// invalid index and the list is cleared like one with no selection. clear() also resets the
// current row, and the handler in buildList() ignores that, so the model keeps its selected
// address.
void ConnectDialogView::showSelection()
{
    const QModelIndex row = sheet_.selected() ? rows_->indexOf(*sheet_.selected()) : QModelIndex();
    // ClearAndSelect moves the current row and the highlight together, so no earlier row stays
    // selected.
    if (row.isValid())
        list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    else
        list_->selectionModel()->clear();
}

void ConnectDialogView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::base().resolve()); }

} // namespace tarnwick
