// The main of the benchmarks that need Qt's application object: offscreen, so
// they run on a machine without a display.
#include "platform/numericlocale.h"
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
