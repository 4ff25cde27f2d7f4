/*
 * Builds a row of key caps from one static table and keeps their enabled state in step with the
 * active tab. Caps are stored in table order, so a position in the caps list is also the position
 * of its key in the table. Changes of side, tab index or tab list first move the two tab
 * connections to the tab now active, then ask each key's predicate again; changes inside that tab
 * go straight to the second step. A click takes the other way, from the cap to the command table's
 * action. Theme signals cause only measuring and repainting.
 */
#include "ui/chrome/FunctionKeyBar.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr int kCapHeight = 22;
constexpr int kCapPadding = 8;
constexpr int kLabelSpacing = 5;

// Looked up afresh on each call, so a predicate asked after a change of side or tab answers for
// the new tab.
const TabModel& activeTab(const AppState& app) { return *app.pane(app.activeSide()).activeTab(); }

bool hasSelectedRows(const AppState& app) { return activeTab(app).selectionFigures().rows > 0; }
bool hasSelectedURLs(const AppState& app) { return activeTab(app).hasSelectedURLs(); }
bool hasSelectedFile(const AppState& app) { return activeTab(app).selectionFigures().files > 0; }

QFont keyNameFont() { return Typography::contentFont(10, QFont::DemiBold); }

// Letter spacing changes the width of the text, so measuring and drawing both take the font from
// here.
QFont titleFont()
{
    QFont font = Typography::contentFont(11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

// One key cap: the key's name and the command's title side by side, centred
// on a rounded plate.
class KeyCap : public QAbstractButton {
public:
    KeyCap(const QString& id, const QString& title, QWidget* parent) : QAbstractButton(parent), id_(id)
    {
        setText(title);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(kCapHeight);
        // Every cap takes an equal share of the bar, whatever its label.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The two-argument arg() fills both places in one pass, so a percent sign in a translated
        // title is not taken for a placeholder. F3 gives "View (F3)" here and "View, F3" for
        // screen readers.
        setToolTip(QStringLiteral("%1 (%2)").arg(title, id));
        setAccessibleName(QStringLiteral("%1, %2").arg(title, id));
    }

    QSize sizeHint() const override
    {
        // Text widths are fractional, so the sum is rounded up before the padding is added: a
        // label 60.2 wide gives 61 + 16 = 77.
        const double label = QFontMetricsF(keyNameFont()).horizontalAdvance(id_) + kLabelSpacing
                             + QFontMetricsF(titleFont()).horizontalAdvance(text());
        return {int(std::ceil(label)) + 2 * kCapPadding, kCapHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        const QColor plate = (Theme::resolved().glass ? Theme::glassKeyFill() : Theme::elevated()).resolve();
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);

        const QFont keyFont = keyNameFont();
        const QFont commandFont = titleFont();
        const double keyWidth = QFontMetricsF(keyFont).horizontalAdvance(id_);
        // What the title may use once both paddings, the key's name and the gap are taken off. A
        // cap 100 wide with a key name of 14 leaves 100 - 16 - 14 - 5 = 65; a longer title is
        // elided, and a cap too narrow for any title counts as 0 rather than negative.
        const double room = width() - 2.0 * kCapPadding - keyWidth - kLabelSpacing;
        const QString title = QFontMetricsF(commandFont).elidedText(text(), Qt::ElideRight, std::max(room, 0.0));
        const double titleWidth = QFontMetricsF(commandFont).horizontalAdvance(title);
        // Centres name and title as one group: with a title of 40 in that cap, (100 - 14 - 5 - 40)
        // / 2 = 20.5. The lower bound keeps the key's name off the left edge when the cap is too
        // narrow for both.
        const double left = std::max(double(kCapPadding), (width() - keyWidth - kLabelSpacing - titleWidth) / 2);

        painter.setFont(keyFont);
        painter.setPen(Theme::textDim().resolve());
        painter.drawText(QRectF(left, 0, keyWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, id_);

        QColor ink = isEnabled() ? Theme::text().resolve() : Theme::textDim().resolve();
        // The key's name is dim in either state, so the title alone shows that a cap is disabled:
        // dim ink at half its alpha.
        if (!isEnabled())
            ink.setAlphaF(ink.alphaF() * 0.5f);
        painter.setFont(commandFont);
        painter.setPen(ink);
        // The extra point of width keeps rounding from cutting the last letter.
        painter.drawText(QRectF(left + keyWidth + kLabelSpacing, 0, titleWidth + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
    }

private:
    const QString id_;
};

} // namespace

// Built at the first call and kept for the process. The order matters beyond the layout, since
// refresh() pairs each cap with its key by index.
const QList<FunctionKeyBar::Key>& FunctionKeyBar::keys()
{
    using Command = CommandTable::Command;
    static const QList<Key> table{
        {QStringLiteral("F3"), QStringLiteral("View"), Command::quickLook, hasSelectedRows},
        {QStringLiteral("F4"), QStringLiteral("Edit"), Command::editFile, hasSelectedFile},
        {QStringLiteral("F5"), QStringLiteral("Copy"), Command::copyToOtherPane, hasSelectedURLs},
        {QStringLiteral("F6"), QStringLiteral("Move"), Command::moveToOtherPane, hasSelectedURLs},
        {QStringLiteral("F7"), QStringLiteral("New Folder"), Command::newFolder, [](const AppState&) { return true; }},
        {QStringLiteral("F8"), QStringLiteral("Delete"), Command::moveToTrash, hasSelectedURLs},
    };
    return table;
}

FunctionKeyBar::FunctionKeyBar(AppState& app, CommandTable& commands, QWidget* parent)
    : QWidget(parent), app_(app), commands_(commands)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(4);
    for (const Key& key : keys()) {
        auto* cap = new KeyCap(key.id, localized(key.title), this);
        // The command is copied into the handler and its action looked up at the click.
        connect(cap, &QAbstractButton::clicked, this, [this, command = key.command] {
            commands_.action(command).trigger();
        });
        row->addWidget(cap, 1);
        caps_.append(cap);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The cap height plus the layout's margins of 4 above and 4 below, 30 in all; change them
    // together.
    setFixedHeight(kCapHeight + 8);

    // The order counts: the connections move to the new tab before the caps are judged by it.
    const auto following = [this] {
        watchActiveTab();
        refresh();
    };
    connect(&app_, &AppState::activeSideChanged, this, following);
    // Both panes are followed, not just the active one, so these connections need no change when
    // the side does. A signal from the other pane merely repeats the same answers.
    for (const PaneSide side : PaneSide::allCases) {
        connect(&app_.pane(side), &PaneModel::activeIndexChanged, this, following);
        connect(&app_.pane(side), &PaneModel::tabsChanged, this, following);
    }
    // The caps' size hints depend on the theme's fonts and tracking, so their geometry is
    // invalidated as well as their pixels.
    const auto restyle = [this] {
        update();
        for (QAbstractButton* cap : std::as_const(caps_)) {
            cap->updateGeometry();
            cap->update();
        }
    };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    following();
}

// QObject would drop these connections only in its own destructor, after the members that
// refresh() reads are gone.
FunctionKeyBar::~FunctionKeyBar()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

void FunctionKeyBar::watchActiveTab()
{
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    // Signals often arrive with the tab unchanged, and then the connections stay. The tab is held
    // in a QPointer, which turns null when the tab is destroyed, so a new tab at the same address
    // is not mistaken for the old one.
    if (tab == watchedTab_ && !tabWatch_.isEmpty())
        return;
    // Without this a tab left in the background would go on refreshing the bar, and returning to
    // it would connect it twice. Disconnecting from a tab already destroyed does nothing.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    watchedTab_ = tab;
    if (!tab)
        return;
    const auto refreshing = [this] { refresh(); };
    // Both signals are needed, because the rows can change under a selection that sends no signal
    // of its own.
    tabWatch_ = {
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, refreshing),
        connect(&tab->listing(), &TabListing::displayItemsChanged, this, refreshing),
    };
}

void FunctionKeyBar::refresh()
{
    for (qsizetype at = 0; at < caps_.size(); ++at)
        caps_[at]->setEnabled(keys()[at].enabled(app_));
}

void FunctionKeyBar::paintEvent(QPaintEvent*)
{
    const QColor fill = Theme::resolved().glass ? Theme::glassColor(GlassSurface::bar).resolve()
                                                : Theme::chrome().resolve();
    QPainter(this).fillRect(rect(), fill);
}

} // namespace tarnwick
