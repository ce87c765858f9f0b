#include "platform/mappedfile.h"

#include "platform/fileio.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace selvano {

namespace {

// The maps being read, watched for bus errors. A handler may run on any thread at any
// time, so a slot is published with atomics only: its end first, then its start.
struct Guard {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
constexpr int kGuards = 16;
Guard g_guards[kGuards];
std::mutex g_guardLock; // taking and giving back slots
struct sigaction g_previous;
uintptr_t g_pageSize = 4096;

void onBusError(int sig, siginfo_t* info, void* context)
{
    const uintptr_t address = uintptr_t(info->si_addr);
    for (Guard& g : g_guards) {
        const uintptr_t begin = g.begin.load(std::memory_order_acquire);
        const uintptr_t end = g.end.load(std::memory_order_acquire);
        if (!begin || address < begin || address >= end)
            continue;
        // The file is shorter than it was: from this page on, the map reads as zeros.
        const uintptr_t from = address & ~(g_pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            g.faulted.store(true, std::memory_order_release);
            return; // the read is made again, and finds zeros
        }
        break;
    }
    // Not one of ours: what would have happened without this handler.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(sig, info, context);
        return;
    }
    if (!(g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    if (info->si_code <= 0)
        ::raise(sig); // sent, not a fault: sent again
    // A fault comes again and ends the process.
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

// A slot watching [begin, begin + length); -1 when all are taken.
int watch(void* begin, size_t length)
{
    const std::lock_guard<std::mutex> lock(g_guardLock);
    for (int i = 0; i < kGuards; ++i) {
        Guard& g = g_guards[i];
        if (g.begin.load(std::memory_order_relaxed))
            continue;
        const uintptr_t b = uintptr_t(begin);
        const uintptr_t pages = (length + g_pageSize - 1) & ~(g_pageSize - 1);
        g.faulted.store(false, std::memory_order_relaxed);
        g.end.store(b + pages, std::memory_order_release);
        g.begin.store(b, std::memory_order_release);
        return i;
    }
    return -1;
}

void unwatch(int slot)
{
    const std::lock_guard<std::mutex> lock(g_guardLock);
    g_guards[slot].begin.store(0, std::memory_order_release);
    g_guards[slot].end.store(0, std::memory_order_release);
}

// The file cache may hold a file in blocks of up to 2 MB, and a touch of one byte maps a whole
// block at once when it lies within one page table of the map: reading a few bytes here and
// there would soon have most of the file in memory again after every drop. A map whose start
// lies one page past a 2 MB boundary puts every such block across two page tables, so a touch
// maps only the few pages around it, as with small blocks.
void* mapOffset(int fd, size_t length)
{
    constexpr uintptr_t kBlock = uintptr_t(2) << 20;
    const uintptr_t pages = (length + g_pageSize - 1) & ~(g_pageSize - 1);
    const size_t reserved = size_t(pages + kBlock + g_pageSize);
    void* area = ::mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED)
        return ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    const uintptr_t begin = uintptr_t(area);
    const uintptr_t start = ((begin + kBlock - 1) & ~(kBlock - 1)) + g_pageSize;
    void* map = ::mmap(reinterpret_cast<void*>(start), length, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
    if (map == MAP_FAILED) {
        ::munmap(area, reserved);
        return ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    // The reserved room around the map goes back.
    if (start > begin)
        ::munmap(area, start - begin);
    if (begin + reserved > start + pages)
        ::munmap(reinterpret_cast<void*>(start + pages), begin + reserved - (start + pages));
    return map;
}

} // namespace

Result<std::unique_ptr<MappedFile>> MappedFile::open(const QString& path, qint64 maxBytes)
{
    using R = Result<std::unique_ptr<MappedFile>>;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return R::failure(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    if (size > maxBytes)
        return R::failure(QStringLiteral("\"%1\" is too large.").arg(path));
    std::unique_ptr<MappedFile> mapped(new MappedFile);
    if (size > 0) {
        installHandler(); // also learns the page size
        void* map = mapOffset(file.handle(), size_t(size));
        if (map != MAP_FAILED) {
            const int slot = watch(map, size_t(size));
            if (slot >= 0) {
                mapped->m_map = map;
                mapped->m_length = size_t(size);
                mapped->m_guard = slot;
                mapped->m_bytes = QByteArray::fromRawData(static_cast<const char*>(map), qsizetype(size));
                countWholeFileBytesRead(size);
                return mapped;
            }
            ::munmap(map, size_t(size));
        }
    }
    // Not mapped: read as a whole.
    file.close();
    auto bytes = readWholeFile(path, maxBytes);
    if (!bytes)
        return R::failure(bytes.error());
    mapped->m_bytes = std::move(*bytes);
    return mapped;
}

MappedFile::~MappedFile()
{
    m_bytes = QByteArray();
    if (m_map) {
        unwatch(m_guard);
        ::munmap(m_map, m_length);
    }
}

void MappedFile::dropPages()
{
    if (m_map)
        ::madvise(m_map, m_length, MADV_DONTNEED);
}

bool MappedFile::changedWhileRead() const
{
    return m_map && g_guards[m_guard].faulted.load(std::memory_order_acquire);
}

} // namespace selvano
