#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

// The file model's hidden rule for the entries a tree walk meets: a name
// that starts with "." or that its folder's ".hidden" lists (HiddenList.h).
// Each folder's list is read once per object. One thread at a time.
namespace tarnwick {

class HiddenNames {
public:
    // Whether the entry `name` of the folder at native `folder` is hidden.
    bool isHidden(const QByteArray& folder, QByteArrayView name);
    // The same for the entry at the native `path` (its folder, "/", its name).
    bool isHidden(const QByteArray& path);

private:
    QHash<QByteArray, QSet<QString>> lists_;
    // The folder asked about last and its list: a walk asks about all the
    // entries of one folder in a row.
    QByteArray lastFolder_;
    const QSet<QString>* lastNames_ = nullptr;
};

} // namespace tarnwick
