// Selvano: the program's entry point.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvano"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Selvano"));
    window.resize(1000, 650);
    window.show();
    return app.exec();
}
