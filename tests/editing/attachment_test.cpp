// The entry's receipt: names of the copies, copying without replacing, the info
// panel's states and texts, scanning through the scanner double and the real
// scanimage, and the entry window's attachment area.
#include "editing/attachmentfiles.h"
#include "editing/attachmentviews.h"
#include "editing/entryattachment.h"
#include "editing/itemwindow.h"
#include "platform/imagecrop.h"
#include "platform/popover.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"
#include "platform/testing/scriptedscanner.h"

#include "entryfixture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>


using namespace selvano;
using namespace selvano::testing;

namespace {

// Names of copies carry this number. After the clock is advanced by 2.3 s they carry 1434362402,
// the fraction being cut.
constexpr qint64 T = 1434362400; // the manual clock's start, whole seconds

// Creates missing parent folders, so a test can write "Belegordner/sub/b.txt" in one call, and
// replaces what the file held. Returns an empty string when the file cannot be opened.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// A one-page PDF with a black block on it, as QPdfWriter writes it.
QByteArray samplePdf()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one unit is one point. An A6 page is about 298 by 420 points, so the 150
    // by 100 block stays large enough to be found again in a thumbnail.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter p(&writer);
    p.fillRect(QRect(20, 20, 150, 100), Qt::black);
    // Ending the painter completes the PDF in the buffer. Without it the bytes would be copied out
    // before the document's closing part is written.
    p.end();
    return data;
}

// Puts the attachment controller between doubles: the workspace records calls, the panels and the
// scanner give scripted answers, and time moves when a test advances the scheduler. The controller
// works on the selected entry, copies from `sources` or a scan into `folder`, and leaves the
// copy's path in the entry's "filePath".
class Attachments : public EntryFixture {
protected:
    Attachments()
    {
        // Makes the scheduler's time the clock, so the time stamps in file names and the delay of
        // the scan popover are exact.
        scheduler.installAsClock();
        services.workspace = &workspace;
        services.panels = &panels;
        folder = QDir(testsupport::home()).filePath(QStringLiteral("Documents/Belege"));
        // The clock starts at the same second for each test, so a copy left from an earlier one
        // would push the next to a name ending in "_1".
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        settings.setString(k("prefsDocPath"), folder);
        sources = QDir(testsupport::home()).filePath(QStringLiteral("Eingang"));
        QDir(sources).removeRecursively();
        QDir().mkpath(sources);
        // Made last, when the doubles are in the services and the folder setting is stored.
        attachments = std::make_unique<MyObjectDatei>(services, ctl, &scanner);
        attachments->awakeFromNib();
    }

    QString source(const QString& name, const QByteArray& bytes = "receipt")
    {
        return writeFile(QDir(sources).filePath(name), bytes);
    }
    QString copy(const QString& name) const { return QDir(folder).filePath(name); }
    QStringList folderFiles() const { return testsupport::filesIn(folder); }
    // Also selects the new entry, so later drops, choices and scans go to it until another one is
    // selected. An empty `receipt` stands for an entry without a receipt number.
    RecordPtr entryWithReceipt(const QString& receipt)
    {
        RecordPtr e = existingEntry(k("Bürobedarf"));
        e->setValue(k("misc1"), Value::string(receipt));
        select(e);
        return e;
    }
    // The full path of the copy, or an empty string while nothing is attached.
    QString fileOf(const RecordPtr& e) const { return e->text(k("filePath")); }

    RecordingWorkspace workspace;
    ScriptedPanels panels;
    ScriptedScanner scanner;
    QString folder, sources;
    std::unique_ptr<MyObjectDatei> attachments;
};

} // namespace

TEST(AttachmentNames, PatternsOfTheCopies)
{
    // The "/" of the receipt number is taken out, giving "R-122015"; left in, it would split the
    // name into a folder and a file.
    EXPECT_EQ(entryCopyName(k("R-12/2015"), k("/in/Invoice.pdf"), T), k("R-122015_Invoice_1434362400.pdf"));
    EXPECT_EQ(entryCopyName(QString(), k("/in/Invoice.pdf"), T), k("Invoice_1434362400.pdf"));
    // What follows the last dot is the extension, so "scan.2015" stays whole in front of the time
    // stamp.
    EXPECT_EQ(entryCopyName(QString(), k("/in/scan.2015.pdf"), T), k("scan.2015_1434362400.pdf"));
    // The dot before the extension is written even when there is no extension, hence the name
    // ending in a dot.
    EXPECT_EQ(entryCopyName(QString(), k("/in/README"), T), k("README_1434362400."));
    // A receipt number of slashes alone is not empty, so its separator "_" is still written
    // although nothing of the number remains. An empty number, as above, brings no separator.
    EXPECT_EQ(entryCopyName(k("//"), k("/in/a.txt"), T), k("_a_1434362400.txt"));
    // A scan's name puts the time first and has no place for a receipt number.
    EXPECT_EQ(timeStampedCopyName(T, k("/tmp/x/Scan.pdf")), k("1434362400_Scan.pdf"));
    // One "/" between folder and name, whatever the folder text ends in.
    EXPECT_EQ(joinFolder(k("/home/u/Documents/"), k("a.pdf")), k("/home/u/Documents/a.pdf"));
    EXPECT_EQ(joinFolder(k("/home/u/Documents"), k("a.pdf")), k("/home/u/Documents/a.pdf"));
    // The root folder is its own trailing slash and must not become "//a.pdf".
    EXPECT_EQ(joinFolder(k("/"), k("a.pdf")), k("/a.pdf"));
}

