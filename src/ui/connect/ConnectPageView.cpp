/*
 * Builds the connect page as a column of cards over ConnectServerModel, which holds the form's
 * state. User input goes to the sheet's methods, and the sheet's signals lead back to refresh(),
 * which writes the widgets anew from the sheet. The list's rows come from ConnectListModel, while
 * this view sets the list's height. The build methods create the widgets that refresh() and
 * applyWidth() dereference, so the constructor runs those two last.
 */
#include "ui/connect/ConnectPageView.h"

#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "remote/connect/ConnectRules.h"
#include "remote/mounts/NetworkMount.h"
#include "ui/connect/ConnectCardDelegate.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/connect/ConnectListModel.h"
#include "ui/connect/ConnectServerModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHead.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ReturnInField.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Returns a function instead of a colour, so the ink is resolved when it is asked for.
// ConnectGlyphButton asks at every paint and so follows a theme change without being told.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}


// The head's icon: the server rack in the deck orange on its tint.
class IconTile : public QWidget {
public:
    IconTile() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

    // The widget's fixed size, the corner radius and the glyph size all follow this flag, so the
    // size is set again here and the repaint picks up the other two.
    void setCompact(bool compact)
    {
        compact_ = compact;
        setFixedSize(side(), side());
        update();
    }
    int side() const { return compact_ ? 52 : 64; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(compact_ ? 13 : 16);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(tile, DeckColors::at(signalOrange(), 0.14));
        // The glyph is centred in the tile: (64 - 24) / 2 = 20 from each edge at full size, (52 -
        // 20) / 2 = 16 when compact.
        const double glyph = compact_ ? 20 : 24;
        GlyphImage::paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
                          QStringLiteral("server.rack"), signalOrange(), false);
    }

private:
    bool compact_ = false;
};

// The rounded box around the scheme prefix, the server field and the star.
class ServerBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(14);
        QPainterPath box;
        // A pen 1 wide is centred on its path. Moving the path in by 0.5 keeps the whole line
        // inside the widget; on the bare rectangle the outer half would be clipped.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(box, DeckColors::at(Theme::text().resolve(), 0.05));
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(box);
    }
};

QStringList kindLabels()
{
    QStringList labels;
    for (const NetworkMount::Kind& kind : NetworkMount::kinds())
        labels.append(kind.label);
    return labels;
}

// The row matches the switch's segment because kindLabels() walks the same NetworkMount::kinds()
// in the same order. A scheme that is not in the list gives 0, the first segment.
int kindIndex(const QString& scheme)
{
    const QList<NetworkMount::Kind> kinds = NetworkMount::kinds();
    for (int row = 0; row < kinds.size(); ++row)
        if (kinds[row].scheme == scheme)
            return row;
    return 0;
}

// A palette holds finished colours, not functions, so this has to run again after each theme
// change; the constructor's ThemeNotifier handler does that. The transparent base lets the fill of
// ServerBox show through the editor.
void styleEditor(QLineEdit& editor)
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    palette.setColor(QPalette::PlaceholderText, Theme::promptInk().resolve());
    editor.setPalette(palette);
}

} // namespace

