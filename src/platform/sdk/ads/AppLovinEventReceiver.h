#pragma once

#include <string>

namespace rs {

// What the AppLovin SDK calls, by the listener object's name, with each event's text. A
// component of that object implements it.
class AppLovinEventReceiver {
public:
    virtual ~AppLovinEventReceiver() = default;
    virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

} // namespace rs
