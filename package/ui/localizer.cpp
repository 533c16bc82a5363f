/*
 * Keeps at most one installed QTranslator in g_translator. It is created on the attach event and
 * removed on the release event; an attach while one is installed, or a release with none, does
 * nothing.
 */
#include "package/ui/localizer.h"

#include "package/core/qnapplication.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator> g_translator;

// The host may ship its own resource text; otherwise the toolkit's Chinese translation is used.
bool Load(QTranslator& translator) {
    QString resource;
    // Without a library, resource stays empty and the toolkit's translation is loaded instead.
    if (QnApplication().LibrarySet())
        QnApplication().Library()->ResourceText(QStringLiteral("DEVRES4.3"), resource);
    if (!resource.isEmpty() && translator.load(resource))
        return true;
    return translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

void LocalizerListener(int event) {
    if (event == qn::EventAttached && !g_translator) {
        auto translator = std::make_unique<QTranslator>();
        // If loading or installing fails, the local pointer frees the translator and g_translator
        // stays empty, so a later attach tries again.
        if (Load(*translator) && QCoreApplication::installTranslator(translator.get()))
            g_translator = std::move(translator);
    } else if (event == qn::EventReleased && g_translator) {
        QCoreApplication::removeTranslator(g_translator.get());
        g_translator.reset();
    }
}

bool LocalizerActive() {
    return static_cast<bool>(g_translator);
}
