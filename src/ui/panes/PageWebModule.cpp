#include "ui/panes/PageWebModule.h"

#include "platform/process/HelperProgram.h"
#include "platform/text/Localization.h"
#include "ui/kit/SharedOpenGL.h"

#include <QLibrary>

namespace tarnwick {
namespace {

using Make = PageWeb* (*)(QWidget*, const PageWeb::Host*);

} // namespace

std::unique_ptr<PageWeb> PageWebModule::make(QWidget* parent, const PageWeb::Host& host)
{
    // The engine draws with the shared OpenGL context, which must exist
    // before the engine is loaded.
    static const bool shared = shareOpenGL();
    Q_UNUSED(shared);
    static QLibrary module(helperProgram(kFileName));
    static const Make made = reinterpret_cast<Make>(module.resolve("tarnwickMakePageWeb"));
    if (!made)
        throw Error(localized(QStringLiteral("Documents can't be shown here: %1")).arg(module.errorString()));
    return std::unique_ptr<PageWeb>(made(parent, &host));
}

} // namespace tarnwick