TEST(AttachmentNames, SizeTexts)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const qint64 KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB, TiB = GiB * KiB;
    // The edges are chosen on purpose. 1023 bytes stay bytes and 1024 become "1 KB". 1126 bytes
    // are 1.0996 KB yet show as "1 KB", while 10239 bytes, 9.999 KB, show as "10.0 KB". 1030000
    // bytes are 1005.86 KB, still below 1024, so the unit stays KB. A negative size counts as
    // zero.
    struct Case {
        qint64 bytes;
        const char* text;
    } const cases[] = {
        {0, "0 bytes"},        {1023, "1023 bytes"},        {1024, "1 KB"},      {1126, "1 KB"},
        {1536, "1.5 KB"},      {10239, "10.0 KB"},          {1030000, "1005.9 KB"}, {MiB, "1 MB"},
        {GiB, "1 GB"},         {3 * GiB, "3 GB"},           {TiB, "1 TB"},       {5 * TiB / 2, "2.5 TB"},
        {-5, "0 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachmentSizeText(c.bytes, english), k(c.text)) << c.bytes;
    EXPECT_EQ(attachmentSizeText(1536, german), k("1,5 KB"));
    // Below a kilobyte the unit is the user's word for bytes.
    EXPECT_EQ(attachmentSizeText(560, german, k("Bytes")), k("560 Bytes"));
    // This is the word the info panel's size text is built with, handed over as the third
    // argument.
    EXPECT_EQ(Localizer(Localizer::Language::German).text(k("bytes")), k("Bytes"));
}

TEST(AttachmentNames, DateTextsLongDateMediumTime)
{
    // Built in local time, so the expected clock time is the same in whatever time zone the test
    // runs.
    const QDateTime when(QDate(2015, 6, 15), QTime(16, 5, 9), Qt::LocalTime);
    EXPECT_EQ(attachmentDateText(when, QLocale(QLocale::German, QLocale::Germany)), k("Montag, 15. Juni 2015 16:05:09"));
    EXPECT_EQ(attachmentDateText(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              k("Monday, June 15, 2015 4:05:09 PM"));
    // An invalid date gives an empty text, which the info panel can show as it is.
    EXPECT_EQ(attachmentDateText(QDateTime()), QString());
}

TEST_F(Attachments, DroppedFilesAreCopiedUnderTheirPatterns)
{
    const QString invoice = source(k("Invoice.pdf"), samplePdf());
    RecordPtr first = entryWithReceipt(k("R-12/2015"));
    // With three files dropped at once the first one is taken and the other two are ignored.
    attachments->viewReceivedDroppedFiles({invoice, source(k("other.pdf")), source(k("third.pdf"))});
    EXPECT_EQ(fileOf(first), copy(k("R-122015_Invoice_1434362400.pdf")));
    EXPECT_TRUE(QFile::exists(invoice)); // the user's file stays
    EXPECT_EQ(folderFiles(), QStringList{k("R-122015_Invoice_1434362400.pdf")}); // only the first of three

    // The same drop at the same second for a second entry gets a name of its own.
    RecordPtr second = entryWithReceipt(k("R-12/2015"));
    attachments->viewReceivedDroppedFiles({invoice});
    // The name is taken by the first entry's copy, so a counter goes in before the extension. The
    // first entry must still point to its own file.
    EXPECT_EQ(fileOf(second), copy(k("R-122015_Invoice_1434362400_1.pdf")));
    EXPECT_EQ(fileOf(first), copy(k("R-122015_Invoice_1434362400.pdf")));

    RecordPtr plain = entryWithReceipt(QString());
    attachments->viewReceivedDroppedFiles({invoice});
    EXPECT_EQ(fileOf(plain), copy(k("Invoice_1434362400.pdf")));
    // The same entry receives one file after another: its path moves on to the newest copy.
    attachments->viewReceivedDroppedFiles({source(k("scan.2015.pdf"))});
    EXPECT_EQ(fileOf(plain), copy(k("scan.2015_1434362400.pdf")));
    attachments->viewReceivedDroppedFiles({source(k("README"), "read me")});
    EXPECT_EQ(fileOf(plain), copy(k("README_1434362400.")));
    // Replacing leaves every earlier copy where it is.
    EXPECT_TRUE(QFile::exists(copy(k("Invoice_1434362400.pdf"))));
    EXPECT_TRUE(QFile::exists(copy(k("scan.2015_1434362400.pdf"))));
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(Attachments, AChosenFileIsNamedAsADrop)
{
    RecordPtr e = entryWithReceipt(k("R-12/2015"));
    // Queued answers are used up in order: the first selectFile() meets a cancel and must leave
    // the entry without a file, the second gets a path.
    panels.queueCancel();
    attachments->selectFile();
    EXPECT_EQ(fileOf(e), QString());
    panels.queuePath(source(k("Invoice.pdf")));
    attachments->selectFile();
    EXPECT_EQ(fileOf(e), copy(k("R-122015_Invoice_1434362400.pdf")));
    // Two panels were shown, the cancelled one and the answered one.
    ASSERT_EQ(panels.count(), 2);
    EXPECT_FALSE(panels.last().open.allowsMultiple);
    EXPECT_FALSE(panels.last().open.chooseDirectories);
    // The panel says what it is for, in the user's language.
    EXPECT_EQ(panels.last().open.title, L("Choose a Receipt"));
}

TEST_F(Attachments, NoEntrySelectedChangesNothingAndShowsNoAlert)
{
    // With an entry selected this missing folder would raise an alert. Getting none shows that the
    // selection is looked at before the folder.
    settings.setString(k("prefsDocPath"), QDir(folder).filePath(k("missing")));
    ctl.itemsController->setSelectedObjects({});
    attachments->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    panels.queuePath(source(k("Invoice.pdf")));
    attachments->selectFile();
    const QString scan = source(k("Scan.pdf"));
    attachments->didScanToUrl({scan, QString()});
    EXPECT_EQ(alerts.count(), 0);
    // The queued path stays unused, since no panel may open without an entry to attach to.
    EXPECT_EQ(panels.count(), 0);
    EXPECT_TRUE(QFile::exists(scan));
}

TEST_F(Attachments, AMissingFolderIsToldAndNothingCopied)
{
    RecordPtr e = entryWithReceipt(k("R-1"));
    // A path set beforehand makes an unwanted change visible; starting from an empty one, a
    // cleared field would go unnoticed.
    e->setValue(k("filePath"), Value::string(k("/earlier/copy.pdf")));
    // Three ways to have no usable folder: a path that does not exist, no setting at all, and a
    // path that leads to a plain file.
    for (const QString& bad : {QDir(folder).filePath(k("missing")), QString(), source(k("a-file-not-a-folder"))}) {
        settings.setString(k("prefsDocPath"), bad);
        alerts.clear();
        attachments->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, L("Error!"));
        EXPECT_EQ(alerts.last().message,
                  L("The path to the attchments provided in the Preferences is not accessible/writable."));
        // Escape must answer the alert through its first button.
        EXPECT_EQ(alerts.last().escapeButtonIndex(), 0);
        EXPECT_EQ(fileOf(e), k("/earlier/copy.pdf"));
        // The chooser tells it before any panel opens.
        attachments->selectFile();
        EXPECT_EQ(alerts.count(), 2);
        EXPECT_EQ(panels.count(), 0);
    }
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(Attachments, AFailedCopyIsReportedAndChangesNothing)
{
    RecordPtr e = entryWithReceipt(QString());
    e->setValue(k("filePath"), Value::string(k("/earlier/copy.pdf")));
    // A source that vanished before the copy.
    attachments->viewReceivedDroppedFiles({QDir(sources).filePath(k("gone.pdf"))});
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("The file could not be attached."));
    EXPECT_TRUE(alerts.last().message.contains(k("gone.pdf")));
    // The message is looked up by its key as written (with its typographic quotes), so it has its German text.
    const QString message = L("\u201C%1\u201D could not be copied into the attachments folder: %2");
    // The part of the message before "%1" is compared, because the file name and the reason are
    // filled in after it.
    EXPECT_TRUE(alerts.last().message.startsWith(message.left(message.indexOf(k("%1"))))) << alerts.last().message.toStdString();
    // The reason is looked up as well: a German message has no English reason in it.
    EXPECT_TRUE(alerts.last().message.contains(L("The file does not exist."))) << alerts.last().message.toStdString();
    EXPECT_EQ(fileOf(e), k("/earlier/copy.pdf"));

    // A copy the file system refuses (its name grows beyond 255 bytes): the
    // entry keeps its file and the scan stays where it is.
    alerts.clear();
    // The source name has 246 + 4 = 250 bytes and can be created. The scan's copy puts
    // "1434362400_" in front, 11 more, and 261 exceeds the limit of 255.
    const QString scan = source(QString(246, QLatin1Char('S')) + k(".pdf"), samplePdf());
    // Were the source not created, the copy would fail for a missing file and the name's length
    // would go untested.
    ASSERT_FALSE(scan.isEmpty());
    attachments->didScanToUrl({scan, QString()});
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("The file could not be attached."));
    EXPECT_EQ(fileOf(e), k("/earlier/copy.pdf"));
    EXPECT_TRUE(QFile::exists(scan));
    // The same for a dropped file with a long receipt number.
    e->setValue(k("misc1"), Value::string(QString(250, QLatin1Char('R'))));
    attachments->viewReceivedDroppedFiles({source(k("Invoice.pdf"))});
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(fileOf(e), k("/earlier/copy.pdf"));
    // Neither failed copy may leave an empty or partial file behind.
    EXPECT_TRUE(folderFiles().isEmpty());
}

TEST_F(Attachments, CopyNeverReplacesAndLeavesNothingWhenItFails)
{
    const QString src = source(k("Invoice.pdf"), "new bytes");
    // "Invoice.pdf" and "Invoice_1.pdf" are both taken, so the counter has to go on to
    // "Invoice_2.pdf" instead of stopping at its first try.
    writeFile(copy(k("Invoice_1.pdf")), "someone else's");
    writeFile(copy(k("Invoice.pdf")), "mine");
    const CopyOutcome out = copyIntoFolder(src, folder, k("Invoice.pdf"));
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_EQ(out.target, copy(k("Invoice_2.pdf")));
    QFile kept(copy(k("Invoice.pdf")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    // A name without extension and one ending in a dot.
    writeFile(copy(k("README_1434362400.")), "x");
    // The counter goes in front of the last dot, even when nothing follows that dot; a name
    // without a dot gets it at the end.
    EXPECT_EQ(freeTarget(folder, k("README_1434362400.")), copy(k("README_1434362400_1.")));
    writeFile(copy(k("NOTES")), "x");
    EXPECT_EQ(freeTarget(folder, k("NOTES")), copy(k("NOTES_1")));

    // A folder is copied with its contents, under a free name too.
    writeFile(QDir(sources).filePath(k("Belegordner/a.txt")), "a");
    writeFile(QDir(sources).filePath(k("Belegordner/sub/b.txt")), "b");
    const CopyOutcome dir = copyIntoFolder(QDir(sources).filePath(k("Belegordner")), folder, k("Belegordner"));
    ASSERT_TRUE(dir.ok()) << dir.error.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir.target).filePath(k("sub/b.txt"))));

    // The two failing copies below, one without a source and one without a target folder, must
    // leave the folder's entries exactly as they are here.
    const QStringList before = testsupport::entriesIn(folder);
    EXPECT_FALSE(copyIntoFolder(QDir(sources).filePath(k("nothing")), folder, k("x.pdf")).ok());
    EXPECT_FALSE(copyIntoFolder(src, QDir(folder).filePath(k("no-folder")), k("x.pdf")).ok());
    EXPECT_EQ(testsupport::entriesIn(folder), before);
}

