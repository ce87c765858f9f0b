/*
 * Builds a spreadsheet file through libxlsxwriter under a temporary name and swaps it into place
 * once it is complete. The constructor loads the library and makes the temporary file, then
 * formats, sheets and cells are added, and save closes, syncs and renames. Failed cell writes
 * share one message, of which the first stays, and save then gives the file up. Formats and sheets
 * belong to the book and point into the library's memory, so they must not be used after save or
 * once the book is gone.
 */
#include "export/xlsxbook.h"

#include "platform/fileio.h"
#include "platform/numericlocale.h"
#include "platform/systemlibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

namespace {

// The spreadsheet library, loaded by the first book (platform/systemlibrary.h).
SystemLibrary xlsxLibrary{SELVANO_XLSXWRITER_SONAME};
// These functions can be called only once xlsxLibrary.load() has succeeded. The constructor sees
// to that: without the library m_book stays null, and the book's methods turn back on a null book
// before reaching them.
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_align);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_bold);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_border);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_bottom);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_fg_color);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_font_name);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_font_size);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_left);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_num_format_index);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_pattern);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_right);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, format_set_top);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, lxw_strerror);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, workbook_add_format);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, workbook_add_worksheet);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, workbook_close);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, workbook_new);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, workbook_validate_sheet_name);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, worksheet_write_formula_num);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, worksheet_write_number);
SELVANO_LIBRARY_FUNCTION(xlsxLibrary, worksheet_write_string);

// The text cut to at most max UTF-16 units, never inside a surrogate pair.
QString cutText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int n = max;
    // With max 31 and a surrogate pair at positions 30 and 31, the unit at 30 is the high half, so
    // the cut moves back to 30 units and the pair goes as a whole.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// The text without the two code points XML cannot carry at all (U+FFFE,
// U+FFFF) and without unpaired surrogates; the library writes the other
// control characters in the form the file format has for them.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate is kept only with its low half right behind it. Both are copied and
            // the index steps over the second; a high surrogate alone is dropped.
            if (i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += text[i];
                out += text[++i];
            }
            continue;
        }
        // Pairs are used up above, so a low surrogate that gets here has no partner.
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            continue;
        out += text[i];
    }
    return out;
}

QString systemError(int err)
{
    return systemErrorText(err);
}

// The process's file mode mask, read without changing it (umask() would set it
// for a moment under the feet of other threads creating files).
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // Files under /proc report a size of 0, so the text is read to its end instead of by its
        // size.
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is printed in octal: "Umask:" followed by 0022 gives 022, and a new
                // file then gets mode 0644.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    // The customary mask, used when the status file cannot be opened or has no readable Umask
    // line.
    return 022;
}

QString libraryError(lxw_error err)
{
    return QString::fromUtf8(lxw_strerror(err));
}

} // namespace

QString xlsxSheetName(const QString& title)
{
    // Cleaning comes first, so dropped code units do not count towards the length, and a title
    // made only of them ends up as "Sheet1".
    QString name = xmlSafe(title);
    for (QChar& c : name) {
        switch (c.unicode()) {
        case '[': case ']': case ':': case '*': case '?': case '/': case '\\':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    auto trimApostrophes = [](QString& s) {
        while (s.startsWith(QLatin1Char('\'')))
            s.remove(0, 1);
        while (s.endsWith(QLatin1Char('\'')))
            s.chop(1);
    };
    trimApostrophes(name);
    name = cutText(name, LXW_SHEETNAME_MAX);
    // The cut can bring a new apostrophe to the end: thirty letters, an apostrophe and more text
    // leave the apostrophe as character 31. Hence the second trim.
    trimApostrophes(name);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Each early return leaves m_book null and m_error filled, the state that isOpen() and save() go
// by. The checks run before anything is created, so those returns have nothing to clean up.
XlsxBook::XlsxBook(const QString& path) : m_path(path)
{
    if (!xlsxLibrary.load()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, xlsxLibrary.error());
        return;
    }
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, systemError(ENOENT));
        return;
    }
    // A file cannot be renamed over a folder. Asking now reports it before any work is done
    // instead of at the end of save.
    if (target.isDir()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, systemError(EISDIR));
        return;
    }
    // A private name beside the target, so the rename stays on one file system.
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // mkstemp replaces the X characters inside the buffer, so from here on pattern holds the real
    // name of the file it created.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, systemError(errno));
        return;
    }
    // mkstemp makes the file for its owner only; an export gets the usual mode.
    ::fchmod(fd, 0666 & ~processUmask());
    ::close(fd);
    // Recorded before the library is called, so that discard() can remove the file if workbook_new
    // fails.
    m_tempPath = QFile::decodeName(pattern);

    m_book = workbook_new(pattern.constData());
    if (!m_book) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED));
        discard();
    }
}

