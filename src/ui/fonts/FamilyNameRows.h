#pragma once

#include <QListWidget>

namespace tarnwick {

class FontManagerState;

// The list area's stand-in until the family list and grid are built: the
// visible families (FontManagerState::visibleFamilies) as plain rows of
// their names, on white under the light preview, else the pane colour. A
// click chooses the family; a scroll target is brought into view and
// cleared. Main thread.
class FamilyNameRows : public QListWidget {
    Q_OBJECT
public:
    explicit FamilyNameRows(FontManagerState& state, QWidget* parent = nullptr);

    // The names shown, in order.
    QStringList names() const;

private:
    void fill();
    void serveScrollTarget();
    void showLook();

    FontManagerState& state_;
};

} // namespace tarnwick