TEST_F(Attachments, AFolderHoldingTheAttachmentsFolderIsRefusedBeforeAnythingIsCopied)
{
    // The attachments folder is ~/Documents/Belege.
    writeFile(QDir(testsupport::home()).filePath(k("Documents/Brief.txt")), "letter");
    // With a file already inside, an unwanted copy of the folder into itself would have something
    // to carry along, and the comparison of entries would show it.
    writeFile(copy(k("earlier_1434362400.pdf")), "earlier");
    const QString linkToDocuments = QDir(sources).filePath(k("Dokumente"));
    ASSERT_TRUE(QFile::link(QDir(testsupport::home()).filePath(k("Documents")), linkToDocuments));
    const QString documents = QDir(testsupport::home()).filePath(k("Documents"));
    const QStringList before = testsupport::entriesIn(folder);
    RecordPtr e = entryWithReceipt(QString());
    e->setValue(k("filePath"), Value::string(k("/earlier/copy.pdf")));
    // The same trap in four spellings: the parent folder, the attachments folder itself, its path
    // with a closing slash, and a link that leads to the parent. Comparing path texts would miss
    // the last one, so the link has to be resolved.
    for (const QString& dropped : {documents, folder, folder + k("/"), linkToDocuments}) {
        SCOPED_TRACE(dropped.toStdString());
        alerts.clear();
        attachments->viewReceivedDroppedFiles({dropped});
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, L("The file could not be attached."));
        EXPECT_EQ(alerts.last().message,
                  L("The folder \u201C%1\u201D holds the attachments folder. A folder cannot be copied into itself.")
                      .arg(QFileInfo(dropped).fileName()));
        EXPECT_EQ(fileOf(e), k("/earlier/copy.pdf"));
        // Checked after each refusal: the decision must fall before a target folder is created.
        EXPECT_EQ(testsupport::entriesIn(folder), before);
        // copyIntoFolder() refuses by itself too, so the protection does not depend on the
        // controller asking first.
        EXPECT_FALSE(copyIntoFolder(dropped, folder, k("Documents")).ok());
    }
    // A folder beside it is copied.
    writeFile(QDir(sources).filePath(k("Belegordner/a.txt")), "a");
    attachments->viewReceivedDroppedFiles({QDir(sources).filePath(k("Belegordner"))});
    // A folder name has no extension here, so it gets the closing dot just like "README".
    EXPECT_EQ(fileOf(e), copy(k("Belegordner_1434362400.")));
    // The one alert is left from the loop's last pass; copying the neighbouring folder adds none.
    EXPECT_EQ(alerts.count(), 1);
}

