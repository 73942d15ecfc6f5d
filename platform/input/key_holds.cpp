// The fresh presses among the key events, as the table in key_holds.h says.
#include "platform/input/key_holds.h"

void KeyHolds::Forget(const KeysDown& down) {
    askable_ = down.has_value();
    if (!down) {
        for (auto& [key, hold] : held_)
            hold = Hold::Blind;
        blind_ = static_cast<int>(held_.size());
        return;
    }
    held_.clear();
    for (const int key : *down)
        held_.emplace(key, Hold::Blind);
    blind_ = static_cast<int>(held_.size());
}

void KeyHolds::Recheck(const KeysDown& down) {
    if (!down)
        return;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second == Hold::Blind && !down->contains(it->first)) {
            --blind_;
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

bool KeyHolds::Press(int key, bool repeat) {
    const auto [found, added] = held_.try_emplace(key, Hold::Down);
    if (!added && found->second == Hold::Blind) {
        found->second = Hold::Down;
        --blind_;
    }
    return added && !repeat;
}

void KeyHolds::Release(int key) {
    const auto found = held_.find(key);
    if (found != held_.end() && found->second == Hold::Down)
        held_.erase(found);
}
