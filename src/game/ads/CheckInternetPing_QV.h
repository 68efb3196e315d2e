#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/net/Ping.h"

namespace rs {

// The connectivity probe: one ping to a public DNS resolver, and "good enough" only when the
// reply came within the time budget and under 120 ms. One probe at a time through
// CheckInternetConnection; a request while one runs is dropped without a callback.
class CheckInternetPing_QV final : public Behaviour {
public:
    using Callback = std::function<void(bool success, std::shared_ptr<Ping> ping)>;
    static constexpr int replyThresholdMs = 120;

    static inline Ref<CheckInternetPing_QV> _instance;

    float timeOut = 1.0f;   // seconds of frame time a probe may wait
    float tempTime = 0;     // waited so far in the current probe
    bool busy = false;

    void Awake() override;

    void CheckInternetConnection(Callback callback);
    // Probes `ip` without looking at or setting busy.
    void CheckPing(std::string ip, Callback callback);
    Routine StartPing(std::string ip, Callback callback);
    void PingFinished(std::shared_ptr<Ping> ping, Callback callback);

    // The configured resolver address.
    static std::string ProbeTarget();

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
