// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight.h"

#include "flight_paths.h"
#include "lesson_colours.h"
#include "lesson_moments.h"
#include "lesson_zones.h"
#include "shown_state.h"

namespace sommerfugl {

namespace {

// Table values are converted to float as they are, with no scaling.
constexpr float twips(int value) { return static_cast<float>(value); }

bool inWindow(const ReturnRule& rule, float left)
{
    // The window is half-open, [from, to). A from of noLowerBound drops the lower test.
    return (rule.from == noLowerBound || left >= twips(rule.from)) && left < twips(rule.to);
}

bool topTestHolds(const ReturnRule& rule, float top)
{
    switch (rule.test) {
    case TopTest::Below: return top < twips(rule.limit);
    case TopTest::Above: return top > twips(rule.limit);
    case TopTest::AtLeast: return top >= twips(rule.limit);
    case TopTest::Always: return true;
    }
    return false;
}

} // namespace

Flight::Flight(FormSurface& surface, RandomSource& random) : surface_(surface), random_(random) { }

// Puts the window, the image, the timer and every highlighted label back to their starting state,
// then sets the heading right.
void Flight::restart()
{
    surface_.setWindowTop(0);
    setTop(twips(startTop));
    state_.left = twips(startLeft);
    surface_.setImageLeft(state_.left);
    state_.tickInterval = normalTickInterval;
    surface_.setTimerInterval(state_.tickInterval);
    surface_.setCaption(Label::lblMelding, "");
    surface_.setBackColour(Label::lblMelding, clrNeutral);
    for (Label label : highlightSet)
        surface_.setBackColour(label, clrNeutral);
    state_.retning = retningHoyre;
}

void Flight::quit()
{
    // The state and the surface both get interval 0 before the program is ended.
    state_.tickInterval = 0;
    surface_.setTimerInterval(0);
    surface_.endProgram();
}

void Flight::tick()
{
    // When the heading is neither outbound nor return, the butterfly does not move and only the
    // lesson zones are checked.
    Heading heading = headingOf(state_.retning);
    if (heading == Heading::Outbound) {
        state_.left += twips(flightStep);
        surface_.setImageLeft(state_.left);
        applyOutboundHeights();
        showNextFrame(Frame::imgFly1, Frame::imgFly2);
        if (state_.left >= twips(turnLeft)) {
            state_.retning = retningVenstre;
            // After turning on this tick, the zones are checked as on the return, even though this
            // tick's move was outbound.
            heading = Heading::Return; // the lesson already sees the turn
        }
    } else if (heading == Heading::Return) {
        state_.left -= twips(flightStep);
        surface_.setImageLeft(state_.left);
        applyReturnHeights();
        showNextFrame(Frame::imgFly3, Frame::imgFly4);
    }
    applyLessonZones(heading);
}

void Flight::goToSentence(int number)
{
    // Clamped to 1..farewellNumber: 0 becomes 1, and anything past the farewell becomes
    // farewellNumber.
    number = number < 1 ? 1 : (number > farewellNumber ? farewellNumber : number);
    // Flown again from the program's start, unseen: a couple of thousand
    // ticks at most, with the program's own draws of chance.
    random_.rewind();
    // The unseen flight records every surface call into a ShownState. showOn then applies only the
    // final look, so the real window gets one update instead of one per tick.
    ShownState unseen;
    Flight ahead(unseen, random_);
    ahead.restart();
    for (long long tick = firstTickOf(number); tick > 0; --tick)
        ahead.tick();
    // The replayed state, wing phase and interval included, replaces this flight's state.
    state_ = ahead.state_;
    unseen.showOn(surface_);
}

void Flight::nextSentence() { goToSentence(sentenceAfter(lessonPlaceAt(placeOf(state_)))); }

void Flight::previousSentence() { goToSentence(sentenceBefore(lessonPlaceAt(placeOf(state_)))); }

void Flight::setTop(float top)
{
    state_.top = top;
    surface_.setImageTop(top);
}

float Flight::randomHeight(int base)
{
    // base + flutterSpan × r is computed in double and rounded to float once, so the result does
    // not depend on intermediate float rounding.
    const float r = random_.nextUniform();
    // The sum is rounded once, to single precision.
    return static_cast<float>(static_cast<double>(base) + static_cast<double>(flutterSpan) * static_cast<double>(r));
}

void Flight::showNextFrame(Frame whenSet, Frame whenClear)
{
    // The wing phase flips every frame: when it is set the first frame is shown, otherwise the
    // second.
    surface_.showFrame(state_.wingPhase ? whenSet : whenClear);
    state_.wingPhase = !state_.wingPhase;
}

void Flight::applyOutboundHeights()
{
    const float left = state_.left;
    // The climb: each ceiling in force may only lift the butterfly.
    for (const OutboundCeiling& row : outboundCeilings) {
        // Rows are applied in table order. A row applies once its minLeft is reached, and only
        // when the butterfly is lower than the row's ceiling (a larger top), so a row can only
        // lift it.
        if (state_.top > twips(row.ceiling) && left >= twips(row.minLeft))
            setTop(twips(row.ceiling));
    }
    // Just inside the room it levels off...
    if (state_.top > twips(outboundLevel) && left >= twips(outboundLevelFrom) && left < twips(outboundLevelTo))
        setTop(twips(outboundLevel));
    // ...until the cruise, which draws a fresh height on every tick.
    if (left >= twips(flutterFrom))
        setTop(randomHeight(cruiseBase));
}

void Flight::applyReturnHeights()
{
    const float left = state_.left;
    // The nudge needs top to equal nudgeExactTop exactly, which holds when that value came
    // straight from the table and not from a random draw.
    if (state_.top == twips(nudgeExactTop) && left >= twips(nudgeFrom) && left <= twips(nudgeTo))
        setTop(twips(nudgedTop));

    // Every matching rule is applied in table order, so a later rule can overwrite the top or
    // interval set by an earlier one on the same tick.
    for (const ReturnRule& rule : returnRules) {
        if (!inWindow(rule, left) || !topTestHolds(rule, state_.top))
            continue;
        // An Always rule draws a random height above its setTop. Every other rule sets setTop
        // exactly.
        setTop(rule.test == TopTest::Always ? randomHeight(rule.setTop) : twips(rule.setTop));
        // A rule carrying keepInterval leaves the timer as it is.
        if (rule.interval != keepInterval) {
            state_.tickInterval = rule.interval;
            surface_.setTimerInterval(rule.interval);
        }
    }
}

void Flight::applyLessonZones(Heading heading)
{
    const float left = state_.left;
    // Every zone is checked on every tick, so a later zone can overwrite a caption or colour set
    // by an earlier zone on the same tick.
    for (std::size_t i = 0; i < lessonZones.size(); ++i) {
        const LessonZone& zone = lessonZones[i];
        if (inShowWindow(i, heading, left)) {
            surface_.setCaption(Label::lblMelding, zone.sentence);
            surface_.setBackColour(Label::lblMelding, zone.colour);
            for (Label label : zone.lit)
                surface_.setBackColour(label, zone.colour);
        } else if (inClearWindow(i, heading, left)) {
            surface_.setCaption(Label::lblMelding, zone.clearCaption);
            surface_.setBackColour(Label::lblMelding, clrNeutral);
            for (Label label : zone.lit)
                surface_.setBackColour(label, clrNeutral);
        }
    }
}

} // namespace sommerfugl
