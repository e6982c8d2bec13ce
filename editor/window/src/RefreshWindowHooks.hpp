#pragma once
// What the editing commands, the preset store and an open all ask of the
// window: the progress indicator, the resource table and its selected row,
// the resource views and the origin of the capture area's overlays.

#include "glyphwright/editor/core/WindowRefresh.hpp"

namespace gw::editor {

class MainController;

class RefreshWindowHooks final : public WindowRefresh {
public:
    explicit RefreshWindowHooks(MainController& controller) : controller_(controller) {}

    void startProgress() override;
    void stopProgress() override;
    void reloadResourceTable() override;
    void redisplayResourceTable() override;
    void selectResourceTableRow(std::int32_t row) override;
    void refreshResourceViews() override;
    void setViewOrigin(platform::Point origin) override;

private:
    MainController& controller_;
};

}  // namespace gw::editor
