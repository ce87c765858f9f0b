#pragma once
// Open and save panels. Each runs either application-modally (runOpen,
// runSave), holding the scheduler modal while it is up, or as a sheet on a
// window (beginOpen, beginSave) that hands its answer to a completion handler.
// The answer std::nullopt means the user cancelled; only an OK answer carries
// paths, and callers act on nothing else.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace selvano {

class Scheduler;

struct OpenPanelOptions {
    QString title;
    QStringList extensions;  // without dots ("csv", "CSV"); empty: any file
    bool chooseFiles = true;
    bool chooseDirectories = false; // folders only when chooseFiles is false
    bool allowsMultiple = false;
    QString directory;       // where the panel starts; empty: the home folder
    friend bool operator==(const OpenPanelOptions&, const OpenPanelOptions&) = default;
};

struct SavePanelOptions {
    QString title;
    QString proposedName;
    QString requiredExtension; // without dot; appended to the chosen name when missing
    bool canCreateDirectories = true;
    QString directory;         // where the panel starts; empty: the home folder
    friend bool operator==(const SavePanelOptions&, const SavePanelOptions&) = default;
};

// The path with ".ext" appended unless it already ends in it (in any case).
QString withRequiredExtension(const QString& path, const QString& extension);

class PanelService {
public:
    virtual ~PanelService() = default;
    virtual std::optional<QStringList> runOpen(const OpenPanelOptions& options) = 0;
    virtual void beginOpen(const OpenPanelOptions& options, QWidget* window,
                           std::function<void(std::optional<QStringList>)> done) = 0;
    virtual std::optional<QString> runSave(const SavePanelOptions& options) = 0;
    virtual void beginSave(const SavePanelOptions& options, QWidget* window,
                           std::function<void(std::optional<QString>)> done) = 0;
};

// Panels as QFileDialog. The save panel asks before replacing an existing file.
class QtPanelService : public PanelService {
public:
    explicit QtPanelService(Scheduler* scheduler);
    std::optional<QStringList> runOpen(const OpenPanelOptions& options) override;
    void beginOpen(const OpenPanelOptions& options, QWidget* window,
                   std::function<void(std::optional<QStringList>)> done) override;
    std::optional<QString> runSave(const SavePanelOptions& options) override;
    void beginSave(const SavePanelOptions& options, QWidget* window,
                   std::function<void(std::optional<QString>)> done) override;

    // The dialogs as configured for the options (exposed for tests).
    static void configureOpen(QFileDialog& dialog, const OpenPanelOptions& options);
    static void configureSave(QFileDialog& dialog, const SavePanelOptions& options);

private:
    Scheduler* m_scheduler;
};

} // namespace selvano
