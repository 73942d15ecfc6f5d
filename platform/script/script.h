// The script bridge over LuaJIT: one engine state for the process, script classes holding a text
// compiled at their first instance, instances that each run in an environment of their own, and
// program objects published as script globals.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TLuaClass {
  public:
    // A class holding text; path names the text in the engine's messages (chunk name "@" + path),
    // so that they give the file and the line.
    static std::shared_ptr<TLuaClass> Create(std::string text, std::string_view path);
    ~TLuaClass();
    TLuaClass(const TLuaClass&) = delete;
    TLuaClass& operator=(const TLuaClass&) = delete;

    const std::string& Text() const { return text_; }
    const std::string& Path() const { return path_; }

    // The text of the last compile or run-time error. The bridge sets it and never clears it.
    static inline std::string ErrMsg;

  private:
    friend class TLuaObject;
    TLuaClass(std::string text, std::string_view path);
    // Compiles the text unless that has been done: false (ErrMsg set) when it does not compile.
    bool Compile();

    std::string text_;
    std::string path_;
    int chunkRef_; // the compiled chunk in the engine's registry, once compiled
};

// What a call gave back: nothing, a text, or a number, whose text is EngineNumberToChars of it
// when finite (platform/script/number_text.h).
enum class ScriptResult { Nothing, Text, Number };

class TLuaObject {
  public:
    // Compiles the class's text if needed and runs its top level once in a new environment that
    // holds "self" (the environment) and "super" (super's environment, or an empty table for a
    // null super). Null (ErrMsg set) when the text does not compile or the engine's memory runs
    // out before the top level runs. A run-time error of the top level sets ErrMsg and still
    // gives the instance. A finaliser's error met while compiling or making the environment is
    // reported as a run-time error, and that work is done all the same; one met by the top level
    // is the top level's error.
    static std::shared_ptr<TLuaObject> Create(const std::shared_ptr<TLuaClass>& cls,
                                              const TLuaObject* super);
    ~TLuaObject();
    TLuaObject(const TLuaObject&) = delete;
    TLuaObject& operator=(const TLuaObject&) = delete;

    // Calls the function under name (looked up in the environment, then in the shared globals)
    // with the texts as strings, in protected mode. Its first result as text: a number in the
    // engine's own form, a string unchanged; nothing for a missing function, nil or a value
    // without a text form. A run-time error, a finaliser's met during the call included, sets
    // ErrMsg and gives its text; when the engine ran out of memory, its garbage has been
    // collected by then.
    std::optional<std::string> Invoke(std::string_view name,
                                      std::span<const std::string_view> args);
    // The same into result, reusing its storage; false (result emptied) for nothing.
    bool Invoke(std::string_view name, std::span<const std::string_view> args, std::string& result);
    // The same, but a finite number comes back as the number, left to the caller to read or to
    // write as text; text views every other result, held by the engine until the next call into
    // the bridge.
    ScriptResult Invoke(std::string_view name, std::span<const std::string_view> args,
                        std::string_view& text, double& number);

  private:
    TLuaObject() = default;
    int envRef_;
};

// Binds name in the shared globals to the object: a full userdata holding a strong reference,
// so the object outlives its other owners while a script can still reach it. Its metatable is
// hidden from getmetatable. A finaliser's error met on the way is reported, and the work done
// all the same, here and in ScriptGlobalObject.
void SetScriptGlobal(std::shared_ptr<void> object, std::string_view name);
// The object that the global name holds through SetScriptGlobal; null when it holds none.
std::shared_ptr<void> ScriptGlobalObject(std::string_view name);

// The engine stack's depth between calls: every bridge call leaves it as it found it.
int ScriptStackDepth();
