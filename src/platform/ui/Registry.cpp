/*
 * Holds two shared registries, each built at its first call, and makes forms through the factories
 * in one of them.
 */
#include "platform/ui/Registry.h"

#include <QWidget>

namespace ui {

Registry<FormFactory>& formRegistry()
{
    static Registry<FormFactory> registry;
    return registry;
}

Registry<Callback>& callbackRegistry()
{
    static Registry<Callback> registry;
    return registry;
}

QWidget* createForm(const QString& name, QWidget* parent)
{
    const auto factory = formRegistry().find(name);
    // An empty factory also gives nullptr, as calling it would throw.
    return factory && *factory ? (*factory)(parent) : nullptr;
}

} // namespace ui