// A link inside a dropped folder is carried over when it leads to a file within that folder, and
// then as a real file with the target's bytes. Other links are left out, so a copy can neither
// pull in outside files nor run in circles.
TEST_F(Attachments, AFolderCopyNeverFollowsALinkOutOfTheFolder)
{
    const QString dropped = QDir(sources).filePath(k("Belegordner"));
    writeFile(dropped + k("/a.txt"), "a");
    writeFile(dropped + k("/sub/b.txt"), "b");
    const QString outside = writeFile(QDir(testsupport::home()).filePath(k("private/secret.txt")), "secret");
    struct Link {
        const char* name;
        QString target;
        bool copied; // as a file holding the target's bytes
    };
    // The first two lead to files inside the folder, one by absolute path and one relative to the
    // link's own place. The others lead to an outside file, an outside folder, the parent, the
    // folder itself, the home folder from one level down, and a file that does not exist. "up" and
    // "self" would make a copy that follows them recurse.
    const Link links[] = {
        {"a-link.txt", dropped + k("/a.txt"), true},
        {"relative.txt", k("sub/b.txt"), true},
        {"secret.txt", outside, false},
        {"private", QFileInfo(outside).absolutePath(), false},
        {"up", k(".."), false},
        {"self", k("."), false},
        {"sub/home", testsupport::home(), false},
        {"broken.txt", dropped + k("/nothing.txt"), false},
    };
    for (const Link& l : links)
        ASSERT_TRUE(QFile::link(l.target, dropped + k("/") + k(l.name))) << l.name;

    const CopyOutcome out = copyIntoFolder(dropped, folder, k("Belegordner"));
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    QStringList inCopy;
    // Hidden and system entries are listed as well, because Qt counts broken links as system
    // entries and would otherwise keep quiet about one that was copied.
    QDirIterator it(out.target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        inCopy << QDir(out.target).relativeFilePath(it.next());
    // The iterator gives no fixed order, so the names are sorted before they are compared.
    inCopy.sort();
    EXPECT_EQ(inCopy, (QStringList{k("a-link.txt"), k("a.txt"), k("relative.txt"), k("sub"), k("sub/b.txt")}));
    QFile linked(out.target + k("/relative.txt"));
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_EQ(linked.readAll(), QByteArray("b"));
    // The copy must hold bytes of its own; a link would still depend on the user's folder.
    EXPECT_FALSE(QFileInfo(out.target + k("/a-link.txt")).isSymLink());
}

TEST_F(Attachments, InfoPanelStates)
{
    RecordPtr e = entryWithReceipt(QString());
    // No file: "dropIt", every text empty, no info button.
    EXPECT_EQ(attachments->info().state, AttachmentInfo::State::Empty);
    EXPECT_EQ(attachments->info().imageName, k("dropIt"));
    EXPECT_FALSE(attachments->infoButtonEnabled());

    const QString pdf = source(k("Invoice.pdf"), samplePdf());
    // Registered for the path of the future copy, because the panel describes the copy and not the
    // dropped original.
    workspace.setTypeDescription(copy(k("Invoice_1434362400.pdf")), k("PDF document"));
    attachments->viewReceivedDroppedFiles({pdf});
    const AttachmentInfo shown = attachments->info();
    EXPECT_EQ(shown.state, AttachmentInfo::State::File);
    EXPECT_EQ(shown.title, k("Invoice_1434362400"));
    EXPECT_EQ(shown.kind, k("PDF document"));
    // The original's size serves as the expected value, since a complete copy has the same number
    // of bytes.
    EXPECT_EQ(shown.size, attachmentSizeText(QFileInfo(pdf).size(), QLocale(), L("bytes")));
    EXPECT_FALSE(shown.modification.isEmpty());
    EXPECT_TRUE(attachments->infoButtonEnabled());
    // The thumbnail is the page: not blank, no larger than 512.
    ASSERT_FALSE(shown.image.isNull());
    EXPECT_LE(std::max(shown.image.width(), shown.image.height()), 512);
    // Looks at every fourth pixel in both directions for one darker than 64 of 255. The sample
    // page is white apart from its black block, so a hit proves that the page was drawn.
    bool dark = false;
    for (int y = 0; y < shown.image.height() && !dark; y += 4)
        for (int x = 0; x < shown.image.width() && !dark; x += 4)
            dark = qGray(shown.image.pixel(x, y)) < 64;
    EXPECT_TRUE(dark);

    // The copy deleted on disk: "No", "File is missing", four empty texts, the button on.
    QFile::remove(fileOf(e));
    // Making another entry selects it; going back to the first one makes the panel look at the
    // disk again and find the copy gone.
    RecordPtr other = entryWithReceipt(QString());
    select(e);
    const AttachmentInfo missing = attachments->info();
    EXPECT_EQ(missing.state, AttachmentInfo::State::Missing);
    EXPECT_EQ(missing.imageName, k("No"));
    EXPECT_EQ(missing.title, L("File is missing"));
    // Joined together, the four texts are empty exactly when each of them is.
    EXPECT_EQ(missing.kind + missing.size + missing.creation + missing.modification, QString());
    EXPECT_TRUE(attachments->infoButtonEnabled());

    // An empty selection leaves the panel as it was; the next entry refreshes it.
    ctl.itemsController->setSelectedObjects({});
    EXPECT_EQ(attachments->info(), missing);
    select(other);
    EXPECT_EQ(attachments->info().state, AttachmentInfo::State::Empty);
    EXPECT_FALSE(attachments->infoButtonEnabled());
}

TEST_F(Attachments, TextsTheFileGivesNoValueForAreEmpty)
{
    // A file with a kind and dates, then one the desktop cannot name: its kind
    // is "", never the earlier file's.
    RecordPtr e = entryWithReceipt(QString());
    workspace.setTypeDescription(copy(k("Invoice_1434362400.pdf")), k("PDF document"));
    attachments->viewReceivedDroppedFiles({source(k("Invoice.pdf"), samplePdf())});
    EXPECT_EQ(attachments->info().kind, k("PDF document"));
    // No description was registered for this copy, so the kind must come out empty and not keep
    // "PDF document" from the file before.
    attachments->viewReceivedDroppedFiles({source(k("blob.xyz"), "?")});
    EXPECT_EQ(fileOf(e), copy(k("blob_1434362400.xyz")));
    EXPECT_EQ(attachments->info().kind, QString());
    EXPECT_EQ(attachmentDateText(QDateTime()), QString());
}

TEST_F(Attachments, ImagesShowThemselvesAndUnreadableOnesTheCover)
{
    QImage photo(1200, 600, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString png = source(k("photo.png"), PNGRepresentation(photo));
    const ImageLibrary images(paths.resourcesFolder());
    const QImage thumb = attachmentThumbnail(png, 512, &workspace, &images);
    // The longer side is brought to 512 and the other follows: 1200 by 600 becomes 512 by 256.
    EXPECT_EQ(thumb.size(), QSize(512, 256));
    // A file that claims to be a PDF but is none: the cover at 512 by 512.
    const QImage cover = attachmentThumbnail(source(k("broken.pdf"), "%PDF-1.4 nonsense"), 512, &workspace, &images);
    EXPECT_EQ(cover.size(), QSize(512, 512));
    // The cover and the two pictures the info panel names for its empty and missing states must
    // exist in the resources folder.
    EXPECT_FALSE(images.image(k("coverImage")).isNull());
    EXPECT_FALSE(images.image(k("dropIt")).isNull());
    EXPECT_FALSE(images.image(k("No")).isNull());
}

TEST_F(Attachments, RevealAndOpenGoThroughTheWorkspace)
{
    attachments->revealFile();
    attachments->openFile();
    EXPECT_TRUE(workspace.calls().empty() || !selected());
    RecordPtr e = entryWithReceipt(QString());
    e->setValue(k("filePath"), Value::string(k("/docs/a.pdf")));
    attachments->revealFile();
    attachments->openFile();
    // The entry's path is handed over unchanged, once per call. The double records it, so no file
    // manager or viewer starts.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Reveal), QStringList{k("/docs/a.pdf")});
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenFile), QStringList{k("/docs/a.pdf")});
}

