#pragma once
// Checking for a newer version of the program: once a day at start-up when
// the user lets it, and whenever the user chooses "Check for Updates…".
//
// The update description is a property list on the maker's server: a
// dictionary with the offered version under `productVersion` (or `version`)
// and the product page under `productPageURL` (or `url`). Its address is the
// last line of the resource "MacPAD.url" (a line ending in "/" or "=" gets the
// bundle identifier and ".plist" added); without that resource it is the text
// UPDATE_PLIST_URL, a collective description holding one such dictionary per
// bundle identifier. Relative addresses are on the server of the network
// service (platform/network.h), which sends nothing to an address that is not
// secure.
//
// Every fetch is an asynchronous request answered on the main loop; notices
// are shown through the scheduler, so they wait while another modal window
// runs. A version other than the running one, higher or lower, brings the
// update notice (a withdrawn release can be replaced by an older one); blanks
// around versions are ignored and dotted numbers compare by their numbers
// ("4.0" is "4.0.0"). The download address is fixed: nothing the server sends
// is opened.
//
// Settings: WyUpdateChecker:CheckAtStartup (the start-up check on or off),
// WyUpdateChecker:LastCheckDate (when the last start-up check began, in
// seconds since 2001 as a real), LastCheckDate (when the last check of either
// kind began, a date) and firstUpdateCheck.
#include "platform/services.h"
#include "platform/value.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMainWindow;

namespace selvano {

class Localizer;

class WyUpdateChecker : public QObject {
    Q_OBJECT
public:
    // The checker's own string table.
    static constexpr const char* kTable = "WyUpdateChecker";
    static constexpr double kCheckInterval = 86400.0; // seconds between start-up checks

    // The optional resource naming the description's address.
    static inline const QString kAddressResource = QStringLiteral("MacPAD.url");
    static inline const QString kReleaseNotesPath = QStringLiteral("/macpad/brevaloPRO.txt");
    static inline const QString kDownloadPath = QStringLiteral("/downloads/brevaloPRO.zip");

    // The running program.
    static QString runningVersion();
    static QString bundleIdentifier();
    static QString displayName();

    // What a check found.
    struct Result {
        enum class Kind { UpToDate, Offered, Error };
        Kind kind = Kind::Error;
        QString version; // the offered version (Offered)
        QString pageUrl; // the description's product page, never opened
        QString reason;  // why it is an Error, for the log
        bool noServerAddress = false; // an Error because no server address is set (nothing was sent)
    };

    explicit WyUpdateChecker(const Services& services, QObject* parent = nullptr);
    ~WyUpdateChecker() override;

    // The preferences' check box that shows and changes the start-up setting.
    void setPrefsButton(QAbstractButton* button);
    QAbstractButton* prefsButton() const { return m_prefsButton; }

    // The start-up road: the first-start default, the question when the setting
    // is missing, the check box, and a check when the last one is more than a
    // day old.
    void awakeFromNib();
    // The menu command: a check whose every outcome is shown.
    void checkForUpdates();
    // The check box's action: its checked state becomes the setting.
    void takeBoolFromObject(QAbstractButton* sender);
    // Stores the setting, shows it in the check box and forgets the last
    // start-up check, so the next start with the setting on checks at once.
    void setCheckAtStartup(bool on);
    // The stored setting; on when it was never stored.
    bool checkAtStartup() const;

    // One check: fetches the description and shows what the road shows.
    void checkForUpdatesAndNotify(bool userAsked);
    // Fetches the description; `done` gets the dictionary, or none and why.
    void latestVersionsDictionary(std::function<void(std::optional<Dict>, QString)> done);
    // Shows the notice for a result: up to date, the error, or the update
    // notice (after fetching the release notes).
    void notifyAboutUpdateToNewVersion(const Result& result);

    // What a description means for the running version.
    static Result resultForDescription(const std::optional<Dict>& description, const QString& running);
    // Whether two version texts are the same, character for character: any
    // other text, higher or lower, is another version.
    static bool sameVersion(const QString& a, const QString& b);

    // Checks whose notice has not been closed yet (or whose silence not decided).
    int checksRunning() const { return m_running; }

signals:
    // A check has ended: its notice closed, or nothing to show.
    void checkFinished();

private:
    QString tableText(const char* key) const;
    QString text(const char* key) const;
    void log(const QString& line) const;
    void onMainLoop(std::function<void()> fn);
    void showUpdateNotice(const Result& result, const QString& notes, bool notesFetched);
    void finishOne();

    Services m_services;
    QPointer<QAbstractButton> m_prefsButton;
    int m_running = 0;
};

// Adds "Check for Updates…" (object name "checkForUpdatesAction") to the main
// window's Help menu, after the program's own links.
void installUpdateMenuItem(QMainWindow& window, WyUpdateChecker& checker, const Localizer* localizer);

} // namespace selvano
