/*
 * Looks up the module's two factory functions by name and wraps what they make in owning pointers.
 * Both share one library object, so whichever is called first loads the module, after the OpenGL
 * context.
 */
#include "ui/panes/PageWebModule.h"

#include "platform/process/HelperProgram.h"
#include "platform/text/Localization.h"
#include "ui/kit/SharedOpenGL.h"

#include <QLibrary>

namespace tarnwick {
namespace {

using Make = PageWeb* (*)(QWidget*, const PageWeb::Host*);
using MakePeek = PeekWebView* (*)(QWidget*);

QLibrary& module()
{
    // The engine draws with the shared OpenGL context, which must exist
    // before the engine is loaded.
    static const bool shared = shareOpenGL();
    Q_UNUSED(shared);
    static QLibrary loaded(helperProgram(PageWebModule::kFileName));
    return loaded;
}

} // namespace

std::unique_ptr<PageWeb> PageWebModule::make(QWidget* parent, const PageWeb::Host& host)
{
    // Looked up once, and a null result is kept as well, so after a failure each later call throws
    // again. The cast cannot check the signature: the exported function must match Make exactly.
    static const Make made = reinterpret_cast<Make>(module().resolve("tarnwickMakePageWeb"));
    if (!made)
        throw Error(localized(QStringLiteral("Documents can't be shown here: %1")).arg(module().errorString()));
    return std::unique_ptr<PageWeb>(made(parent, &host));
}

std::unique_ptr<PeekWebView> PageWebModule::makePeek(QWidget* parent)
{
    static const MakePeek made = reinterpret_cast<MakePeek>(module().resolve("tarnwickMakePeekWeb"));
    if (!made)
        throw Error(localized(QStringLiteral("Videos can't be played here: %1")).arg(module().errorString()));
    return std::unique_ptr<PeekWebView>(made(parent));
}

} // namespace tarnwick