TEST_F(Attachments, ScanPopoverSpinnerThenDevicesThenAttach)
{
    scanner.devices = {{k("test:0"), k("first")}, {k("test:1"), k("second")}};
    RecordPtr e = entryWithReceipt(k("R-12/2015"));
    attachments->showScanner();
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Spinner);
    // The spinner still shows after 2.2 s, and 0.1 s later the devices do, which pins the delay
    // between those two times.
    scheduler.advance(2.2);
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Spinner);
    scheduler.advance(0.1);
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Devices);
    EXPECT_EQ(attachments->chosenDevice(), 1); // the one found last

    const QString scan = source(k("Scan.pdf"), samplePdf());
    // The double hands this out when scan() is called, so it has to be set before.
    scanner.nextScan = {scan, QString()};
    attachments->scan();
    // The scan goes to the chosen device, which was preset to the last one in the list.
    EXPECT_EQ(scanner.scannedDevices, QStringList{k("test:1")});
    // Stored as T_Scan.pdf whatever the receipt number (T: 2.3 s after the start);
    // the scan is gone, the popover closed.
    EXPECT_EQ(fileOf(e), copy(k("1434362402_Scan.pdf"))) << fileOf(e).toStdString();
    EXPECT_FALSE(QFile::exists(scan));
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Closed);
}

