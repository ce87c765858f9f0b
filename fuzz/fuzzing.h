#pragma once
// Fuzz harnesses: each feeds the bytes it is given to one reader of outside
// files, through the program's own entry point for that kind of file.
//
// Built with clang and -DSELVANO_FUZZ=ON, a harness is a libFuzzer program of
// its own (fuzz_<name>). Built with the normal compiler, every harness is
// linked into fuzz_replay, which feeds it files (the seed corpus and the saved
// crash inputs) so that a fixed fault stays fixed.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace selvano::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Registers a harness with the replay program.
struct Registration {
    Registration(const char* name, Target target);
};
// The registered harness of that name; null when there is none.
Target findTarget(const QString& name);
QStringList targetNames();

// Makes the application object and the numeric C locale, once per process.
void initialize();

// The bytes as a file in a folder of this process; the same path every time
// for the same name, so a harness writes over its last input.
QString scratchFile(const QByteArray& bytes, const char* name);

// Stops the run with a message when a property the readers promise does not hold.
void check(bool condition, const char* what);

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace selvano::fuzz

#define SELVANO_FUZZ_CONCAT2(a, b) a##b
#define SELVANO_FUZZ_CONCAT(a, b) SELVANO_FUZZ_CONCAT2(a, b)

#ifdef SELVANO_LIBFUZZER
#define SELVANO_FUZZ_TARGET(name)                                                                                     \
    static int selvanoFuzz_##name(const uint8_t* data, size_t size);                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                           \
    {                                                                                                                 \
        ::selvano::fuzz::initialize();                                                                                \
        return selvanoFuzz_##name(data, size);                                                                        \
    }                                                                                                                 \
    static int selvanoFuzz_##name(const uint8_t* data, size_t size)
#else
#define SELVANO_FUZZ_TARGET(name)                                                                                     \
    static int selvanoFuzz_##name(const uint8_t* data, size_t size);                                                  \
    static const ::selvano::fuzz::Registration selvanoFuzzRegistration_##name(#name, selvanoFuzz_##name);            \
    static int selvanoFuzz_##name(const uint8_t* data, size_t size)
#endif
