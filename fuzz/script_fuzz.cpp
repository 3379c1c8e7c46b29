// The scripted driver's reader on any bytes: it gives steps whose every number is finite and in
// the range the steps document, or one printable line that says which step it could not read.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/options.h"
#include "app/scripted_driver.h"
#include "fuzz_check.h"
#include "kits/touch/touch_names.h"
#include "sdk/backend/message_file.h"

namespace {

using Step = app::ScriptedDriver::Step;

// A template, so that the pointer, axis and button name tables may each have a type of their own.
template <class Names>
bool Lists(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The checks before the switch hold for every kind of step; the switch adds what a single kind
// promises about its argument, number and value.
void CheckStep(const Step& step) {
    HUNT_FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0 &&
                        step.seconds <= static_cast<double>(app::kMaxSeconds),
                    "a wait is finite and in range");
    HUNT_FUZZ_CHECK(step.number >= 0, "a button's number counts from 1 (0: the topmost)");
    HUNT_FUZZ_CHECK(std::isfinite(step.value), "a held value is finite");
    switch (step.kind) {
        case Step::Kind::Press:
        case Step::Kind::Click:
            HUNT_FUZZ_CHECK(!step.argument.empty(), "a press names its operation");
            break;
        case Step::Kind::Hold:
        case Step::Kind::Release: {
            // A pointer name has to be among the axis names too, since the check below accepts
            // only axes and buttons.
            const bool pointer = Lists(touch_controls::kPointerAxisNames, step.argument);
            const bool axis = Lists(touch_controls::kAxisNames, step.argument);
            HUNT_FUZZ_CHECK(axis || Lists(touch_controls::kButtonNames, step.argument),
                            "a held control is one of the layer's");
            // The pointer list is asked first, because its names also count as axes and would
            // otherwise get the limit of 1. A plain axis held at -1 passes and at 1.5 fails; a
            // button's limit is 0, so it may carry no value at all.
            const float limit = pointer ? static_cast<float>(app::ScriptedDriver::kMaxPointerMotion)
                                        : (axis ? 1.0f : 0.0f);
            HUNT_FUZZ_CHECK(std::abs(step.value) <= limit, "a held value is in its range");
            break;
        }
        case Step::Kind::Push:
            // The argument is the message's own text, so it is put through the backend's reader
            // again here.
            HUNT_FUZZ_CHECK(local_backend::ReadMessage(step.argument).ok(),
                            "a push step carries a message that reads");
            break;
        case Step::Kind::Wait:
        case Step::Kind::Scene:
        case Step::Kind::Labels:
        case Step::Kind::Quit:
            HUNT_FUZZ_CHECK(step.number == 0 && step.value == 0, "no number where none is read");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // A new driver for each input, so no steps are left over from the one before.
    app::ScriptedDriver driver;
    const engine::Status parsed = driver.Parse(script);
    if (!parsed) {
        const std::string& error = parsed.error();
        HUNT_FUZZ_CHECK(!error.empty() && error.size() <= 700, "a failure says why, briefly");
        for (const char c : error) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and a
            // quoted UTF-8 step would fail as unprintable.
            HUNT_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                            "a failure is one printable line");
        }
        // Either wording will do: the first may stand anywhere in the line, the second only at its
        // start.
        HUNT_FUZZ_CHECK(error.find("in script: '") != std::string::npos ||
                            error.starts_with("unknown script step: '"),
                        "a failure quotes the step");
        return 0;
    }
    for (const Step& step : driver.steps()) CheckStep(step);
    return 0;
}
