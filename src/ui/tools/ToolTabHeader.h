#pragma once

#include "ui/deck/DeckHead.h"
#include "ui/deck/ToolDeckScaffold.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class DeckSymbol;
class EasedValue;
class SheetButton;
class TabModel;
class ThemeText;
class ToolHero;
class ToolTab;

// The header of a tool in a pane tab: the hero (the kind's title and the
// number of its files, the state, the tagline or a headline) and, for the
// kinds that work on files, the row that says which files and from which
// tab, with "Use Current Selection (N)".
//
// Contract:
// - Eyebrow: the localised title upper-cased, " / " and the head's count
//   or else the source count (compress: only the files the compressor
//   takes), at least three digits. State: the head's, else "WORKING" while
//   the tool is busy (signal orange dot) and "READY" (dim dot).
// - Subtitle: the head's, else "N files from <source tab's title>", "—"
//   for a source tab that is gone.
// - The button is offered (opaque, clickable) only while the source pane's
//   active folder tab has a selection that differs, as a set, from the
//   sources, for kinds that do not take a pair; enabled only while the tool
//   is not busy; otherwise it keeps its place, transparent, taking no
//   clicks. The number is the selection's size while offered, else the
//   number of sources, at least 1. Pressing it makes the selection the
//   tool's sources, from that tab.
// - Width (from showHead): the content is at most 680 wide, 1280 when the
//   page is wider than 900, unlimited with fullWidth; inset 12 at the sides
//   below 470 (else 24), 16 at the top and 10 at the bottom; 12 between the
//   hero and the row below 470, else 16.
// - Follows the tool, the source pane's active tab and its selection and
//   title, and the theme. Main thread; the state and the tool outlive it.
class ToolTabHeader : public DeckHeader {
    Q_OBJECT
public:
    ToolTabHeader(AppState& app, ToolTab& tool, bool fullWidth = false, QWidget* parent = nullptr);
    ~ToolTabHeader() override;

    void showHead(double width, const DeckHead& head) override;

    // The selected files of the source pane's active tab; none when that
    // tab hosts a tool.
    static QSet<QUrl> sourceSelection(const AppState& app, const ToolTab& tool);
    static bool differs(const ToolTab& tool, const QSet<QUrl>& selection);
    static int sourceCount(const ToolTab& tool);
    static std::optional<double> widthLimit(double width, bool fullWidth);

    ToolHero& hero() const { return *hero_; }
    // None for kinds without a file row.
    ThemeText* subtitle() const { return subtitle_; }
    // None for kinds that take a pair or work on no files.
    SheetButton* useButton() const { return button_; }
    // Whether the button is offered now (its opacity may still be moving).
    bool buttonOffered() const { return offered_; }
    double buttonOpacity() const;
    QWidget& column() const { return *column_; }
    double width() const { return width_; }
    const DeckHead& head() const { return head_; }

private:
    void watchSourceTab();
    void refresh();
    void useSelection();

    AppState& app_;
    QPointer<ToolTab> tool_;
    const bool fullWidth_;
    double width_ = 800;
    DeckHead head_;
    QHBoxLayout* outer_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    ToolHero* hero_;
    ThemeText* subtitle_ = nullptr;
    SheetButton* button_ = nullptr;
    EasedValue* opacity_ = nullptr;
    bool offered_ = false;
    QPointer<TabModel> watchedTab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
