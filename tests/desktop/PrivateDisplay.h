#pragma once
// An X server of the test's own (Xvfb, as scripts/private-display.sh starts it for the scripts):
// DISPLAY points at it while it lives, so a window opened meanwhile is the test's alone and
// nothing of the user's session takes part.
//
// Usage: PrivateDisplay display; ASSERT_TRUE(display.Ready()) << display.Error(); ... open windows.
#include <sys/types.h>

#include <string>

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    pid_t server_ = -1;
    std::string error_;
};
