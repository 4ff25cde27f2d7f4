#pragma once

#include <QAbstractButton>

namespace tarnwick {

// The folder button at the end of a tool's "Save destination" caption: the
// "folder" symbol at 15 points in the dim colour, without a bezel, drawn at
// 40 % while disabled; its tooltip and accessible name "Choose a folder…",
// localised. Main thread.
class DeckFolderButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kDisabledOpacity = 0.4;

    explicit DeckFolderButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick
