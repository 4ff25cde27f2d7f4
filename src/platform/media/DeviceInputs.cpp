/*
 * Resolves libavdevice's register function at run time and calls it, so that libavformat gains its
 * inputs. This is tried a single time in the process: the outcome, a failure included, stays in a
 * static and answers later calls.
 */
#include "platform/media/DeviceInputs.h"

#include "platform/text/Localization.h"

#include <QLibrary>

#include <mutex>

extern "C" {
#include <libavdevice/version_major.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<QString> registerDeviceInputs()
{
    static std::once_flag once;
    static std::optional<QString> problem;
    std::call_once(once, [] {
        // Never unloaded: libavformat keeps the inputs it was handed.
        static QLibrary library(u"avdevice"_s, LIBAVDEVICE_VERSION_MAJOR);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        using Register = void (*)();
        const auto registerAll = reinterpret_cast<Register>(library.resolve("avdevice_register_all"));
        if (!registerAll) {
            problem = localized(u"libavdevice.so.%1 isn't installed"_s).arg(LIBAVDEVICE_VERSION_MAJOR);
            return;
        }
        registerAll();
    });
    // call_once returns after the attempt has ended, so this read needs no lock.
    return problem;
}

} // namespace tarnwick
