#pragma once
// Scanning a paper page into a PDF file. The program talks to ScannerService;
// the Linux side (SaneScanner) runs SANE's "scanimage" as a separate program,
// with argument lists and never through a shell, and the tests pass
// ScriptedScanner (platform/testing/scriptedscanner.h).
//
// Both operations answer asynchronously on the main thread. A scan delivers a
// file the caller takes over: it may copy it and then remove it.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace selvano {

struct ScannerDevice {
    QString name;        // what the scanner program is given ("test:0")
    QString description; // what the user reads ("Noname frontend-tester virtual device")
    friend bool operator==(const ScannerDevice&, const ScannerDevice&) = default;
};

// The outcome of a scan: the scanned file, or an error (then no file).
struct ScanResult {
    QString file;
    QString error;
};

class ScannerService {
public:
    virtual ~ScannerService() = default;
    // Looks for scanners; `found` gets them in the order found (none: empty).
    virtual void findDevices(std::function<void(QList<ScannerDevice>)> found) = 0;
    // Scans one page on the device into a PDF file named "Scan.pdf".
    virtual void scan(const QString& device, std::function<void(ScanResult)> done) = 0;
};

class SettingsStore;

// The scanner program: the setting "scannerProgram", else "scanimage".
QString scannerProgram(const SettingsStore& settings);

// "device `test:0' is a Noname frontend-tester virtual device" lines of
// "scanimage -L"; other lines are skipped.
QList<ScannerDevice> parseScannerList(const QString& output);

// Scanners through SANE's scanimage: "-L" lists the devices; "-d DEVICE
// --format=png -o FILE" scans a page, which becomes Scan.pdf in a folder of
// its own below `scanFolder` (so a scan not yet taken over is never replaced
// by the next). The program may be another one with the same arguments (a
// full path or a name looked up in PATH).
class SaneScanner final : public QObject, public ScannerService {
    Q_OBJECT
public:
    SaneScanner(QString scanFolder, QString program = QStringLiteral("scanimage"), QObject* parent = nullptr);
    ~SaneScanner() override;

    void setEnvironment(const QStringList& environment) { m_environment = environment; }
    const QString& program() const { return m_program; }

    void findDevices(std::function<void(QList<ScannerDevice>)> found) override;
    void scan(const QString& device, std::function<void(ScanResult)> done) override;

private:
    QProcess* start(const QStringList& arguments);

    QString m_folder;
    QString m_program;
    QStringList m_environment;
};

} // namespace selvano
