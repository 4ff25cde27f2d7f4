#pragma once

#include "core/fileops/FilesQuestion.h"
#include "media/player/SequencePlayer.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <functional>

namespace tarnwick {

class ThemeText;

// The player toolbar's A/B button: "A/B", or "A/B: " and the B sequence's
// name, over a menu of the comparison modes (the current one checked),
// "Choose B…" and, while there is a B, "Clear B".
//
// Contract:
// - Choosing B asks for one file of any kind, starting in A's folder,
//   confirmed by "Compare"; the chosen file's numbered sequence becomes B,
//   a comparison that was off becomes a wipe (another mode stays), and both
//   caches are flushed and filled again. A cancelled chooser changes
//   nothing.
// - Clearing B turns the comparison off and flushes and refills the caches.
// - Choosing the mode already set writes nothing.
// Main thread.
class CompareMenu : public ThemedMenuButton {
    Q_OBJECT
public:
    // Asks which file, window-modal; none when cancelled.
    using ChooseFiles = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)>;

    static constexpr int kTitleWidth = 180;

    explicit CompareMenu(SequencePlayer& player, QWidget* parent = nullptr);

    // Tests answer the chooser themselves.
    void setChooser(ChooseFiles choose) { choose_ = std::move(choose); }

    // "A/B" or "A/B: " and B's name.
    QString title() const;
    void buildMenu(MenuModel& menu);
    void setCompare(SequencePlayer::Compare compare);
    QCoro::Task<> chooseB();
    void clearB();

private:
    void refresh();

    SequencePlayer& player_;
    ChooseFiles choose_;
    ThemeText* title_;
};

} // namespace tarnwick
