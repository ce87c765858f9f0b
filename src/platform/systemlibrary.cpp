/*
 * Loads a shared library on first use and finds its functions by name; error() and function() call
 * load() first, and its single attempt settles the result for the object's life, so a failure is
 * not tried again.
 */
#include "platform/systemlibrary.h"

#include <dlfcn.h>

namespace selvano {

bool SystemLibrary::load()
{
    std::call_once(m_once, [this] {
        // Its symbols stay its own: nothing loaded later binds to them by chance.
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_loaded.store(true, std::memory_order_release);
        } else {
            const char* why = ::dlerror();
            m_error = QStringLiteral("%1 cannot be loaded: %2")
                          .arg(QString::fromUtf8(m_soname), why ? QString::fromLocal8Bit(why) : QString());
        }
    });
    return isLoaded();
}

QString SystemLibrary::error()
{
    // Once this returns, call_once has finished in whichever thread ran it, so m_error no longer
    // changes.
    load();
    return m_error;
}

void* SystemLibrary::function(const char* name)
{
    if (!load())
        qFatal("%s", qUtf8Printable(m_error));
    void* f = ::dlsym(m_handle, name);
    if (!f)
        qFatal("%s has no function %s", m_soname, name);
    return f;
}

} // namespace selvano
