// The attached files of tabs and years: drops and choices copied into the
// attachments folder as "SECONDS_NAME", the records they add or change, the
// folder check, the info panel's states and the pane of the period windows.
#include "editing/attachmentviews.h"
#include "editing/periodfiles.h"
#include "editing/periodfilesview.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"

#include "entryfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace selvano;
using namespace selvano::testing;

namespace {

constexpr qint64 T = 1434362400; // the manual clock's start, whole seconds

class PeriodFiles : public EntryFixture {
protected:
    PeriodFiles()
    {
        scheduler.installAsClock();
        services.workspace = &workspace;
        services.panels = &panels;
        folder = QDir(testsupport::home()).filePath(QStringLiteral("Documents/Belege"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        settings.setString(k("prefsDocPath"), folder);
        sources = QDir(testsupport::home()).filePath(QStringLiteral("Eingang"));
        QDir(sources).removeRecursively();
        QDir().mkpath(sources);
        tabFiles = makeFilesController(ctl.listController, &owner);
        yearFiles = makeFilesController(ctl.yearController, &owner);
        tabObject = std::make_unique<MyObjectFile>(services, tabFiles);
        yearObject = std::make_unique<MyObjectFile>(services, yearFiles);
        tabObject->awakeFromNib();
        yearObject->awakeFromNib();
        ctl.listController->setSelectedObjects({tab});
        QObject::connect(tabObject.get(), &MyObjectFile::editTitleRequested, [this](int row) { edited << row; });
    }

    QString source(const QString& name, const QByteArray& bytes = "receipt")
    {
        QFile f(QDir(sources).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QString copy(const QString& name) const { return QDir(folder).filePath(name); }
    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    const RecordList& filesOf(const RecordPtr& r) const { return r->records(k("files")); }

    RecordingWorkspace workspace;
    ScriptedPanels panels;
    QString folder, sources;
    ArrayController* tabFiles = nullptr;
    ArrayController* yearFiles = nullptr;
    std::unique_ptr<MyObjectFile> tabObject, yearObject;
    QList<int> edited;
};

} // namespace

TEST_F(PeriodFiles, ADropWithoutSelectionAddsARecordAndOpensItsTitle)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf")), source(k("Second.pdf")), source(k("Third.pdf"))});
    ASSERT_EQ(filesOf(tab).size(), 1);
    const RecordPtr f = filesOf(tab).first();
    EXPECT_EQ(f->text(k("filePath")), copy(k("1434362400_Invoice.pdf")));
    EXPECT_TRUE(f->text(k("filePath")).endsWith(QStringLiteral("/%1_Invoice.pdf").arg(T)));
    EXPECT_EQ(f->text(k("fileTitle")), k("1434362400_Invoice"));
    EXPECT_EQ(folderFiles(), QStringList{k("1434362400_Invoice.pdf")}); // only the first
    EXPECT_EQ(edited, QList<int>{0});
    // The new record is selected and the panel follows it.
    EXPECT_EQ(tabFiles->selectedObject(), f);
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::File);
    // The year's list is untouched, and so is the other way round.
    EXPECT_TRUE(filesOf(year).isEmpty());
    yearObject->viewReceivedDroppedFiles({source(k("Bescheid.pdf"))});
    EXPECT_EQ(filesOf(year).size(), 1);
    EXPECT_EQ(filesOf(tab).size(), 1);
    EXPECT_TRUE(filesOf(otherTab).isEmpty());
}

TEST_F(PeriodFiles, ADropOntoARecordReplacesItsFileAndKeepsTheEarlierCopy)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    const RecordPtr f = filesOf(tab).first();
    f->setValue(k("fileTitle"), Value::string(k("Kontoauszug")));
    edited.clear();
    scheduler.advance(5);
    tabObject->viewReceivedDroppedFiles({source(k("Auszug.pdf"))});
    ASSERT_EQ(filesOf(tab).size(), 1);
    EXPECT_EQ(f->text(k("filePath")), copy(k("1434362405_Auszug.pdf")));
    EXPECT_EQ(f->text(k("fileTitle")), k("1434362405_Auszug"));
    EXPECT_EQ(folderFiles(), (QStringList{k("1434362400_Invoice.pdf"), k("1434362405_Auszug.pdf")}));
    EXPECT_EQ(edited, QList<int>{0});
    // The panel catches up 0.3 s later.
    QFile::remove(copy(k("1434362405_Auszug.pdf")));
    scheduler.advance(0.31);
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::Missing);
    EXPECT_EQ(tabObject->info().title, L("File is missing"));
}

