#include "support/TempHome.h"

#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"

#include <QDirIterator>
#include <QFile>

namespace tarnwick::test {
namespace {

const std::map<QByteArray, QByteArray> kHomeVariables = {
    {"HOME", ""},
    {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_CACHE_HOME", "/.cache"},
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_STATE_HOME", "/.local/state"},
};

int activeHomes = 0;

void pointStandardDefaultsAtCurrentHome()
{
    Defaults::standard().open(AppFolders::configuration() + QStringLiteral("/defaults.json"));
}

} // namespace

TempHome::TempHome()
{
    for (const auto& [name, suffix] : kHomeVariables) {
        saved_[name] = qEnvironmentVariableIsSet(name.constData())
            ? std::optional(qgetenv(name.constData()))
            : std::nullopt;
        qputenv(name.constData(), folder_.path().toUtf8() + suffix);
    }
    ++activeHomes;
    pointStandardDefaultsAtCurrentHome();
}

TempHome::~TempHome()
{
    // Pending settings land in this home before it is removed, so nothing is
    // written after the folder is gone.
    Defaults::standard().flush();
    --activeHomes;
    for (const auto& [name, value] : saved_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    // The outermost home restores the real environment, whose files a test
    // run must not even read.
    if (activeHomes > 0)
        pointStandardDefaultsAtCurrentHome();
}

QStringList TempHomeTest::filesHolding(const QByteArray& text) const
{
    QStringList holding;
    for (const QString& root : {home.path(), temp.path()}) {
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                holding << file.fileName();
        }
    }
    return holding;
}

} // namespace tarnwick::test
