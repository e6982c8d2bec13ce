#pragma once
// What an open asks of the window besides its WindowRefresh: the resource
// table and the rendering of the groups the reader filled.

#include "glyphwright/editor/core/SaveCommands.hpp"

namespace gw::editor {

class MainController;

class OpenWindowHooks final : public OpenHooks {
public:
    explicit OpenWindowHooks(MainController& controller) : controller_(controller) {}

    void resourceContentStructureChanged() override;
    void setResourceContent(BQResourceContent& group) override;
    void refreshAfterOpen() override;

private:
    MainController& controller_;
};

}  // namespace gw::editor
