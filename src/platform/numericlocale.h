#pragma once
// Decimal numbers in the C library. Qt sets the C library's locale from the
// environment when the application object is made, and in a German session
// printf, strtod and every library built on them (libplist's XML reader and
// writer, libxlsxwriter) would then read and write "0,19" for 0.19. Files the
// program reads and writes always use a point; what the user sees goes through
// QLocale and keeps the user's numbers.
namespace selvano {

// Sets the process's numeric C locale to "C". Called right after the
// application object is made, before any file is read.
void useCNumbersInCLibrary();

// While it lives, the calling thread reads and prints numbers through the C
// library with a point, whatever another part of the process set its locale
// to. Wraps every call into a library that formats or parses numbers.
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    void* m_previous = nullptr;
};

} // namespace selvano
