#pragma once

#include <QScrollArea>

namespace tarnwick {

class FontManagerState;

// The information column beside the list, 260 points wide on the sidebar
// colour, for the selected family: its name, its formats and its styles.
// Shown while a family is selected; the family information panel takes
// its place once built. Main thread.
class FamilyInfoColumn : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    explicit FamilyInfoColumn(FontManagerState& state, QWidget* parent = nullptr);

    // The lines shown: the name, the formats, then one per style.
    QStringList lines() const;

private:
    void fill();
    void showLook();

    FontManagerState& state_;
};

} // namespace tarnwick
