// Build tool: makes the shipped manual from its XHTML page (resources/manual/):
// the PDF the manual window shows and the EPUB an e-book reader opens.
#include "platform/numericlocale.h"
#include "shell/manualbook.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

using namespace selvano;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: selvano-manualgen MANUAL.xhtml MANUAL.pdf MANUAL.epub\n");
        return 2;
    }
    // Laying the page out needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    const QString source = QString::fromLocal8Bit(argv[1]);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString xhtml = QString::fromUtf8(file.readAll());
    if (const Status st = writeManualPdf(xhtml, QString::fromLocal8Bit(argv[2])); !st) {
        std::fprintf(stderr, "%s\n", qPrintable(st.error));
        return 1;
    }
    if (const Status st = writeManualEpub(xhtml, QString::fromLocal8Bit(argv[3]), QFileInfo(source).lastModified());
        !st) {
        std::fprintf(stderr, "%s\n", qPrintable(st.error));
        return 1;
    }
    return 0;
}