TEST_F(Attachments, AScanThatFailsOrCannotBeCopiedIsKept)
{
    RecordPtr e = entryWithReceipt(QString());
    // Reported with an error, or without a file: logged, nothing attached.
    attachments->didScanToUrl({QString(), k("Scanner jammed")});
    attachments->didScanToUrl({QString(), QString()});
    const QString scan = source(k("Scan.pdf"), samplePdf());
    attachments->didScanToUrl({scan, k("Cover open")});
    EXPECT_EQ(fileOf(e), QString());
    EXPECT_TRUE(QFile::exists(scan));
    EXPECT_TRUE(log.lines().join(k("\n")).contains(k("Scanner jammed")));
    EXPECT_EQ(alerts.count(), 0);

    // The folder missing: the alert, the scan stays, the popover stays open.
    scanner.devices = {{k("test:0"), QString()}};
    attachments->showScanner();
    scheduler.advance(2.3);
    // Changed while the popover is already open, so the failure comes at the copying and not
    // earlier.
    settings.setString(k("prefsDocPath"), QDir(folder).filePath(k("missing")));
    scanner.nextScan = {scan, QString()};
    attachments->scan();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(QFile::exists(scan));
    EXPECT_EQ(fileOf(e), QString());
    // With the popover still at its device list, the user can correct the folder and scan again.
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Devices);
}

TEST_F(Attachments, ARealScanWithSanesTestBackendIsAttachedAsOnePdfPage)
{
    if (QStandardPaths::findExecutable(k("scanimage")).isEmpty() || QStandardPaths::findExecutable(k("pdfinfo")).isEmpty())
        GTEST_SKIP() << "scanimage (sane-utils) or pdfinfo (poppler-utils) missing";
    QTemporaryDir dir;
    const QString config = dir.filePath(k("sane.d"));
    // This file lists the SANE backends to load. With "test" as its one entry, no real scanner is
    // searched for or moved.
    writeFile(QDir(config).filePath(k("dll.conf")), "test\n");
    SaneScanner sane(dir.filePath(k("Scans")));
    QStringList env = QProcess::systemEnvironment();
    env.append(k("SANE_CONFIG_DIR=") + config);
    sane.setEnvironment(env);
    // A second controller on the same entries, connected to the real scanner class; the fixture's
    // own controller keeps its double and is not asked to scan here.
    MyObjectDatei real(services, ctl, &sane);
    real.awakeFromNib();
    RecordPtr e = entryWithReceipt(k("R-7"));

    real.showScanner();
    scheduler.advance(2.3);
    // Two kinds of time are at work: the popover's delay runs on the manual clock, but scanimage
    // is a real process, so the event loop must run until its answer arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !real.devices().isEmpty(); }, 20000));
    EXPECT_EQ(real.scanPhase(), MyObjectDatei::ScanPhase::Devices);
    real.scan();
    // An alert ends the wait as well, so a failed scan shows up in the expectations at once and
    // not after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileOf(e).isEmpty() || alerts.count() > 0; }, 30000));
    EXPECT_EQ(fileOf(e), copy(k("1434362402_Scan.pdf"))); // 2.3 s after the start
    QProcess info;
    info.start(k("pdfinfo"), {fileOf(e)});
    ASSERT_TRUE(info.waitForFinished(20000));
    // Exactly one page: the line break after the digit keeps "10" and the like from matching.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(k("Pages:\\s+1\\n"))));
    // The scan was taken over: nothing is left in the scanner's folder.
    EXPECT_TRUE(testsupport::entriesIn(dir.filePath(k("Scans"))).isEmpty());
    EXPECT_EQ(real.scanPhase(), MyObjectDatei::ScanPhase::Closed);
}

