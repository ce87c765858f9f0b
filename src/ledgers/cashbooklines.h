#pragma once
// The client's cash books and the selected book's lines: the lines list in the
// order of their numbers, a new line with the book's balance after it, the
// balance as the window shows it, the colour of a line, and deleting a whole
// book or a line (which takes the line's amount back out of the balance, even
// when that leaves the balance below zero; the other lines keep theirs).
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QString>

namespace selvano {

class CashBookLines : public QObject {
    Q_OBJECT
public:
    // Works on the client's cash books and the selected book's lines.
    CashBookLines(const Services& services, ArrayController* cashBooks, ArrayController* lines,
                  QObject* parent = nullptr);
    ~CashBookLines() override;

    // The locale of the balance text; the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // Start-up: the lines list is sorted by number.
    void awakeFromNib();

    RecordPtr selectedCashBook() const;
    // Whether the book is still one of the client's.
    bool isPresent(const RecordPtr& cashBook) const;
    // Adds the line to the book (through the lines list when the book is shown
    // there) and stores the book's balance after it.
    void addLine(const RecordPtr& cashBook, const RecordPtr& line, float balanceAfter);

    // The selected cash book's balance as the window shows it (empty without one).
    QString balanceText() const;
    // The cash-line colour rule, for the lines list.
    static QColor lineColor(const Record& line);

    // The deletes, after their questions.
    void deleteCashBook();
    void deleteCashBookItem();

private:
    void setBalance(const RecordPtr& cashBook, float balance);

    Services m_s;
    ArrayController* m_cashBooks;
    ArrayController* m_lines;
    QLocale m_locale;
};

} // namespace selvano