XlsxBook::~XlsxBook()
{
    discard();
}

// Empties the book from whatever state it is in; a second call finds nothing to do, so the
// destructor may follow save. The wrappers go too, because closing the book frees the library
// objects they point to.
void XlsxBook::discard()
{
    if (m_book) {
        // Closing is the only way to free the book; its file goes right after.
        const CNumbersScope points;
        workbook_close(m_book);
        m_book = nullptr;
    }
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        m_tempPath.clear();
    }
    m_sheets.clear();
    m_formats.clear();
}

const XlsxFormat* XlsxBook::addFormat(const XlsxFormatStyle& style)
{
    if (!m_book)
        return nullptr;
    lxw_format* f = workbook_add_format(m_book);
    if (!f) {
        // The negative position tells noteFailure to leave row and column out of the message.
        noteFailure(LXW_ERROR_MEMORY_MALLOC_FAILED, -1, -1);
        return nullptr;
    }
    // The index is narrowed to eight bits, so only 0 to 255 arrive unchanged.
    if (style.numberFormat >= 0)
        format_set_num_format_index(f, uint8_t(style.numberFormat));
    if (style.thinBorders == XlsxFormatStyle::All) {
        format_set_border(f, LXW_BORDER_THIN);
    } else {
        if (style.thinBorders & XlsxFormatStyle::Left)
            format_set_left(f, LXW_BORDER_THIN);
        if (style.thinBorders & XlsxFormatStyle::Right)
            format_set_right(f, LXW_BORDER_THIN);
        if (style.thinBorders & XlsxFormatStyle::Top)
            format_set_top(f, LXW_BORDER_THIN);
        if (style.thinBorders & XlsxFormatStyle::Bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
    }
    if (style.centred)
        format_set_align(f, LXW_ALIGN_CENTER);
    if (style.useFont) {
        if (!style.font.name.isEmpty())
            format_set_font_name(f, style.font.name.toUtf8().constData());
        if (style.font.size > 0)
            format_set_font_size(f, style.font.size);
        if (style.font.bold)
            format_set_bold(f);
    }
    if (style.solidFill >= 0) {
        // In a solid pattern the visible colour is the foreground colour, so both calls are needed
        // for a plain fill.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_fg_color(f, lxw_color_t(style.solidFill));
    }
    // The vector holds pointers, so the format returned to the caller keeps its address when later
    // ones make the vector grow.
    m_formats.push_back(std::unique_ptr<XlsxFormat>(new XlsxFormat(f)));
    return m_formats.back().get();
}

// A null result leaves no message in m_error, so the caller has to check the pointer; save alone
// would not report the absent sheet.
XlsxSheet* XlsxBook::addSheet(const QString& name)
{
    if (!m_book)
        return nullptr;
    const QByteArray utf8 = xlsxSheetName(name).toUtf8();
    if (workbook_validate_sheet_name(m_book, utf8.constData()) != LXW_NO_ERROR)
        return nullptr;
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, utf8.constData());
    if (!sheet)
        return nullptr;
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(this, sheet)));
    return m_sheets.back().get();
}

void XlsxBook::noteFailure(int err, int row, int column)
{
    // Later failures are often consequences of the first, so the first message is kept.
    if (!m_error.isEmpty())
        return;
    const QString why = libraryError(lxw_error(err));
    // Positions are shown counted from 1: a failure at row 5, column 8 is reported as row 6,
    // column 9.
    m_error = row >= 0 ? QStringLiteral("Cannot write \"%1\": %2 (row %3, column %4)").arg(m_path, why).arg(row + 1).arg(column + 1)
                       : QStringLiteral("Cannot write \"%1\": %2").arg(m_path, why);
}

