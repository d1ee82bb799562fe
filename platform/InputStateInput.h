#pragma once
// plat::Input answered from an InputState: the queries every polled input shares, written once.
// A subclass feeds the state with its events and ends each Poll with state_.EndOfEvents().
#include <vector>

#include "platform/Input.h"
#include "platform/InputState.h"

namespace plat {

class InputStateInput : public Input {
public:
    int KeyHit(int vk) override { return state_.KeyHit(vk); }
    int ControlKeyHit(int vk) override { return state_.ControlKeyHit(vk); }
    bool KeyDown(int vk) override { return state_.KeyDown(vk); }
    int MouseX() override { return state_.MouseX(); }
    int MouseY() override { return state_.MouseY(); }
    int MouseHit(int button) override { return state_.MouseHit(button); }
    bool MouseDown(int button) override { return state_.MouseDown(button); }
    int MouseZSpeed() override { return state_.MouseZSpeed(); }
    int MouseZ() override { return state_.MouseZ(); }
    bool AppTerminate() override { return state_.AppTerminate(); }
    std::vector<KeyStroke> TakeKeyStrokes() override { return state_.TakeKeyStrokes(); }
    bool Quiet() override { return state_.Quiet(); }

protected:
    InputState state_;
};

}  // namespace plat
