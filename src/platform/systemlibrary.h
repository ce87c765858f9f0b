#pragma once
// A system library the program loads when it is first used rather than at its start.
//
// A library the program is linked with is mapped and relocated before main(), whether the run
// needs it or not, and so is every library it needs in turn. libzip (backups, the tax adviser's
// folder, the e-book) and the spreadsheet library (Excel exports) each bring the system's crypto
// library, about 2 MB of memory and some milliseconds of every start; most runs use neither. Such
// a library is named by its shared-object name (found by the build, e.g. "libzip.so.4"), loaded
// once by the first caller, and its functions are called by their own names:
//
//   namespace {
//   SystemLibrary zipLibrary{SELVANO_LIBZIP_SONAME};
//   SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_open);
//   }
//
// declared in a source file's unnamed namespace before any call: the file's unqualified calls of
// zip_open then go through it. The file's entry points call load() first and fail with error()
// when the library is missing; a function called without that stops the program with its name.
//
// Any thread may load and call.
#include <QString>

#include <atomic>
#include <mutex>

namespace selvano {

class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname) : m_soname(soname) {}
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Loads the library the first time; false when it cannot be loaded.
    bool load();
    // Why load() failed.
    QString error();
    bool isLoaded() const { return m_loaded.load(std::memory_order_acquire); }
    // The address of the named function, the library loaded first. Stops the program when the
    // library or the function is missing.
    void* function(const char* name);

private:
    const char* m_soname;
    std::once_flag m_once;
    std::atomic<bool> m_loaded{false};
    void* m_handle = nullptr;
    QString m_error;
};

// A function of a SystemLibrary, called as the function itself.
template <typename F>
class LibraryFunction;

template <typename R, typename... Args>
class LibraryFunction<R (*)(Args...)> {
public:
    LibraryFunction(SystemLibrary& library, const char* name) : m_library(library), m_name(name) {}
    R operator()(Args... args) const
    {
        auto f = m_function.load(std::memory_order_acquire);
        if (!f) {
            f = reinterpret_cast<R (*)(Args...)>(m_library.function(m_name));
            m_function.store(f, std::memory_order_release);
        }
        return f(args...);
    }

private:
    SystemLibrary& m_library;
    const char* m_name;
    mutable std::atomic<R (*)(Args...)> m_function{nullptr};
};

} // namespace selvano

// Declares `name` as the library's function of that name (see above).
#define SELVANO_LIBRARY_FUNCTION(library, name) const ::selvano::LibraryFunction<decltype(&::name)> name{library, #name}
