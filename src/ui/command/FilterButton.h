#pragma once

#include "ui/chrome/ToolbarIconButton.h"

#include <QPointer>

namespace tarnwick {

class AppState;
class TabModel;
class ThemedPopover;
class VoiceCommandCenter;

// The header's button that opens the assistant field in a themed popover
// hanging from its bottom edge, with the session's phase view (340 points
// wide) under the field while the centre takes commands and the session is
// under way. Its glyph is the sparkles while the centre
// or the header is in assistant mode, else the header's search; it is on
// while the centre takes commands. A focus request of the centre in
// assistant mode opens the popover; a search started from its field closes
// it. Main thread.
class FilterButton : public ToolbarIconButton {
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 260;
    static constexpr int kPhaseWidth = 340;

    FilterButton(AppState& app, VoiceCommandCenter& centre, QWidget* parent = nullptr);
    ~FilterButton() override;

    void setTab(TabModel* tab) { tab_ = tab; }
    bool isOpen() const;
    void setOpen(bool open);

private:
    void refresh();
    QWidget* content();

    AppState& app_;
    VoiceCommandCenter& centre_;
    QPointer<TabModel> tab_;
    ThemedPopover* popover_;
};

} // namespace tarnwick
