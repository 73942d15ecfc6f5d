// tLuaFilter: a filter unit whose Init and Process are the "init" and "process" of a script.
#pragma once

#include <memory>
#include <string>

#include "units/filter.h"

class TLuaClass;
class TLuaObject;

class tLuaFilter : public tFilter {
  public:
    // Ignores its arguments: the script's "init" gets the texts of G::SldVal[0] and [1] as they
    // stand. TLuaClass::ErrMsg is neither cleared nor read.
    void Init(float cutoff, float resonance) override;
    // The script's "process" of the sample's text; its error ends the program.
    float Process(float x) override;
    // Do nothing; nothing calls them.
    virtual void FFT2048(double* data);
    virtual void InvFFT2048(double* data);
    // A unit of the same path and script text with an instance of its own, whose top level has
    // run and whose Init has been called. Shares no script state with this one; not published.
    std::shared_ptr<tFilter> Clone() const override;

    std::shared_ptr<TLuaObject> instance; // null until the loader has run the script's "init"
    std::shared_ptr<TLuaClass> Class;     // holds the script's text
    std::string path;                     // as the loader was given it: "data\filter\..."
};
