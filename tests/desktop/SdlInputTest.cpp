// SDL's events as the program reads them: SdlInput's translation of keys, typed text, buttons,
// motion, the wheel, window events and quit, fed through SDL's own queue with SDL_PushEvent. SDL
// runs on its dummy video driver, so no display is needed; the layout a key belongs to is the
// character its event carries, as SDL reports it from the active keyboard layout.
#include "desktop/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Keys.h"

namespace {

namespace vk = plat::vk;

class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Each test starts from an empty queue (SDL_Init queues events of its own).
    SdlInputTest() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode typed, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = typed;
        Push(e);
    }
    static void Down(SDL_Scancode scancode, SDL_Keycode typed, bool repeat = false) {
        Key(SDL_KEYDOWN, scancode, typed, repeat);
    }
    static void Up(SDL_Scancode scancode, SDL_Keycode typed) { Key(SDL_KEYUP, scancode, typed); }
    static void Tap(SDL_Scancode scancode, SDL_Keycode typed) {
        Down(scancode, typed);
        Up(scancode, typed);
    }
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        Push(e);
    }
    static void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    static void Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    // No window: the pointer is where SDL's events put it.
    plat::SdlInput input;
};

TEST_F(SdlInputTest, KeysReachTheProgramAsItsKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode typed;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 'a', vk::KeyA},           {SDL_SCANCODE_Z, 'z', vk::KeyZ},
        {SDL_SCANCODE_1, '1', vk::Key0 + 1},       {SDL_SCANCODE_0, '0', vk::Key0},
        {SDL_SCANCODE_F1, SDLK_F1, vk::F1},        {SDL_SCANCODE_F12, SDLK_F12, vk::F12},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, vk::Enter},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, vk::Enter},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, vk::Escape},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, vk::Backspace},
        {SDL_SCANCODE_TAB, SDLK_TAB, vk::Tab},     {SDL_SCANCODE_SPACE, ' ', vk::Space},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, vk::Left},  {SDL_SCANCODE_RIGHT, SDLK_RIGHT, vk::Right},
        {SDL_SCANCODE_UP, SDLK_UP, vk::Up},        {SDL_SCANCODE_DOWN, SDLK_DOWN, vk::Down},
        {SDL_SCANCODE_HOME, SDLK_HOME, vk::Home},  {SDL_SCANCODE_END, SDLK_END, vk::End},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, vk::Delete},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, vk::Insert},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, vk::PageUp},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, vk::PageDown},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, vk::Numpad0 + 5},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, vk::Add},
        {SDL_SCANCODE_MINUS, '-', vk::Minus},      {SDL_SCANCODE_PERIOD, '.', vk::Period},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, vk::LControl},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, vk::RControl},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, vk::LShift},
        {SDL_SCANCODE_RALT, SDLK_RALT, vk::RAlt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        Down(c.scancode, c.typed);
        input.Poll();
        EXPECT_EQ(input.KeyHit(c.code), 1);
        EXPECT_TRUE(input.KeyDown(c.code));
        Up(c.scancode, c.typed);
        input.Poll();
        EXPECT_FALSE(input.KeyDown(c.code));
        input.TakeKeyStrokes();
    }
}

TEST_F(SdlInputTest, ASideOfAModifierAlsoDrivesItsGenericCode) {
    Down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    input.Poll();
    EXPECT_TRUE(input.KeyDown(vk::Shift));
    EXPECT_TRUE(input.KeyDown(vk::RShift));
    EXPECT_FALSE(input.KeyDown(vk::LShift));
    EXPECT_EQ(input.KeyHit(vk::Shift), 1);
    // The kit is handed the generic code, as a Windows key message carries it.
    const std::vector<plat::KeyStroke> strokes = input.TakeKeyStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].vk, vk::Shift);
    Up(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    input.Poll();
    EXPECT_FALSE(input.KeyDown(vk::Shift));
}

