#pragma once
// Runs an editing run once the window is shown: the user's event loop, or a
// script that tests and automated runs give, which never waits for a user.

#include <functional>
#include <string>
#include <vector>

namespace gw::editor {

class MainController;

class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    // Returns once the window has closed (or the script is done).
    virtual void run(MainController& controller) = 0;
};

// A nested event loop that ends when the window closes.
class EventLoopWindowDriver : public WindowDriver {
public:
    void run(MainController& controller) override;
};

// Runs its steps one after the other, handling pending events after each;
// then, when the window is still open, closes it without applying.
class ScriptedWindowDriver : public WindowDriver {
public:
    using Step = std::function<void(MainController&)>;
    explicit ScriptedWindowDriver(std::vector<Step> steps = {}) : steps_(std::move(steps)) {}
    void run(MainController& controller) override;

    // A step that triggers the window's control for a command, as a click on
    // it would (the action or button whose "gwSelector" is `selector`).
    static Step trigger(std::string selector);

private:
    std::vector<Step> steps_;
};

// Triggers the control of a command by its selector; false when the window
// has no enabled control for it.
bool triggerCommand(MainController& controller, const std::string& selector);

}  // namespace gw::editor
