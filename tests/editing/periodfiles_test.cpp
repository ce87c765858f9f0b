// The attached files of tabs and years: drops and choices copied into the
// attachments folder as "SECONDS_NAME", the records they add or change, the
// folder check, the info panel's states and the pane of the period windows,
// a row dragged out of its table, and the framed thumbnail.
#include "editing/attachmenttableviews.h"
#include "editing/attachmentviews.h"
#include "editing/periodfiles.h"
#include "editing/periodfilesview.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"

#include "entryfixture.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace selvano;
using namespace selvano::testing;

namespace {

constexpr qint64 T = 1434362400; // the manual clock's start, whole seconds

// Holds a tab pane's object and a year pane's object over one attachments folder, with a second
// folder for the files to attach. Both folders lie under the test home.
class PeriodFiles : public EntryFixture {
protected:
    PeriodFiles()
    {
        // From here on the time comes from the scheduler, so a copy made before the first advance
        // is named with exactly T.
        scheduler.installAsClock();
        services.workspace = &workspace;
        services.panels = &panels;
        folder = QDir(testsupport::home()).filePath(QStringLiteral("Documents/Belege"));
        // Both folders are emptied and made anew, so a listing of them holds only what the running
        // test put there.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        settings.setString(k("prefsDocPath"), folder);
        sources = QDir(testsupport::home()).filePath(QStringLiteral("Eingang"));
        QDir(sources).removeRecursively();
        QDir().mkpath(sources);
        // Each files controller follows the selection of the controller it is made from: the tab
        // list here, the years below.
        tabFiles = makeFilesController(ctl.listController, &owner);
        yearFiles = makeFilesController(ctl.yearController, &owner);
        tabObject = std::make_unique<MyObjectFile>(services, tabFiles);
        yearObject = std::make_unique<MyObjectFile>(services, yearFiles);
        tabObject->awakeFromNib();
        yearObject->awakeFromNib();
        // Without a selected tab the files controller has no owner, and a drop only beeps.
        ctl.listController->setSelectedObjects({tab});
        // Each request to edit a title adds its row, so comparing the whole list also proves how
        // often editing was asked for.
        QObject::connect(tabObject.get(), &MyObjectFile::editTitleRequested, [this](int row) { edited << row; });
    }

