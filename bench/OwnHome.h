#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A home of the benchmark's own, for the program's whole run: HOME and the
// XDG folders of settings, data, cache and state point into a temporary
// folder, made empty, so the settings and stores the timed code reads begin
// the same on every machine and nothing of the user's is read or changed.
class OwnHome {
public:
    OwnHome()
    {
        qputenv("HOME", QFile::encodeName(dir_.path()));
        for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                                               {"XDG_CACHE_HOME", "/cache"}, {"XDG_STATE_HOME", "/state"}}) {
            const QString path = dir_.path() + QLatin1StringView(folder);
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
