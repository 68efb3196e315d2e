#pragma once

#include <filesystem>
#include <string>

namespace rs {

// How the game was started; filled from the command line.
struct AppOptions {
    bool headless = false;
    long frames = -1;         // stop after this many frames (< 0: no limit)
    double seconds = -1;      // stop after this much unscaled game time (< 0: no limit)
    int fps = 60;             // headless frame rate; every headless frame lasts exactly 1/fps
    std::filesystem::path dataDir;   // empty: the standard data folder
    std::filesystem::path configFile;  // the shipped config.json; empty: built-in settings
    std::string scene;        // empty: the scene at build index 0
    bool automation = false;  // JSON-lines commands on stdin, replies on stdout
    bool logToStderr = true;
    bool developer = false;   // --dev: developer shortcuts on
    bool adsOff = false;      // --ads off: no ad network fills anything
    long trafficSeed = -1;    // --seed: the traffic's seed, so a run can be played again (< 0: the scene's own)
    // Windowed runs only.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    // A window (its driver, its display) that takes longer than this to open is given up and the
    // game runs headless instead of hanging.
    double windowOpenTimeout = 60.0;
};

} // namespace rs