ConnectPageView::ConnectPageView(ConnectServerModel& sheet, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), sheet_(sheet), dismiss_(std::move(dismiss))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new ToolDeckScaffold(nullptr, DeckHead{}, 24, 18, [](double) {});
    column->addWidget(scaffold_);

    scaffold_->addCard(buildHead());
    switch_ = new PillSwitch(kindLabels(), PillSwitch::Style::accent);
    {
        QStringList lines;
        // The help is shown as built, label and note side by side.
        for (const NetworkMount::Kind& kind : NetworkMount::kinds())
            lines.append(kind.label + QStringLiteral(": ") + kind.note);
        switch_->setToolTip(lines.join(u'\n'));
    }
    connect(switch_, &PillSwitch::picked, this, [this](int index) {
        const QList<NetworkMount::Kind> kinds = NetworkMount::kinds();
        // The kinds are fetched anew at each pick, so the index is checked against that list
        // before it is used.
        if (index >= 0 && index < kinds.size())
            sheet_.setScheme(kinds[index].scheme);
    });
    scaffold_->addCard(switch_);
    scaffold_->addCard(buildServer());
    scaffold_->addCard(buildSignIn());
    scaffold_->addCard(buildList());
    scaffold_->addCard(buildError());
    // The button stays in the page and refreshForm() shows it just while there is a certificate
    // problem. The problem is looked up at the press and tested first, since dereferencing an
    // empty optional is undefined.
    trust_ = new DeckSecondaryButton(QStringLiteral("Trust This Certificate…"), false, [this] {
        if (sheet_.certProblem())
            sheet_.trustAndRetry(*sheet_.certProblem());
    });
    scaffold_->addCard(trust_, Qt::AlignLeft);
    scaffold_->setFooter(buildFooter());

    // Every signal here leads to the same full refresh, so no widget needs its own update path.
    // The braced list needs one common type, which means that a signal with another signature, or
    // from another class, has to be connected separately, as the browser's two are below.
    for (const auto changed :
         {&ConnectServerModel::schemeChanged, &ConnectServerModel::hostTextChanged,
          &ConnectServerModel::userTextChanged, &ConnectServerModel::portTextChanged,
          &ConnectServerModel::passwordTextChanged, &ConnectServerModel::connectingChanged,
          &ConnectServerModel::errorTextChanged, &ConnectServerModel::certProblemChanged,
          &ConnectServerModel::favouritesChanged, &ConnectServerModel::recentsChanged,
          &ConnectServerModel::browsingChanged})
        connect(&sheet_, changed, this, &ConnectPageView::refresh);
    // Servers come and go while the user may be typing, and they affect just the list's heading,
    // count, note and height, so the form is left alone.
    connect(&sheet_.browser(), &NetworkBrowser::serversChanged, this, &ConnectPageView::refreshList);
    connect(&sheet_.browser(), &NetworkBrowser::isSearchingChanged, this, &ConnectPageView::refreshList);
    // The server field's palette holds colours resolved under the old theme, and the cards are
    // painted by the delegate on the viewport, so both are renewed by hand.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        styleEditor(*server_);
        list_->viewport()->update();
    });
    DeckFlags::watch(*this, [this] { applyWidth(); });
    // Both calls need all the cards and the footer to exist. The first gives the head its sizes,
    // the second fills the widgets that were built without text.
    applyWidth();
    refresh();
}

// The order in this column matters: the label is item 0 and the row with tile and titles is item
// 1, and applyWidth() finds that row by its index. Anything inserted above the row means changing
// the index there.
QWidget* ConnectPageView::buildHead()
{
    head_ = new QWidget;
    auto* column = new QVBoxLayout(head_);
    // The page begins 16 below the top; the scaffold gives 8 of it.
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(new Mono(QStringLiteral("CONNECTIONS / NETWORK")));
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignVCenter);
    auto* tile = new IconTile;
    tile_ = tile;
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    title_ = new ThemeText({.size = 36, .weight = QFont::Bold, .letterSpacing = -1.4, .elide = Qt::ElideRight,
                            .leastScale = 0.5},
                           localized(QStringLiteral("Connect to server.")));
    // Ignored keeps the long title from setting the page's least width. It takes the room left
    // beside the tile and relies on the style's scaling and eliding when that is too little.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(title_);
    titles->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()},
                                    localized(QStringLiteral("Your remote files, right here."))));
    row->addLayout(titles, 1);
    column->addLayout(row);
    return head_;
}

