// The pass-through unit behind the filter list's "Null" item.
#pragma once

#include "units/filter.h"

class tFilterNull : public tFilter {
  public:
    float Process(float x) override { return x; }
    std::shared_ptr<tFilter> Clone() const override { return std::make_shared<tFilterNull>(*this); }
};
