// tSlider: a self-drawn horizontal slider whose value follows the held mouse through a one-pole
// smoother. The class is registered with the type registry, but the control panel uses the
// widget kit's sliders and nothing makes one.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class tSlider {
  public:
    tSlider() = default;
    tSlider(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::string name);
    virtual ~tSlider() = default;

    // 1 when x <= mx <= x + w and y <= my <= y + h, edges included.
    virtual std::int32_t MouseOver(float mx, float my);
    // While the mouse is over the slider and the left button is held: smooths the mouse's
    // position into val and writes val above the box in the current colour.
    virtual void Update(float mx, float my);
    // The box, its outline, the marker at val and the caption; leaves the colour green.
    virtual void Draw();

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    float val = 0.5f; // 0 at the left end, 1 at the right end
    std::string name;
    float fa = 0.5f; // weight of the previous smoothed value
    float fb = 0.5f; // weight of the new mouse position
    // The smoother starts from 0, not from val: the first update smooths from the left end.
    float fz = 0.0f;
};

// Gives an object of any slider class the set-up of the constructor with arguments.
void SetUpSlider(tSlider& slider, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 std::string name);

template <class T = tSlider>
requires std::derived_from<T, tSlider> std::shared_ptr<T>
CreateSlider(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::string name) {
    auto slider = std::make_shared<T>();
    SetUpSlider(*slider, x, y, w, h, std::move(name));
    return slider;
}
