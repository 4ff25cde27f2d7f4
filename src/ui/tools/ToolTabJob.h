#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tarnwick {

// What a tool that runs jobs owns so that its tool tab knows about them: a
// busy tab asks before it closes and can stop the job. In a sheet (no tool
// context) it only follows the flag.
//
// Contract:
// - Each time `view` is shown, `onStop` becomes the tab's stop hook.
// - `setBusy` with a changed value (never the first, given when made)
//   stores it in the tab's busy flag; when a job ends (true → false) in a
//   tab and `closeWhenDone` answers true, the tool's dismiss action
//   (SheetDismissKey) runs, which closes the tab.
// - The tool context and the dismiss action are read from `view`'s
//   environment when needed, so the view may be put in place after this
//   is made.
// Main thread; lives as long as `view`.
class ToolTabJob : public QObject {
    Q_OBJECT
public:
    ToolTabJob(QWidget& view, bool busy, std::function<bool()> closeWhenDone, std::function<void()> onStop);

    bool busy() const { return busy_; }
    void setBusy(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& view_;
    bool busy_;
    std::function<bool()> closeWhenDone_;
    std::function<void()> onStop_;
};

} // namespace tarnwick
