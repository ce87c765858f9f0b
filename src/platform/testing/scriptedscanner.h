#pragma once
// Test double of the scanner: answers from a script, at once or when the test says.
#include "platform/scanner.h"

#include <deque>

namespace selvano {

class ScriptedScanner : public ScannerService {
public:
    QList<ScannerDevice> devices;  // what findDevices answers
    ScanResult nextScan;           // what the next scan answers
    bool holdScans = false;        // keep scans waiting until finishScan()
    int findCalls = 0;
    QStringList scannedDevices;    // the devices of every scan asked for

    void findDevices(std::function<void(QList<ScannerDevice>)> found) override
    {
        ++findCalls;
        found(devices);
    }
    void scan(const QString& device, std::function<void(ScanResult)> done) override
    {
        scannedDevices.append(device);
        if (holdScans)
            m_waiting.push_back(std::move(done));
        else
            done(nextScan);
    }
    // Answers the oldest waiting scan with `result`; false when none waits.
    bool finishScan(const ScanResult& result)
    {
        if (m_waiting.empty())
            return false;
        auto done = std::move(m_waiting.front());
        m_waiting.pop_front();
        done(result);
        return true;
    }

private:
    std::deque<std::function<void(ScanResult)>> m_waiting;
};

} // namespace selvano