TEST_F(Attachments, TheDropViewTakesLocalFilesOnly)
{
    MyViewDatei view;
    QStringList received;
    QObject::connect(&view, &MyViewDatei::receivedDroppedFiles, [&](const QStringList& p) { received = p; });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(k("/a/Invoice.pdf")), QUrl(k("https://example.org/x.pdf")),
                   QUrl::fromLocalFile(k("/a/b.pdf"))});
    // The web address is left out and the order of the local files is kept.
    EXPECT_EQ(droppedFilePaths(&files), (QStringList{k("/a/Invoice.pdf"), k("/a/b.pdf")}));
    QMimeData text;
    text.setText(k("hello"));
    EXPECT_TRUE(droppedFilePaths(&text).isEmpty());

    // The drag offers both copying and linking, and the view answers with the link action, so the
    // source is not asked to move its file.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::LinkAction);
    EXPECT_TRUE(view.highlighted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    // The highlight switched on by the entering drag has to go with the drop, or the view would
    // stay lit.
    EXPECT_FALSE(view.highlighted());
    EXPECT_EQ(received, (QStringList{k("/a/Invoice.pdf"), k("/a/b.pdf")}));

    QDragEnterEvent plain(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &plain);
    // A drag that carries text but no file is turned down on entering.
    EXPECT_FALSE(plain.isAccepted());
}

TEST_F(Attachments, TheEntryWindowShowsTheReceiptArea)
{
    ItemWindow window(controller.get());
    auto* view = new EntryAttachmentView(attachments.get());
    window.addAttachmentView(view);
    // The tests find widgets by object name, so renaming one in the view breaks them.
    auto* info = window.findChild<QPushButton*>(k("infoButton"));
    ASSERT_NE(info, nullptr);
    RecordPtr e = entryWithReceipt(QString());
    EXPECT_FALSE(info->isEnabled());
    attachments->viewReceivedDroppedFiles({source(k("Invoice.pdf"), samplePdf())});
    // Nothing is refreshed by hand between the drop and these checks: the button, the picture and
    // both name labels must follow the controller by themselves.
    EXPECT_TRUE(info->isEnabled());
    EXPECT_FALSE(view->dropView()->image().isNull());
    EXPECT_EQ(view->findChild<QLabel*>(k("attachmentNameLabel"))->text(), k("Invoice_1434362400"));
    EXPECT_EQ(view->infoPanel()->findChild<QLabel*>(k("titleField"))->text(), k("Invoice_1434362400"));
}

