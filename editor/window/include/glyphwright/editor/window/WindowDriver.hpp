#pragma once
// Runs an editing run once the window is shown: the user's event loop, or a
// script that tests and automated runs give, which never waits for a user.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "glyphwright/editor/window/EditingOutcome.hpp"

namespace gw::editor {

class MainController;

class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    // Returns once the window has closed (or the script is done): applied or
    // closed as the window's apply code says, or failed when the driver could
    // not carry out what it was given.
    virtual EditingOutcome run(MainController& controller) = 0;
};

// A nested event loop that ends when the window closes.
class EventLoopWindowDriver : public WindowDriver {
public:
    EditingOutcome run(MainController& controller) override;
};

// Runs its steps one after the other, handling pending events after each;
// then, when the window is still open, closes it without applying.
//
// A script has no user: a panel or sheet that opens during a step is closed
// as its close button would close it (which cancels it), and the run fails;
// so does a step that asks the window to close (an apply, a close) when an
// alert's default answer keeps it open.
// A command that the window does not have fails the run before any step; one
// that is disabled, or comes after the window has closed, fails it there.
// Each failure says why on the console, and the steps after it do not run.
class ScriptedWindowDriver : public WindowDriver {
public:
    // A command by its selector, triggered as a click on its control would.
    struct Command {
        std::string selector;
    };
    // Code run on the controller (tests), or a command.
    using Step = std::variant<std::function<void(MainController&)>, Command>;

    explicit ScriptedWindowDriver(std::vector<Step> steps = {}) : steps_(std::move(steps)) {}
    EditingOutcome run(MainController& controller) override;

    static Step trigger(std::string selector) { return Command{std::move(selector)}; }

private:
    std::vector<Step> steps_;
};

enum class CommandResult {
    triggered,
    unknown,   // the controller has no such command, or no control of the window sends it
    disabled,  // every control that sends it is disabled
};

// Triggers the control of a command by its selector: the first enabled
// action, else button, else pop-up whose "gwSelector" it is.
CommandResult triggerCommand(MainController& controller, const std::string& selector);

}  // namespace gw::editor
