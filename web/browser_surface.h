// SPDX-License-Identifier: GPL-3.0-or-later
// The window operations carried out on the page: the butterfly, the
// message box and the chart are elements of the document, the timer is the
// page's own setTimeout on absolute deadlines. What an event of the page
// changes is gathered here and reaches the page's script at the end of the
// event in one record (Module.page.news).
#pragma once

#include "form_surface.h"
#include "json_fields.h"
#include "practice_session.h"
#include "tick_schedule.h"
#include "window_on_show.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sommerfugl::web {

// Draws the window's pictures into the page a step at a time, each step
// short: the butterfly's four frames, then the room a part at a time,
// then the room's pixels a band of rows at a time.
// Returns whether steps remain. All come before the window is built.
bool drawPictureStep(int step);

// Builds the window on the page a step at a time, each step short: its
// words, size and blocks, then its controls a few at a time, from the table
// of controls. Returns whether steps remain. All come before the surface
// is made.
bool buildWindowStep(int step);

class BrowserSurface final : public FormSurface {
public:
    // Takes over the window that the page has built, in the state of the
    // table of controls.
    BrowserSurface();

    void setWindowTop(int twips) override;
    void setImageLeft(float twips) override;
    void setImageTop(float twips) override;
    void showFrame(Frame frame) override;
    void setCaption(Label label, std::string_view text) override;
    void setBackColour(Label label, Colour colour) override;
    void setTimerInterval(int milliseconds) override;
    void endProgram() override;

    // The time the current event arrived, on the page's monotonic clock.
    void setNow(TickSchedule::Time now) { now_ = now; }
    // A timer event: the tick runs between these two; the hold it may need
    // comes at the end of the event.
    void beginTick();
    void endTick();
    // After Start or a resume: when the next tick is due (negative: none).
    double nextDue() const;
    // The learner holds the flight and lets it go on. A question of
    // practice holds it as well, until it is answered; neither lets go of
    // the other's hold.
    void pause()
    {
        held_ = true;
        hold();
        held_ = paused(); // a flight that has stopped holds nothing
    }
    void resume()
    {
        held_ = false;
        hold();
    }
    bool paused() const { return schedule_.paused(); }
    // While practice's question is on show the flight holds and the chart
    // stays plain, the message box too: the learner says the case before
    // the lesson shows it. Takes effect at the end of the event.
    void setQuestion(bool asked) { question_ = asked; }
    // Start: nothing holds the flight.
    void letGo() { held_ = question_ = false; }
    // The learner goes to another sentence between these two: held, the
    // flight stays held; the sentence reaches the page again, to be heard
    // again, even where it is the one that was on show.
    void beginJump() { schedule_.beginJump(); }
    void endJump()
    {
        schedule_.endJump();
        onShow_.sayAgain();
    }
    // The learner came back to this sentence from an earlier session, for the page to say so.
    // Practice on or off as the round was, asking what it asked (the article or the case).
    void setResumed(int sentence, bool practiceOn, bool article)
    {
        resumed_ = sentence;
        resumedInPractice_ = practiceOn;
        resumedArticle_ = article;
    }
    // The written standard in force, for the page to hear at the end of the event.
    void setStandard(std::string_view code) { standard_ = code; }
    // The sentence the lesson has reached (between two, the one just gone;
    // 0 before the first, 16 at the farewell), for where the learner is:
    // in the record when it changes.
    void setReached(int sentence) { reached_ = sentence; }
    // The event is over: the chart's colours and the message box (with its
    // case, so that a screen reader hears a sentence and its case once),
    // the butterfly, practice's news and whatever else the event changed
    // reach the page in one record, with the place of the lesson (the
    // sentence on show, 0 between two, the farewell after the last) and the
    // next tick's deadline, which is returned too (negative: none); the
    // round as kept where it changed, and a first answer with the time the
    // learner took over it.
    double endEvent(int place, const practice::News& practice = {});
    bool ended() const { return ended_; }

private:
    void hold();
    void addColours(JsonFields& record);
    void addMessage(JsonFields& record, const practice::GappedSentence* gapped);

    // What the event changed, until the record goes.
    bool moved_ = true; // the butterfly's first place goes with the load's record
    std::optional<int> frame_;
    bool scrollToTop_ = false;
    bool endedNow_ = false;
    std::string standard_;
    int resumed_ = 0;
    bool resumedInPractice_ = false;
    bool resumedArticle_ = false;
    TickSchedule::Time askedAt_{}; // when the question on show was asked, for its answer's latency
    int reached_ = 0;
    int reachedSent_ = -1;

    TickSchedule schedule_;
    TickSchedule::Time now_{};
    bool ended_ = false;
    WindowOnShow onShow_;
    std::array<Colour, labelCount> shown_; // each label's colour as the page has it
    bool held_ = false;                    // by the learner
    bool question_ = false;                // by practice
};

} // namespace sommerfugl::web
