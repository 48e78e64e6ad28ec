/*
 * Keeps the form openers by name in one registry built on first use, with the names in
 * first-registration order; opening a name nobody registered returns an invalid QVariant.
 */
#include "ui/form_registry.h"

#include <QHash>

namespace {

struct Registry {
    QHash<QString, FormOpener> openers;
    QStringList order;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void registerForm(const QString &name, FormOpener opener)
{
    Registry &r = registry();
    // Replacing an opener keeps the name in its first place, so each name is listed only once.
    if (!r.openers.contains(name)) r.order << name;
    r.openers.insert(name, std::move(opener));
}

bool formRegistered(const QString &name) { return registry().openers.contains(name); }

QVariant openForm(const QString &name, QWidget *parent, const QVariant &argument)
{
    const auto it = registry().openers.constFind(name);
    if (it == registry().openers.constEnd()) return {};
    return (*it)(parent, argument);
}

QStringList registeredForms() { return registry().order; }
