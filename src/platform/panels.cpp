/*
 * Builds file dialogs from plain options and turns their result into paths or std::nullopt. The
 * modal and the sheet variants share the same configuring and answering functions, so they differ
 * only in how the dialog runs and who ends its life. A modal dialog lives on the stack and its
 * answer is returned. A sheet lives on the heap, passes its answer to the handler when it finishes
 * and then deletes itself.
 */
#include "platform/panels.h"

#include "platform/mainloop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace selvano {

// The dot belongs to the comparison: for "csv", "list.CSV" stays as it is, "list.txt" becomes
// "list.txt.csv" and "listcsv" becomes "listcsv.csv". An empty path stays empty, so no file named
// just ".csv" arises.
QString withRequiredExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || path.isEmpty())
        return path;
    const QString suffix = QLatin1Char('.') + extension;
    if (path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    return path + suffix;
}

namespace {

QString startFolder(const QString& directory)
{
    return directory.isEmpty() ? QDir::homePath() : directory;
}

// An accepted dialog without files counts as cancelled, so a list that is returned holds at least
// one path.
std::optional<QStringList> openAnswer(const QFileDialog& dialog, int code)
{
    if (code != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QString> saveAnswer(const QFileDialog& dialog, const SavePanelOptions& options, int code)
{
    if (code != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return withRequiredExtension(files.front(), options.requiredExtension);
}

// Runs the dialog application-modally, the scheduler held modal meanwhile;
// returns the dialog's result code.
int runModally(QFileDialog& dialog, Scheduler* scheduler)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    ModalGuard guard(scheduler);
    return dialog.exec();
}

// Shows the dialog as a sheet of the window (free-standing without one). When
// it finishes, done gets answerOf(dialog, result code) and the dialog goes.
template <typename Answer, typename AnswerOf>
void beginDialog(QFileDialog* dialog, QWidget* window, AnswerOf answerOf, std::function<void(Answer)> done)
{
    // The dialog is also the context of the connection, which therefore ends with it: if its
    // parent window is deleted while the sheet is up, the handler isn't called.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, answerOf = std::move(answerOf), done = std::move(done)](int code) {
                         // The answer is read while the dialog still exists. Deletion is put off
                         // to the event loop because this code runs inside the dialog's own
                         // signal. An empty `done` is allowed here.
                         auto answer = answerOf(*dialog, code);
                         dialog->deleteLater();
                         if (done)
                             done(std::move(answer));
                     });
    // Both calls return at once. open() blocks input to the parent window only, while show()
    // leaves the dialog non-modal.
    if (window)
        dialog->open();
    else
        dialog->show();
}

} // namespace

QtPanelService::QtPanelService(Scheduler* scheduler) : m_scheduler(scheduler) {}

void QtPanelService::configureOpen(QFileDialog& dialog, const OpenPanelOptions& options)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(options.title);
    dialog.setDirectory(startFolder(options.directory));
    // Folders are offered only when files are not. With both flags set the panel chooses files,
    // and allowsMultiple has no effect on the folder panel.
    if (!options.chooseFiles && options.chooseDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(options.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    // {"csv", "CSV"} gives one filter, "*.csv *.CSV". Only exact duplicates are removed, so
    // spellings in both cases remain.
    if (!options.extensions.isEmpty() && options.chooseFiles) {
        QStringList patterns;
        for (const QString& ext : options.extensions)
            patterns << QStringLiteral("*.") + ext;
        patterns.removeDuplicates();
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
    }
}

void QtPanelService::configureSave(QFileDialog& dialog, const SavePanelOptions& options)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(options.title);
    dialog.setDirectory(startFolder(options.directory));
    // ReadOnly is how QFileDialog withholds creating folders; it also withholds renaming and
    // deleting in the dialog.
    dialog.setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
    if (!options.requiredExtension.isEmpty()) {
        // The dialog adds the suffix itself to a typed name that has none.
        dialog.setDefaultSuffix(options.requiredExtension);
        dialog.setNameFilter(QStringLiteral("*.") + options.requiredExtension);
    }
    // Comes after setDirectory(), since a bare name is taken relative to the dialog's current
    // folder.
    if (!options.proposedName.isEmpty())
        dialog.selectFile(options.proposedName);
}

std::optional<QStringList> QtPanelService::runOpen(const OpenPanelOptions& options)
{
    QFileDialog dialog(QApplication::activeWindow());
    configureOpen(dialog, options);
    // runModally() is an argument, so the dialog has finished before openAnswer() reads its files.
    return openAnswer(dialog, runModally(dialog, m_scheduler));
}

void QtPanelService::beginOpen(const OpenPanelOptions& options, QWidget* window,
                               std::function<void(std::optional<QStringList>)> done)
{
    auto* dialog = new QFileDialog(window);
    configureOpen(*dialog, options);
    beginDialog(dialog, window, &openAnswer, std::move(done));
}

std::optional<QString> QtPanelService::runSave(const SavePanelOptions& options)
{
    QFileDialog dialog(QApplication::activeWindow());
    configureSave(dialog, options);
    return saveAnswer(dialog, options, runModally(dialog, m_scheduler));
}

void QtPanelService::beginSave(const SavePanelOptions& options, QWidget* window,
                               std::function<void(std::optional<QString>)> done)
{
    auto* dialog = new QFileDialog(window);
    configureSave(*dialog, options);
    // The options are captured by copy, because the caller's reference may be gone by the time the
    // sheet finishes.
    beginDialog(
        dialog, window, [options](const QFileDialog& d, int code) { return saveAnswer(d, options, code); },
        std::move(done));
}

} // namespace selvano
