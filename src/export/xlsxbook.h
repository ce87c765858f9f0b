#pragma once
// A thin layer over libxlsxwriter: a book with formats, sheets and cells, in
// our own types, that never leaves half a file behind.
//
// The book is built under a temporary name beside its target (libxlsxwriter
// empties the file it writes as soon as it starts) and renamed over the target
// only when the library finished it without error. A book that is not saved,
// or whose save fails, leaves the target as it was and no temporary file.
//
// The library keeps fonts inside formats: a format names its font (face,
// size, bold) or leaves the book's default font. Texts are UTF-8; a text
// longer than a cell can hold (32,767 characters) is cut there. The first
// cell that cannot be written is remembered and makes save() fail.
#include "platform/result.h"

#include <QString>

#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace selvano {

struct XlsxFont {
    QString name;       // empty: the book's default face
    double size = 0.0;  // 0: the book's default size
    bool bold = false;
};

struct XlsxFormatStyle {
    enum Border : unsigned { NoBorder = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15 };
    int numberFormat = -1;      // a built-in number format by its index; -1 none
    unsigned thinBorders = NoBorder;
    bool centred = false;       // centred horizontally
    bool useFont = false;       // false: the book's default font
    XlsxFont font;
    int solidFill = -1;         // RGB of a solid fill (0xC0C0C0); -1 none
};

// A format made by XlsxBook::addFormat; valid as long as its book.
class XlsxFormat {
public:
    lxw_format* handle() const { return m_format; }

private:
    friend class XlsxBook;
    explicit XlsxFormat(lxw_format* format) : m_format(format) {}
    lxw_format* m_format;
};

class XlsxBook;

// A sheet made by XlsxBook::addSheet; rows and columns count from 0.
class XlsxSheet {
public:
    void writeString(int row, int column, const QString& text, const XlsxFormat* format = nullptr);
    void writeNumber(int row, int column, double number, const XlsxFormat* format = nullptr);
    // The formula with the result a reader that calculates nothing shows.
    void writeFormula(int row, int column, const QString& formula, double result, const XlsxFormat* format = nullptr);

private:
    friend class XlsxBook;
    XlsxSheet(XlsxBook* book, lxw_worksheet* sheet) : m_book(book), m_sheet(sheet) {}
    XlsxBook* m_book;
    lxw_worksheet* m_sheet;
};

class XlsxBook {
public:
    // A book to be saved at path. When no temporary file can be made beside it
    // (a missing or read-only folder) the book is not open: error() tells why,
    // adding does nothing and save() fails with that message.
    explicit XlsxBook(const QString& path);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    bool isOpen() const { return m_book != nullptr; }
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

    // Null when the book is not open.
    const XlsxFormat* addFormat(const XlsxFormatStyle& style);
    // A sheet named by xlsxSheetName(name); null when the book is not open or
    // the library refuses the name (one already in the book).
    XlsxSheet* addSheet(const QString& name);

    // Writes the book and puts it in place of the target. Once only.
    Status save();

private:
    friend class XlsxSheet;
    void noteFailure(int libraryError, int row, int column);
    void discard();

    QString m_path;
    QString m_tempPath;
    lxw_workbook* m_book = nullptr;
    std::vector<std::unique_ptr<XlsxFormat>> m_formats;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    QString m_error;
};

// The sheet name the workbook format allows for a title: the characters
// [ ] : * ? / \ become "_", apostrophes at either end go, the name is cut to
// 31 characters without splitting one, and an empty name gives "Sheet1".
QString xlsxSheetName(const QString& title);

// The longest text a cell holds.
constexpr int kXlsxMaxCellText = 32767;

} // namespace selvano
