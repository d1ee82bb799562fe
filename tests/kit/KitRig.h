#pragma once
// A kit context over the recording canvas, scripted input and fake clock, driven frame by frame
// the way the application drives it, and the helpers the kit tests share.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kit/Context.h"
#include "kit/Widgets.h"
#include "platform/Keys.h"
#include "support/Fakes.h"

namespace kittest {

// An event reduced to what the tests compare: the widget's name, the kind and the data.
struct Ev {
    std::string name;
    int id = 0;
    int data = 0;
    bool operator==(const Ev& o) const { return name == o.name && id == o.id && data == o.data; }
};

inline std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{" << e.name << ", " << e.id << ", " << e.data << "}";
}

class KitRig : public ::testing::Test {
protected:
    fake::RecordingCanvas canvas;
    fake::ScriptedInput input;
    fake::FakeClock clock;
    kit::Context kit{canvas, input, clock};
    std::vector<Ev> events;  // every event taken since the last TakeEvents

    // One frame as the application runs it: the input is polled, the kit refreshes, and the
    // events it raised are taken (the application takes them before the next Refresh).
    void Frame() {
        input.Poll();
        kit::Refresh();
        Drain();
    }
    void Drain() {
        while (auto e = kit::GetEvent()) events.push_back({e->gadget ? e->gadget->Name() : "", e->id, e->data});
    }
    std::vector<Ev> TakeEvents() {
        Drain();
        std::vector<Ev> out;
        out.swap(events);
        return out;
    }
    // The events of one kind only, in order.
    static std::vector<Ev> OfKind(const std::vector<Ev>& all, int id) {
        std::vector<Ev> out;
        for (const Ev& e : all)
            if (e.id == id) out.push_back(e);
        return out;
    }

    // Moves the pointer and lets a frame see it.
    void MoveTo(int x, int y) {
        input.MoveTo(x, y);
        Frame();
    }
    // Releases and runs the frame that sees it.
    void ButtonRelease(int button = 1) {
        input.ButtonUp(button);
        Frame();
    }
    void KeyRelease(int vk) {
        input.Release(vk);
        Frame();
    }
    // Press in one frame, then release, at one place.
    void ClickAt(int x, int y, int button = 1) {
        input.MoveTo(x, y);
        input.ButtonDown(button);
        Frame();
        ButtonRelease(button);
    }
    // The centre of a widget on the kit's screen.
    static int CentreX(const kit::Gadget* g) { return g->ScreenX() + g->Width() / 2; }
    static int CentreY(const kit::Gadget* g) { return g->ScreenY() + g->Height() / 2; }
    void ClickOn(const kit::Gadget* g, int button = 1) { ClickAt(CentreX(g), CentreY(g), button); }

    // A key typed as the platform reports it: the press and, for a character key, its text.
    void Key(int vk) {
        input.Tap(vk);
        Frame();
    }
    void TypeChar(int vk, const std::string& text) {
        input.Tap(vk);
        input.Type(text);
        Frame();
    }
    // A key pressed while a modifier is held.
    void Chord(int modifier, int vk, const std::string& text = "") {
        input.Press(modifier);
        input.Tap(vk);
        if (!text.empty()) input.Type(text);
        Frame();
        KeyRelease(modifier);
    }
};

}  // namespace kittest
