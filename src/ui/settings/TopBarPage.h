#pragma once

#include "actions/tools/AllTools.h"
#include "core/layout/HeaderFieldMode.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class MeetingCenter;
class MenuModel;
class SettingsGroup;
class SettingsRow;
class ThemedPicker;
class VoiceCommandCenter;

// The Top Bar page: which header elements show (and, under the field's
// switch while it shows, what its Return does), the system monitor, the
// shortcut bar and the meetings button; the five quick-button slots, each
// a menu of every tool; and which readings the monitor strip and its panel
// show, never none. Every change goes to the state at once and is saved;
// the page follows the state. Main thread.
class TopBarPage : public QWidget {
    Q_OBJECT
public:
    TopBarPage(AppState& app, VoiceCommandCenter& assistant, MeetingCenter& meetings, QWidget* parent = nullptr);

    // The quick-button tools the slots show: the stored keys that name a
    // tool, in order, at most five.
    static QList<AllTools::Item> slotTools(const AppState& app);
    // The menu of slot `slot`: a submenu per tool group, then "More"; a
    // tool in another slot j reads " — in Button j+1", the slot's own is
    // checked; a filled slot ends with "None".
    void slotMenu(MenuModel& menu, int slot);
    void assign(const QString& key, int slot);
    void move(int slot, int delta);
    void remove(int slot);
    // Sets the field's mode, empties the field and saves; a mode other
    // than the assistant's closes the assistant's session unless it is busy.
    void setFieldMode(HeaderFieldMode mode);

    SettingsRow& fieldRow() const { return *fieldRow_; }
    ThemedPicker& fieldPicker() const { return *fieldPicker_; }
    SettingsGroup& quickButtons() const { return *quick_; }

private:
    QWidget* elementsGroup();
    QWidget* monitorGroup();
    void rebuildQuickButtons();
    void showField();
    // The stored keys, first made to match what the slots show.
    QStringList shownKeys() const;
    void storeKeys(const QStringList& keys);

    AppState& app_;
    VoiceCommandCenter& assistant_;
    MeetingCenter& meetings_;
    QVBoxLayout* column_;
    SettingsRow* fieldRow_ = nullptr;
    ThemedPicker* fieldPicker_ = nullptr;
    SettingsGroup* quick_ = nullptr;
};

} // namespace tarnwick
