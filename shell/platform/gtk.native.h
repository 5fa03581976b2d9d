#pragma once

// Native state behind the platform classes; shared by the GTK/WebKit files only.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "shell/platform/gobject_ptr.h"
#include "shell/platform/platform.h"

namespace tolvane::platform {

struct WebView::Impl {
    g_object_ptr<WebKitWebContext> context;
    // Floating until the window takes it; held here with a reference of our own.
    g_object_ptr<WebKitWebView> view;
};

struct Window::Impl {
    GtkWidget* window = nullptr;  // owned by GTK's list of toplevels until destroyed
    g_object_ptr<GdkPixbuf> icon;
    int min_width = 0;
    int min_height = 0;
    std::function<void()> on_closed;
};

}  // namespace tolvane::platform