QWidget* ConnectPageView::buildServer()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new Mono(QStringLiteral("SERVER ADDRESS")));

    auto* box = new ServerBox;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(10);
    prefix_ = new ThemeText({.size = 13, .face = ThemeText::Face::monospaced, .ink = dim()});
    prefix_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(prefix_);
    server_ = new QLineEdit;
    server_->setFrame(false);
    server_->setFont(Typography::contentFont(13));
    server_->setAccessibleName(localized(QStringLiteral("Server address")));
    styleEditor(*server_);
    // QLineEdit emits textEdited for the user's changes but not for setText(), so when
    // refreshForm() writes the sheet's text into the field it is not sent back to the sheet as a
    // new edit.
    connect(server_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setHostText(text); });
    // Return connects, before the page's main button would.
    onReturnInField(*server_, [this] { sheet_.connectFromForm(); });
    row->addWidget(server_, 1);
    // The plain star is a starting state. refreshForm() swaps symbol and ink by whether the form's
    // address is a favourite, and disables the button while there is no host.
    star_ = new ConnectGlyphButton({.symbol = QStringLiteral("star"), .symbolSize = 16, .ink = dim(),
                                    .frame = QSize(44, 44),
                                    .tile = [] { return DeckColors::at(Theme::text().resolve(), 0.05); },
                                    .radius = 10});
    connect(star_, &QAbstractButton::clicked, this, [this] { sheet_.toggleFavourite(); });
    row->addWidget(star_);
    column->addWidget(box);

    hint_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    column->addWidget(hint_);
    return section;
}

QWidget* ConnectPageView::buildSignIn()
{
    signIn_ = new QWidget;
    auto* column = new QVBoxLayout(signIn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* fields = new QWidget;
    // refreshForm() finds this widget by its name and uses the result unchecked, so the two
    // strings must stay equal. The fields have a parent of their own so that they can be disabled
    // together while the note below them stays enabled.
    fields->setObjectName(QStringLiteral("signInFields"));
    auto* rows = new QVBoxLayout(fields);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    // The field gets a reader and a writer for the sheet's text, so the sheet stays the one owner
    // of the value. Password and port below work the same way.
    user_ = new DeckField(QStringLiteral("User name"),
                          {[this] { return sheet_.userText(); }, [this](const QString& text) { sheet_.setUserText(text); }},
                          QString(), false, false, false);
    password_ = new DeckField(
        QStringLiteral("Password"),
        {[this] { return sheet_.passwordText(); }, [this](const QString& text) { sheet_.setPasswordText(text); }},
        QString(), false, false, false, [this] { sheet_.connectFromForm(); });
    password_->editor().setEchoMode(QLineEdit::Password);
    pair_ = new DeckPair(user_, password_);
    rows->addWidget(pair_);
    port_ = new DeckField(QStringLiteral("Port"),
                          {[this] { return sheet_.portText(); }, [this](const QString& text) { sheet_.setPortText(text); }},
                          QString(), true, false, false);
    port_->setFixedWidth(120);
    rows->addWidget(port_, 0, Qt::AlignLeft);
    column->addWidget(fields);

    note_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    column->addWidget(note_);
    return signIn_;
}

QWidget* ConnectPageView::buildList()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading_ = new Mono(QStringLiteral("FAVOURITES"));
    heading->addWidget(heading_, 0, Qt::AlignBaseline);
    heading->addStretch(1);
    count_ = new ThemeText({.size = 12, .tracking = true, .ink = dim()});
    heading->addWidget(count_, 0, Qt::AlignBaseline);
    column->addLayout(heading);
    listNote_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    column->addWidget(listNote_);

    rows_ = new ConnectListModel(sheet_, this);
    list_ = new QListView;
    list_->setModel(rows_);
    auto* cards = new ConnectCardDelegate(list_);
    list_->setItemDelegate(cards);
    list_->setFrameShape(QFrame::NoFrame);
    // The view may then take one row's size for all of them. The cards must therefore stay equally
    // tall, which fitList() also counts on when it multiplies by the row count.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list never needs to scroll by itself, because fitList() makes it tall enough for all its
    // rows; the page around it does the scrolling.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->viewport()->setCursor(Qt::PointingHandCursor);
    // One click signal serves two purposes, and the delegate tells them apart by whether the press
    // was on a card's cross. The address is copied out first, because forgetting a favourite can
    // reset the model and leave the index stale.
    connect(list_, &QAbstractItemView::clicked, this, [this, cards](const QModelIndex& index) {
        const QString address = index.data(ConnectListModel::AddressRole).toString();
        if (cards->pressedCross())
            sheet_.forgetFavourite(address);
        else
            sheet_.pickAddress(address);
    });
    // The first click of the pair has already run the handler above, so the address is picked
    // twice; the second pick is awaited before connecting. The test keeps a double click on the
    // cross from starting a connection.
    connect(list_, &QAbstractItemView::doubleClicked, this, [this, cards](const QModelIndex& index) {
        if (!cards->pressedCross())
            pickAndConnect(index.data(ConnectListModel::AddressRole).toString());
    });
    // A reset can change the number of rows, and with it the height the list needs.
    connect(rows_, &QAbstractItemModel::modelReset, this, &ConnectPageView::fitList);
    column->addWidget(list_);
    return section;
}

