#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QStringList>

#include <map>
#include <optional>

namespace tarnwick::test {

// Points HOME and the XDG base folders - and so AppFolders and the standard
// Defaults store - at a fresh temporary home, and restores the previous ones
// when it ends. Every test that reads or writes settings or application data
// uses one (through TempHomeTest), so tests neither touch the user's files
// nor see each other's.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const TempFolder& folder() const { return folder_; }
    QString path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

class TempHomeTest : public testing::Test {
protected:
    // Every file under the home and the temporary folder that holds `text`:
    // where a secret must never be.
    QStringList filesHolding(const QByteArray& text) const;

    TempHome home;
    TempFolder temp;
};

} // namespace tarnwick::test
