#pragma once

#include <QListView>

#include <optional>

namespace tarnwick {

class FontManagerState;

// What the font manager's lists of drawn rows share: no frame and no
// selection, scrolling by pixels, rows as wide as the list and laid out
// again at each width and theme, the previews' ground (white under the
// light preview, else the pane colour) and the state's scroll target,
// served while the list is shown: cleared at once, and 80 ms later its
// family's row scrolled to the top (a family not listed scrolls nowhere).
// Main thread.
class FamilyListView : public QListView {
    Q_OBJECT
public:
    FamilyListView(FontManagerState& state, QWidget* parent = nullptr);

protected:
    // The row of the family of that name; none when it is not listed.
    virtual std::optional<int> rowOfFamily(const QString& name) const = 0;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void serveScrollTarget();
    void showLook();

    FontManagerState& state_;
};

} // namespace tarnwick