// The row is built once and kept. refreshForm() fills in the text and shows the row just while the
// sheet has an error, and the text can be selected so that a message can be copied.
QWidget* ConnectPageView::buildError()
{
    errorRow_ = new QWidget;
    auto* line = new QHBoxLayout(errorRow_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new GlyphImage(QStringLiteral("xmark.circle.fill"), 12, Theme::danger()), 0, Qt::AlignTop);
    error_ = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(error_, 1);
    return errorRow_;
}

DeckFooter* ConnectPageView::buildFooter()
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    listSwitch_ = new ConnectGlyphButton({.symbol = QStringLiteral("network"), .symbolSize = 12,
                                          .ink = [] { return Theme::text().resolve(); },
                                          .text = localized(QStringLiteral("Browse"))});
    connect(listSwitch_, &QAbstractButton::clicked, this, [this] { sheet_.toggleBrowsing(); });
    row->addWidget(listSwitch_);
    recent_ = new ThemedMenuButton([this](MenuModel& menu) { buildRecentMenu(menu); });
    auto* recentLabel = new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Recent")));
    recent_->setLabel(recentLabel);
    // The size is taken from the label once. The label's text does not change afterwards, so a
    // change that makes it vary has to set the size again.
    recent_->setFixedSize(recentLabel->sizeHint());
    recent_->setCursor(Qt::PointingHandCursor);
    row->addWidget(recent_);
    row->addStretch(1);

    auto* main = new QWidget;
    auto* buttons = new QHBoxLayout(main);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    cancel_ = new DeckSecondaryButton(QStringLiteral("Cancel"), false, [this] { dismiss_(); });
    buttons->addWidget(cancel_);
    connect_ = new DeckMainButton(QStringLiteral("Connect"), false, std::nullopt, true, [this] {
        sheet_.connectFromForm();
    });
    buttons->addWidget(connect_);
    return new DeckFooter(leading, main);
}

// The address is taken by value because the coroutine can be suspended after the click handler
// that started it has returned; a reference to the handler's temporary string would dangle by
// then.
QCoro::Task<> ConnectPageView::pickAndConnect(QString address)
{
    // A favourite's stored password is read before the connection starts,
    // so the connection signs in with it.
    const QPointer<ConnectPageView> self(this);
    QCoro::Task<> picking = sheet_.pickAddress(std::move(address));
    co_await picking;
    // The page can be destroyed while the pick is waiting. The pointer is null in that case, and
    // sheet_ must not be reached through a page that is gone.
    if (!self)
        co_return;
    QCoro::Task<> connecting = sheet_.connectFromForm();
    co_await connecting;
}

void ConnectPageView::buildRecentMenu(MenuModel& menu)
{
    // Each entry's action keeps its own copy of the address, since it runs when the entry is
    // chosen, long after the loop's reference has ended. Choosing one fills the form but does not
    // connect.
    for (const QString& address : sheet_.recents()) {
        // An address is shown as it is, never translated.
        MenuEntry& entry = menu.item(address, true, [this, address] { sheet_.pickAddress(address); });
        entry.title = address;
    }
    menu.separator();
    menu.item(QStringLiteral("Clear Recents"), true, [this] { sheet_.clearRecents(); });
}

