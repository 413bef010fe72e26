#pragma once
// The simulated board on a pseudo-terminal: the serial face runs on the master side in its own
// thread, and the slave side is a real tty that the program opens with its ordinary serial code.
#include "sim/SimBoard.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class SimSerialPty {
public:
    struct Options {
        int samplesPerSecond = 200;
        // Pause between the two writes of a cut frame, long enough for a reader that idles 10 ms
        // to see the halves in separate reads.
        int splitPauseMs = 20;
        // Hang up this long after the first start frame; negative: never by itself.
        int unplugAfterMs = -1;
    };

    SimSerialPty() = default;
    ~SimSerialPty();
    SimSerialPty(const SimSerialPty&) = delete;
    SimSerialPty& operator=(const SimSerialPty&) = delete;

    // Creates the pseudo-terminal and starts the board's thread; false (nothing running) when the
    // terminal cannot be made or the board is already started, or unplugged and not stopped since.
    bool Start(std::shared_ptr<SimBoard> board);
    bool Start(std::shared_ptr<SimBoard> board, Options options);
    // The slave's device name (/dev/pts/N); empty before Start.
    const std::string& SlavePath() const { return m_slavePath; }
    // Joins the thread and closes both sides.
    void Stop();
    // Closes the master side so that the slave hangs up, as a pulled USB adapter would. The board's
    // Unplugged fault does the same from any thread. The terminal's name stays taken until Stop:
    // opening it fails, as opening a pulled adapter's does, and no other terminal on the machine is
    // given it while the program may still try it.
    void Unplug();
    bool Running() const { return m_running; }

private:
    void Run(std::shared_ptr<SimBoard> board, Options options);
    // Ends the thread after a stop or an unplug was asked for, and closes the wake pipe.
    void EndThread();
    // The line's ends once the thread has ended; the master alone also from the thread, when the
    // board hangs up by itself.
    void CloseMaster();
    void CloseAll();
    void CloseWake();

    int m_master = -1;
    // Held open so the line stays up while the host closes and reopens it, and after a hang-up so
    // that the terminal's name stays taken.
    int m_slave = -1;
    int m_wake[2] = {-1, -1};  // a pipe whose reading end the thread waits on beside the line
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_unplugRequested{false};
    std::atomic<bool> m_running{false};
};
