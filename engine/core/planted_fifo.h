#pragma once

// Shared by the readers' tests: a FIFO planted where a file is expected. A reader that opens it
// the blocking way would wait for a writer for ever; after a grace period the watch opens the
// write end itself so the test ends, and remembers that it had to.

#include <atomic>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace filetest {

class PlantedFifo {
public:
    explicit PlantedFifo(std::string path)
        : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        watch_ = std::thread([this] {
            // About three seconds, in steps of ten milliseconds.
            for (int step = 0; step < 300 && !done_; ++step)
                ::usleep(10000);
            if (done_)
                return;
            // A reader stuck in open() is let go: the write end opens and closes at once.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                hung_ = true;
                ::close(fd);
            }
        });
    }
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;
    ~PlantedFifo()
    {
        Finish();
        ::unlink(path_.c_str());
    }

    bool Made() const { return made_; }

    // Stops the watch; true when a reader had hung on the FIFO until the watch let it go.
    bool Finish()
    {
        done_ = true;
        if (watch_.joinable())
            watch_.join();
        return hung_;
    }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_ { false };
    std::atomic<bool> hung_ { false };
    std::thread watch_;
};

} // namespace filetest
