#pragma once

#include "core/layout/SidebarSection.h"

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class SectionHeader;

// One section of the sidebar as it stands in an area: its header and,
// unless folded, its content, padded as the area asks.
//
// Contract:
// - In the list the header has the list's insets (14 points leading, 2
//   trailing), the share switch inset 13; the row sections' content no
//   padding of its own (rows keep the row list's insets), a card 16 at its
//   sides as when pinned, so it does not touch the sidebar's edges;
//   `isFirst` is given.
// - In a pinned area the header is padded 14 leading, 16 trailing and 10 on
//   top (0 for the first block), its switch inset -1; the content is padded
//   1, 22 and 4 (top, sides, bottom) for the row sections (favourites,
//   volumes, system), whose rows then carry no inset of their own, and 4,
//   16 and 7 for the others; the last block of the bottom area has no
//   bottom padding.
// - The content hides while the section is in the state's collapsed set.
// Main thread.
class SidebarSectionBlock : public QWidget {
    Q_OBJECT
public:
    enum class Area { top, list, bottom };

    // `content` and `accessory` may be null; both become the block's.
    SidebarSectionBlock(AppState& app, SidebarSection section, QWidget* content, QWidget* accessory,
                        QWidget* parent = nullptr);

    SidebarSection section() const { return section_; }
    SectionHeader& header() const { return *header_; }
    QWidget* content() const { return content_; }
    // The widget that pads the content; hidden while folded.
    QWidget& contentBox() const { return *contentBox_; }

    void placeInList(bool isFirst);
    void placePinned(Area area, bool isFirst, bool isLastOfBottom);

    static bool holdsRows(SidebarSection section);

private:
    void fold();

    AppState& app_;
    const SidebarSection section_;
    QWidget* headerBox_;
    SectionHeader* header_;
    QWidget* contentBox_;
    QWidget* content_;
};

} // namespace tarnwick