    // Writes a file to attach and returns its full path. A second call with the same name replaces
    // the contents, which lets a test offer the same name with other bytes. The file is flushed
    // and closed when f goes out of scope at the return.
    QString source(const QString& name, const QByteArray& bytes = "receipt")
    {
        QFile f(QDir(sources).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QString copy(const QString& name) const { return QDir(folder).filePath(name); }
    QStringList folderFiles() const { return testsupport::filesIn(folder); }
    const RecordList& filesOf(const RecordPtr& r) const { return r->records(k("files")); }

    RecordingWorkspace workspace;
    ScriptedPanels panels;
    QString folder, sources;
    // Plain pointers: both controllers are made with the fixture's owner object and are not
    // deleted here.
    ArrayController* tabFiles = nullptr;
    ArrayController* yearFiles = nullptr;
    std::unique_ptr<MyObjectFile> tabObject, yearObject;
    QList<int> edited;
};

} // namespace

TEST_F(PeriodFiles, ADropWithoutSelectionAddsARecordAndOpensItsTitle)
{
    // Three files are dropped together, but only the first is taken; the other two leave neither a
    // record nor a copy.
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf")), source(k("Second.pdf")), source(k("Third.pdf"))});
    ASSERT_EQ(filesOf(tab).size(), 1);
    const RecordPtr f = filesOf(tab).first();
    EXPECT_EQ(f->text(k("filePath")), copy(k("1434362400_Invoice.pdf")));
    EXPECT_TRUE(f->text(k("filePath")).endsWith(QStringLiteral("/%1_Invoice.pdf").arg(T)));
    // The title is the copy's name without its extension, so it carries the seconds as well.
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

// After the first drop the new record is selected, and that is why the second drop changes this
// record and does not add another.
TEST_F(PeriodFiles, ADropOntoARecordReplacesItsFileAndKeepsTheEarlierCopy)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    const RecordPtr f = filesOf(tab).first();
    // A title of the user's own is set first to show that a replacing drop overwrites the title
    // along with the path.
    f->setValue(k("fileTitle"), Value::string(k("Kontoauszug")));
    edited.clear();
    // Five seconds later the prefix is 1434362405, so the two copies differ in name and both stay
    // in the folder.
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

// Although a record is selected, choosing a file adds a new one, where a drop would have replaced
// the selected record's file.
TEST_F(PeriodFiles, AChoiceAlwaysAddsARecordWithAnEmptyTitle)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    edited.clear();
    // The first selectFile gets the cancelling answer and leaves the list as it was.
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
    // The new record stands in row 1. The earlier request for row 0 was cleared above.
    EXPECT_EQ(edited, QList<int>{1});
    EXPECT_EQ(tabObject->info().size, attachmentSizeText(1536));
    // 1536 / 1024 = 1.5. The locale is given here so that the decimal point does not depend on the
    // machine's settings.
    EXPECT_EQ(attachmentSizeText(1536, QLocale(QLocale::English)), k("1.5 KB"));
    EXPECT_FALSE(panels.last().open.allowsMultiple);
    // A name already taken gets "_1"; nothing is replaced.
    panels.queuePath(source(k("Invoice.pdf"), "other"));
    tabObject->selectFile();
    EXPECT_EQ(filesOf(tab).last()->text(k("filePath")), copy(k("1434362402_Invoice_1.pdf")));
    QFile kept(copy(k("1434362402_Invoice.pdf")));
    // The size is still that of the first file, not the five bytes of the second.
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
    // The folder is checked before the panel opens, so the user is not asked for a file that could
    // not be stored.
    EXPECT_EQ(panels.count(), 0);
    EXPECT_TRUE(filesOf(tab).isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(PeriodFiles, AFailedCopyIsToldAndChangesNoRecord)
{
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    const RecordPtr f = filesOf(tab).first();
    const QString before = f->text(k("filePath"));
    // The path is never created, so the copy fails both for a drop and for a choice. Each tells
    // once, which makes two alerts.
    for (const QString& gone : {QDir(sources).filePath(k("gone.pdf"))}) {
        tabObject->viewReceivedDroppedFiles({gone});
        panels.queuePath(gone);
        tabObject->selectFile();
    }
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
    ASSERT_EQ(filesOf(tab).size(), 1);
    // The record still points to its earlier copy, so it may change only after a copy has
    // succeeded.
    EXPECT_EQ(f->text(k("filePath")), before);
}

TEST_F(PeriodFiles, AFolderHoldingTheAttachmentsFolderIsRefusedOnBothPanes)
{
    // The parent of the attachments folder. Copying it in would mean copying the folder into
    // itself.
    const QString documents = QFileInfo(folder).absolutePath();
    // The year pane needs a selected year; otherwise its drop would beep, as it does without a
    // tab, and no message would come.
    ctl.yearController->setSelectionIndex(0);
    for (MyObjectFile* pane : {tabObject.get(), yearObject.get()}) {
        // The alerts are cleared for each pane, so the count of 1 shows that each one refuses by
        // itself.
        alerts.clear();
        pane->viewReceivedDroppedFiles({documents});
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_TRUE(alerts.last().message.contains(k("holds the attachments folder"))) << alerts.last().message.toStdString();
    }
    EXPECT_TRUE(filesOf(tab).isEmpty());
    EXPECT_TRUE(testsupport::entriesIn(folder).isEmpty());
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
    // The queued path is not asked for, since the missing tab is noticed before a panel opens.
    EXPECT_EQ(panels.count(), 0);
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(PeriodFiles, TheEmptyStateAlsoOnAnEmptySelection)
{
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::Empty);
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    EXPECT_EQ(tabObject->info().state, AttachmentInfo::State::File);
    // The record stays in the list; only its selection is taken away, and the panel must still
    // clear every text.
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
    // A drop is preceded by its enter event, as in a real drag. sendEvent delivers at once, so the
    // record is there when the second call returns.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.dropView(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.dropView(), &dropped);
    ASSERT_EQ(filesOf(tab).size(), 1);
    ASSERT_EQ(view.table()->model()->rowCount(), 1);
    // The first column shows the copy's file name with its extension, the title column the name
    // without it.
    EXPECT_EQ(view.table()->model()->index(0, 0).data().toString(), k("1434362400_Invoice.pdf"));
    EXPECT_EQ(view.table()->model()->index(0, MyObjectFile::kTitleColumn).data().toString(), k("1434362400_Invoice"));
    auto* editor = view.table()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(view.table()->currentIndex().column(), MyObjectFile::kTitleColumn);
    EXPECT_EQ(editor->selectedText(), k("1434362400_Invoice"));
    // The title typed into the cell is the record's.
    editor->setText(k("Kontoauszug Juni"));
    // Emitting commitData makes the view write the editor's text into the model, as the end of an
    // edit would.
    emit view.table()->itemDelegate()->commitData(editor);
    EXPECT_EQ(filesOf(tab).first()->text(k("fileTitle")), k("Kontoauszug Juni"));
    if (!qEnvironmentVariableIsEmpty("SELVANO_SCREENSHOTS"))
        view.grab().save(qEnvironmentVariable("SELVANO_SCREENSHOTS") + k("/tabfiles.png"));
}

TEST_F(PeriodFiles, ARowDraggedOutCarriesItsCopyAndOffersOtherProgramsOnlyACopy)
{
    using Table = DragQueenTableViewFiles;
    // Within the program a row may be copied, moved or linked. Other programs are offered a copy
    // only, so none of them is invited to take the stored file away.
    EXPECT_EQ(Table::draggingSourceOperationMaskForLocal(true), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_EQ(Table::draggingSourceOperationMaskForLocal(false), Qt::CopyAction);

    PeriodFilesView view(tabObject.get());
    PeriodFilesView yearView(yearObject.get());
    view.resize(700, 400);
    view.show();
    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    const QString attached = copy(k("1434362400_Invoice.pdf"));
    ASSERT_TRUE(QFileInfo(attached).isFile());

    // The target takes the drag as the year pane's drop view would, then
    // claims to have moved it.
    int drags = 0;
    Qt::DropActions offered;
    Qt::DropAction proposed = Qt::IgnoreAction;
    QList<QUrl> urls;
    // Stands in for running the drag itself, which would wait for a real pointer. It notes what
    // was offered and plays the receiving side at once.
    view.table()->runDrag = [&](QDrag* drag, Qt::DropActions actions, Qt::DropAction defaultAction) {
        ++drags;
        offered = actions;
        proposed = defaultAction;
        urls = drag->mimeData()->urls();
        QWidget* target = yearView.dropView();
        const QPoint at = target->rect().center();
        // The target sees only the actions the table offered, so it accepts or refuses as it would
        // in a real drag.
        QDragEnterEvent enter(at, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Answers "moved" although only a copy was offered; the table must not drop its record or
        // file on that word.
        return dropped.isAccepted() ? Qt::MoveAction : Qt::IgnoreAction;
    };
    // Press on the row and pull it away, as a user does.
    const auto dragRow = [&](int row) {
        QWidget* port = view.table()->viewport();
        const QPoint from = view.table()->visualRect(view.table()->model()->index(row, 0)).center();
        // Three times the start distance, so the movement counts as a drag and not as a shaky
        // click.
        const QPoint to = from + QPoint(3 * QApplication::startDragDistance(), 0);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), port->mapToGlobal(QPointF(from)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        // The first step is too short to be a drag and the second goes beyond the distance. One
        // more follows because Qt's item views enter the dragging state on one move and start the
        // drag on a later one.
        for (const QPoint& p : {from + QPoint(1, 0), to, to + QPoint(1, 0)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), port->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), port->mapToGlobal(QPointF(to)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
    };
    dragRow(0);
    ASSERT_EQ(drags, 1);
    EXPECT_EQ(offered, Qt::CopyAction);
    EXPECT_EQ(proposed, Qt::CopyAction);
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(attached)});
    // The year took its own copy; the tab keeps its record and its copy although the target said "moved".
    ASSERT_EQ(filesOf(year).size(), 1);
    // The dragged file is already named 1434362400_Invoice.pdf. The year's copy, made in the same
    // second, puts the prefix in front of that name again.
    EXPECT_EQ(filesOf(year).first()->text(k("filePath")), copy(k("1434362400_1434362400_Invoice.pdf")));
    ASSERT_EQ(filesOf(tab).size(), 1);
    EXPECT_EQ(filesOf(tab).first()->text(k("filePath")), attached);
    EXPECT_TRUE(QFileInfo(attached).isFile());

    // A record whose copy is gone has nothing to drag.
    QFile::remove(attached);
    dragRow(0);
    // The count stays at 1: with the file gone the pull starts no drag at all.
    EXPECT_EQ(drags, 1);
}

TEST(FramedThumbnail, StrokesARoundedFrameAndClipsThePictureToIt)
{
    const int side = 40;
    struct Case {
        const char* name;
        QSize picture;
        QList<QPoint> pictureAt; // pixels the picture covers
        QList<QPoint> emptyAt;   // pixels left as they were
    };
    // The small picture is drawn twice in the 40 by 40 view. At the origin it covers 0 to 9, which
    // takes in (5, 5); centred it covers 15 to 24, which takes in (20, 20). The point (12, 12)
    // lies between the two and (30, 30) beyond both, so they stay empty.
    const QList<Case> cases = {
        // As large as the view: everything inside the frame, nothing outside it.
        {"full", {side, side}, {{4, 20}, {20, 20}, {35, 35}, {20, 4}}, {{0, 0}, {1, 1}, {0, 20}, {39, 39}, {20, 39}}},
        // Smaller: at the origin (clipped) and once more centred, not enlarged.
        {"small", {10, 10}, {{5, 5}, {20, 20}}, {{0, 0}, {1, 1}, {12, 12}, {30, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableViewImageView view;
        view.resize(side, side);
        QImage picture(c.picture, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        view.setImage(picture);
        QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
        // The image starts transparent, so an alpha of 0 afterwards means that nothing was painted
        // there.
        out.fill(Qt::transparent);
        // Empty render flags leave out the widget's background, which would otherwise fill the
        // pixels expected to be empty.
        view.render(&out, {}, {}, QWidget::RenderFlags());
        // Converted from premultiplied colours so that the frame's red, green and blue can be read
        // apart from its opacity.
        const QImage shown = out.convertToFormat(QImage::Format_ARGB32);
        for (const QPoint& p : c.pictureAt)
            EXPECT_EQ(shown.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
        for (const QPoint& p : c.emptyAt)
            EXPECT_EQ(qAlpha(shown.pixel(p)), 0) << p.x() << "," << p.y();
        // The frame's outer half is light grey at 0.825 opacity, half covered.
        for (const QPoint& p : {QPoint(1, 20), QPoint(20, 1), QPoint(38, 20), QPoint(20, 38)}) {
            const QColor stroke = shown.pixelColor(p);
            // The grey is 0.825 × 255, about 210. The alpha below is half of that, about 105,
            // because the frame covers these pixels by half. The tolerances allow for rounding in
            // the painting.
            EXPECT_NEAR(stroke.red(), 210, 3) << p.x() << "," << p.y();
            EXPECT_EQ(stroke.red(), stroke.green());
            EXPECT_EQ(stroke.green(), stroke.blue());
            EXPECT_NEAR(stroke.alpha(), 105, 6);
        }
    }
    EXPECT_EQ(TableViewImageView::frameColor(), QColor::fromRgbF(0.825f, 0.825f, 0.825f, 0.825f));
}

TEST_F(PeriodFiles, ThePaneShowsTheThumbnailInTheRoundedFrame)
{
    PeriodFilesView view(tabObject.get());
    TableViewImageView* thumbnail = view.infoPanel()->framedImage();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(MyObjectFile::kThumbnailSize, MyObjectFile::kThumbnailSize));
    // Even without a record there is a picture to frame, the one that invites a drop.
    EXPECT_FALSE(thumbnail->image().isNull()); // "dropIt"
    const QString png = source(k("Scan.png"));
    // The picture is twice as wide as high and smaller than the result, so the square 256 by 256
    // image shows that it is brought to a fixed size. Only its centre is checked for colour.
    QImage blue(64, 32, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(png, "PNG"));
    tabObject->viewReceivedDroppedFiles({png});
    ASSERT_EQ(tabObject->info().state, AttachmentInfo::State::File);
    const QImage shown = thumbnail->image();
    EXPECT_EQ(shown.size(), QSize(256, 256));
    EXPECT_EQ(shown.pixelColor(128, 128), QColor(Qt::blue));
}

// The pane's remove button takes a record off the list after asking; the stored
// copy stays. Escape (the cancelling answer) and no selection change nothing.
TEST_F(PeriodFiles, RemovingAFileTakesTheRecordOffTheListAndKeepsTheCopy)
{
    PeriodFilesView view(tabObject.get());
    auto* remove = view.findChild<QPushButton*>(k("removeFileButton"));
    ASSERT_TRUE(remove);
    // Nothing is attached yet, so the button beeps and asks no question.
    remove->click();
    EXPECT_EQ(alerts.beeps(), 1);
    EXPECT_EQ(alerts.count(), 0);

    tabObject->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    // The later time gives the year's file another prefix, so the two copies can be told apart in
    // the folder listing at the end.
    scheduler.advance(5);
    yearObject->viewReceivedDroppedFiles({source(k("Bescheid.pdf"))});
    ASSERT_EQ(filesOf(tab).size(), 1);
    const RecordPtr kept = filesOf(tab).first();
    // Escape and the second button, Cancel, are tried one after the other, and after either the
    // same record must still be in the list.
    for (int answer : {int(ScriptedAlerts::kEscape), kAlertAlternate}) {
        alerts.queueAnswer(answer);
        remove->click();
        EXPECT_EQ(filesOf(tab), RecordList{kept}) << answer;
    }
    EXPECT_EQ(alerts.last().title, L("Remove File"));
    EXPECT_EQ(alerts.last().buttons, (QStringList{L("Remove"), L("Cancel")}));
    alerts.queueAnswer(kAlertDefault);
    remove->click();
    EXPECT_TRUE(filesOf(tab).isEmpty());
    EXPECT_EQ(view.table()->model()->rowCount(), 0);
    // Both copies are still in the folder: removing takes away the record only, never the stored
    // file.
    EXPECT_EQ(folderFiles(), (QStringList{k("1434362400_Invoice.pdf"), k("1434362405_Bescheid.pdf")}));
    EXPECT_EQ(filesOf(year).size(), 1); // the year's list is its own
    EXPECT_EQ(tabObject->info().imageName, k("dropIt"));
}
