#pragma once

#include "checks/specs/SpecCheckResult.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class Mono;
class ThemeText;

// The folder's files that no row of the sheet names, on the card surface
// padded 20 (14 compact), 8 apart: the caption "NOT IN THE SHEET / 2",
// then per file its name (13, wrapping) over, 2 below, the row it nearly
// matches and how it differs (12, dim, wrapping) when there is one. Main
// thread.
class SpecExtrasCard : public QWidget {
    Q_OBJECT
public:
    explicit SpecExtrasCard(QWidget* parent = nullptr);

    void show(const QList<SpecCheck::Extra>& extras);

    Mono& caption() const { return *caption_; }
    const QList<ThemeText*>& names() const { return names_; }
    // One per file; none for a file without a near miss.
    const QList<ThemeText*>& nearMisses() const { return nearMisses_; }

private:
    void relayout();

    QVBoxLayout* card_;
    Mono* caption_;
    QWidget* files_;
    QList<ThemeText*> names_;
    QList<ThemeText*> nearMisses_;
};

} // namespace tarnwick