Status XlsxBook::save()
{
    // Covers a book that never opened and a second call after the first save. In the latter case
    // m_error may be empty, hence the general message.
    if (!m_book) {
        const QString why = m_error.isEmpty() ? QStringLiteral("Cannot write \"%1\"").arg(m_path) : m_error;
        discard();
        return Status::failure(why);
    }
    // A cell failed earlier. discard() still closes the book to free it, then deletes the
    // incomplete result, and the target is not touched.
    if (!m_error.isEmpty()) {
        const QString why = m_error;
        discard();
        return Status::failure(why);
    }
    // The book prints its numbers, formulas' results and page margins at the close.
    const CNumbersScope points;
    // Cleared first so that an old value cannot pass for the cause, and copied right after the
    // close before another call can change it.
    errno = 0;
    const lxw_error closed = workbook_close(m_book);
    const int closeError = errno;
    // The close frees the book even when it fails. The pointer is dropped before the result is
    // looked at, or discard() would close it a second time.
    m_book = nullptr;
    if (closed != LXW_NO_ERROR) {
        // The library's words for a file it could not write do not say why; the system's do, when
        // the disk was full or the file too large.
        const bool writeError = closeError == ENOSPC || closeError == EFBIG || closeError == EDQUOT || closeError == EIO;
        const QString why = QStringLiteral("Cannot write \"%1\": %2").arg(m_path, writeError ? systemErrorText(closeError) : libraryError(closed));
        discard();
        return Status::failure(why);
    }
    // The book is on the disk before it replaces the file there.
    int synced = injectedFileWriteFailure(FileWriteStep::Sync);
    if (synced == 0) {
        const int fd = ::open(QFile::encodeName(m_tempPath).constData(), O_RDONLY | O_CLOEXEC);
        // errno is read before the descriptor is closed, since close may overwrite it.
        synced = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
    }
    int renamed = synced;
    if (renamed == 0)
        renamed = injectedFileWriteFailure(FileWriteStep::Rename);
    // On one file system rename replaces the target in a single step, so a reader finds either the
    // old file or the complete new one.
    if (renamed == 0 && std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        renamed = errno;
    if (renamed != 0) {
        const QString why = QStringLiteral("Cannot write \"%1\": %2").arg(m_path, systemErrorText(renamed));
        discard();
        return Status::failure(why);
    }
    // The file now bears its final name. With the temporary name cleared, discard() only lets go
    // of the wrappers.
    m_tempPath.clear();
    discard();
    return Status::success();
}

void XlsxSheet::writeString(int row, int column, const QString& text, const XlsxFormat* format)
{
    // Cleaned before it is cut, so dropped units do not use up the cell's limit.
    const QByteArray utf8 = cutText(xmlSafe(text), kXlsxMaxCellText).toUtf8();
    const lxw_error err = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                                 format ? format->handle() : nullptr);
    if (err != LXW_NO_ERROR)
        m_book->noteFailure(err, row, column);
}

void XlsxSheet::writeNumber(int row, int column, double number, const XlsxFormat* format)
{
    // The file format has no infinities or NaN: a reader would refuse the book.
    if (!std::isfinite(number)) {
        m_book->noteFailure(LXW_ERROR_PARAMETER_VALIDATION, row, column);
        return;
    }
    const lxw_error err =
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), number, format ? format->handle() : nullptr);
    if (err != LXW_NO_ERROR)
        m_book->noteFailure(err, row, column);
}

void XlsxSheet::writeFormula(int row, int column, const QString& formula, double result, const XlsxFormat* format)
{
    // The stored result is a number in the file like any other, so the rule of writeNumber holds
    // here too. The formula text itself is passed on neither cleaned nor cut.
    if (!std::isfinite(result)) {
        m_book->noteFailure(LXW_ERROR_PARAMETER_VALIDATION, row, column);
        return;
    }
    const QByteArray utf8 = formula.toUtf8();
    const lxw_error err = worksheet_write_formula_num(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                                      format ? format->handle() : nullptr, result);
    if (err != LXW_NO_ERROR)
        m_book->noteFailure(err, row, column);
}

} // namespace selvano
