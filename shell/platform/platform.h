#pragma once

// The shell's view of the operating system: a toolkit, one window, one web view and,
// where the engine cannot serve the application origin itself, a loopback asset server.
// No toolkit type appears here. Every function is for the UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_context.h"
#include "shell/profile.h"
#include "shell/result.h"

namespace tolvane::platform {

/// Starts the windowing toolkit; fails when no display can be opened.
Status init_toolkit();

/// Runs the event loop until quit_event_loop() is called.
void run_event_loop();
void quit_event_loop();

/// Serves the application origin from the asset store on 127.0.0.1. It answers GET and
/// HEAD for host `tolvane.localhost` only, in proxy (absolute) form or origin form with
/// that Host; every other host or method is refused with 403.
class AssetServer {
public:
    /// Port 0 picks a free port.
    static Result<std::unique_ptr<AssetServer>> start(const AssetStore& store, std::uint16_t port);
    ~AssetServer();
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    [[nodiscard]] std::uint16_t port() const;

    struct Impl;

private:
    explicit AssetServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct WebViewOptions {
    ProfileFolders profile;
    /// Loopback port of the AssetServer that answers the application origin.
    std::uint16_t origin_port = 0;
    /// Exact host addresses that must never go through that server (the backend services).
    std::vector<std::string> direct_hosts;
    bool zoom_hotkeys_enabled = false;
};

class WebView {
public:
    static Result<std::unique_ptr<WebView>> create(const WebViewOptions& options);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void navigate(std::string_view url);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    explicit WebView(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class Window {
public:
    static Result<std::unique_ptr<Window>> create(const WindowConfig& config, const RgbaImage& icon);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Fills the client area with the view.
    void set_content(WebView& view);
    void show();
    /// Called once when the user closes the window.
    void on_closed(std::function<void()> callback);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tolvane::platform
