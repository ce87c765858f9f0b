#pragma once
// A print panel that sends the job to a PDF file instead of a printer, so a
// test can read back what would have been printed (support/pdftext.h).
#include "vat/printpipeline.h"

#include <QPrinter>
#include <QString>

#include <functional>

namespace testsupport {

struct PdfPrintPanel : selvano::PrintPanel {
    QString outputPath;
    int runs = 0;
    std::function<void()> onRun; // looks at the state while the panel runs
    bool run(QPrinter& printer) override
    {
        ++runs;
        if (onRun)
            onRun();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputPath);
        return true;
    }
};

} // namespace testsupport
