#pragma once
// How an editing run ended. Only the user's close is a cancel: a run that
// failed (no display, no window, a layer it cannot use, a script that failed
// or was refused) carries the reason, so that the host never takes it for one.

#include <string>
#include <utility>

namespace gw::editor {

class EditingOutcome {
public:
    enum class Kind { applied, closed, failed };

    static EditingOutcome applied() { return EditingOutcome(Kind::applied, {}); }
    static EditingOutcome closed() { return EditingOutcome(Kind::closed, {}); }
    static EditingOutcome failed(std::string reason) { return EditingOutcome(Kind::failed, std::move(reason)); }

    Kind kind() const { return kind_; }
    bool isFailure() const { return kind_ == Kind::failed; }
    // Why the run failed; empty otherwise.
    const std::string& reason() const { return reason_; }

private:
    EditingOutcome(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Kind kind_;
    std::string reason_;
};

}  // namespace gw::editor
