#pragma once

#include "core/layout/SidebarSection.h"

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class SegmentedChoice;
class SettingsGroup;

// The Sidebar page: whether the sidebar shows, and per section in the
// sidebar's own order its page (Off, Main, Sub; off keeps the Sub
// membership), its pin (disabled while off) and, while it is on, its own
// rows (the System places; the calendar's size picker; the weather place
// and the clock cities show their stored values until their fields
// exist), then
// "Expand All". Every change goes to the state at once and is saved; the
// rows follow the state. Main thread.
class SidebarPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOff = 0;
    static constexpr int kMain = 1;
    static constexpr int kSub = 2;

    explicit SidebarPage(AppState& app, QWidget* parent = nullptr);

    // The page choice a section shows: 0 off, 1 Main, 2 Sub.
    static int pageChoice(const AppState& app, SidebarSection section);
    static void choosePage(AppState& app, SidebarSection section, int choice);

    SettingsGroup& sections() const { return *sections_; }
    SegmentedChoice* pagePicker(SidebarSection section) const;
    SegmentedChoice* pinPicker(SidebarSection section) const;

private:
    void rebuild();
    void addSectionRows(SidebarSection section);

    AppState& app_;
    QVBoxLayout* column_;
    SettingsGroup* sections_ = nullptr;
    QHash<SidebarSection, SegmentedChoice*> pagePickers_;
    QHash<SidebarSection, SegmentedChoice*> pinPickers_;
    QWidget* expandAll_ = nullptr;
};

} // namespace tarnwick
