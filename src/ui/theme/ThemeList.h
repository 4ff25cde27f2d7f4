#pragma once

#include "core/theme/ThemeSpec.h"

#include <QList>
#include <QScrollArea>

#include <functional>

namespace tarnwick {

class ThemeListRow;
class ThemeStore;
class ThemeText;

// The themes sheet's list, on the sidebar colour: "Built-in" with the
// store's built-in themes (saved edits applied), then "My themes" with the
// user's own, or, while there are none, "Duplicate a built-in theme to
// start your own.". Rows are ThemeListRow; a click hands the listed theme
// to `choose`.
//
// Contract: `show` lays the rows out afresh when the store's themes are not
// the ones listed (rows of a list that changed are deleted later, so a
// click may end the list it came from) and otherwise only restyles them.
// Main thread.
class ThemeList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 210;

    ThemeList(ThemeStore& store, std::function<void(const ThemeSpec&)> choose, QWidget* parent = nullptr);

    const QList<ThemeListRow*>& rows() const { return rows_; }
    const ThemeText& emptyNote() const { return *empty_; }

    void show(const ThemeSpec& draft);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(const QList<ThemeSpec>& builtIns, const QList<ThemeSpec>& custom);

    ThemeStore& store_;
    std::function<void(const ThemeSpec&)> choose_;
    QWidget* column_;
    QList<ThemeListRow*> rows_;
    QStringList ids_;
    ThemeText* builtInHeader_;
    ThemeText* customHeader_;
    ThemeText* empty_;
    QWidget* builtInHolder_;
    QWidget* customHolder_;
    QWidget* emptyHolder_;
};

} // namespace tarnwick