QString ConnectPageView::serverPrompt() const
{
    return ConnectRules::isCredentialScheme(sheet_.scheme()) ? QStringLiteral("files.example.com/folder")
                                                             : QStringLiteral("studio-nas.local/shared");
}

int ConnectPageView::partSpacing() const { return scaffold_->column().spacing(); }

// Runs once at construction and again whenever DeckFlags reports a change. It sets sizes and
// spacing in the head and leaves texts and state to refresh().
void ConnectPageView::applyWidth()
{
    const bool compact = DeckFlags::compact(*this);
    const bool narrow = DeckFlags::narrow(*this);
    // The cast is unchecked and holds because buildHead() stores an IconTile in tile_. The layout
    // cast below likewise relies on the QVBoxLayout made there.
    static_cast<IconTile*>(tile_)->setCompact(compact);
    auto* headColumn = static_cast<QVBoxLayout*>(head_->layout());
    headColumn->setSpacing(compact ? 16 : 22);
    if (auto* row = qobject_cast<QHBoxLayout*>(headColumn->itemAt(1)->layout()))
        row->setSpacing(compact ? 14 : 20);
    ThemeText::Style style = title_->style();
    // Narrow is tested first and wins when both flags are set: the title is then 22, otherwise 26
    // when compact and 36 when not. The letter spacing looks at narrow alone, so a title of 26
    // keeps the -1.4 of the full size.
    style.size = narrow ? 22 : compact ? 26 : 36;
    style.letterSpacing = narrow ? -0.6 : -1.4;
    title_->setStyle(style);
}

void ConnectPageView::refresh()
{
    refreshForm();
    refreshList();
}

// Rewrites the whole form from the sheet, whichever signal called it. It can run in the middle of
// typing, so it must not disturb a field that already shows the right text.
void ConnectPageView::refreshForm()
{
    const QString& scheme = sheet_.scheme();
    const bool credential = ConnectRules::isCredentialScheme(scheme);
    const bool connecting = sheet_.connecting();
    const bool hasHost = !sheet_.formEndpoint().host.isEmpty();

    switch_->setSelection(kindIndex(scheme));
    switch_->setEnabled(!connecting);
    prefix_->setText(scheme + QStringLiteral("://"));
    // Typing comes back here through hostTextChanged. Writing an equal text again would still move
    // the cursor to the end, so the field is left alone unless the sheet's text differs.
    if (server_->text() != sheet_.hostText())
        server_->setText(sheet_.hostText());
    server_->setPlaceholderText(serverPrompt());
    // The example address is read whole, never cut to "studio-nas.loca…".
    server_->setMinimumWidth(QFontMetrics(server_->font()).horizontalAdvance(serverPrompt())
                             + server_->textMargins().left() + server_->textMargins().right() + 8);
    server_->setEnabled(!connecting);

    // The star compares the address composed from the form with the stored entries as exact
    // strings, so a different spelling of the same server shows the empty star.
    const bool favourite = sheet_.favourites().contains(sheet_.formEndpoint().address());
    if (favourite)
        star_->setSymbol(QStringLiteral("star.fill"), [] { return signalOrange(); });
    else
        star_->setSymbol(QStringLiteral("star"), dim());
    const QString starText = localized(favourite ? QStringLiteral("Remove from favourites")
                                                 : QStringLiteral("Save to favourites"));
    star_->setToolTip(starText);
    star_->setAccessibleName(starText);
    star_->setEnabled(hasHost);
    hint_->setText(localized(credential ? QStringLiteral("Enter a hostname or IP address, and a folder if you like.")
                                        : QStringLiteral("Enter a hostname or IP address, followed by an optional share.")));

    // The user, password and port card appears just for the schemes that ConnectRules counts as
    // credential schemes; for the others the whole card is hidden, note included.
    signIn_->setVisible(credential);
    signIn_->findChild<QWidget*>(QStringLiteral("signInFields"))->setEnabled(!connecting);
    user_->refresh();
    password_->refresh();
    port_->refresh();
    user_->placeholder().setText(scheme == u"sftp" ? ConnectRules::loginName() : QStringLiteral("anonymous"));
    // The placeholder shows the scheme's default port, or 21 when NetworkMount has none for it.
    port_->placeholder().setText(QString::number(NetworkMount::defaultPort(scheme).value_or(21)));
    note_->setText(localized(
        scheme == u"sftp" ? QStringLiteral("Leave the password empty to sign in with your SSH key. Favourites keep the "
                                           "password in your desktop’s keyring; otherwise it’s kept only while Tarnwick "
                                           "is open.")
                          : QStringLiteral("Favourites keep the password in your desktop’s keyring; otherwise it’s kept "
                                           "only while Tarnwick is open.")));

    // Without an error the text is emptied as well as the row hidden, so an old message does not
    // linger in the label.
    error_->setText(sheet_.errorText().value_or(QString()));
    errorRow_->setVisible(sheet_.errorText().has_value());
    trust_->setVisible(sheet_.certProblem().has_value());

    // The switch shows where a press leads, not what is on show: while browsing it offers the star
    // and "Favourites", otherwise the network symbol and "Browse".
    const bool browsing = sheet_.browsing();
    listSwitch_->setSymbol(browsing ? QStringLiteral("star") : QStringLiteral("network"),
                           [] { return Theme::text().resolve(); });
    listSwitch_->setCaption(localized(browsing ? QStringLiteral("Favourites") : QStringLiteral("Browse")));
    recent_->setVisible(!sheet_.recents().isEmpty());
    connect_->setText(localized(connecting ? QStringLiteral("Connecting…") : QStringLiteral("Connect")));
    // The button works just with a host and no connection under way, so a running attempt cannot
    // be started again from here.
    connect_->setActionEnabled(!connecting && hasHost);
    // "Connecting…" and "Connect" differ in width, so the footer's layout has to measure the
    // button again.
    connect_->updateGeometry();
}

