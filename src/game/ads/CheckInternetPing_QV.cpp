#include "game/ads/CheckInternetPing_QV.h"

#include <exception>

#include "platform/app/AppConfig.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

void CheckInternetPing_QV::Awake() {
    if (!_instance) _instance = this;
}

std::string CheckInternetPing_QV::ProbeTarget() { return AppConfig::GetString("probeTarget"); }

void CheckInternetPing_QV::CheckInternetConnection(Callback callback) {
    if (busy) return;
    busy = true;
    StartCoroutine(StartPing(ProbeTarget(), std::move(callback)));
}

void CheckInternetPing_QV::CheckPing(std::string ip, Callback callback) {
    StartCoroutine(StartPing(std::move(ip), std::move(callback)));
}

Routine CheckInternetPing_QV::StartPing(std::string ip, Callback callback) {
    // 1. Sending starts with the ping.
    auto ping = std::make_shared<Ping>(ip);
    // 2. Wait out the budget a frame at a time. Unscaled: a paused game (time scale 0, the pause
    //    menu shows an interstitial) must not stretch the budget without end.
    while (!ping->isDone() && tempTime < timeOut) {
        tempTime += Time::unscaledDeltaTime();
        co_await EndOfFrame();
    }
    // 3.
    PingFinished(std::move(ping), std::move(callback));
}

void CheckInternetPing_QV::PingFinished(std::shared_ptr<Ping> ping, Callback callback) {
    const float waited = tempTime;
    const float budget = timeOut;
    busy = false;
    tempTime = 0;
    // A failed ping reports -1: that is no reply, not a fast one.
    const int reply = ping ? ping->time() : -1;
    const bool success = waited < budget && ping && ping->isDone() && reply >= 0 && reply < replyThresholdMs;
    if (!callback) return;
    try {
        callback(success, std::move(ping));
    } catch (const std::exception& e) {
        Log::Error("CheckInternetPing_QV: the probe's callback failed: ", e.what());
    }
}

void CheckInternetPing_QV::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("timeOut", timeOut);
    visitor.Field("tempTime", tempTime);
    visitor.Field("busy", busy);
}

} // namespace rs