// Letters go by the character the layout puts on the key; everything else by the key's place.
TEST_F(SdlInputTest, LettersFollowTheLayoutsCharacters) {
    struct Case {
        const char* layout;
        SDL_Scancode scancode;  // the key's place, named as on a US keyboard
        SDL_Keycode typed;      // what the layout makes it type
        int code;
    };
    const Case cases[] = {
        {"Dvorak: the key at US C types j", SDL_SCANCODE_C, 'j', 'J'},
        {"Dvorak: the key at US I types c", SDL_SCANCODE_I, 'c', vk::KeyC},
        {"AZERTY: the key at US Q types a", SDL_SCANCODE_Q, 'a', vk::KeyA},
        {"AZERTY: the key at US M types a comma", SDL_SCANCODE_M, ',', vk::Comma},
        {"Russian: the key at US C types a Cyrillic letter", SDL_SCANCODE_C, 0x0441, vk::KeyC},
        {"AZERTY: the digit row types signs, keeps its digits", SDL_SCANCODE_1, '&', vk::Key0 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Tap(c.scancode, c.typed);
        input.Poll();
        EXPECT_EQ(input.KeyHit(c.code), 1);
        for (int other = 'A'; other <= 'Z'; ++other) {
            if (other == c.code) continue;
            EXPECT_EQ(input.KeyHit(other), 0) << char(other);
        }
        input.Poll();
        input.TakeKeyStrokes();
    }
}

TEST_F(SdlInputTest, AReleaseLetsGoOfTheCodeItsPressTookWhenTheLayoutChangedMeanwhile) {
    Down(SDL_SCANCODE_C, 'c');
    input.Poll();
    ASSERT_TRUE(input.KeyDown(vk::KeyC));
    Up(SDL_SCANCODE_C, 'j');  // the layout switched to Dvorak while C was held
    input.Poll();
    EXPECT_FALSE(input.KeyDown(vk::KeyC));
    EXPECT_FALSE(input.KeyDown('J'));
    input.Poll();
    EXPECT_FALSE(input.KeyDown(vk::KeyC));
}

// A synthetic chord (xdotool key ctrl+c) brings all four events between two polls.
TEST_F(SdlInputTest, AControlChordWithinOnePollCounts) {
    Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    Tap(SDL_SCANCODE_C, 'c');
    Up(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    input.Poll();
    EXPECT_TRUE(input.KeyDown(vk::Control));
    EXPECT_TRUE(input.KeyDown(vk::KeyC));
    EXPECT_EQ(input.ControlKeyHit(vk::KeyC), 1);
    input.Poll();
    EXPECT_FALSE(input.KeyDown(vk::Control));
    EXPECT_EQ(input.ControlKeyHit(vk::KeyC), 0);
}

TEST_F(SdlInputTest, AControlChordHeldAcrossPollsCountsOnce) {
    Down(SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    input.Poll();
    Down(SDL_SCANCODE_V, 'v');
    input.Poll();
    Down(SDL_SCANCODE_V, 'v', /*repeat=*/true);
    Up(SDL_SCANCODE_V, 'v');
    Up(SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    input.Poll();
    EXPECT_EQ(input.ControlKeyHit(vk::KeyV), 1);
}

TEST_F(SdlInputTest, ALetterWithoutControlIsNoChordWhateverFollows) {
    // Control let go before the letter, all between two polls: Control reads as down in this
    // frame, but the letter was not pressed with it.
    Tap(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    Tap(SDL_SCANCODE_P, 'p');
    input.Poll();
    EXPECT_TRUE(input.KeyDown(vk::Control));
    EXPECT_EQ(input.ControlKeyHit(vk::KeyP), 0);
    // A p typed earlier never turns into Control+P when Control comes later.
    Tap(SDL_SCANCODE_P, 'p');
    input.Poll();
    Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    input.Poll();
    EXPECT_EQ(input.ControlKeyHit(vk::KeyP), 0);
}

TEST_F(SdlInputTest, AutoRepeatsReachTheKitButAreNoNewHits) {
    Down(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Down(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    Down(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    input.Poll();
    EXPECT_EQ(input.KeyHit(vk::Left), 1);
    const std::vector<plat::KeyStroke> strokes = input.TakeKeyStrokes();
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_FALSE(strokes[0].repeat);
    EXPECT_TRUE(strokes[1].repeat);
    EXPECT_TRUE(strokes[2].repeat);
    for (const plat::KeyStroke& s : strokes) EXPECT_EQ(s.vk, vk::Left);
}

TEST_F(SdlInputTest, TypedTextArrivesInOrderWithTheModifiersHeld) {
    Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Down(SDL_SCANCODE_9, '9');
    Text("(");
    Up(SDL_SCANCODE_9, '9');
    Up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Text("\xC3\xA4\xE2\x82\xAC");  // "ä€", as an input method hands over several characters
    input.Poll();
    const std::vector<plat::KeyStroke> strokes = input.TakeKeyStrokes();
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_EQ(strokes[0].kind, plat::KeyStroke::Press);
    EXPECT_EQ(strokes[0].vk, vk::Shift);
    EXPECT_EQ(strokes[1].kind, plat::KeyStroke::Press);
    EXPECT_EQ(strokes[1].vk, vk::Key9);
    EXPECT_TRUE(strokes[1].shift);
    EXPECT_EQ(strokes[2].kind, plat::KeyStroke::Text);
    EXPECT_EQ(strokes[2].text, "(");
    EXPECT_TRUE(strokes[2].shift);
    EXPECT_EQ(strokes[3].kind, plat::KeyStroke::Text);
    EXPECT_EQ(strokes[3].text, "\xC3\xA4\xE2\x82\xAC");
    EXPECT_FALSE(strokes[3].shift);
}

TEST_F(SdlInputTest, ButtonsAreNumberedAsTheProgramCountsThem) {
    struct Case {
        Uint8 sdl;
        int button;
    };
    // Right is 2 and middle 3 in the program, the other way round in SDL.
    const Case cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3},
                          {SDL_BUTTON_X1, 4},   {SDL_BUTTON_X2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Button(SDL_MOUSEBUTTONDOWN, c.sdl, 120 + c.button, 40);
        input.Poll();
        EXPECT_EQ(input.MouseHit(c.button), 1);
        EXPECT_TRUE(input.MouseDown(c.button));
        for (int other = 1; other <= 5; ++other) {
            if (other == c.button) continue;
            EXPECT_FALSE(input.MouseDown(other)) << other;
        }
        // The press is where the event says, even without a motion before it.
        EXPECT_EQ(input.MouseX(), 120 + c.button);
        EXPECT_EQ(input.MouseY(), 40);
        Button(SDL_MOUSEBUTTONUP, c.sdl, 300, 60);
        input.Poll();
        EXPECT_FALSE(input.MouseDown(c.button));
        EXPECT_EQ(input.MouseX(), 300);
        EXPECT_EQ(input.MouseY(), 60);
    }
}

TEST_F(SdlInputTest, AClickWithinOnePollReadsDownForOneFrame) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    input.Poll();
    EXPECT_TRUE(input.MouseDown(1));
    EXPECT_EQ(input.MouseHit(1), 1);
    input.Poll();
    EXPECT_FALSE(input.MouseDown(1));
}

TEST_F(SdlInputTest, ThePointerIsWhereTheLastMotionPutIt) {
    Motion(12, 34);
    Motion(987, 499);
    input.Poll();
    EXPECT_EQ(input.MouseX(), 987);
    EXPECT_EQ(input.MouseY(), 499);
    EXPECT_FALSE(input.Quiet());
    input.Poll();
    EXPECT_TRUE(input.Quiet());
    EXPECT_EQ(input.MouseX(), 987);
}

TEST_F(SdlInputTest, WheelNotchesAwayFromTheUserArePositive) {
    Wheel(2);
    Wheel(-1);
    input.Poll();
    EXPECT_EQ(input.MouseZSpeed(), 1);
    EXPECT_EQ(input.MouseZSpeed(), 0);  // reading takes them
    // A wheel whose direction the system flips reports its notches the other way round.
    Wheel(3, SDL_MOUSEWHEEL_FLIPPED);
    input.Poll();
    EXPECT_EQ(input.MouseZSpeed(), -3);
    EXPECT_EQ(input.MouseZ(), -2);
}

TEST_F(SdlInputTest, ClosingTheWindowAndQuittingAskToEnd) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "SDL_QUIT" : "SDL_WINDOWEVENT_CLOSE");
        input.Poll();
        EXPECT_FALSE(input.AppTerminate());
        if (quit) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            Push(e);
        } else {
            Window(SDL_WINDOWEVENT_CLOSE);
        }
        input.Poll();
        EXPECT_FALSE(input.Quiet());
        EXPECT_TRUE(input.AppTerminate());
        EXPECT_FALSE(input.AppTerminate());  // reading resets
    }
}

// A dialog takes the keyboard: the releases made there never come, so nothing may stay held.
TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverythingHeld) {
    Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    input.Poll();
    ASSERT_TRUE(input.KeyDown(vk::Control));
    ASSERT_TRUE(input.MouseDown(1));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    input.Poll();
    EXPECT_FALSE(input.KeyDown(vk::Control));
    EXPECT_FALSE(input.MouseDown(1));
    // A letter pressed after the focus came back is no Control chord.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Tap(SDL_SCANCODE_P, 'p');
    input.Poll();
    EXPECT_EQ(input.ControlKeyHit(vk::KeyP), 0);
}

TEST_F(SdlInputTest, OtherWindowEventsAreNoInput) {
    input.Poll();
    for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED,
                        SDL_WINDOWEVENT_ENTER}) {
        Window(event);
        input.Poll();
        EXPECT_TRUE(input.Quiet()) << int(event);
        EXPECT_FALSE(input.AppTerminate());
    }
    EXPECT_TRUE(input.TakeKeyStrokes().empty());
}

}  // namespace
