#pragma once

#include "checks/preflight/PreflightProfile.h"

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class PreflightCardBox;
class PreflightSheetState;
class ThemeText;

// The profile card of the preflight's files mode: "Check against" (12,
// dim) over the current profile's name (13 medium) and its description
// (12, dim, wrapping), padded 14 (compact) or 20 on the card surface;
// below the card, when profile files were not read, one line naming each
// with its reason in the warning ink. Follows the state. Main thread; the
// state outlives it.
class PreflightProfileCard : public QWidget {
    Q_OBJECT
public:
    explicit PreflightProfileCard(const PreflightSheetState& state, QWidget* parent = nullptr);

    // "Not read: a.json (reason) · b.json (reason)"; empty without any.
    static QString skippedLine(const QList<SkippedProfile>& skipped);

    ThemeText& name() const { return *name_; }
    ThemeText& description() const { return *description_; }
    ThemeText& skipped() const { return *skipped_; }

private:
    void follow();
    void relayout();

    const PreflightSheetState& state_;
    PreflightCardBox* box_;
    QVBoxLayout* card_;
    ThemeText* name_;
    ThemeText* description_;
    ThemeText* skipped_;
};

} // namespace tarnwick
