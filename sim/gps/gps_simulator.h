// The simulated GPS sensor on a pseudo-terminal: the sensor model served on
// the master side by a thread of its own, the slave's path published as the
// value "COMn" of HARDWARE\DEVICEMAP\SERIALCOMM in the registry store while it
// runs. The simulator keeps a descriptor of its own on the slave, so that the
// editor can close and reopen the port, and reads the editor's rate from the
// slave's terminal settings. A hang-up closes the pseudo-terminal and removes
// the registry value: the port is gone, as an unplugged adapter.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/gps/gps_sensor_model.h"

class GpsSimulator {
public:
    GpsSimulator() = default;
    ~GpsSimulator();
    GpsSimulator(const GpsSimulator&) = delete;
    GpsSimulator& operator=(const GpsSimulator&) = delete;

    // Makes the pseudo-terminal, publishes it as portName ("COMn") and starts
    // serving; false with the reason in *error.
    bool Start(const std::string& portName, std::string* error);
    // Stops serving, removes the registry value and closes the pseudo-terminal.
    void Stop();

    const std::string& DevicePath() const { return slavePath_; }
    // Runs one console command (gps_console.h).
    std::string Command(const std::string& line, bool* quit = nullptr);
    // Every logged event so far ("rx <line>", "tx <line>", ...).
    std::vector<std::string> Log();
    // Also writes each event as a line to file (null: none).
    void SetLogFile(FILE* file);

private:
    void Serve();
    void Deliver(const std::vector<GpsWrite>& writes);
    void ClosePty();

    std::mutex mutex_;
    GpsSensorModel sensor_;
    std::vector<std::string> log_;
    FILE* logFile_ = nullptr;
    std::string portName_;
    std::string slavePath_;
    int master_ = -1;
    int slave_ = -1;  // our own descriptor: keeps the terminal and its settings alive
    int wakeFd_ = -1;
    bool stop_ = false;
    bool published_ = false;
    std::thread thread_;
};
