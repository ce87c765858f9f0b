#pragma once
// The tax-adviser folder: one command fills "brevalo Annual Reports" on the
// desktop with the selected year's "Annual Report.csv" (Mac Roman) and
// "Annual Report.xml" (UTF-8), the four annual reports as PDF and a copy of
// every attached file in "Files", and offers it to the file manager or the
// mail program. The reports go through the annual reports' output chain
// (reports/annualreportchain.h); the annual-report window
// (reports/annualreportoutput.h) shows the folder's busy state.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>

#include <memory>

namespace selvano {

class AnnualReportChain;
class AnnualReportOutput;

class TaxAdviserFolder : public QObject {
    Q_OBJECT
public:
    // Reads the selected year and its tabs; the entry lists are written as the
    // year export writes them (the output chain's writers, else its own).
    TaxAdviserFolder(const Services& services, const SharedControllers& controllers, AnnualReportOutput& output,
                     QObject* parent = nullptr);
    ~TaxAdviserFolder() override; // a copy of attached files still running is stopped

    // The command (`steuerberaterButton`): checks, the patience alert, the
    // busy state, the folder cleared of the last run's PDFs and files, the
    // attached files copied on a thread of their own, the CSV, then step 1.
    // While the chain runs the command and the window's preview, print and
    // export beep and do nothing.
    void steuerberaterAction();
    // The report steps, each 3 s after the one before: remove the render
    // files, build the report, render 1 s later, copy the PDF 2 s later.
    void steuerberaterSelvano();
    void steuerberaterMonate();
    void steuerberaterSteuern();
    // Step 4 renders at once: copy 1 s later, the finish 2 s later; a failed
    // render ends the chain with "Mist!".
    void steuerberaterGewinne();
    // "PDFJournal.pdf" into the folder, replacing an older file.
    void steuerberaterCopySelvano();
    void steuerberaterCopyMonate();
    void steuerberaterCopySteuern();
    void steuerberaterCopyGewinne();
    // Once the attached files are copied (checked every 0.5 s): the XML, the
    // busy state ends, "Success!" with Reveal and the mail.
    void finishSteuerberater();
    // The year's entry-list CSV and XML, as the year export writes them.
    QString csvString() const;
    QString xmlString() const;
    // The folder on the desktop, ending in "/".
    QString taxAdviserFolder() const;
    bool taxAdviserRunning() const;
    // The program's web site, named in the mail's body.
    void setProgramSite(const QString& site) { m_programSite = site; }

private:
    struct AttachmentCopy;

    QString loc(const QString& key) const;
    QString loc(const char* key) const { return loc(QString::fromUtf8(key)); }
    int showAlert(const QString& title, const QString& message, const QStringList& buttons);
    // The background copy of the attached files into "Files" (started by the command).
    void copyFilesThreaded();
    void endTaxAdviserBusy();
    void taxAdviserReportStep(int tag, void (TaxAdviserFolder::*copy)(), void (TaxAdviserFolder::*next)());
    void copyIntoTaxAdviserFolder(const char* fileName);
    void clearTaxAdviserFolder();
    void stopAttachmentCopy();
    void sendTaxAdviserFolderByMail();

    Services m_s;
    SharedControllers m_ctl;
    AnnualReportOutput& m_output;
    AnnualReportChain& m_chain; // the output's
    std::shared_ptr<AttachmentCopy> m_attachmentCopy;
    QString m_programSite;
};

} // namespace selvano
