#pragma once
// The services a controller needs from the desktop: settings, the main loop,
// alerts and panels, the workspace, the clipboard, the log, notifications,
// localisation, folders and the network. Each has a Qt implementation for the program and a
// scripted double for the tests (platform/testing/); the composition root in
// app/ builds one set and hands the same Services to every controller.
namespace selvano {

class SettingsStore;      // platform/settings.h
class Scheduler;          // platform/mainloop.h
class NotificationCenter; // platform/mainloop.h
class AlertService;       // platform/alerts.h
class PanelService;       // platform/panels.h
class Workspace;          // platform/workspace.h
class Clipboard;          // platform/workspace.h
class Log;                // platform/log.h
class Localizer;          // platform/localization.h
class Paths;              // platform/paths.h
class NetworkService;     // platform/network.h

struct Services {
    SettingsStore* settings = nullptr;
    Scheduler* scheduler = nullptr;
    NotificationCenter* notifications = nullptr;
    AlertService* alerts = nullptr;
    PanelService* panels = nullptr;
    Workspace* workspace = nullptr;
    Clipboard* clipboard = nullptr;
    Log* log = nullptr;
    Localizer* localizer = nullptr;
    Paths* paths = nullptr;
    NetworkService* network = nullptr;
};

} // namespace selvano