// Called by refresh() and directly by the browser's signals, so it reads all it needs from the
// sheet and does not rely on refreshForm() having run.
void ConnectPageView::refreshList()
{
    const bool browsing = sheet_.browsing();
    heading_->setText(localized(browsing ? QStringLiteral("ON THIS NETWORK") : QStringLiteral("FAVOURITES")));
    // "Looking…" takes the place of the number for as long as the search runs, even if servers are
    // already listed. With three servers the text becomes "3 found" once the search ends.
    if (browsing)
        count_->setText(sheet_.browser().isSearching()
                            ? localized(QStringLiteral("Looking…"))
                            : localizedNumbers(QStringLiteral("%lld found"), {sheet_.browser().servers().size()}));
    else
        count_->setText(localizedNumbers(QStringLiteral("%lld saved"), {sheet_.favourites().size()}));
    if (browsing && sheet_.browser().servers().isEmpty())
        listNote_->setText(localized(QStringLiteral("Only servers that announce themselves on the local network "
                                                    "appear here. Type an address above for the rest.")));
    else if (!browsing && sheet_.favourites().isEmpty())
        listNote_->setText(localized(QStringLiteral("No favourites yet — the star in the address field saves one.")));
    // The note is shown for an empty list. With rows present its text is not rewritten but merely
    // hidden, so this test must agree with the two conditions above.
    listNote_->setVisible(browsing ? sheet_.browser().servers().isEmpty() : sheet_.favourites().isEmpty());
    fitList();
}

void ConnectPageView::fitList()
{
    // The page scrolls, not the list: it is as tall as its cards.
    const int count = rows_->rowCount();
    // For n rows the height is n cards, n - 1 gaps and 1 more, so three rows give three card
    // heights, two gaps and 1. With no rows the sum is 1 - kGap; the max() keeps it from going
    // below zero, and the list is hidden anyway.
    list_->setVisible(count > 0);
    list_->setFixedHeight(std::max(0, count * (ConnectCardDelegate::kCardHeight + ConnectCardDelegate::kGap)
                                          - ConnectCardDelegate::kGap + 1));
}

} // namespace tarnwick
