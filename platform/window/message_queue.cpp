/*
 * Holds one thread's pending messages in four stores under one mutex: a first-in-first-out list of
 * posted messages, a step-keyed multimap of scripted ones, one quit code and one merged motion.
 * Each take is one pump step. It first moves the scripted messages that are due behind the posted
 * ones, then hands out a posted message, then the quit, then the motion.
 */
#include "platform/window/message_queue.h"

namespace plat::window {

void MessageQueue::post(const Message& message)
{
    std::lock_guard lock(mutex_);
    posted_.push_back(message);
}

void MessageQueue::post_quit(int exit_code)
{
    std::lock_guard lock(mutex_);
    // A second post_quit before the first is taken replaces the exit code, so only one WM_QUIT
    // comes out.
    quit_code_ = exit_code;
}

void MessageQueue::merge_motion(const Message& motion)
{
    std::lock_guard lock(mutex_);
    motion_ = motion;
}

void MessageQueue::script(uint64_t at_step, const Message& message)
{
    std::lock_guard lock(mutex_);
    scripted_.emplace(at_step, message);
}

bool MessageQueue::take(Message& out)
{
    std::lock_guard lock(mutex_);
    // The step is counted on every call, even one that returns nothing.
    const uint64_t step = steps_++;
    while (!scripted_.empty() && scripted_.begin()->first <= step) {
        posted_.push_back(scripted_.begin()->second);
        scripted_.erase(scripted_.begin());
    }
    if (!posted_.empty()) {
        out = posted_.front();
        posted_.pop_front();
        return true;
    }
    // The quit waits until the posted list is empty, including messages posted after post_quit.
    if (quit_code_) {
        out = Message { nullptr, WM_QUIT, static_cast<uintptr_t>(*quit_code_), 0 };
        quit_code_.reset();
        return true;
    }
    if (motion_) {
        out = *motion_;
        motion_.reset();
        return true;
    }
    return false;
}

uint64_t MessageQueue::steps() const
{
    std::lock_guard lock(mutex_);
    return steps_;
}

void MessageQueue::reset()
{
    std::lock_guard lock(mutex_);
    posted_.clear();
    scripted_.clear();
    quit_code_.reset();
    motion_.reset();
    steps_ = 0;
}

} // namespace plat::window
