/*
 * Runs a command-line scanner program in child processes and turns its output into device lists
 * and PDF files. Each request gets a QProcess of its own, whose signals later call the caller's
 * function. A scan writes a PNG into a fresh folder, converts it once the process has ended well
 * and leaves only the PDF there; a failed scan removes the folder.
 */
#include "platform/scanner.h"

#include "platform/imagecrop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace selvano {

QString scannerProgram(const SettingsStore& settings)
{
    const QString program = settings.get(settingkeys::scannerProgram).trimmed();
    return program.isEmpty() ? QStringLiteral("scanimage") : program;
}

QList<ScannerDevice> parseScannerList(const QString& output)
{
    static const QRegularExpression line(QStringLiteral("^device [`'\"]([^'`\"]+)['`\"] is an? (.*)$"));
    QList<ScannerDevice> devices;
    for (const QString& text : output.split(QLatin1Char('\n'))) {
        const auto m = line.match(text.trimmed());
        if (m.hasMatch())
            devices.append({m.captured(1), m.captured(2).trimmed()});
    }
    return devices;
}

SaneScanner::SaneScanner(QString scanFolder, QString program, QObject* parent)
    : QObject(parent), m_folder(std::move(scanFolder)), m_program(std::move(program))
{
}

SaneScanner::~SaneScanner()
{
    // A scan still running is given up with its process.
    for (QProcess* p : findChildren<QProcess*>()) {
        // Disconnected first, since the end of the killed process would otherwise call back into
        // the object being destroyed.
        p->disconnect();
        p->kill();
        p->waitForFinished(2000);
    }
}

QProcess* SaneScanner::start(const QStringList& arguments)
{
    auto* process = new QProcess(this);
    // With no list set, the process inherits this program's environment. The caller connects the
    // signals before it starts the process.
    if (!m_environment.isEmpty())
        process->setEnvironment(m_environment);
    process->setProgram(m_program);
    process->setArguments(arguments);
    return process;
}

void SaneScanner::findDevices(std::function<void(QList<ScannerDevice>)> found)
{
    QProcess* p = start({QStringLiteral("-L")});
    connect(p, &QProcess::finished, this, [p, found] {
        const QString out = QString::fromLocal8Bit(p->readAllStandardOutput());
        p->deleteLater();
        found(parseScannerList(out));
    });
    // A process that never started emits no finished signal, so this answers instead. After a
    // crash finished still comes, and answering here too would call `found` twice.
    connect(p, &QProcess::errorOccurred, this, [p, found](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        p->deleteLater();
        found({});
    });
    p->start();
}

void SaneScanner::scan(const QString& device, std::function<void(ScanResult)> done)
{
    if (!QDir().mkpath(m_folder)) {
        // Here and for the temporary folder below, `done` runs before scan returns, as no process
        // exists yet.
        done({QString(), QStringLiteral("The folder %1 cannot be made.").arg(m_folder)});
        return;
    }
    QTemporaryDir dir(QDir(m_folder).filePath(QStringLiteral("scan-XXXXXX")));
    if (!dir.isValid()) {
        done({QString(), dir.errorString()});
        return;
    }
    // `dir` goes out of scope while the process is still writing, so the folder must outlast it;
    // from here on `finish` removes it on failure.
    dir.setAutoRemove(false);
    const QString folder = dir.path();
    const QString page = QDir(folder).filePath(QStringLiteral("page.png"));
    QProcess* p = start({QStringLiteral("-d"), device, QStringLiteral("--format=png"), QStringLiteral("-o"), page});
    auto finish = [p, folder, page, done](const QString& error) {
        p->deleteLater();
        if (!error.isEmpty()) {
            QDir(folder).removeRecursively();
            done({QString(), error});
            return;
        }
        const QImage image(page);
        const QByteArray pdf = PDFRepresentation(image);
        QFile::remove(page);
        const QString target = QDir(folder).filePath(QStringLiteral("Scan.pdf"));
        QFile file(target);
        // An empty `pdf` counts as an unreadable page. The flush brings out errors, such as a full
        // disk, that a buffered write may not show yet.
        if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()) {
            file.remove();
            QDir(folder).removeRecursively();
            done({QString(), pdf.isEmpty() ? QStringLiteral("The scanned page cannot be read.") : file.errorString()});
            return;
        }
        file.close();
        done({target, QString()});
    };
    connect(p, &QProcess::finished, this, [p, finish](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            // The program's own message wins; with none, exit code 7 gives "scanimage ended with
            // status 7".
            const QString err = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
            finish(err.isEmpty() ? QStringLiteral("scanimage ended with status %1").arg(code) : err);
            return;
        }
        finish(QString());
    });
    connect(p, &QProcess::errorOccurred, this, [p, finish](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(p->errorString());
    });
    p->start();
}

} // namespace selvano