// The plain thumbnail is scaled when its panel is first shown, then at once while it is shown;
// what it shows is the picture scaled to fit, as ever.
TEST_F(Attachments, TheInfoPanelsThumbnailIsMadeWhenThePanelIsShown)
{
    const ImageLibrary images(paths.resourcesFolder());
    AttachmentInfoPanel panel(nullptr, &images, 256);
    // Reads the label anew on each call and brings the picture to one pixel format, so that
    // comparing two images compares their pixels and not their storage. An empty label gives a
    // null image.
    const auto thumbnail = [&panel] {
        const QPixmap shown = panel.findChild<QLabel*>(k("imageViewBIG"))->pixmap();
        return shown.isNull() ? QImage() : shown.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    AttachmentInfo info;
    info.image = QImage(64, 32, QImage::Format_ARGB32);
    info.image.fill(Qt::blue);
    panel.showInfo(info);
    // While the panel is hidden, the picture is kept but not scaled.
    EXPECT_TRUE(thumbnail().isNull());
    panel.show();
    // The 64 by 32 picture grows by 4 to 256 by 128, yet the thumbnail measures the full 256 by
    // 256. That is why the colour is checked in the middle.
    ASSERT_EQ(thumbnail().size(), QSize(256, 256));
    EXPECT_EQ(thumbnail(), imageScaledToFitSize(info.image, QSize(256, 256)).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(thumbnail().pixelColor(128, 128), QColor(Qt::blue));

    info.image.fill(Qt::red);
    // The panel is open now, so the new picture must appear without another show().
    panel.showInfo(info);
    EXPECT_EQ(thumbnail().pixelColor(128, 128), QColor(Qt::red));
    info = AttachmentInfo();
    // Without a picture of its own the panel falls back on the bundled one of this name; with
    // neither, as in the last step, the label is cleared.
    info.imageName = k("dropIt");
    panel.showInfo(info);
    EXPECT_EQ(thumbnail(), imageScaledToFitSize(images.image(k("dropIt")), QSize(256, 256)).convertToFormat(QImage::Format_ARGB32));
    panel.showInfo(AttachmentInfo());
    EXPECT_TRUE(thumbnail().isNull());
}

TEST_F(Attachments, TheScanPopoverFollowsTheScan)
{
    EntryAttachmentView view(attachments.get());
    view.show();
    scanner.devices = {{k("test:0"), k("first")}};
    RecordPtr e = entryWithReceipt(QString());
    // Found once and used to the end, since the same button serves each opening of the popover.
    auto* start = view.scanView()->findChild<QPushButton*>(k("scanStartButton"));
    view.findChild<QPushButton*>(k("scanButton"))->click();
    EXPECT_TRUE(view.scanPopover()->isShown());
    // Asks whether the widget would show if the scan view did, which gives an answer regardless of
    // whether the view itself is on the screen.
    EXPECT_TRUE(view.scanView()->findChild<QWidget*>(k("scanSpinner"))->isVisibleTo(view.scanView()));
    EXPECT_FALSE(start->isVisibleTo(view.scanView()));
    scheduler.advance(2.3);
    EXPECT_TRUE(start->isVisibleTo(view.scanView()));
    EXPECT_TRUE(start->isEnabled());
    scanner.nextScan = {source(k("Scan.pdf"), samplePdf()), QString()};
    start->click();
    EXPECT_FALSE(fileOf(e).isEmpty());
    EXPECT_FALSE(view.scanPopover()->isShown());

    // Closed by a click elsewhere: the spinner step of that opening does nothing.
    view.findChild<QPushButton*>(k("scanButton"))->click();
    // The delayed step of this opening is still pending. When the clock passes it below, it must
    // find the popover closed and not bring the device list back.
    view.scanPopover()->close();
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Closed);
    scheduler.advance(2.3);
    EXPECT_EQ(attachments->scanPhase(), MyObjectDatei::ScanPhase::Closed);
    EXPECT_FALSE(view.scanPopover()->isShown());

    // No scanner found: the popover says so and offers no Scan.
    scanner.devices.clear();
    view.findChild<QPushButton*>(k("scanButton"))->click();
    scheduler.advance(2.3);
    EXPECT_TRUE(view.scanView()->findChild<QLabel*>(k("noScannerLabel"))->isVisibleTo(view.scanView()));
    EXPECT_FALSE(start->isEnabled());
}

// With SELVANO_SCREENSHOTS set to a folder, pictures of the entry window with
// its receipt, the info popover's view and the scan popover's view, in German and English.
TEST_F(Attachments, Pictures)
{
    const QString shots = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    QDir().mkpath(shots);
    const QString pdf = source(k("Rechnung.pdf"), samplePdf());
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? k("_de") : k("_en");
        Localizer real(language);
        // Dates, sizes and kinds in the language of the picture, as LANG gives them in the program.
        const QLocale before;
        QLocale::setDefault(language == Localizer::Language::German ? QLocale(QLocale::German, QLocale::Germany)
                                                                    : QLocale(QLocale::English, QLocale::UnitedStates));
        // Works on a copy of the services, so the fixture's own keep their doubles. The localizer
        // and the workspace it points to are declared before the controllers that use them and
        // therefore outlive them.
        Services s = services;
        s.localizer = &real;
        QtWorkspace desktop; // the kind of a file as the desktop names it
        s.workspace = &desktop;
        AddController add(s, ctl);
        add.awakeEntryEditor();
        scanner.devices = {{k("test:0"), k("Noname frontend-tester virtual device")}};
        MyObjectDatei controller(s, ctl, &scanner);
        controller.awakeFromNib();
        ItemWindow window(&add);
        auto* view = new EntryAttachmentView(&controller);
        window.addAttachmentView(view);
        RecordPtr e = entryWithReceipt(k("R-12/2015"));
        controller.viewReceivedDroppedFiles({pdf});
        window.adjustSize();
        window.show();
        // Lets pending layout and paint events run before the window is photographed.
        QCoreApplication::processEvents();
        window.grab().save(QDir(shots).filePath(k("attachment_entrywindow") + suffix + k(".png")));
        // The panel's parent is taken, so the picture shows the surrounding popover view and not
        // the bare panel.
        QWidget* info = view->infoPanel()->parentWidget();
        info->adjustSize();
        info->grab().save(QDir(shots).filePath(k("attachment_info") + suffix + k(".png")));
        // Deletes the copy to get the "missing" picture. It also frees the name, so the second
        // language's pass gets a copy without a counter.
        QFile::remove(fileOf(e));
        // Makes the controller read the file's state again without a change of selection.
        controller.changeProperties();
        info->grab().save(QDir(shots).filePath(k("attachment_missing") + suffix + k(".png")));
        controller.showScanner();
        view->scanView()->adjustSize();
        view->scanView()->grab().save(QDir(shots).filePath(k("attachment_scanspinner") + suffix + k(".png")));
        scheduler.advance(2.3);
        view->scanView()->adjustSize();
        view->scanView()->grab().save(QDir(shots).filePath(k("attachment_scan") + suffix + k(".png")));
        // Ends this opening of the scan popover before the next picture and the next language.
        controller.scanPopoverClosed();
        RecordPtr empty = entryWithReceipt(QString());
        window.grab().save(QDir(shots).filePath(k("attachment_empty") + suffix + k(".png")));
        window.hide();
        // `before` was filled with the default locale at the top of the pass. Restoring it keeps
        // the picture's language from leaking into tests that run later in the same process.
        QLocale::setDefault(before);
    }
}
