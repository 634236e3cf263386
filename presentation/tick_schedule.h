// SPDX-License-Identifier: GPL-3.0-or-later
// When each tick of the flight is due. Tick k is due at the sum of the
// periods in force since Start, measured on a monotonic clock, so neither
// the time a tick takes nor a change of period moves the ticks after it.
// Pure arithmetic on the times it is given: it reads no clock itself.
#pragma once

#include <chrono>

namespace sommerfugl {

class TickSchedule {
public:
    using Time = std::chrono::nanoseconds; // on a monotonic clock
    using Period = std::chrono::milliseconds;

    // Start (or Start again): the first tick is due one period from now.
    void start(Time now, Period period)
    {
        period_ = period;
        due_ = now + period;
        running_ = period.count() > 0;
        paused_ = false;
    }

    // The period for the ticks after the current one; zero stops the ticks.
    void setPeriod(Period period)
    {
        running_ = period.count() > 0;
        if (running_)
            period_ = period;
    }

    // The flight asks for a period. Within a tick (between fired() and
    // ticked()) the pace changes from the following tick on; at any other
    // time it is Start, and the schedule begins again from now.
    void setInterval(Time now, Period period)
    {
        if (inTick_)
            setPeriod(period);
        else
            start(now, period);
    }

    void stop()
    {
        running_ = false;
        paused_ = false;
    }

    // A learner holds the flight to read, or a teacher to talk about the
    // sentence: no tick comes until resume(), and then the next one comes
    // after the time that was left of its period, so no tick is lost,
    // doubled or bunched, and the pace in force (the landing's, say) holds.
    // Holding a stopped flight, or holding it twice, changes nothing.
    void pause(Time now)
    {
        if (!running_ || inTick_)
            return;
        remaining_ = due_ > now ? due_ - now : Time{};
        if (remaining_ > period_)
            remaining_ = period_;
        running_ = false;
        paused_ = true;
    }

    void resume(Time now)
    {
        if (!paused_)
            return;
        paused_ = false;
        running_ = true;
        due_ = now + remaining_;
    }

    // The learner goes to another sentence, between these two. The flight
    // asks for the pace of the moment it goes to, as at Start, so the first
    // tick there comes a whole period after the jump; a held flight stays
    // held there, with the whole period to come when it goes on.
    void beginJump() { heldAtJump_ = paused_; }
    void endJump()
    {
        if (heldAtJump_ && running_) {
            remaining_ = period_;
            running_ = false;
            paused_ = true;
        }
        heldAtJump_ = false;
    }

    bool paused() const { return paused_; }
    // Ticks are coming: started, not stopped and not held.
    bool running() const { return running_; }
    bool inTick() const { return inTick_; }
    Time due() const { return due_; }
    Period period() const { return period_; }

    // The timer has fired for the tick that is due. A program that has
    // fallen behind by more than a period (a suspended laptop, a stalled
    // desktop) does not race through the missed ticks: this tick counts as
    // on time and the flight carries on from now at the normal pace.
    void fired(Time now)
    {
        inTick_ = true;
        if (now - due_ > period_)
            due_ = now;
    }

    // The tick has run (and may have changed the period): the next one is
    // due one period after this one was.
    void ticked()
    {
        inTick_ = false;
        if (running_)
            due_ += period_;
    }

private:
    Time due_{};
    Period period_{};
    Time remaining_{}; // of the current period, while held
    bool running_ = false;
    bool paused_ = false;
    bool inTick_ = false;
    bool heldAtJump_ = false;
};

} // namespace sommerfugl
