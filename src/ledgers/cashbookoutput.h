#pragma once
// The selected cash book on paper and in a file: its printout through the
// print panel and the CSV file of its lines, both in the order of the line
// numbers. Without a selected cash book each beeps and does nothing.
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

namespace selvano {

class PrintPanel;

class CashBookOutput : public QObject {
    Q_OBJECT
public:
    // Works on the client's cash books.
    CashBookOutput(const Services& services, ArrayController* cashBooks, QObject* parent = nullptr);
    ~CashBookOutput() override;

    // The letterhead at the top of the printout (the tab report's); its markup takes effect.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The locale of the dates and of the amounts in the CSV file; the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // The printout of the selected cash book through the print panel.
    void printKassenbuch();
    // The CSV file of the selected cash book's lines.
    void exportKassenbuch();

private:
    Services m_s;
    ArrayController* m_cashBooks;
    std::function<QString()> m_letterhead;
    PrintPanel* m_printPanel = nullptr;
    QLocale m_locale;
};

} // namespace selvano
