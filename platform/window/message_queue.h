#pragma once
#include "platform/window/messages.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace plat::window {

// The thread's message queue. Posted messages come out first in, first out; WM_QUIT once all
// that was posted before it is gone; the merged mouse motion last. Scripted messages join the
// posted ones when their step comes.
class MessageQueue {
public:
    void post(const Message& message);
    void post_quit(int exit_code);
    // Replaces any waiting motion: only the latest position matters.
    void merge_motion(const Message& motion);
    void script(uint64_t at_step, const Message& message);

    // One step of the pump: counts it and takes the next message, if any.
    bool take(Message& out);
    uint64_t steps() const;
    void reset();

private:
    mutable std::mutex mutex_;
    std::deque<Message> posted_;
    std::multimap<uint64_t, Message> scripted_;
    std::optional<int> quit_code_;
    std::optional<Message> motion_;
    uint64_t steps_ = 0;
};

} // namespace plat::window
