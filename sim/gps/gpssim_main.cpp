// gpssim: a simulated GPS sensor board on a pseudo-terminal, published in the
// registry store as a COM port for the GPS sensor editor.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "sim/console_input.h"
#include "sim/gps/gps_console.h"
#include "sim/gps/gps_simulator.h"

namespace {


// The knobs are held as ready console lines, which main runs before the sensor starts.
struct Options {
    std::string port = "COM1";
    std::string logPath;  // "" standard error, "-" none
    std::vector<std::string> knobs;
};

void PrintHelp(FILE* out) {
    fprintf(out,
            "Usage: gpssim [OPTION]...\n"
            "\n"
            "Simulates a GPS sensor board on a pseudo-terminal and publishes its path as\n"
            "the value COMn of the registry key HARDWARE\\DEVICEMAP\\SERIALCOMM, where the\n"
            "editor looks up its COM ports; the value is removed when the program ends\n"
            "(the quit command, SIGINT or SIGTERM). The sensor starts in NMEA mode at\n"
            "4800 bps, echoes the editor's sentences, answers its three queries, sends the\n"
            "enabled sentences every period, and treats bytes at another rate than its\n"
            "own as line noise (and sounds like garbage to an editor at another rate).\n"
            "\n"
            "  --port COMn        port name to publish (default COM1)\n"
            "  --log FILE         log every line received (rx) and sent (tx) to FILE\n"
            "                     (default standard error; \"-\" no log)\n"
            "  --help             this text\n"
            "Every console command that takes a value is also an option (--rate 9600,\n"
            "--drop-echoes 3); an on/off command as an option turns it on (--junk).\n"
            "\n"
            "Environment: KVRXTN_REGISTRY (registry store file).\n"
            "Commands on standard input, one per line, each answered by one line:\n%s",
            GpsConsoleHelp());
}

// Returns 0 to run, -1 once the help is printed, or 2 as the exit status for a bad option.
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Console knobs are tried first; i goes by address so that the helper can step over a
        // value it takes.
        const std::string knob = GpsConsoleLineOfOption(argc, argv, &i);
        if (!knob.empty()) {
            options->knobs.push_back(knob);
        } else if (arg == "--help") {
            PrintHelp(stdout);
            return -1;
        } else if (arg == "--port" && i + 1 < argc) {
            options->port = argv[++i];
        } else if (arg == "--log" && i + 1 < argc) {
            options->logPath = argv[++i];
        } else {
            // Also reached by --port or --log as the last argument, since both branches demand an
            // argument after them.
            fprintf(stderr, "gpssim: unknown or incomplete option %s (try --help)\n", arg.c_str());
            return 2;
        }
    }
    return 0;
}

// Runs the console until quit, a stop signal or the end of standard input
// (after which only a signal ends the program).
void RunConsole(GpsSimulator& simulator) {
    bool inputOpen = true;
    bool quit = false;
    std::string pending;
    const SimConsoleCommand run = [&](const std::string& line, bool* quitLine) {
        return simulator.Command(line, quitLine);
    };
    while (!SimStopRequested() && !quit) {
        // At the end of input the descriptor becomes -1, which poll ignores, so the loop merely
        // waits. Polling the ended input would return at once each time and keep the loop
        // spinning.
        pollfd input{inputOpen ? STDIN_FILENO : -1, POLLIN, 0};
        // The 200 ms limit bounds how long a stop request can go unnoticed.
        if (poll(&input, 1, 200) > 0) inputOpen = SimRunConsoleInput(pending, &quit, run);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    // The -1 of the help becomes exit status 0.
    if (parsed != 0) return parsed < 0 ? 0 : parsed;
    FILE* log = stderr;
    if (options.logPath == "-") {
        log = nullptr;
    } else if (!options.logPath.empty()) {
        // Append mode keeps the lines of earlier runs.
        log = fopen(options.logPath.c_str(), "a");
        if (log == nullptr) {
            fprintf(stderr, "gpssim: cannot open the log %s: %s\n", options.logPath.c_str(), strerror(errno));
            return 1;
        }
    }
    GpsSimulator simulator;
    // Run before Start, so the knobs are in force from the first round of the serving thread. Any
    // answer but "ok" counts as a refusal and ends the program before a port is published.
    for (const std::string& line : options.knobs) {
        const std::string answer = simulator.Command(line);
        if (answer != "ok") {
            fprintf(stderr, "gpssim: %s: %s\n", line.c_str(), answer.c_str());
            return 2;
        }
    }
    // Comes before Start publishes the port: a signal with its default action would kill the
    // process without running Stop, and the registry value would stay behind.
    SimInstallStopSignals();
    // Set before Start, so the file gets events from the first one the thread logs.
    simulator.SetLogFile(log);
    std::string error;
    if (!simulator.Start(options.port, &error)) {
        fprintf(stderr, "gpssim: %s\n", error.c_str());
        return 1;
    }
    printf("gpssim: %s is %s (registry store %s)\n", options.port.c_str(), simulator.DevicePath().c_str(),
           PlatformRegistryPath());
    // Standard output to a pipe is buffered, and a program waiting for this line would not see it
    // until exit.
    fflush(stdout);
    RunConsole(simulator);
    // Ends the serving thread, which writes to the log, before the log is closed below.
    simulator.Stop();
    if (log != nullptr && log != stderr) fclose(log);
    return 0;
}
