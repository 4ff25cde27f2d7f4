#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class Defaults;
class SheetButton;

// The General page: what a launch restores, the version and build, and the
// update rows. No update service runs in this build: "Check Now" stays
// disabled with a note saying so; "Check automatically" keeps its setting
// ("autoCheckUpdates", on when absent) for when one does. Main thread.
class GeneralPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAutoCheckKey = "autoCheckUpdates";

    // "Tarnwick 2.4.1 (57)": the version, "?" when empty; the build as a
    // whole decimal number, 0 when empty or not one.
    static QString versionTitle(const QString& version, const QString& build);

    // The version and build the program was configured with.
    explicit GeneralPage(Defaults& settings, QWidget* parent = nullptr);
    GeneralPage(Defaults& settings, const QString& version, const QString& build, QWidget* parent = nullptr);

    SheetButton& checkNow() const { return *checkNow_; }

private:
    SheetButton* checkNow_ = nullptr;
};

} // namespace tarnwick