TEST_F(PeriodFiles, AChoiceAlwaysAddsARecordWithAnEmptyTitle)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    edited.clear();
    panels.queueCancel();
    tabObject->selectFile();
    EXPECT_EQ(filesOf(tab).size(), 1);
    scheduler.advance(2);
    panels.queuePath(source(k("Invoice.pdf"), QByteArray(1536, 'x')));
    tabObject->selectFile();
    ASSERT_EQ(filesOf(tab).size(), 2);
    const RecordPtr f = filesOf(tab).last();
    EXPECT_EQ(f->text(k("filePath")), copy(k("1434362402_Invoice.pdf")));
    EXPECT_EQ(f->text(k("fileTitle")), QString());
    EXPECT_EQ(edited, QList<int>{1});
    EXPECT_EQ(tabObject->info().size, attachmentSizeText(1536));
    EXPECT_EQ(attachmentSizeText(1536, QLocale(QLocale::English)), k("1.5 KB"));
    EXPECT_FALSE(panels.last().open.allowsMultiple);
    // A name already taken gets "_1"; nothing is replaced.
    panels.queuePath(source(k("Invoice.pdf"), "other"));
    tabObject->selectFile();
    EXPECT_EQ(filesOf(tab).last()->text(k("filePath")), copy(k("1434362402_Invoice_1.pdf")));
    QFile kept(copy(k("1434362402_Invoice.pdf")));
    EXPECT_EQ(kept.size(), 1536);
}

TEST_F(PeriodFiles, AMissingFolderIsToldAndNothingAdded)
{
    settings.setString(k("prefsDocPath"), QDir(folder).filePath(k("missing")));
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message,
              L("The path to the attchments provided in the Preferences is not accessible/writable."));
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    EXPECT_TRUE(filesOf(tab).isEmpty());
    tabObject->selectFile();
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(panels.count(), 0);
    EXPECT_TRUE(filesOf(tab).isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(PeriodFiles, AFailedCopyIsToldAndChangesNoRecord)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    const RecordPtr f = filesOf(tab).first();
    const QString before = f->text(k("filePath"));
    for (const QString& gone : {QDir(sources).filePath(k("gone.pdf"))}) {
        tabObject->viewReceivedDroppedFiles({gone});
        panels.queuePath(gone);
        tabObject->selectFile();
    }
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    ASSERT_EQ(filesOf(tab).size(), 1);
    EXPECT_EQ(f->text(k("filePath")), before);
}

TEST_F(PeriodFiles, WithoutATabADropBeepsAndCopiesNothing)
{
    ctl.listController->setSelectedObjects({});
    ASSERT_FALSE(tabFiles->contentOwner());
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    EXPECT_EQ(alerts.beeps(), 1);
    panels.queuePath(source(k("Invoice.pdf")));
    tabObject->selectFile();
    EXPECT_EQ(alerts.beeps(), 2);
    EXPECT_EQ(panels.count(), 0);
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(PeriodFiles, TheEmptyStateAlsoOnAnEmptySelection)
{
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::Empty);
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::File);
    tabFiles->setSelectedObjects({});
    const AttachmentInfo& shown = tabObject->info();
    EXPECT_EQ(shown.imageName, k("dropIt"));
    for (const QString& text : {shown.title, shown.size, shown.kind, shown.creation, shown.modification})
        EXPECT_EQ(text, QString());
    // Reveal and open need a selection.
    tabObject->revealFile();
    tabObject->openFile();
    EXPECT_TRUE(workspace.arguments(RecordingWorkspace::Call::Kind::Reveal).isEmpty());
    EXPECT_TRUE(workspace.arguments(RecordingWorkspace::Call::Kind::OpenFile).isEmpty());
    tabFiles->setSelectedObjects({filesOf(tab).first()});
    tabObject->revealFile();
    tabObject->openFile();
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Reveal), QStringList{copy(k("1434362400_Invoice.pdf"))});
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenFile), QStringList{copy(k("1434362400_Invoice.pdf"))});
}

TEST_F(PeriodFiles, ThePaneTakesADropAndOpensTheTitleForEditing)
{
    PeriodFilesView view(tabObject.get());
    view.resize(700, 400);
    view.show();
    EXPECT_EQ(tabObject->info().imageName, k("dropIt"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source(k("Invoice.pdf")))});
    const QPoint at = view.dropView()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.dropView(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.dropView(), &dropped);
    ASSERT_EQ(filesOf(tab).size(), 1);
    ASSERT_EQ(view.table()->model()->rowCount(), 1);
    EXPECT_EQ(view.table()->model()->index(0, 0).data().toString(), k("1434362400_Invoice.pdf"));
    EXPECT_EQ(view.table()->model()->index(0, MyObjectFile::kTitleColumn).data().toString(), k("1434362400_Invoice"));
    auto* editor = view.table()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(view.table()->currentIndex().column(), MyObjectFile::kTitleColumn);
    EXPECT_EQ(editor->selectedText(), k("1434362400_Invoice"));
    // The title typed into the cell is the record's.
    editor->setText(k("Kontoauszug Juni"));
    emit view.table()->itemDelegate()->commitData(editor);
    EXPECT_EQ(filesOf(tab).first()->text(k("fileTitle")), k("Kontoauszug Juni"));
    if (!qEnvironmentVariableIsEmpty("SELVANO_SCREENSHOTS"))
        view.grab().save(qEnvironmentVariable("SELVANO_SCREENSHOTS") + k("/tabfiles.png"));
}
