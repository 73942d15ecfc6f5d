// The keys down by keycode, as the X server's events tell them (see server_keys.h).
#include "platform/input/server_keys.h"

bool ServerKeys::Press(unsigned keycode) {
    if (keycode >= down_.size() || down_.test(keycode))
        return false;
    down_.set(keycode);
    return true;
}

void ServerKeys::Release(unsigned keycode) {
    if (keycode < down_.size())
        down_.reset(keycode);
}

void ServerKeys::KeyVector(std::span<const unsigned char, KeyVectorBytes> keys) {
    for (unsigned code = 0; code < down_.size(); ++code)
        down_.set(code, (keys[code / 8] >> (code % 8) & 1) != 0);
}
